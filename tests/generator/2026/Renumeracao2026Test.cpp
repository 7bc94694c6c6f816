// The accounting-movement file numbers the month's journal lines before it is
// written: one number per entry (kind, date, event, key), the entries numbered
// in that order with the generator's next numbers. A month of a few hundred
// lines is numbered over several statements; no line may be missed or take a
// neighbour's number at their seams.
#include "GeradorFixture.h"
#include "uDm_Gerador2026.h"

#include "Intercept.Tclientdataset.h"

namespace {
const QString kMovimento = QStringLiteral("MovimentoContabil.xml");

// 250 March lines of client 1 on an account of its chart, three lines an
// entry, the entries' keys given in the reverse of the lines' order.
const QString kMuitasLinhas = QStringLiteral(
    "SET TERM ^ ;"
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
    "  WHILE (I < 250) DO BEGIN "
    "    INSERT INTO CONDIA_TCE (DB, SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, DISCRI, IE, EVENTO, CHAVE, SEQ_SAGRES) "
    "    VALUES (1, 5000 + :I, 1, '21881010100000000', '2026-03-20', 1.00, 0, 'LINHA ' || :I, 10, '9.9-99', "
    "            1000 - :I / 3, 7); "
    "    I = I + 1; "
    "  END "
    "END^"
    "SET TERM ; ^");
} // namespace

class Renumeracao2026 : public GeradorFixture {
protected:
    Renumeracao2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}

    // A line of client 1 on an account of its chart, of kind 10, holding number 7.
    static QString LinhaDoDiario(int sequencia, const char* dia, const char* evento, int chave, const char* historico)
    {
        return QStringLiteral("INSERT INTO CONDIA_TCE (DB, SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, DISCRI, IE, EVENTO, "
                              "CHAVE, SEQ_SAGRES) VALUES (1, %1, 1, '21881010100000000', '%2', 1.00, 0, '%3', 10, "
                              "'%4', %5, 7);")
            .arg(sequencia)
            .arg(QLatin1String(dia), QLatin1String(historico), QLatin1String(evento))
            .arg(chave);
    }

    // One row of a query on a connection of its own, as dumped values.
    std::string Linha(const QString& sql)
    {
        auto c = db->Connect();
        TFDQuery q(c.get());
        q.Open(sql);
        std::string linha;
        for (int i = 0; i < q.FieldCount(); ++i)
            linha += (i ? " | " : "") + DumpValue(q.Fields(i).Value());
        return linha;
    }
};

TEST_F(Renumeracao2026, NumbersEveryEntryOfALongMonthOnce)
{
    Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/movimentos.sql")) + kMuitasLinhas);
    Roda(QStringLiteral("03"), {kMovimento});
    ASSERT_FALSE(gerador->GetParar());

    // The added lines: 84 entries (83 of three lines, the last of one), each
    // with a number of its own shared by its lines.
    EXPECT_EQ(Linha(QStringLiteral("SELECT COUNT(*), COUNT(SEQ_SAGRES), COUNT(DISTINCT SEQ_SAGRES) FROM CONDIA_TCE "
                                   "WHERE DB = 1 AND SEQUENCIA >= 5000")),
              "i:250 | i:250 | i:84");
    EXPECT_EQ(Linha(QStringLiteral("SELECT COUNT(*) FROM (SELECT CHAVE FROM CONDIA_TCE WHERE DB = 1 AND SEQUENCIA >= 5000 "
                                   "GROUP BY CHAVE HAVING COUNT(DISTINCT SEQ_SAGRES) <> 1)")),
              "i:0");
    // Every numbered line of the month: the numbers run by one from entry to
    // entry in the entries' order, whatever statement wrote them.
    EXPECT_EQ(Linha(QStringLiteral(
                  "SELECT COUNT(DISTINCT N.SEQ_SAGRES - N.ORDEM), MAX(N.ORDEM), COUNT(*) FROM (SELECT A.SEQ_SAGRES, "
                  "DENSE_RANK() OVER (ORDER BY CASE WHEN A.IE < 4 THEN '1' WHEN A.IE BETWEEN 4 AND 31 THEN '2' "
                  "WHEN A.IE >= 32 THEN '3' ELSE '0' END, A.DATAE, COALESCE(A.EVENTO, '0'), COALESCE(A.CHAVE, 0)) AS ORDEM "
                  "FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO AND P.DB = A.DB "
                  "WHERE A.DB = 1 AND A.DATAE BETWEEN '2026-03-01' AND '2026-03-31' AND A.SEQUENCIA IS NOT NULL) N")),
              Linha(QStringLiteral("SELECT 1, COUNT(DISTINCT CASE WHEN A.IE < 4 THEN '1' WHEN A.IE BETWEEN 4 AND 31 THEN '2' "
                                   "WHEN A.IE >= 32 THEN '3' ELSE '0' END || A.DATAE || COALESCE(A.EVENTO, '0') || '|' || "
                                   "COALESCE(A.CHAVE, 0)), COUNT(*) FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P "
                                   "ON P.BALCO = A.BALCO AND P.DB = A.DB WHERE A.DB = 1 AND A.DATAE BETWEEN '2026-03-01' "
                                   "AND '2026-03-31' AND A.SEQUENCIA IS NOT NULL")));
    // The written file carries the new lines too.
    TClientDataSet& s = gerador->GetCdsGerando();
    ASSERT_TRUE(s.Locate(QStringLiteral("ARQUIVO"), {kMovimento}));
    EXPECT_EQ(s.FieldByName(QStringLiteral("STATUS")).AsInteger(), 1);
    EXPECT_GE(s.FieldByName(QStringLiteral("REGISTROS")).AsInteger(), 250);
}

