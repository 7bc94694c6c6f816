#pragma once
#include "MIRVA.Datamodule.Interfaces.h"
#include "PortaGeracaoQt.h"

#include <QWidget>
#include <functional>
#include <map>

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

// The child window of the 2025 and 2026 layouts: reference period, entity,
// output folder and files; drives one run through IDmGerador and shows the
// status of every file.
class TFrmGerador2025 : public QWidget, public TPortaGeracaoQt {
    Q_OBJECT
public:
    explicit TFrmGerador2025(QWidget* parent = nullptr);
    ~TFrmGerador2025() override;

    // The file list of an era: 37 files before 2026, 41 from 2026 on.
    static QStringList ArquivosDaEra(int exercicio);
    // How a generator of a given exercise is made; registered per era. An era
    // without one shows its files, but cannot generate.
    using Fabrica = std::function<IDmGerador*()>;
    static void RegistraGerador(int desdeExercicio, Fabrica fabrica);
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
    bool Gerando() const { return m_gerando; }

    // Run port: the SQL tab is this window's; the rest is the shared Qt port's.
    void ProcessaMensagens() override;
    void AcrescentaSQL(const QStringList& linhas) override;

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
    QPushButton* BtnGerar;
    QPushButton* BtnCancelar;
    QLabel* lblTempo;
    QPlainTextEdit* Memo1;
    QListWidget* CheckXML;
    QCheckBox* CkTodos;
    QString Caminho;
    // Chooses a folder; replaceable in tests (the default runs the folder dialog).
    std::function<QString()> EscolhePasta;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CriaGerador();
    void LiberaGerador();
    void CheckXMLClickCheck(QListWidgetItem* item);
    void HabilitaEntradas(bool on);
    static std::map<int, Fabrica>& fabricas();

    IDmGerador* dmGerador = nullptr;
    int m_exercicio = 0;
    bool m_mostrado = false;
    bool m_gerando = false;
    bool m_marcando = false;
    class TBarraProgresso;
    std::unique_ptr<TBarraProgresso> m_barra;
};

extern TFrmGerador2025* FrmGerador2025;
