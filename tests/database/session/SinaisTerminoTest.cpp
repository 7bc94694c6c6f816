#include "BaseDados.h"
#include "SinaisTermino.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {
volatile std::sig_atomic_t g_anterior = 0;
void AnteriorRecebeu(int sinal)
{
    g_anterior = sinal;
}
} // namespace

// The cancel is set by the handler itself, so a run that never reaches the
// event loop stops too; the quit request waits for the main thread and comes
// once per signal; the handlers found at start are given back at the end.
TEST(SinaisTermino, CancelAtOnceQuitRequestOnTheMainThreadHandlersGivenBack)
{
    struct sigaction anterior{}, salvo{};
    anterior.sa_handler = AnteriorRecebeu;
    sigemptyset(&anterior.sa_mask);
    ASSERT_EQ(::sigaction(SIGTERM, &anterior, &salvo), 0);
    BaseDados::CancelaGeracao = false;
    std::vector<int> pedidos;
    {
        TSinaisTermino termino([&pedidos](int s) { pedidos.push_back(s); });
        EXPECT_EQ(TSinaisTermino::SinalRecebido(), 0);
        ::raise(SIGINT);
        EXPECT_TRUE(BaseDados::CancelaGeracao);
        EXPECT_EQ(TSinaisTermino::SinalRecebido(), SIGINT);
        EXPECT_EQ(pedidos, std::vector<int>{});
        // A run that starts before the main thread gets to the signal clears
        // the flag; the delivery sets it again.
        BaseDados::CancelaGeracao = false;
        ::raise(SIGTERM);
        BaseDados::CancelaGeracao = false;
        QCoreApplication::processEvents();
        EXPECT_TRUE(BaseDados::CancelaGeracao);
        EXPECT_EQ(pedidos, (std::vector<int>{SIGINT, SIGTERM}));
        EXPECT_EQ(g_anterior, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(pedidos.size(), 2u);
    }
    ::raise(SIGTERM);
    EXPECT_EQ(g_anterior, SIGTERM);
    ::sigaction(SIGTERM, &salvo, nullptr);
    BaseDados::CancelaGeracao = false;
}

// A main thread that no longer turns its event loop still ends with 128 plus
// the signal, once the grace period has passed, with or without a thread to
// watch it; one that takes the signal is left to end its own way.
TEST(SinaisTermino, AMainThreadThatNoLongerTurnsIsEndedAfterTheGracePeriod)
{
    struct Caso {
        const char* modo;
        int sinal;
        bool fimProprio; // the program ended its own way, after the grace period
    };
    const Caso casos[] = {
        {"parado", SIGTERM, false},
        {"parado", SIGINT, false},
        {"sem-threads", SIGTERM, false},
        {"girando", SIGTERM, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + std::to_string(c.sinal));
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(MIRVA_LACO_PARADO), {QString::fromLatin1(c.modo), QStringLiteral("300")});
        ASSERT_TRUE(p.waitForStarted(10000));
        QByteArray saida;
        while (!saida.contains("pronto") && p.waitForReadyRead(60000))
            saida += p.readAllStandardOutput();
        ASSERT_TRUE(saida.contains("pronto")) << saida.toStdString();
        ::kill(pid_t(p.processId()), c.sinal);
        // Generous: a bound on hanging, not a speed goal.
        ASSERT_TRUE(p.waitForFinished(60000));
        saida += p.readAllStandardOutput();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + c.sinal);
        EXPECT_EQ(saida.contains("fim"), c.fimProprio) << saida.toStdString();
    }
}
