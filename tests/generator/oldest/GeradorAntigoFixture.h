#pragma once
// The oldest generator on the 2025 fixture moved to an exercise of its layout
// (2019 unless told), with the 2021 layout's tables and rows
// (tests/fixtures/gerador2021/*.sql) and then the oldest layout's
// (tests/fixtures/geradorantigo/*.sql). The databases of these exercises are
// single-client installations: unless told otherwise the database is turned
// into one of client 1 alone without the partition structure. Expected files
// are looked up in geradorantigo, gerador2021, then along the 2022 chain.
#include "../2022/Gerador2022Fixture.h"
#include "ArquivosDoPlano.h"
#include "EraSicap.h"
#include "UDMAcp.h"
#include "uDm_Gerador.h"

class GeradorAntigoFixture : public Gerador2022Fixture {
protected:
    explicit GeradorAntigoFixture(int exercicio = 2019, bool particionada = false)
        : Gerador2022Fixture(
              exercicio, &TdmGerador::New, {QStringLiteral("geradorantigo"), QStringLiteral("gerador2021")})
    {
        semParticao = !particionada;
    }

    TdmGerador& Gerador() { return GeradorComo<TdmGerador>(); }

    // The assets, movements and commitments of the older asset file
    // (gerador2022/patrimonio.sql, of 2021) moved into the fixture's exercise,
    // without the columns and table it adds: geradorantigo/patrimonio.sql
    // has added them.
    QString AtivosDoLeiauteAntigo() const
    {
        QStringList linhas =
            MoveAnos(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2022/patrimonio.sql")), Deslocamento() + 4)
                .split(QLatin1Char('\n'));
        linhas.removeIf([](const QString& l) {
            return l.startsWith(QLatin1String("ALTER TABLE ")) || l.startsWith(QLatin1String("CREATE TABLE "));
        });
        return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    // A whole remittance of 2019 with every file of the layout chosen, on the
    // whole fixture (each revenue code once in the plan, the journal locked,
    // the collection goals written): every file byte for byte against its
    // expected one (the run's own in remessa/<codigo>, then the one every
    // whole run shares in remessa/comum, where this layout differs; else
    // along the chain, `pastas2025` first among the 2025 folders), its status
    // rows and its error log (remessa/<codigo>/situacoes.txt and log.txt);
    // `extra` runs after the fixture is loaded.
    void ConfereRemessa(const QString& codigo, const QStringList& pastas2025 = {}, const QString& extra = {})
    {
        PreparaTodasAreas(QStringLiteral("DELETE FROM RECTAB A WHERE EXISTS (SELECT 1 FROM RECTAB B WHERE B.DB = A.DB "
                                         "AND B.CODRE = A.CODRE AND B.RDB$DB_KEY < A.RDB$DB_KEY);") +
            DiarioTravado() + AtivosDoLeiauteAntigo() + extra);
        EscreveMetas({{"1", "1500000.00"}, {"3", "1450000.10"}, {"6", "-50000"}, {"8", "77"}});
        Roda(codigo, ArquivosSicap(QStringLiteral("antigo")));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        const QString remessa = QStringLiteral("remessa/") + codigo;
        ConfereArquivosDaRemessa(codigo,
            ArquivosEscritosDoCodigo(TdmGerador::GruposPlano(), TACP::Layouts(), codigo.toInt()),
            QStringList{remessa} + pastas2025);
    }
};
