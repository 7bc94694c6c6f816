#pragma once
// scripts/demo.sh in the mode that checks its arguments, writes the demo
// database's rows and ends (MIRVA_DEMO_SQL=1): nothing is built or started.
// Tests load the demo database from it, so they see what the demo loads.
#include <QProcess>
#include <QString>
#include <QStringList>

struct SaidaDemo {
    int codigo = -1; // the exit code; -1 when the script did not end by itself
    QString saida;
    QString erros;
};

inline SaidaDemo RodaDemoSh(const QStringList& argumentos)
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("MIRVA_DEMO_SQL"), QStringLiteral("1"));
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(MIRVA_FIXTURES_DIR "/../../scripts/demo.sh")} + argumentos);
    SaidaDemo r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    if (p.exitStatus() == QProcess::NormalExit)
        r.codigo = p.exitCode();
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The rows of the demo database of an exercise, loaded after the test schema.
inline QString LinhasDaDemo(const QString& ano)
{
    return RodaDemoSh({QStringLiteral("--ano"), ano}).saida;
}
