#pragma once
#include "Intercept.FireDAC.h"

#include <QString>
#include <memory>

class TCadCli;
class TdmSLogFD;

// The default budget unit of each entity in the court's coding
// (TABEMPRESA.CODLO_TCE: organ and unit codes side by side).
class TdmEntidadeCODLO {
public:
    // `auditoria` null: the module creates its own audit module, as the window does.
    TdmEntidadeCODLO(TFDConnection& conexao, TCadCli* cadCli, TdmSLogFD* auditoria = nullptr);
    ~TdmEntidadeCODLO();

    TFDQuery qryEntidade;
    TFDQuery qryLoc;
    TdmSLogFD* vDMSLogFD;
    QString vVELD_Usuario;

    void iniciaFormEntidade();
    // The candidate units of the current entity: those of its budget lines and allocations.
    void iniciaFormOrgao();
    // Gives the current entity the current candidate unit and saves it with its
    // audit row. A save the database refuses raises, writes nothing and gives
    // the entity its stored unit back, so the next choice is saved on its own.
    void gravaDados();
    void qryEntidadeBeforeApplyUpdates();

private:
    TFDConnection& m_conexao;
    TCadCli* m_cadCli;
    std::unique_ptr<TdmSLogFD> m_auditoriaPropria;
};
