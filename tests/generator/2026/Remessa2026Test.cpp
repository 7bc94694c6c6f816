// Whole remittances of the 2026 layout: every file of the plan chosen, on one
// fixture that holds rows for all of them.
#include "GeradorFixture.h"
#include "uDm_Gerador2026.h"

#include "EraSicap.h"
#include "DataPacket.h"
#include "Intercept.Tclientdataset.h"

#include <cstdlib>

namespace {
QStringList TodosOsArquivos()
{
    return ArquivosSicap(EraSicap(2026, 1));
}
} // namespace

class Remessa2026 : public GeradorFixture {
protected:
    Remessa2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}
};

TEST_F(Remessa2026, Dump)
{
    const QString raiz = QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/");
    // Written into MIRVA_DUMP/<code>/ (the sub-folders must exist): a helper for
    // working out the expected files, not a check.
    Prepara(LeTexto(raiz + QStringLiteral("despesa.sql")) + LeTexto(raiz + QStringLiteral("movimentos.sql")) +
            LeTexto(raiz + QStringLiteral("balancos.sql")) + LeTexto(raiz + QStringLiteral("remessa.sql")));
    {
        TClientDataSet cds;
        cds.AddField(QStringLiteral("COD"), TFieldType::ftString, 1);
        cds.AddField(QStringLiteral("DESCRICAO"), TFieldType::ftString, 40);
        cds.AddField(QStringLiteral("VCRRA"), TFieldType::ftString, 20);
        cds.CreateDataSet();
        for (const auto& [cod, valor] : std::vector<std::pair<const char*, const char*>>{{"7", "2500,5"}, {"1", "1500000"}, {"9", "77"}, {"1", "999"}})
            cds.AppendRecord({QString::fromLatin1(cod), QStringLiteral("meta"), QString::fromLatin1(valor)});
        EscreveArquivo(base + QStringLiteral("ARQ2026/LDOMETAS.XML"), WriteDataPacket(cds));
    }
    const char* destino = std::getenv("MIRVA_DUMP");
    if (!destino)
        GTEST_SKIP() << "MIRVA_DUMP names the folder that receives the written files";
    for (const char* c : {"00", "03", "05", "13", "14"}) {
        Roda(QString::fromLatin1(c), TodosOsArquivos());
        const QString pasta = gerador->GetPathXML();
        for (const QString& a : ArquivosEscritos(pasta))
            QFile::copy(pasta + a, QString::fromUtf8(destino) + QLatin1Char('/') + QString::fromLatin1(c) + QLatin1Char('/') + a);
        for (const auto& s : Situacoes())
            std::printf("%s: %s\n", c, s.c_str());
        QFile::copy(pastaExe + QStringLiteral("LOG_MIRVA.XML"), QString::fromUtf8(destino) + QLatin1Char('/') + QString::fromLatin1(c) + QStringLiteral("/LOG_MIRVA.XML"));
        QFile::remove(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
    }
}
