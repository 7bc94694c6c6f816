/*
 * Backs the windows that give budget units, bank accounts and extra-budget accounts a court code
 * chosen from fixed lists. _tag selects the list iniciaFormIdent loads into CdsIdent, the query
 * gravaDados writes to, the column that gets the code and the table that is audited. Each of the
 * three queries is opened by its own inicia method, restricted to the client's partition where the
 * database has one. After opening, each gets its update key and required fields from DefineChave.
 * DataModuleCreate must run before gravaDados, since the save passes the audit module it creates.
 */
#include "uDm_UnidOrc.h"

#include "BaseDados.h"
#include "Dados_SLogFD.h"
#include "Exceptions.h"
#include "Funcoes.h"
#include "GravacaoParametros.h"

using namespace Qt::StringLiterals;

namespace {

struct CodigoIdent {
    const char* codigo;
    const char* descricao;
};

// The lists for _tag 0 to 3, in that order. Codes are strings here, and gravaDados turns them into
// numbers when the target column is not text.
const CodigoIdent kIdentificadores[] = {
    {"01", "Prefeitura Municipal"},       {"02", "Câmara Municipal"},
    {"03", "Secretaria da Educação"},     {"04", "Fundo Municipal"},
    {"05", "RPPS (Exceto Autarquia)"},    {"06", "Autarquia (Exceto RPPS)"},
    {"07", "Autarquia (RPPS)"},           {"08", "Fundação"},
    {"09", "Empresa Estatal Dependente"}, {"10", "Empresa Estatal não Dependente"},
    {"11", "Consórcio"},                  {"12", "Outros"},
};
const CodigoIdent kTiposConta[] = {
    {"1", "Caixa"},
    {"2", "Banco Conta Movimento"},
    {"3", "Banco Conta Aplicação"},
    {"4", "Dep. Sentenças Judiciais"},
    {"5", "Dep. Judiciais de Restos à Pagar"},
    {"9", "Outros"},
};
const CodigoIdent kClassesConta[] = {
    {"1", "Poder Executivo"}, {"2", "Poder Legislativo"}, {"3", "RPPS"}, {"9", "Outros"}};
const CodigoIdent kTiposExtra[] = {
    {"1", "Restos à Pagar"}, {"2", "Serviços da Dívida"}, {"3", "Depósitos"},
    {"4", "Convênios"},      {"5", "Débitos da Tesouraria"}, {"6", "Outras Operações (Realizável)"},
    {"7", "Interferências Financeiras"},
};

// The fields the windows save keep the database's rules and the update key
// the window relies on, whatever the relaxation of surrogate keys does.
void DefineChave(TFDQuery& q, const QStringList& chave, const QStringList& obrigatorios)
{
    // Every field is written and compared in the WHERE clause; those in chave also form the key.
    // Those in obrigatorios must be filled before a post, and a name with no field in the query is
    // passed over.
    for (int i = 0; i < q.FieldCount(); ++i) {
        TField& f = q.Fields(i);
        const QString nome = f.FieldName().toUpper();
        unsigned flags = pfInUpdate | pfInWhere;
        if (chave.contains(nome))
            flags |= pfInKey;
        f.SetProviderFlags(flags);
        if (obrigatorios.contains(nome))
            f.SetRequired(true);
    }
}

} // namespace

TdmUnidOrc::TdmUnidOrc(TFDConnection& conexao, TCadCli* cadCli)
    : Conexao(conexao), qryUnidOrc(&conexao, u"qryUnidOrc"_s), qryConta(&conexao, u"qryConta"_s),
      qryExtra(&conexao, u"qryExtra"_s), m_cadCli(cadCli)
{
    // All three cache their edits, so a change reaches the database only through
    // TGravacaoParametros.
    for (TFDQuery* q : {&qryUnidOrc, &qryConta, &qryExtra})
        q->SetCachedUpdates(true);
    qryUnidOrc.UpdateTableName = u"TABUNIDADE"_s;
    qryConta.UpdateTableName = u"DESCON"_s;
    qryExtra.UpdateTableName = u"EXTRA"_s;
    // The identifier range is checked on every post of a budget-unit row, whoever posts it.
    qryUnidOrc.BeforePost = [this](TDataSet& d) { qryUnidOrcBeforePost(d); };
    // CdsIdent's two columns: a 2-character code, enough for the longest list code such as '12',
    // and a 100-character label.
    TFieldDef ident;
    ident.Name = u"Identificador"_s;
    ident.Size = 2;
    TFieldDef descricao;
    descricao.Name = u"Descricao"_s;
    descricao.Size = 100;
    descricao.DisplayLabel = u"Descrição"_s;
    CdsIdent.FieldDefs() = {ident, descricao};
}

// Empty without a client record, so the queries then cover every partition.
QString TdmUnidOrc::Filtro(const QString& alias, const QString& conector) const
{
    return m_cadCli ? m_cadCli->FiltraDB(alias, conector) : QString();
}

