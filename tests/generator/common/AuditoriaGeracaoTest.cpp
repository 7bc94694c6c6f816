#include "AuditoriaGeracao.h"

#include "Platform.h"
#include "TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

// A repair that fails inside the guard's scope must not leave the session
// ignoring its tables: the guard clears the list on the way out.
TEST(TIgnoraAuditoria, ClearsTheListWhenTheRepairThrows)
{
    QTemporaryDir exe;
    ASSERT_TRUE(exe.isValid());
    Platform::SetExecutableDirForTests(exe.path() + QLatin1Char('/'));
    TestDatabase db;
    auto c = db.Connect();
    const QString ultima = QStringLiteral(
        "SELECT FIRST 1 VALOR FROM CONTEXTO_CHAMADAS WHERE VARIAVEL = 'SESSION_EXCEPT_TABLES' ORDER BY SEQ DESC");
    try {
        TIgnoraAuditoria guarda(*c, {QStringLiteral("Conpla_TCE"), QStringLiteral("Descon")});
        EXPECT_EQ(Linhas(*c, ultima), QStringList{QStringLiteral("Conpla_TCE;Descon")});
        throw std::runtime_error("repair failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Linhas(*c, ultima), QStringList{QString()});
    Platform::SetExecutableDirForTests(QString());
}
