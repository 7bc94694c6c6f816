#pragma once
#include "GeracaoPorta.h"

#include <QPointer>

class QWidget;
class TfrmAguardeVista;

// The windows a generation run shows, as Qt widgets: the wait window, the
// list of inconsistencies and the previews of the run's reports. The SQL tab
// belongs to the generator window, which can derive from this port to add it.
class TPortaGeracaoQt : public IPortaGeracao {
public:
    explicit TPortaGeracaoQt(QWidget* janela = nullptr) : m_janela(janela) {}
    ~TPortaGeracaoQt() override;

    void MostraAguarde(const QString& texto, int tag = 0, int maximo = 0) override;
    void PosicaoAguarde(int posicao) override;
    void RepintaAguarde() override;
    void FechaAguarde() override;
    void MostraListaErros(const QStringList& linhas) override;
    void ImprimeRelatorio(TRelatorioGeracao relatorio, TDataSet& dados) override;

private:
    QPointer<QWidget> m_janela; // parent of the modal windows
    QPointer<TfrmAguardeVista> m_aguarde;
};
