// The revenue files of the 2021 layout, on the 2025 revenue rows moved to 2021
// with the rows of gerador2021/receita.sql: the account plan in one query with
// its accounts beginning with "9" kept beside the settings, the court's
// nine-digit resources in the revenue and the revenue balance, and the
// balance's forecasts of a bimester taken as at the year end.
#include "Gerador2021Fixture.h"
#include "LogMirva.h"
#include "PastaProtegida.h"
#include "RemessasReceita.h"
#include "../2022/Linhas2022.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString& kConta = kContaReceita;
const QString& kBalancete = kBalanceteReceita;
const QString kContas9 = QStringLiteral("RECEITAS_9_TO.XML");

// The plan's imported code without origin, and the deduction receipts of the
// year up to the bimester's end that name no line they are withheld from.
std::string deducao(const char* lancamento)
{
    return std::string("'Receita.xml' | 'Impeditivo' | 'Lançamento da Receita de Dedução com Problema, Nº Lanc. ") +
           lancamento +
           ", sem informação de Retenção da Ficha de Receita!!!' | 'Entre no Módulo Contas, clique no botão "
           "\"Receitas/Lançamento\" e efetue o acerto.'";
}
const std::vector<std::string> kLog04{
    "'ContaReceitaOrcamentaria.xml' | 'Impeditivo' | 'Código da Receitas TRANSFERÊNCIAS CORRENTES não pode ser "
    "vazio!!!' | 'Acesse o Menu Parametros, Opção Receitas de Dedução e efetue o relacionamento.'",
    deducao("3022"), deducao("3023")};
} // namespace

class Receita2021 : public RemessasReceita<Gerador2021Fixture> {
protected:
    QStringList Plano() const
    {
        return Linhas(Escrito(kConta), QStringLiteral("ContaReceitaOrcamentaria"), {"idContaReceitaOrcamentaria", "nome"});
    }
};

// The fourth bimester and both year-end remittances write the revenue files
// as expected. The plan is the same at every code: each eligible account of
// client 1 once under the code it reports (the imported code that reports
// under the IPTU is the IPTU's one record; the deduction accounts are no pass
// of their own); the imported code without origin is logged. The bimester's
// revenue holds July's receipts with the nine-digit resources; the balance's
// ITBI takes the change of the code that reports under it.
TEST_F(Receita2021, RemittancesWriteTheExpectedFiles)
{
    PreparaReceita();
    ConfereRemessas(
        {
            {"04", {kConta, kReceita, kBalancete},
             {"Receita.xml | i:0 | 04º Bimestre | i:7", "BalanceteReceita.xml | i:1 | 04º Bimestre | i:17",
              "ContaReceitaOrcamentaria.xml | i:0 | Relacional | i:17"}},
            {"07", {kConta, kBalancete},
             {"BalanceteReceita.xml | i:1 | 07ª Remessa | i:17",
              "ContaReceitaOrcamentaria.xml | i:0 | 07ª Remessa | i:17"}},
            {"08", {kConta, kBalancete},
             {"BalanceteReceita.xml | i:1 | 08ª Remessa | i:20",
              "ContaReceitaOrcamentaria.xml | i:0 | 08ª Remessa | i:17"}},
        },
        [this](const QString& codigo) {
            if (codigo == QLatin1String("04"))
                EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), kLog04);
        });
}

// The resources of the bimester's revenue and balance: a line whose link the
// court codes gives its code, a line without a VINCODIGO row "001000000", a
// synthetic account none in the revenue and nine zeros in the balance, and
// the deductions of the references "95" and "97" "001000000". The balance
// keeps to client 1's rows (client 2's receipt of 7777.00 on its IPTU line is
// in no amount), and the ITBI's updated forecast takes the change of the
// code that reports under it, as the year end does.
TEST_F(Receita2021, BimesterResourcesAndForecasts)
{
    PreparaReceita();
    Roda(QStringLiteral("04"), {kReceita, kBalancete});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList receita = Linhas(Escrito(kReceita), QStringLiteral("Receita"),
        {"idContaReceitaOrcamentaria", "tipoNivelConta", "idRecursoVinculado", "realizadaJulho"});
    const struct {
        const char* conta;
        const char* linha;
    } casosReceita[] = {
        {"1990990200000000", "1990990200000000 A 010210021 25.00"}, // line 3060, link 021/0021
        {"1112500100000000", "1112500100000000 A 001000000 -25.00"}, // line 3062, no VINCODIGO row
        {"1990000000000000", "1990000000000000 S  25.00"},          // synthetic
    };
    for (const auto& c : casosReceita)
        EXPECT_EQ(QueComecam(receita, QString::fromLatin1(c.conta)), QStringList{QString::fromLatin1(c.linha)});

    const QStringList balancete = Linhas(Escrito(kBalancete), QStringLiteral("BalanceteReceita"),
        {"idContaReceitaOrcamentaria", "tipoOperacaoReceita", "idRecursoVinculado", "valorReceitaOrcadaInicial",
         "valorReceitaOrcadaAtualizada", "valorReceitaRealizadaAcumulada"});
    const struct {
        const char* conta;
        QStringList linhas;
    } casosBalancete[] = {
        {"1990990200000000", {"1990990200000000 101 010210021 0.00 0.00 25.00"}},
        {"1112530100000000", {"1112530100000000 101 001000000 100.00 140.00 0.00",
                              "1112530100000000 105 001000000 5.00 5.00 0.00"}},
        {"1112500100000000", {"1112500100000000 101 001000000 1000.00 1000.00 1708.00",
                              "1112500100000000 101 001000000 20.00 20.00 0.00",
                              "1112500100000000 103 001000000 200.00 200.00 0.00",
                              "1112500100000000 105 001000000 0.00 0.00 -120.00"}},
        {"1990000000000000", {"1990000000000000 101 000000000 0.00 0.00 36.00"}},
    };
    for (const auto& c : casosBalancete)
        EXPECT_EQ(QueComecam(balancete, QString::fromLatin1(c.conta)), c.linhas);
}

