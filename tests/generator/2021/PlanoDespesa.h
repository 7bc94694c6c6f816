#pragma once
// The expense, payment, creditor, transfer and extra-budget files of an
// era's plan, for the tests that open their queries alone (the other files'
// queries are other tests' business).
#include "ConsultasEra.h"
#include "PlanoEra.h"

#include <cstring>
#include <memory>

// `grupos` with only those files; made once per plan and kept.
inline std::span<const TGrupoPlano> PlanoDespesa(std::span<const TGrupoPlano> grupos)
{
    static std::vector<std::unique_ptr<TPlanoDerivado>> planos;
    planos.push_back(std::make_unique<TPlanoDerivado>(grupos, [](const TArquivoPlano& a) -> std::optional<TArquivoPlano> {
        for (const char* metodo : {"Empenhos", "Liquidacao", "ComprovanteLiquidacao", "Pagamento", "DepositoPagamento",
                                   "PagamentoFinanceiro", "Credor", "Transferencias", "RecDespExtraOrcamentarias"})
            if (std::strcmp(a.metodo, metodo) == 0)
                return a;
        return std::nullopt;
    }));
    return planos.back()->Grupos();
}

// Opens every query of those files for every code on the open fixture of
// generator `g` (of exercise `ano`, entity 1); answers how many opened.
inline int AbreConsultasDespesa(TGeradorEra& g, TDM& dm, std::span<const TGrupoPlano> grupos, const QString& ano)
{
    g.SetAno(ano);
    g.SetEntidade(QStringLiteral("1"));
    QStringList semConsulta;
    const int abertas = AbreConsultasDoPlano(g, dm, PlanoDespesa(grupos), semConsulta);
    EXPECT_TRUE(semConsulta.isEmpty()) << semConsulta.join(u',').toStdString();
    return abertas;
}
