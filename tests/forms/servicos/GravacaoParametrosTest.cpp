/*
 * Tests TGravacaoParametros, which saves a window's cached-updates queries together and writes
 * audit rows. Each test runs against both an embedded and a server database, chosen by the bool
 * parameter. SetUp opens the start-up module dm, readies the audit module slog, and opens two
 * queries on the window connection, one per entity's units. Gravacao builds the saver over both
 * queries with their table names, the audit module and user MARIA. The tests check four things. A
 * save writes every change with one audit row per record. A refused save leaves the database and
 * the audit untouched but keeps every edit. Reverte drops the edits and rereads. The constructor
 * refuses datasets not bound to its connection.
 */
#include "BaseDados.h"
#include "Dados_SLogFD.h"
#include "Exceptions.h"
#include "GravacaoParametros.h"
#include "Intercept.FireDAC.h"
#include "Platform.h"
#include "TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Unit codes of two entities in a test table; the database refuses two units
// of one entity with the same code. The table LOG makes the audit write its rows.
const QString kUnidades = uR"(
CREATE TABLE LOG (ID INTEGER);
INSERT INTO TESTE_CADASTRO (PK_TESTE_CADASTRO, DB, EMPRESA, CODIGO, NOME, CODLO, CODAUDESP) VALUES (1, 1, 1, '01', 'PREFEITURA', '01.01', 1);
INSERT INTO TESTE_CADASTRO (PK_TESTE_CADASTRO, DB, EMPRESA, CODIGO, NOME, CODLO, CODAUDESP) VALUES (2, 1, 1, '02', 'SAUDE', '01.02', 4);
INSERT INTO TESTE_CADASTRO (PK_TESTE_CADASTRO, DB, EMPRESA, CODIGO, NOME, CODLO, CODAUDESP) VALUES (3, 1, 2, '01', 'CAMARA', '02.01', 2);
INSERT INTO TESTE_CADASTRO (PK_TESTE_CADASTRO, DB, EMPRESA, CODIGO, NOME, CODLO, CODAUDESP) VALUES (4, 1, 2, '02', 'GABINETE', '02.02', 2);
ALTER SEQUENCE GEN_PK_TESTE_CADASTRO RESTART WITH 100;
)"_s;

// Every unit of both entities in key order; Linhas returns each row as its columns joined with
// '|', as in 1|01|....
const QString kTodas = u"SELECT PK_TESTE_CADASTRO, NOME, CODAUDESP FROM TESTE_CADASTRO ORDER BY PK_TESTE_CADASTRO"_s;

// The start-up modules the audit leans on, the window's own connection and
// two cached-updates queries on it, one per entity.
class GravacaoParametrosTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exeDir.isValid());
        Platform::SetExecutableDirForTests(exeDir.path() + u"/"_s);
        db = std::make_unique<TestDatabase>(kUnidades);
        // GetParam chooses embedded (false) or server (true) for every connection the fixture
        // configures or opens.
        db->Configure(dm.Conexao, GetParam());
        dm.Conexao.BeforeConnect = nullptr;
        dm.Conexao.Open();
        dm.CadCli = std::make_unique<TCadCli>(&dm.Conexao, -1);
        DM = &dm;
        slog.DataModuleCreate();
        // The audit module is readied once per test, and every Gravacao call below hands the same
        // slog to the saver.
        slog.VerGravaLOG();
        db->Configure(conexao, GetParam());
        for (auto* q : {&entidade1, &entidade2}) {
            // Cached updates keep each post inside the query until the saver applies it;
            // ChangeCount and Pendente read that state.
            q->SetCachedUpdates(true);
            q->SetSQL(u"SELECT PK_TESTE_CADASTRO, DB, EMPRESA, CODIGO, NOME, CODAUDESP FROM TESTE_CADASTRO "
                      "WHERE EMPRESA = :EMPRESA ORDER BY CODIGO"_s);
        }
        // Entity 1 then shows keys 1 and 2, and entity 2 shows keys 3 and 4, each ordered by
        // CODIGO.
        entidade1.ParamByName(u"EMPRESA"_s).SetAsInteger(1);
        entidade2.ParamByName(u"EMPRESA"_s).SetAsInteger(2);
        entidade1.Open();
        entidade2.Open();
    }
    void TearDown() override
    {
        entidade1.Close();
        entidade2.Close();
        conexao.Close();
        DM = nullptr;
        Platform::SetExecutableDirForTests(QString());
    }

    TGravacaoParametros Gravacao()
    {
        // The two table names differ only in case, yet the audit rows of both queries read
        // TESTE_CADASTRO.
        return TGravacaoParametros(conexao, {{&entidade1, u"teste_cadastro"_s}, {&entidade2, u"TESTE_CADASTRO"_s}}, &slog,
                                   u"MARIA"_s);
    }
    QStringList NoBanco(const QString& sql = kTodas)
    {
        // Reads through its own new connection rather than conexao, so it shows only what the
        // window's saves have put in the database.
        auto c = db->Connect(GetParam());
        return Linhas(*c, sql);
    }
    QStringList Auditoria()
    {
        return NoBanco(u"SELECT USUARIO, ACAO, TABELA, LOG FROM LOG_DB ORDER BY PK_LOG_DB"_s);
    }
    // Locates by CODIGO and posts one field; with cached updates the post only enters the change
    // log. The ASSERT returns from this helper alone, so a failed Locate lets the calling test
    // carry on.
    static void Muda(TDataSet& q, const QString& codigo, const QString& campo, const TValue& valor)
    {
        ASSERT_TRUE(q.Locate(u"CODIGO"_s, {codigo}));
        q.Edit();
        q.FieldByName(campo).SetValue(valor);
        q.Post();
    }

    QTemporaryDir exeDir;
    std::unique_ptr<TestDatabase> db;
    TDM dm;
    TdmSLogFD slog;
    TFDConnection conexao{u"FDCnx"_s};
    TFDQuery entidade1{&conexao, u"qryEntidade1"_s};
    TFDQuery entidade2{&conexao, u"qryEntidade2"_s};
};
} // namespace