bool TdmUnidOrc::Particionado() const
{
    // Needs a client record, a database with the partition structure and a non-negative DB. Only
    // then do the account queries select and filter DB.
    return m_cadCli && m_cadCli->EstruturaDB() && m_cadCli->DB() >= 0;
}

TdmUnidOrc::~TdmUnidOrc()
{
    // Releases the audit module even when DataModuleDestroy was not called; a second reset of an
    // empty pointer does nothing.
    DataModuleDestroy();
}

void TdmUnidOrc::DataModuleCreate()
{
    vDMSLogFD = std::make_unique<TdmSLogFD>();
    vDMSLogFD->DataModuleCreate();
    vDMSLogFD->VerGravaLOG();
    vVELD_Usuario = BaseDados::SessaoNomeUsuario;
}

void TdmUnidOrc::DataModuleDestroy()
{
    vDMSLogFD.reset();
}

void TdmUnidOrc::iniciaFormUnidOrc()
{
    // A unit is offered when this client has a budget line, a plan action (of
    // either plan table) or an extra-budget commitment whose former location
    // names it.
    const QString sql =
        u"SELECT A.* FROM TABUNIDADE A WHERE ("_s
        u"EXISTS (SELECT 1 FROM DESDIS Z WHERE Z.PODER = A.PODER AND Z.ORGAO = A.ORGAO AND Z.UNIDADE = A.UNIDADE "_s
        u"AND Z.EXTRA = 'N'"_s + Filtro(u"Z"_s, u"AND"_s) + u") or "_s
        u"EXISTS (SELECT 1 FROM PPA_ACOES Z WHERE Z.PODER = A.PODER AND Z.ORGAO = A.ORGAO AND Z.UNIDADE = A.UNIDADE"_s +
        Filtro(u"Z"_s, u"AND"_s) + u") or "_s
        u"EXISTS (SELECT 1 FROM PLA_PPAACOES Z INNER JOIN TABUNIDADE W ON W.PK_TABUNIDADE = Z.FK_TABUNIDADE "_s
        u"WHERE W.PODER = A.PODER AND W.ORGAO = A.ORGAO AND W.UNIDADE = A.UNIDADE"_s +
        Filtro(u"Z"_s, u"AND"_s) + u") or "_s
        u"EXISTS (SELECT 1 FROM DESDIS Z INNER JOIN DESPES B ON B.FICHA = Z.FICHA "_s
        u"WHERE SUBSTRING(B.CODLO_ANT FROM 3 FOR 4) = A.orgao||a.unidade AND Z.EXTRA = 'S'"_s +
        Filtro(u"Z"_s, u"AND"_s) + u"))"_s + Filtro(u"A"_s, u"AND"_s) + u" ORDER BY A.CODLO ASC"_s;
    // In the last test, characters 3 to 6 of CODLO_ANT are compared with ORGAO followed by
    // UNIDADE. For example, a CODLO_ANT of '11020399' gives '0203', which matches organ '02', unit
    // '03'.
    qryUnidOrc.Close();
    qryUnidOrc.SetSQL(sql);
    qryUnidOrc.Open();
    // All five columns form the update key, and all must be filled.
    DefineChave(qryUnidOrc, {u"PODER"_s, u"ORGAO"_s, u"UNIDADE"_s, u"PK_TABUNIDADE"_s, u"DB"_s},
                {u"PODER"_s, u"ORGAO"_s, u"UNIDADE"_s, u"PK_TABUNIDADE"_s, u"DB"_s});
}

void TdmUnidOrc::iniciaFormConta()
{
    // On a database of one client every account is its own, and an older one
    // has no partition column to read.
    qryConta.Close();
    // DB is selected and filtered only on a partitioned database, and the parameter is bound only
    // then, because only then does the SQL name it.
    qryConta.SetSQL(u"SELECT CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, EMPRESA, CLASS_AL, TIPO_AL, "_s +
                    (Particionado() ? u"DB, "_s : QString()) + u"PK_DESCON FROM DESCON"_s +
                    (Particionado() ? u" WHERE DESCON.DB = :DB"_s : QString()) +
                    u" ORDER BY BANCO, AGENCIA, CONTA"_s);
    if (Particionado())
        qryConta.ParamByName(u"DB"_s).SetAsInteger(m_cadCli->DB());
    qryConta.Open();
    // PK_DESCON alone locates the row; DB is required only where the select includes it.
    DefineChave(qryConta, {u"PK_DESCON"_s}, {u"CONTA"_s, u"DB"_s});
}

void TdmUnidOrc::iniciaExtra()
{
    qryExtra.Close();
    // SELECT * here, so DB comes with each row wherever the table has it.
    qryExtra.SetSQL(u"SELECT * FROM EXTRA"_s + (Particionado() ? u" WHERE EXTRA.DB = :DB"_s : QString()) +
                    u" ORDER BY EXTRA"_s);
    if (Particionado())
        qryExtra.ParamByName(u"DB"_s).SetAsInteger(m_cadCli->DB());
    qryExtra.Open();
    DefineChave(qryExtra, {u"PK_EXTRA"_s}, {u"EMPRESA"_s, u"EXTRA"_s, u"DB"_s});
}

