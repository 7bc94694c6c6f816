// The agreements, debts, fixed assets and departments of the 2022 layout: the
// 2025 files over the bimester, the asset kinds this layout still reports as
// they are, and the asset file of the exercises before the asset layout of
// 2023, one record per movement.
#include "uDm_Gerador2022.h"

#include "Construtores.h"
#include "Ret.h"

#include <QDate>

using namespace Construtores;

QString TdmGerador2022::TiposBemOutrosMoveis() const
{
    // Kind 3102 goes to the court under its own code.
    return QStringLiteral("'8101', '5101'");
}

std::vector<TConsultaArquivo> TdmGerador2022::MontaSQLBemAtivoImobilizado() const
{
    auto mesmo = [this](const char* a, const char* b) { return MesmoDB(QLatin1String(a), QLatin1String(b)); };
    // The kind of movement as the court names it: an acquisition, a
    // depreciation, another revaluation, a write-off.
    const QString tipo = QStringLiteral(
        "CASE WHEN M.TIPO_MOV = 'A' THEN '01' "
        "WHEN M.TIPO_MOV = 'R' AND M.DEPRECIACAO_MOV = 'S' THEN '02' "
        "WHEN M.TIPO_MOV = 'R' AND COALESCE(NULLIF(M.DEPRECIACAO_MOV, ''), 'N') <> 'S' THEN '06' "
        "WHEN M.TIPO_MOV = 'B' THEN '11' END");
    // The asset's first commitment; the client's own where the link table
    // keeps the partition.
    const QString empenho = QStringLiteral("(SELECT FIRST 1 E.PKEMP_PTE FROM PT_CADPAT_EMPEN E "
                                           "WHERE E.CODIGO_PAT_PTE = P.CODIGO_PAT") +
                            FiltraDBSeHouver(QStringLiteral("PT_CADPAT_EMPEN"), QStringLiteral("E"), QStringLiteral("AND")) +
                            QStringLiteral(" ORDER BY E.CODIGO_PTE)");
    // The asset's key, its year and its balance serve only the rule that
    // leaves out the spent assets of earlier years: without that rule the
    // rows are grouped by the asset's number alone.
    const bool comSaldo = OmiteBemSemSaldo();
    const QString sql =
        QStringLiteral("SELECT ") + (comSaldo ? QStringLiteral("M.CODIGO_PAT_MOV, ") : QString()) +
        QStringLiteral("D.EMPRESA_DES AS EMPRESA, T.CGC AS CODUNDGESTORA, D.CODIGO_DES, "
                       "D.EMPRESA_DES AS CODORGAO, (D.ORGAO_DES || D.UNIDADE_DES) AS CODUNDORCAMENTARIA, "
                       "(P.CODIGO_GRU_PAT || P.CHAPA_PAT) AS NUMERO, P.DISCR_PAT, R.NEMPG AS NUMEMPENHO, "
                       "EXTRACT(MONTH FROM R.DATAE) AS MESEMPENHO, EXTRACT(YEAR FROM R.DATAE) AS ANOEMPENHO, ") +
        (comSaldo ? QStringLiteral("EXTRACT(YEAR FROM P.DATAE_PAT) AS ANOPAT, ") : QString()) +
        QStringLiteral("M.DATA_MOV, "
                       "CASE WHEN M.TIPO_MOV IN ('A', 'R') THEN P.CODIGO_CPL_PAT ELSE M.CODIGO_CPL_MOV END "
                       "AS CODIGO_CPL_MOV, S.NOSET_SET, M.CODIGO_CPL_MOV AS CONTA_MOVIMENTO, "
                       "CAST('02' AS VARCHAR(2)) AS ESTADOBEM, ") +
        tipo + QStringLiteral(" AS TIPOMOV, ") +
        // Every movement of the asset, of any date, in the client's partition.
        (comSaldo ? QStringLiteral("(SELECT SUM(Z.VALOR_MOV) FROM PT_MOVBEM Z WHERE Z.CODIGO_PAT_MOV = M.CODIGO_PAT_MOV") +
                        FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) + QStringLiteral(") AS SALDO_ATUAL, ")
                  : QString()) +
        QStringLiteral("SUM(M.PERCENTUAL_MOV) AS PERCENTUAL_MOV, SUM(M.VALOR_MOV) AS VALOR_MOV "
                       "FROM PT_MOVBEM M INNER JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV") +
        mesmo("P", "M") + QStringLiteral(" INNER JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV") + mesmo("S", "M") +
        QStringLiteral(" INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET") + mesmo("D", "S") +
        QStringLiteral(" INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA_DES") + mesmo("T", "D") +
        QStringLiteral(" LEFT JOIN TABUNIDADE U ON D.PODER_DES = U.PODER AND D.ORGAO_DES = U.ORGAO "
                       "AND D.UNIDADE_DES = U.UNIDADE") +
        mesmo("U", "D") + QStringLiteral(" LEFT JOIN DESPES R ON R.PKEMP = ") + empenho + mesmo("R", "P") +
        // Every movement up to the period's end, by its day.
        QStringLiteral(" WHERE M.TIPO_MOV IN ('A', 'B', 'R') AND CAST(M.DATA_MOV AS DATE) <= :FIM") +
        FiltraDB(QStringLiteral("M"), QStringLiteral("AND")) +
        (comSaldo ? QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 "
                                   "ORDER BY 2, 6, 7, 13, 18, 1")
                  : QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 "
                                   "ORDER BY 1, 5, 6, 11, 16"));
    return {{sql, FiltraEntidade, {{QStringLiteral("FIM"), TValue(dtfim).toDate()}}}};
}

