#pragma once
#include "Intercept.FireDAC.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTabWidget;
class QToolButton;
class TEvHintBalloon;
class TPainelTitulo;
class TProtocoloCadastro;

// The court setting of the client record: in which format commitment numbers
// are sent (CADCLI.MIRVA_NEMPG_ENVIO). When the suite numbers its commitments
// with a day and month part, only "Somente Número de Empenho" is allowed.
class TFrmConfigTCE : public QDialog {
    Q_OBJECT
public:
    // `conexao` null: the session connection of DmFD.
    explicit TFrmConfigTCE(QWidget* parent = nullptr, TFDConnection* conexao = nullptr);
    ~TFrmConfigTCE() override;

    // The three formats, as (item text, stored value).
    static const std::vector<std::pair<QString, QString>>& Formatos();
    // True when the suite's own numbering allows a date part; otherwise the
    // refusal is shown and false comes back.
    bool VerificaFormatoSuite();

    // "Cancelar" while the setting is being changed, else closes the window.
    void BtnFecharClick();

    TFDQuery qryCli{nullptr, QStringLiteral("qryCli")};
    TEvHintBalloon* EvHintBalloon1;
    TPainelTitulo* PnTitulo;
    QToolButton* BtnAlterar;
    QTabWidget* PageControl1;
    QComboBox* cbFormato;
    QPushButton* BtnConfirmar;
    QPushButton* BtnFechar;
    TProtocoloCadastro* Cadastro;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reabre();
    TFDConnection* m_conexao;
    bool m_aberta = false;
};
