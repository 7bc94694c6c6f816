/*
 * Holds the run's process-wide values and the main data module TDM. The constructor marks the
 * scratch datasets as cached and hooks ConexaoBeforeConnect into Conexao, so the connection
 * parameters are built at connect time. DataModuleCreate then installs the filter and partition
 * providers that read CadCli, opens Conexao (which runs that hook) and finally creates the client
 * record. DataModuleDestroy removes the providers before CadCli is released. DadosEntidade and
 * Retorna_Entidade supply report-header texts from TABEMPRESA or CADCLI.
 */
#include "BaseDados.h"

#include "IniFile.h"
#include "Settings.h"
#include "TrataErros.h"
#include "UiPort.h"

#include "Platform.h"

#include <QLibrary>

#include "Intercept.Tclientdataset.h"

TDM* DM = nullptr;

namespace BaseDados {
QString Entidade;
QString SessaoLogin;
QString SessaoNomeUsuario;
QString SessaoIdentidade3;
QString SessaoIdentidade4;
// Atomic, so a generator window can read it while another thread sets it.
std::atomic<bool> CancelaGeracao{false};

void LimpaIdentidade()
{
    Entidade.clear();
    SessaoLogin.clear();
    SessaoNomeUsuario.clear();
    SessaoIdentidade3.clear();
    SessaoIdentidade4.clear();
}
} // namespace BaseDados

bool FirebirdClientAvailable()
{
#ifdef _WIN32
    QLibrary lib(Platform::ExecutableDir() + QStringLiteral("fbclient.dll"));
#else
    // Elsewhere the library is looked up by name with major version 2, through the platform's
    // versioned lookup.
    QLibrary lib(QStringLiteral("fbclient"), 2);
#endif
    // Only whether the load succeeds is reported; the handle is not kept.
    return lib.load();
}

TDM::TDM()
{
    CdsAux.SetCachedUpdates(true);
    QrAtualiza.SetCachedUpdates(true);
    qrCliente.SetCachedUpdates(true);
    QRAUX4.SetCachedUpdates(true);
    CdsCliente.SetSQL(QStringLiteral("SELECT * FROM CADCLI"));
    qrCliente.SetSQL(QStringLiteral("select * from cadcli"));
    // The hook runs when Conexao connects, so each connect reads the current INI and settings.
    Conexao.BeforeConnect = [this](TFDConnection&) { ConexaoBeforeConnect(); };
}

// Releasing CadCli here keeps the installed providers from calling into a destroyed record.
TDM::~TDM() { DataModuleDestroy(); }

void TDM::DataModuleCreate()
{
    // The helpers that need the client record find it through this module.
    SetFiltroDBProvider([this](const QString& alias, const QString& connective) {
        // Both providers capture this: without a client record they yield an empty filter and
        // partition -1.
        return CadCli ? CadCli->FiltraDB(alias, connective) : QString();
    });
    TClientDataSet::SetPartitionProvider([this] { return CadCli ? CadCli->DB() : -1; });
    // Open may throw from the hook, for a missing INI file or an empty Ano. CadCli is then not
    // created, but the providers stay installed and answer with their no-record values.
    Conexao.Open();
    // A repeated call keeps the existing record instead of replacing it.
    if (!CadCli)
        CadCli = std::make_unique<TCadCli>(&Conexao, -1);
}

void TDM::DataModuleDestroy()
{
    if (CadCli) {
        SetFiltroDBProvider({});
        TClientDataSet::SetPartitionProvider({});
    }
    // The providers are removed first, so no helper reaches the record while it is being
    // destroyed.
    CadCli.reset();
}

