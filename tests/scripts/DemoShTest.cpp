// The exercise years demo.sh offers: one per layout era, every one of which
// this program generates; the usage line for anything else.
#include "DemoSh.h"

#include <gtest/gtest.h>

namespace {
struct CasoAno {
    const char* ano;
    int codigo;
    const char* erros; // the whole error output; "usage" for the usage line
};
} // namespace

TEST(DemoSh, AnswersEachExerciseYear)
{
    const CasoAno casos[] = {
        {"2026", 0, ""},
        {"2025", 0, ""},
        {"2023", 0, ""},
        {"2021", 0, ""},
        {"2019", 0, ""},
        {"2024", 2, "usage"},
        {"20250", 2, "usage"},
        {"ano", 2, "usage"},
        {"", 2, "usage"},
    };
    for (const CasoAno& c : casos) {
        SCOPED_TRACE(c.ano);
        const SaidaDemo r = RodaDemoSh({QStringLiteral("--ano"), QString::fromLatin1(c.ano)});
        EXPECT_EQ(r.codigo, c.codigo);
        if (QLatin1String(c.erros) == QLatin1String("usage")) {
            EXPECT_TRUE(r.erros.startsWith(QStringLiteral("usage: "))) << r.erros.toStdString();
            EXPECT_TRUE(r.erros.contains(QStringLiteral("[--ano 2019|2021|2023|2025|2026]"))) << r.erros.toStdString();
        } else {
            EXPECT_EQ(r.erros, QString::fromUtf8(c.erros));
        }
        // Only a year the demo opens gets its database's rows.
        EXPECT_EQ(r.saida.contains(QStringLiteral("INSERT INTO CADCLI")), c.codigo == 0);
    }
}

// The demo of an exercise up to 2020 is a single-client database from before
// the partitions: its partition table goes and its script number is an older
// one; the later exercises keep both.
TEST(DemoSh, OlderExercisesOpenWithoutPartitions)
{
    struct Caso {
        const char* ano;
        bool semParticao;
    };
    for (const Caso& c : {Caso{"2019", true}, Caso{"2021", false}, Caso{"2023", false}}) {
        SCOPED_TRACE(c.ano);
        const QString linhas = RodaDemoSh({QStringLiteral("--ano"), QString::fromLatin1(c.ano)}).saida;
        EXPECT_EQ(linhas.contains(QStringLiteral("INSERT INTO TABDB")), !c.semParticao);
        EXPECT_EQ(linhas.contains(QStringLiteral("DROP TABLE TABDB;")), c.semParticao);
        EXPECT_EQ(linhas.contains(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 15000;")), c.semParticao);
    }
}
