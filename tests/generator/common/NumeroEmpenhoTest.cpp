// The commitment number every expense file writes, by the client's numbering
// mode and the era's padding of the parts a mode leaves out.
#include "BaseDados.h"
#include "GeradorTeste.h"

#include <gtest/gtest.h>

TEST(NumeroEmpenho, YearMonthAndNumberByModeAndEra)
{
    TDM dm;
    struct Caso {
        const char* era;
        const char* modo;
        TValue ano;
        TValue mes;
        qint64 numero;
        const char* esperado;
    };
    const Caso casos[] = {
        {"2025", "M", qint64(2025), qint64(3), 123, "2025030000123"},
        {"2025", "N", qint64(2025), qint64(3), 123, "0000000000123"},
        {"2025", "Z", qint64(2025), qint64(3), 123, "0020250000123"},
        {"2025", "", qint64(2025), qint64(3), 123, "0020250000123"},
        // Eight digits and more make the text longer than the element: the first 13 remain.
        {"2025", "M", qint64(2025), qint64(3), 12345678, "2025031234567"},
        {"2025", "M", qint64(2025), TValue(), 5, "2025000000005"},
        // From 2022 back the parts a mode leaves out are zeros.
        {"2022", "M", qint64(2025), qint64(3), 123, "2025030000123"},
        {"2022", "N", qint64(2025), qint64(3), 123, "0000000000123"},
        {"2022", "Z", qint64(2025), qint64(3), 123, "2025000000123"},
        // A commitment without a year: the newer layouts pad the number to its
        // width, the bimonthly ones send the parts as they join.
        {"2025", "M", TValue(), qint64(3), 123, "0000030000123"},
        {"2022", "M", TValue(), qint64(3), 123, "030000123"},
        {"2022", "N", TValue(), qint64(3), 123, "0000000000123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.era) + " " + c.modo + " " + std::to_string(c.numero));
        TGeradorTeste g{dm, RegrasEra(QString::fromLatin1(c.era))};
        g.MIRVA_NEMPG_ENVIO = QString::fromLatin1(c.modo);
        EXPECT_EQ(g.NumeroEmpenho(c.ano, c.mes, c.numero), QLatin1String(c.esperado));
    }
}
