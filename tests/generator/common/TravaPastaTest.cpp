#include "SemNovasThreads.h"
#include "TravaPasta.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {
// A lock file as another workstation's run leaves it, last renewed
// `minutos` ago.
void LockDeOutraEstacao(const QString& arquivo, int minutos)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("4242\nmirva\nestacao-7\n");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutos), QFileDevice::FileModificationTime));
}
} // namespace

// Another workstation's lock holds the folder while it is renewed and is
// taken over once it has not been for the stated time; the refusal names the
// workstation, its process and how long ago the lock was renewed.
TEST(TravaPasta, AnotherWorkstationsLockHoldsUntilItGoesStale)
{
    struct Caso {
        int minutos;
        bool tomada;
        QString idade;
    };
    const Caso casos[] = {
        {0, false, QStringLiteral("menos de um minuto")},
        {1, false, QStringLiteral("1 minuto")},
        {9, false, QStringLiteral("9 minutos")},
        {11, true, {}},
        {60 * 24 * 30, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.minutos);
        QTemporaryDir tmp;
        const QString pasta = tmp.filePath(QStringLiteral("MES032026"));
        LockDeOutraEstacao(pasta + QStringLiteral(".lock"), c.minutos);
        TTravaPasta trava(pasta);
        QString mensagem;
        EXPECT_EQ(trava.Trava(mensagem), c.tomada) << mensagem.toStdString();
        if (c.tomada) {
            trava.Libera();
            EXPECT_FALSE(QFile::exists(pasta + QStringLiteral(".lock")));
            continue;
        }
        EXPECT_EQ(mensagem, QStringLiteral("A pasta %1 está sendo usada por outra geração de arquivos (processo 4242 em "
                                           "estacao-7, reserva renovada há %2). Aguarde o fim dela ou escolha outro "
                                           "local. Uma reserva que deixa de ser renovada por 10 minutos é desfeita.")
                                .arg(QDir::toNativeSeparators(pasta), c.idade));
        EXPECT_TRUE(QFile::exists(pasta + QStringLiteral(".lock")));
    }
}

// While a run holds the folder its lock is renewed, so a long run is never
// taken for an abandoned one; a second run is refused meanwhile.
TEST(TravaPasta, AHeldLockIsRenewedUntilReleased)
{
    TTravaPasta::SetRenovacaoForTests(std::chrono::milliseconds(20));
    QTemporaryDir tmp;
    const QString pasta = tmp.filePath(QStringLiteral("MES032026"));
    const QString arquivo = pasta + QStringLiteral(".lock");
    {
        TTravaPasta trava(pasta);
        QString mensagem;
        ASSERT_TRUE(trava.Trava(mensagem)) << mensagem.toStdString();
        const QDateTime antiga = QDateTime::currentDateTime().addSecs(-3600);
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(antiga, QFileDevice::FileModificationTime));
        }
        const QDeadlineTimer prazo(30000);
        while (QFileInfo(arquivo).lastModified().secsTo(QDateTime::currentDateTime()) > 60 && !prazo.hasExpired())
            std::this_thread::yield();
        EXPECT_LE(QFileInfo(arquivo).lastModified().secsTo(QDateTime::currentDateTime()), 60);

        TTravaPasta segunda(pasta);
        EXPECT_FALSE(segunda.Trava(mensagem));
        EXPECT_TRUE(mensagem.startsWith(QStringLiteral("A pasta "))) << mensagem.toStdString();
    }
    EXPECT_FALSE(QFile::exists(arquivo));
    TTravaPasta::SetRenovacaoForTests(std::chrono::milliseconds(0));
}

// Without a thread to renew it the lock would be taken over in the middle of
// a long run: the folder is not held, and the user is told that memory is
// short and which file could not be kept.
TEST(TravaPasta, ALockThatCannotBeRenewedIsNotTaken)
{
    QTemporaryDir tmp;
    const QString pasta = tmp.filePath(QStringLiteral("MES032026"));
    const QString arquivo = pasta + QStringLiteral(".lock");
    TTravaPasta trava(pasta);
    QString mensagem;
    {
        SemNovasThreads recusa;
        ASSERT_TRUE(recusa.Recusa());
        EXPECT_FALSE(trava.Trava(mensagem));
    }
    EXPECT_EQ(mensagem,
        QStringLiteral("Memória insuficiente para reservar a pasta %1 para a geração: a reserva "
                       "(arquivo %2) não pode ser mantida. Feche outros programas e tente novamente.")
            .arg(QDir::toNativeSeparators(pasta), QDir::toNativeSeparators(arquivo)));
    EXPECT_FALSE(QFile::exists(arquivo));
    // Once the thread can be had, the folder is held as usual.
    ASSERT_TRUE(trava.Trava(mensagem)) << mensagem.toStdString();
    EXPECT_TRUE(QFile::exists(arquivo));
}
