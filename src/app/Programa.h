#pragma once
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Dados_SLogFD.h"
#include "UPrincipalMIRVA2018.h"

#include <memory>

// The program's start, in the order the suite expects: the main data module
// (main connection, client record), the session data module, the audit data
// module, then the main window with the hand-off and the session connection.
class TPrograma {
public:
    TPrograma();
    ~TPrograma();
    TPrograma(const TPrograma&) = delete;
    TPrograma& operator=(const TPrograma&) = delete;

    // True when the program goes on to its message loop; false when start-up
    // ended it (refused hand-off, no connection, missing client library).
    bool Inicia();

    TDM dm;
    TDmFD dmFD{&dm};
    TdmSLogFD dmSLog;
    std::unique_ptr<TFrmPrincipalMIRVA> principal;

private:
    // The windows and generators of this build, made known to the main window.
    void RegistraJanelas();
    bool m_terminar = false;
};
