#pragma once
#include "GeradorBase.h"
#include "UDMAcp2026.h"

#include <memory>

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
class TdmGerador2026 final : public TGeradorBase {
public:
    // The only way to make one; the caller releases it with LimpaMemoria.
    static IDmGerador* New();

    // Pre-check repair: the 18-digit cash account becomes the 17-digit one in
    // the chart, the accounts and the journal, with the entity's journal lock
    // lifted for the length of the repair. All of it or nothing.
    void ACERTA_ERRO();

    // Classification code routines.
    QString NIVEL_RECEITA(const QString& CONTA) const;
    QString NIVEL_REUBRICA_DESPESA(const QString& CONTA) const;
    bool SINTETICA_COM_FILHOS(const QString& CONTA, const QString& NIVEL);
    QString RETORNA_NOME_RECEITA(const QString& CONTA);
    QString RETORNA_TIPO_RECEITA(const QString& CONTA);
    void CarregaContasReceita();
    QString RETORNA_MES_NEMPG(const QString& mes) const;
    QString RETORNA_ANO_NEMPG(const QString& ano) const;
    QString RETORNA_TIPO_OPERACAO_RECEITA(const QString& referencia) const;
    Currency arredonda_negativo(Currency valor, int decimal) const;
    void CriaListaContaContabil();
    void AdicionaContaContabil(const QString& conta);
    bool ExisteContaContabil(const TDataSet& query) const;
    void FechaListaContaContabil();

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
    TFDQuery qryRec;
    TFDQuery qryVer;
    TFDQuery qryLancContabil;
    TClientDataSet CdsBalanceteVerificacaoContaContabil{QStringLiteral("CdsBalanceteVerificacaoContaContabil")};
    TClientDataSet cdstemp{QStringLiteral("cdstemp")};
    TClientDataSet CdsXML{QStringLiteral("CdsXML")};

    QString MIRVA_NEMPG_ENVIO;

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
    // The query of the revenue code lookups, opened at its first use.
    void abreQryRec();

    std::unique_ptr<TACP2026> Acp;
};
