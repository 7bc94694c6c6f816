#pragma once
// Runs one of scripts/ with bash and waits for it: its exit code, output and
// error output, for the tests of what the scripts do.
#include <QProcess>
#include <QString>
#include <QStringList>

struct SaidaScript {
    int codigo = -1; // the exit code; -1 when the script did not end by itself
    QString saida;
    QString erros;
};

// `ambiente` adds to (or replaces in) this process's environment.
inline SaidaScript RodaScript(const QString& script, const QStringList& argumentos, const QProcessEnvironment& ambiente)
{
    QProcess p;
    QProcessEnvironment todo = QProcessEnvironment::systemEnvironment();
    todo.insert(ambiente);
    p.setProcessEnvironment(todo);
    p.start(QStringLiteral("bash"),
        QStringList{QStringLiteral(MIRVA_FIXTURES_DIR "/../../scripts/") + script} + argumentos);
    SaidaScript r;
    if (!p.waitForFinished(120000)) {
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
