#pragma once
#include <QLabel>
#include <QMainWindow>

// The module's desktop. Created after the start-up data modules; it runs the
// hand-off with the suite's main module and, when first shown, opens the
// session connection and shows the exercise and the client.
class TFrmPrincipalMIRVA : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipalMIRVA(QWidget* parent = nullptr);

    // Runs the hand-off; false when the user may not open the module (the program ends).
    bool FormCreate();
    // Opens the session connection and fills the status bar; false when it cannot connect.
    bool FormShow();

    QLabel* VRS;
    QLabel* Exerc;
    QLabel* Scliente;
};

extern TFrmPrincipalMIRVA* FrmPrincipalMIRVA;
