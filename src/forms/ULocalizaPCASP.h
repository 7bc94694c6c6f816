#pragma once
#include "JanelaLocaliza.h"
#include "ConsultaLocaliza.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// Picks an account of the court's chart of accounts, with its balance in the
// court's journal. A caller may limit the accounts to those beginning with a
// prefix (SetPrefixoChamador); the user's searches and filter stay within it.
class TFrmLocalizaPCASP : public TJanelaLocaliza {
    Q_OBJECT
public:
    explicit TFrmLocalizaPCASP(QWidget* parent = nullptr);
    ~TFrmLocalizaPCASP() override;

    TConsultaPCASP Dados;
    TFDQuery& Query1;
    TModeloDataSet* modelo;
    QLineEdit* EdtCodigo;
    QLineEdit* EdtDescricao;
    QComboBox* CbSistema;
    QComboBox* CbDetalhe;
    QLineEdit* EdtEntidade;
    QToolButton* BtnEntidade;
    QCheckBox* CkUsuario;
    QPushButton* BtnProcurar;
    QPlainTextEdit* MemoFuncao;
    int Tag = 0;

    void SetPrefixoChamador(const QString& prefixo) { Dados.SetPrefixoChamador(prefixo); }
    // "&Procurar": the search of the panel's fields.
    void Procura();
    // On showing and on coming back from the entity picker: the accounts with
    // the balances of the entity in "Entidade", and the groups of "Sistema".
    void FormActivate();
    void BtnEntidadeClick();
    void EdtEntidadeExit();
    void CkUsuarioClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void executa(const std::function<void()>& trabalho);
    void mostraFuncao();
    TConsultaPCASP::TBusca m_busca;
    bool m_mostrada = false;
    bool m_carregando = false;
};
