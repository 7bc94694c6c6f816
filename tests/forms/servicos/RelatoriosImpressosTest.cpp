/*
 * Tests the computations behind two printed reports: the financial liabilities module
 * TdmPassivoFinanceiro and the expenditure-by-function module TdmRelFuncao. Both run on a database
 * built from the schema and data fixtures of the reports folder. Each module is built on a
 * connection and given its filters through fields or setters. Calcula then returns a result that
 * tests false when the inputs are refused, and RecordingUi collects the warnings shown. The Tabela
 * overloads and Somas turn result rows into '|'-joined strings with amounts at two decimals. Free
 * tests cover the line and total percentage functions, and one test follows a line into the
 * printed report bands.
 */
#include "RecordingUi.h"
#include "RelFuncao.h"
#include "RelPassivoFinanceiro.h"
#include "RelatoriosImpressos.h"
#include "TestDatabase.h"

#include <QFile>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Reads a named script from the reports fixture folder as UTF-8.
QString Fixture(const QString& nome)
{
    QFile f(QStringLiteral(MIRVA_FIXTURES_DIR "/relatorios/") + nome);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Two decimals with a point, as in 1000.00; the printed report formats the same amount
// differently, as 570.000,00.
QString V(Currency c) { return c.toString(2); }

// Joins each commitment row's fields with '|' in a fixed order, dates in ISO form (2025-03-10) and
// every amount through V.
QStringList Tabela(const std::vector<TLinhaRestos>& linhas)
{
    QStringList t;
    for (const auto& l : linhas)
        t << QStringList{QString::number(l.NEMPG), l.DATAE.toString(Qt::ISODate), l.INSMF, l.CODIFNOME, l.CFPRO, l.CATEC,
                         V(l.SALDOANT), V(l.INSCRICAO), V(l.INCORPORACAO), V(l.PROCESSADO), V(l.NPROCESSADO),
                         V(l.PAGO), V(l.ANULA), V(l.SALDO)}
                 .join(QLatin1Char('|'));
    return t;
}

QStringList Tabela(const std::vector<TLinhaPassivo>& linhas)
{
    QStringList t;
    for (const auto& l : linhas)
        t << QStringList{l.GRUPO, l.GRUPONOME, l.BALCO, l.TITCO, V(l.SALDOANT), V(l.INSCRICAO), V(l.INCORPORACAO),
                         V(l.PAGO), V(l.DESINCORPORACAO), V(l.SALDO)}
                 .join(QLatin1Char('|'));
    return t;
}

// Percentages are given four decimals, so 25 % reads 25.0000.
QStringList Tabela(const std::vector<TLinhaFuncao>& linhas)
{
    QStringList t;
    for (const auto& l : linhas)
        t << QStringList{l.FUNCAO, l.FUNCAONOME, V(l.DOT_INICIAL), V(l.DOT_ATUAL), V(l.EMP_ACUMULADA),
                         V(l.LIQ_ACUMULADA), l.PERC_EMPENHADO.toString(4), l.PERC_LIQUIDADO.toString(4)}
                 .join(QLatin1Char('|'));
    return t;
}

// Column totals joined the same way, for comparing the results of SomaRestos and SomaPassivo.
QString Somas(const std::vector<Currency>& s)
{
    QStringList t;
    for (Currency c : s)
        t << V(c);
    return t.join(QLatin1Char('|'));
}

class RelatoriosImpressosTest : public ::testing::Test {
protected:
    // Every test gets a new database from schema plus data and one connection to it; m_ui records
    // the warnings the modules show.
    RelatoriosImpressosTest() : m_db(Fixture(QStringLiteral("esquema.sql")) + Fixture(QStringLiteral("dados.sql")))
    {
        m_cnx = m_db.Connect();
    }
    TestDatabase m_db;
    std::unique_ptr<TFDConnection> m_cnx;
    RecordingUi m_ui;
};

TEST_F(RelatoriosImpressosTest, PassivoConsolidadoBlocosGruposETotais)
{
    // Year 2026 with bimester index 1 gives the period end 2026-04-30; the index counts from 0, as
    // PassivoFimDoBimestre shows.
    TdmPassivoFinanceiro dm(*m_cnx, nullptr, 2026);
    dm.FcbBim = 1;
    const auto r = dm.Calcula();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->dataFinal, QDate(2026, 4, 30));
    // Each row balances: 1000.00 opening minus 300.00 paid leaves 700.00, and 250.00 minus 50.00
    // annulled leaves 200.00.
    EXPECT_EQ(Tabela(r->CdsRestos),
              QStringList({"5|2025-03-10|11.111.111/0001-11|CONSTRUTORA ALFA|04.122.0001.2001|3.3.90.39|"
                           "1000.00|0.00|0.00|600.00|400.00|300.00|0.00|700.00",
                           "3|2025-06-01|222.222.222-22|JOSÉ DA SILVA|04.122.0001.2001|3.3.90.36|"
                           "250.00|0.00|0.00|250.00|0.00|0.00|50.00|200.00"}));
    EXPECT_EQ(Somas(SomaRestos(r->CdsRestos)), "1250.00|0.00|0.00|850.00|400.00|300.00|50.00|900.00");
    // The exercise's block pays only what the second procedure holds for the
    // commitment itself (sub-number 0).
    EXPECT_EQ(Tabela(r->CdsRestosExerc),
              QStringList({"1|2026-02-10|11.111.111/0001-11|CONSTRUTORA ALFA|04.122.0001.2001|3.3.90.30|"
                           "0.00|200.00|0.00|150.00|50.00|100.00|0.00|100.00",
                           "2|2026-03-05|222.222.222-22|JOSÉ DA SILVA|10.301.0002.1001|3.1.90.11|"
                           "0.00|200.00|0.00|200.00|0.00|100.00|0.00|100.00"}));
    // The group 1 row balances as 1250.00 + 400.00 − 300.00 − 50.00 = 1300.00, and its opening
    // equals the earlier-years total above.
    EXPECT_EQ(Tabela(r->CdsPassivo),
              QStringList({"1||531xx, 532xx|RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS|1250.00|400.00|0.00|300.00|50.00|1300.00",
                           "2|CIRCULANTE|212510000|FORNECEDORES A PAGAR|500.00|200.00|0.00|150.00|30.00|520.00",
                           "2|CIRCULANTE|212610000|CONTAS A PAGAR|0.00|80.00|0.00|0.00|0.00|80.00",
                           "2|CIRCULANTE|218810000|CONSIGNAÇÕES|55.00|25.00|0.00|10.00|5.00|65.00",
                           "2|CIRCULANTE|218930000|DEPÓSITOS DE TERCEIROS|40.00|0.00|0.00|0.00|0.00|40.00"}));
    // Sums over the five rows; for the opening column, 1250 + 500 + 0 + 55 + 40 = 1845.
    EXPECT_EQ(Somas(SomaPassivo(r->CdsPassivo)), "1845.00|705.00|0.00|460.00|85.00|2005.00");
    EXPECT_TRUE(m_ui.texts().isEmpty());
}

