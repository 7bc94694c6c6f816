// Every query of every 2025 builder, for every remittance code, opens against
// the 2025 fixture with all its areas' rows.
#include "ConsultasEra.h"
#include "Gerador2025Fixture.h"

namespace {
class Consultas2025 : public Gerador2025Fixture {
protected:
    void AbreTodas();
};
} // namespace

TEST_F(Consultas2025, EveryBuildersQueriesOpenForEveryCode)
{
    AbreTodas();
}

// An older database without the partition structure, where a partition
// condition or DB join written by hand fails.
TEST_F(Consultas2025, EveryBuildersQueriesOpenForEveryCodeWithoutPartitions)
{
    semParticao = true;
    AbreTodas();
}

void Consultas2025::AbreTodas()
{
    PreparaTodasAreas();
    TdmGerador2025& g = Gerador();
    g.SetAno(QStringLiteral("2025"));
    g.SetEntidade(QStringLiteral("1"));
    g.EmpresaReceita = QStringLiteral("1");
    g.UnidadeReceita = QStringLiteral("0100");
    QStringList semConsulta;
    AbreConsultasDoPlano(g, *dm, TdmGerador2025::GruposPlano(), semConsulta);
    // The fiscal goals read a file, not a query.
    EXPECT_TRUE(semConsulta.isEmpty() || semConsulta == QStringList{QStringLiteral("MetasFiscaisAnexoI")}) << semConsulta.join(u' ').toStdString();
}
