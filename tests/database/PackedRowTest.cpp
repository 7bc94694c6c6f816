#include "DataSetDump.h"
#include "PackedRow.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <limits>

// Every kind of value comes back from a packed row exactly as it went in,
// including the values a careless packing would bend: the code page's
// pass-through points, characters outside it, invalid dates and the ends of
// the integer and amount ranges.
TEST(PackedRow, EveryValueComesBackUnchanged)
{
    const QDate day(2026, 3, 2);
    const QTime noon(12, 30, 15, 250);
    const std::vector<TValue> values = {
        TValue(),
        true,
        false,
        qint64(0),
        std::numeric_limits<qint64>::min(),
        std::numeric_limits<qint64>::max(),
        -1.5,
        Currency::fromRaw(std::numeric_limits<qint64>::min()),
        Currency::fromRaw(-1),
        QString(),
        QStringLiteral("AQUISIÇÃO de café"),
        QString::fromUtf8("€ ‰ Œ ž"),
        QString(QChar(0x81)) + QChar(0x9D),          // the code page's undefined bytes pass through
        QString(QChar(0x80)) + QChar(0x9F),          // C1 controls it has no byte for
        QString::fromUtf8("中文 😀"),                 // outside the code page, a surrogate pair too
        QString(QChar(0xD800)) + QLatin1Char('x'),   // a lone surrogate
        day,
        QDate(),
        QDate(-40, 1, 1),
        noon,
        QTime(),
        QDateTime(day, noon),
        QDateTime(day, noon, Qt::UTC),
        QDateTime(day, noon, Qt::OffsetFromUTC, -3 * 3600),
        QDateTime(day, noon, QTimeZone("America/Maceio")),
        QDateTime(),
        QByteArray("a\0b", 3),
    };
    const TPackedRow row = TPackedRow::Pack(values);
    const std::vector<TValue> back = row.Values(values.size());
    ASSERT_EQ(back.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DumpValue(back[i]), DumpValue(values[i]));
        EXPECT_TRUE(back[i] == values[i]);
        EXPECT_TRUE(row.Value(int(i)) == values[i]);
        EXPECT_EQ(row.IsNull(int(i)), values[i].isNull());
        if (const QDateTime* dt = values[i].get<QDateTime>()) {
            EXPECT_EQ(back[i].get<QDateTime>()->timeSpec(), dt->timeSpec());
        }
    }
    // Past the cells a row holds, every field is null.
    EXPECT_TRUE(row.Value(int(values.size())).isNull());
    EXPECT_TRUE(row.IsNull(int(values.size()) + 3));
    EXPECT_TRUE(row.Values(values.size() + 2).back().isNull());
}

TEST(PackedRow, TextsTheCodePageHoldsAreKeptAsItsBytes)
{
    struct Case {
        QString text;
        TCellKind kind;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("ação"), TCellKind::Text, QByteArray("a\xE7\xE3o")},
        {QString::fromUtf8("€"), TCellKind::Text, QByteArray("\x80")},
        {QString(QChar(0x8D)), TCellKind::Text, QByteArray("\x8D")},
        {QString(QChar(0x80)), TCellKind::Text16, QByteArray("\x80\x00", 2)},
        {QString::fromUtf8("a中"), TCellKind::Text16, QByteArray("a\x00\x2D\x4E", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TRowPacker p;
        p.AddText(c.text);
        const TPackedRow row = p.Finish();
        TCellReader r(row);
        TCell cell;
        ASSERT_TRUE(r.Next(cell));
        EXPECT_EQ(cell.kind, c.kind);
        EXPECT_EQ(QByteArray(cell.data, qsizetype(cell.size)), c.bytes);
        EXPECT_FALSE(r.Next(cell));
    }
}

// The writer copies a text marked plain without looking at it: the mark is
// set only when no byte is markup or a control character other than tab.
TEST(PackedRow, TextsAreMarkedPlainOnlyWithoutMarkupOrControls)
{
    struct Case {
        QString text;
        bool plain;
    };
    const Case cases[] = {
        {QStringLiteral("AQUISIÇÃO de café\tok"), true},
        {QString(), true},
        {QStringLiteral("a & b"), false},
        {QStringLiteral("<x>"), false},
        {QStringLiteral("linha\r\n"), false},
        {QString::fromUtf8("a中"), false}, // kept as UTF-16: never marked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TRowPacker p;
        p.AddText(c.text);
        p.AddWin1252("abc", 3); // bytes not looked at are not marked
        const TPackedRow row = p.Finish();
        TCellReader r(row);
        TCell cell;
        ASSERT_TRUE(r.Next(cell));
        EXPECT_EQ(cell.plain, c.plain);
        EXPECT_EQ(cell.toValue(), TValue(c.text));
        ASSERT_TRUE(r.Next(cell));
        EXPECT_FALSE(cell.plain);
    }
}

// Rows in an arena read as owned rows do; a chunk goes back once every row in
// it is released, and a row's own copy outlives the arena.
TEST(PackedRow, ArenaRowsReadBackAndChunksGoWhenReleased)
{
    TRowArena arena;
    std::vector<TPackedRow> rows;
    TRowPacker p;
    for (int i = 0; i < 100000; ++i) {
        p.Reset();
        p.AddInt(i);
        p.AddText(QStringLiteral("linha %1").arg(i));
        rows.push_back(p.Finish(arena));
    }
    EXPECT_EQ(rows[12345].Value(1), TValue(QStringLiteral("linha 12345")));
    const TPackedRow copia = rows[7].clone();
    const size_t antes = arena.Bytes();
    ASSERT_GT(antes, size_t(0));
    for (size_t i = 0; i < rows.size() / 2; ++i)
        arena.Release(rows[i]);
    EXPECT_LT(arena.Bytes(), antes);
    EXPECT_TRUE(rows[0].empty());
    EXPECT_EQ(rows.back().Value(0), TValue(qint64(99999)));
    for (auto& r : rows)
        arena.Release(r);
    EXPECT_EQ(arena.Bytes(), size_t(0));
    EXPECT_EQ(copia.Value(1), TValue(QStringLiteral("linha 7")));
}
