#include "Exceptions.h"
#include "Intercept.FireDAC.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "Transacao.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
void InsereUnidade(TFDConnection& c, const QString& codigo)
{
    c.ExecSQL(u"INSERT INTO TESTE_CADASTRO (DB, EMPRESA, CODIGO, NOME) VALUES (1, 1, :CODIGO, 'Unidade')"_s,
              {{u"CODIGO"_s, codigo}});
}

// What another attachment sees: only work that was committed.
QStringList UnidadesGravadas(const TestDatabase& db)
{
    auto outra = db.Connect();
    return Linhas(*outra, u"SELECT CODIGO FROM TESTE_CADASTRO ORDER BY CODIGO"_s);
}

struct FalhaNoMeio : std::runtime_error {
    FalhaNoMeio() : std::runtime_error("falha no meio do trabalho") {}
};
} // namespace

TEST(Transacao, OwnedTransactionCommitsAllItsWorkAtOnce)
{
    TestDatabase db;
    auto c = db.Connect();
    {
        TTransacao t(*c);
        EXPECT_TRUE(t.Propria());
        EXPECT_TRUE(c->InTransaction());
        InsereUnidade(*c, u"01"_s);
        InsereUnidade(*c, u"02"_s);
        EXPECT_EQ(UnidadesGravadas(db), QStringList{}) << "nothing is visible before the commit";
        t.Commit();
        EXPECT_FALSE(c->InTransaction());
        t.Commit(); // a second commit of the same guard is a no-op
    }
    // Leaving the scope after the commit rolls nothing back.
    EXPECT_EQ(UnidadesGravadas(db), (QStringList{u"01"_s, u"02"_s}));
}

TEST(Transacao, OwnedTransactionRollsBackWhenAnExceptionLeavesTheScope)
{
    TestDatabase db;
    auto c = db.Connect();
    InsereUnidade(*c, u"00"_s); // committed on its own, before the guarded work
    EXPECT_THROW(
        {
            TTransacao t(*c);
            InsereUnidade(*c, u"01"_s);
            throw FalhaNoMeio();
        },
        FalhaNoMeio);
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(UnidadesGravadas(db), QStringList{u"00"_s});

    // The connection is usable afterwards, and a new guard starts afresh.
    TTransacao t(*c);
    InsereUnidade(*c, u"02"_s);
    t.Commit();
    EXPECT_EQ(UnidadesGravadas(db), (QStringList{u"00"_s, u"02"_s}));
}

TEST(Transacao, OwnedTransactionRollsBackWhenLeftWithoutCommit)
{
    TestDatabase db;
    auto c = db.Connect();
    {
        TTransacao t(*c);
        InsereUnidade(*c, u"01"_s);
    }
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(UnidadesGravadas(db), QStringList{});
}

// A guard inside a caller's transaction neither commits nor rolls back: the
// outer owner decides for the whole work, whatever the inner guard did.
TEST(Transacao, JoinedTransactionIsLeftToItsOwner)
{
    struct Caso {
        const char* nome;
        bool internoConfirma;
        bool internoFalha;
        bool externoConfirma;
        QStringList gravadas;
    };
    const Caso casos[] = {
        {"inner commits, outer commits", true, false, true, {u"01"_s, u"02"_s}},
        {"inner commits, outer rolls back", true, false, false, {}},
        {"inner fails, outer commits", false, true, true, {u"01"_s, u"02"_s}},
        {"inner left without commit, outer commits", false, false, true, {u"01"_s, u"02"_s}},
        {"inner fails, outer rolls back", false, true, false, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TestDatabase db;
        auto c = db.Connect();
        c->StartTransaction();
        InsereUnidade(*c, u"01"_s);
        try {
            TTransacao interno(*c);
            EXPECT_FALSE(interno.Propria());
            InsereUnidade(*c, u"02"_s);
            if (k.internoConfirma)
                interno.Commit();
            if (k.internoFalha)
                throw FalhaNoMeio();
        } catch (const FalhaNoMeio&) {
        }
        // The outer transaction is still open and still holds the inner work.
        ASSERT_TRUE(c->InTransaction());
        EXPECT_EQ(Linhas(*c, u"SELECT CODIGO FROM TESTE_CADASTRO ORDER BY CODIGO"_s), (QStringList{u"01"_s, u"02"_s}));
        EXPECT_EQ(UnidadesGravadas(db), QStringList{});
        if (k.externoConfirma)
            c->Commit();
        else
            c->Rollback();
        EXPECT_EQ(UnidadesGravadas(db), k.gravadas);
    }
}

// Guards nest through a service called from a guarded caller: only the
// outermost one ends the transaction.
TEST(Transacao, NestedGuardsCommitOnceAtTheOutermost)
{
    TestDatabase db;
    auto c = db.Connect();
    {
        TTransacao externo(*c);
        {
            TTransacao interno(*c);
            InsereUnidade(*c, u"01"_s);
            interno.Commit();
        }
        EXPECT_TRUE(c->InTransaction());
        EXPECT_EQ(UnidadesGravadas(db), QStringList{});
        externo.Commit();
    }
    EXPECT_EQ(UnidadesGravadas(db), QStringList{u"01"_s});
}

// Through the server the guard behaves the same; a failed statement inside an
// owned transaction discards the earlier statements too.
TEST(Transacao, FailedStatementRollsBackTheWholeWorkViaServer)
{
    TestDatabase db;
    auto c = db.Connect(true);
    EXPECT_ANY_THROW({
        TTransacao t(*c);
        InsereUnidade(*c, u"01"_s);
        c->ExecSQL(u"INSERT INTO TABELA_QUE_NAO_EXISTE (X) VALUES (1)"_s);
        t.Commit();
    });
    EXPECT_FALSE(c->InTransaction());
    auto outra = db.Connect(true);
    EXPECT_EQ(Linhas(*outra, u"SELECT CODIGO FROM TESTE_CADASTRO"_s), QStringList{});
}

// COMMIT or ROLLBACK sent as SQL would end the transaction under the object
// that owns it; they are refused, and the work and the connection stay as
// they were.
TEST(Transacao, TransactionStatementsAreRefusedAsSql)
{
    TestDatabase db;
    auto c = db.Connect();
    for (const QString& sql : {u"COMMIT"_s, u"ROLLBACK"_s, u"commit work"_s, u"SET TRANSACTION"_s}) {
        SCOPED_TRACE(sql.toStdString());
        TTransacao t(*c);
        InsereUnidade(*c, u"01"_s);
        EXPECT_THROW(c->ExecSQL(sql, {}), EProgrammingError);
        EXPECT_TRUE(c->InTransaction());
        EXPECT_EQ(Linhas(*c, u"SELECT CODIGO FROM TESTE_CADASTRO"_s), QStringList{u"01"_s});
    }
    EXPECT_EQ(UnidadesGravadas(db), QStringList());
}
