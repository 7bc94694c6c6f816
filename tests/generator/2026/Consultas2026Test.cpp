// Every query of every builder, for every remittance code, opens against the
// fixture database, and every plain column of a file is a column its query
// gives: a column or table the schema lacks fails here, not in a run.
#include "ConsultasEra.h"
#include "GeradorFixture.h"
#include "uDm_Gerador2026.h"

namespace {
class Consultas2026 : public GeradorFixture {
protected:
    Consultas2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}
    void AbreTodas();
};
} // namespace

TEST_F(Consultas2026, EveryBuildersQueriesOpenForEveryCode)
{
    AbreTodas();
}

// An older database without the partition structure, where a partition
// condition or DB join written by hand fails.
TEST_F(Consultas2026, EveryBuildersQueriesOpenForEveryCodeWithoutPartitions)
{
    semParticao = true;
    AbreTodas();
}

void Consultas2026::AbreTodas()
{
    Prepara();
    TdmGerador2026& g = GeradorComo<TdmGerador2026>();
    g.SetAno(QStringLiteral("2026"));
    g.SetEntidade(QStringLiteral("1"));
    g.EmpresaReceita = QStringLiteral("1");
    g.UnidadeReceita = QStringLiteral("0100");
    QStringList semConsulta;
    const int abertas = AbreConsultasDoPlano(g, *dm, TdmGerador2026::GruposPlano(), semConsulta);
    EXPECT_GT(abertas, 300);
    // The fiscal goals read a file, not a query.
    EXPECT_EQ(semConsulta, (QStringList{QStringLiteral("MetasFiscaisAnexoI")}));
}