void TdmGerador2022::BemAtivoImobilizado(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    SQL(MontaSQLBemAtivoImobilizado().front());

    const int exercicio = ExercicioCliente();
    auto coluna = [&](const char* nome) -> const TField& { return qryGeral.FieldByName(QString::fromLatin1(nome)); };
    for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
        if (Cancelado())
            return;
        // An asset of an earlier year that no longer holds a value is not the
        // exercise's; a balance of less than one whole unit counts as none.
        if (OmiteBemSemSaldo()) {
            const TField& saldo = coluna("SALDO_ATUAL");
            if (coluna("ANOPAT").AsInteger() < exercicio &&
                (saldo.IsNull() || saldo.AsCurrency().raw() / Currency::Scale == 0))
                continue;
        }
        ConfereUnidadeDoBem();
        const QString tipo = coluna("TIPOMOV").AsString();
        // A depreciation is booked as a reduction and reported as its size.
        const TField& valorMov = coluna("VALOR_MOV");
        const TValue valor = tipo == QLatin1String("02") && !valorMov.IsNull()
                                 ? TValue(Currency() - valorMov.AsCurrency())
                                 : valorMov.Value();
        // The commitment's number only when it is of the exercise.
        const TField& ano = coluna("ANOEMPENHO");
        const QString numeroEmpenho =
            !ano.IsNull() && ano.AsString() == Ano
                ? Ret(u"S",
                      RETORNA_ANO_NEMPG(ano.AsString()) +
                          RETORNA_MES_NEMPG(NumeroComZeros(coluna("MESEMPENHO").Value(), 2)) +
                          NumeroComZeros(coluna("NUMEMPENHO").Value(), 7),
                      13)
                : QStringLiteral("0000000000000");
        const QString percentual = Ret(u"V", coluna("PERCENTUAL_MOV").Value(), 15);
        const QString numero = Ret(u"S", coluna("NUMERO").Value(), 15);
        t.Append();
        poe(t, "idOrgao", Ret(u"I", coluna("CODORGAO").Value(), 2));
        poe(t, "idUnidadeOrcamentaria", Ret(u"S", coluna("CODUNDORCAMENTARIA").Value(), 4));
        poe(t, "numeroRegistroBem", numero);
        poe(t, "descricao", Ret(u"S", coluna("DISCR_PAT").Value(), 255));
        poe(t, "numeroEmpenho", numeroEmpenho);
        poe(t, "data", Ret(u"D", coluna("DATA_MOV").Value(), 10));
        poe(t, "valor", Ret(u"V", valor, 15));
        poe(t, "setor", Ret(u"S", coluna("NOSET_SET").Value(), 255));
        poe(t, "numeroTombamento", numero);
        poe(t, "contaContabil", Ret(u"S", coluna("CODIGO_CPL_MOV").Value(), 17));
        poe(t, "estadoBem", Ret(u"S", coluna("ESTADOBEM").Value(), 2));
        poe(t, "alteracaoBemAtivoImobilizado", Ret(u"S", tipo, 2));
        poe(t, "percentual", percentual == QLatin1String("0.00") ? QStringLiteral("0") : percentual);
        t.Post();
    }
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}
