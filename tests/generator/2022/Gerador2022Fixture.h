#pragma once
// The 2022 generator on the 2025 fixture moved to an earlier exercise: the
// same two clients and rows, every year of them taken back by the same number
// of years (2025 becomes the exercise). Expected files are looked up along
// the era chain: tests/fixtures/gerador2022/<folder>/ first, where this layout
// differs, then the 2025 file of the same content (its years moved alike).
#include "EsperadosGerador.h"
#include "GeradorFixture.h"
#include "MoveAnos.h"
#include "uDm_Gerador2022.h"

#include <QRegularExpression>

#include <initializer_list>

// The 2025 folders whose files a 2022 code shares: the budget is the budget,
// the first bimester starts the year as January does, the others are periods
// as a month is, and the year-end remittances cover the year as "13" and
// "14" do.
inline QStringList PastasDe2025(const QString& codigo)
{
    const QStringList periodo{QStringLiteral("mes"), QStringLiteral("comum")};
    if (codigo == QLatin1String("00"))
        return {codigo, QStringLiteral("comum")};
    if (codigo == QLatin1String("01"))
        return QStringList{codigo} + periodo;
    if (codigo == QLatin1String("07"))
        return QStringList{QStringLiteral("13")} + periodo;
    if (codigo == QLatin1String("08"))
        return QStringList{QStringLiteral("14")} + periodo;
    return periodo;
}

class Gerador2022Fixture : public GeradorFixture {
protected:
    // The exercise the 2022 fixture runs and its expected files are written for.
    static constexpr int kExercicio2022 = 2023;

    explicit Gerador2022Fixture(int exercicio = kExercicio2022)
        : Gerador2022Fixture(exercicio, &TdmGerador2022::New, {})
    {
    }

    // An older era's fixture: its generator, and the folders of the eras
    // between it and 2022, its own first: expected files are looked up in
    // this order before gerador2022, and every .sql of those folders runs
    // after the 2025 rows of every preparation (the eras' own tables and
    // rows, the newer era's first).
    Gerador2022Fixture(int exercicio, Fabrica fabrica, QStringList pastasEra)
        : GeradorFixture(std::move(fabrica), QByteArray::number(exercicio).constData(),
              MIRVA_FIXTURES_DIR "/gerador2025/dados.sql"),
          m_exercicio(exercicio), m_pastas(std::move(pastasEra) << QStringLiteral("gerador2022"))
    {
    }

    // The 2025 rows of `areas` (files of gerador2025, dados.sql and
    // verificacoes.sql always first), moved to the exercise, then a case's own
    // changes (written for the exercise).
    void PreparaAreas(std::initializer_list<const char*> areas, const QString& extra = {})
    {
        QString sql;
        for (const char* area : {"dados", "verificacoes"})
            sql += Le2025(QLatin1String(area));
        for (const char* area : areas)
            sql += Le2025(QLatin1String(area));
        PreparaScript(sql + LinhasDaEra() + extra);
    }
    void Prepara(const QString& extra = {}) { PreparaAreas({}, extra); }

    // Every area of the 2025 fixture.
    void PreparaTodasAreas(const QString& extra = {})
    {
        QString sql = Le2025(QStringLiteral("dados")) + Le2025(QStringLiteral("verificacoes"));
        const QDir pasta(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2025"));
        for (const QString& arquivo : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            if (arquivo != QLatin1String("dados.sql") && arquivo != QLatin1String("verificacoes.sql"))
                sql += MoveAnos(LeTexto(pasta.filePath(arquivo)), Deslocamento()) + QLatin1Char('\n');
        PreparaScript(sql + LinhasDaEra() + extra);
    }

    // The expected file of a code: the era's own (gerador<era>/<codigo>, then
    // gerador<era>/comum, era by era from the fixture's own to 2022; the 2022
    // files, written for its exercise, with their years moved to this
    // fixture's), else the 2025 one it shares, its years moved. `antes` and `antes2025` name
    // folders looked at first (a whole run's own).
    QByteArray Esperado(const QString& codigo, const QString& arquivo, const QStringList& antes = {},
        const QStringList& antes2025 = {}) const
    {
        for (const QString& era : m_pastas) {
            const QString raiz = QStringLiteral(MIRVA_FIXTURES_DIR "/") + era + QLatin1Char('/');
            for (const QString& pasta : antes + QStringList{codigo, QStringLiteral("comum")})
                if (QFile::exists(raiz + pasta + QLatin1Char('/') + arquivo))
                    return era == QLatin1String("gerador2022") && m_exercicio != kExercicio2022
                        ? MoveAnos(QString::fromLatin1(EsperadoEm(era, {pasta}, arquivo)), m_exercicio - kExercicio2022)
                              .toLatin1()
                        : EsperadoEm(era, {pasta}, arquivo);
        }
        const QByteArray de2025 = EsperadoEm(QStringLiteral("gerador2025"), antes2025 + PastasDe2025(codigo), arquivo);
        return MoveAnos(QString::fromLatin1(de2025), Deslocamento()).toLatin1();
    }

    // After a whole run of `codigo` with every file chosen: exactly
    // `esperados` written, each byte for byte against its expected one (the
    // run's own folder remessa/<codigo>, then remessa/comum, then along the
    // chain, `pastas2025` first among the 2025 folders), the status rows and
    // the error log against the run's own situacoes.txt and log.txt (in the
    // fixture's own era folder), and the progress bar full.
    void ConfereArquivosDaRemessa(const QString& codigo, const QStringList& esperados, const QStringList& pastas2025)
    {
        ASSERT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
        const QString remessa = QStringLiteral("remessa/") + codigo;
        const QStringList daRemessa{remessa, QStringLiteral("remessa/comum")};
        for (const QString& arquivo : esperados) {
            SCOPED_TRACE(arquivo.toStdString());
            EXPECT_EQ(Escrito(arquivo), QString::fromLatin1(Esperado(codigo, arquivo, daRemessa, pastas2025)));
        }
        const QString pasta =
            QStringLiteral(MIRVA_FIXTURES_DIR "/") + m_pastas.front() + QLatin1Char('/') + remessa + QLatin1Char('/');
        EXPECT_EQ(Situacoes(), LinhasDoArquivo(pasta + QStringLiteral("situacoes.txt")));
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), LinhasDoArquivo(pasta + QStringLiteral("log.txt")));
        EXPECT_EQ(barra.partes, barra.total);
    }

    TdmGerador2022& Gerador() { return GeradorComo<TdmGerador2022>(); }

    QString PastaDoCodigo(const QString& codigo) const
    {
        return codigo == QLatin1String("00")
            ? saida + QStringLiteral("/ORC_INICIAL/")
            : saida + QStringLiteral("/BIM") + codigo + QString::number(m_exercicio) + QLatin1Char('/');
    }

    int Deslocamento() const { return m_exercicio - 2025; }

private:
    // The .sql files of the eras' own folders before 2022, the newer era's
    // first (an older era's rows change its rows), each folder's by name.
    QString LinhasDaEra() const
    {
        QString sql;
        for (qsizetype i = m_pastas.size() - 2; i >= 0; --i) {
            const QDir pasta(QStringLiteral(MIRVA_FIXTURES_DIR "/") + m_pastas[i]);
            for (const QString& arquivo : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
                sql += LeTexto(pasta.filePath(arquivo)) + QLatin1Char('\n');
        }
        return sql;
    }

    QString Le2025(const QString& area) const
    {
        return MoveAnos(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2025/%1.sql").arg(area)), Deslocamento()) +
            QLatin1Char('\n');
    }

    int m_exercicio;
    QStringList m_pastas;
};
