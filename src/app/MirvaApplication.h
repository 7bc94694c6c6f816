#pragma once
#include <QApplication>
#include <exception>
#include <functional>

// Qt has no application-wide exception hook: errors that escape an event
// handler are caught here and handed to the program's exception handler.
class TMirvaApplication : public QApplication {
public:
    TMirvaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an error that no code handled. Without a handler plugged in, a plain box.
    static void HandleException(std::exception_ptr error);
    static inline std::function<void(std::exception_ptr)> ExceptionHandler;

    // The program speaks Brazilian Portuguese whatever the system's locale:
    // the default locale of its dates and numbers, Qt's translations
    // (InstalaTraducoesQt) and the sizes and dates of the file dialogs' lists.
    // Called by the constructor; may be called again.
    static void AdotaPortugues();

    // Qt's own dialogs and buttons ("Look in:", "Yes", "No") in Portuguese, as
    // the rest of the program: Qt's translations from the system's Qt (Debian's
    // qt6-translations-l10n) or from a "translations" folder beside the
    // executable. False when none is found (the texts stay in English).
    static bool InstalaTraducoesQt();
};
