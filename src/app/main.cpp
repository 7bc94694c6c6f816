#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "MirvaApplication.h"
#include "QtUserInterface.h"
#include "Settings.h"
#include "UPrincipalMIRVA2018.h"

#include <QTimer>

int main(int argc, char** argv)
{
    TMirvaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RER-UR"));
    Settings::InitDeveloperFlags(QApplication::arguments());
    TQtUserInterface ui;
    SetUserInterface(&ui);

    // A missing client library is reported at once; the program ends after start-up ran.
    bool terminate = false;
    TDM::RequestTerminate = [&terminate] { terminate = true; };

    TDM dm;
    DM = &dm;
    try {
        dm.DataModuleCreate();
    } catch (...) {
        TMirvaApplication::HandleException(std::current_exception());
    }
    TDmFD dmFD;
    DmFD = &dmFD;
    dmFD.DataModuleCreate();

    int code = 0;
    {
        TFrmPrincipalMIRVA main;
        FrmPrincipalMIRVA = &main;
        bool ok = false;
        try {
            // A refused hand-off ends the program before any database change.
            ok = main.FormCreate() && !terminate;
            if (ok) {
                main.showMaximized();
                ok = main.FormShow();
            }
        } catch (...) {
            TMirvaApplication::HandleException(std::current_exception());
            ok = false;
        }
        if (ok)
            code = app.exec();
        FrmPrincipalMIRVA = nullptr;
    }
    BaseDados::LimpaIdentidade();
    SetUserInterface(nullptr);
    DmFD = nullptr;
    DM = nullptr;
    return code;
}
