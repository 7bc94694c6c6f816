/*
 * Lays out a fake installation inside a temporary folder: a bin folder holding VELD.INI, and the
 * year's database copied from the test template under dados. The constructor points Platform at
 * bin as the executable folder, and the destructor clears that setting again. When `pasta` is
 * given, the whole layout sits one level deeper inside the temporary folder.
 */
#include "TestInstalacao.h"

#include "IniFile.h"
#include "Intercept.FireDAC.h"
#include "Platform.h"
#include "Settings.h"
#include "SqlScript.h"
#include "TestDatabase.h"

#include <QDir>

TestInstalacao::TestInstalacao(const QString& server, const QString& ano, const QString& pasta)
{
    const QDir raiz(pasta.isEmpty() ? dir.path() : dir.filePath(pasta));
    exeDir = raiz.filePath(QStringLiteral("bin")) + QLatin1Char('/');
    QDir().mkpath(exeDir);
    const QString base = raiz.filePath(QStringLiteral("dados")) + QLatin1Char('/');
    // Example: ano "2026" gives dados/ARQ2026/VELD2026.FDB.
    dbPath = base + QStringLiteral("ARQ") + ano + QStringLiteral("/VELD") + ano + QStringLiteral(".FDB");
    TestDatabase::CopyTemplateTo(dbPath);
    TIniFile ini(exeDir + QStringLiteral("VELD.INI"));
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Ano"), ano);
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Servidor"), server);
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Caminho_Base_Dados"), base);
    // The same folder as this machine sees it, which a server installation names.
    if (!server.isEmpty())
        ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Diretorio_Servidor"), base);
    // This must come last, once VELD.INI exists in the folder it points to.
    Platform::SetExecutableDirForTests(exeDir);
}

TestInstalacao::~TestInstalacao() { Platform::SetExecutableDirForTests(QString()); }

void TestInstalacao::Exec(const QString& script) const
{
    TFDConnection c(QStringLiteral("instalacao"));
    c.Params().SetDatabase(dbPath);
    c.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    c.Params().SetValue(QStringLiteral("CharacterSet"), QStringLiteral("WIN1252"));
    c.Open();
    SqlScript::Run(c, script);
}