TEST_F(RelatoriosImpressosTest, PassivoPorEntidadeEGrupo)
{
    TdmPassivoFinanceiro dm(*m_cnx, nullptr, 2026);
    dm.FcbBim = 1;
    dm.FREntidade = TEscolhaEntidade::Entidade;
    // The spaces are trimmed, so ' 2 ' selects entity 2, just as the invalid cases below quote
    // their numbers trimmed.
    dm.FEntidade = QStringLiteral(" 2 ");
    dm.FGrupoEnt = QStringLiteral("G9"); // ignored unless "Grupo" is chosen
    auto r = dm.Calcula();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->CdsRestos.empty());
    ASSERT_EQ(r->CdsRestosExerc.size(), 1u);
    EXPECT_EQ(r->CdsRestosExerc[0].NEMPG, 2);
    EXPECT_TRUE(r->CdsPassivo.empty()); // the journal holds entity 1 only

    dm.FREntidade = TEscolhaEntidade::Grupo;
    dm.FGrupoEnt = QStringLiteral("G1"); // entity 2
    r = dm.Calcula();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->CdsRestosExerc.size(), 1u);
    EXPECT_TRUE(m_ui.texts().isEmpty());

    // A group without entities warns and prints everything.
    dm.FGrupoEnt = QStringLiteral("9' OR 1=1");
    r = dm.Calcula();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->CdsRestosExerc.size(), 2u);
    EXPECT_EQ(m_ui.texts(), QStringList({"Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"}));

    // "Entidade" without a number, or with one that names no entity, stops
    // before any query, and the warning says which of the two it is.
    dm.FREntidade = TEscolhaEntidade::Entidade;
    // The cases are blank after trimming, eleven digits, 2147483648 (one past the largest 32-bit
    // int), a trailing letter, and a negative number.
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("  "), QStringLiteral("Empresa deve ser informada!")},
        {QStringLiteral("12345678901"), QStringLiteral("O número de Empresa \"12345678901\" não é válido!")},
        {QStringLiteral(" 2147483648 "), QStringLiteral("O número de Empresa \"2147483648\" não é válido!")},
        {QStringLiteral("1a"), QStringLiteral("O número de Empresa \"1a\" não é válido!")},
        {QStringLiteral("-2"), QStringLiteral("O número de Empresa \"-2\" não é válido!")},
    };
    for (const auto& [entidade, aviso] : casos) {
        dm.FEntidade = entidade;
        // Refused with no result, and the last recorded text is that case's warning.
        EXPECT_FALSE(dm.Calcula()) << entidade.toStdString();
        EXPECT_EQ(m_ui.texts().last(), aviso);
    }
}

