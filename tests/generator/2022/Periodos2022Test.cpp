// The periods and entities of the 2022 layout's creditor, expense-balance,
// revenue-balance and debt files, code by code, on the 2025 rows moved to
// 2023 with a few rows of their own.
#include "Gerador2022Fixture.h"
#include "Linhas2022.h"

#include <QRegularExpression>

namespace {
const QString kCredor = QStringLiteral("Credor.xml");
const QString kDespesa = QStringLiteral("BalanceteDespesa.xml");
const QString kReceita = QStringLiteral("BalanceteReceita.xml");
const QString kConvenio = QStringLiteral("Convenio.xml");
const QString kDivida = QStringLiteral("DividaConsolidada.xml");
const QString kPrecatorio = QStringLiteral("Precatorio.xml");

// How many times each of `registros` stands in the file's creditor numbers.
QString Contagem(const QStringList& numeros, std::initializer_list<const char*> registros)
{
    QStringList contagem;
    for (const char* r : registros)
        contagem << QString::number(numeros.count(QLatin1String(r)));
    return contagem.join(u' ');
}
} // namespace

class Periodos2022 : public Gerador2022Fixture {};

// The creditors of the commitments of the period: at a bimester those of its
// two months on budget lines and of every earlier year on lines outside the
// budget; at the year end those of the year and of the year before only,
// the chosen entity's at "07" and every entity's at "08", a creditor hired
// by both entities written once. "00" writes no creditor file.
TEST_F(Periodos2022, CreditorsOfThePeriod)
{
    // Counted: 7011 hired by both entities in May, 7012 by the chamber in
    // May, 7013 and 7014 on the line outside the budget in November of the
    // year before and two years before, 7015 hired in March, 7016 on the
    // year's last day.
    struct Caso {
        const char* codigo;
        const char* contagem; // 7011 7012 7013 7014 7015 7016; empty: no file
    };
    const Caso casos[] = {
        {"00", ""},
        {"01", "0 0 1 1 0 0"},
        {"02", "0 0 1 1 1 0"},
        {"03", "1 0 1 1 0 0"},
        {"06", "0 0 1 1 0 1"},
        {"07", "1 0 1 0 1 1"},
        {"08", "1 1 1 0 1 1"},
    };
    PreparaAreas({"credores"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        Roda(codigo, {kCredor});
        ASSERT_FALSE(gerador->GetParar());
        if (*c.contagem == '\0') {
            EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{});
            continue;
        }
        const QStringList numeros =
            Valores(Escrito(kCredor), QStringLiteral("Credor"), QStringLiteral("numeroRegistro"));
        EXPECT_EQ(Contagem(numeros, {"7011", "7012", "7013", "7014", "7015", "7016"}), QLatin1String(c.contagem))
            << numeros.join(u',').toStdString();
    }
}

