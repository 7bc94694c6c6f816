/*
 * Holds the generation port in force: the one plugged in if set, or else a static default that
 * does nothing but process UI messages.
 */
#include "GeracaoPorta.h"

#include "UiPort.h"

namespace {
IPortaGeracao& silenciosa()
{
    static IPortaGeracao porta;
    return porta;
}
IPortaGeracao* g_porta = nullptr;
} // namespace

void IPortaGeracao::ProcessaMensagens()
{
    UI().ProcessMessages();
}

IPortaGeracao& PortaGeracao()
{
    return g_porta ? *g_porta : silenciosa();
}

void SetPortaGeracao(IPortaGeracao* porta)
{
    g_porta = porta;
}
