// A query opened to fetch on demand reads its rows a block at a time, as the
// cursor reaches them, in a transaction of its own. It must answer exactly
// what a query read whole answers, raise what the database raises on the way,
// and leave nothing open behind it.
#include "DataSetDump.h"
#include "Exceptions.h"
#include "Intercept.FireDAC.h"
#include "QtPrinters.h"
#include "SemNovasThreads.h"
#include "ValorColuna.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <numeric>
#include <optional>

namespace {
using S = std::vector<std::string>;

// More rows than one block, with a null of every type every seventh row.
const int kRows = 700;
const char* const kTabela =
    "CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(300), C CHAR(5), I INTEGER, "
    "N4 NUMERIC(18,4), N2 NUMERIC(15,2), D DATE, T TIME, TS TIMESTAMP, B BOOLEAN, "
    "BT BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE BINARY, BI BIGINT, SM SMALLINT, F DOUBLE PRECISION);\n"
    "SET TERM ^ ;\n"
    "EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= 700) DO BEGIN "
    "IF (MOD(N, 7) = 0) THEN INSERT INTO TIPOS (ID) VALUES (:N); ELSE "
    "INSERT INTO TIPOS VALUES (:N, 'Descrição nº ' || :N || ' & <cia>', 'c' || MOD(:N, 10), :N * 3 - 1000, "
    ":N / 7.0000, -:N / 100.00, DATEADD(:N DAY TO DATE '2025-12-31'), DATEADD(:N SECOND TO TIME '08:00:00'), "
    "DATEADD(:N MINUTE TO TIMESTAMP '2026-03-01 10:00:00'), MOD(:N, 2) = 0, 'memo ' || :N, "
    "CAST('b' || :N AS VARCHAR(10) CHARACTER SET OCTETS), 202600000000 + :N, MOD(:N, 300), :N / 8e0); "
    "N = N + 1; END END^\n"
    "SET TERM ; ^\n";
const QString kSelect = QStringLiteral("SELECT * FROM TIPOS ORDER BY ID");
// Every type but the blobs: the reader thread then hands over the engine's
// messages and the rows are packed where they are used.
const QString kSemBlob =
    QStringLiteral("SELECT ID, S, C, I, N4, N2, D, T, TS, B, BI, SM, F FROM TIPOS ORDER BY ID");
// 7,000 rows in order, N = 1..7000 (many blocks), from the 700 of the table.
const QString kMuitas = QStringLiteral(
    "SELECT (A.ID - 1) * 10 + B.ID AS N%1 FROM TIPOS A JOIN TIPOS B ON B.ID <= 10 ORDER BY A.ID, B.ID");

S linha(const TDataSet& q)
{
    S out;
    for (int i = 0; i < q.FieldCount(); ++i)
        out.push_back(DumpValue(q.Fields(i).Value()));
    return out;
}

std::vector<S> todas(TDataSet& q)
{
    std::vector<S> out;
    for (; !q.Eof(); q.Next())
        out.push_back(linha(q));
    return out;
}

// The transactions the connection holds, besides the one this count runs in.
qint64 transacoes(TFDConnection& c)
{
    return c.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) - 1 FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
        .toInt64();
}
} // namespace

