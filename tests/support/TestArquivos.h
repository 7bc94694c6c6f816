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

#ifndef _WIN32
#include <sys/resource.h>

// For its lifetime no file of this process can grow past `bytes`: a full disk
// without a disk. The limit is a soft one and is put back afterwards.
class LimiteTamanhoArquivo {
public:
    explicit LimiteTamanhoArquivo(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        rlimit novo = m_antes;
        novo.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteTamanhoArquivo() { setrlimit(RLIMIT_FSIZE, &m_antes); }
    LimiteTamanhoArquivo(const LimiteTamanhoArquivo&) = delete;
    LimiteTamanhoArquivo& operator=(const LimiteTamanhoArquivo&) = delete;

private:
    rlimit m_antes{};
};
#endif
