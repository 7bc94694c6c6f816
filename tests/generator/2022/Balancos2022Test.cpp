// The revenue, trial and cash balances of the 2022 layout: the bimester's
// two months, the opening up to the month before it and the closing up to
// its last month; the cash accounts exactly those the trial balance wrote.
// On the 2025 revenue and journal rows moved to 2023.
#include "Gerador2022Fixture.h"
#include "Linhas2022.h"

namespace {
const QString kReceita = QStringLiteral("BalanceteReceita.xml");
const QString kRealizada = QStringLiteral("Receita.xml");
const QString kVerificacao = QStringLiteral("BalanceteVerificacao.xml");
const QString kDisponibilidade = QStringLiteral("ContaDisponibilidade.xml");
} // namespace

class Balancos2022 : public Gerador2022Fixture {
protected:
    // The trial balance's records as their account and six amounts: opening,
    // movement and closing, debit and credit.
    QStringList ContasDoBalancete() const
    {
        return Linhas(Escrito(kVerificacao), QStringLiteral("BalanceteVerificacao"),
                      {"contaContabil", "saldoAnteriorContaDevedora", "saldoAnteriorContaCredora",
                       "movimentoContaDevedora", "movimentoContaCredora", "saldoAtualContaDevedora",
                       "saldoAtualContaCredora"});
    }
};

// The second bimester's revenue balance: the IPTU's collection of March and
// April as the bimester's goal and revenue, February's with them in the
// accumulated revenue; May's nowhere.
TEST_F(Balancos2022, RevenueBalanceOfTheBimester)
{
    PreparaAreas({"receita"}, LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2022/receita.sql")));
    Roda(QStringLiteral("02"), {kReceita});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList linhas = Linhas(Escrito(kReceita), QStringLiteral("BalanceteReceita"),
                                      {"idContaReceitaOrcamentaria", "tipoOperacaoReceita", "metaArrecadacaoBimestral",
                                       "valorReceitaRealizadaBimestral", "valorReceitaRealizadaAcumulada"});
    // (March holds the receipt of March of the year before, as the revenue
    // file's does.)
    EXPECT_TRUE(linhas.contains(QStringLiteral("1112500100000000 101 1283.00 1283.00 1783.00")))
        << linhas.join(u',').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("1112530100000000 101 30.00 30.00 30.00")))
        << linhas.join(u',').toStdString();
}

