#pragma once
// The application-wide exception handler: every error that no code of the
// program handles ends here and is worded as a fixed Portuguese message box
// through the UI port. Database errors are worded by their Firebird code or by
// phrases of their text, missing or changed columns as a structure error, and
// a lost connection gets one attempt to reopen the connections whose link is
// gone. The database user and password never appear in a box.
#include <QString>

#include <exception>

class EDatabaseError;

class TfrmAppException {
public:
    // The application's exception event: classifies the error and shows its box
    // (some errors are shown as nothing at all). Never raises for the error it
    // is given; an error of reopening a connection is worded in its turn.
    void AppException(const std::exception_ptr& error);

    // Shows the message of the first Firebird code of the error that has one;
    // false (and nothing shown) when none has.
    static bool MostraErroIB(const EDatabaseError& error);
};

// The handler installed by AtivaTratamentoExcecoes; null until then.
extern TfrmAppException* frmAppException;

// Registers the handler as what AtivaTratamentoExcecoes installs.
void InstalaTratamentoExcecoes();

// What the program's event loop calls for an error that escaped: the installed
// handler, or one made on the spot when none is installed yet.
void HandleException(const std::exception_ptr& error);

// Runs a window's first-show step once, the first time the window shows, with
// whatever it throws going to the application's handler: a window shows again
// after a modal child closes, and filling it twice would lose the user's place.
template <class Passo>
void PrimeiraExibicao(bool& mostrada, Passo&& passo)
{
    if (mostrada)
        return;
    mostrada = true;
    try {
        passo();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

// `text` with every occurrence of the database user and password masked.
QString OcultaCredenciais(const QString& text);

// A lost link to the server: a broken network, a shut-down attachment.
bool ConexaoPerdida(const EDatabaseError& error);
