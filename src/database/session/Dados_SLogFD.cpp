/*
 * Writes the audit of dataset saves. Log first asks logPorTriggers whether the database audits
 * itself by triggers, checked once per database path; if so, it only switches that audit on or
 * off. Otherwise it prepares sqlLog through logEstruturaDB, as the partitioned or the simple
 * LOG_DB insert. It then finds the user's CPF, builds the text from the key columns and the
 * changed rows, and executes the insert on ConLOG inside a transaction. ConLOG copies the main
 * connection's parameters through its BeforeConnect hook. The CPF lookup and the trigger check
 * keep their last answers in members between calls.
 */
#include "Dados_SLogFD.h"

#include "BaseDados.h"
#include "Funcoes.h"
#include "LogDB.Classe.h"
#include "Platform.h"
#include "Settings.h"

#include <QFileInfo>

TdmSLogFD* dmSLogFD = nullptr;

namespace {
// Line separator of every log text built here.
const QString CRLF = QStringLiteral("\r\n");

// A LIKE pattern that matches `texto` and nothing else: its wildcards and the
// escape character itself are escaped with "\" (the statement says ESCAPE '\').
QString PadraoLikeLiteral(const QString& texto)
{
    QString padrao;
    padrao.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            padrao += QLatin1Char('\\');
        padrao += c;
    }
    return padrao;
}

// The key columns of a table; the table name travels as a parameter.
const QString SQL_CHAVE_INICIO = QStringLiteral(
    "SELECT C.RDB$RELATION_NAME AS TABELA, I.RDB$FIELD_NAME AS CAMPO, I.RDB$FIELD_POSITION AS POSICAO, "
    "F.RDB$FIELD_TYPE AS TIPO, T.RDB$TYPE_NAME AS TIPO_NOME, F.RDB$FIELD_LENGTH AS TAMANHO "
    "FROM RDB$INDEX_SEGMENTS I INNER JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME=I.RDB$INDEX_NAME "
    " AND C.RDB$RELATION_NAME = CAST(:TABELA AS VARCHAR(8191))");
// These joins add each key column's type code, type name and length; SQL_PK and SQL_UNQ_IXU put
// them after their constraint filter.
const QString SQL_CHAVE_JUNCOES = QStringLiteral(
    "LEFT JOIN RDB$RELATION_FIELDS R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME "
    " AND R.RDB$FIELD_NAME=I.RDB$FIELD_NAME "
    "LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE "
    "LEFT JOIN RDB$TYPES T ON T.RDB$TYPE=F.RDB$FIELD_TYPE AND T.RDB$FIELD_NAME='RDB$FIELD_TYPE'");
// Primary-key columns of the table named in :TABELA.
const QString SQL_PK = SQL_CHAVE_INICIO + QStringLiteral(" AND C.RDB$CONSTRAINT_TYPE='PRIMARY KEY' ") + SQL_CHAVE_JUNCOES;
// Columns of unique constraints whose names match IXU_%, ordered by index and then position, so
// each index's columns come out together and in order.
const QString SQL_UNQ_IXU = SQL_CHAVE_INICIO + QStringLiteral(" AND C.RDB$CONSTRAINT_TYPE = 'UNIQUE' ") +
                            QStringLiteral(" AND C.RDB$CONSTRAINT_NAME LIKE 'IXU_%' ") + SQL_CHAVE_JUNCOES +
                            QStringLiteral(" ORDER BY I.RDB$INDEX_NAME, I.RDB$FIELD_POSITION");

