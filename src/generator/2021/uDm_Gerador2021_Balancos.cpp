// The expense balance, the trial balance and the cash accounts of the 2021
// layout. A resource is the court's nine-digit code of the line's link
// (VINCODIGO.VINCULO_TCE, "001000000" when the link has none, or has it
// empty): budget lines whose links share a court code make one record, and a
// commitment counts for the code of its own link; one that no record counts
// is reported. The trial balance keeps no list of accounts:
// the cash-account file reads the bank accounts themselves.
#include "uDm_Gerador2021.h"

#include "BaseDados.h"
#include "Construtores.h"

#include <algorithm>

using namespace Construtores;

namespace {
const char* const kClassificacao[] = {"EMPRESA",   "PODER",      "ORGAO",   "UNIDADE",  "FUNCAO",
                                      "SUBFUNCAO", "PROGRAMA",   "PROJATIV", "CATEGORIA", "GRUPO",
                                      "MODALIDADE", "ELEMENTO", "DESDOBRO"};
// The same parts as the main query names them, then the court code.
const char* const kChaveLinha[] = {"CODORGAO",   "PODER",    "ORGAO",      "UNIDADE",          "CODFUNCAO",
                                   "CODSUBFUNCAO", "CODPROGRAMA", "CODPROJATIVIDADE", "CATEGORIA", "GRUPO",
                                   "MODALIDADE", "ELEMENTO", "DESDOBRO",   "CODRECVINCULADO"};
const QString kRecursoDaLinha = TdmGerador2021::CodigoTce(QStringLiteral("c"));
} // namespace

QString TdmGerador2021::CodigoTce(const QString& vinculo)
{
    // A code stored empty (or blank: the comparison pads) is no code either.
    return QStringLiteral("coalesce(nullif(%1.vinculo_tce, ''), '001000000')").arg(vinculo);
}

// ---------------------------------------------------------- expense balance

TdmGerador2026::TPecasBalanceteDespesa TdmGerador2021::PecasBalanceteDespesa() const
{
    TPecasBalanceteDespesa pecas = TdmGerador2022::PecasBalanceteDespesa();
    QString linha;
    for (const char* parte : kClassificacao)
        linha += QStringLiteral("y.%1 IS NOT DISTINCT FROM a.%1 and ").arg(QLatin1String(parte));
    pecas.mesmaLinha = linha + CodigoTce(QStringLiteral("v")) + QStringLiteral(" = ") + kRecursoDaLinha + QLatin1Char(' ');
    // A line without appropriation takes ordinary credits only when it says so.
    pecas.ordinaria = QStringLiteral("((y.DOTAC <> 0) OR (y.DOTAC = 0 AND y.CREDITO = 'OR'))");
    pecas.recurso = QStringLiteral("CAST(SUBSTRING(LIST(DISTINCT a.ficha, ', ') FROM 1 FOR 1024) AS VARCHAR(1024)) as FICHAS, ") + kRecursoDaLinha;
    pecas.agrupaRecurso = kRecursoDaLinha;
    pecas.ordem = QStringLiteral(" order by 1, 4, 13, 14, 15, 16, 17, 19");
    return pecas;
}

TValue TdmGerador2021::CalculaDotacaoAtualizada(const std::vector<TValue>& linha)
{
    std::map<QString, TValue> valores;
    for (size_t i = 0; i < std::size(kClassificacao); ++i)
        valores[QStringLiteral("P_") + QLatin1String(kClassificacao[i])] = linha.at(i);
    const QString recurso = linha.at(std::size(kClassificacao)).toString();
    valores[QStringLiteral("P_RECURSO")] = recurso.isEmpty() ? QStringLiteral("001000000") : recurso;
    return DotacaoAtualizada(
        [](const QString& ficha, const QString& vinculo) {
            QString condicao;
            for (const char* parte : kClassificacao)
                condicao += QStringLiteral(" and %1.%2 IS NOT DISTINCT FROM :P_%2").arg(ficha, QLatin1String(parte));
            return condicao + QStringLiteral(" and ") + CodigoTce(vinculo) +
                   QStringLiteral(" = CAST(:P_RECURSO AS VARCHAR(14)) ");
        },
        std::move(valores));
}