TEST_P(GravacaoParametrosTest, AcceptedSaveWritesEveryDatasetAndOneAuditRowPerRecord)
{
    Muda(entidade1, u"01"_s, u"NOME"_s, u"PREFEITURA MUNICIPAL"_s);
    ASSERT_TRUE(entidade1.Locate(u"CODIGO"_s, {u"02"_s}));
    entidade1.Delete();
    // The appended unit of entity 2, code 03, is given no CODAUDESP.
    entidade2.Append();
    entidade2.FieldByName(u"DB"_s).SetAsInteger(1);
    entidade2.FieldByName(u"EMPRESA"_s).SetAsInteger(2);
    entidade2.FieldByName(u"CODIGO"_s).SetAsString(u"03"_s);
    entidade2.FieldByName(u"NOME"_s).SetAsString(u"ESCOLA"_s);
    // Left in the insert buffer: the save posts it.

    auto gravacao = Gravacao();
    // Already true before the save, from the two cached changes and the unposted insert.
    EXPECT_TRUE(gravacao.Pendente());
    gravacao.Grava();

    EXPECT_FALSE(gravacao.Pendente());
    EXPECT_EQ(entidade1.ChangeCount() + entidade2.ChangeCount(), 0);
    // The save leaves no transaction open on the window connection.
    EXPECT_FALSE(conexao.InTransaction());
    const QStringList banco = NoBanco(u"SELECT EMPRESA, CODIGO, NOME FROM TESTE_CADASTRO ORDER BY EMPRESA, CODIGO"_s);
    EXPECT_EQ(banco, (QStringList{u"1|01|PREFEITURA MUNICIPAL"_s, u"2|01|CAMARA"_s, u"2|02|GABINETE"_s,
                                  u"2|03|ESCOLA"_s}));
    const QStringList auditoria = Auditoria();
    // One row per record, in the order the changes were applied: the update of key 1, the delete
    // of key 2, then the insert into entity 2.
    ASSERT_EQ(auditoria.size(), 3);
    // The update row names the key and lists only the changed field, with old and new values;
    // every line ends in CR LF.
    EXPECT_EQ(auditoria[0], u"MARIA|ALTEROU|TESTE_CADASTRO|PK: PK_TESTE_CADASTRO=1\r\n"
                            "\r\n---[ Campo(s) Alterado(s) ]---\r\n\r\n"
                            "NOME -> Old=PREFEITURA -> New=PREFEITURA MUNICIPAL\r\n"_s);
    // Each record's row describes that record alone.
    EXPECT_TRUE(auditoria[1].startsWith(u"MARIA|EXCLUIU|TESTE_CADASTRO|"_s)) << auditoria[1].toStdString();
    EXPECT_TRUE(auditoria[1].contains(u"CODIGO=02\r\nNOME=SAUDE\r\nCODAUDESP=4\r\n"_s));
    // The deleted record's row carries none of the edited record's values.
    EXPECT_FALSE(auditoria[1].contains(u"PREFEITURA"_s));
    EXPECT_TRUE(auditoria[2].startsWith(u"MARIA|INCLUIU|TESTE_CADASTRO|"_s)) << auditoria[2].toStdString();
    EXPECT_TRUE(auditoria[2].contains(u"CODIGO=03\r\nNOME=ESCOLA\r\n"_s));
}