// Where the client's receipts are of four years at most, the revenue balance
// and the revenue file also bound their months by the dates of those months
// in each of those years: the files are the ones the months alone give (the
// receipt of March of the year before still counts as March's, as the months
// count it). Over more years the months alone are read.
TEST_F(Balancos2022, RevenueBalanceBoundsTheReceiptsByTheirYears)
{
    PreparaAreas({"receita"}, LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2022/receita.sql")));
    struct Caso {
        const char* nome;
        const char* linhas;
        bool datas;
    };
    const Caso casos[] = {
        {"the exercise and the year before", "", true},
        {"and a receipt of April six years before",
         "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN, CONTA) "
         "VALUES (1, 3990, 3002, NULL, 7.00, '2017-04-15 10:00:00', '0001');",
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.linhas)
            db->Exec(QString::fromLatin1(c.linhas));
        QString escritos[2], realizadas[2];
        for (const bool datas : {false, true}) {
            GeradorComo<TdmGerador2022>().SetLimitesPorData(datas);
            Roda(QStringLiteral("02"), {kReceita, kRealizada});
            ASSERT_FALSE(gerador->GetParar());
            EXPECT_EQ(GeradorComo<TdmGerador2022>().AnosDosRecebimentos(), datas && c.datas);
            escritos[datas] = Escrito(kReceita);
            realizadas[datas] = Escrito(kRealizada);
        }
        EXPECT_EQ(escritos[true], escritos[false]);
        EXPECT_EQ(realizadas[true], realizadas[false]);
        const QStringList linhas = Linhas(escritos[true], QStringLiteral("BalanceteReceita"),
                                          {"idContaReceitaOrcamentaria", "valorReceitaRealizadaAcumulada"});
        EXPECT_TRUE(linhas.contains(*c.linhas ? QStringLiteral("1112500100000000 1790.00")
                                              : QStringLiteral("1112500100000000 1783.00")))
            << linhas.join(u',').toStdString();
    }
}

// The liability account of the trial balance per bimester: the opening up to
// the month before the bimester, the movement of its two months, the closing
// up to its last month.
TEST_F(Balancos2022, TrialBalanceSumsOverTheBimester)
{
    struct Caso {
        const char* codigo;
        const char* passivo;
    };
    const Caso casos[] = {
        {"01", "21000000000000000 0.00 1000.00 0.00 0.00 0.00 1000.00"},
        {"02", "21000000000000000 0.00 1000.00 200.00 0.00 0.00 800.00"},
        {"03", "21000000000000000 0.00 800.00 0.00 50.50 0.00 850.50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        PreparaAreas({"contabil"});
        Roda(QString::fromLatin1(c.codigo), {kVerificacao});
        ASSERT_FALSE(gerador->GetParar());
        const QStringList linhas = ContasDoBalancete();
        EXPECT_EQ(QueComecam(linhas, QStringLiteral("21000000000000000")), QStringList{QString::fromLatin1(c.passivo)});
    }
}

// A bank account with amounts whose court account the trial balance did not
// write is left out; the accounts it wrote are in, whether the trial balance
// is chosen with it or not.
TEST_F(Balancos2022, CashAccountsAreThoseOfTheTrialBalance)
{
    for (const QStringList& escolhidos : {QStringList{kVerificacao, kDisponibilidade}, QStringList{kDisponibilidade}}) {
        SCOPED_TRACE(escolhidos.join(u',').toStdString());
        PreparaAreas({"contabil"},
                     QStringLiteral("INSERT INTO ORDCAI (DB, CONTA, CONTAD, DTLAN, DEBIT, CREDI) "
                                    "VALUES (1, '9003', 1, '2023-04-05', 0, 75.00);"));
        Roda(QStringLiteral("02"), escolhidos);
        ASSERT_FALSE(gerador->GetParar());
        const QStringList contas =
            Valores(Escrito(kDisponibilidade), QStringLiteral("ContaDisponibilidade"), QStringLiteral("contaContabil"));
        EXPECT_TRUE(contas.contains(QStringLiteral("11111000000000000"))) << contas.join(u',').toStdString();
        EXPECT_FALSE(contas.contains(QStringLiteral("21900000000000000"))) << contas.join(u',').toStdString();
    }
}

// The level-11 account under the cash account takes the bimester's sums as
// the upper levels do, read in the same pass: its opening up to the month
// before the bimester, the movement of both its months, the closing up to
// its last month; at the year end the chosen entity's lines at "07", the
// chamber's with them at "08".
TEST_F(Balancos2022, LevelElevenAccountOverThePeriod)
{
    // Besides May's deposit of 50.50: one of April and one of June of the
    // prefecture, one of June of the chamber.
    const QString extra = QStringLiteral(
        "INSERT INTO CONDIA_TCE (DB, SEQUENCIA, DISCRI, UG, BALCO, DATAE, IE, EVENTO, CHAVE, DEBIT, CREDI, SEQ_SAGRES) "
        "VALUES (1, 9020, 'Deposito de abril', 1, '11111000000000011', '2023-04-05', 10, '1.3-01', 9020, 3.00, 0, 120);"
        "INSERT INTO CONDIA_TCE (DB, SEQUENCIA, DISCRI, UG, BALCO, DATAE, IE, EVENTO, CHAVE, DEBIT, CREDI, SEQ_SAGRES) "
        "VALUES (1, 9021, 'Deposito de junho', 1, '11111000000000011', '2023-06-10', 10, '1.3-01', 9021, 20.00, 0, "
        "121);"
        "INSERT INTO CONDIA_TCE (DB, SEQUENCIA, DISCRI, UG, BALCO, DATAE, IE, EVENTO, CHAVE, DEBIT, CREDI, SEQ_SAGRES) "
        "VALUES (1, 9022, 'Deposito da camara', 2, '11111000000000011', '2023-06-12', 10, '1.3-01', 9022, 7.00, 0, "
        "122);");
    struct Caso {
        const char* codigo;
        QStringList linhas; // the cash account and the level-11 account: opening, movement, closing
    };
    const Caso casos[] = {
        {"02",
         {QStringLiteral("11111000000000000 1000.00 0.00 3.00 200.00 803.00 0.00"),
          QStringLiteral("11111000000000011 0.00 0.00 3.00 0.00 3.00 0.00")}},
        {"03",
         {QStringLiteral("11111000000000000 803.00 0.00 100.50 30.00 873.50 0.00"),
          QStringLiteral("11111000000000011 3.00 0.00 70.50 0.00 73.50 0.00")}},
        {"07",
         {QStringLiteral("11111000000000000 1000.00 0.00 103.50 230.00 873.50 0.00"),
          QStringLiteral("11111000000000000 1000.00 0.00 103.50 240.00 863.50 0.00"),
          QStringLiteral("11111000000000011 0.00 0.00 73.50 0.00 73.50 0.00"),
          QStringLiteral("11111000000000011 0.00 0.00 73.50 0.00 73.50 0.00")}},
        {"08",
         {QStringLiteral("11111000000000000 1000.00 0.00 110.50 230.00 880.50 0.00"),
          QStringLiteral("11111000000000000 1000.00 0.00 110.50 240.00 870.50 0.00"),
          QStringLiteral("11111000000000011 0.00 0.00 80.50 0.00 80.50 0.00"),
          QStringLiteral("11111000000000011 0.00 0.00 80.50 0.00 80.50 0.00")}},
    };
    PreparaAreas({"contabil"}, extra);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Roda(QString::fromLatin1(c.codigo), {kVerificacao});
        ASSERT_FALSE(gerador->GetParar());
        const QStringList linhas = ContasDoBalancete();
        EXPECT_EQ(QueComecam(linhas, QStringLiteral("111110000000000")), c.linhas);
    }
}
