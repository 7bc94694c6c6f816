#include "Platform.h"
#include "QtPrinters.h"
#include "SemNovasThreads.h"
#include "TestArquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

TEST(PlatformTest, LocalSeparatorIsTheSystemsOwn)
{
#ifdef _WIN32
    EXPECT_EQ(Platform::LocalSeparator(), QLatin1Char('\\'));
#else
    EXPECT_EQ(Platform::LocalSeparator(), QLatin1Char('/'));
#endif
}

TEST(PlatformTest, EnvironmentVariableIsEmptyWhenUnset)
{
    qputenv("MIRVA_PLATFORM_TEST_VAR", "valor com acentuação");
    EXPECT_EQ(Platform::EnvironmentVariable(QStringLiteral("MIRVA_PLATFORM_TEST_VAR")),
              QStringLiteral("valor com acentuação"));
    qunsetenv("MIRVA_PLATFORM_TEST_VAR");
    EXPECT_EQ(Platform::EnvironmentVariable(QStringLiteral("MIRVA_PLATFORM_TEST_VAR")), QString());
}

TEST(PlatformTest, ExecutableDirIsTheProgramsFolderUnlessATestOverridesIt)
{
    const QString real = Platform::ExecutableDir();
    EXPECT_TRUE(real.endsWith(Platform::LocalSeparator())) << real.toStdString();
    EXPECT_EQ(QFileInfo(Platform::ExecutablePath()).absolutePath() + QLatin1Char('/'), QDir::fromNativeSeparators(real));

    QTemporaryDir tmp;
    Platform::SetExecutableDirForTests(tmp.path());
    EXPECT_EQ(Platform::ExecutableDir(), QDir::toNativeSeparators(tmp.path()) + Platform::LocalSeparator());
    Platform::SetExecutableDirForTests(QString());
    EXPECT_EQ(Platform::ExecutableDir(), real);
}

TEST(PlatformTest, HostAndUserNamesAreKnown)
{
    EXPECT_FALSE(Platform::HostName().isEmpty());
    EXPECT_FALSE(Platform::OsUserName().isEmpty());
}

// Large blocks, from the reserve or not: aligned, each its own memory, and
// still served when several threads take and give them back at once, and in
// a child process forked while the reserve's thread may be at work.
TEST(PlatformTest, LargeBlocksAreAlignedAndNeverHandedOutTwice)
{
    using Platform::AlocaBlocoGrande;
    using Platform::LiberaBlocoGrande;
    constexpr size_t kTamanhos[] = {1, Platform::TamanhoBlocoGrande, Platform::TamanhoBlocoReservado,
                                    Platform::TamanhoBlocoReservado - 100, Platform::TamanhoBlocoReservado + 1};
    auto rodada = [&](unsigned char marca) {
        // More blocks than the reserve holds, all alive at once.
        std::vector<std::pair<unsigned char*, size_t>> blocos;
        for (int i = 0; i < 3 * int(Platform::ReservaBlocosGrandes); ++i)
            for (const size_t n : kTamanhos) {
                auto* p = static_cast<unsigned char*>(AlocaBlocoGrande(n));
                if (reinterpret_cast<std::uintptr_t>(p) % Platform::TamanhoBlocoGrande != 0)
                    return false;
                std::memset(p, marca + i, n);
                blocos.emplace_back(p, n);
            }
        bool ok = true;
        int i = 0;
        for (auto [p, n] : blocos) {
            const auto esperado = static_cast<unsigned char>(marca + i++ / int(std::size(kTamanhos)));
            ok = ok && p[0] == esperado && p[n - 1] == esperado && p[n / 2] == esperado;
            LiberaBlocoGrande(p);
        }
        return ok;
    };
    EXPECT_TRUE(rodada(1));
    std::vector<std::thread> threads;
    std::atomic<int> falhas{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 5; ++k)
                if (!rodada(static_cast<unsigned char>(40 * t + k)))
                    ++falhas;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(falhas.load(), 0);
#ifndef _WIN32
    // The reserve's thread was just asked for more: the child must not wait for it.
    void* p = AlocaBlocoGrande(Platform::TamanhoBlocoReservado);
    const pid_t filho = ::fork();
    if (filho == 0)
        ::_exit(rodada(7) && rodada(9) ? 0 : 1);
    ASSERT_GT(filho, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(filho, &status, 0), filho);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    LiberaBlocoGrande(p);
#endif
}

