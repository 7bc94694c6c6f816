#pragma once
// The engine's page cache a benchmark phase ran with, and the one place where
// a raw baseline attaches.
#include "FbClient.h"
#include "Intercept.FireDAC.h"
#include "Settings.h"

#include <memory>
#include <vector>

// The raw baseline's attachment. The baseline is the bare client library on
// the engine's default page cache, whatever the program's own setting for
// its connections: every raw phase attaches here and nowhere else.
// RAW BASELINE ATTACH: keep the engine's default page cache (no buffer count
// in the attachment's parameters) once the program sizes its own.
inline std::unique_ptr<fb::Attachment> AnexaBaseCrua(const QString& database)
{
    fb::Attachment::Options o;
    o.database = database;
    o.user = Settings::DatabaseUser();
    o.password = Settings::DatabasePassword();
    o.pageCacheMB = 0;
    return fb::Attachment::Attach(o);
}

// The pages the engine holds in cache for this attachment's database, as the
// engine reports them (0 when it answers nothing).
inline long long PaginasEmCache(fb::Attachment& att)
{
    fb::Transaction tra(att);
    fb::Statement stmt(att, tra, QStringLiteral("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"));
    std::vector<std::vector<TValue>> linhas;
    stmt.Execute({}, &linhas);
    return linhas.empty() || linhas.front().empty() ? 0 : linhas.front().front().toInt64();
}

inline long long PaginasEmCache(TFDConnection& c)
{
    TFDQuery q(&c);
    q.SetSQL(QStringLiteral("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"));
    q.Open();
    return q.Eof() ? 0 : q.Fields(0).AsLargeInt();
}
