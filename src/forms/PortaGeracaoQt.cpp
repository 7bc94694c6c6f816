#include "PortaGeracaoQt.h"

#include "RelatoriosGeracao.h"
#include "UAguardeVista.h"
#include "UErros.h"

#include <QLabel>

TPortaGeracaoQt::~TPortaGeracaoQt()
{
    FechaAguarde();
}

void TPortaGeracaoQt::MostraAguarde(const QString& texto)
{
    if (!m_aguarde)
        m_aguarde = new TfrmAguardeVista(m_janela);
    m_aguarde->lblCaption->setText(texto);
    m_aguarde->show();
    m_aguarde->repaint();
}

void TPortaGeracaoQt::FechaAguarde()
{
    delete m_aguarde.data();
}

void TPortaGeracaoQt::MostraListaErros(const QStringList& linhas)
{
    ::MostraListaErros(linhas, m_janela);
}

void TPortaGeracaoQt::ImprimeRelatorio(TRelatorioGeracao relatorio, TDataSet& dados)
{
    switch (relatorio) {
    case TRelatorioGeracao::ErroVinculo: MostraRelatorio(ppReportErro(dados), m_janela); break;
    case TRelatorioGeracao::ErroReceita: MostraRelatorio(RelREC_ERRO(dados), m_janela); break;
    case TRelatorioGeracao::LogErros: MostraRelatorio(RelLog(dados), m_janela); break;
    }
}
