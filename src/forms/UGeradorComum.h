#pragma once
#include "EraSicap.h"
#include "MIRVA.Datamodule.Interfaces.h"
#include "PortaGeracaoQt.h"

#include <QWidget>
#include <functional>
#include <map>

class TDM;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

// The layout era a window works in: which generator and which files.
struct TEraJanela {
    QString chave;        // "2026", "2025", "2022", "2021", "antigo"
    QStringList arquivos; // in the era's own order
};

// What the generator windows share: reference period, entity, output folder
// and files; one run driven through IDmGerador, and the status of every file.
// A window differs in its references, its eras and a few words.
class TFrmGeradorBase : public QWidget, public TPortaGeracaoQt {
    Q_OBJECT
public:
    ~TFrmGeradorBase() override;

    // How the generator of an era is made; registered per era by the layers
    // that build them, on the data module the window works on. An era without
    // one shows its files, but cannot generate.
    using Fabrica = std::function<IDmGerador*(TDM&)>;
    static void RegistraGerador(const QString& era, Fabrica fabrica);
    static void LimpaGeradores();

    void FormShow();
    void BtnGerarClick();
    void BtnCancelarClick();
    void sbClick();
    void CkTodosClick();
    void MarcaTodos(bool marcado);
    // Refills the status grid from the generator's status table.
    void AtualizaGrade();
    IDmGerador* Gerador() const { return dmGerador; }
    // The era the window works in now.
    const QString& EraAtual() const { return m_era; }
    bool Gerando() const { return m_gerando; }

    // Run port: the SQL tab is this window's; the rest is the shared Qt port's.
    void ProcessaMensagens() override;
    void AcrescentaSQL(const QStringList& linhas) override;
    void MostraSituacao(const QString& texto) override;

    QLabel* PnTitulo;
    QTabWidget* PcPrinc;
    QWidget* TsGerador;
    QWidget* TsSQL;
    QWidget* TsArquivos;
    QComboBox* CbRef;
    QComboBox* CbEnt;
    QLineEdit* EdtLocal;
    QToolButton* sb;
    QTableWidget* DBGrid1;
    QProgressBar* p3;
    // The status line under the progress bar: how the last run ended when
    // it ended without its closing box (cancelled); empty otherwise.
    QLabel* lblSituacao;
    QPushButton* BtnGerar;
    QPushButton* BtnCancelar;
    QLabel* lblTempo;
    // Says why nothing can be generated in an era without a generator.
    QLabel* lblSemGerador;
    QPlainTextEdit* Memo1;
    QListWidget* CheckXML;
    QCheckBox* CkTodos;
    QString Caminho;
    // Chooses a folder; replaceable in tests (the default runs the folder dialog).
    std::function<QString()> EscolhePasta;

protected:
    struct TConfiguracao {
        QString objectName;
        QStringList referencias;
        QString botaoGerar, botaoCancelar;
        QString semReferencia; // message of an empty reference
        bool ordenada;         // the file list shown alphabetically
        bool tempo;            // the elapsed-time label
    };
    TFrmGeradorBase(const TConfiguracao& configuracao, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // The era of the exercise (and, for some windows, of the chosen reference).
    virtual TEraJanela Era(int exercicio, int referencia) const = 0;
    // The file whose check state the trial balance follows.
    virtual QString ArquivoAcoplado(int exercicio) const = 0;
    // The reference changed: some windows change era with it.
    virtual void CbRefChange() {}
    int Exercicio() const { return m_exercicio; }
    void CriaGerador();

private:
    void LiberaGerador();
    void CheckXMLClickCheck(QListWidgetItem* item);
    void HabilitaEntradas(bool on);
    static std::map<QString, Fabrica>& fabricas();
    TConfiguracao m_config;

    IDmGerador* dmGerador = nullptr;
    int m_exercicio = 0;
    QString m_era;
    bool m_mostrado = false;
    bool m_gerando = false;
    // From the start of a run until it returns normally: a run that ends with
    // an error leaves the inputs disabled until Cancel.
    bool m_entradasBloqueadas = false;
    bool m_marcando = false;
    class TBarraProgresso;
    std::unique_ptr<TBarraProgresso> m_barra;
};

