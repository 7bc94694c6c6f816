#pragma once
#include "CondicaoEntidade.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QLineEdit;
class QToolButton;

// The entity choice the printed reports share: consolidated, one entity or
// a group of entities, each with its code edit, look-up button and name.
class TPainelEntidade : public QWidget {
    Q_OBJECT
public:
    explicit TPainelEntidade(QWidget* parent = nullptr);

    // Chooses "Entidade" and puts the client record's entity in its edit.
    void FormShow();
    TEscolhaEntidade Escolha() const;
    void SetEscolha(TEscolhaEntidade escolha);

    // A picker answers the chosen code and name; false when cancelled.
    // By default the entity and entity-group look-up windows; a caller may
    // plug in others (or none, which greys the button out).
    using Seletor = std::function<bool(QWidget* parent, QString& codigo, QString& nome)>;
    static Seletor PesquisaEmpresa;
    static Seletor LocalizaEmpGrupo;

    QButtonGroup* RgEntidade;
    QWidget* PnEntidade;
    QLineEdit* EdEntidade;
    QToolButton* BtEntidade;
    QLabel* LbEntidade;
    QWidget* PnGrupo;
    QLineEdit* EdGrupo;
    QToolButton* BtGrupo;
    QLabel* LbGrupo;

    // The entity whose name heads the printed report (0 for a consolidation or a group).
    int EntidadeDoCabecalho() const;

    // Enter and Down arrow go to the next control, Up arrow to the previous one.
    static void NavegaComSetas(QWidget* campo);

private:
    void EscolhaMudou();
    void SaiEntidade();
    void SaiGrupo();
    void Pesquisa(const Seletor& seletor, QLineEdit* edit, QLabel* nome);
};

// The title bar of a report window, with its (inactive) print-log button.
QWidget* TituloRelatorio(QWidget* pai, const QString& texto);

// The buttons of a report window: the hidden "&Layout ", "&Imprimir" and
// "Cancela&r" (which closes the window), as one row.
struct TBotoesRelatorio {
    QPushButton* BtnLayout = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QHBoxLayout* linha = nullptr;
};
TBotoesRelatorio BotoesRelatorio(QDialog* janela);
