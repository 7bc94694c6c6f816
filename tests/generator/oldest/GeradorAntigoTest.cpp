#include "GeradorAntigoFixture.h"

#include "EraSicap.h"
#include "PlanoEra.h"
#include "QtPrinters.h"
#include "UDMAcp.h"
#include "uDm_Gerador.h"

#include <gtest/gtest.h>

// The plan, the record tables and the window's list agree; the layout files
// no code writes are the record types of other eras.
TEST(EraAntiga, PlanLayoutAndWindowAgree)
{
    EXPECT_EQ(ConfereEra(TdmGerador::GruposPlano(), TACP::Layouts(), ArquivosSicap(QStringLiteral("antigo")))
                  .join(QLatin1Char('\n')),
        (QStringList{QStringLiteral("DeclaracaoPublicacaoRGF.xml of the layout is in no plan row"),
            QStringLiteral("DeclaracaoPublicacaoRREO.xml of the layout is in no plan row"),
            QStringLiteral("PpaLoa.xml of the layout is in no plan row")})
            .join(QLatin1Char('\n')));
}

class GeradorAntigo : public GeradorAntigoFixture {};

// The fixture opens the oldest generator on a single-client database of 2019.
TEST_F(GeradorAntigo, FixtureOpensOnASingleClientDatabase)
{
    Prepara();
    EXPECT_EQ(Gerador().Bim, QString());
}
