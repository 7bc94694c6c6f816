#include "uDm_Gerador.h"

#include <gtest/gtest.h>

// The oldest layout's generator is its own class on the era chain.
TEST(EraAntiga, GeneratorOfTheOldestLayout)
{
    EXPECT_FALSE(TdmGerador::GruposPlano().empty());
}
