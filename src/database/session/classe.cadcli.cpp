/*
 * Keeps one client record from CADCLI in memory and builds the partition filter that other queries
 * append. The constructor and refreshConnection open the connection, announce the partition
 * through SET_CONTEXTO and call CarregaDados. CarregaDados first adds any UpgradeColumns entry the
 * catalogue lacks, then reads one row into the fields. EstruturaDB reads VERSAO and caches the
 * answer in vNROSCRIPT, and DB and FiltraDB yield a partition only when that probe says the
 * database is partitioned. FAtualizado stops the record being read twice for the same partition.
 */
#include "classe.cadcli.h"

#include "Exceptions.h"
#include "Intercept.FireDAC.h"

#include <vector>

// Entries are checked in list order against the catalogue, and each missing pair runs its own
// statement. Adding a column means adding one entry here and, if it is loaded, naming it in
// CarregaDados's SELECT.
const std::vector<TCadCli::UpgradeColumn>& TCadCli::UpgradeColumns()
{
    // ENDERE and ORDCRE are read by the load below; older databases may lack them
    // too, so they are added with the rest instead of making the load fail.
    static const std::vector<UpgradeColumn> columns = {
        {"CADCLI", "EST", "ALTER TABLE CADCLI ADD EST VARCHAR(2)"},
        {"CADCLI", "MEXER", "ALTER TABLE CADCLI ADD MEXER VARCHAR(4)"},
        {"CADCLI", "CGC", "ALTER TABLE CADCLI ADD CGC VARCHAR(18)"},
        {"CADCLI", "CLNT1", "ALTER TABLE CADCLI ADD CLNT1 VARCHAR(80)"},
        {"CADCLI", "CONTROLE_RESERVA", "ALTER TABLE CADCLI ADD CONTROLE_RESERVA VARCHAR(1)"},
        {"CADCLI", "CID", "ALTER TABLE CADCLI ADD CID VARCHAR(30)"},
        {"CADCLI", "SEMXML", "ALTER TABLE CADCLI ADD SEMXML VARCHAR(1)"},
        {"CADCLI", "CICLO_PPA", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER"},
        {"CADCLI", "PCASP", "ALTER TABLE CADCLI ADD PCASP VARCHAR(1)"},
        {"CADCLI", "CIDADE_IBGE", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7)"},
        {"CADCLI", "CARREGA_XML", "ALTER TABLE CADCLI ADD CARREGA_XML VARCHAR(1)"},
        {"CADCLI", "EMPRESA", "ALTER TABLE CADCLI ADD EMPRESA INTEGER"},
        {"TABEMPRESA", "TIPO", "ALTER TABLE TABEMPRESA ADD TIPO INTEGER"},
        {"CADCLI", "ENDERE", "ALTER TABLE CADCLI ADD ENDERE VARCHAR(80)"},
        {"CADCLI", "ORDCRE", "ALTER TABLE CADCLI ADD ORDCRE VARCHAR(1)"},
    };
    return columns;
}

TCadCli::TCadCli(TFDConnection* conexao, int _db)
    : FConexao(conexao), FQuery(std::make_unique<InterceptTFDQuery::TFDQuery>(conexao, QStringLiteral("FQuery"))),
      FQryAux(std::make_unique<InterceptTFDQuery::TFDQuery>(conexao, QStringLiteral("FQryAux"))), FDB(_db)
{
    refreshConnection(_db);
}

TCadCli::~TCadCli() = default;

void TCadCli::refreshConnection(int _db)
{
    // A different partition clears FAtualizado, so CarregaDados below rereads the record instead
    // of returning early.
    if (_db != FDB)
        FAtualizado = false;
    FDB = _db;
    // A negative partition does not open the connection; it only resets the cached probe, so the
    // next EstruturaDB reads VERSAO again.
    if (_db < 0)
        vNROSCRIPT = -1; // the partitioning is probed again on next use
    else if (!FConexao->Connected())
        FConexao->Open();
    if (FConexao->Connected()) {
        setContextoDB(FConexao);
        CarregaDados();
    }
}

void TCadCli::setContextoDB(TFDConnection* conexao)
{
    if (!conexao || !conexao->Connected())
        return;
    try {
        // The partition goes as a parameter, never spliced into the text.
        conexao->ExecSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', :VALOR)"),
                         {{QStringLiteral("VALOR"), QString::number(FDB)}});
    } catch (const EDatabaseError&) {
        // Databases without the procedure work unannounced.
    }
}

