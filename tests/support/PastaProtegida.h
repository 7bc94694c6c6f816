#pragma once
// A folder the test's user cannot write, as the program folder of a
// system-wide installation is. An ordinary user gets it by the folder's mode;
// root, who writes any folder, by a read-only bind mount, which a test makes
// only in a mount namespace of its own (support/montagem-propria.sh says so
// with MIRVA_TESTE_MONTAGEM_PROPRIA=1, and the mount goes with the process).
#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <sys/mount.h>
#include <sys/stat.h>

class PastaProtegida {
public:
    explicit PastaProtegida(const QString& pasta)
        : m_pasta(QFile::encodeName(pasta))
    {
        ::chmod(m_pasta.constData(), 0555);
        if (!Gravavel())
            return;
        if (qgetenv("MIRVA_TESTE_MONTAGEM_PROPRIA") != "1") {
            motivo = QStringLiteral("root writes any folder: this case runs as root under support/montagem-propria.sh");
            return;
        }
        m_montada = ::mount(m_pasta.constData(), m_pasta.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (!m_montada ||
            ::mount(nullptr, m_pasta.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0 ||
            Gravavel())
            motivo = QStringLiteral("the folder could not be made read-only here");
    }
    ~PastaProtegida()
    {
        if (m_montada)
            ::umount2(m_pasta.constData(), MNT_DETACH);
        ::chmod(m_pasta.constData(), 0755);
    }
    PastaProtegida(const PastaProtegida&) = delete;
    PastaProtegida& operator=(const PastaProtegida&) = delete;

    // Empty when the folder is closed to this user; else why it is not.
    QString motivo;

private:
    bool Gravavel() const
    {
        QTemporaryFile teste(QFile::decodeName(m_pasta) + QStringLiteral("/protegida-XXXXXX"));
        return teste.open();
    }

    QByteArray m_pasta;
    bool m_montada = false;
};

// The user's data folder (where the program keeps what it cannot keep beside
// itself) in `pasta` while this lives, not in the home of whoever runs the test.
class DadosDoUsuario {
public:
    explicit DadosDoUsuario(const QString& pasta) { qputenv("XDG_DATA_HOME", QFile::encodeName(pasta)); }
    ~DadosDoUsuario()
    {
        if (m_antigo.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_antigo);
    }
    DadosDoUsuario(const DadosDoUsuario&) = delete;
    DadosDoUsuario& operator=(const DadosDoUsuario&) = delete;

private:
    QByteArray m_antigo = qgetenv("XDG_DATA_HOME");
};