// The expense balance over the bimester: the changes, commitments,
// liquidations and payments of its two months, the appropriation updated to
// its last day, a line without appropriation kept from the bimester of its
// change on; the year at "07" and "08", the chamber's line at "08" only.
TEST_F(Periodos2022, ExpenseBalanceOfThePeriod)
{
    // A commitment of June on line 1, and a chamber's line with its own item.
    const QString extra = QStringLiteral(
        "INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, TPEM, CODIF) "
        "VALUES (1, 8010, 8010, 8010, 1, '01', '0001', 40.00, '2023-06-20', 'OR', 1);"
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
        "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, "
        "EXTRA, DOTAC, CREDITO) VALUES (1, 8090, 2, '02', '01', '01', '01', '031', '0001', '2001', '3', '3', '90', "
        "'14', '00', '1', '500', '0000', '01', '0001', 'N', 500, 'OR');");
    // Line 1 with line 8002 (item 3390300100000000): a credit of May and one
    // of the year's last evening, the commitment of March, May's commitment,
    // liquidation and payment, June's commitment and the commitment of June
    // of the year before on a line of the same classification (not of this
    // bimester: the bimesters add up to the year). Line 2 (same item, another resource) reduced
    // in May; 8001 opened by May's special credit; 8003 without appropriation,
    // credited in March; at "08" the chamber's lines.
    const QString kLinha2 = QStringLiteral("3390300100000000 0.00 ");
    const QString k8001 = QStringLiteral("3390390000000000 0.00 400.00 0.00 0.00 0.00");
    const QString k8003 = QStringLiteral("3390360000000000 0.00 150.00 0.00 0.00 0.00");
    const QStringList kAno{QStringLiteral("3390300100000000 270.00 1470.00 1574.56 200.00 150.00"), k8001,
                           kLinha2 + QStringLiteral("500.00 0.00 0.00 0.00"), k8003};
    struct Caso {
        const char* codigo;
        QStringList linhas; // item, credit by reduction, updated appropriation, committed, liquidated, paid
    };
    const Caso casos[] = {
        {"01",
         {QStringLiteral("3390300100000000 0.00 1200.00 0.00 0.00 0.00"),
          kLinha2 + QStringLiteral("600.00 0.00 0.00 0.00")}},
        {"02",
         {QStringLiteral("3390300100000000 0.00 1200.00 1234.56 0.00 0.00"),
          kLinha2 + QStringLiteral("600.00 0.00 0.00 0.00"), k8003}},
        {"03",
         {QStringLiteral("3390300100000000 200.00 1400.00 340.00 200.00 150.00"), k8001,
          kLinha2 + QStringLiteral("500.00 0.00 0.00 0.00"), k8003}},
        {"04",
         {QStringLiteral("3390300100000000 0.00 1400.00 0.00 0.00 0.00"), k8001,
          kLinha2 + QStringLiteral("500.00 0.00 0.00 0.00"), k8003}},
        {"07", kAno},
        {"08",
         kAno + QStringList{QStringLiteral("3390140000000000 0.00 500.00 0.00 0.00 0.00"),
                            QStringLiteral("3390300100000000 0.00 300.00 0.00 0.00 0.00")}},
    };
    PreparaAreas({"balancos"}, extra);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Roda(QString::fromLatin1(c.codigo), {kDespesa});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(Linhas(Escrito(kDespesa), QStringLiteral("BalanceteDespesa"),
                      {"idRubricaDespesa", "creditoSuplementarReducaoDotacao", "dotacaoAtualizada", "valorEmpenhado",
                       "valorLiquidado", "valorPago"}),
            c.linhas);
    }
}

