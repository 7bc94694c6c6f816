#pragma once
#include <QAbstractTableModel>
#include <QMetaType>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

class TDataSet;
class TField;
class TValue;

// A grid's view of one of our datasets. Columns are the dataset's fields
// (titled by their display labels unless a window names its own), values are
// shown as a Brazilian reader expects them (1.234,56 and 14/12/2026), and an
// edited cell goes through the dataset: Edit, the value, Post. A new row lives
// in the dataset's insert buffer, shown last, until it is posted (when the view
// leaves the row, or through Confirma). What the dataset refuses is reported
// through Recusado and leaves both dataset and model as they were.
//
// Rows and cells change only through this model while a view shows it; after
// work on the dataset itself (opening, a save, a revert) run it inside Recarrega.
class TModeloDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TColuna {
        QString campo;
        QString titulo{};            // empty: the field's display label
        bool somenteLeitura = false; // shown, never edited through the grid
    };
    // True on every cell of a row holding changes not yet saved to the database.
    static constexpr int PendenteRole = Qt::UserRole + 1;

    explicit TModeloDataSet(TDataSet& dados, QObject* parent = nullptr);

    TDataSet& Dados() const { return m_dados; }
    // Shows these fields in this order (the default: every field).
    void SetColunas(std::vector<TColuna> colunas);
    // A read-only grid refuses every edit, insert and delete.
    void SetSomenteLeitura(bool somenteLeitura) { m_somenteLeitura = somenteLeitura; }
    bool SomenteLeitura() const { return m_somenteLeitura; }
    TField& Campo(int coluna) const;

    // The row of the dataset's cursor, -1 when there is none.
    int LinhaAtual() const;
    // Whether a row is in the insert buffer, not yet posted.
    bool LinhaNova() const;

    // Posts the new row; false (and Recusado) when the dataset refuses it.
    bool Confirma();
    // Drops the new row or the edit in progress.
    void Cancela();
    // Throws the dataset's unsaved changes away (its change log).
    void DescartaAlteracoes();
    // Runs work that changes the dataset's rows, then shows them afresh. An
    // error of the work reaches the caller after the view is consistent again.
    void Recarrega(const std::function<void()>& trabalho = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Only one row, at the end: the dataset's Append.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    // The dataset's Delete for each row; a new row is just dropped.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

public slots:
    // A view calls these when the user leaves a row or abandons its editor.
    bool submit() override;
    void revert() override;

signals:
    // The dataset (or the conversion of what was typed) refused a change.
    void Recusado(std::exception_ptr erro);

private:
    int linhasGravadas() const;
    bool ordenado() const;
    const TField& campo(int coluna) const;
    bool pendente(int linha) const;
    TValue valor(int linha, int coluna) const;
    void linhaAlterada(int linha);
    void esquecePendentes();

    TDataSet& m_dados;
    std::vector<int> m_campos; // field index of each column
    std::vector<TColuna> m_colunas;
    bool m_somenteLeitura = false;
    bool m_ocultaNova = false; // while a new row is announced to the views
    // Which rows hold unsaved changes, as of the dataset's change count.
    mutable std::vector<bool> m_pendentes;
    mutable int m_alteracoesNoCache = -1;
};

Q_DECLARE_METATYPE(std::exception_ptr)
