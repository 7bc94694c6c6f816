#pragma once
#include "Intercept.FireDAC.h"
#include "classe.cadcli.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

// Process-wide values of a run: the entity, the identity the hand-off delivered
// and the cancel flag of the generator windows.
namespace BaseDados {
extern QString Entidade;
extern QString SessaoLogin;
extern QString SessaoNomeUsuario;
extern QString SessaoIdentidade3;
extern QString SessaoIdentidade4;
extern std::atomic<bool> CancelaGeracao;
// Clears the five texts (program end).
void LimpaIdentidade();
} // namespace BaseDados

// Name, address and CNPJ for a report header: the entity's own when it prints
// its own name (TABEMPRESA.MNOME "T"), else the client's.
struct TDadosEntidade {
    QString nome, endereco, cnpj;
};
TDadosEntidade DadosEntidade(TFDConnection& conexao, int entidade);

// The first start-up data module: the main connection to the exercise's
// database, scratch datasets on it and the one client record.
class TDM {
public:
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Opens the main connection and loads the client record. Errors reach the
    // caller (at start-up, the exception handler); the module stays usable.
    void DataModuleCreate();
    void DataModuleDestroy();

    // A text for a report header: "NOME", "ENDERECO" or "CNPJ" of the entity, or
    // of the client when the entity does not print its own name.
    QString Retorna_Entidade(const QString& Campo, int Entidade);

    TFDConnection Conexao{QStringLiteral("Conexao")};
    TFDQuery CdsAux{&Conexao, QStringLiteral("CdsAux")};
    TFDQuery QrAtualiza{&Conexao, QStringLiteral("QrAtualiza")};
    TFDQuery CdsAuxiliar{&Conexao, QStringLiteral("CdsAuxiliar")};
    TFDQuery CdsCliente{&Conexao, QStringLiteral("CdsCliente")};
    TFDQuery qrCliente{&Conexao, QStringLiteral("qrCliente")};
    TFDQuery QRAUX4{&Conexao, QStringLiteral("QRAUX4")};

    std::unique_ptr<TCadCli> CadCli;
    bool GravaLOG = false;

    // Asks the program to end once its message loop runs again (missing client library).
    static inline std::function<void()> RequestTerminate;

private:
    void ConexaoBeforeConnect();
};

// Whether the Firebird client library can be loaded (the check the program
// makes before its first connection).
bool FirebirdClientAvailable();

extern TDM* DM;
