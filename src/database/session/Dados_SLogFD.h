#pragma once
// The audit of changes saved through the parameter windows: one LOG_DB row per
// save (who, what kind of change, the key of the record, the values before and
// after), written over a connection of its own so that the row commits apart
// from the save. A database that audits by its own triggers gets no row: the
// module only tells the session whether those triggers should log.
#include "Intercept.FireDAC.h"

#include <QString>

class TdmSLogFD {
public:
    TdmSLogFD();
    ~TdmSLogFD();
    TdmSLogFD(const TdmSLogFD&) = delete;
    TdmSLogFD& operator=(const TdmSLogFD&) = delete;

    void DataModuleCreate();
    // The audit connection always opens what the main connection opened, with its login.
    void ConLOGBeforeConnect();
    // Announces the data partition on the audit connection.
    void ConLOGAfterConnect();

    // DM->GravaLOG := the database has a table LOG (true when the main connection is closed).
    void VerGravaLOG();

    // Audits one save of `nomeTabela`: `dados` holds the saved rows in its change
    // log, `tipoAlteracao` is the status of the caller's current record. Errors of
    // writing the row are swallowed: the save it describes stands.
    void Log(const QString& usuario, const QString& nomeTabela, TDataSet& dados, TUpdateStatus tipoAlteracao);
    void Log(const QString& usuario, const QString& cpf, const QString& nomeTabela, TDataSet& dados,
             TUpdateStatus tipoAlteracao);

    // A value as the audit text shows it ("Em branco" for nothing).
    static QString Ret_Valor_Formatado(TFieldType tipo, const TValue& valor);

    // The CPF to log for a user: the given one when it has digits, else the one
    // in SENHA (looked up once per user), else null.
    TValue getUsuarioCPF(const QString& usuario, const QString& cpf);

    // Whether the database audits by its own triggers (probed once per database);
    // when it does, also opens the audit session on the main connection.
    bool logPorTriggers();

    // Prepares sqlLog for a partitioned or a plain database.
    void logEstruturaDB();

    bool IgnoraLog() const { return FIgnoraLog; }
    void SetIgnoraLog(bool value) { FIgnoraLog = value; }

    TFDConnection ConLOG{QStringLiteral("ConLOG")};
    TFDQuery sqlLog{&ConLOG, QStringLiteral("sqlLog")};
    TFDQuery qrPK{&ConLOG, QStringLiteral("qrPK")};
    TFDQuery qrUnqIXU{&ConLOG, QStringLiteral("qrUnqIXU")};
    TFDQuery sqlAux{&ConLOG, QStringLiteral("sqlAux")};
    TFDQuery cdsLog{&ConLOG, QStringLiteral("cdsLog")};

private:
    // The key line ("PK: ...") and, when the table has IXU_ unique keys, the unique-key line.
    QString linhasChave(const QString& tabela, const std::vector<TValue>* linha, const TDataSet& dados);

    bool FIgnoraLog = false;
    QString vUsuarioAtivo;
    QString vUsuarioCPF;
    QString vCamCnxDataBase;
    bool vLogPorTriggers = false;
    TFDConnection* dmConexaoLogPorTriggers = nullptr;
};

extern TdmSLogFD* dmSLogFD;