namespace {
QByteArray Conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Every file of the folder, hidden ones included.
QStringList Arquivos(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The writer's tests run twice: with files that have no name until they are
// complete, and as on a file system without them, where the file has a
// hidden name while it is written.
class ArquivoSeguro : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Platform::SetUnnamedFilesForTests(GetParam()); }
    void TearDown() override { Platform::SetUnnamedFilesForTests(true); }
};

std::string NomeModo(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "SemNome" : "NomeOculto";
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Modos, ArquivoSeguro, ::testing::Bool(), NomeModo);

// A write that cannot finish (here a file-size limit, as a full disk would)
// leaves the earlier file whole, no temporary file, and the program alive.
TEST_P(ArquivoSeguro, FailedWriteLeavesThePreviousFileWhole)
{
    QTemporaryDir tmp;
    const QString alvo = tmp.filePath(QStringLiteral("MIRVAPARAM.INI"));
    ASSERT_TRUE(Platform::GravaArquivo(alvo, "[KIRVA]\r\nCAMINHO=/srv\r\n"));
    QString erro;
    {
        LimiteTamanhoArquivo limite(8);
        EXPECT_FALSE(Platform::GravaArquivo(alvo, QByteArray(4096, 'x'), &erro));
    }
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(Conteudo(alvo), QByteArray("[KIRVA]\r\nCAMINHO=/srv\r\n"));
    EXPECT_EQ(Arquivos(tmp.path()), QStringList{QStringLiteral("MIRVAPARAM.INI")});

    // Nor can a missing folder be written into.
    EXPECT_FALSE(Platform::GravaArquivo(tmp.filePath(QStringLiteral("nada/x.xml")), "x", &erro));
}

