// The expense balance, the trial balance and the cash accounts of the 2021
// layout, on the rows of gerador2021/balancos.sql: the chamber's budget lines
// by the court's resource code, a tree of control accounts whose synthetic
// accounts balance out, and the prefecture's bank accounts.
#include "Gerador2021Fixture.h"

#include "LinhasBalancete.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
const QString kDespesa = QStringLiteral("BalanceteDespesa.xml");
const QString kVerificacao = QStringLiteral("BalanceteVerificacao.xml");
const QString kDisponibilidade = QStringLiteral("ContaDisponibilidade.xml");

QString Junta(const QStringList& l) { return l.join(QLatin1Char('\n')); }
} // namespace

class Balancos2021 : public Gerador2021Fixture {};

// One record per classification and court code: the lines without a court
// code join the "001000000" ones; a line without appropriation nor credit
// kind takes no ordinary credit; a commitment counts for its own resource;
// the linked-resource changes are always zero; the updated appropriation
// adds the period's credits; the other client's twin line counts nowhere.
TEST_F(Balancos2021, ExpenseBalanceByTheCourtsResourceCode)
{
    // classification, resource, appropriation, credit by cancellation, excess
    // of revenue, extraordinary, reduction, the two linked-resource changes,
    // updated appropriation, committed.
    const QString esperado = Junta({
        QStringLiteral("2021 3390300000000000 1600000 200.00 0.00 0.00 25.00 0.00 0.00 0.00 225.00 0.00"),
        QStringLiteral("2021 3390390000000000 001000000 150.00 0.00 0.00 0.00 10.00 0.00 0.00 140.00 70.00"),
        QStringLiteral("2021 3390390000000000 1500000 300.00 15.00 60.00 0.00 0.00 0.00 0.00 375.00 0.00"),
        QStringLiteral("2021 3390390000000000 1600000 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"),
    });
    for (const char* codigo : {"05", "07", "08"}) {
        SCOPED_TRACE(codigo);
        Prepara();
        Roda(QString::fromLatin1(codigo), {kDespesa}, QStringLiteral("2"));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'|').toStdString();
        const QStringList linhas = Linhas(
            Escrito(kDespesa), QStringLiteral("BalanceteDespesa"),
            {"idProjetoAtividade", "idRubricaDespesa", "idRecursoVinculado", "dotacaoInicial",
             "creditoSuplementarReducaoDotacao", "creditoSuplementarExcessoArrecadacao", "creditoExtraordinario",
             "reducaoDotacaoOrcamentaria", "suplementaRecursoVinculado", "reducaoRecursoVinculado", "dotacaoAtualizada",
             "valorEmpenhado"});
        EXPECT_EQ(Junta(QueComecam(linhas, QStringLiteral("2021 "))), esperado);
    }
}

// A link whose court code is stored empty is a link without one: its line
// joins the "001000000" record (appropriation 100.00 + 50.00 + 80.00), whose
// updated appropriation counts it once, and no record goes out without a
// resource.
TEST_F(Balancos2021, AnEmptyCourtCodeJoinsTheFreeResource)
{
    const QString linha = QStringLiteral(
        "INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '02', '0010', '');\n"
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
        "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, EXTRA, DOTAC, CREDITO) VALUES (1, 2106, "
        "2, '02', '01', '01', '01', '031', '0001', '2021', '3', '3', '90', '39', '00', '02', '0010', 'N', 80, 'OR');\n");
    const QString esperado = Junta({
        QStringLiteral("2021 3390300000000000 1600000 200.00 225.00 0.00"),
        QStringLiteral("2021 3390390000000000 001000000 230.00 220.00 70.00"),
        QStringLiteral("2021 3390390000000000 1500000 300.00 375.00 0.00"),
        QStringLiteral("2021 3390390000000000 1600000 0.00 0.00 0.00"),
    });
    for (const char* codigo : {"05", "07", "08"}) {
        SCOPED_TRACE(codigo);
        Prepara(linha);
        Roda(QString::fromLatin1(codigo), {kDespesa}, QStringLiteral("2"));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'|').toStdString();
        const QString xml = Escrito(kDespesa);
        const QStringList linhas =
            Linhas(xml, QStringLiteral("BalanceteDespesa"),
                   {"idProjetoAtividade", "idRubricaDespesa", "idRecursoVinculado", "dotacaoInicial",
                    "dotacaoAtualizada", "valorEmpenhado"});
        EXPECT_EQ(Junta(QueComecam(linhas, QStringLiteral("2021 "))), esperado);
        EXPECT_FALSE(Valores(xml, QStringLiteral("BalanceteDespesa"), QStringLiteral("idRecursoVinculado"))
                         .contains(QString()));
    }
}

