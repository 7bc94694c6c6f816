// The budget-change files of the 2021 layout (gerador2021/registros.sql: one
// decree of September moving lines of every credit kind).
#include "Gerador2021Fixture.h"
#include "../2022/Linhas2022.h"

namespace {
const QString kLei = QStringLiteral("AlteracaoLei.xml");
const QString kAlteracao = QStringLiteral("AlteracaoOrcamentaria.xml");

// The fixture's movements of entity 1 as "entry kind resource value".
const QStringList kMovimentos = {
    // A line without appropriation nor credit kind is no ordinary line.
    QStringLiteral("6101  1.0010 100.00"),
    // A link the court's table lacks takes the unlinked resource.
    QStringLiteral("6102 03 001000000 200.00"),
    QStringLiteral("6103 18 001000000 300.00"),
    QStringLiteral("6104 16 001000000 50.00"),
    QStringLiteral("6105 07 001000000 400.00"),
    QStringLiteral("6106 03 001000000 500.00"),
    QStringLiteral("6107 01 001000000 60.00"),
    QStringLiteral("6108 05 001000000 70.00"),
    QStringLiteral("6109 09 001000000 80.00"),
    // A line whose credit kind is not stated is no ordinary line either.
    QStringLiteral("6110  001000000 90.00"),
    QStringLiteral("6112 13 001000000 5.00"),
    QStringLiteral("6113  001000000 6.00"),
};
} // namespace

class Alteracoes2021 : public Gerador2021Fixture {};

// The kind of each movement, its resource as the court's code of the line's
// link, in the bimester, the first year-end remittance (the chosen entity)
// and the last one (every entity); another client's decree never.
TEST_F(Alteracoes2021, KindsAndResourcesOfTheChanges)
{
    struct Caso {
        const char* codigo;
        QStringList movimentos;
    };
    const Caso casos[] = {
        {"05", kMovimentos},
        {"07", kMovimentos},
        {"08", [] {
             QStringList m = QStringList(kMovimentos) << QStringLiteral("6111 03 001000000 110.00");
             m.sort();
             return m;
         }()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Prepara();
        Roda(QString::fromLatin1(c.codigo), {kAlteracao, kLei});
        ASSERT_FALSE(gerador->GetParar());
        QStringList linhas = Linhas(Escrito(kAlteracao), QStringLiteral("AlteracaoOrcamentaria"),
                                    {"numeroAlteracao", "tipoAlteracao", "idRecursoVinculado", "valorAlteracao"});
        linhas.sort();
        EXPECT_EQ(linhas, c.movimentos);
        // The decree's law once, though it changed the lines of two entities.
        EXPECT_EQ(Valores(Escrito(kLei), QStringLiteral("AlteracaoLei"), QStringLiteral("numeroLeiAlteracao")),
                  QStringList{QStringLiteral("7.100/2021")});
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), std::vector<std::string>{});
    }
}
