#include "IniFile.h"
#include "TrataErros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Start-up and a run look folders up many times, each lookup opening the
// suite's settings file anew. A large file (here some 100,000 lines of other
// programs' sections) is still read from disk once, and read again only once
// it has changed.
TEST(VeldIniGrande, FolderLookupsReadTheSettingsFileOnce)
{
    QTemporaryDir tmp;
    const QString exeDir = tmp.path() + QStringLiteral("/exe/");
    ASSERT_TRUE(QDir().mkpath(exeDir));
    auto escreve = [&](const QByteArray& ano) {
        QByteArray texto = "[VELD]\r\nAno=" + ano + "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" +
                           QFile::encodeName(tmp.path()) + "/base/\r\n";
        for (int s = 0; s < 100; ++s) {
            texto += "[OUTRO" + QByteArray::number(s) + "]\r\n";
            for (int k = 0; k < 1000; ++k)
                texto += "Chave" + QByteArray::number(k) + "=valor de outro programa\r\n";
        }
        QFile f(exeDir + QStringLiteral("VELD.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    escreve("2026");
    const PathContext linux{exeDir, QLatin1Char('/'), [](const QString&) { return QString(); }, &ForceDirectories};

    const int antes = IniFileReadCount();
    for (int i = 0; i < 5; ++i) {
        for (const char* codigo : {"B", "D", "BK", "BA"})
            EXPECT_TRUE(RetornaCaminho(QString::fromLatin1(codigo), linux).startsWith(tmp.path() + QStringLiteral("/base/ARQ202")));
        EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, linux), exeDir);
        EXPECT_EQ(TIniFile(FindIniFile(exeDir)).ReadString(QStringLiteral("OUTRO99"), QStringLiteral("Chave999"), {}),
                  QStringLiteral("valor de outro programa"));
    }
    EXPECT_EQ(IniFileReadCount() - antes, 1);

    escreve("20277");
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B"), linux), tmp.path() + QStringLiteral("/base/ARQ20277/"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("BK"), linux), tmp.path() + QStringLiteral("/base/ARQ20277/"));
    EXPECT_EQ(IniFileReadCount() - antes, 2);
}
