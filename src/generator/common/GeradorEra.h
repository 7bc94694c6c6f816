#pragma once
#include "GeradorClassificacao.h"

// The generator every layout era derives from: the run's pre-checks and
// repairs, in the order every era runs them, with what an era adds or changes
// as hooks. An era's generator brings its plan, its record tables and its
// builders.
//
// How a new era is added (the older eras are written as differences from the
// newer one they follow: 2025 on this framework, 2022 on 2025, 2021 on 2022,
// the oldest on 2021):
//   - src/generator/<era>/ holds the era's files; CMake makes it the library
//     mirva_generator_<era>, linked to the era it is written against
//     (src/generator/CMakeLists.txt).
//   - Its rules row goes in RegrasEra.cpp: periodicity, resource-code
//     expression, trace prefix, document-number padding, the answer of
//     CRIAR_ARQ on a cancelled run, what an unknown code does.
//   - Its layout is a TTabelaLayout array, or the base era's layout plus a
//     TDiferencaLayout list (TLayoutDerivado); its record tables are a
//     TModuloRegistros over that layout, made in IniciaArquivos and freed in
//     EncerraArquivos (Tabelas and TabelaRegistros answer from them).
//   - Its generator derives from TGeradorEra (a new base) or from the
//     generator of the era it is written against, and gives Grupos(): groups
//     of TArquivoPlano rows with their code sets. A row names the builder, its
//     MontaSQL<Builder> and its plain columns; a derived era reuses the base
//     era's rows and overrides only the MontaSQL functions and query pieces
//     its texts change.
//   - Pre-check differences go in the TGeradorEra hooks (ConfereDiario,
//     VerificaPeriodo); a shared step whose text an era changes becomes a
//     hook of its own the same way, or a switch of the era's rules row
//     (unidadeReceitaCadastrada, relatorioVinculosAntes), never a copy.
//   - Partition conditions and joins are written through FiltraDB and
//     MesmoDB, never by hand, so the same text runs on a partitioned database
//     and on an older one.
//   - Tests: ConfereEra for the plan, the layout and the window list; every
//     MontaSQL opened for every code against the era's fixture; golden files
//     kept only where the era differs from the one it is written against.
class TGeradorEra : public TGeradorClassificacao {
public:
    // Pre-check repair: the 18-digit cash account becomes the 17-digit one in
    // the chart, the accounts and the journal, with the entity's journal lock
    // lifted for the length of the repair. All of it or nothing.
    void ACERTA_ERRO();

    // The entity and budget unit that receive the revenue, found by the pre-checks.
    QString EmpresaReceita;
    QString UnidadeReceita;
    // The catalogue and balance builders keep to the chosen entity, at every
    // code but the last year-end one; set when a run starts its files.
    bool FiltraEntidade = false;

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
