#pragma once
#include "Intercept.FireDAC.h"

#include <functional>

class TDM;

// The second start-up data module: the session connection FDCnx to the same
// database as the main data module's connection, on which the main window and
// most parameter windows work and which announces the user to the database's
// audit machinery.
class TDmFD {
public:
    // `principal`: the main data module whose database and client record this
    // module follows (null: the settings alone, no partition).
    explicit TDmFD(TDM* principal);
    ~TDmFD() = default;
    TDmFD(const TDmFD&) = delete;
    TDmFD& operator=(const TDmFD&) = delete;

    void DataModuleCreate();
    // Prepares a connection (FDCnx or another system connection) for the exercise's database.
    void FDCnxBeforeConnect(TFDConnection& Sender);
    // Announces the partition, opens the audit session and announces the user; errors ignored.
    void FDCnxAfterConnect(TFDConnection& Sender);

    TFDConnection FDCnx{QStringLiteral("FDCnx")};
    TFDQuery QRATUALIZA{&FDCnx, QStringLiteral("QRATUALIZA")};
    TFDQuery qryAux{&FDCnx, QStringLiteral("qryAux")};

    // Opens the audit session and announces the user on a connection; plugged in
    // by the audit layer.
    static inline std::function<void(TFDConnection&)> AnunciaSessao;

private:
    TDM* m_principal;
};

extern TDmFD* DmFD;
