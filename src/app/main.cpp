#include "MirvaApplication.h"
#include "Programa.h"
#include "QtUserInterface.h"
#include "LogDB.Classe.h"
#include "SinaisTermino.h"
#include "Settings.h"
#include "uAppException.h"

#include <QTimer>

int main(int argc, char** argv)
{
    TMirvaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RER-UR"));
    Settings::InitDeveloperFlags(QApplication::arguments());
    // Unattended start-up checks answer boxes themselves; see the README.
    TQtUserInterface ui(TQtUserInterface::CaixasAutomaticasPedidas());
    SetUserInterface(&ui);
    // The first lookup of the settings file installs the exception handler; the
    // session connection announces the user to the audit once connected.
    InstalaTratamentoExcecoes();
    InstalaAnuncioSessao();
    TMirvaApplication::ExceptionHandler = [](std::exception_ptr e) { HandleException(e); };
    // SIGTERM or SIGINT: a run in progress stops as its cancel button stops
    // it (the signal unit sees to that), every open loop (a box, the main
    // loop) ends, and the program closes its windows and connections on the
    // way out.
    int sinal = 0;
    QTimer encerra;
    TSinaisTermino sinais([&sinal, &encerra](int s) {
        sinal = s;
        // A box that start-up opens after this one must end too.
        QObject::connect(&encerra, &QTimer::timeout, [s] { QCoreApplication::exit(128 + s); });
        encerra.start(50);
        QCoreApplication::exit(128 + s);
    });
    // A start-up that ends the program (refused hand-off, no database, bad
    // settings) is a failure to whoever started it.
    int code = 1;
    {
        TPrograma programa;
        if (programa.Inicia() && !sinal)
            code = app.exec();
    }
    if (sinal)
        code = 128 + sinal;
    SetUserInterface(nullptr);
    return code;
}