// The executable's path, name and version go as parameters like every other value.
// The server would size a bare parameter inside these expressions to the
// result (18 characters for the CPF) and refuse a longer text; the cast lets
// the statement itself cut it, as intended.
const QString SQL_LOG_ARQUIVO = QStringLiteral(", :CAMINHOARQ, :NOMEARQ, :VERSAOARQ)");
// The partitioned form also fills PK_LOG_DB and DB. Both forms stop after :SQL, and
// SQL_LOG_ARQUIVO adds the three file parameters and the closing parenthesis. USUARIO is trimmed
// and cut to 255 characters and CPF to 18, so a 20-character CPF text keeps its first 18.
const QString SQL_LOG_PARTICIONADO = QStringLiteral(
    "INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) "
    "VALUES (:PK_LOG_DB, :DB, TRIM(SUBSTRING(TRIM(CAST(:USUARIO AS VARCHAR(8191))) FROM 1 FOR 255)), "
    "TRIM(SUBSTRING(TRIM(CAST(:CPF AS VARCHAR(8191))) FROM 1 FOR 18)), :ACAO, :TABELA, :LOG, :SQL");
const QString SQL_LOG_SIMPLES = QStringLiteral(
    "INSERT INTO LOG_DB (USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) "
    "VALUES (TRIM(SUBSTRING(TRIM(CAST(:USUARIO AS VARCHAR(8191))) FROM 1 FOR 255)), "
    "TRIM(SUBSTRING(TRIM(CAST(:CPF AS VARCHAR(8191))) FROM 1 FOR 18)), :ACAO, :TABELA, :LOG, :SQL");

// Strips the dots and dashes of a formatted CPF: 123.456.789-01 gives 12345678901. A text made
// only of punctuation becomes empty.
QString SemPontuacao(QString cpf)
{
    cpf.remove(QLatin1Char('.'));
    cpf.remove(QLatin1Char('-'));
    return cpf.trimmed();
}

// Nothing to show: null, an invalid date or the empty text.
bool Vazio(const TValue& v)
{
    // Invalid dates and times count as empty, like null.
    if (v.isNull() || isInvalidTemporal(v))
        return true;
    if (const QString* s = v.get<QString>())
        return s->isEmpty();
    if (const QByteArray* b = v.get<QByteArray>())
        return b->isEmpty();
    return false;
}

// A stored QTime is used as it is; any other value is read as a date-time and only its time part
// is kept.
QTime ComoHora(const TValue& v)
{
    if (const QTime* t = v.get<QTime>())
        return *t;
    return v.toDateTime().time();
}
} // namespace

TdmSLogFD::TdmSLogFD()
{
    // ConLOG takes its parameters from the main connection and its partition from the client
    // record, both at connect time.
    ConLOG.BeforeConnect = [this](TFDConnection&) { ConLOGBeforeConnect(); };
    ConLOG.AfterConnect = [this](TFDConnection&) { ConLOGAfterConnect(); };
    sqlLog.SetCachedUpdates(true);
    sqlAux.SetCachedUpdates(true);
    cdsLog.SetSQL(QStringLiteral("SELECT * FROM LOG_DB WHERE ID = :id"));
}

TdmSLogFD::~TdmSLogFD()
{
    // The close is guarded so that a destructor never throws.
    try {
        ConLOG.Close();
    } catch (...) {
        // A connection already lost has nothing left to close.
    }
}

void TdmSLogFD::DataModuleCreate()
{
    // Logging starts enabled, and the insert statement is ready before the first Log.
    FIgnoraLog = false;
    logEstruturaDB();
}

void TdmSLogFD::ConLOGBeforeConnect()
{
    // Without the main data module, the parameters are left as they are.
    if (!DM)
        return;
    auto& p = ConLOG.Params();
    p.Clear();
    // Every line of the main connection's parameters is copied, so ConLOG opens the same database
    // with the same options.
    for (const QString& line : DM->Conexao.Params().Lines())
        p.Add(line);
    // Credentials come from the settings only when the copied parameters lack a user name.
    if (!p.Contains(QStringLiteral("User_Name"))) {
        p.SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
        p.SetValue(QStringLiteral("Password"), Settings::DatabasePassword());
    }
}

void TdmSLogFD::ConLOGAfterConnect()
{
    // Gives the client record ConLOG as its database context.
    if (DM && DM->CadCli)
        DM->CadCli->setContextoDB(&ConLOG);
}