TEST_F(RelatoriosImpressosTest, PassivoFimDoBimestre)
{
    struct Caso {
        int ano, bimestre;
        QDate fim;
    };
    // Bimester 0 ends on the last day of February: the 29th in leap 2024 and the 28th in 2026.
    // Bimester 5 ends on 31 December.
    for (const Caso& c : {Caso{2024, 0, QDate(2024, 2, 29)}, Caso{2026, 0, QDate(2026, 2, 28)},
                          Caso{2026, 5, QDate(2026, 12, 31)}}) {
        TdmPassivoFinanceiro dm(*m_cnx, nullptr, c.ano);
        dm.FcbBim = c.bimestre;
        EXPECT_EQ(dm.FDataFinal(), c.fim) << c.ano << ' ' << c.bimestre;
    }
}

TEST_F(RelatoriosImpressosTest, DespesaPorFuncaoEmpenhadaELiquidada)
{
    TdmRelFuncao dm(*m_cnx, nullptr);
    // Dates go in as dd/MM/yyyy text.
    dm.SetDataInicial(QStringLiteral("01/01/2026"));
    dm.SetDataFinal(QStringLiteral("30/04/2026"));
    auto r = dm.Calcula();
    ASSERT_TRUE(r);
    // The liquidation on the afternoon of the last day counts; a function
    // without updated allocation shows 0 %.
    EXPECT_EQ(Tabela(r->CdsRel), QStringList({"04|ADMINISTRAÇÃO|1000.00|1200.00|300.00|120.00|25.0000|10.0000",
                                              "10|SAÚDE|500.00|400.00|200.00|0.00|50.0000|0.0000",
                                              "15|URBANISMO|0.00|0.00|10.00|0.00|0.0000|0.0000"}));
    EXPECT_EQ(r->Periodo(), QStringLiteral("Empenhado De 01/01/2026 Até 30/04/2026"));
    // The initial total is 1000 + 500 + 0 = 1500 and the updated total 1200 + 400 + 0 = 1600.
    // Committed is 300 + 200 + 10 = 510, and 510 / 1600 gives 31.8750 %.
    EXPECT_EQ(V(r->TotalInicial()) + " " + V(r->TotalAtualizado()) + " " + V(r->TotalExecutado()),
              "1500.00 1600.00 510.00");
    EXPECT_EQ(r->PercentualTotal().toString(4), QStringLiteral("31.8750"));

    // 'L' switches to liquidated amounts, and entity 1 narrows the report to two functions: 120 of
    // 1200 updated is 10 %.
    dm.SetTipoRel(QStringLiteral("L"));
    dm.FREntidade = TEscolhaEntidade::Entidade;
    dm.FEntidade = QStringLiteral("1");
    r = dm.Calcula();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Periodo(), QStringLiteral("Liquidado De 01/01/2026 Até 30/04/2026"));
    ASSERT_EQ(r->CdsRel.size(), 2u);
    EXPECT_EQ(V(r->Executado(r->CdsRel[0])), "120.00");
    EXPECT_EQ(V(r->TotalExecutado()), "120.00");
    EXPECT_EQ(r->PercentualTotal().toString(4), QStringLiteral("10.0000"));
}

TEST_F(RelatoriosImpressosTest, DespesaPorFuncaoRecusaDataInvalida)
{
    TdmRelFuncao dm(*m_cnx, nullptr);
    // An impossible day, ISO instead of dd/MM/yyyy, and empty text are each refused with one
    // warning, three in all.
    for (const QString& data : {QStringLiteral("31/02/2026"), QStringLiteral("2026-01-01"), QStringLiteral("")}) {
        dm.SetDataInicial(data);
        dm.SetDataFinal(QStringLiteral("30/04/2026"));
        EXPECT_FALSE(dm.Calcula()) << data.toStdString();
    }
    EXPECT_EQ(m_ui.texts().size(), 3);
}

