// The exercise years demo.sh offers: the years whose layout this program
// generates, a word in Portuguese for the years whose layout is not built
// yet, the usage line for anything else.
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
        {"2021", 2,
            "demo: o leiaute SICAP do exercício 2021 ainda não foi construído; a demonstração abre os exercícios "
            "2023, 2025, 2026.\n"},
        {"2019", 2,
            "demo: o leiaute SICAP do exercício 2019 ainda não foi construído; a demonstração abre os exercícios "
            "2023, 2025, 2026.\n"},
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
            EXPECT_TRUE(r.erros.contains(QStringLiteral("[--ano 2023|2025|2026]"))) << r.erros.toStdString();
        } else {
            EXPECT_EQ(r.erros, QString::fromUtf8(c.erros));
        }
        // Only a year the demo opens gets its database's rows.
        EXPECT_EQ(r.saida.contains(QStringLiteral("INSERT INTO CADCLI")), c.codigo == 0);
    }
}