QString TdmGerador2021::TextoSQLEmpenhosForaDoBalancete() const
{
    const TPecasBalanceteDespesa pecas = PecasBalanceteDespesa();
    // The commitments of the period that Empenho.xml sends with the budget's
    // lines, named as it names them (a reinforcement or an annulment by the
    // commitment it refers to), none of whose records of the balance counts
    // them: there is no balance line of their own line's classification
    // under the court code of their own link, or the link itself is missing.
    return QStringLiteral(
               "select y.empresa as EMPRESA, "
               "CASE WHEN z.REFORCO = 'S' THEN COALESCE(d.NEMPG, z.NEMPG) "
               "WHEN z.VADEM < 0 THEN COALESCE(d.NEMPG, z.NEMPG) ELSE z.NEMPG END as NUMEROEMPENHO, "
               "cast(z.datae as date) as DATA, z.ficha as FICHA, z.vingrupo as VINGRUPO, z.vincodigo as VINCODIGO, "
               "z.vadem as VALOR from despes z inner join desdis y on y.ficha = z.ficha") +
           MesmoDB(QStringLiteral("y"), QStringLiteral("z")) + QStringLiteral(" left join despes d on d.pkemp = z.pkempa") +
           MesmoDB(QStringLiteral("d"), QStringLiteral("z")) +
           QStringLiteral(" where y.extra = 'N' and z.vadem <> 0 ") + EmpenhoDoBalancete() +
           QStringLiteral(" and not exists (select a.ficha") + LinhasDoBalancete() +
           QStringLiteral(" and exists (select v.vingrupo from vincodigo v where v.vingrupo = z.vingrupo and "
                          "v.vincodigo = z.vincodigo") +
           MesmoDB(QStringLiteral("v"), QStringLiteral("z")) + QStringLiteral(" and ") + pecas.mesmaLinha +
           QStringLiteral(")) order by 1, 3, 2, 4");
}

void TdmGerador2021::EmpenhosForaDoBalancete()
{
    const QString sql = TextoSQLEmpenhosForaDoBalancete();
    TFDQuery& aux = dm.CdsAuxiliar;
    aux.Close();
    aux.SetSQL(sql);
    for (const auto& [nome, valor] : ParametrosUsados(sql, ParametrosBalanceteDespesa()))
        aux.ParamByName(nome).SetValue(valor);
    aux.Open();
    // The rows of the entities the balance itself keeps.
    const bool filtra = FiltroBalanceteDespesa() && !Entidade.isEmpty() && Entidade.toInt() != 0;
    struct TEmpenho {
        QString numero, data, ficha, vinculo, valor;
    };
    std::vector<TEmpenho> fora;
    for (aux.First(); !aux.Eof(); aux.Next()) {
        if (filtra && aux.FieldByName(QStringLiteral("EMPRESA")).AsString().trimmed() != Entidade)
            continue;
        auto texto = [&aux](const char* coluna) { return aux.FieldByName(QLatin1String(coluna)).AsString().trimmed(); };
        fora.push_back({texto("NUMEROEMPENHO"),
                        aux.FieldByName(QStringLiteral("DATA")).AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                        texto("FICHA"), texto("VINGRUPO") + QLatin1Char('.') + texto("VINCODIGO"),
                        Ret(u"V", aux.FieldByName(QStringLiteral("VALOR")).Value(), 2)});
    }
    aux.Close();
    for (const TEmpenho& e : fora) {
        const bool semVinculo = e.vinculo == QLatin1String(".");
        LOG(QStringLiteral("E"),
            QStringLiteral("Empenho %1 de %2 (Ficha %3, Vinculo %4, Valor %5) não consta em nenhum registro do "
                           "BalanceteDespesa.xml!!!")
                .arg(e.numero.isEmpty() ? QStringLiteral("sem número") : e.numero, e.data, e.ficha,
                     semVinculo ? QStringLiteral("não informado") : e.vinculo, e.valor),
            semVinculo
                ? QStringLiteral("Altere o Empenho e informe o seu Vinculo; depois, no Módulo RER-UR, clique no botão "
                                 "\"Classif.Vinculo\" e informe o vinculo do RER-UR de uma Ficha de Despesa com "
                                 "dotação da mesma classificação da Ficha %1.")
                      .arg(e.ficha)
                : QStringLiteral("Entre no Módulo RER-UR, clique no botão \"Classif.Vinculo\" e informe no Vinculo %1 o "
                                 "vinculo do RER-UR de uma Ficha de Despesa com dotação da mesma classificação da "
                                 "Ficha %2.")
                      .arg(e.vinculo, e.ficha));
    }
}

void TdmGerador2021::GeraBalanceteDespesa(const TArquivoPlano& etapa, const TMontaLinha& linha)
{
    const QString arquivo = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arquivo))
        return;
    TClientDataSet& tabela = tabelaDa(etapa);
    PreparaTabela(tabela);
    const TConsultaArquivo consulta = ConsultaBalanceteDespesa();
    // The figures stand as the records count them; what they leave out is
    // told before the file is sent.
    EmpenhosForaDoBalancete();
    EscreveDaConsulta(arquivo, tabela, consulta, etapa.colunas, linha);
}

