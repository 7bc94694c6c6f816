#pragma once
// The 2025 generator on the 2025 fixture database: the shared rows of
// gerador2025/dados.sql plus the rows of the areas a test names (files beside
// it), and the expected files of tests/fixtures/gerador2025/<folder>/.
#include "EsperadosGerador.h"
#include "GeradorFixture.h"
#include "uDm_Gerador2025.h"

#include <initializer_list>

inline QByteArray Esperado2025(const QString& codigo, const QString& arquivo)
{
    return EsperadoDaEra(QStringLiteral("gerador2025"), codigo, arquivo);
}

class Gerador2025Fixture : public GeradorFixture {
protected:
    Gerador2025Fixture() : GeradorFixture(&TdmGerador2025::New, "2025", MIRVA_FIXTURES_DIR "/gerador2025/dados.sql") {}

    // Every 2025 database also holds what a run of a period checks for before
    // it writes (gerador2025/verificacoes.sql: the entities' trial balances and
    // closing entries), so a run of any code reaches its files; it is loaded
    // here and is not named as an area.
    void Prepara(const QString& extra = {}, bool viaServidor = false)
    {
        GeradorFixture::Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2025/verificacoes.sql")) +
                                    QLatin1Char('\n') + extra,
                                viaServidor);
    }

    // The journal lines the fixture numbers: partition, line, number.
    std::vector<std::string> Numeros()
    {
        return Coluna(QStringLiteral("SELECT DB, SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE WHERE SEQUENCIA IS NOT NULL "
                                     "ORDER BY DB, SEQUENCIA"));
    }

    // The fixture with the rows of the named areas ("catalogo" reads
    // gerador2025/catalogo.sql) and then a case's own changes.
    void PreparaAreas(std::initializer_list<const char*> areas, const QString& extra = {}, bool viaServidor = false)
    {
        QString sql;
        for (const char* area : areas)
            sql += LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2025/%1.sql").arg(QLatin1String(area))) +
                QLatin1Char('\n');
        Prepara(sql + extra, viaServidor);
    }

    // The fixture with every area's rows (the files beside dados.sql, by name).
    void PreparaTodasAreas(const QString& extra = {})
    {
        QString sql;
        const QDir pasta(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2025"));
        for (const QString& arquivo : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            if (arquivo != QLatin1String("dados.sql"))
                sql += LeTexto(pasta.filePath(arquivo)) + QLatin1Char('\n');
        Prepara(sql + extra);
    }

    TdmGerador2025& Gerador() { return GeradorComo<TdmGerador2025>(); }

    QString PastaDoCodigo(const QString& codigo) const
    {
        return codigo == QLatin1String("00") ? saida + QStringLiteral("/ORC_INICIAL/")
                                             : saida + QStringLiteral("/MES") + codigo + QStringLiteral("2025/");
    }
};