void TdmSLogFD::VerGravaLOG()
{
    if (!DM)
        return;
    // With the main connection closed, the flag is set on without any check.
    if (!DM->Conexao.Connected()) {
        DM->GravaLOG = true;
        return;
    }
    TFDQuery q(&DM->Conexao);
    // The flag is on only when a relation named LOG exists in the database.
    q.Open(QStringLiteral("SELECT COUNT(*) EXISTE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'LOG'"));
    DM->GravaLOG = q.FieldByName(QStringLiteral("EXISTE")).AsInteger() > 0;
}

void TdmSLogFD::logEstruturaDB()
{
    // Closed before its SQL is replaced; this runs again on every Log that gets this far.
    sqlLog.Close();
    // The partitioned form is used only when the client record reports that database structure.
    const bool particionado = DM && DM->CadCli && DM->CadCli->EstruturaDB();
    sqlLog.SetSQL((particionado ? SQL_LOG_PARTICIONADO : SQL_LOG_SIMPLES) + SQL_LOG_ARQUIVO);
    // Values left over from the previous log entry are cleared before the new ones are set.
    for (TParam& p : sqlLog.Params())
        p.Clear();
    if (particionado) {
        TParam& pk = sqlLog.ParamByName(QStringLiteral("PK_LOG_DB"));
        pk.SetDataType(TFieldType::ftInteger);
        pk.SetValue(-1);
        TParam& db = sqlLog.ParamByName(QStringLiteral("DB"));
        db.SetDataType(TFieldType::ftInteger);
        // Every entry written is tagged with the client record's partition.
        db.SetValue(DM->CadCli->DB());
    }
    // Types are set explicitly, so the parameters keep them even when a value is null, as a CPF
    // that was not found.
    for (const char* nome : {"USUARIO", "CPF", "ACAO", "TABELA"})
        sqlLog.ParamByName(QLatin1String(nome)).SetDataType(TFieldType::ftString);
    for (const char* nome : {"LOG", "SQL"})
        sqlLog.ParamByName(QLatin1String(nome)).SetDataType(TFieldType::ftMemo);

    // The path is trimmed before its file name is taken; the version comes from the running
    // executable.
    const QString exe = Platform::ExecutablePath().trimmed();
    sqlLog.ParamByName(QStringLiteral("CAMINHOARQ")).SetAsString(exe);
    sqlLog.ParamByName(QStringLiteral("NOMEARQ")).SetAsString(QFileInfo(exe).fileName().trimmed());
    sqlLog.ParamByName(QStringLiteral("VERSAOARQ")).SetAsString(RetornaVersaoExe());
}

// The trigger check runs only when the main connection's database path differs from the last one
// checked, compared trimmed. For one path the query runs once and later calls reuse
// vLogPorTriggers. A closed main connection gives false without touching the cache.
bool TdmSLogFD::logPorTriggers()
{
    bool result = false;
    if (DM && DM->Conexao.Connected()) {
        // Log later uses this connection to reach the trigger audit.
        dmConexaoLogPorTriggers = &DM->Conexao;
        const QString base = DM->Conexao.Params().Database();
        if (vCamCnxDataBase.trimmed() != base.trimmed()) {
            vCamCnxDataBase = base;
            TFDQuery q(&DM->Conexao);
            q.SetCachedUpdates(true);
            q.Open(QStringLiteral("SELECT FIRST 1 RDB$TRIGGER_NAME AS TRIGGER_NAME FROM RDB$TRIGGERS "
                                  "WHERE RDB$TRIGGER_NAME = 'TLOG_CADCLI'"));
            vLogPorTriggers = !q.IsEmpty();
        }
        result = vLogPorTriggers;
    }
    // When triggers audit, the user's name goes to the database audit and ConLOG is closed, since
    // no entries are written through it.
    if (result) {
        TLogDB::GetInstance(&DM->Conexao)->iniciaLog()->logNomeUsuarioVELD(BaseDados::SessaoNomeUsuario);
        ConLOG.Close();
    }
    return result;
}

