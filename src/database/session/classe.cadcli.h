#pragma once
#include <QString>
#include <memory>

class TFDConnection;
class TFDQuery;
namespace InterceptTFDQuery {
class TFDQuery;
}

// The client record of the open database (CADCLI) and the data partition in
// force. Nearly every query of the generators and windows appends FiltraDB to
// its text so that one client's remittance never carries another client's rows.
class TCadCli {
public:
    TCadCli(TFDConnection* conexao, int _db);
    ~TCadCli();
    TCadCli(const TCadCli&) = delete;
    TCadCli& operator=(const TCadCli&) = delete;

    // Switches to another partition: announces it and reloads the record when it changed.
    void refreshConnection(int _db);
    // Announces the partition on a connection (errors ignored: older databases lack the procedure).
    void setContextoDB(TFDConnection* conexao);
    // " AND A.DB = 5 " style fragment, empty when the database is not partitioned.
    QString FiltraDB(const QString& ALIAS, const QString& TPFILTRO);

    const QString& Exercicio() const { return FExercicio; }
    const QString& Estado() const { return FEstado; }
    const QString& CIDADE() const { return FCidade; }
    const QString& CNPJ() const { return FCNPJ; }
    const QString& CLNT1() const { return FCLNT1; }
    const QString& ENDERECO() const { return FENDERECO; }
    const QString& Cidade_IBGE() const { return FCidade_IBGE; }
    int CICLO_PPA() const { return FCicloPPA; }
    bool SEMXML() const { return FSEMXML; }
    bool CARREGAXML() const { return FCarregaXML; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    bool PCASP() const { return FPCASP; }
    bool GeraOrdemCreditoAutomatico() const { return FOrdcre; }
    // The database holds several clients (VERSAO.NROSCRIPT above 15343).
    bool EstruturaDB();
    // The partition in force, -1 when none or not partitioned.
    int DB();
    int NROSCRIPT() const { return vNROSCRIPT; }
    TFDConnection* GetConnection() const { return FConexao; }

    // The columns an old database may lack, with the statement that adds each, in order.
    struct UpgradeColumn {
        const char* table;
        const char* column;
        const char* statement;
    };
    static const std::vector<UpgradeColumn>& UpgradeColumns();

private:
    void CarregaDados();
    void AtualizaEstrutura();

    TFDConnection* FConexao;
    std::unique_ptr<InterceptTFDQuery::TFDQuery> FQuery;
    std::unique_ptr<InterceptTFDQuery::TFDQuery> FQryAux;
    int FDB = -1;
    int vNROSCRIPT = -1;
    bool FEstruturaDB = false;
    bool FAtualizado = false;
    QString FExercicio, FEstado, FCNPJ, FCLNT1, FCidade, FENDERECO, FCidade_IBGE;
    bool FSEMXML = false, FCarregaXML = false, FCONTROLE_RESERVA = false, FPCASP = false, FOrdcre = false;
    int FCicloPPA = 0;
};

// Sets a query's text (kept for the older generators, which set SQL this way).
void AtribuiSQL(TFDQuery& query, const QString& text);
