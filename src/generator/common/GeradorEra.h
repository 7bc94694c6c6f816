#pragma once
#include "GeradorClassificacao.h"

// The generator every layout era derives from: the run's pre-checks and
// repairs, in the order every era runs them, with what an era adds or changes
// as hooks. An era's generator brings its plan, its record tables and its
// builders (see PlanoEra.h for how a new era is written).
class TGeradorEra : public TGeradorClassificacao {
public:
    // Pre-check repair: the 18-digit cash account becomes the 17-digit one in
    // the chart, the accounts and the journal, with the entity's journal lock
    // lifted for the length of the repair. All of it or nothing.
    void ACERTA_ERRO();

    // The entity and budget unit that receive the revenue, found by the pre-checks.
    QString EmpresaReceita;
    QString UnidadeReceita;

    // Components.
    TFDQuery qryEntidade;
    TFDQuery qryErro_Vin;
    TFDQuery qryREC_ERRO;

protected:
    TGeradorEra(TDM& dm, const TRegrasEra& regras);

    // Steps 1 to 15 of a run before its files; false when one stopped it.
    bool VerificacoesIniciais() final;
    // Era hooks between the shared steps (none by default): after the
    // payment-order warning, the comparison of the modules with the journal;
    // after the resource check, what a period needs before it is sent (the
    // period's balance, the year-end closing entries). Both only for codes
    // other than "00"; false stops the run.
    virtual void ConfereDiario() {}
    virtual bool VerificaPeriodo() { return true; }

    bool verificaPlanoContas();
    bool verificaOrgaoUnidadeReceita();
    void acertaNiveisPlano();
    bool verificaArquivoAuxiliar();
    void avisaPagamentosSemEmpenho();
    bool verificaVinculos();
    bool verificaReceitasNivel11();
};
