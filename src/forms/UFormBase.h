#pragma once
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class TFDConnection;
class TFDQuery;
class QTableView;
class QToolButton;
class TGravacaoParametros;
class TModeloDataSet;
class TPainelTitulo;

// The base of the parameter windows: title panel, command panel, confirm and
// cancel panel in the house look, the grids' painting, and the save and
// revert of the window's datasets through TGravacaoParametros. Derived
// windows put their grid and fields into PnCorpo and show or hide the panels
// and buttons they use. A window that edits one row at a time in entry
// controls drives its buttons through TProtocoloCadastro instead.
class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);
    ~TFormBase() override;

    TPainelTitulo* PnTitulo;
    QWidget* PnInc;
    QWidget* pnlBtnIncluir;
    QWidget* pnlBtnAlterar;
    QWidget* pnlBtnExcluir;
    QWidget* pnlBtnLocalizar;
    QWidget* pnlBtnImprimir;
    QToolButton* BtnIncluir;
    QToolButton* BtnAlterar;
    QToolButton* BtnExcluir;
    QToolButton* BtnLocalizar;
    QToolButton* BtnImprimir;
    QWidget* PnCorpo;
    QWidget* PnConf;
    QWidget* pnButton;
    QWidget* pnlBtnOk;
    QWidget* pnlBtnCancel;
    QWidget* pnlBtnSair;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QPushButton* BtnSair;

    // "RER-UR (Vrs. x.y.z.w)", the caption most parameter windows show.
    void AplicaTituloVersao();

    // A grid over a model in the house's painting, added to PnCorpo. Changes
    // the model refuses go to the application's exception handler.
    QTableView* CriaGrade(const QString& objectName, TModeloDataSet* modelo);

    // What "&Confirmar" saves and "Cancela&r" reverts, and the grids that show it.
    void SetGravacao(std::unique_ptr<TGravacaoParametros> gravacao, std::vector<TModeloDataSet*> modelos);
    TGravacaoParametros* Gravacao() const { return m_gravacao.get(); }

    // Saves every change of the window at once. On failure the application's
    // exception handler shows the error, nothing is written, and the edits stay
    // in the grids marked as not saved; answers whether it saved.
    bool Grava();
    // Throws every unsaved change away and reads the rows again.
    void Reverte();

    // Takes the grids off their models and drops the save. A window whose
    // datasets die before the window (members of the derived window, a data
    // module freed on close) calls this first: the grids would otherwise read
    // them while the window is taken down.
    void DesligaGrades();

    void BtnSairClick();

    // Enter and Down arrow move to the next of these controls, Up arrow to the previous.
    void RegistraTeclasEntrada(const std::vector<QWidget*>& controles);

protected:
    virtual void BtnOkClick();
    virtual void BtnCancelClick();
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* alvo, QEvent* event) override;

private:
    // Runs work on the datasets with every grid taking its rows afresh afterwards.
    void nosModelos(const std::function<void()>& trabalho);

    std::unique_ptr<TGravacaoParametros> m_gravacao;
    std::vector<TModeloDataSet*> m_modelos;
    std::vector<QTableView*> m_grades;
    std::vector<QWidget*> m_entrada;
};
