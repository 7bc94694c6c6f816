/*
 * Shows a generation run's windows as Qt widgets. Each MostraAguarde request replaces the wait
 * window with a new one whose bar runs from zero to the given maximum. PosicaoAguarde and
 * RepintaAguarde move and redraw that window while the run works, and FechaAguarde or the
 * destructor frees it. The inconsistency list and the report previews open over m_janela, the
 * parent kept for the modal windows.
 */
#include "PortaGeracaoQt.h"

#include "RelatoriosGeracao.h"
#include "UAguardeVista.h"
#include "UErros.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

TPortaGeracaoQt::~TPortaGeracaoQt()
{
    FechaAguarde();
}

void TPortaGeracaoQt::MostraAguarde(const QString& texto, int tag, int maximo)
{
    // One wait window per request, as the builders create and free theirs:
    // its showing is what sets the bar up.
    FechaAguarde();
    m_aguarde = new TfrmAguardeVista(m_janela);
    // The builders break their captions with a carriage return.
    QString linhas = texto;
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_aguarde->lblCaption->setText(linhas);
    m_aguarde->SetTag(tag);
    // A negative maximum is raised to 0. A range of 0..0 makes Qt show a busy bar instead of a
    // filling one.
    m_aguarde->Progress->setRange(0, std::max(maximo, 0));
    m_aguarde->Progress->setValue(0);
    m_aguarde->show();
    m_aguarde->repaint();
}

void TPortaGeracaoQt::PosicaoAguarde(int posicao)
{
    if (!m_aguarde)
        return;
    m_aguarde->Progress->setValue(posicao);
    m_aguarde->repaint();
}

void TPortaGeracaoQt::RepintaAguarde()
{
    if (m_aguarde)
        m_aguarde->repaint();
    if (m_janela)
        m_janela->repaint();
}

void TPortaGeracaoQt::FechaAguarde()
{
    // m_aguarde is a QPointer, so deleting it when it is null does nothing. Once the window is
    // deleted the pointer reads null, which PosicaoAguarde and RepintaAguarde check before
    // touching it.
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