// A CPF is taken from the caller, from the cache of the last user, or from SENHA, in that order.
TValue TdmSLogFD::getUsuarioCPF(const QString& usuario, const QString& cpf)
{
    // A CPF counts only if something remains once dots and dashes are removed; ".-" falls through
    // to the lookup.
    if (!cpf.trimmed().isEmpty() && !SemPontuacao(cpf).isEmpty()) {
        vUsuarioAtivo = usuario.trimmed();
        vUsuarioCPF = cpf.trimmed();
        return vUsuarioCPF;
    }
    // The same user, compared trimmed and without case, reuses the cached CPF, or null when the
    // last lookup found none.
    if (usuario.trimmed().toUpper() == vUsuarioAtivo.trimmed().toUpper())
        return vUsuarioCPF.trimmed().isEmpty() ? TValue() : TValue(vUsuarioCPF);

    TValue result;
    // Without a connected connection on sqlAux no lookup is made and the result is null; the cache
    // is left unchanged.
    if (sqlAux.Connection() && sqlAux.Connection()->Connected()) {
        vUsuarioAtivo = usuario.trimmed();
        // The cache is cleared before the lookup, so a miss is remembered as no CPF for this user.
        vUsuarioCPF.clear();
        // Cast so that a name longer than the column finds nothing instead of
        // failing; escaped so that a "_" or "%" in the name matches only itself
        // and another user's CPF is never taken.
        QString sql = QStringLiteral(
            "SELECT FIRST 1 CPF FROM SENHA WHERE (TRIM(UPPER(NOME)) LIKE CAST(:NOME AS VARCHAR(8191)) ESCAPE '\\') ");
        // The partition filter narrows the search to the client record's partition.
        if (DM && DM->CadCli && DM->CadCli->EstruturaDB())
            sql += DM->CadCli->FiltraDB(QString(), QStringLiteral("AND")) + QLatin1Char(' ');
        // When several rows match, the greatest CPF is taken.
        sql += QStringLiteral("ORDER BY CPF DESC");
        sqlAux.Close();
        sqlAux.SetSQL(sql);
        sqlAux.ParamByName(QStringLiteral("NOME")).SetAsString(PadraoLikeLiteral(usuario.trimmed().toUpper()));
        sqlAux.Open();
        if (!sqlAux.IsEmpty()) {
            const QString achado = sqlAux.FieldByName(QStringLiteral("CPF")).AsString();
            // A found CPF made only of punctuation is treated as not found.
            if (!SemPontuacao(achado).isEmpty()) {
                vUsuarioCPF = achado.trimmed();
                result = vUsuarioCPF;
            }
        }
        sqlAux.Close();
    }
    return result;
}

// Turns a field value into log text according to the field's type: 12.7 in an integer field gives
// 13, 3.14159 in a float field gives 3.14, a date gives dd/MM/yyyy, and an empty value gives Em
// branco.
QString TdmSLogFD::Ret_Valor_Formatado(TFieldType tipo, const TValue& valor)
{
    if (Vazio(valor))
        return QStringLiteral("Em branco");
    switch (tipo) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        if (const double* d = valor.get<double>())
            return QString::number(*d, 'f', 0);
        if (const Currency* c = valor.get<Currency>())
            return c->toString(0);
        return QString::number(valor.toInt64());
    case TFieldType::ftBoolean:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftFloat:
        if (const Currency* c = valor.get<Currency>())
            return c->toString(2);
        return QString::number(valor.toDouble(), 'f', 2);
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return valor.toCurrency().toString(2);
    case TFieldType::ftDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TFieldType::ftTime:
        return ComoHora(valor).toString(QStringLiteral("HH:mm:ss"));
    case TFieldType::ftDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftBlob:
    case TFieldType::ftUnknown:
        break;
    }
    // Text fields, and any other kind in its plain text form.
    if (const QByteArray* b = valor.get<QByteArray>())
        return QString::fromLatin1(*b);
    return valor.toString();
}

