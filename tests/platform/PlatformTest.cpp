#include "Platform.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PlatformTest, LocalSeparatorIsTheSystemsOwn)
{
#ifdef _WIN32
    EXPECT_EQ(Platform::LocalSeparator(), QLatin1Char('\\'));
#else
    EXPECT_EQ(Platform::LocalSeparator(), QLatin1Char('/'));
#endif
}

TEST(PlatformTest, EnvironmentVariableIsEmptyWhenUnset)
{
    qputenv("MIRVA_PLATFORM_TEST_VAR", "valor com acentuação");
    EXPECT_EQ(Platform::EnvironmentVariable(QStringLiteral("MIRVA_PLATFORM_TEST_VAR")),
              QStringLiteral("valor com acentuação"));
    qunsetenv("MIRVA_PLATFORM_TEST_VAR");
    EXPECT_EQ(Platform::EnvironmentVariable(QStringLiteral("MIRVA_PLATFORM_TEST_VAR")), QString());
}

TEST(PlatformTest, ExecutableDirIsTheProgramsFolderUnlessATestOverridesIt)
{
    const QString real = Platform::ExecutableDir();
    EXPECT_TRUE(real.endsWith(Platform::LocalSeparator())) << real.toStdString();
    EXPECT_EQ(QFileInfo(Platform::ExecutablePath()).absolutePath() + QLatin1Char('/'), QDir::fromNativeSeparators(real));

    QTemporaryDir tmp;
    Platform::SetExecutableDirForTests(tmp.path());
    EXPECT_EQ(Platform::ExecutableDir(), QDir::toNativeSeparators(tmp.path()) + Platform::LocalSeparator());
    Platform::SetExecutableDirForTests(QString());
    EXPECT_EQ(Platform::ExecutableDir(), real);
}

TEST(PlatformTest, HostAndUserNamesAreKnown)
{
    EXPECT_FALSE(Platform::HostName().isEmpty());
    EXPECT_FALSE(Platform::OsUserName().isEmpty());
}