bool TCadCli::EstruturaDB()
{
    // Once vNROSCRIPT holds a value, the cached answer is returned without a query. If VERSAO has
    // no row, vNROSCRIPT stays -1 and the next call asks again. Example: NROSCRIPT 15344 gives
    // true, 15343 gives false.
    if (!FConexao->Connected() || vNROSCRIPT >= 0)
        return FEstruturaDB;
    FEstruturaDB = false;
    FQuery->Close();
    FQuery->Open(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    if (!FQuery->IsEmpty()) {
        vNROSCRIPT = FQuery->FieldByName(QStringLiteral("NROSCRIPT")).AsInteger();
        FEstruturaDB = vNROSCRIPT > 15343;
    }
    FQuery->Close();
    return FEstruturaDB;
}

int TCadCli::DB() { return EstruturaDB() ? FDB : -1; }

QString TCadCli::FiltraDB(const QString& ALIAS, const QString& TPFILTRO)
{
    // Example: with DB 5, ALIAS "CC" and TPFILTRO "WHERE" the result is "  WHERE CC.DB = 5 "; with
    // both empty it is " DB = 5 ". An unpartitioned database gives an empty string, so callers can
    // append the result unconditionally.
    const int db = DB();
    if (db < 0)
        return {};
    QString prefix;
    if (!TPFILTRO.trimmed().isEmpty())
        prefix = QLatin1Char(' ') + TPFILTRO.trimmed() + QLatin1Char(' ');
    if (!ALIAS.trimmed().isEmpty())
        prefix += ALIAS.trimmed() + QLatin1Char('.');
    return QLatin1Char(' ') + prefix + QStringLiteral("DB = ") + QString::number(db) + QLatin1Char(' ');
}

void TCadCli::AtualizaEstrutura()
{
    try {
        FQuery->Close();
        FQuery->Open(QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) AS TBL, TRIM(RDB$FIELD_NAME) AS CLMN FROM RDB$RELATION_FIELDS "
            "WHERE RDB$RELATION_NAME IN ('CADCLI', 'TABEMPRESA')"));
        // Pairs are compared as exact text, which is why the query TRIMs both names: Firebird pads
        // RDB$ names with blanks.
        std::vector<std::pair<QString, QString>> present;
        for (; !FQuery->Eof(); FQuery->Next())
            present.emplace_back(FQuery->FieldByName(QStringLiteral("TBL")).AsString(),
                                 FQuery->FieldByName(QStringLiteral("CLMN")).AsString());
        FQuery->Close();
        for (const auto& c : UpgradeColumns()) {
            const auto key = std::make_pair(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
            if (std::find(present.begin(), present.end(), key) == present.end())
                FQryAux->ExecSQL(QString::fromLatin1(c.statement));
        }
    } catch (const EDatabaseError&) {
        // No rights or the table in use: the load below still runs.
    }
}

void TCadCli::CarregaDados()
{
    if (!FConexao->Connected() || FAtualizado)
        return;
    // Columns are added before the SELECT because it names them all, and one absent column would
    // make the load fail.
    AtualizaEstrutura();
    FQuery->Close();
    FQuery->Open(QStringLiteral("SELECT CC.EST, CC.MEXER, CC.CGC, CC.SEMXML, CC.CLNT1, CC.CICLO_PPA, CC.CONTROLE_RESERVA, "
                                "CC.CID, CC.CGC, CC.ENDERE, CC.PCASP, CC.CIDADE_IBGE, CC.CARREGA_XML, CC.EMPRESA, "
                                "CC.ORDCRE FROM CADCLI CC") +
                 FiltraDB(QStringLiteral("CC"), QStringLiteral("WHERE")));
    // Set only after the query has opened, so an Open that throws leaves the record to be tried
    // again on the next refresh.
    FAtualizado = true;
    auto text = [&](const char* f) { return FQuery->FieldByName(QLatin1String(f)).AsString(); };
    // Flags count as true only for the exact text "S"; empty, null or lower-case values read as
    // false.
    auto flag = [&](const char* f) { return text(f) == QLatin1String("S"); };
    FExercicio = text("MEXER");
    FEstado = text("EST");
    FCNPJ = text("CGC");
    FCLNT1 = text("CLNT1");
    FCidade = text("CID");
    FENDERECO = text("ENDERE");
    FCidade_IBGE = text("CIDADE_IBGE");
    FCicloPPA = FQuery->FieldByName(QStringLiteral("CICLO_PPA")).AsInteger();
    FSEMXML = flag("SEMXML");
    FCarregaXML = flag("CARREGA_XML");
    FCONTROLE_RESERVA = flag("CONTROLE_RESERVA");
    FPCASP = flag("PCASP");
    FOrdcre = flag("ORDCRE");
    FQuery->Close();
}

void AtribuiSQL(TFDQuery& query, const QString& text) { query.SetSQL(text); }