// Builds the key lines of a log entry. With no primary-key rows it gives an error line; otherwise
// it builds a PK line from `linha`, or an empty line when `linha` is null. A UNQ_IXU line follows
// only when such constraints exist. A result looks like PK: CODIGO=5, then CRLF.
QString TdmSLogFD::linhasChave(const QString& tabela, const std::vector<TValue>* linha, const TDataSet& dados)
{
    // "PK: A=1 B=2" from the rows of a key query, with the values of `linha`.
    auto monta = [&](TFDQuery& chave, const QString& rotulo) {
        QString texto = rotulo;
        for (chave.First(); !chave.Eof(); chave.Next()) {
            const QString campo = chave.FieldByName(QStringLiteral("CAMPO")).AsString().trimmed();
            // A key column that the dataset lacks gets index -1, and its value is written as -1.
            const int i = dados.FieldIndex(campo);
            texto += QLatin1Char(' ') + campo + QLatin1Char('=');
            texto += i < 0 ? QStringLiteral("-1") : Ret_Valor_Formatado(dados.Fields(i).DataType(), linha->at(size_t(i)));
        }
        return texto;
    };
    auto abre = [&](TFDQuery& q, const QString& sql) {
        q.Close();
        q.SetSQL(sql);
        q.ParamByName(QStringLiteral("TABELA")).SetAsString(tabela);
        q.Open();
    };
    abre(qrPK, SQL_PK);
    abre(qrUnqIXU, SQL_UNQ_IXU);

    QString linhas;
    if (qrPK.IsEmpty())
        linhas = QStringLiteral("Tabela não existe... Erro no processo de LOG");
    else if (linha)
        linhas = monta(qrPK, QStringLiteral("PK:"));
    linhas += CRLF;
    if (!qrUnqIXU.IsEmpty())
        linhas += (linha ? monta(qrUnqIXU, QStringLiteral("UNQ_IXU:")) : QString()) + CRLF;
    // Both key queries are closed, so the next table reopens them with its own parameter.
    qrPK.Close();
    qrUnqIXU.Close();
    return linhas;
}

void TdmSLogFD::Log(const QString& usuario, const QString& nomeTabela, TDataSet& dados, TUpdateStatus tipoAlteracao)
{
    // An empty CPF makes getUsuarioCPF look the user up by name.
    Log(usuario, QString(), nomeTabela, dados, tipoAlteracao);
}

