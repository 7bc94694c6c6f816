#pragma once
#include "EDateEd.h"

class TDataSet;
class TField;

// The date edit of a dataset's date field. It is editable only while the
// dataset edits or inserts a row; typing puts an editable dataset into edit,
// leaving writes the completed date (or null for an empty one) into the field,
// and AtualizaDoCampo shows the field's value again (call it when the row changes).
class TEvDBDateEdit : public TEvDateEdit {
    Q_OBJECT
public:
    explicit TEvDBDateEdit(QWidget* parent = nullptr);

    void SetCampo(TDataSet* dados, const QString& campo);
    TField* Campo() const;
    TDataSet* Dados() const { return m_dados; }

    // The field's date in the control (empty when null); read-only unless the
    // dataset edits or inserts.
    void AtualizaDoCampo();
    // Writes the control's date into the field; false (and nothing written)
    // when the date is rejected.
    bool GravaNoCampo();

    // Opens only where a date can be written: the dataset edits, or has a row to edit.
    void ShowCalendar() override;
    // A date picked in the calendar puts the dataset into edit and is written at once.
    void EscolheData(QDate data) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool Sai() override;

private:
    bool editando() const;
    // Puts a dataset that browses a row into edit; false when there is nothing to edit.
    bool entraEmEdicao();
    TDataSet* m_dados = nullptr;
    QString m_campo;
};
