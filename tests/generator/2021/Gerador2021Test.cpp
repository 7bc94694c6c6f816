#include "Gerador2021Fixture.h"

#include "EraSicap.h"
#include "PlanoEra.h"
#include "QtPrinters.h"
#include "UDMAcp2021.h"
#include "uDm_Gerador2021.h"

#include <gtest/gtest.h>

// The plan, the record tables and the window's list agree; the layout files
// no code writes are the record types of other eras, and the window lists the
// departments file for every layout from 2021 on, which this one never writes.
TEST(Era2021, PlanLayoutAndWindowAgree)
{
    EXPECT_EQ(ConfereEra(TdmGerador2021::GruposPlano(), TACP2021::Layouts(), ArquivosSicap(QStringLiteral("2021")))
                  .join(QLatin1Char('\n')),
        (QStringList{QStringLiteral("DeclaracaoPublicacaoRGF.xml of the layout is in no plan row"),
            QStringLiteral("DeclaracaoPublicacaoRREO.xml of the layout is in no plan row"),
            QStringLiteral("Departamento.xml of the layout is in no plan row"),
            QStringLiteral("Departamento.xml of the window's list is in no plan row"),
            QStringLiteral("PpaLoa.xml of the layout is in no plan row")})
            .join(QLatin1Char('\n')));
}

class Gerador2021 : public Gerador2021Fixture {};

// The fixture opens the 2021 generator on its exercise, before any run.
TEST_F(Gerador2021, FixtureOpensOnTheExercise)
{
    Prepara();
    EXPECT_EQ(Gerador().Bim, QString());
}
