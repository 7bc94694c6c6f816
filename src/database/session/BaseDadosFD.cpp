#include "BaseDadosFD.h"

#include "BaseDados.h"
#include "Settings.h"

TDmFD* DmFD = nullptr;

TDmFD::TDmFD(TDM* principal) : m_principal(principal)
{
    QRATUALIZA.SetCachedUpdates(true);
    qryAux.SetCachedUpdates(true);
    // The suite's columns that its defaults and triggers fill stay empty on
    // this connection's rows until the database fills them.
    FDCnx.SetCheckRequired(false);
    FDCnx.BeforeConnect = [this](TFDConnection& c) { FDCnxBeforeConnect(c); };
    FDCnx.AfterConnect = [this](TFDConnection& c) { FDCnxAfterConnect(c); };
}

void TDmFD::DataModuleCreate()
{
    // Nothing to set up: the Firebird client library is bound when the
    // program is built, and every connection of the process shares it.
}

void TDmFD::FDCnxBeforeConnect(TFDConnection& Sender)
{
    if (m_principal && !m_principal->Conexao.Connected()) {
        try {
            m_principal->Conexao.Open();
        } catch (...) {
            // FDCnx reports its own failure below.
        }
    }
    auto& p = Sender.Params();
    p.Clear();
    p.Add(QStringLiteral("DriverID=FB"));
    p.Add(QStringLiteral("DriverName=FB"));
    p.Add(QStringLiteral("Database="));
    p.Add(QStringLiteral("User_Name=") + Settings::DatabaseUser());
    p.Add(QStringLiteral("Password=") + Settings::DatabasePassword());
    p.Add(QStringLiteral("CharacterSet=WIN1252"));
    p.Add(QStringLiteral("ServerCharSet=WIN1252"));
    p.Add(QStringLiteral("SQLDialect=3"));
    p.Add(QStringLiteral("UseUnicode=False"));
    // Rows with empty NOT NULL columns go to the database, which completes them.
    Sender.SetCheckRequired(false);
    // Always the database the main connection opened, whatever the settings say
    // now, and with its connect timeout: a dead server fails as fast here.
    if (m_principal) {
        p.SetValue(QStringLiteral("DataBase"), m_principal->Conexao.Params().Database());
        const QString timeout = m_principal->Conexao.Params().Value(QStringLiteral("LoginTimeout"));
        if (!timeout.isEmpty())
            p.SetValue(QStringLiteral("LoginTimeout"), timeout);
    }
}

void TDmFD::FDCnxAfterConnect(TFDConnection& Sender)
{
    if (m_principal && m_principal->CadCli)
        m_principal->CadCli->setContextoDB(&Sender);
    if (AnunciaSessao) {
        try {
            AnunciaSessao(Sender);
        } catch (...) {
            // An audit not installed on this database leaves the session unannounced.
        }
    }
}