void TdmUnidOrc::iniciaFormIdent()
{
    // Rebuilt on every call, so switching _tag between calls replaces the previous list instead of
    // adding to it.
    CdsIdent.Close();
    CdsIdent.SetIndexFieldNames(QString());
    CdsIdent.CreateDataSet();
    auto preenche = [this](const auto& lista) {
        for (const CodigoIdent& c : lista)
            CdsIdent.AppendRecord({TValue(QString::fromUtf8(c.codigo)), TValue(QString::fromUtf8(c.descricao))});
    };
    switch (_tag) {
    case 0:
        preenche(kIdentificadores);
        TituloIdent = u"Identificador da Unidade Executora"_s;
        ColunaIdent = u"Identificador"_s;
        break;
    case 1:
        preenche(kTiposConta);
        TituloIdent = u"Tipo de Conta Bancária"_s;
        ColunaIdent = u"Tipo"_s;
        break;
    case 2:
        preenche(kClassesConta);
        TituloIdent = u"   Classificação de Conta Bancária"_s;
        ColunaIdent = u"Classif."_s;
        break;
    case 3:
        preenche(kTiposExtra);
        TituloIdent = u"   Tipo de Ficha Extra"_s;
        ColunaIdent = u"Tipo"_s;
        break;
    default:
        // Only tags 0 to 3 have lists.
        throw EProgrammingError(u"TdmUnidOrc: no code list for tag %1"_s.arg(_tag));
    }
    CdsIdent.SetIndexFieldNames(u"Identificador"_s);
    CdsIdent.First();
}

// Tags 1 and 2 write two different columns of the same account query.
TFDQuery& TdmUnidOrc::DadosDoTag()
{
    switch (_tag) {
    case 0: return qryUnidOrc;
    case 1:
    case 2: return qryConta;
    case 3: return qryExtra;
    default: throw EProgrammingError(u"TdmUnidOrc: no dataset for tag %1"_s.arg(_tag));
    }
}

QString TdmUnidOrc::CampoDoTag() const
{
    switch (_tag) {
    case 0: return u"CODAUDESP"_s;
    case 1: return u"TIPO_AL"_s;
    case 2: return u"CLASS_AL"_s;
    case 3: return u"TIPO_TCE"_s;
    // Unknown tags give empty names; gravaDados calls DadosDoTag first, which raises for them.
    default: return {};
    }
}

QString TdmUnidOrc::TabelaDoTag() const
{
    switch (_tag) {
    case 0: return u"TABUNIDADE"_s;
    case 1:
    case 2: return u"DESCON"_s;
    case 3: return u"EXTRA"_s;
    default: return {};
    }
}

void TdmUnidOrc::gravaDados()
{
    TFDQuery& dados = DadosDoTag();
    // Nothing to save without a row on both sides; returns without a message.
    if (!dados.Active() || dados.IsEmpty() || CdsIdent.IsEmpty())
        return;
    // Trimmed code; '05', for example, is stored as '05' in a text column and as 5 in an integer
    // column.
    const QString codigo = CdsIdent.FieldByName(u"Identificador"_s).AsString().trimmed();
    TField& campo = dados.FieldByName(CampoDoTag());
    dados.Edit();
    try {
        if (campo.DataType() == TFieldType::ftString) {
            campo.SetAsString(codigo);
        } else {
            // "01" is stored as 1.
            bool ok = false;
            // A code that is not an integer raises a conversion error, which the catch below
            // handles like any other failure.
            const int numero = codigo.toInt(&ok);
            if (!ok)
                throw EConvertError(u"'%1' is not a valid integer value"_s.arg(codigo));
            campo.SetAsInteger(numero);
        }
        dados.Post();
    } catch (...) {
        // Cancel gives the row its stored values back before rethrowing, so a failed choice leaves
        // nothing posted in the cache.
        dados.Cancel();
        throw;
    }
    // Reached only after a successful post; uses the audit module that DataModuleCreate created.
    TGravacaoParametros gravacao(Conexao, {{&dados, TabelaDoTag()}}, vDMSLogFD.get(), vVELD_Usuario);
    gravacao.GravaOuDescarta();
}

void TdmUnidOrc::qryUnidOrcBeforePost(TDataSet& dados)
{
    // A null identifier passes. Any other value outside 1 to 12, the codes of kIdentificadores,
    // warns and stops the post; '13', for example, is refused.
    const TField& f = dados.FieldByName(u"CODAUDESP"_s);
    if (f.IsNull())
        return;
    const qint64 v = f.AsLargeInt();
    if (v < 1 || v > 12) {
        MostraMensagem(u"Identificador Inválido!"_s, TMsgDlgType::mtWarning, mbOK);
        // When the post comes from gravaDados, its catch then cancels the edit and rethrows.
        throw EAbort();
    }
}
