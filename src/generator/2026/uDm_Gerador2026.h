#pragma once
#include "GeradorClassificacao.h"
#include "PlanoEra.h"
#include "UDMAcp2026.h"

#include <memory>
#include <vector>

// State shared by the run driver and the builders of the 2026 layout, kept
// from one run to the next.
namespace uDm_Gerador2026 {
// The catalogue and balance builders filter by the chosen entity (every code but "14").
extern bool FiltraEntidade;
// The entity and budget unit that receive the revenue, found by the pre-checks.
extern QString EmpresaReceita;
extern QString UnidadeReceita;
} // namespace uDm_Gerador2026

// The generator of the 2026 layout (exercises from 2026 on).
class TdmGerador2026 final : public TGeradorClassificacao {
public:
    // The only way to make one; the caller releases it with LimpaMemoria.
    static IDmGerador* New();

    // Pre-check repair: the 18-digit cash account becomes the 17-digit one in
    // the chart, the accounts and the journal, with the entity's journal lock
    // lifted for the length of the repair. All of it or nothing.
    void ACERTA_ERRO();

    // The plan of the era: every builder in call order, the record table of
    // its file, the codes it runs for and its plain columns.
    static std::span<const TLinhaPlano<TdmGerador2026>> LinhasPlano();
    static std::vector<TEtapaPlano> EtapasPlano();

    // Catalogue builders.
    void InfoRemessa();
    void Orgao();
    void Unidade();
    void Funcao();
    void SubFuncao();
    void Programa();
    void AcaoOrcamentaria();
    void RubricaDespesa();

    // The record tables of the current run (null between runs).
    TACP2026* AcpAtual() const { return Acp.get(); }

    // Components.
    TFDQuery qryEntidade;
    TFDQuery qryErro_Vin;
    TFDQuery qryREC_ERRO;

    explicit TdmGerador2026(TDM& dm);
    ~TdmGerador2026() override;

protected:
    std::vector<TEtapaGeracao> Plano() override;
    const TEraLayout& Layout() const override;
    bool VerificacoesIniciais() override;
    void IniciaArquivos() override;
    void EncerraArquivos() override;

private:
    bool verificaPlanoContas();
    bool verificaOrgaoUnidadeReceita();
    void acertaNiveisPlano();
    bool verificaArquivoAuxiliar();
    void avisaPagamentosSemEmpenho();
    bool verificaVinculos();
    bool verificaReceitasNivel11();
    using Construtor = void (TdmGerador2026::*)();
    // A builder's plan row, the file of a plan row (from the layout) and its record table.
    static const TEtapaPlano& etapaDe(Construtor construtor);
    static QString arquivoDa(const TEtapaPlano& etapa);
    TClientDataSet& tabelaDa(const TEtapaPlano& etapa);
    // An ordinary file of a builder, by its plan row.
    void geraArquivo(Construtor construtor, const TConsultaArquivo& consulta, const TMontaLinha& linha = {});

    std::unique_ptr<TACP2026> Acp;
};