void TdmGerador2021::BalanceteDespesa(const TArquivoPlano& etapa)
{
    GeraBalanceteDespesa(etapa, [this](TRegistroArquivo& registro) {
        std::vector<const TField*> chave;
        for (const char* parte : kChaveLinha)
            chave.push_back(&registro.Coluna(parte));
        TField& recurso = registro.Campo("idRecursoVinculado");
        TField& suplementa = registro.Campo("suplementaRecursoVinculado");
        TField& reduz = registro.Campo("reducaoRecursoVinculado");
        TField& atualizada = registro.Campo("dotacaoAtualizada");
        return [this, chave, &recurso, &suplementa, &reduz, &atualizada, &registro] {
            std::vector<TValue> valores;
            for (const TField* f : chave)
                valores.push_back(f->Value());
            registro.Poe(recurso, u"S", valores.back(), 9);
            // This layout reports no linked-resource changes.
            suplementa.SetAsString(QStringLiteral("0.00"));
            reduz.SetAsString(QStringLiteral("0.00"));
            registro.Poe(atualizada, u"V", CalculaDotacaoAtualizada(valores), 2);
        };
    });
}

// ------------------------------------------------------------ trial balance

int TdmGerador2021::PrefixoSinteticaComSaldo(int nivel) const
{
    // Levels 3 to 5 by their own length, the deeper ones by two digits a level.
    if (nivel < 3)
        return 0;
    return nivel <= 5 ? nivel : std::min(2 * nivel - 5, 15);
}

bool TdmGerador2021::SINTETICA_COM_SALDO(const TLinhaBalancete& linha, const std::vector<TLinhaBalancete>& linhas) const
{
    using L = TLinhaBalancete;
    if (linha.conta[L::TipoNivel].toString() != QLatin1String("S"))
        return false;
    const qint64 nivel = linha.conta[L::NumeroNivel].toInt64();
    const int k = PrefixoSinteticaComSaldo(int(nivel));
    if (k <= 0)
        return false;
    const QString prefixo = linha.conta[L::Codigo].toString().left(k);
    // The rows of the same statement: the pass, and levels 1 to 9 or 10 and 11.
    auto statement = [](const L& l) { return l.conta[L::NumeroNivel].toInt64() <= 9; };
    return std::any_of(linhas.begin(), linhas.end(), [&](const L& l) {
        return l.passe == linha.passe && statement(l) == statement(linha) &&
               l.conta[L::TipoNivel].toString() == QLatin1String("A") &&
               l.conta[L::Codigo].toString().startsWith(prefixo) &&
               (l.somas[1] - l.somas[0] != Currency() || l.somas[5] - l.somas[4] != Currency());
    });
}

bool TdmGerador2021::EscreveLinhaBalancete(const TLinhaBalancete& l, const std::vector<TLinhaBalancete>& linhas) const
{
    // Balances that net to nothing and no movement: only a synthetic account
    // over an analytic one with a balance still goes.
    const bool zerada = l.somas[0] == l.somas[1] && l.somas[4] == l.somas[5] && l.somas[2] == Currency() &&
                        l.somas[3] == Currency();
    return !zerada || SINTETICA_COM_SALDO(l, linhas);
}

// ------------------------------------------------------------ cash accounts

