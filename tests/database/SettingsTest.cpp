/*
 * Tests two kinds of global state in Settings. The database login uses built-in defaults that
 * MIRVA_DB_USER and MIRVA_DB_PASSWORD replace when set to a non-empty value. The developer flags
 * come from the program's arguments. InitDeveloperFlags replaces the flags each time it is called
 * and ResetDeveloperFlagsForTests clears them, so each case starts from the arguments it passes.
 */
#include "Settings.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(SettingsTest, DatabaseLoginHasBuiltInDefaultsThatTheEnvironmentOverrides)
{
    // Both variables are unset first, so the defaults show whatever environment the test runs in.
    qunsetenv("MIRVA_DB_USER");
    qunsetenv("MIRVA_DB_PASSWORD");
    EXPECT_EQ(Settings::DatabaseUser(), QStringLiteral("VVSRVIW1"));
    EXPECT_EQ(Settings::DatabasePassword(), QStringLiteral("tovu"));

    qputenv("MIRVA_DB_USER", "OUTRO");
    qputenv("MIRVA_DB_PASSWORD", "segredo");
    EXPECT_EQ(Settings::DatabaseUser(), QStringLiteral("OUTRO"));
    EXPECT_EQ(Settings::DatabasePassword(), QStringLiteral("segredo"));

    // A variable set to an empty value counts as unset.
    qputenv("MIRVA_DB_USER", "");
    EXPECT_EQ(Settings::DatabaseUser(), QStringLiteral("VVSRVIW1"));
    qunsetenv("MIRVA_DB_USER");
    qunsetenv("MIRVA_DB_PASSWORD");
}

TEST(SettingsTest, DeveloperFlagsComeFromTheSecondAndThirdParameters)
{
    struct Case {
        QStringList args;
        bool developer;
        bool relaxSwitch;
        bool relaxationOn;
    };
    const QString exe = QStringLiteral("rerur");
    // Both parameters must match exactly, with no change of case and no trailing space. Relaxation
    // is on unless developer mode is on without the switch.
    const Case cases[] = {
        {{exe}, false, false, true},
        {{exe, QStringLiteral("VELD"), QStringLiteral("plofek")}, true, false, false},
        {{exe, QStringLiteral("VELD"), QStringLiteral("plofek"), QStringLiteral("awsvhmhx")}, true, true, true},
        {{exe, QStringLiteral("VELD"), QStringLiteral("PLOFEK"), QStringLiteral("awsvhmhx")}, false, true, true},
        {{exe, QStringLiteral("plofek")}, false, false, true}, // first parameter does not count
        {{exe, QStringLiteral("VELD"), QStringLiteral("plofek"), QStringLiteral("awsvhmhx ")}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        Settings::InitDeveloperFlags(c.args);
        EXPECT_EQ(Settings::DeveloperMode(), c.developer);
        EXPECT_EQ(Settings::KeyRelaxationSwitch(), c.relaxSwitch);
        EXPECT_EQ(Settings::RelaxationOn(), c.relaxationOn);
    }
    // After the reset, the flags are the same as with no parameters at all.
    Settings::ResetDeveloperFlagsForTests();
    EXPECT_FALSE(Settings::DeveloperMode());
    EXPECT_TRUE(Settings::RelaxationOn());
}
