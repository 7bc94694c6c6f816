#pragma once
#include <QString>
#include <QStringList>

// Settings that used to be written into the program. Each has a build-time
// default (a -D definition of the macro overrides it); the database login can
// also come from the environment, so that a site can change it without a rebuild.
//
//   MIRVA_DB_USER_DEFAULT        "VVSRVIW1"     env MIRVA_DB_USER
//   MIRVA_DB_PASSWORD_DEFAULT    "tovu"         env MIRVA_DB_PASSWORD
//   MIRVA_MAKER_DOMAIN           "TAVERNEL"     Windows domain of the suite maker's own network
//   MIRVA_SERVER_EXE_NAME        "veldservidor" executable name of the suite's unattended server program
//   MIRVA_DEV_SWITCH / MIRVA_KEY_RELAX_SWITCH   command-line switches, defined by the build
//   MIRVA_DB_PAGE_CACHE_MB_DEFAULT 512          env MIRVA_DB_PAGE_CACHE_MB
namespace Settings {
// The suite's database user; an empty or unset variable keeps the default.
QString DatabaseUser();
// The suite's database password. Never log it or show it.
QString DatabasePassword();

// The memory budget, in MB, of the database engine's page cache for one
// database: the cache takes as many pages as the database has, up to this,
// never fewer than the engine's own default; 0 leaves the engine's default.
// A connection's "PageCacheMB" parameter overrides it. An unset, empty or
// unreadable variable keeps the default.
int PageCacheMB();

// On the maker's own network the per-user settings copy is kept per client folder.
QString MakerWindowsDomain();
// The suite's unattended server program installs no exception window.
QString ServerProgramExeName();

// The developer switches of the command line. `args` is the whole command line
// with the program first, so the "second parameter" is args[2].
void InitDeveloperFlags(const QStringList& args);
// The second parameter is the developer switch (exact, case-sensitive).
bool DeveloperMode();
// The third parameter is the key-relaxation switch.
bool KeyRelaxationSwitch();
// The relaxed constraints of surrogate-key and partition columns apply:
// developer mode off, or on together with the relaxation switch.
bool RelaxationOn();
// Back to the state before InitDeveloperFlags (both switches off).
void ResetDeveloperFlagsForTests();
} // namespace Settings
