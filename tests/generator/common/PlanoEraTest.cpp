// The plan type, the eras' rules rows and the partition routines of the
// framework.
#include "BaseDados.h"
#include "Exceptions.h"
#include "GeradorTeste.h"
#include "PlanoEra.h"
#include "RegrasEra.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {
// Both fields of every layout in these tests. The width 10 of nome is what the wider column in
// kLarga is checked against.
constexpr TCampoLayout kUm[] = {{.element = "id", .width = 4}, {.element = "nome", .width = 10}};
// Trabalho has no file, and ConfereEra reports nothing about it below, so a layout without a file
// need not appear in any plan row.
constexpr TTabelaLayout kLayouts[] = {
    {.table = "Um", .file = "Um.xml", .fields = kUm},
    {.table = "Dois", .file = "Dois.xml", .fields = kUm},
    {.table = "Tres", .file = "Tres.xml", .fields = kUm},
    {.table = "Trabalho", .file = nullptr, .fields = kUm},
};
// Declares nome with width 11, one more than the layout's 10, which produces the width message for
// Dois.
constexpr TColunaArquivo kLarga[] = {{"nome", "NOME", "S", 11}};
// The window's file list. A name here that no plan row writes is reported apart from the same gap
// in the layouts.
const QStringList kJanela{QStringLiteral("Um.xml"), QStringLiteral("Dois.xml"), QStringLiteral("Tres.xml")};
} // namespace

// Faixa includes both ends, and a range and a list holding the same codes compare equal.
TEST(PlanoEra, CodeSets)
{
    constexpr TCodigos faixa = TCodigos::Faixa(1, 6);
    constexpr TCodigos lista{7, 8};
    EXPECT_TRUE(faixa.Contem(1) && faixa.Contem(6));
    EXPECT_FALSE(faixa.Contem(0) || faixa.Contem(7) || faixa.Contem(-1) || faixa.Contem(40));
    EXPECT_TRUE(lista.Contem(7) && lista.Contem(8) && !lista.Contem(6));
    EXPECT_EQ(TCodigos::Faixa(13, 14), (TCodigos{13, 14}));
}

// A file may stand in two groups that run for different codes (the bimonthly
// eras write the journal in the bimester group and again in the seventh
// remittance's); one code writes it once, and every file is reached by some code.
TEST(PlanoEra, ConsistencyIsCheckedPerCode)
{
    const TArquivoPlano um[] = {{"Um", "Um"}};
    const TArquivoPlano umDois[] = {{"Um", "Um"}, {"Dois", "Dois", nullptr, kLarga}};
    const TArquivoPlano tres[] = {{"Tres", "Tres"}};
    // Um.xml sits in the 1..6 group and the 7 group. Those codes do not overlap, so no code writes
    // it twice, and certo yields no duplicate message.
    const TGrupoPlano certo[] = {
        {.codigos = TCodigos::Faixa(0, 8), .mudaTipo = true, .arquivos = tres},
        {.codigos = TCodigos::Faixa(1, 6), .arquivos = umDois},
        {.codigos = {7}, .arquivos = um},
    };
    // The only problem in certo is the column width: every layout file is reached and no code
    // repeats a file.
    EXPECT_EQ(ConfereEra(certo, kLayouts, kJanela), QStringList{QStringLiteral("Dois: element nome holds 10, not 11")});

    // Code 6 is in both Faixa(1, 6) and {6, 7}, so Um.xml is written twice for it. Dois is in no
    // group, which gives one message for the layout and one for the window's list.
    const TGrupoPlano repetido[] = {
        {.codigos = TCodigos::Faixa(0, 8), .arquivos = tres},
        {.codigos = TCodigos::Faixa(1, 6), .arquivos = um},
        {.codigos = {6, 7}, .arquivos = um},
    };
    // The list is compared whole, so the order is fixed: the layout and window gaps come first,
    // then the duplicate, whose code is printed with two digits.
    EXPECT_EQ(ConfereEra(repetido, kLayouts, kJanela),
              (QStringList{QStringLiteral("Dois.xml of the layout is in no plan row"),
                           QStringLiteral("Dois.xml of the window's list is in no plan row"),
                           QStringLiteral("Um: Um.xml is written twice for code 06")}));

    // Code 7 is in Faixa(0, 8) and {7} but not in Faixa(1, 6), so two files come back in group
    // order, Tres then Um. Code 9 is in no group.
    const auto arquivos = ArquivosDoCodigo(certo, 7);
    ASSERT_EQ(arquivos.size(), 2u);
    EXPECT_STREQ(arquivos[0]->metodo, "Tres");
    EXPECT_STREQ(arquivos[1]->metodo, "Um");
    EXPECT_TRUE(ArquivosDoCodigo(certo, 9).empty());
}

