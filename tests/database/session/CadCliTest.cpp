/*
 * Exercises the client record class against a test Firebird database: when the database counts as
 * partitioned, which CADCLI row is loaded, the DB filter fragments handed to queries, and how an
 * old CADCLI table gains its columns. It then starts the main data module and the session data
 * module on a test installation, both embedded and through a server. It checks that both modules
 * open the same database. It also checks that the session connection announces its context and
 * lets column defaults fill empty NOT NULL fields, and which name, address and tax number
 * Retorna_Entidade returns.
 */
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Exceptions.h"
#include "IniFile.h"
#include "Intercept.FireDAC.h"
#include "LogDB.Classe.h"
#include "Platform.h"
#include "RecordingUi.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "TestInstalacao.h"
#include "classe.cadcli.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Two clients whose SEMXML, PCASP and ORDCRE flags and PPA cycles all differ, so loading row 2
// instead of row 1 shows in every accessor the tests check.
const char* twoClients =
    "INSERT INTO CADCLI (DB, EST, MEXER, CGC, CLNT1, CID, ENDERE, SEMXML, PCASP, CICLO_PPA, ORDCRE) VALUES "
    "(1, 'TO', '2026', '01.612.092/0001-23', 'MUNICIPIO DE PALMAS', 'PALMAS', 'AV. JK, 100', 'S', 'S', 2026, 'N');"
    "INSERT INTO CADCLI (DB, EST, MEXER, CGC, CLNT1, CID, ENDERE, SEMXML, PCASP, CICLO_PPA, ORDCRE) VALUES "
    "(2, 'TO', '2026', '25.053.083/0001-08', 'CAMARA DE GURUPI', 'GURUPI', 'RUA 1', 'N', 'N', 2022, 'S');";

// Reads back the context calls the test database recorded, in SEQ order, each row joined as
// VARIAVEL=VALOR by the separator passed to Linhas.
QStringList contextCalls(TFDConnection& c)
{
    return Linhas(c, QStringLiteral("SELECT VARIAVEL, VALOR FROM CONTEXTO_CHAMADAS ORDER BY SEQ"), {}, QLatin1Char('='));
}
} // namespace