std::vector<TConsultaArquivo> TdmGerador2021::MontaSQLAtivoFinanceiro() const
{
    const QString exercicio = QStringLiteral("(SELECT FIRST 1 CADCLI.MEXER FROM CADCLI") +
                              FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")) + QStringLiteral(") AS EXERCICIO, ");
    const QString orgao = QStringLiteral("CAST(:ORGAO AS VARCHAR(10)) AS CODORGAO, "
                                         "CAST(:UNIDADE AS VARCHAR(10)) AS CODUNDORCAMENTARIA, ");
    const QString conta =
        QStringLiteral("A.BALCO_TCE AS CODCONTABALANCETE, COALESCE(C.VINCULO_TCE, '001000000') AS CODRECVINCULADO, "
                       "CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.BANCO END AS CODBANCO, "
                       "CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.AGENCIA END AS CODAGENCIABANCO, "
                       "COALESCE(A.CONTA_XML, A.CONTA) AS NUMCONTACORRENTE, A.TIPO_AL AS TIPO, "
                       "A.CLASS_AL AS CLASSIFICACAO, ");
    // The account's journal lines (Z) by its court account and key.
    const QString doDiario = QStringLiteral(" FROM CONDIA_TCE Z WHERE Z.BALCO = A.BALCO_TCE AND Z.CONTA = A.CONTA") +
                             FiltraDB(QStringLiteral("Z"), QStringLiteral("AND"));
    // Every debit up to the period's end, whatever its kind.
    const QString debitos = QStringLiteral("(SELECT COALESCE(SUM(Z.DEBIT),0)") + doDiario +
                            QStringLiteral(" AND CAST(Z.DATAE AS DATE) <= :FIM) AS VALIDADOR, ");
    const QString origem =
        QStringLiteral(" FROM ORDCAI W INNER JOIN DESCON A ON A.CONTA = W.CONTA") +
        MesmoDB(QStringLiteral("A"), QStringLiteral("W")) +
        QStringLiteral(" INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") + MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN VINCODIGO C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("A")) + QStringLiteral(" WHERE ");
    const QString doPeriodo = QStringLiteral("CAST(W.DTLAN AS DATE) >= :INICIO AND CAST(W.DTLAN AS DATE) <= :FIM") +
                              FiltraDB(QStringLiteral("W"), QStringLiteral("AND"));
    const QString ordem = QStringLiteral(" ORDER BY CODCONTABALANCETE, CODRECVINCULADO, NUMCONTACORRENTE");

    QString sql;
    if (Bim == Regras().UltimaRemessaFinal()) {
        // Every entity's accounts, as the chosen entity's organ and unit,
        // their stored balances summed by account, resource and bank account.
        sql = QStringLiteral("WITH RECURSIVE TABELA AS (SELECT DISTINCT ") + exercicio + orgao + conta +
              QStringLiteral("A.SALDOINICIAL AS SALDOFONTEINICIAL, A.SALDO AS SALDOFONTEFINAL, ") + debitos +
              QStringLiteral("A.CONTA") + origem + doPeriodo +
              QStringLiteral(") SELECT EXERCICIO, CODORGAO, CODUNDORCAMENTARIA, CODCONTABALANCETE, CODRECVINCULADO, "
                             "CODBANCO, CODAGENCIABANCO, NUMCONTACORRENTE, TIPO, CLASSIFICACAO, "
                             "SUM(SALDOFONTEINICIAL) AS SALDOFONTEINICIAL, SUM(SALDOFONTEFINAL) AS SALDOFONTEFINAL, "
                             "SUM(VALIDADOR) AS VALIDADOR, 0 AS EXISTEMOVIMENTO FROM TABELA "
                             "GROUP BY 1,2,3,4,5,6,7,8,9,10") +
              ordem;
    } else if (Regras().RemessaFinal(Bim)) {
        sql = QStringLiteral("SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, ") + exercicio + orgao + conta +
              QStringLiteral("A.SALDOINICIAL AS SALDOFONTEINICIAL, A.SALDO AS SALDOFONTEFINAL, ") + debitos +
              QStringLiteral("0 AS EXISTEMOVIMENTO, A.CONTA") + origem + doPeriodo + ordem;
    } else {
        // The opening and closing balances: what the account opened the year
        // with and the net of its journal lines up to the month before the
        // period, then up to its last month.
        auto saldo = [&](const char* mes, const char* nome) {
            return QStringLiteral("CAST(COALESCE((SELECT COALESCE(SUM(Z.DEBIT),0) - COALESCE(SUM(Z.CREDI),0)") +
                   doDiario + QStringLiteral(" AND EXTRACT(MONTH FROM Z.DATAE) <= :%1 AND Z.IE NOT IN (0,1)), 0) "
                                             "+ COALESCE(A.SALDOINICIAL,0) AS NUMERIC(18,2)) AS %2, ")
                                  .arg(QLatin1String(mes), QLatin1String(nome));
        };
        sql = QStringLiteral("SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, ") + exercicio + orgao + conta +
              QStringLiteral("CAST(A.SALDOINICIAL AS NUMERIC(18,2)) AS SALDOINICIAL, ") +
              saldo("MESANTERIOR", "SALDOFONTEINICIAL") + saldo("MES", "SALDOFONTEFINAL") + debitos +
              QStringLiteral("0 AS EXISTEMOVIMENTO, A.CONTA") + origem +
              QStringLiteral("EXTRACT(MONTH FROM W.DTLAN) <= :MES") + FiltraDB(QStringLiteral("W"), QStringLiteral("AND")) +
              ordem;
    }
    // The opening reads up to the month before the bimester.
    return {{sql, Bim != Regras().UltimaRemessaFinal(), ParametrosUsados(sql, ParametrosAtivoFinanceiro())}};
}