// The execution of the expense balance is also bounded by its dates (the
// period's months of the exercise, the year's days at its end): the file is
// the one the text's conditions alone give. A liquidation of the year's
// last evening is of the year; a payment of May of the following year is of
// no period.
TEST_F(Periodos2022, ExpenseBalanceBoundsTheExecutionByItsDates)
{
    PreparaAreas({"balancos"},
                 QStringLiteral("INSERT INTO VIEWLIQ (DB, PK_VIEWLIQ, PKEMP, NUMSUB, DATAE, VADEM) "
                                "VALUES (1, 8091, 8001, 2, '2023-12-31 23:30:00', 25.00);"
                                "INSERT INTO RATEIO_PAGAMENTO (ID, DB, ORDPG, PKEMP, DTLAN, VALOR, EMPRESA) "
                                "VALUES (8092, 1, 8092, 8001, '2024-05-20', 60.00, 1);"));
    struct Caso {
        const char* codigo;
        const char* linha; // item, liquidated, paid
    };
    const Caso casos[] = {
        {"03", "3390300100000000 200.00 150.00"},
        {"07", "3390300100000000 225.00 150.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        QString escritos[2];
        for (const bool limites : {false, true}) {
            GeradorComo<TdmGerador2022>().SetLimitesPorData(limites);
            Roda(QString::fromLatin1(c.codigo), {kDespesa});
            ASSERT_FALSE(gerador->GetParar());
            EXPECT_EQ(GeradorComo<TdmGerador2022>().MontaSQLBalanceteDespesa().front().texto.contains(
                          QLatin1String(":EXECUTADO_DE")),
                      limites);
            escritos[limites] = Escrito(kDespesa);
        }
        EXPECT_EQ(escritos[true], escritos[false]);
        const QStringList linhas = Linhas(escritos[true], QStringLiteral("BalanceteDespesa"),
                                          {"idRubricaDespesa", "valorLiquidado", "valorPago"});
        EXPECT_TRUE(linhas.contains(QLatin1String(c.linha))) << linhas.join(u',').toStdString();
    }
}

// The revenue balance of the year end: the chosen entity's forecast,
// deductions and receipts at "07", the chamber's with them at "08".
TEST_F(Periodos2022, RevenueBalanceEntitiesAtTheYearEnd)
{
    struct Caso {
        const char* codigo;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"07",
         {QStringLiteral("1000000000000000 101 1400.00 100.00"), QStringLiteral("1112500100000000 101 1500.00 100.00"),
          QStringLiteral("1112500100000000 105 100.00 0.00")}},
        {"08",
         {QStringLiteral("1000000000000000 101 1660.00 130.00"), QStringLiteral("1112500100000000 101 1800.00 130.00"),
          QStringLiteral("1112500100000000 105 140.00 0.00")}},
    };
    PreparaAreas({"balancos"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Roda(QString::fromLatin1(c.codigo), {kReceita});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(Linhas(Escrito(kReceita), QStringLiteral("BalanceteReceita"),
                      {"idContaReceitaOrcamentaria", "tipoOperacaoReceita", "valorReceitaOrcadaInicial",
                       "valorReceitaRealizadaAcumulada"}),
            c.linhas);
    }
}

// The debt's summaries are read as they stand on the period's first and last
// days: the bimester's, the year's at "07" (a debt whose newest summary is of
// May is read with that one at the end of June and of the year, and with
// none on a day before its first); "08" writes no register file, even chosen.
TEST_F(Periodos2022, DebtSummariesOnThePeriodsFirstAndLastDays)
{
    // The contract 6001's summaries of the second and third bimesters' bounds
    // beside May's and the year's.
    const QString extra = QStringLiteral(
        "INSERT INTO DIVIDA_PARCELA_RESUMO_LINHAS (DATA, PKDIV, DB, SALDO_ATUAL, VLR_PRINC, VLR_PRINC_PAGO, "
        "VLR_PRINC_CANC, VLR_PRINC_APAGAR) VALUES ('2023-03-01', 6001, 1, 101000.00, 0, 0, 0, 0);"
        "INSERT INTO DIVIDA_PARCELA_RESUMO_LINHAS (DATA, PKDIV, DB, SALDO_ATUAL, VLR_PRINC, VLR_PRINC_PAGO, "
        "VLR_PRINC_CANC, VLR_PRINC_APAGAR) VALUES ('2023-04-30', 6001, 1, 100000.00, 101000.00, 1000.00, 0, "
        "100000.00);"
        "INSERT INTO DIVIDA_PARCELA_RESUMO_LINHAS (DATA, PKDIV, DB, SALDO_ATUAL, VLR_PRINC, VLR_PRINC_PAGO, "
        "VLR_PRINC_CANC, VLR_PRINC_APAGAR) VALUES ('2023-06-30', 6001, 1, 97000.00, 100000.00, 3000.00, 0, "
        "97000.00);");
    struct Caso {
        const char* codigo;
        QStringList dividas; // empty: no register file
    };
    const Caso casos[] = {
        {"02", {QStringLiteral("00000000000000006001 101000.00 1000.00 1000.00 100000.00")}},
        {"03",
         {QStringLiteral("00000000000000006001 100000.00 3000.00 3000.00 97000.00"),
          QStringLiteral("00000000000001232017 0.00 0.00 0.00 5000.00"),
          QStringLiteral("0 300.00 50.00 50.00 250.00")}},
        {"07",
         {QStringLiteral("00000000000000006001 110000.00 20000.00 20000.00 90000.00"),
          QStringLiteral("00000000000001232017 0.00 0.00 0.00 5000.00"),
          QStringLiteral("0 0.00 50.00 50.00 250.00")}},
        {"08", {}},
    };
    PreparaAreas({"registros"}, extra);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Roda(QString::fromLatin1(c.codigo), {kConvenio, kDivida, kPrecatorio});
        ASSERT_FALSE(gerador->GetParar());
        if (c.dividas.isEmpty()) {
            EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{});
            continue;
        }
        EXPECT_EQ(Linhas(Escrito(kDivida), QStringLiteral("DividaConsolidada"),
                      {"documento", "saldoInicial", "valorAmortizadoBimestral", "valorAmortizado", "saldoAtual"}),
            c.dividas);
    }
}