TEST(CadCli, PartitionedDatabaseLoadsTheHandedOffClient)
{
    // VERSAO 15344 makes EstruturaDB true here, while 15343 in NotPartitionedBelowTheScriptMark
    // makes it false, so this value is the lowest partitioned one the tests use.
    TestDatabase db(QString::fromLatin1(twoClients) + QStringLiteral("INSERT INTO VERSAO VALUES (15344);"));
    auto c = db.Connect();
    // Created with -1, no partition is chosen yet: DB stays -1 and FiltraDB gives an empty
    // fragment even though the structure is partitioned.
    TCadCli cli(c.get(), -1);
    EXPECT_TRUE(cli.EstruturaDB());
    EXPECT_EQ(cli.DB(), -1); // before the hand-off
    EXPECT_EQ(cli.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")), QString());

    // Switching to partition 2 reloads the record: DB and every field read from CADCLI now come
    // from the row whose DB is 2.
    cli.refreshConnection(2);
    EXPECT_EQ(cli.DB(), 2);
    EXPECT_EQ(cli.CLNT1(), QStringLiteral("CAMARA DE GURUPI"));
    EXPECT_EQ(cli.CIDADE(), QStringLiteral("GURUPI"));
    EXPECT_EQ(cli.ENDERECO(), QStringLiteral("RUA 1"));
    EXPECT_EQ(cli.CICLO_PPA(), 2022);
    // SEMXML 'N' reads as false and ORDCRE 'S' as true for GeraOrdemCreditoAutomatico.
    EXPECT_FALSE(cli.SEMXML());
    EXPECT_TRUE(cli.GeraOrdemCreditoAutomatico());

    // Announced at creation (-1), then 2, then 2 again on a repeated switch.
    cli.refreshConnection(2);
    // Each refreshConnection records one context call even when the partition does not change, so
    // the repeated switch adds a third entry after the -1 from construction.
    EXPECT_EQ(contextCalls(*c), (QStringList{QStringLiteral("_DB=-1"), QStringLiteral("_DB=2"), QStringLiteral("_DB=2")}));
}

TEST(CadCli, FilterFragments)
{
    TestDatabase db(QString::fromLatin1(twoClients) + QStringLiteral("INSERT INTO VERSAO VALUES (20000);"));
    auto c = db.Connect();
    // With partition 5 the fragment names DB = 5 although no CADCLI row has that DB.
    TCadCli cli(c.get(), 5);
    struct Case {
        const char* alias;
        const char* connective;
        const char* expected;
    };
    // Alias and connective are trimmed, and the connective keeps its case. An empty alias drops
    // the qualifier, and an empty connective leaves the bare condition. For example, alias "  X  "
    // with "  and  " gives "  and X.DB = 5 ".
    const Case cases[] = {
        {"A", "AND", "  AND A.DB = 5 "},
        {"", "WHERE", "  WHERE DB = 5 "},
        {"CC", "", " CC.DB = 5 "},
        {"  X  ", "  and  ", "  and X.DB = 5 "},
        {"   ", "", " DB = 5 "},
    };
    for (const Case& k : cases)
        EXPECT_EQ(cli.FiltraDB(QString::fromLatin1(k.alias), QString::fromLatin1(k.connective)), QString::fromLatin1(k.expected))
            << k.alias << "|" << k.connective;
}

TEST(CadCli, NotPartitionedBelowTheScriptMark)
{
    TestDatabase db(QString::fromLatin1(twoClients) + QStringLiteral("INSERT INTO VERSAO VALUES (15343);"));
    auto c = db.Connect();
    // Below the mark the requested partition 2 is ignored: DB stays -1, the filter is empty and
    // the first CADCLI row, DB 1, is the one loaded.
    TCadCli cli(c.get(), 2);
    EXPECT_FALSE(cli.EstruturaDB());
    EXPECT_EQ(cli.DB(), -1);
    EXPECT_EQ(cli.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")), QString());
    EXPECT_EQ(cli.CLNT1(), QStringLiteral("MUNICIPIO DE PALMAS")); // first row, unfiltered
}

TEST(CadCli, OldDatabaseGetsTheMissingColumnsThenLoads)
{
    // A CADCLI holding only the DB column and a TABEMPRESA without TIPO, the shape the upgrade on
    // construction has to complete.
    TestDatabase db(QStringLiteral("DROP TABLE CADCLI; CREATE TABLE CADCLI (DB INTEGER);"
                                   "ALTER TABLE TABEMPRESA DROP TIPO;"
                                   "INSERT INTO CADCLI (DB) VALUES (1);"));
    auto c = db.Connect();
    TCadCli cli(c.get(), -1);
    // Exercicio comes from MEXER, which the only row leaves empty; construction must nonetheless
    // have run the upgrade checked below.
    EXPECT_EQ(cli.Exercicio(), QString());
    const QStringList cols = Linhas(*c, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CADCLI' ORDER BY RDB$FIELD_POSITION"));
    QStringList expected{QStringLiteral("DB")};
    // The added columns follow DB in the order UpgradeColumns lists them; its entries for other
    // tables are not CADCLI's and are skipped here.
    for (const auto& u : TCadCli::UpgradeColumns())
        if (QLatin1String(u.table) == QLatin1String("CADCLI"))
            expected << QString::fromLatin1(u.column);
    EXPECT_EQ(cols, expected);
    // TIPO is added back to TABEMPRESA by the same upgrade, exactly once.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'TABEMPRESA' AND RDB$FIELD_NAME = 'TIPO'")).toInt64(), 1);
}


TEST(StartUp, MainAndSessionConnectionsOpenTheExercisesDatabase)
{
    // Run once embedded and once through TestDatabase::Server(); in the second run the expected
    // Database is the server, a colon, then the path.
    for (bool viaServer : {false, true}) {
        SCOPED_TRACE(viaServer ? "server" : "embedded");
        TestInstalacao inst(viaServer ? TestDatabase::Server() : QString());
        inst.Exec(QStringLiteral("INSERT INTO CADCLI (DB, MEXER, CLNT1) VALUES (1, '2026', 'MUNICIPIO DEMO');"));
        RecordingUi ui;
        TDM dm;
        dm.DataModuleCreate();
        EXPECT_EQ(dm.Conexao.Params().Database(),
                  (viaServer ? TestDatabase::Server() + QLatin1Char(':') : QString()) + inst.dbPath);
        EXPECT_EQ(dm.CadCli->Exercicio(), QStringLiteral("2026"));
        EXPECT_EQ(dm.CadCli->CLNT1(), QStringLiteral("MUNICIPIO DEMO"));

        // The session module is built on the main one and must end up with the same Database
        // parameter and see the same rows.
        TDmFD fd{&dm};
        fd.DataModuleCreate();
        fd.FDCnx.Open();
        EXPECT_EQ(fd.FDCnx.Params().Value(QStringLiteral("Database")), dm.Conexao.Params().Database());
        EXPECT_EQ(fd.FDCnx.ExecSQLScalar(QStringLiteral("SELECT CLNT1 FROM CADCLI")).toString(), QStringLiteral("MUNICIPIO DEMO"));
        // Neither start-up may raise a message box.
        EXPECT_TRUE(ui.boxes.empty());
        fd.FDCnx.Close();
        dm.Conexao.Close();
    }
}

// An embedded installation (no server anywhere): the session connection
// announces the session and the user, and leaves empty NOT NULL columns to the
// database, while the main connection refuses them on post.
TEST(StartUp, EmbeddedSessionConnectionAnnouncesTheUserAndLetsTheDatabaseCompleteRows)
{
    TestInstalacao inst;
    // The default on CODIGO is what the session insert below relies on, since it leaves CODIGO
    // unset.
    inst.Exec(QStringLiteral("INSERT INTO CADCLI (DB, MEXER, CLNT1) VALUES (1, '2026', 'MUNICIPIO DEMO');"
                             "ALTER TABLE TESTE_CADASTRO ALTER CODIGO SET DEFAULT 'PADRAO';"));
    RecordingUi ui;
    // The announcer and the user name are static state read when the session connection opens, so
    // both are set before the modules start and reset at the end for the tests that follow.
    InstalaAnuncioSessao();
    BaseDados::SessaoNomeUsuario = QStringLiteral("MARIA");
    TDM dm;
    // The global DM points at this module only while the test runs and is cleared at the end, so
    // no later test sees a destroyed module.
    DM = &dm;
    dm.DataModuleCreate();
    TDmFD fd{&dm};
    fd.DataModuleCreate();
    fd.FDCnx.Open();

    // Reads one USER_SESSION context variable over the session connection, the variable name
    // passed as parameter V.
    auto contexto = [&](const char* variavel) {
        return fd.FDCnx
            .ExecSQLScalar(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', :V) FROM RDB$DATABASE"),
                           {{QStringLiteral("V"), QString::fromLatin1(variavel)}})
            .toString();
    };
    EXPECT_EQ(contexto("SESSION_USER"), QStringLiteral("MARIA"));
    // Only the ending is fixed; the text before the server version varies, so it is printed when
    // the check fails.
    EXPECT_TRUE(contexto("SESSION_CONECTADO_FB").endsWith(QStringLiteral(" Firebird 3.0")))
        << contexto("SESSION_CONECTADO_FB").toStdString();

    // The session connection leaves required-field checks to the database, while the main
    // connection makes them itself; the posts below show the difference.
    EXPECT_FALSE(fd.FDCnx.CheckRequired());
    EXPECT_TRUE(dm.Conexao.CheckRequired());
    const QString sql = QStringLiteral("SELECT DB, EMPRESA, CODIGO, NOME FROM TESTE_CADASTRO");
    // Opens the table with cached updates and appends a row whose CODIGO is left unset, so a NOT
    // NULL check decides whether Post passes.
    auto novo = [&](TFDQuery& q, int empresa) {
        q.SetCachedUpdates(true);
        q.Open(sql);
        q.Append();
        q.FieldByName(QStringLiteral("DB")).SetAsInteger(1);
        q.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
        q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("SEM CODIGO"));
    };
    TFDQuery principal(&dm.Conexao);
    novo(principal, 1);
    // The main connection refuses the row on Post, and Cancel drops it so nothing of entity 1 is
    // stored.
    EXPECT_THROW(principal.Post(), EDatabaseError);
    principal.Cancel();
    TFDQuery sessao(&fd.FDCnx);
    novo(sessao, 2);
    // Post passes, and ApplyUpdates sends the row; the database default fills CODIGO, so the only
    // stored row is entity 2's with CODIGO from the default.
    sessao.Post();
    sessao.ApplyUpdates();
    EXPECT_EQ(Linhas(fd.FDCnx, sql), QStringList{QStringLiteral("1|2|PADRAO|SEM CODIGO")});

    TDmFD::AnunciaSessao = nullptr;
    BaseDados::SessaoNomeUsuario.clear();
    fd.FDCnx.Close();
    dm.Conexao.Close();
    DM = nullptr;
}

TEST(StartUp, RetornaEntidadeUsesTheEntityOnlyWhenItPrintsItsOwnName)
{
    // Entity 1 has MNOME 'T', entity 2 'N' and entity 3 NULL; only 'T' makes Retorna_Entidade
    // answer from TABEMPRESA, and the others answer from the CADCLI row.
    TestDatabase db(QStringLiteral(
        "INSERT INTO CADCLI (DB, MEXER, CLNT1, ENDERE, CGC) VALUES (1, '2026', 'PREFEITURA', 'PRACA 1', '11');"
        "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME, ENDERECO, CGC, MNOME) VALUES (1, 1, 'FUNDO', 'RUA F', '22', 'T');"
        "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME, ENDERECO, CGC, MNOME) VALUES (1, 2, 'CAMARA', 'RUA C', '33', 'N');"
        "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME, ENDERECO, CGC, MNOME) VALUES (1, 3, 'OUTRO', 'RUA O', '44', NULL);"));
    TDM dm;
    db.Configure(dm.Conexao);
    // Without this the connection's own BeforeConnect would replace the database set by Configure.
    dm.Conexao.BeforeConnect = nullptr; // the test names the database itself
    dm.Conexao.Open();
    struct Case {
        const char* campo;
        int entidade;
        const char* expected;
    };
    // Field names are matched as written: lower-case "nome" and an unknown name both give an empty
    // result.
    const Case cases[] = {
        {"NOME", 1, "FUNDO"},      {"ENDERECO", 1, "RUA F"}, {"CNPJ", 1, "22"},   {"NOME", 2, "PREFEITURA"},
        {"ENDERECO", 3, "PRACA 1"}, {"CNPJ", 2, "11"},        {"nome", 1, ""},      {"OUTRO", 1, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(dm.Retorna_Entidade(QString::fromLatin1(k.campo), k.entidade), QString::fromLatin1(k.expected))
            << k.campo << " " << k.entidade;
}
