// The catalogue, expense-item, resource, budget-law and planning files of the
// 2021 layout where they differ from the 2022 ones: the court's nine-digit
// resource codes (its registry, and VINCODIGO.VINCULO_TCE of a line's link),
// the nine levels of the item table, the budgeted revenue without its
// deductions and the plan changes counted before the exercise's first day.
#include "uDm_Gerador2021.h"

#include "Construtores.h"
#include "Funcoes.h"
#include "Ret.h"

#include <string_view>
#include <vector>

using namespace Construtores;

namespace {

const QString kSemVinculo = QStringLiteral("001000000");

QString texto(const TDataSet& q, const char* coluna)
{
    return q.FieldByName(QString::fromLatin1(coluna)).AsString();
}

TValue valor(const TDataSet& q, const char* coluna)
{
    return q.FieldByName(QString::fromLatin1(coluna)).Value();
}

} // namespace

std::span<const TColunaArquivo> TdmGerador2021::ColunasLoaDespesa()
{
    // The newer layout's columns with the resource in nine digits.
    static const std::vector<TColunaArquivo> colunas = [] {
        std::vector<TColunaArquivo> c;
        for (TColunaArquivo coluna : TdmGerador2025::ArquivoDoPlano("LOADespesa").colunas) {
            if (std::string_view(coluna.elemento) == "idRecursoVinculado")
                coluna.tamanho = 9;
            c.push_back(coluna);
        }
        return c;
    }();
    return colunas;
}

// ---------------------------------------------------------- linked resources

std::vector<TConsultaArquivo> TdmGerador2021::MontaSQLRecursoVinculado() const
{
    const QString gestora = QStringLiteral("(SELECT E.CGC FROM TABEMPRESA E WHERE E.EMPRESA = :EMPRESA") +
        FiltraDB(QStringLiteral("E"), QStringLiteral("AND")) + QStringLiteral(") AS CODUNDGESTORA, ");
    // Every registry row of the exercise year, then the synthetic resource
    // the court adds to every list.
    const QString sql = QStringLiteral("SELECT DISTINCT ") + gestora + ExercicioSQL() +
        QStringLiteral(" AS EXERCICIO, A.VINCULO_TCE AS CODRECVINCULADO, A.DESCRICAO AS NOME, A.FINALIDADE, "
                       "SUBSTRING(A.TIPO FROM 1 FOR 1) AS TIPO FROM TCEAL_VINCULO A WHERE A.ANO = :ANO") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" UNION SELECT ") + gestora +
        QStringLiteral("CADCLI.MEXER AS EXERCICIO, '000000000' AS CODRECVINCULADO, "
                       "'Fonte Sintética do TCE/TO' AS NOME, 'RECUROS AO MUNICPIO' AS FINALIDADE, '1' AS TIPO "
                       "FROM CADCLI") +
        FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")) + QStringLiteral(" ORDER BY 3, 4");
    return {{sql, false, {{QStringLiteral("EMPRESA"), EntidadeParam()}, {QStringLiteral("ANO"), TValue(qint64(Ano.toInt()))}}}};
}

QString TdmGerador2021::IdRecursoVinculado(const TValue& codigo) const
{
    if (RecursoVinculadoPorExercicio() && ExercicioCliente() >= 2022)
        return Ret(u"S", RetornaSomenteNumeros(codigo.isNull() ? QString() : codigo.toString()), 9);
    return Ret(u"I", codigo, 9);
}

void TdmGerador2021::RegistroRecursoVinculado(TClientDataSet& t)
{
    // Every registry row is the court's own resource: none is left out, a
    // missing purpose or type is logged and the row written all the same.
    const QString codigo = texto(qryGeral, "CODRECVINCULADO");
    const QString correcao = QStringLiteral("Clique no botão Cadatro de Vinculos e efetue o acerto.");
    t.Append();
    poe(t, "idRecursoVinculado", IdRecursoVinculado(valor(qryGeral, "CODRECVINCULADO")));
    poe(t, "nome", Ret(u"S", valor(qryGeral, "NOME"), 100));
    poe(t, "finalidade", Ret(u"S", valor(qryGeral, "FINALIDADE"), 255));
    poe(t, "tipo", Ret(u"I", valor(qryGeral, "TIPO"), 1));
    if (texto(qryGeral, "FINALIDADE").trimmed().isEmpty())
        LOG(QStringLiteral("I"), QStringLiteral("Finalidade do Vinculo do RER-UR (") + codigo + QStringLiteral(") vazio!!!"),
            correcao);
    if (texto(qryGeral, "TIPO").trimmed().isEmpty())
        LOG(QStringLiteral("E"),
            QStringLiteral("Tipo do Vinculo do RER-UR (") + codigo + QStringLiteral(") não pode ser vazio!!!"), correcao);
    t.Post();
}

// ------------------------------------------------- budget laws and the plan

QString TdmGerador2021::RecursoPadraoOrcamento() const { return kSemVinculo; }

QString TdmGerador2021::RecursoLoaDespesa() const
{
    // The court code of the line's link row, which the grouping can read
    // (a look-up per row would read columns the grouping does not keep).
    return QStringLiteral("C.VINCULO_TCE");
}

QString TdmGerador2021::JuncaoRecursoLoaDespesa() const
{
    // A line whose link has no court code row is not budgeted for the court.
    return QStringLiteral(" INNER JOIN VINCODIGO C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("A"));
}

QString TdmGerador2021::DeducaoLoaReceita(int nivel) const
{
    // The forecast is reported before its deductions, which are rows of their own.
    (void)nivel;
    return {};
}

void TdmGerador2021::PoeRecursoLoaReceita(TClientDataSet& t, const QString& tipo)
{
    poe(t, "idRecursoVinculado", tipo == QLatin1String("A") ? Ret(u"S", valor(qryGeral, "CODRECVINCULADO"), 9)
                                                           : QStringLiteral("000000000"));
}

QDate TdmGerador2021::LimiteAlteracoesPPA() const
{
    // A plan change that takes effect on the exercise's first day does not count yet.
    return TdmGerador2025::LimiteAlteracoesPPA();
}
