#include "MirvaApplication.h"
#include "Programa.h"
#include "QtUserInterface.h"
#include "Settings.h"

int main(int argc, char** argv)
{
    TMirvaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RER-UR"));
    Settings::InitDeveloperFlags(QApplication::arguments());
    TQtUserInterface ui;
    SetUserInterface(&ui);
    int code = 0;
    {
        TPrograma programa;
        if (programa.Inicia())
            code = app.exec();
    }
    SetUserInterface(nullptr);
    return code;
}