// A symbolic link in place of the file is replaced, its target left alone, and
// the new file gets ordinary permissions whatever the target had.
TEST_P(ArquivoSeguro, WriteReplacesASymbolicLinkWithAnOrdinaryFile)
{
    QTemporaryDir tmp;
    const QString alvoLink = tmp.filePath(QStringLiteral("segredo.sh"));
    {
        QFile f(alvoLink);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QFile::setPermissions(alvoLink, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString arquivo = tmp.filePath(QStringLiteral("Orgao.xml"));
    ASSERT_TRUE(QFile::link(alvoLink, arquivo));

    const mode_t antiga = ::umask(022);
    EXPECT_TRUE(Platform::GravaArquivo(arquivo, "<Sicap/>"));
    ::umask(antiga);

    EXPECT_EQ(Conteudo(alvoLink), QByteArray("#!/bin/sh\n"));
    const QFileInfo info(arquivo);
    EXPECT_FALSE(info.isSymLink());
    EXPECT_EQ(Conteudo(arquivo), QByteArray("<Sicap/>"));
    struct stat st{};
    ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
    EXPECT_EQ(Arquivos(tmp.path()), (QStringList{QStringLiteral("Orgao.xml"), QStringLiteral("segredo.sh")}));

    // An ordinary file in its place is replaced the same way.
    EXPECT_TRUE(Platform::GravaArquivo(arquivo, "<Sicap versao=\"2\"/>"));
    EXPECT_EQ(Conteudo(arquivo), QByteArray("<Sicap versao=\"2\"/>"));
    EXPECT_EQ(Arquivos(tmp.path()), (QStringList{QStringLiteral("Orgao.xml"), QStringLiteral("segredo.sh")}));
}

// A file written in many pieces, past the point where the disk is asked to
// start writing while the rest is made, holds every byte in order; a limit
// reached after that point still fails the write and leaves no file.
TEST_P(ArquivoSeguro, LargeFileWrittenInPiecesKeepsEveryByte)
{
    QTemporaryDir tmp;
    const QString alvo = tmp.filePath(QStringLiteral("MovimentoContabil.xml"));
    QByteArray esperado;
    {
        Platform::TArquivoSeguro arquivo(alvo);
        ASSERT_TRUE(arquivo.Abre());
        for (int i = 0; i < 23; ++i) {
            const QByteArray pedaco(700 * 1024 + i, char('a' + i));
            ASSERT_TRUE(arquivo.Grava(pedaco.constData(), pedaco.size()));
            esperado += pedaco;
        }
        ASSERT_TRUE(arquivo.Confirma());
    }
    EXPECT_EQ(Conteudo(alvo), esperado);

    const QString outro = tmp.filePath(QStringLiteral("Empenho.xml"));
    {
        LimiteTamanhoArquivo limite(9 << 20);
        Platform::TArquivoSeguro arquivo(outro);
        ASSERT_TRUE(arquivo.Abre());
        bool falhou = false;
        for (int i = 0; i < 12 && !falhou; ++i)
            falhou = !arquivo.Grava(esperado.constData(), 1 << 20);
        EXPECT_TRUE(falhou);
    }
    EXPECT_EQ(Arquivos(tmp.path()), QStringList{QStringLiteral("MovimentoContabil.xml")});
}

#ifndef _WIN32
// Blocks handed to the file's writing thread and direct writes land in the
// order they were given, past the points where the thread starts write-back
// and syncs, and the buffers come back to be filled again. Where the system
// refuses the thread, the blocks are written at once, in the same order, and
// the thread takes over once it can be had.
TEST_P(ArquivoSeguro, BlocksWrittenInTheBackgroundKeepTheirOrderWithDirectWrites)
{
    for (const bool recusada : {false, true}) {
        SCOPED_TRACE(recusada ? "thread refused for the first blocks" : "thread");
        QTemporaryDir tmp;
        const QString alvo = tmp.filePath(QStringLiteral("MovimentoContabil.xml"));
        QByteArray esperado;
        int devolvidos = 0;
        {
            Platform::TArquivoSeguro arquivo(alvo);
            ASSERT_TRUE(arquivo.Abre());
            std::optional<SemNovasThreads> recusa;
            if (recusada) {
                recusa.emplace();
                ASSERT_TRUE(recusa->Recusa());
            }
            for (int i = 0; i < 60; ++i) {
                if (i == 30)
                    recusa.reset();
                QByteArray bloco = arquivo.BlocoLivre();
                devolvidos += !bloco.isNull();
                const qsizetype n = 700 * 1024 + i;
                bloco.resize(n + 100); // only the first n bytes are the block's
                std::memset(bloco.data(), 'a' + i % 26, size_t(bloco.size()));
                esperado += bloco.left(n);
                ASSERT_TRUE(arquivo.GravaAoFundo(std::move(bloco), n));
                if (i % 10 == 9) {
                    const QByteArray direto(1000 + i, char('0' + i / 10));
                    ASSERT_TRUE(arquivo.Grava(direto));
                    esperado += direto;
                }
            }
            ASSERT_TRUE(arquivo.Confirma());
        }
        EXPECT_EQ(Conteudo(alvo), esperado);
        EXPECT_GT(devolvidos, 0);
        EXPECT_EQ(Arquivos(tmp.path()), QStringList{QStringLiteral("MovimentoContabil.xml")});
    }
}

// A write that fails in the background is answered by a later call and
// leaves no file; a file given up with blocks still waiting leaves none
// either, and the earlier file stays whole in both cases.
TEST_P(ArquivoSeguro, ABackgroundWriteThatFailsOrIsDiscardedLeavesThePreviousFile)
{
    QTemporaryDir tmp;
    const QString alvo = tmp.filePath(QStringLiteral("Empenho.xml"));
    ASSERT_TRUE(Platform::GravaArquivo(alvo, "da remessa anterior"));
    {
        LimiteTamanhoArquivo limite(9 << 20);
        Platform::TArquivoSeguro arquivo(alvo);
        ASSERT_TRUE(arquivo.Abre());
        bool falhou = false;
        for (int i = 0; i < 40 && !falhou; ++i)
            falhou = !arquivo.GravaAoFundo(QByteArray(1 << 20, 'x'), 1 << 20);
        if (!falhou)
            falhou = !arquivo.Confirma();
        EXPECT_TRUE(falhou);
        EXPECT_FALSE(arquivo.Erro().isEmpty());
    }
    EXPECT_EQ(Conteudo(alvo), QByteArray("da remessa anterior"));
    {
        Platform::TArquivoSeguro arquivo(alvo);
        ASSERT_TRUE(arquivo.Abre());
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(arquivo.GravaAoFundo(QByteArray(1 << 20, 'y'), 1 << 20));
        // Given up here: the destructor drops what is still queued.
    }
    EXPECT_EQ(Conteudo(alvo), QByteArray("da remessa anterior"));
    EXPECT_EQ(Arquivos(tmp.path()), QStringList{QStringLiteral("Empenho.xml")});
}
#endif

#ifndef _WIN32
#include <QProcess>

// A program killed (SIGKILL) in the middle of a file write. With a file
// without a name nothing is left behind; with a hidden name the partial file
// stays until the folder's hidden partial files are swept, which leaves every
// other file alone. The earlier file is whole either way.
TEST_P(ArquivoSeguro, AWriteKilledHalfwayLeavesTheEarlierFileAndNothingVisible)
{
    QTemporaryDir tmp;
    const QString alvo = tmp.filePath(QStringLiteral("Empenho.xml"));
    ASSERT_TRUE(Platform::GravaArquivo(alvo, "da remessa anterior"));

    QProcess escritor;
    escritor.start(QStringLiteral(MIRVA_ESCRITOR_INTERROMPIDO),
                   {alvo, GetParam() ? QStringLiteral("semnome") : QStringLiteral("oculto")});
    ASSERT_TRUE(escritor.waitForStarted(10000));
    QByteArray saida;
    while (!saida.contains('\n') && escritor.waitForReadyRead(30000))
        saida += escritor.readAllStandardOutput();
    ASSERT_EQ(saida, QByteArray("gravando\n")) << escritor.readAllStandardError().toStdString();
    escritor.kill();
    ASSERT_TRUE(escritor.waitForFinished(30000));
    EXPECT_EQ(escritor.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(Conteudo(alvo), QByteArray("da remessa anterior"));
    const QStringList deixados = Arquivos(tmp.path());
    if (GetParam()) {
        EXPECT_EQ(deixados, QStringList{QStringLiteral("Empenho.xml")});
        return;
    }
    ASSERT_EQ(deixados.size(), 2) << deixados.join(QLatin1Char(' ')).toStdString();
    const QString parcial = deixados[0];
    EXPECT_TRUE(parcial.startsWith(QStringLiteral(".Empenho.xml."))) << parcial.toStdString();
    EXPECT_TRUE(Platform::EhParcialOculto(parcial));
    EXPECT_GE(QFileInfo(tmp.filePath(parcial)).size(), 3 << 20);

    // Only the hidden partial files go; names that merely look alike stay.
    const QStringList outros = {QStringLiteral(".parcial"), QStringLiteral(".Empenho.parcial"),
                                QStringLiteral("Empenho.xml.x.parcial"), QStringLiteral(".config")};
    for (const QString& nome : outros)
        ASSERT_TRUE(Platform::GravaArquivo(tmp.filePath(nome), "x"));
    EXPECT_EQ(Platform::RemoveParciaisOcultos(tmp.path()), 1);
    QStringList esperados = outros;
    esperados << QStringLiteral("Empenho.xml");
    esperados.sort();
    EXPECT_EQ(Arquivos(tmp.path()), esperados);
}
#endif

// The name lookup runs on a thread so that its wait is bounded; where the
// system refuses that thread the lookup is made in place and the probe
// answers the same.
TEST(SondaTcp, AnswersTheSameWhenTheLookupThreadIsRefused)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const quint16 semNinguem = fechado.serverPort();
    fechado.close();
    for (const bool recusada : {false, true}) {
        SCOPED_TRACE(recusada ? "thread refused" : "thread");
        std::optional<SemNovasThreads> recusa;
        if (recusada) {
            recusa.emplace();
            ASSERT_TRUE(recusa->Recusa());
        }
        EXPECT_EQ(Platform::SondaTcp(QStringLiteral("localhost"), servidor.serverPort(), 30000),
            Platform::TAtendimentoTcp::Atende);
        EXPECT_EQ(
            Platform::SondaTcp(QStringLiteral("localhost"), semNinguem, 30000), Platform::TAtendimentoTcp::Recusa);
    }
}
