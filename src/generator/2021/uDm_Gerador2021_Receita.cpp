// The revenue files of the 2021 layout: the revenue account plan read in one
// query, with the list of its accounts beginning with "9" kept beside the
// program's settings, and the court's nine-digit resources in the revenue and
// the revenue balance.
#include "uDm_Gerador2021.h"

#include "Construtores.h"
#include "Exceptions.h"
#include "LogMirva.h"
#include "TrataErros.h"

#include <QDir>

using Construtores::ParametrosUsados;

QString TdmGerador2021::ArquivoContas9()
{
    // Nothing reads the list back: where the program's folder is closed to
    // the user it goes where the log goes.
    return QDir(PastaDeGravacao(RetornaCaminhoIni(QStringLiteral("VELD.INI"))))
        .filePath(QStringLiteral("RECEITAS_9_TO.XML"));
}

std::vector<TConsultaArquivo> TdmGerador2021::MontaSQLContaReceita() const
{
    // Accounts that stand for one code make one record; the deductions and
    // the extra-budget code are no accounts of the plan.
    const QString texto =
        ColunasContaReceita(QStringLiteral("SUBSTRING(") +
                            CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z")) +
                            QStringLiteral(" FROM 1 FOR 25)")) +
        QStringLiteral("FROM RECTAB A") + OrigemContaReceita() + QStringLiteral(" WHERE A.VALIDO = 'S' AND ") +
        ReceitaImportada(QStringLiteral("A"), QStringLiteral("A.CODRE")) +
        QStringLiteral(" AND COALESCE(A.ENVIADO_TCE, 'N') <> 'S' AND A.CODRE NOT LIKE '9999%' AND A.CODRE NOT LIKE '95%'") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY 4, 5");
    return {{texto, false, ParametrosUsados(texto, {{QStringLiteral("EMPRESA"), EntidadeParam()}})}};
}

bool TdmGerador2021::AcrescentaContaAnosAnteriores()
{
    // Whatever the entity: the plan's own code stands for it when there is one.
    return !PlanoTemContaAnosAnteriores();
}

void TdmGerador2021::ContasReceitaIniciadas()
{
    cdsContas9.Close();
    if (cdsContas9.FieldDefs().empty()) {
        cdsContas9.AddField(QStringLiteral("CODIGO"), TFieldType::ftString, 30);
        cdsContas9.AddField(QStringLiteral("DESCRICAO"), TFieldType::ftString, 256);
        cdsContas9.AddField(QStringLiteral("TIPO"), TFieldType::ftString, 10);
        cdsContas9.AddField(QStringLiteral("NIVEL"), TFieldType::ftString, 10);
    }
    cdsContas9.CreateDataSet();
    cdsContas9.EmptyDataSet();
}

void TdmGerador2021::ContaReceitaEscrita(const QString& codre)
{
    if (!codre.startsWith(QLatin1Char('9')))
        return;
    // The code's own sixteen digits, not the court's identifier.
    cdsContas9.Append();
    Construtores::poe(cdsContas9, "CODIGO", Ret(u"I", codre, 16));
    Construtores::poe(cdsContas9, "DESCRICAO", Ret(u"S", qryGeral.FieldByName(QStringLiteral("NOMRE")).Value(), 255));
    Construtores::poe(cdsContas9, "TIPO", Ret(u"S", qryGeral.FieldByName(QStringLiteral("TIPO")).Value(), 1));
    Construtores::poe(cdsContas9, "NIVEL", NIVEL_RECEITA(codre));
    cdsContas9.Post();
}

void TdmGerador2021::ContasReceitaConcluidas()
{
    // Written whole or not at all; the remittance does not depend on it.
    const QString arquivo = ArquivoContas9();
    try {
        cdsContas9.SaveToFile(arquivo);
    } catch (const EDatabaseError& e) {
        LOG(QStringLiteral("I"),
            QStringLiteral("Não foi possível gravar a lista das receitas iniciadas por 9 em ") + arquivo +
                QStringLiteral(": ") + e.Message(),
            QStringLiteral("Verifique se a pasta do arquivo VELD.INI permite gravação e gere o arquivo novamente."));
    }
}
