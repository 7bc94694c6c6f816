#include "Programa.h"

#include "MirvaApplication.h"

TPrograma::TPrograma()
{
    DM = &dm;
    DmFD = &dmFD;
    TDM::RequestTerminate = [this] { m_terminar = true; };
}

TPrograma::~TPrograma()
{
    if (FrmPrincipalMIRVA == principal.get())
        FrmPrincipalMIRVA = nullptr;
    principal.reset();
    TDM::RequestTerminate = nullptr;
    BaseDados::LimpaIdentidade();
    DmFD = nullptr;
    DM = nullptr;
}

bool TPrograma::Inicia()
{
    try {
        dm.DataModuleCreate();
    } catch (...) {
        // Start-up goes on: the session connection tries once more and reports.
        TMirvaApplication::HandleException(std::current_exception());
    }
    dmFD.DataModuleCreate();
    principal = std::make_unique<TFrmPrincipalMIRVA>();
    FrmPrincipalMIRVA = principal.get();
    try {
        // A refused hand-off ends the program before any database change.
        if (!principal->FormCreate() || m_terminar)
            return false;
        principal->showMaximized();
        return principal->FormShow();
    } catch (...) {
        TMirvaApplication::HandleException(std::current_exception());
        return false;
    }
}
