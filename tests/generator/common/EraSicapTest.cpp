/*
 * Checks that EraSicap picks the era from the exercise and, in 2021, the remittance code, and that
 * ArquivosSicap gives each era's file count and an empty list for an unknown era.
 */
#include "EraSicap.h"

#include <gtest/gtest.h>

// The era follows the exercise, and in 2021 the remittance code too.
TEST(EraSicap, EraOfEachExerciseAndItsFiles)
{
    struct Caso {
        int exercicio;
        int referencia;
        const char* era;
        qsizetype arquivos;
    };
    // The year 2021 splits at reference 4: reference 3 is still antigo. Years after the last era,
    // such as 2031, stay in 2026 with its 41 files.
    const Caso casos[] = {
        {2019, 5, "antigo", 36}, {2020, 0, "antigo", 36}, {2021, 3, "antigo", 36}, {2021, 4, "2021", 37},
        {2022, 0, "2022", 37},   {2024, 8, "2022", 37},   {2025, 14, "2025", 37},  {2026, 0, "2026", 41},
        {2031, 1, "2026", 41},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.exercicio) + "/" + std::to_string(c.referencia));
        const QString era = EraSicap(c.exercicio, c.referencia);
        EXPECT_EQ(era, QString::fromLatin1(c.era));
        EXPECT_EQ(ArquivosSicap(era).size(), c.arquivos);
    }
    EXPECT_TRUE(ArquivosSicap(QStringLiteral("2025")).contains(QStringLiteral("ContaDisponibilidade.xml")));
    EXPECT_TRUE(ArquivosSicap(QStringLiteral("2026")).contains(QStringLiteral("AtivoFinanceiro.xml")));
    EXPECT_TRUE(ArquivosSicap(QStringLiteral("desconhecida")).isEmpty());
}
