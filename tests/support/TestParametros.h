#pragma once
// The start-up modules of the parameter windows over a fresh copy of the test
// schema with the parameter fixture rows, in partition 1, the user MARIA, and
// a recorder answering message boxes.
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Platform.h"
#include "RecordingUi.h"
#include "TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

inline QString LeFixture(const QString& relativo)
{
    QFile f(QStringLiteral(MIRVA_FIXTURES_DIR "/") + relativo);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

struct AmbienteParametros {
    QTemporaryDir exeDir;
    std::unique_ptr<TestDatabase> db;
    TDM dm;
    TDmFD dmFD{&dm};
    RecordingUi ui;

    // `extra` runs after the fixture rows (a constraint, more rows). The demo
    // database instead: its rows, then the reports' columns and rows, as the demo loads them.
    explicit AmbienteParametros(const QString& extra = {}, bool demo = false)
    {
        Platform::SetExecutableDirForTests(exeDir.path() + QLatin1Char('/'));
        const QString linhas = demo ? LeFixture(QStringLiteral("demo-data.sql")) + QLatin1Char('\n') +
                                          LeFixture(QStringLiteral("relatorios/esquema.sql")) + QLatin1Char('\n') +
                                          LeFixture(QStringLiteral("relatorios/demo.sql"))
                                    : LeFixture(QStringLiteral("relatorios/esquema.sql")) + QLatin1Char('\n') +
                                          LeFixture(QStringLiteral("parametros/dados.sql"));
        db = std::make_unique<TestDatabase>(linhas + QLatin1Char('\n') + extra);
        db->Configure(dm.Conexao);
        dm.Conexao.BeforeConnect = nullptr;
        dm.Conexao.Open();
        dm.CadCli = std::make_unique<TCadCli>(&dm.Conexao, 1);
        DM = &dm;
        db->Configure(dmFD.FDCnx);
        dmFD.FDCnx.BeforeConnect = nullptr;
        dmFD.FDCnx.AfterConnect = nullptr;
        DmFD = &dmFD;
        BaseDados::SessaoNomeUsuario = QStringLiteral("MARIA");
    }
    ~AmbienteParametros()
    {
        dmFD.FDCnx.Close();
        dm.CadCli.reset();
        dm.Conexao.Close();
        DmFD = nullptr;
        DM = nullptr;
        BaseDados::SessaoNomeUsuario.clear();
        Platform::SetExecutableDirForTests(QString());
    }

    QStringList noBanco(const QString& sql)
    {
        auto c = db->Connect();
        return Linhas(*c, sql);
    }
    QStringList auditoria() { return noBanco(QStringLiteral("SELECT ACAO, TABELA, LOG FROM LOG_DB ORDER BY PK_LOG_DB")); }
};

// The texts of one column of a grid's model, top to bottom.
#include <QAbstractItemModel>
inline QStringList Coluna(const QAbstractItemModel* m, int coluna)
{
    QStringList t;
    for (int r = 0; r < m->rowCount(); ++r)
        t << m->index(r, coluna).data().toString();
    return t;
}
inline QStringList Titulos(const QAbstractItemModel* m)
{
    QStringList t;
    for (int c = 0; c < m->columnCount(); ++c)
        t << m->headerData(c, Qt::Horizontal).toString();
    return t;
}