// The month is every line from its first day to its last, and nothing of the
// days around it: the lines of the days before and after keep their numbers.
TEST_F(Renumeracao2026, TheMonthRunsFromItsFirstDayToItsLast)
{
    QString linhas;
    int sequencia = 6000;
    for (const char* dia : {"2026-02-28", "2026-03-01", "2026-03-31", "2026-04-01"}) {
        linhas += LinhaDoDiario(sequencia, dia, "9.9-99", sequencia, "DIA");
        ++sequencia;
    }
    Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/movimentos.sql")) + linhas);
    Roda(QStringLiteral("03"), {kMovimento});
    ASSERT_FALSE(gerador->GetParar());
    for (const auto& [chave, renumerada] :
         std::initializer_list<std::pair<int, bool>>{{6000, false}, {6001, true}, {6002, true}, {6003, false}})
        EXPECT_EQ(Linha(QStringLiteral("SELECT SEQ_SAGRES IS NOT NULL AND SEQ_SAGRES <> 7 FROM CONDIA_TCE "
                                       "WHERE DB = 1 AND SEQUENCIA = %1")
                            .arg(chave)),
                  renumerada ? "b:true" : "b:false")
            << chave;
}

// A line of the month that cannot take a number (no account, an account of no
// chart of its client, no key) loses the one it held, whatever the numbering
// gives its neighbours; the other client's lines keep theirs.
TEST_F(Renumeracao2026, ALineThatCannotBeNumberedLosesItsOldNumber)
{
    struct Caso {
        const char* rotulo;
        int db;
        const char* sequencia;
        const char* conta;
        const char* numero; // after the run: "nova", "vazia" or "mantida"
    };
    const Caso casos[] = {
        {"NUMERADA", 1, "7000", "'21881010100000000'", "nova"},
        {"SEM CONTA", 1, "7001", "NULL", "vazia"},
        {"FORA DO PLANO", 1, "7002", "'77777770000000000'", "vazia"},
        {"PLANO DO OUTRO", 1, "7003", "'99999990000000000'", "vazia"},
        {"SEM CHAVE", 1, "NULL", "'21881010100000000'", "vazia"},
        {"OUTRO CLIENTE", 2, "7004", "'99999990000000000'", "mantida"},
    };
    QString linhas = QStringLiteral(
        "INSERT INTO CONPLA_TCE (DB, BALCO, TIPO, GRUPO) VALUES (2, '99999990000000000', 'A', 'P');");
    for (const Caso& c : casos)
        linhas += QStringLiteral("INSERT INTO CONDIA_TCE (DB, SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, DISCRI, IE, "
                                 "EVENTO, CHAVE, SEQ_SAGRES) VALUES (%1, %2, 1, %3, '2026-03-10', 1.00, 0, '%4', 10, "
                                 "'9.9-99', 77, 7);")
                      .arg(c.db)
                      .arg(QLatin1String(c.sequencia), QLatin1String(c.conta), QLatin1String(c.rotulo));
    Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/movimentos.sql")) + linhas);
    Roda(QStringLiteral("03"), {kMovimento});
    ASSERT_FALSE(gerador->GetParar());
    for (const Caso& c : casos)
        EXPECT_EQ(Linha(QStringLiteral("SELECT CASE WHEN SEQ_SAGRES IS NULL THEN 'vazia' WHEN SEQ_SAGRES = 7 "
                                       "THEN 'mantida' ELSE 'nova' END FROM CONDIA_TCE WHERE DISCRI = '%1'")
                            .arg(QLatin1String(c.rotulo))),
                  std::string("'") + c.numero + "'")
            << c.rotulo;
}

// Events that differ only by trailing blanks are other entries for the
// numbering, though the database compares them as equal: each line below is
// an entry of its own, numbered in the lines' order.
TEST_F(Renumeracao2026, EventsDifferingByTrailingBlanksAreEntriesOfTheirOwn)
{
    QString linhas;
    int sequencia = 8000;
    for (const char* evento : {"9.9-98", "9.9-98 ", "9.9-98", "9.9-98  "})
        linhas += LinhaDoDiario(sequencia++, "2026-03-25", evento, 88, "BRANCOS");
    Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/movimentos.sql")) + linhas);
    Roda(QStringLiteral("03"), {kMovimento});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Linha(QStringLiteral("SELECT LIST(N.SEQ_SAGRES - F.PRIMEIRO, ',') FROM (SELECT SEQ_SAGRES FROM CONDIA_TCE "
                                   "WHERE DB = 1 AND SEQUENCIA BETWEEN 8000 AND 8003 ORDER BY SEQUENCIA) N CROSS JOIN "
                                   "(SELECT SEQ_SAGRES AS PRIMEIRO FROM CONDIA_TCE WHERE DB = 1 AND SEQUENCIA = 8000) F")),
              "'0,1,2,3'");
}