// The account of earlier years' revenue is added only when the client's plan
// has no code beginning with "9900", whatever entity runs: client 2's code
// does not count for client 1, and an entity that collects no revenue (kind
// 2) gets it too.
TEST_F(Receita2021, AccountOfEarlierYearsOnlyWithoutAPlanCode)
{
    const QString semCodigo = QStringLiteral("DELETE FROM RECTAB WHERE DB = 1 AND CODRE LIKE '9900%';");
    const struct {
        const char* caso;
        QString extra;
        QString ultima;
    } casos[] = {
        {"the plan's own code", {}, QStringLiteral("9900000000000000 RECURSOS DE EXERCICIOS ANTERIORES")},
        {"no code of client 1", semCodigo,
         QStringLiteral("9900000000000000 Recursos Arrecadados em Exercicios Anteriores")},
        {"an entity of kind 2", semCodigo + QStringLiteral("UPDATE TABEMPRESA SET TIPO = 2 WHERE DB = 1 AND EMPRESA = 1;"),
         QStringLiteral("9900000000000000 Recursos Arrecadados em Exercicios Anteriores")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        PreparaReceita(c.extra);
        Roda(QStringLiteral("04"), {kConta});
        ASSERT_FALSE(gerador->GetParar());
        const QStringList plano = Plano();
        ASSERT_FALSE(plano.isEmpty());
        EXPECT_EQ(plano.last(), c.ultima);
        EXPECT_EQ(QueComecam(plano, QStringLiteral("9900")).size(), 1);
    }
}

// The plan's accounts whose reported code begins with "9" go to
// RECEITAS_9_TO.XML beside VELD.INI, never into the folder the program was
// started from; the file of an earlier run is replaced whole. Nothing else
// of the plan is there: the deductions ("95") are no accounts of it, and the
// code of the suite's own that reports under "9900" reports its own code.
TEST_F(Receita2021, AccountsBeginningWithNineBesideTheSettings)
{
    PreparaReceita();
    QTemporaryDir atual;
    ASSERT_TRUE(atual.isValid());
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(atual.path()));
    EscreveArquivo(pastaExe + kContas9, "<DATAPACKET Version=\"2.0\"><METADATA/></DATAPACKET>");
    Roda(QStringLiteral("04"), {kConta});
    QDir::setCurrent(antes);
    ASSERT_FALSE(gerador->GetParar());

    EXPECT_EQ(QDir(atual.path()).entryList(QDir::Files), QStringList());
    TClientDataSet contas;
    contas.LoadFromFile(pastaExe + kContas9);
    EXPECT_EQ(DumpRows(contas),
        (std::vector<std::string>{"'9900000000000000' | 'RECURSOS DE EXERCICIOS ANTERIORES' | 'S' | '02'"}));
}

// A program folder the user cannot write (a system-wide installation): the
// list goes to the user's data folder, where the log goes, and the run has no
// problem of it.
TEST_F(Receita2021, ListOfAProgramFolderTheUserCannotWriteGoesToTheDataFolder)
{
    PreparaReceita();
    QTemporaryDir dados;
    ASSERT_TRUE(dados.isValid());
    const DadosDoUsuario usuario(dados.path());
    const QString pastaUsuario = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    std::vector<std::string> log;
    {
        PastaProtegida protegida(pastaExe);
        if (!protegida.motivo.isEmpty())
            GTEST_SKIP() << protegida.motivo.toStdString();
        Roda(QStringLiteral("04"), {kConta});
        log = LogDoArquivo(CaminhoLogMirva(pastaExe));
    }
    ASSERT_FALSE(gerador->GetParar());

    EXPECT_TRUE(pastaUsuario.startsWith(dados.path())) << pastaUsuario.toStdString();
    for (const std::string& linha : log)
        EXPECT_EQ(linha.find("RECEITAS_9_TO.XML"), std::string::npos) << linha;
    EXPECT_FALSE(QFile::exists(pastaExe + kContas9));
    TClientDataSet contas;
    contas.LoadFromFile(QDir(pastaUsuario).filePath(kContas9));
    EXPECT_EQ(DumpRows(contas),
        (std::vector<std::string>{"'9900000000000000' | 'RECURSOS DE EXERCICIOS ANTERIORES' | 'S' | '02'"}));
}

// A list that cannot be written is an indicative problem of the plan, whose
// file is still written; the run goes on.
TEST_F(Receita2021, AListThatCannotBeWrittenIsLogged)
{
    PreparaReceita();
    // A folder in the file's place: the list cannot be written there.
    ASSERT_TRUE(QDir().mkpath(pastaExe + kContas9));
    Roda(QStringLiteral("04"), {kConta, kReceita});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Valores(Escrito(kConta), QStringLiteral("ContaReceitaOrcamentaria"),
                  QStringLiteral("idContaReceitaOrcamentaria")).size(), 17);
    EXPECT_TRUE(QFile::exists(gerador->GetPathXML() + kReceita));
    const std::string problema = "'ContaReceitaOrcamentaria.xml' | 'Indicativo' | 'Não foi possível gravar a lista das "
                                 "receitas iniciadas por 9 em " +
                                 (pastaExe + kContas9).toStdString() + ": ";
    std::vector<std::string> doPlano;
    for (const std::string& linha : LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")))
        if (linha.find("RECEITAS_9_TO.XML") != std::string::npos)
            doPlano.push_back(linha.substr(0, problema.size()));
    EXPECT_EQ(doPlano, std::vector<std::string>{problema});
}

