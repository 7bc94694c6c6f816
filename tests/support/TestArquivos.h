#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// A file's bytes; empty when it cannot be read.
inline QByteArray LeBytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString LeTexto(const QString& caminho) { return QString::fromUtf8(LeBytes(caminho)); }

// A file under tests/fixtures.
inline QByteArray Fixture(const QString& relativo) { return LeBytes(QStringLiteral(MIRVA_FIXTURES_DIR "/") + relativo); }
