#pragma once
#include "ModeloDataSet.h"
#include "UFormBase.h"

#include <memory>

class TFDConnection;
class TFDQuery;
class TdmUnidOrc;

// What the three court classification windows share: on show they make their
// data module, fill their read-only grid, and F2 (or F3) on a row opens the
// picker of the column's code list; a choice is saved at once. Only
// "Sair (Esc)" shows.
class TFrmClassificacao : public TFormBase {
    Q_OBJECT
public:
    ~TFrmClassificacao() override;

    QTableView* DBGrid1 = nullptr;
    TdmUnidOrc* Dm() const { return m_dm.get(); }
    TModeloDataSet* Modelo() const { return m_modelo; }

    // What F2 or F3 does on the current row: the picker of list `tag`, and on
    // OK the choice saved. False when the key has no list in this window.
    bool AbreSeletor(int tecla);

protected:
    // `conexao` null: the session connection of DmFD.
    TFrmClassificacao(QWidget* parent, const QString& nome, const QString& titulo, TFDConnection* conexao);

    virtual TFDQuery& Dados() = 0;
    virtual void Abre() = 0;
    virtual std::vector<TModeloDataSet::TColuna> Colunas() const = 0;
    // The list a key opens, -1 for none.
    virtual int TagDaTecla(int tecla) const = 0;
    // The picker's label for the current row.
    virtual QString RotuloLinha() const = 0;
    virtual bool TituloComVersao() const { return true; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* alvo, QEvent* event) override;

    std::unique_ptr<TdmUnidOrc> m_dm;

private:
    TFDConnection* m_conexao;
    TModeloDataSet* m_modelo = nullptr;
};