// A commitment of the period that the balance counts in none of its records
// keeps the figures as they are and fails the file with one impeditive
// problem naming it: a link missing from VINCODIGO, or a link without court
// code on a classification without a "001000000" record. A commitment on a
// link without court code where that record exists is counted there, as
// is one whose link says its code empty.
TEST_F(Balancos2021, ACommitmentNoRecordCountsIsReported)
{
    auto empenho = [](int numero, int ficha, const char* codigo, const char* valor) {
        return QStringLiteral("INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, "
                              "TPEM, CODIF) VALUES (1, %1, %1, %1, %2, '02', '%3', %4, '2021-09-21', 'OR', 1);\n")
            .arg(numero)
            .arg(ficha)
            .arg(QLatin1String(codigo), QLatin1String(valor));
    };
    const QString vazio =
        QStringLiteral("INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '02', '0010', '');\n");
    auto problema = [](const char* empenho, const char* ficha, const char* vinculo, const char* valor) {
        return QStringLiteral("'BalanceteDespesa.xml' | 'Impeditivo' | 'Empenho %1 de 21/09/2021 (Ficha %2, Vinculo "
                              "%3, Valor %4) não consta em nenhum registro do BalanceteDespesa.xml!!!' | 'Entre no "
                              "Módulo RER-UR, clique no botão \"Classif.Vinculo\" e informe no Vinculo %3 o vinculo do "
                              "RER-UR de uma Ficha de Despesa com dotação da mesma classificação da Ficha %2.'")
            .arg(QLatin1String(empenho), QLatin1String(ficha), QLatin1String(vinculo), QLatin1String(valor))
            .toStdString();
    };
    struct Caso {
        const char* nome;
        QString linhas;
        std::vector<std::string> log;
        const char* empenhado; // the "001000000" record's committed amount
    };
    const Caso casos[] = {
        {"the fixture's commitment alone", {}, {}, "70.00"},
        {"a link missing from VINCODIGO", empenho(2102, 2103, "0099", "33.00"),
         {problema("2102", "2103", "02.0099", "33.00")}, "70.00"},
        {"no court code, no such record", empenho(2103, 2105, "0009", "12.00"),
         {problema("2103", "2105", "02.0009", "12.00")}, "70.00"},
        {"an empty court code, such a record", vazio + empenho(2104, 2102, "0010", "5.00"), {}, "75.00"},
    };
    for (const char* codigo : {"05", "07"})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(codigo) + ": " + c.nome);
            Prepara(c.linhas);
            Roda(QString::fromLatin1(codigo), {kDespesa}, QStringLiteral("2"));
            ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'|').toStdString();
            const QStringList linhas = Linhas(Escrito(kDespesa), QStringLiteral("BalanceteDespesa"),
                                              {"idProjetoAtividade", "idRecursoVinculado", "valorEmpenhado"});
            EXPECT_EQ(Junta(QueComecam(linhas, QStringLiteral("2021 "))),
                      Junta({QStringLiteral("2021 1600000 0.00"), QStringLiteral("2021 001000000 ") + QLatin1String(c.empenhado),
                             QStringLiteral("2021 1500000 0.00"), QStringLiteral("2021 1600000 0.00")}));
            EXPECT_EQ(LogDoArquivo(Gerador().ArquivoLog()), c.log);
            ASSERT_EQ(Situacoes().size(), 1u);
            EXPECT_EQ(Situacoes()[0].rfind(c.log.empty() ? "BalanceteDespesa.xml | i:1 | " : "BalanceteDespesa.xml | i:0 | ", 0),
                      0u)
                << Situacoes()[0];
        }
}

