// The year's movement of the fixed assets, by entity, budget unit, department
// and kind of asset.
#include "uDm_Gerador2026.h"

#include "Construtores.h"

#include "Ret.h"

#include <QDate>

using namespace Construtores;

namespace {
// File-local copy of the column lookup; internal linkage keeps it apart from the same helper in
// other files.
const TField& coluna(const TDataSet& q, const char* nome)
{
    return q.FieldByName(QString::fromLatin1(nome));
}

// The amounts each block fills, in the order of the blocks' columns.
const char* const kValores[] = {"SALDO_INICIAL",     "AQUISICAO_COMPRA", "AQUISICAO_DOACAO", "INCORPORACAO",
                                "REAVALIACAO",       "DEPRECIACAO_MENOS", "VALOR_ALIENACAO",  "VALOR_BAIXA",
                                "QTDE_BENS"};
} // namespace

// Gives a six-character department key: partition 3 and department 25 become 03 || 0025 = 030025,
// and without partitions 000025, matching the size 6 given to idDepartamento.
QString TdmGerador2026::ChaveSetor() const
{
    // A database without partitions has no partition column to number the
    // department by: its one client is "00".
    return (Particionada() ? QStringLiteral("RIGHT('00' || M.DB, 2)") : QStringLiteral("'00'")) +
           QStringLiteral(" || RIGHT('0000' || M.CODIGO_SET_MOV, 4)");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLBemAtivoImobilizado2023() const
{
    // One block: its kind of record, its conditions, and the amounts it fills
    // (every other amount is zero). A unit whose entity is missing or is no
    // entity of the client keeps its assets in the file, without an organ, so
    // the problem is logged for it rather than its assets vanishing.
    auto bloco = [&](const QString& tiporeg, const QString& condicao, const std::map<QString, QString>& somas) {
        // Walking kValores gives every block the same nine columns in the same order and type,
        // which UNION ALL needs to stack them.
        QString valores;
        for (const char* v : kValores) {
            const auto it = somas.find(QLatin1String(v));
            valores += QStringLiteral(", ") +
                       (it == somas.end() ? QStringLiteral("CAST(0 AS NUMERIC(18,2))")
                                          : QStringLiteral("CAST(") + it->second + QStringLiteral(" AS NUMERIC(18,2))")) +
                       QStringLiteral(" AS ") + QLatin1String(v);
        }
        // Each block groups by its first eight columns, TIPOREG through the kind of asset, which
        // is characters 4 to 7 of the movement's complement code.
        return QStringLiteral("SELECT ") + tiporeg +
            QStringLiteral(
                " AS TIPOREG, D.EMPRESA_DES AS EMPRESA, T.EMPRESA AS CODORGAO, "
                "(D.ORGAO_DES || D.UNIDADE_DES) AS CODUNDORCAMENTARIA, S.NOSET_SET AS SETORNOME, ") +
            ChaveSetor() +
            QStringLiteral(" AS CHAVE_SETOR, D.CODIGO_DES, SUBSTRING(M.CODIGO_CPL_MOV FROM 4 FOR 4) AS TIPO_BEM_IMOBILIZADO") +
            valores + QStringLiteral(" FROM PT_MOVBEM M JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV") +
            MesmoDB(QStringLiteral("P"), QStringLiteral("M")) +
            QStringLiteral(" JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV") +
            MesmoDB(QStringLiteral("S"), QStringLiteral("M")) +
            QStringLiteral(" JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET") +
            MesmoDB(QStringLiteral("D"), QStringLiteral("M")) +
            QStringLiteral(" LEFT JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA_DES") +
            MesmoDB(QStringLiteral("T"), QStringLiteral("M")) + QStringLiteral(" WHERE ") + condicao +
            FiltraDB(QStringLiteral("M"), QStringLiteral("AND")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
    };
    // Held at the year's start: booked by then, of an asset entered by then
    // and not written off before it.
    const QString noInicio = QStringLiteral("(CAST(M.DT_CONTABIL AS DATE) <= :INICIOANO AND "
                                            "CAST(P.DATAE_PAT AS DATE) <= :INICIOANO AND "
                                            "(P.DTPAG_PAT IS NULL OR CAST(P.DTPAG_PAT AS DATE) > :INICIOANO))");
    // By the day of the movement: one timed late on the period's last day is of the period.
    const QString noPeriodo = QStringLiteral(" AND CAST(M.DT_CONTABIL AS DATE) BETWEEN :INICIO AND :FIM ");
    // A null sale value counts as zero, so only a non-zero sale turns a write-off into an
    // alienation, valued at sale plus movement amount.
    const QString venda = QStringLiteral("COALESCE(M.VALOR_VENDA_MOV, 0) <> 0");
    // Acquisitions are split by origin: C is a purchase, D a donation, any other an incorporation.
    // R movements go to depreciation when DEPRECIACAO_MOV is S and to revaluation when it is N or
    // null, with zero values skipped. The count block counts movement rows, not distinct assets,
    // held at the year's start or booked from then to FIM.
    const QString blocos[] = {
        bloco(QStringLiteral("'SALDO_INICIAL'"), QStringLiteral("M.TIPO_MOV IN ('A', 'B', 'R') AND ") + noInicio,
              {{QStringLiteral("SALDO_INICIAL"), QStringLiteral("SUM(M.VALOR_MOV)")}}),
        bloco(QStringLiteral("CASE P.ORIG_PAT WHEN 'C' THEN 'AQUISICAO_COMPRA' WHEN 'D' THEN 'AQUISICAO_DOACAO' "
                             "ELSE 'INCORPORACAO' END"),
              QStringLiteral("M.TIPO_MOV IN ('A')") + noPeriodo,
              {{QStringLiteral("AQUISICAO_COMPRA"), QStringLiteral("SUM(CASE WHEN P.ORIG_PAT = 'C' THEN M.VALOR_MOV ELSE 0 END)")},
               {QStringLiteral("AQUISICAO_DOACAO"), QStringLiteral("SUM(CASE WHEN P.ORIG_PAT = 'D' THEN M.VALOR_MOV ELSE 0 END)")},
               {QStringLiteral("INCORPORACAO"),
                QStringLiteral("SUM(CASE WHEN P.ORIG_PAT IN ('C', 'D') THEN 0 ELSE M.VALOR_MOV END)")}}),
        bloco(QStringLiteral("'REAVALIACAO_MAIS'"),
              QStringLiteral("1 = 1") + noPeriodo +
                  QStringLiteral("AND M.TIPO_MOV IN ('R') AND (COALESCE(M.DEPRECIACAO_MOV,'N') = 'N') AND "
                                 "(COALESCE(M.VALOR_MOV,0) <> 0) "),
              {{QStringLiteral("REAVALIACAO"), QStringLiteral("SUM(M.VALOR_MOV)")}}),
        bloco(QStringLiteral("'DEPRECIACAO_MENOS'"),
              QStringLiteral("1 = 1") + noPeriodo +
                  QStringLiteral("AND M.TIPO_MOV IN ('R') AND (COALESCE(M.DEPRECIACAO_MOV,'N') = 'S') AND "
                                 "COALESCE(M.VALOR_MOV,0) <> 0 "),
              {{QStringLiteral("DEPRECIACAO_MENOS"), QStringLiteral("SUM(M.VALOR_MOV)")}}),
        bloco(QStringLiteral("CASE WHEN ") + venda + QStringLiteral(" THEN 'ALIENACAO' ELSE 'BAIXA' END"),
              QStringLiteral("M.TIPO_MOV IN ('B')") + noPeriodo,
              {{QStringLiteral("VALOR_ALIENACAO"),
                QStringLiteral("SUM(CASE WHEN ") + venda + QStringLiteral(" THEN M.VALOR_VENDA_MOV + M.VALOR_MOV ELSE 0 END)")},
               {QStringLiteral("VALOR_BAIXA"), QStringLiteral("SUM(CASE WHEN ") + venda +
                                                   QStringLiteral(" THEN 0 ELSE M.VALOR_MOV END)")}}),
        bloco(QStringLiteral("'QUANTIDADE_BENS'"),
              QStringLiteral("M.TIPO_MOV IN ('A', 'B', 'R') AND (") + noInicio +
                  QStringLiteral(" OR CAST(M.DT_CONTABIL AS DATE) BETWEEN :INICIOANO AND :FIM)"),
              {{QStringLiteral("QTDE_BENS"), QStringLiteral("COUNT(M.PK_PT_MOVBEM)")}}),
    };
    // The outer query drops TIPOREG, so the blocks' rows for one unit, department and kind
    // collapse into one; since each block fills only its own amounts, each column sums just that
    // block.
    QString somas;
    for (const char* v : kValores)
        somas += QStringLiteral(", CAST(SUM(%1) AS NUMERIC(14,2)) AS %1").arg(QLatin1String(v));
    // Kinds listed by TiposBemOutrosMoveis become 1199, and 8102 and 5102 become 2199; grouping on
    // that CASE merges them into one row. SALDO_FINAL subtracts the negated decreases, so with
    // decreases booked negative, say initial 1000, purchase 200, depreciation -100 and write-off
    // -50, it gives 1200 - (100 + 50) = 1050.
    const QString sql =
        QStringLiteral("WITH TABELA AS (") + QStringList(std::begin(blocos), std::end(blocos)).join(QStringLiteral(" UNION ALL ")) +
        QStringLiteral(") SELECT EMPRESA, CODORGAO, CODUNDORCAMENTARIA, SETORNOME, CHAVE_SETOR, CODIGO_DES, "
                       "CASE WHEN TIPO_BEM_IMOBILIZADO IN (") + TiposBemOutrosMoveis() +
        QStringLiteral(") THEN '1199' "
                       "WHEN TIPO_BEM_IMOBILIZADO IN ('8102', '5102') THEN '2199' ELSE TIPO_BEM_IMOBILIZADO END "
                       "AS TIPO_BEM_IMOBILIZADO") +
        somas +
        QStringLiteral(", ((SUM(SALDO_INICIAL) + SUM(AQUISICAO_COMPRA) + SUM(AQUISICAO_DOACAO) + SUM(REAVALIACAO) + "
                       "SUM(INCORPORACAO)) - ((SUM(DEPRECIACAO_MENOS) * -1) + (SUM(VALOR_ALIENACAO) * -1) + "
                       "(SUM(VALOR_BAIXA) * -1))) AS SALDO_FINAL FROM TABELA GROUP BY 1, 2, 3, 4, 5, 6, 7 "
                       "ORDER BY 1, 3, 5, 7");
    // INICIOANO is the first of January of the client's exercise, while INICIO and FIM come from
    // dtini and dtfim, so the opening balance is the year's even when the period starts later.
    return {{sql, FiltraEntidade,
        {{QStringLiteral("INICIOANO"), QDate(ExercicioCliente(), 1, 1)},
         {QStringLiteral("INICIO"), TValue(dtini).toDate()},
         {QStringLiteral("FIM"), TValue(dtfim).toDate()}}}};
}

void TdmGerador2026::ConfereUnidadeDoBem()
{
    // Reads the current qryGeral row, so it must run while the query is on a row; it only logs,
    // and the caller still writes the row.
    const QString correcao = QStringLiteral("CORRIJA NO MÓDULO PATRIMONIO, TABELAS, UNIDADES");
    const QString unidade = coluna(qryGeral, "CODIGO_DES").AsString();
    // A unit left without an organ by the LEFT JOIN to TABEMPRESA is reported here.
    if (coluna(qryGeral, "CODORGAO").AsString().trimmed().isEmpty())
        LOG(QStringLiteral("E"),
            QStringLiteral("CAMPO PODER DA UNIDADE DO PATRIMONIO NÃO INFORMADO (UNIDADE: ") + unidade + QLatin1Char(')'),
            correcao);
    if (coluna(qryGeral, "CODUNDORCAMENTARIA").AsString().trimmed().isEmpty())
        LOG(QStringLiteral("E"),
            QStringLiteral("CAMPO ORGÃO/UNIDADE DA UNIDADE DO PATRIMONIO NÃO INFORMADO (UNIDADE: ") + unidade +
                QLatin1Char(')'),
            correcao);
}

void TdmGerador2026::BemAtivoImobilizado2023(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    SQL(MontaSQLBemAtivoImobilizado2023().front());

    for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
        // A cancellation returns mid-file without calling Fecha_arq.
        if (Cancelado())
            return;
        ConfereUnidadeDoBem();
        // Copies a query amount into the named field of the record appended below, for the row
        // qryGeral is on.
        auto valor = [&](const char* campo, const char* nome) {
            AtribuiValorRegistro(t.FieldByName(QLatin1String(campo)), coluna(qryGeral, nome).Value());
        };
        t.Append();
        poe(t, "idOrgao", Ret(u"I", coluna(qryGeral, "CODORGAO").Value(), 2));
        poe(t, "idUnidadeOrcamentaria", Ret(u"S", coluna(qryGeral, "CODUNDORCAMENTARIA").Value(), 4));
        poe(t, "idDepartamento", Ret(u"S", coluna(qryGeral, "CHAVE_SETOR").Value(), 6));
        poe(t, "tipoBemImobilizado", Ret(u"S", coluna(qryGeral, "TIPO_BEM_IMOBILIZADO").Value(), 4));
        valor("saldoInicial", "SALDO_INICIAL");
        valor("aquisicao", "AQUISICAO_COMPRA");
        valor("incorporacao", "INCORPORACAO");
        valor("recebidosPorDoacao", "AQUISICAO_DOACAO");
        valor("reavaliacao", "REAVALIACAO");
        valor("depreciacao", "DEPRECIACAO_MENOS");
        valor("alienacao", "VALOR_ALIENACAO");
        valor("baixa", "VALOR_BAIXA");
        valor("saldoFinal", "SALDO_FINAL");
        valor("quantidadeBemImobilizado", "QTDE_BENS");
        // Donations given, amortisation, exhaustion and impairment are not computed by the query
        // and are written as 0.00 for every row.
        for (const char* zero : {"concedidosPorDoacao", "amortizacao", "exaustao", "reducaoAoValorRecuperavel"})
            poe(t, zero, QStringLiteral("0.00"));
        t.Post();
    }
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}