TEST(FetchOnDemand, ReadsWhatAWholeOpenReadsOverBothConnections)
{
    TestDatabase db(QString::fromLatin1(kTabela));
    for (const bool viaServer : {false, true})
    for (const QString& consulta : {kSelect, kSemBlob}) {
        SCOPED_TRACE(viaServer ? "server" : "embedded");
        SCOPED_TRACE(consulta.toStdString());
        auto c = db.Connect(viaServer);
        TFDQuery inteira(c.get());
        inteira.Open(consulta);
        const std::vector<S> esperado = todas(inteira);
        ASSERT_EQ(esperado.size(), size_t(kRows));

        TFDQuery q(c.get());
        q.SetFetchOnDemand(true);
        q.Open(consulta);
        EXPECT_TRUE(q.FetchPending());
        // The fields are described as for a whole open.
        ASSERT_EQ(q.FieldCount(), inteira.FieldCount());
        for (int i = 0; i < q.FieldCount(); ++i) {
            EXPECT_EQ(q.Fields(i).DataType(), inteira.Fields(i).DataType()) << i;
            EXPECT_EQ(q.Fields(i).Size(), inteira.Fields(i).Size()) << i;
            EXPECT_EQ(q.Fields(i).InUpdateKey(), inteira.Fields(i).InUpdateKey()) << i;
        }
        EXPECT_FALSE(q.IsEmpty());
        q.SetForwardOnly(true);
        EXPECT_EQ(todas(q), esperado);
        EXPECT_TRUE(q.Eof());
        EXPECT_FALSE(q.FetchPending());
        EXPECT_EQ(q.RecordCount(), kRows);
        EXPECT_EQ(q.RowsAffected(), kRows);
        // The last row read stays current; the ones before it were given back.
        EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), kRows);
        q.First();
        EXPECT_THROW(q.FieldByName(QStringLiteral("ID")).AsInteger(), EDatabaseError);
        EXPECT_EQ(transacoes(*c), 0); // ended with the last row
    }
}

// The rows are those of the moment of the open, as a whole read has them:
// what other transactions commit meanwhile does not reach the rows still to come.
TEST(FetchOnDemand, ChangesCommittedWhileReadingAreNotSeen)
{
    TestDatabase db(QString::fromLatin1(kTabela));
    auto c = db.Connect();
    auto outra = db.Connect();
    TFDQuery q(c.get());
    q.SetFetchOnDemand(true);
    q.Open(QStringLiteral("SELECT ID, I FROM TIPOS ORDER BY ID"));
    ASSERT_TRUE(q.FetchPending());
    c->ExecSQL(QStringLiteral("UPDATE TIPOS SET I = -1 WHERE ID = 690"));
    outra->ExecSQL(QStringLiteral("INSERT INTO TIPOS (ID, I) VALUES (9000, 1)"));
    outra->ExecSQL(QStringLiteral("DELETE FROM TIPOS WHERE ID = 695"));
    std::vector<int> ids;
    int i690 = 0;
    for (; !q.Eof(); q.Next()) {
        ids.push_back(q.Fields(0).AsInteger());
        if (ids.back() == 690)
            i690 = q.Fields(1).AsInteger();
    }
    EXPECT_EQ(ids.size(), size_t(kRows));
    EXPECT_EQ(ids.back(), kRows);
    EXPECT_EQ(i690, 690 * 3 - 1000);
}