// Each era string maps to one row of rules. 2025 and 2026 use final remittances 13 and 14 and
// closing code 12, while 2022, 2021 and antigo use 07, 08 and 06 and fill the number parts with
// zeros. Only 2026 creates the cancelled file.
TEST(RegrasEra, OneRowPerEra)
{
    struct Caso {
        const char* era;
        const char* primeira;
        const char* ultima;
        const char* encerramento;
        const char* rastro;
        const char* mes;
        const char* ano;
        bool cancelado;
        bool desconhecido;
    };
    const Caso casos[] = {
        {"2026", "13", "14", "12", "--***** ", "", "", true, true},
        {"2025", "13", "14", "12", "--***** ", "", "", false, true},
        {"2022", "07", "08", "06", "***** ", "00", "0000", false, true},
        {"2021", "07", "08", "06", "***** ", "00", "0000", false, true},
        {"antigo", "07", "08", "06", "***** ", "00", "0000", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.era);
        const TRegrasEra& r = RegrasEra(QString::fromLatin1(c.era));
        EXPECT_EQ(r.PrimeiraRemessaFinal(), QLatin1String(c.primeira));
        EXPECT_EQ(r.UltimaRemessaFinal(), QLatin1String(c.ultima));
        EXPECT_EQ(r.CodigoEncerramento(), QLatin1String(c.encerramento));
        // The first and last final codes count as final remittances; the closing code does not.
        EXPECT_TRUE(r.RemessaFinal(QLatin1String(c.primeira)) && r.RemessaFinal(QLatin1String(c.ultima)));
        EXPECT_FALSE(r.RemessaFinal(QLatin1String(c.encerramento)));
        EXPECT_STREQ(r.rastroArquivo, c.rastro);
        EXPECT_STREQ(r.mesNempgForaModoM, c.mes);
        EXPECT_STREQ(r.anoNempgModoN, c.ano);
        EXPECT_EQ(r.criarArqCancelado, c.cancelado);
        EXPECT_EQ(r.codigoDesconhecidoPara, c.desconhecido);
    }
    const TPartesRecurso d = TPartesRecurso::DaLinha(QStringLiteral("D"), QStringLiteral("D"));
    // In 2022, as in 2025 and 2026, the five parts are joined with ||, and only the source code
    // gets the '0000' default when null.
    EXPECT_EQ(RegrasEra(QStringLiteral("2022")).CodigoRecurso(d, QString()),
              QStringLiteral("D.FONINDUSO || D.FONGRUPO || COALESCE(D.FONCODIGO, '0000') || D.VINGRUPO || D.VINCODIGO"));
    // In 2021 the code comes instead from a FIRST 1 subquery on VINCODIGO matching the link parts,
    // with the extra condition appended to its WHERE as given.
    EXPECT_EQ(RegrasEra(QStringLiteral("2021")).CodigoRecurso(d, QStringLiteral(" AND V.DB = D.DB")),
              QStringLiteral("(SELECT FIRST 1 V.VINCULO_TCE FROM VINCODIGO V WHERE V.VINGRUPO = D.VINGRUPO "
                             "AND V.VINCODIGO = D.VINCODIGO AND V.DB = D.DB)"));
    // The source parts of one row and the link of another; parts with their defaults.
    const TPartesRecurso ba = TPartesRecurso::DaLinha(QStringLiteral("B"), QStringLiteral("A"));
    // With aliases B and A, the source parts are read from B and the link parts from A. The 2021
    // subquery uses only the link parts, so B never appears in it.
    EXPECT_EQ(RegrasEra(QStringLiteral("2026")).CodigoRecurso(ba, QString()),
              QStringLiteral("B.FONINDUSO || B.FONGRUPO || COALESCE(B.FONCODIGO, '0000') || A.VINGRUPO || A.VINCODIGO"));
    EXPECT_EQ(RegrasEra(QStringLiteral("2021")).CodigoRecurso(ba, QStringLiteral(" AND V.DB = A.DB")),
              QStringLiteral("(SELECT FIRST 1 V.VINCULO_TCE FROM VINCODIGO V WHERE V.VINGRUPO = A.VINGRUPO "
                             "AND V.VINCODIGO = A.VINCODIGO AND V.DB = A.DB)"));
    const TPartesRecurso padrao{QStringLiteral("COALESCE(D.FONINDUSO, '1')"), QStringLiteral("D.FONGRUPO"),
                                QStringLiteral("D.FONCODIGO"), QStringLiteral("D.VINGRUPO"), QStringLiteral("D.VINCODIGO")};
    // Parts built by hand are used as given: the COALESCE around FONINDUSO passes through, and
    // only the third part has the '0000' default added.
    EXPECT_EQ(RegrasEra(QStringLiteral("2025")).CodigoRecurso(padrao, QString()),
              QStringLiteral("COALESCE(D.FONINDUSO, '1') || D.FONGRUPO || COALESCE(D.FONCODIGO, '0000') || D.VINGRUPO || "
                             "D.VINCODIGO"));
    EXPECT_THROW(RegrasEra(QStringLiteral("1999")), EProgrammingError);
}

