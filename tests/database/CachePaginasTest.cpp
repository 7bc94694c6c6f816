#include "FbClient.h"
#include "Intercept.FireDAC.h"
#include "Settings.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

// The engine's page cache is sized when a connection attaches: as many pages
// as the database has, up to the budget, never fewer than the engine's own
// default; a budget of 0 leaves the engine's default.
namespace {
constexpr int kPagina = 8192; // the test databases' page size

// Grows the test database past the engine's default cache (2,048 pages of
// 8 KB): twenty commitments whose description is a megabyte of text.
const QString kBaseGrande = QStringLiteral(
    "SET TERM ^ ;"
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE B BLOB SUB_TYPE TEXT = ''; BEGIN "
    "  WHILE (I < 32) DO BEGIN B = B || RPAD('', 32000, 'X'); I = I + 1; END "
    "  I = 0; "
    "  WHILE (I < 20) DO BEGIN "
    "    INSERT INTO DESPES (DB, PKEMP, PRODU) VALUES (1, :I, :B || :I); "
    "    I = I + 1; "
    "  END "
    "END^"
    "SET TERM ; ^");

// Filling it is slow (every page written through): made once, only read by the tests.
const TestDatabase& BaseGrande()
{
    static const TestDatabase db(kBaseGrande);
    return db;
}

constexpr int kOrcamento = 20; // a budget between the default cache and the database

struct Cache {
    qint64 buffers = 0;
    qint64 pages = 0;
};

// The cache the engine reports for a connection's attachment, and the database's pages.
Cache CacheDe(TFDConnection& c)
{
    TFDQuery q(&c);
    q.Open(QStringLiteral("SELECT MON$PAGE_BUFFERS, MON$PAGES, MON$PAGE_SIZE FROM MON$DATABASE"));
    EXPECT_EQ(q.Fields(2).AsLargeInt(), kPagina);
    return {q.Fields(0).AsLargeInt(), q.Fields(1).AsLargeInt()};
}

std::unique_ptr<TFDConnection> Conecta(const TestDatabase& db, bool viaServer, const QString& cacheMB)
{
    auto c = std::make_unique<TFDConnection>(QStringLiteral("cache"));
    db.Configure(*c, viaServer);
    if (!cacheMB.isNull())
        c->Params().SetValue(QStringLiteral("PageCacheMB"), cacheMB);
    c->Open();
    return c;
}

// The pages of a budget of `mb` megabytes.
qint64 PaginasDe(int mb)
{
    return qint64(mb) * 1024 * 1024 / kPagina;
}
} // namespace

TEST(CachePaginas, PagesFollowTheDatabaseUpToTheBudgetNeverBelowTheDefault)
{
    struct Caso {
        unsigned pageSize;
        qint64 pages;
        int budgetMB;
        unsigned engine;
        unsigned expected;
    } casos[] = {
        {8192, 5000, 512, 2048, 5000},     // the whole database fits the budget
        {8192, 500000, 512, 2048, 65536},  // the budget caps it
        {4096, 500000, 512, 2048, 131072}, // the budget is memory, not pages
        {8192, 500, 512, 2048, 2048},      // a small database keeps the engine's default
        {8192, 500000, 8, 2048, 2048},     // a budget under the default does not cut it
        {8192, 500000, 0, 2048, 2048},     // 0: the engine's default
        {8192, 500000, 0, 75, 75},
        {8192, 500000, -1, 2048, 2048},
        {0, 0, 512, 2048, 2048}, // nothing reported: nothing changed
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fb::Attachment::CachePages(c.budgetMB, c.pageSize, c.pages, c.engine), c.expected)
            << c.pageSize << " " << c.pages << " " << c.budgetMB;
}

// Each attachment the first of its database: the cache the embedded engine
// reports follows the setting.
TEST(CachePaginas, TheEmbeddedEngineTakesTheCacheTheSettingAsks)
{
    const TestDatabase& db = BaseGrande();
    qunsetenv("MIRVA_DB_PAGE_CACHE_MB");
    qint64 padrao = 0, paginas = 0;
    {
        auto c = Conecta(db, false, QStringLiteral("0"));
        const Cache k = CacheDe(*c);
        padrao = k.buffers;
        paginas = k.pages;
    }
    ASSERT_LT(padrao, PaginasDe(kOrcamento));
    ASSERT_LT(PaginasDe(kOrcamento), paginas);

    const QString orcamento = QString::number(kOrcamento);
    EXPECT_EQ(CacheDe(*Conecta(db, false, QStringLiteral("512"))).buffers, paginas);
    EXPECT_EQ(CacheDe(*Conecta(db, false, orcamento)).buffers, PaginasDe(kOrcamento));
    EXPECT_EQ(CacheDe(*Conecta(db, false, QStringLiteral("4"))).buffers, padrao);
    EXPECT_EQ(CacheDe(*Conecta(db, false, QStringLiteral("nada"))).buffers, paginas)
        << "an unreadable parameter takes the program's setting";
    // No parameter: the program's setting, 512 MB unless the environment says otherwise.
    EXPECT_EQ(CacheDe(*Conecta(db, false, QString())).buffers, paginas);
    qputenv("MIRVA_DB_PAGE_CACHE_MB", orcamento.toLatin1());
    EXPECT_EQ(CacheDe(*Conecta(db, false, QString())).buffers, PaginasDe(kOrcamento));
    qputenv("MIRVA_DB_PAGE_CACHE_MB", "0");
    EXPECT_EQ(CacheDe(*Conecta(db, false, QString())).buffers, padrao);
    qunsetenv("MIRVA_DB_PAGE_CACHE_MB");
}

// A server (SuperServer) sizes its cache from its own settings: whatever the
// attachment asks, the cache is the server's, and asking costs nothing.
TEST(CachePaginas, AServerKeepsItsOwnCache)
{
    const TestDatabase& db = BaseGrande();
    const qint64 servidor = CacheDe(*Conecta(db, true, QStringLiteral("0"))).buffers;
    for (const char* mb : {"512", "20", "4"})
        EXPECT_EQ(CacheDe(*Conecta(db, true, QString::fromLatin1(mb))).buffers, servidor) << mb;
}

// A small database keeps the engine's default cache, however large the budget.
TEST(CachePaginas, ASmallDatabaseKeepsTheDefault)
{
    TestDatabase db;
    qint64 padrao = 0;
    {
        auto c = Conecta(db, false, QStringLiteral("0"));
        padrao = CacheDe(*c).buffers;
        ASSERT_LT(CacheDe(*c).pages, padrao);
    }
    EXPECT_EQ(CacheDe(*Conecta(db, false, QStringLiteral("512"))).buffers, padrao);
}

// The engine keeps one cache per open database: the first attachment sizes
// it, and one that comes while it is open shares it, whatever its own setting.
TEST(CachePaginas, AnAttachmentToAnOpenDatabaseSharesItsCache)
{
    const TestDatabase& db = BaseGrande();
    auto primeira = Conecta(db, false, QString::number(kOrcamento));
    ASSERT_EQ(CacheDe(*primeira).buffers, PaginasDe(kOrcamento));
    EXPECT_EQ(CacheDe(*Conecta(db, false, QStringLiteral("0"))).buffers, PaginasDe(kOrcamento));
    EXPECT_EQ(CacheDe(*Conecta(db, false, QStringLiteral("512"))).buffers, PaginasDe(kOrcamento));
    EXPECT_EQ(CacheDe(*primeira).buffers, PaginasDe(kOrcamento));
}
