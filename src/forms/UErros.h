#pragma once
#include "RelatorioRender.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTextEdit;

// The modal list of inconsistencies a run found for the user to correct,
// which can be printed as it stands (lines typed by the user included).
class TFrmErros : public QDialog {
    Q_OBJECT
public:
    explicit TFrmErros(QWidget* parent = nullptr);
    ~TFrmErros() override;

    // Adds one line (plain text) at the end of the list; empty lines stay.
    void AdicionaLinha(const QString& linha);
    void AdicionaLinhas(const QStringList& linhas);
    QStringList Linhas() const;

    // The printout as it would be printed now: its memo takes the list's text.
    TRelatorio relatorio() const;

    QLabel* Label1;
    QTextEdit* MEMO1;
    QPushButton* btnimprime;
    QPushButton* btnverifica;
    QPushButton* BitBtn1;

    // Title and subtitle of the printout.
    QString ppLabel10;
    QString ppLabel11;

public slots:
    void btnimprimeClick();

private:
    bool m_vazio = true; // no line added yet
};

// The window being shown, or nothing.
extern TFrmErros* FrmErros;

// Creates the list into FrmErros, fills it, shows it modally and frees it.
void MostraListaErros(const QStringList& linhas, QWidget* parent = nullptr);
