/*
 * Picks the connections to reopen: each open one whose link is lost, or the open main connection
 * when none is, plus the open audit connection. It then closes all of them before opening any.
 */
#include "Reconexao.h"

#include "Intercept.FireDAC.h"

#include <algorithm>
#include <vector>

void ReabreConexoesPerdidas(TFDConnection* principal, TFDConnection* sessao, TFDConnection* auditoria)
{
    auto aberta = [](TFDConnection* c) { return c && c->Connected(); };
    std::vector<TFDConnection*> reabrir;
    for (TFDConnection* c : {principal, sessao, auditoria})
        if (aberta(c) && c->LinkLost())
            reabrir.push_back(c);
    // For example, when only the session connection lost its link, the session and the open audit
    // connection are reopened, and the main connection stays as it is.
    if (reabrir.empty() && aberta(principal))
        reabrir.push_back(principal);
    if (aberta(auditoria) && std::find(reabrir.begin(), reabrir.end(), auditoria) == reabrir.end())
        reabrir.push_back(auditoria);

    TUmaTentativa umaTentativa;
    // All of them shut first: a reopening that fails leaves none half-dead.
    for (TFDConnection* c : reabrir)
        c->Close();
    for (TFDConnection* c : reabrir)
        c->Open();
}
