// Every query of every 2022 builder, for every remittance code, opens against
// the fixture with all its areas' rows, with and without the partition
// structure.
#include "ConsultasEra.h"
#include "Gerador2022Fixture.h"

class Consultas2022 : public Gerador2022Fixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Consultas2022, EveryBuildersQueriesOpenForEveryCode)
{
    semParticao = GetParam();
    PreparaTodasAreas();
    TdmGerador2022& g = Gerador();
    g.SetAno(QStringLiteral("2023"));
    g.SetEntidade(QStringLiteral("1"));
    g.EmpresaReceita = QStringLiteral("1");
    g.UnidadeReceita = QStringLiteral("0100");
    QStringList semConsulta;
    EXPECT_GT(AbreConsultasDoPlano(g, *dm, TdmGerador2022::GruposPlano(), semConsulta), 0);
    // The fiscal goals read a file, not a query.
    EXPECT_EQ(semConsulta, QStringList{QStringLiteral("MetasFiscaisAnexoI")});
}

INSTANTIATE_TEST_SUITE_P(Gerador, Consultas2022, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("SemParticao") : std::string("Particionada");
});
