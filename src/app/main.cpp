#include "MirvaApplication.h"
#include "Programa.h"
#include "QtUserInterface.h"
#include "LogDB.Classe.h"
#include "Platform.h"
#include "SinaisTermino.h"
#include "Settings.h"
#include "uAppException.h"

#include <QTimer>

int main(int argc, char** argv)
{
    // Before anything else, and before any thread starts: a file-size limit
    // below the database's size must fail a write, not end the program (the
    // embedded engine writes at the first connection), and SIGTERM or SIGINT
    // wait for the program's own handlers, which take them over from the
    // database client once its first connection returns.
    Platform::IgnoraLimiteTamanhoArquivo();
    TSinaisTermino::Retem();
    TMirvaApplication app(argc, argv);
    Platform::CaracteresEmUtf8();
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
    // A signal taken before the message loop, or during start-up before the
    // handlers were back, ends the program as one taken later does.
    if (!sinal)
        sinal = TSinaisTermino::SinalRecebido();
    if (sinal)
        code = 128 + sinal;
    SetUserInterface(nullptr);
    return code;
}