// Whatever needs every row reads the rest first, and answers as a whole open would.
TEST(FetchOnDemand, WhatNeedsEveryRowReadsTheRest)
{
    TestDatabase db(QString::fromLatin1(kTabela));
    auto c = db.Connect();
    struct Caso {
        const char* nome;
        std::function<std::string(TFDQuery&)> faz;
        std::string esperado;
    };
    auto id = [](TFDQuery& q) { return std::to_string(q.FieldByName(QStringLiteral("ID")).AsInteger()); };
    const Caso casos[] = {
        {"RecordCount keeps the cursor",
         [&](TFDQuery& q) {
             const int n = q.RecordCount();
             return std::to_string(n) + "@" + id(q);
         },
         "700@1"},
        {"Last", [&](TFDQuery& q) { q.Last(); return id(q); }, "700"},
        {"Locate",
         [&](TFDQuery& q) {
             const bool achou = q.Locate(QStringLiteral("ID"), {650});
             return std::to_string(achou) + "@" + id(q);
         },
         "1@650"},
        {"RecNo",
         [&](TFDQuery& q) {
             q.SetRecNo(600);
             const int n = q.RecNo();
             return std::to_string(n) + "@" + id(q);
         },
         "600@600"},
        {"descending index",
         [&](TFDQuery& q) {
             q.SetIndexFieldNames(QStringLiteral("ID"));
             q.SetIndexDescending(true);
             return id(q);
         },
         "700"},
        {"appended row goes last",
         [&](TFDQuery& q) {
             q.Append();
             q.FieldByName(QStringLiteral("ID")).SetAsInteger(9999);
             q.Post();
             q.Last();
             const int n = q.RecordCount();
             return std::to_string(n) + "@" + id(q);
         },
         "701@9999"},
        {"filter over blocks",
         [&](TFDQuery& q) {
             q.SetFilter([](const TRecordView& r) { return r[QStringLiteral("ID")].toInt64() > 500; });
             q.SetFiltered(true);
             const std::string primeiro = id(q);
             return primeiro + "/" + std::to_string(q.RecordCount());
         },
         "501/200"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TFDQuery q(c.get());
        q.SetFetchOnDemand(true);
        q.Open(kSelect);
        ASSERT_TRUE(q.FetchPending());
        EXPECT_EQ(k.faz(q), k.esperado);
        EXPECT_FALSE(q.FetchPending());
        EXPECT_EQ(transacoes(*c), 0);
    }
}

TEST(FetchOnDemand, FilteredForwardReadAndEmptyResults)
{
    TestDatabase db(QString::fromLatin1(kTabela));
    auto c = db.Connect();
    TFDQuery q(c.get());
    q.SetFetchOnDemand(true);
    q.Open(kSelect);
    // Whole blocks hidden by the filter: the first visible row is found all the same.
    q.SetFilter([](const TRecordView& r) { return r[QStringLiteral("ID")].toInt64() % 100 == 0; });
    q.SetFiltered(true);
    q.First();
    q.SetForwardOnly(true);
    std::vector<int> ids;
    for (; !q.Eof(); q.Next())
        ids.push_back(q.FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(ids, (std::vector<int>{100, 200, 300, 400, 500, 600, 700}));

    for (const char* sql : {"SELECT * FROM TIPOS WHERE ID < 0", "SELECT * FROM TIPOS WHERE ID = 1"}) {
        SCOPED_TRACE(sql);
        TFDQuery v(c.get());
        v.SetFetchOnDemand(true);
        v.Open(QString::fromLatin1(sql));
        EXPECT_FALSE(v.FetchPending());
        EXPECT_EQ(v.IsEmpty(), v.RecordCount() == 0);
        EXPECT_EQ(todas(v).size(), size_t(v.RecordCount()));
    }
    EXPECT_EQ(transacoes(*c), 0);
}

// An error on the way reaches the reader, every time it reads, and is never
// taken for the end of the rows.
TEST(FetchOnDemand, ErrorsWhileReadingReachTheReader)
{
    TestDatabase db(QString::fromLatin1(kTabela) + QStringLiteral("UPDATE TIPOS SET S = '12' WHERE ID <> 600;\n"
                                                                  "UPDATE TIPOS SET S = 'doze' WHERE ID = 600;\n"));
    for (const bool viaServer : {false, true}) {
        SCOPED_TRACE(viaServer ? "server" : "embedded");
        auto c = db.Connect(viaServer);
        TFDQuery q(c.get());
        q.SetFetchOnDemand(true);
        q.Open(QStringLiteral("SELECT ID, CAST(S AS INTEGER) AS N FROM TIPOS ORDER BY ID"));
        // The rows fetched before the failing one are read; then the error,
        // every time the reader asks again, never an end of the rows.
        std::vector<int> ids{q.Fields(0).AsInteger()};
        int erros = 0;
        for (int passo = 0; passo < 2 * kRows && erros < 3; ++passo) {
            try {
                q.Next();
            } catch (const EDatabaseError& e) {
                ++erros;
                EXPECT_TRUE(e.HasCode(335544334)) << e.Message().toStdString(); // conversion error
                continue;
            }
            ASSERT_FALSE(q.Eof()) << "the rows after the failing one were taken as the end";
            ids.push_back(q.Fields(0).AsInteger());
        }
        EXPECT_EQ(erros, 3);
        ASSERT_EQ(ids.size(), 599u);
        EXPECT_EQ(ids.back(), 599);
        EXPECT_THROW(q.RecordCount(), EDatabaseError);
        EXPECT_EQ(transacoes(*c), 0); // the reading's transaction ended with the failure
        // Reopened, the query reads again (here the rows that convert).
        q.Close();
        q.Open(QStringLiteral("SELECT ID, CAST(S AS INTEGER) AS N FROM TIPOS WHERE ID < 600 ORDER BY ID"));
        EXPECT_EQ(todas(q).size(), 599u);
    }

    // An error in the first rows fails the open itself.
    auto c = db.Connect();
    TFDQuery q(c.get());
    q.SetFetchOnDemand(true);
    EXPECT_THROW(q.Open(QStringLiteral("SELECT CAST(S AS INTEGER) FROM TIPOS WHERE ID >= 600 ORDER BY ID")), EDatabaseError);
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(transacoes(*c), 0);
}

// An amount beyond the currency range in row 600 (NUMERIC(18,2) holds more
// than a currency value): whichever way the rows are read, the error names the
// column, the exact value, the row and a few of its other values.
TEST(FetchOnDemand, AmountBeyondTheCurrencyRangeNamesItsColumnAndRow)
{
    TestDatabase db(QStringLiteral(
        "CREATE TABLE GRANDES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), V NUMERIC(18,2), "
        "BT BLOB SUB_TYPE TEXT);\n"
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= 700) DO BEGIN "
        "INSERT INTO GRANDES VALUES (:N, 'linha ' || :N, :N / 100.00, 'memo'); N = N + 1; END END^\n"
        "SET TERM ; ^\n"
        "UPDATE GRANDES SET V = 9999999999999999.99 WHERE ID = 600;\n"
        "UPDATE GRANDES SET V = -922337203685477.58 WHERE ID = 650;\n"));
    struct Caso {
        const char* nome;
        bool sobDemanda;
        QString consulta;
    };
    const Caso casos[] = {
        {"whole", false, QStringLiteral("SELECT ID, NOME, V FROM GRANDES ORDER BY ID")},
        {"on demand, packed by the reader", true, QStringLiteral("SELECT ID, NOME, V, BT FROM GRANDES ORDER BY ID")},
        {"on demand, packed where used", true, QStringLiteral("SELECT ID, NOME, V FROM GRANDES ORDER BY ID")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto conexao = db.Connect();
        TFDQuery q(conexao.get());
        q.SetFetchOnDemand(c.sobDemanda);
        try {
            q.Open(c.consulta);
            for (; !q.Eof(); q.Next()) {
            }
            ADD_FAILURE() << "no error";
        } catch (const EValorColuna& e) {
            EXPECT_EQ(e.Coluna(), QStringLiteral("V"));
            EXPECT_EQ(e.Valor(), QStringLiteral("9999999999999999.99"));
            EXPECT_EQ(e.Linha(), 600);
            EXPECT_EQ(e.Identificacao(), QStringLiteral("ID=600, NOME=linha 600"));
            EXPECT_TRUE(e.Message().contains(QStringLiteral("'9999999999999999.99' is out of the range"))) << e.Message().toStdString();
        }
    }
    // An amount near the end of the range is read as it is.
    auto conexao = db.Connect();
    TFDQuery q(conexao.get());
    q.Open(QStringLiteral("SELECT V FROM GRANDES WHERE ID = 650"));
    EXPECT_EQ(q.Fields(0).Value().toCurrency(), Currency::fromRaw(-9223372036854775800));
}

// A row another transaction holds locked stops a locking read where it stands.
TEST(FetchOnDemand, LockConflictWhileReadingIsRaised)
{
    TestDatabase db(QString::fromLatin1(kTabela));
    auto outra = db.Connect();
    outra->StartTransaction();
    outra->ExecSQL(QStringLiteral("UPDATE TIPOS SET I = 0 WHERE ID = 650"));
    auto c = db.Connect();
    TFDQuery q(c.get());
    q.SetFetchOnDemand(true);
    q.Open(QStringLiteral("SELECT ID FROM TIPOS WHERE ID > 0 ORDER BY ID WITH LOCK"));
    int ultimo = 0;
    try {
        for (; !q.Eof(); q.Next())
            ultimo = q.Fields(0).AsInteger();
        FAIL() << "the locked row was read past";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.HasCode(335544345) || e.HasCode(335544336)) << e.Message().toStdString(); // lock conflict / deadlock
    }
    EXPECT_LT(ultimo, 650);
    outra->Rollback();
}

TEST(FetchOnDemand, ClosingEarlyReopeningAndDisconnecting)
{
    TestDatabase db(QString::fromLatin1(kTabela));
    auto c = db.Connect();
    TFDQuery q(c.get());
    q.SetFetchOnDemand(true);
    q.Open(kMuitas.arg(QString()));
    for (int i = 0; i < 10; ++i)
        q.Next();
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 11);
    EXPECT_EQ(transacoes(*c), 1); // its own, open while it reads
    q.Close();
    EXPECT_EQ(transacoes(*c), 0);
    EXPECT_FALSE(q.FetchPending());

    // Reopened: from the first row again, the whole result.
    q.SetSQL(kSelect);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    EXPECT_EQ(todas(q).size(), size_t(kRows));

    // A query destroyed while reading ends its transaction.
    {
        TFDQuery curta(c.get());
        curta.SetFetchOnDemand(true);
        curta.Open(kMuitas.arg(QString()));
        EXPECT_EQ(transacoes(*c), 1);
    }
    EXPECT_EQ(transacoes(*c), 0);

    // An explicit transaction: the rows are read in it, whole, so that its own
    // changes are seen.
    c->StartTransaction();
    c->ExecSQL(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (5000)"));
    q.Close();
    q.Open();
    EXPECT_FALSE(q.FetchPending());
    EXPECT_EQ(q.RecordCount(), kRows + 1);
    c->Rollback();

    // Closing the connection while reading: the query keeps every row.
    q.Close();
    q.Open();
    q.Next();
    c->Close();
    EXPECT_FALSE(q.FetchPending());
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_EQ(q.RecordCount(), kRows);
    q.Last();
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")).AsInteger(), kRows);
}

namespace {
// Threads of this process reading a query ahead (they carry this name).
int leitoresVivos()
{
    int n = 0;
    for (const QFileInfo& t : QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(t.absoluteFilePath() + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "mirva-leitura")
            ++n;
    }
    return n;
}

} // namespace

// The next blocks are read on another thread while the rows are used: they
// still come in order, the connection's other commands run in between, and an
// engine error reaches the reader at the failing row, after every row before it.
// Where the system refuses the thread (short of memory), the rows are fetched
// as they are used, and come the same, errors included.
TEST(FetchOnDemand, ReadAheadKeepsOrderAndRaisesAtTheFailingRow)
{
    TestDatabase db(QString::fromLatin1(kTabela));
    const std::pair<bool, bool> casos[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& [viaServer, semThread] : casos) {
        SCOPED_TRACE(viaServer ? "server" : "embedded");
        SCOPED_TRACE(semThread ? "thread refused" : "thread");
        auto c = db.Connect(viaServer);
        TFDQuery q(c.get());
        q.SetFetchOnDemand(true);
        // The reader's thread starts with the query.
        const auto abre = [&](const QString& sql) {
            std::optional<SemNovasThreads> recusa;
            if (semThread) {
                recusa.emplace();
                ASSERT_TRUE(recusa->Recusa());
            }
            q.Open(sql);
            EXPECT_EQ(leitoresVivos(), semThread ? 0 : 1);
        };
        abre(kMuitas.arg(QString()));
        q.SetForwardOnly(true);
        std::vector<int> lidos;
        int fora = 0; // rows whose RecNo was not their place
        for (; !q.Eof(); q.Next()) {
            lidos.push_back(q.Fields(0).AsInteger());
            fora += q.RecNo() != int(lidos.size());
            // Another command on the same connection while the reader works.
            if (lidos.size() % 500 == 0) {
                EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE ID <= :N"),
                                           {{QStringLiteral("N"), TValue(qint64(lidos.size() / 10))}})
                              .toInt64(),
                          qint64(lidos.size() / 10));
            }
        }
        std::vector<int> esperado(7000);
        std::iota(esperado.begin(), esperado.end(), 1);
        EXPECT_EQ(lidos, esperado);
        EXPECT_EQ(fora, 0);
        EXPECT_EQ(q.RecordCount(), 7000);
        EXPECT_EQ(q.RecNo(), 7000);
        EXPECT_EQ(q.Fields(0).AsInteger(), 7000);
        EXPECT_EQ(transacoes(*c), 0);
        // The rows read are gone, and say so wherever the cursor goes back,
        // the places the reading dropped from its lists included.
        for (const int linha : {5000, 4097, 2, 1}) {
            SCOPED_TRACE(linha);
            q.SetRecNo(linha);
            EXPECT_THROW(q.Fields(0).AsInteger(), EDatabaseError);
        }
        q.SetRecNo(5000);
        EXPECT_EQ(q.RecNo(), 5000);
        q.First();
        EXPECT_EQ(q.RecNo(), 1);
        EXPECT_THROW(q.Fields(0).AsInteger(), EDatabaseError);
        q.Last();
        EXPECT_EQ(q.RecNo(), 7000);
        EXPECT_EQ(q.Fields(0).AsInteger(), 7000);

        // Row 4321 divides by zero (not on a block's edge).
        q.Close();
        abre(kMuitas.arg(QStringLiteral(", 1 / ((A.ID - 1) * 10 + B.ID - 4321) AS X")));
        q.SetForwardOnly(true);
        lidos.assign(1, q.Fields(0).AsInteger());
        int erros = 0;
        while (erros < 2) {
            try {
                q.Next();
            } catch (const EDatabaseError& e) {
                // Raised only once every row before it was read.
                if (erros++ == 0) {
                    EXPECT_EQ(lidos.size(), 4320u);
                }
                EXPECT_TRUE(e.HasCode(335544321)) << e.Message().toStdString(); // arithmetic exception
                continue;
            }
            ASSERT_FALSE(q.Eof()) << "the failure was taken for the end of the rows";
            lidos.push_back(q.Fields(0).AsInteger());
        }
        esperado.resize(4320);
        EXPECT_EQ(lidos, esperado);
        EXPECT_THROW(q.RecordCount(), EDatabaseError);
        EXPECT_EQ(transacoes(*c), 0);
        q.Close();
        EXPECT_EQ(leitoresVivos(), 0);
    }
}

