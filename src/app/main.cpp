#include "MirvaApplication.h"
#include "Programa.h"
#include "QtUserInterface.h"
#include "LogDB.Classe.h"
#include "Settings.h"
#include "uAppException.h"

int main(int argc, char** argv)
{
    TMirvaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RER-UR"));
    Settings::InitDeveloperFlags(QApplication::arguments());
    TQtUserInterface ui;
    SetUserInterface(&ui);
    // The first lookup of the settings file installs the exception handler; the
    // session connection announces the user to the audit once connected.
    InstalaTratamentoExcecoes();
    InstalaAnuncioSessao();
    TMirvaApplication::ExceptionHandler = [](std::exception_ptr e) { HandleException(e); };
    // A start-up that ends the program (refused hand-off, no database, bad
    // settings) is a failure to whoever started it.
    int code = 1;
    {
        TPrograma programa;
        if (programa.Inicia())
            code = app.exec();
    }
    SetUserInterface(nullptr);
    return code;
}