namespace {
// Two clients' entities, or an older database of one client whose tables have no partition column.
const char* const kParticionada = "INSERT INTO VERSAO VALUES (20000);\n"
                                  "INSERT INTO CADCLI (DB, MEXER) VALUES (1, '2021');\n"
                                  "INSERT INTO CADCLI (DB, MEXER) VALUES (2, '2021');\n"
                                  "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME) VALUES (1, 1, 'PREFEITURA');\n"
                                  "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME) VALUES (2, 1, 'OUTRO CLIENTE');\n";
// A lower VERSAO, a CADCLI row without DB, and TABEMPRESA with its DB column dropped, so this
// database has no partition column.
const char* const kAntiga = "INSERT INTO VERSAO VALUES (15000);\n"
                            "INSERT INTO CADCLI (MEXER) VALUES ('2020');\n"
                            "ALTER TABLE TABEMPRESA DROP DB;\n"
                            "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');\n";
} // namespace

// The same query text, written through the routines, reads one client's rows
// on a partitioned database and runs on an older one without the column.
TEST(Particao, RoutinesWriteThePartitionOnlyWhereTheDatabaseHasOne)
{
    // The same generator calls run on both databases, and the query must return a single row
    // either way.
    for (const bool particionada : {true, false}) {
        SCOPED_TRACE(particionada ? "partitioned" : "older database");
        TestDatabase db(QString::fromLatin1(particionada ? kParticionada : kAntiga));
        TDM dm;
        // Clears the data module's connect hook, so the connection takes the test database's
        // settings from Configure.
        dm.Conexao.BeforeConnect = nullptr;
        db.Configure(dm.Conexao);
        dm.DataModuleCreate();
        dm.CadCli->refreshConnection(1);
        TGeradorTeste g{dm, RegrasEra(QStringLiteral("2021"))};
        EXPECT_EQ(g.Particionada(), particionada);
        EXPECT_EQ(g.MesmoDB(QStringLiteral("B"), QStringLiteral("A")),
                  particionada ? QStringLiteral(" AND B.DB = A.DB") : QString());
        // The generator's own CodigoRecurso passes the DB tie into the 2021 subquery only on a
        // partitioned database.
        EXPECT_EQ(g.CodigoRecurso(QStringLiteral("A")).contains(QLatin1String("V.DB = A.DB")), particionada);
        // On the partitioned data, EMPRESA 1 exists under DB 1 and DB 2, so the bare self-join
        // gives four rows. MesmoDB cuts them to two, and FiltraDB with WHERE leaves the one
        // PREFEITURA row.
        const QString texto = QStringLiteral("SELECT B.NOME FROM TABEMPRESA A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
                              g.MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
                              g.FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"));
        EXPECT_EQ(Linhas(dm.Conexao, texto), QStringList{QStringLiteral("PREFEITURA")});
    }
}

// From 2022 back a document number keeps its zeros where 2025 and 2026 leave the part out.
TEST(RegrasEra, DocumentNumberPartsFollowTheEra)
{
    TDM dm;
    // Each case is era, mode, expected month and expected year. For 2026, mode M keeps both parts,
    // N drops both, and an empty mode keeps only the year. For 2022 the dropped parts become 00
    // and 0000, matching mesNempgForaModoM and anoNempgModoN in the era rows above.
    const std::tuple<const char*, const char*, const char*, const char*> casos[] = {
        {"2026", "M", "03", "2026"}, {"2026", "N", "", ""},     {"2026", "", "", "2026"},
        {"2022", "M", "03", "2026"}, {"2022", "N", "00", "0000"}, {"2022", "", "00", "2026"},
    };
    for (const auto& [era, modo, mes, ano] : casos) {
        TGeradorTeste g{dm, RegrasEra(QString::fromLatin1(era))};
        g.MIRVA_NEMPG_ENVIO = QString::fromLatin1(modo);
        EXPECT_EQ(g.RETORNA_MES_NEMPG(QStringLiteral("03")), QString::fromLatin1(mes)) << era << modo;
        EXPECT_EQ(g.RETORNA_ANO_NEMPG(QStringLiteral("2026")), QString::fromLatin1(ano)) << era << modo;
    }
}
