#include "BaseDados.h"
#include "SinaisTermino.h"

#include <QCoreApplication>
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