TEST_P(GravacaoParametrosTest, RefusedSaveWritesNothingAndKeepsEveryEditAsNotSaved)
{
    const QStringList antes = NoBanco();
    Muda(entidade1, u"01"_s, u"NOME"_s, u"PREFEITURA MUNICIPAL"_s);
    // The second entity would get two units "01": the database refuses it,
    // after the first dataset's change went through in the same transaction.
    Muda(entidade2, u"02"_s, u"CODIGO"_s, u"01"_s);

    auto gravacao = Gravacao();
    // The refusal comes out as EDatabaseError. The comparison with antes then shows that entity
    // 1's change, applied earlier in the same transaction, was undone as well.
    EXPECT_THROW(gravacao.Grava(), EDatabaseError);

    EXPECT_EQ(NoBanco(), antes);
    EXPECT_EQ(Auditoria(), QStringList());
    EXPECT_FALSE(conexao.InTransaction());
    // Nothing was applied, so each query still holds its single change, and the first record is
    // still marked modified.
    EXPECT_TRUE(gravacao.Pendente());
    ASSERT_EQ(entidade1.ChangeCount(), 1);
    ASSERT_EQ(entidade2.ChangeCount(), 1);
    EXPECT_TRUE(entidade1.Locate(u"NOME"_s, {u"PREFEITURA MUNICIPAL"_s}));
    EXPECT_EQ(entidade1.UpdateStatus(), TUpdateStatus::usModified);

    // The kept edits are whole: once the user puts the code right, the save goes through.
    ASSERT_TRUE(entidade2.Locate(u"NOME"_s, {u"GABINETE"_s}));
    entidade2.Edit();
    entidade2.FieldByName(u"CODIGO"_s).SetAsString(u"09"_s);
    entidade2.Post();
    // The second save applies both kept edits. There are two audit rows, one per updated record,
    // and none are left from the failed attempt.
    gravacao.Grava();
    EXPECT_EQ(NoBanco(u"SELECT CODIGO, NOME FROM TESTE_CADASTRO WHERE PK_TESTE_CADASTRO IN (1, 4) ORDER BY 1"_s),
              (QStringList{u"01|PREFEITURA MUNICIPAL"_s, u"09|GABINETE"_s}));
    EXPECT_EQ(Auditoria().size(), 2);
}

TEST_P(GravacaoParametrosTest, RevertDropsEditsAndRereadsTheDatabase)
{
    // Unit 01 of entity 1 gets CODAUDESP 12, and an insert is posted into entity 2's cache.
    Muda(entidade1, u"01"_s, u"CODAUDESP"_s, 12);
    entidade2.Append();
    entidade2.FieldByName(u"EMPRESA"_s).SetAsInteger(2);
    entidade2.FieldByName(u"CODIGO"_s).SetAsString(u"03"_s);
    entidade2.FieldByName(u"NOME"_s).SetAsString(u"NOVA"_s);
    entidade2.Post();
    // Someone else changed a unit meanwhile: the reverted grid shows it.
    db->Connect(GetParam())->ExecSQL(u"UPDATE TESTE_CADASTRO SET NOME = 'CAMARA MUNICIPAL' WHERE PK_TESTE_CADASTRO = 3"_s);

    auto gravacao = Gravacao();
    // Reverte discards both cached changes and reopens the queries. CODAUDESP is back to 1 and
    // entity 2 has its two rows again, with the outside rename visible. No audit row is written.
    gravacao.Reverte();

    EXPECT_FALSE(gravacao.Pendente());
    ASSERT_TRUE(entidade1.Locate(u"CODIGO"_s, {u"01"_s}));
    EXPECT_EQ(entidade1.FieldByName(u"CODAUDESP"_s).AsInteger(), 1);
    EXPECT_EQ(entidade2.RecordCount(), 2);
    EXPECT_TRUE(entidade2.Locate(u"NOME"_s, {u"CAMARA MUNICIPAL"_s}));
    EXPECT_EQ(Auditoria(), QStringList());
}

// Runs every TEST_P twice, with the cases named Embedded and Server after the bool.
INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, GravacaoParametrosTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "Embedded"; });

TEST(GravacaoParametros, RefusesADatasetOfAnotherConnection)
{
    TFDConnection janela, outra;
    TFDQuery q(&outra);
    // Neither connection is opened. The constructor throws EProgrammingError for a query bound to
    // another connection and again for a null dataset.
    EXPECT_THROW(TGravacaoParametros(janela, {{&q, {}}}), EProgrammingError);
    EXPECT_THROW(TGravacaoParametros(janela, {{nullptr, {}}}), EProgrammingError);
}
