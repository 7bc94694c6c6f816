// The catalogue, expense-item, resource, budget-law and planning files of the
// oldest layout on a single-client database of 2019 without the partition
// structure: the 2021 files on the oldest record tables, the registry's code
// always read as a number, and the budget's accounting accounts.
#include "GeradorAntigoFixture.h"
#include "MensagensGerador.h"
#include "../2021/OrcamentoInicial2021.h"

using namespace MensagensGerador;
using namespace MensagensGerador::ArquivosCatalogo;

class CatalogoAntigo : public ComOrcamentoInicial2021<GeradorAntigoFixture> {};

// A bimester's catalogue on the database without partitions (no statement
// may name a partition there): the files byte for byte, the status rows and
// the log; the resources are the registry's of the exercise year.
TEST_F(CatalogoAntigo, WritesTheCatalogueOfABimester)
{
    PreparaAreas({"catalogo"});
    Roda(QStringLiteral("03"), kCatalogo);
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(gerador->GetPathXML(), PastaDoCodigo(QStringLiteral("03")));
    for (const QString& arquivo : kCatalogo) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(Escrito(arquivo), QString::fromLatin1(Esperado(QStringLiteral("03"), arquivo)));
    }
    EXPECT_EQ(Situacoes(),
        (std::vector<std::string>{"InfoRemessa.xml | i:1 | 03º Bimestre | i:1",
            "RubricaDespesa.xml | i:1 | Relacional | i:11", "RecursoVinculado.xml | i:1 | Relacional | i:3",
            "ProjetoAtividade.xml | i:1 | Relacional | i:3", "Programa.xml | i:4 | Relacional | i:2",
            "SubFuncao.xml | i:1 | Relacional | i:3", "Funcao.xml | i:1 | Relacional | i:3",
            "UnidadeOrcamentaria.xml | i:0 | Relacional | i:2", "Orgao.xml | i:1 | Relacional | i:1"}));
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")),
        (std::vector<std::string>{kSemIdentificador, kSemObjetivo2, kSemPublico2}));
}

// The registry's code is read as a number whatever the client's exercise
// (the 2021 layout reads its digits from 2022 on).
TEST_F(CatalogoAntigo, ResourceCodeIsANumberForEveryExercise)
{
    for (const char* exercicio : {"2019", "2024"}) {
        SCOPED_TRACE(exercicio);
        PreparaAreas({"catalogo"},
            QStringLiteral("UPDATE CADCLI SET MEXER = '%1' WHERE DB = 1;").arg(QLatin1String(exercicio)));
        Roda(QStringLiteral("03"), {kRecurso});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(Valores(Escrito(kRecurso), QStringLiteral("RecursoVinculado"), QStringLiteral("idRecursoVinculado")),
            (QStringList{QStringLiteral("000000000"), QStringLiteral("001000000"), QStringLiteral("010010001")}));
    }
}

// The initial budget: the 2021 files with every appropriation carrying the
// account 52211010100000000 and a nine-character resource, and every
// budgeted revenue record, deductions included, the account 52111000000000000.
TEST_F(CatalogoAntigo, InitialBudgetRun) { ConfereOrcamentoInicial(); }
