#include "SinaisTermino.h"

#include "BaseDados.h"

// The handlers set the cancel flag themselves: that is only safe while the
// flag needs no lock.
static_assert(std::atomic<bool>::is_always_lock_free);

void TSinaisTermino::Entrega(int sinal)
{
    BaseDados::CancelaGeracao = true;
    if (m_aoPedirTermino)
        m_aoPedirTermino(sinal);
}