// The control accounts after the netting: a synthetic account of level 3 or
// deeper whose balances net to nothing is written only over an analytic
// account of its own with a balance; level 1 and 2 never are, nor is an
// analytic account that nets to nothing.
TEST_F(Balancos2021, TrialBalanceKeepsSyntheticAccountsOverABalance)
{
    Prepara();
    Roda(QStringLiteral("04"), {kVerificacao});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList linhas = LinhasBalanceteVerificacao(Escrito(kVerificacao));
    EXPECT_EQ(Junta(QueComecam(linhas, QStringLiteral("3"))),
              Junta({QStringLiteral("35100000000000000 0.00 0.00 0.00 0.00 0.00 0.00 N 3 P"),
                     QStringLiteral("35120000000000000 0.00 0.00 0.00 0.00 0.00 0.00 N 4 P"),
                     QStringLiteral("35121000000000000 500.00 0.00 0.00 0.00 500.00 0.00 S 5 C"),
                     QStringLiteral("35122000000000000 0.00 500.00 0.00 0.00 0.00 500.00 S 5 C")}));
}

// The first year-end remittance counts the year's kind-32 entries in the
// balance before the closing entries too.
TEST_F(Balancos2021, YearEndFirstPassTakesKind32)
{
    PreparaAreas({"contabil"});
    Roda(QStringLiteral("07"), {kVerificacao});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList linhas =
        Linhas(Escrito(kVerificacao), QStringLiteral("BalanceteVerificacao"),
               {"contaContabil", "tipoBalancete", "movimentoContaDevedora", "movimentoContaCredora"});
    EXPECT_EQ(QueComecam(linhas, QStringLiteral("21000000000000000 1")),
              QStringList{QStringLiteral("21000000000000000 1 210.00 50.50")});
}

// The cash accounts by remittance: the bimesters open with the stored
// opening balance and the journal's lines before the period (opening lines
// aside), and close with those up to its last month; the year end sends the
// stored balances, "08" every entity's accounts as the chosen entity's. A
// link without court code goes as "001000000"; an account without amounts
// or debits stays out; one without its court kind goes with the element
// empty and the problem logged.
TEST_F(Balancos2021, CashAccountsByRemittance)
{
    struct Caso {
        const char* codigo;
        QStringList registros; // account number, resource, type, opening, closing
    };
    const Caso casos[] = {
        {"04", {QStringLiteral("210202 001000000  30.00 30.00"), QStringLiteral("210101 1500000 1 1100.00 1060.00")}},
        {"07", {QStringLiteral("210202 001000000  0.00 0.00"), QStringLiteral("210101 1500000 1 1000.00 1300.00")}},
        {"08",
         {QStringLiteral("210202 001000000  0.00 0.00"), QStringLiteral("210101 1500000 1 1000.00 1300.00"),
          QStringLiteral("210404 1500000 1 50.00 80.00")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Prepara();
        Roda(QString::fromLatin1(c.codigo), {kDisponibilidade});
        ASSERT_FALSE(gerador->GetParar());
        const QString xml = Escrito(kDisponibilidade);
        EXPECT_EQ(Junta(Linhas(xml, QStringLiteral("ContaDisponibilidade"),
                               {"numeroContaCorrente", "idRecursoVinculado", "tipo", "saldoFonteInicial",
                                "saldoFonteFinal"})),
                  Junta(c.registros));
        // Every record as the chosen entity's organ.
        const QStringList orgaos = Valores(xml, QStringLiteral("ContaDisponibilidade"), QStringLiteral("idOrgao"));
        EXPECT_EQ(orgaos.count(orgaos.value(0)), orgaos.size());
        // The account without its kind fails the file.
        ASSERT_EQ(Situacoes().size(), 1u);
        EXPECT_EQ(Situacoes()[0].rfind("ContaDisponibilidade.xml | i:0 | ", 0), 0u) << Situacoes()[0];
        const std::vector<std::string> log = LogDoArquivo(Gerador().ArquivoLog());
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) {
                                    return l.find("'Impeditivo' | 'Tipo (TCE) da Conta Bancária não Informado "
                                                  "(Conta: 210202)'") != std::string::npos;
                                }),
                  1)
            << testing::PrintToString(log);
    }
}
