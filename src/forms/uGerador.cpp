#include "uGerador.h"

#include <QCheckBox>
#include <QComboBox>

TFrmGerador* FrmGerador = nullptr;

namespace {
const QStringList kReferencias = {
    QStringLiteral("00 - ORÇAMENTO"), QStringLiteral("01 - BIMESTRE"), QStringLiteral("02 - BIMESTRE"),
    QStringLiteral("03 - BIMESTRE"),  QStringLiteral("04 - BIMESTRE"), QStringLiteral("05 - BIMESTRE"),
    QStringLiteral("06 - BIMESTRE"),  QStringLiteral("07ª  REMESSA"),  QStringLiteral("08ª  REMESSA"),
};

const QStringList kArquivos2020 = {
    QStringLiteral("LeiOrcamentaria.xml"), QStringLiteral("Ppa.xml"), QStringLiteral("LoaReceita.xml"),
    QStringLiteral("LoaDespesa.xml"), QStringLiteral("MetaFiscalAnexoI.xml"), QStringLiteral("InfoRemessa.xml"),
    QStringLiteral("Orgao.xml"), QStringLiteral("UnidadeOrcamentaria.xml"), QStringLiteral("Funcao.xml"),
    QStringLiteral("SubFuncao.xml"), QStringLiteral("Programa.xml"), QStringLiteral("ProjetoAtividade.xml"),
    QStringLiteral("RecursoVinculado.xml"), QStringLiteral("RubricaDespesa.xml"),
    QStringLiteral("ContaReceitaOrcamentaria.xml"), QStringLiteral("Credor.xml"), QStringLiteral("MovimentoContabil.xml"),
    QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml"), QStringLiteral("Transferencia.xml"),
    QStringLiteral("AlteracaoLei.xml"), QStringLiteral("DecretoAlteracaoOrcamentaria.xml"),
    QStringLiteral("BalanceteDespesa.xml"), QStringLiteral("BalanceteVerificacao.xml"), QStringLiteral("BalanceteReceita.xml"),
    QStringLiteral("Receita.xml"), QStringLiteral("Empenho.xml"), QStringLiteral("Liquidacao.xml"),
    QStringLiteral("ComprovanteLiquidacao.xml"), QStringLiteral("Pagamento.xml"), QStringLiteral("DepositoPagamento.xml"),
    QStringLiteral("PagamentoFinanceiro.xml"), QStringLiteral("ContaDisponibilidade.xml"),
    QStringLiteral("BemAtivoImobilizado.xml"), QStringLiteral("Precatorio.xml"), QStringLiteral("DividaConsolidada.xml"),
    QStringLiteral("Convenio.xml"),
};
} // namespace

TFrmGerador::TFrmGerador(QWidget* parent)
    : TFrmGeradorBase({.objectName = QStringLiteral("FrmGerador"),
                       .referencias = kReferencias,
                       .botaoGerar = QStringLiteral("RzBitBtn1"),
                       .botaoCancelar = QStringLiteral("RzBitBtn2"),
                       .semReferencia = QStringLiteral("Selecione o Bimestre de Referência!"),
                       .ordenada = false,
                       .tempo = false},
                      parent)
{
    FrmGerador = this;
}

TFrmGerador::~TFrmGerador()
{
    if (FrmGerador == this)
        FrmGerador = nullptr;
}

QStringList TFrmGerador::ArquivosDaEra2020() { return kArquivos2020; }

QStringList TFrmGerador::ArquivosDaEra2021()
{
    QStringList lista = kArquivos2020;
    lista.replace(lista.indexOf(QStringLiteral("DecretoAlteracaoOrcamentaria.xml")), QStringLiteral("AlteracaoOrcamentaria.xml"));
    lista << QStringLiteral("Departamento.xml");
    return lista;
}

TEraJanela TFrmGerador::Era(int exercicio, int referencia) const
{
    if (exercicio <= 2020 || (exercicio == 2021 && referencia <= 3))
        return {QStringLiteral("antigo"), ArquivosDaEra2020()};
    if (exercicio == 2021)
        return {QStringLiteral("2021"), ArquivosDaEra2021()};
    return {QStringLiteral("2022"), ArquivosDaEra2021()};
}

QString TFrmGerador::ArquivoAcoplado(int) const { return QStringLiteral("CONTADISPONIBILIDADE.XML"); }

void TFrmGerador::CbRefChange()
{
    CriaGerador();
    AtualizaGrade();
}
