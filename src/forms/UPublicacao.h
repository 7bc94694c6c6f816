#pragma once
#include "Intercept.FireDAC.h"
#include "UFormBase.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TEvDBDateEdit;
class TProtocoloCadastro;

// Where and when the fiscal-management (RGF) and budget-execution (RREO)
// reports of each bimester were published (TCEAL_PUBL), one declaration at a
// time in the entry panel, saved on the main connection.
class TFrmPublicacao : public TFormBase {
    Q_OBJECT
public:
    // `conexao` null: the main connection of DM.
    explicit TFrmPublicacao(QWidget* parent = nullptr, TFDConnection* conexao = nullptr);
    ~TFrmPublicacao() override;

    TFDQuery CdsPubl{nullptr, QStringLiteral("CdsPubl")};
    TModeloDataSet* Modelo = nullptr;
    QTableView* DBGrid1;
    QComboBox* cbTipo;
    QLineEdit* edtBimestre;
    QLineEdit* edtExercicio;
    TEvDBDateEdit* edtData;
    QLineEdit* edtLocal;
    QPushButton* BtnTexto;
    QWidget* pnTexto;
    QPlainTextEdit* mmTexto;
    QPushButton* BtnFechar;
    TProtocoloCadastro* Cadastro;

    // True while a declaration is being inserted or changed.
    bool EmEdicao() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFDConnection* m_conexao;
    bool m_aberta = false;
};
