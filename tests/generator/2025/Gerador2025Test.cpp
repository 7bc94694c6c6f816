#include "Gerador2025Fixture.h"

#include "EraSicap.h"
#include "PlanoEra.h"

class Gerador2025 : public Gerador2025Fixture {};

// The driver where the 2025 run differs from the 2026 one: the folders and
// the number of files of each code (the progress total).
TEST_F(Gerador2025, FoldersAndProgressPerCode)
{
    Prepara();
    struct Caso {
        const char* codigo;
        const char* pasta;
        int total;
    };
    const Caso casos[] = {{"00", "ORC_INICIAL", 15}, {"05", "MES052025", 30}, {"13", "MES132025", 23}, {"14", "MES142025", 19}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ui.boxes.clear();
        Roda(QString::fromLatin1(c.codigo), {});
        // No file chosen: every builder passes, and the run still ends well,
        // leaving no folder it made for nothing.
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com sucesso!")});
        EXPECT_EQ(gerador->GetPathXML(), saida + QLatin1Char('/') + QLatin1String(c.pasta) + QLatin1Char('/'));
        EXPECT_EQ(barra.total, c.total);
        EXPECT_EQ(barra.partes, c.total);
        EXPECT_EQ(Situacoes(), std::vector<std::string>{});
        EXPECT_FALSE(QDir(saida).exists());
    }

    // A folder that was there before the run stays, empty or not.
    ASSERT_TRUE(QDir().mkpath(saida + QStringLiteral("/MES052025")));
    Roda(QStringLiteral("05"), {});
    EXPECT_TRUE(QDir(saida + QStringLiteral("/MES052025")).exists());
    ASSERT_TRUE(QDir(saida).removeRecursively());
    // A run that writes a file keeps the folders it made for it.
    Roda(QStringLiteral("05"), {QStringLiteral("Orgao.xml")});
    EXPECT_EQ(ArquivosEscritos(saida + QStringLiteral("/MES052025")), QStringList{QStringLiteral("Orgao.xml")});
}

// The plan, the record tables and the window's list agree: every file of the
// window is written by some code, each at most once per code, each plain
// column fits its element. The only layout files no 2025 code writes are the
// record types the module declares for the older runs.
TEST(Era2025, PlanLayoutAndWindowAgree)
{
    EXPECT_EQ(ConfereEra(TdmGerador2025::GruposPlano(), TACP2021::Layouts(), ArquivosSicap(QStringLiteral("2025"))),
              (QStringList{QStringLiteral("DeclaracaoPublicacaoRGF.xml of the layout is in no plan row"),
                           QStringLiteral("DeclaracaoPublicacaoRREO.xml of the layout is in no plan row"),
                           QStringLiteral("PpaLoa.xml of the layout is in no plan row")}));
}