// Closing (or dropping) a query while its reader thread is fetching stops the
// thread and ends the reading's transaction; the connection goes on working.
TEST(FetchOnDemand, ClosingWhileReadingAheadLeavesNoThreadBehind)
{
    TestDatabase db(QString::fromLatin1(kTabela));
    // Each row costs the engine some work, so the thread is mid-fetch when
    // the query goes.
    const QString lenta = QStringLiteral(
        "SELECT A.ID, (SELECT COUNT(*) FROM TIPOS X JOIN TIPOS Y ON Y.ID <= 10 WHERE X.ID + Y.ID > A.ID) AS K FROM TIPOS A");
    for (const bool viaServer : {false, true}) {
        SCOPED_TRACE(viaServer ? "server" : "embedded");
        auto c = db.Connect(viaServer);
        enum Fim { Fecha, Destroi, FechaConexao };
        for (const Fim fim : {Fecha, Destroi, FechaConexao}) {
            SCOPED_TRACE(int(fim));
            auto q = std::make_unique<TFDQuery>(c.get());
            q->SetFetchOnDemand(true);
            q->Open(lenta);
            q->SetForwardOnly(true);
            for (int i = 0; i < 300; ++i)
                q->Next();
            EXPECT_EQ(q->Fields(0).AsInteger(), 301);
            EXPECT_EQ(leitoresVivos(), 1);
            switch (fim) {
            case Fecha:
                q->Close();
                break;
            case Destroi:
                q.reset();
                break;
            case FechaConexao:
                // The rest is read first, as if read whole at the open.
                c->Close();
                EXPECT_FALSE(q->FetchPending());
                q->Next();
                EXPECT_EQ(q->Fields(0).AsInteger(), 302);
                q->Last();
                EXPECT_EQ(q->Fields(0).AsInteger(), kRows);
                break;
            }
            EXPECT_EQ(leitoresVivos(), 0);
            EXPECT_EQ(transacoes(*c), 0);
        }
    }
}