void TdmSLogFD::Log(const QString& usuario, const QString& cpf, const QString& nomeTabela, TDataSet& dados,
                    TUpdateStatus tipoAlteracao)
{
    // Checked before anything else, so with triggers in place no entry is written here.
    if (logPorTriggers()) {
        // The database's own triggers write the audit; they only need to know whether to.
        const ILogDBPtr log = TLogDB::GetInstance(dmConexaoLogPorTriggers);
        // DM is non-null here, because logPorTriggers returns true only with a connected main
        // connection.
        if (FIgnoraLog || !DM->GravaLOG)
            log->logDesligado();
        else
            log->logLigado();
        return;
    }
    if (FIgnoraLog || !DM || !DM->GravaLOG)
        return;

    // Preparing the statement and reaching the audit database are not
    // guarded: an audit that cannot even start is told to the user, who
    // would otherwise never learn that nothing is being audited.
    logEstruturaDB();
    // Upper-cased to match the relation names stored in the system tables for unquoted
    // identifiers.
    const QString tabela = nomeTabela.toUpper();
    // An already open transaction is joined rather than nested.
    if (!ConLOG.InTransaction())
        ConLOG.StartTransaction();
    try {
        sqlLog.ParamByName(QStringLiteral("USUARIO")).SetValue(usuario);
        sqlLog.ParamByName(QStringLiteral("CPF")).SetValue(getUsuarioCPF(usuario, cpf));
        sqlLog.ParamByName(QStringLiteral("TABELA")).SetValue(tabela);

        // Each changed row gives its status, its current values and, when kept, its original
        // values.
        const auto linhas = dados.ChangedRows();
        QString descricao;
        if (tipoAlteracao != TUpdateStatus::usUnmodified) {
            // The key lines describe the last inserted or modified row; with only deletions they
            // carry no values.
            const std::vector<TValue>* ultima = nullptr;
            for (const auto& r : linhas)
                if (r.status == TUpdateStatus::usInserted || r.status == TUpdateStatus::usModified)
                    ultima = r.values;
            descricao = linhasChave(tabela, ultima, dados);
        }

        QString acao;
        QString titulo;
        switch (tipoAlteracao) {
        case TUpdateStatus::usInserted:
            acao = QStringLiteral("INCLUIU");
            titulo = QStringLiteral("---[ Registro Incluído ]---");
            break;
        case TUpdateStatus::usModified:
            acao = QStringLiteral("ALTEROU");
            titulo = QStringLiteral("---[ Campo(s) Alterado(s) ]---");
            break;
        case TUpdateStatus::usDeleted:
            acao = QStringLiteral("EXCLUIU");
            titulo = QStringLiteral("---[ Registro Excluído ]---");
            break;
        case TUpdateStatus::usUnmodified:
            acao = QStringLiteral("EXECUTOU");
            break;
        }
        // Executed commands log no description at all.
        if (acao == QLatin1String("EXECUTOU")) {
            descricao.clear();
        } else {
            descricao += CRLF + titulo + CRLF + CRLF;
            for (const auto& r : linhas) {
                const std::vector<TValue>& atual = *r.values;
                // Without original values, a row is compared with itself, so a modified row logs
                // no changes.
                const std::vector<TValue>& antigo = r.original ? *r.original : atual;
                for (int i = 0; i < dados.FieldCount(); ++i) {
                    const TField& f = dados.Fields(i);
                    const TValue& novo = atual.at(size_t(i));
                    const TValue& velho = antigo.at(size_t(i));
                    switch (r.status) {
                    case TUpdateStatus::usInserted:
                        if (!Vazio(novo))
                            descricao += f.FieldName() + QLatin1Char('=') + Ret_Valor_Formatado(f.DataType(), novo) + CRLF;
                        break;
                    case TUpdateStatus::usModified: {
                        const QString de = Ret_Valor_Formatado(f.DataType(), velho);
                        const QString para = Ret_Valor_Formatado(f.DataType(), novo);
                        // Formatted texts are compared, so 1.001 and 1.004 in a float field both
                        // read 1.00 and are not logged as a change.
                        if (de == para)
                            break;
                        // A value that became empty is logged as Apagou instead of the empty-value
                        // text.
                        descricao += f.FieldName() + QStringLiteral(" -> Old=") + de +
                                     (Vazio(novo) ? QStringLiteral(" -> New=Apagou") : QStringLiteral(" -> New=") + para) + CRLF;
                        break;
                    }
                    case TUpdateStatus::usDeleted:
                        if (!Vazio(velho))
                            descricao += f.FieldName() + QLatin1Char('=') + Ret_Valor_Formatado(f.DataType(), velho) + CRLF;
                        break;
                    case TUpdateStatus::usUnmodified:
                        break;
                    }
                }
            }
        }
        sqlLog.ParamByName(QStringLiteral("ACAO")).SetValue(acao);
        sqlLog.ParamByName(QStringLiteral("LOG")).SetValue(descricao);
        sqlLog.ExecSQL();
        // The entry is committed on its own, apart from the save it describes.
        ConLOG.Commit();
    } catch (const std::exception&) {
        // The audit never undoes or reports against the save it describes.
        try {
            // Any failure from setting the values onward only rolls the entry back and is never
            // raised to the caller.
            ConLOG.Rollback();
        } catch (const std::exception&) {
            // A lost connection has nothing to roll back.
        }
    }
}
