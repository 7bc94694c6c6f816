#include "Settings.h"

#include "Platform.h"

#ifndef MIRVA_DB_USER_DEFAULT
#define MIRVA_DB_USER_DEFAULT "VVSRVIW1"
#endif
#ifndef MIRVA_DB_PASSWORD_DEFAULT
#define MIRVA_DB_PASSWORD_DEFAULT "tovu"
#endif
#ifndef MIRVA_MAKER_DOMAIN
#define MIRVA_MAKER_DOMAIN "TAVERNEL"
#endif
#ifndef MIRVA_SERVER_EXE_NAME
#define MIRVA_SERVER_EXE_NAME "veldservidor"
#endif
#ifndef MIRVA_DEV_SWITCH
#define MIRVA_DEV_SWITCH "plofek"
#endif
#ifndef MIRVA_KEY_RELAX_SWITCH
#define MIRVA_KEY_RELAX_SWITCH "awsvhmhx"
#endif
// 512 MB: a large share of the speed a cache brings to a remittance (the
// trial balance and the journal's renumbering read the year's journal more
// than once), little of an office machine's memory, and taken only by a
// database that large.
#ifndef MIRVA_DB_PAGE_CACHE_MB_DEFAULT
#define MIRVA_DB_PAGE_CACHE_MB_DEFAULT 512
#endif

namespace Settings {
namespace {
QString FromEnvironment(const char* name, const char* defaultValue)
{
    const QString value = Platform::EnvironmentVariable(QString::fromLatin1(name));
    return value.isEmpty() ? QString::fromUtf8(defaultValue) : value;
}

struct DeveloperFlags {
    bool developerMode = false;
    bool relaxSwitch = false;
};

DeveloperFlags& Flags()
{
    static DeveloperFlags flags;
    return flags;
}
} // namespace

QString DatabaseUser()
{
    return FromEnvironment("MIRVA_DB_USER", MIRVA_DB_USER_DEFAULT);
}

QString DatabasePassword()
{
    return FromEnvironment("MIRVA_DB_PASSWORD", MIRVA_DB_PASSWORD_DEFAULT);
}

int PageCacheMB()
{
    bool ok = false;
    const int mb = Platform::EnvironmentVariable(QStringLiteral("MIRVA_DB_PAGE_CACHE_MB")).trimmed().toInt(&ok);
    return ok && mb >= 0 ? mb : MIRVA_DB_PAGE_CACHE_MB_DEFAULT;
}

QString MakerWindowsDomain()
{
    return QStringLiteral(MIRVA_MAKER_DOMAIN);
}

QString ServerProgramExeName()
{
    return QStringLiteral(MIRVA_SERVER_EXE_NAME);
}

void InitDeveloperFlags(const QStringList& args)
{
    Flags().developerMode = args.value(2) == QLatin1String(MIRVA_DEV_SWITCH);
    Flags().relaxSwitch = args.value(3) == QLatin1String(MIRVA_KEY_RELAX_SWITCH);
}

bool DeveloperMode()
{
    return Flags().developerMode;
}

bool KeyRelaxationSwitch()
{
    return Flags().relaxSwitch;
}

bool RelaxationOn()
{
    return !Flags().developerMode || Flags().relaxSwitch;
}

void ResetDeveloperFlagsForTests()
{
    Flags() = DeveloperFlags{};
}
} // namespace Settings