// Each line's percentage is rounded as the total is: 60 000 of 570 000 is
// 10,5263...%, printed 10,53 (the database's division would give 10,52).
TEST(PercentualDaLinha, ArredondadoComoOTotal)
{
    struct Caso {
        qint64 executado, atualizado; // ten-thousandths
        QString esperado;
    };
    // fromRaw takes ten-thousandths, so 600000000 is 60 000. An updated allocation of zero or
    // below gives 0, while a negative executed amount keeps its sign: −1000 of 3000 is −33.3333.
    for (const Caso& c : {Caso{600000000, 5700000000, "10.5263"}, Caso{20000000, 30000000, "66.6667"},
                          Caso{10000000, 30000000, "33.3333"}, Caso{-10000000, 30000000, "-33.3333"},
                          Caso{10000, 0, "0.0000"}, Caso{10000, -20000, "0.0000"}}) {
        EXPECT_EQ(PercentualDaLinha(Currency::fromRaw(c.executado), Currency::fromRaw(c.atualizado)).toString(4),
                  c.esperado)
            << c.executado << '/' << c.atualizado;
    }
}

TEST(DespesaPorFuncao, PercentualDaLinhaImpressoArredondado)
{
    // Adds function 12 with 570000 allocated and one March commitment of 60000, the figures of
    // PercentualDaLinha's first case.
    TestDatabase db(Fixture(QStringLiteral("esquema.sql")) + Fixture(QStringLiteral("dados.sql")) +
                    QStringLiteral("INSERT INTO TABFUNCAO (PK_TABFUNCAO, DB, FUNCAO, NOME) VALUES (4, 1, '12', 'EDUCAÇÃO');"
                                   "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, EXTRA, DOTAC, CFPRO) "
                                   "VALUES (1, 20, 1, '12', 'N', 570000, '12.361.0004.2002');"
                                   "INSERT INTO DESPES (DB, PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEC) "
                                   "VALUES (1, 204, 7, 20, 10, '2026-03-20', 60000, '3.3.90.30');"));
    auto cnx = db.Connect();
    RecordingUi ui;
    TdmRelFuncao dm(*cnx, nullptr);
    dm.SetDataInicial(QStringLiteral("01/01/2026"));
    dm.SetDataFinal(QStringLiteral("30/04/2026"));
    const auto r = dm.Calcula();
    ASSERT_TRUE(r);
    const auto educacao = std::find_if(r->CdsRel.begin(), r->CdsRel.end(),
                                       [](const TLinhaFuncao& l) { return l.FUNCAO == QLatin1String("12"); });
    ASSERT_NE(educacao, r->CdsRel.end());
    EXPECT_EQ(educacao->PERC_EMPENHADO.toString(4), QStringLiteral("10.5263"));
    // Builds the report bands and keeps the detail band whose first field is 12; its amounts print
    // with dot thousands and comma decimals, and the 10.5263 % prints as 10,53.
    const TRelatorio rel = RelDespesaPorFuncao(*r, {}, QStringLiteral("2026"));
    QStringList impressa;
    for (const TBandaRelatorio& b : rel.bandas)
        if (b.tipo == TTipoBanda::Detalhe && !b.linhas.empty() && b.linhas[0].campos.front().texto == QLatin1String("12"))
            for (const TCampoRelatorio& c : b.linhas[0].campos)
                impressa << c.texto;
    EXPECT_EQ(impressa, QStringList({"12", "EDUCAÇÃO", "570.000,00", "570.000,00", "60.000,00", "10,53"}));
}

TEST(PercentualTotal, VemDosTotaisImpressos)
{
    struct Caso {
        qint64 executado, atualizado; // ten-thousandths
        QString esperado;
    };
    for (const Caso& c : {Caso{0, 10000, "0.0000"}, Caso{10000, 0, "0.0000"},
                          // 0.005 + 0.005 print as 0,01 each; the total prints 0,01 of 0,03.
                          Caso{100, 300, "33.3333"}, Caso{-50000, 200000, "-25.0000"}}) {
        // One line per case, so the totals equal that line's DOT_ATUAL and EMP_ACUMULADA; either
        // amount at zero gives 0.0000.
        TRelFuncaoDados d;
        TLinhaFuncao l;
        l.DOT_ATUAL = Currency::fromRaw(c.atualizado);
        l.EMP_ACUMULADA = Currency::fromRaw(c.executado);
        d.CdsRel.push_back(l);
        EXPECT_EQ(d.PercentualTotal().toString(4), c.esperado) << c.executado << '/' << c.atualizado;
    }
}

} // namespace