void TDM::ConexaoBeforeConnect()
{
    // A missing library only asks for termination, which takes effect later; execution continues
    // into the parameter setup below.
    if (!FirebirdClientAvailable()) {
        TMessageBox box;
        box.Caption = QStringLiteral("Erro na Base de Dados");
        box.Type = TMsgDlgType::mtError;
        box.Buttons = mbOK;
        box.Text = QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (dbxfb.dll) !!! \r\r"
                                  "SOLUÇÃO:\r"
                                  "Faça atualização do sistema utilizando o atualizador automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\r"
                                  "O Sistema será finalizado.");
        UI().MessageBox(box);
        if (RequestTerminate)
            RequestTerminate();
    }
    // The folder where VELD.INI is expected; the error messages below name it.
    const QString folder = RetornaCaminhoIni(QStringLiteral("VELD.INI"));
    // Without the settings file, or without the exercise in it, every path
    // below would be a guess: say which of the two is missing, where.
    if (!LocateFile(folder, DefaultIniFileNames()))
        throw EInOutError(QStringLiteral("O arquivo de configuração VELD.INI não foi encontrado na pasta do programa:\r") +
                          folder + QStringLiteral("VELD.INI"));
    // FindIniFile picks, in that folder, the file that LocateFile confirmed exists.
    TIniFile ini(FindIniFile(folder));
    const QString ano = ini.ReadString(QStringLiteral("VELD"), QStringLiteral("Ano"), QString());
    if (ano.isEmpty())
        throw EInOutError(QStringLiteral("A chave Ano da seção [VELD] do arquivo %1 não está preenchida: informe nela o "
                                         "exercício que o módulo deve abrir (por exemplo, Ano=2026).")
                              .arg(ini.FileName()));
    // Cleared first, so a reconnect does not pile new values on top of old ones.
    Conexao.Params().Clear();
    Conexao.Params().Add(QStringLiteral("DriverID=FB"));
    Conexao.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    Conexao.Params().SetValue(QStringLiteral("Password"), Settings::DatabasePassword());
    Conexao.Params().SetValue(QStringLiteral("CharacterSet"), QStringLiteral("WIN1252"));
    Conexao.Params().SetValue(QStringLiteral("SQLDialect"), QStringLiteral("3"));
    // A dead server must fail in seconds, not after the network gives up.
    Conexao.Params().SetValue(QStringLiteral("LoginTimeout"),
                              QString::number(ini.ReadInteger(QStringLiteral("VELD"), QStringLiteral("Conexao_Timeout"), 15)));
    // The file name is built from the B folder and the exercise: with Ano=2026 it is <B
    // folder>VELD2026.FDB.
    Conexao.Params().SetDatabase(RetornaCaminho(QStringLiteral("B")) + QStringLiteral("VELD") + ano + QStringLiteral(".FDB"));
    // The data folder is where every run writes its settings: a missing key
    // stops here, before a run fails on it.
    RetornaCaminho(QStringLiteral("D"));
}

TDadosEntidade DadosEntidade(TFDConnection& conexao, int entidade)
{
    TFDQuery empresa(&conexao, QStringLiteral("qrEmpresa"));
    empresa.SetSQL(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    // The entity number travels as text: entity 3 becomes "3".
    empresa.ParamByName(QStringLiteral("EMPRESA")).SetAsString(QString::number(entidade));
    empresa.Open();
    // Only the exact text "T" selects the entity's own data; any other value, empty included,
    // falls back to the client.
    if (empresa.FieldByName(QStringLiteral("MNOME")).AsString() == QLatin1String("T"))
        return {empresa.FieldByName(QStringLiteral("NOME")).AsString(),
                empresa.FieldByName(QStringLiteral("ENDERECO")).AsString(),
                empresa.FieldByName(QStringLiteral("CGC")).AsString()};
    TFDQuery cliente(&conexao, QStringLiteral("qrCliente"));
    // Unfiltered query: the fields are read from whatever row the query returns first.
    cliente.Open(QStringLiteral("select * from cadcli"));
    return {cliente.FieldByName(QStringLiteral("CLNT1")).AsString(),
            cliente.FieldByName(QStringLiteral("ENDERE")).AsString(),
            cliente.FieldByName(QStringLiteral("CGC")).AsString()};
}

QString TDM::Retorna_Entidade(const QString& Campo, int Entidade)
{
    // Both queries run before Campo is checked, so an unknown name still goes to the database and
    // then gets an empty string.
    const TDadosEntidade dados = DadosEntidade(Conexao, Entidade);
    if (Campo == QLatin1String("NOME"))
        return dados.nome;
    if (Campo == QLatin1String("ENDERECO"))
        return dados.endereco;
    if (Campo == QLatin1String("CNPJ"))
        return dados.cnpj;
    return {};
}
