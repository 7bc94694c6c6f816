/*
 * Works on the court's link codes in two data modules. TdmVinculo lists the client's link codes in
 * use and the court's links for the client's year, and copies the chosen court link into the
 * current code's VINCULO_TCE. TCadVinculoDados edits the link register itself and fills the court
 * code on post. In ClassificaContas it fills five account columns of each link from the first
 * matching analytic account of the court chart. Both save through TGravacaoParametros, and the
 * register's batch save is reverted as a whole on any failure.
 */
#include "uDm_Vinculo.h"

#include "Funcoes.h"
#include "GravacaoParametros.h"
#include "PesquisaTexto.h"
#include "classe.cadcli.h"

using PesquisaTexto::Particao;

TdmVinculo::TdmVinculo(TFDConnection& conexao, TCadCli* cadCli)
    : qryVinculoCod(&conexao, QStringLiteral("qryVinculoCod")), qryVinculo(&conexao, QStringLiteral("qryVinculo")),
      m_conexao(conexao), m_cadCli(cadCli)
{
    // Both cache their edits until a save object writes them.
    qryVinculoCod.SetCachedUpdates(true);
    qryVinculo.SetCachedUpdates(true);
}

void TdmVinculo::iniciaFormVinculo()
{
    qryVinculoCod.Close();
    // A code counts as in use when a budget line, a revenue line or a bank
    // account of this client carries it.
    auto usado = [&](const char* tabela) {
        // %1 is the table and %2 the client's partition filter on Z; a code used in more than one
        // of the three tables is still listed once.
        return QStringLiteral("EXISTS (SELECT 1 FROM %1 Z WHERE Z.VINGRUPO = A.VINGRUPO AND Z.VINCODIGO = A.VINCODIGO%2)")
            .arg(QLatin1String(tabela), Particao(m_cadCli, QStringLiteral("Z")));
    };
    qryVinculoCod.SetSQL(QStringLiteral("SELECT A.* FROM VINCODIGO A WHERE (") + usado("DESDIS") + QStringLiteral(" OR ") +
                         usado("RECDIS") + QStringLiteral(" OR ") + usado("DESCON") + QStringLiteral(")") +
                         Particao(m_cadCli, QStringLiteral("A")) + QStringLiteral(" ORDER BY A.VINGRUPO, A.VINCODIGO"));
    qryVinculoCod.Open();
}

void TdmVinculo::iniciaFormVinculoLista()
{
    TFDQuery cliente(&m_conexao);
    // The year the court's links are read for is the client's MEXER, trimmed.
    cliente.Open(QStringLiteral("SELECT CLNT1, MEXER FROM CADCLI") + Particao(m_cadCli, QString(), QStringLiteral("WHERE")));
    const QString ano = cliente.FieldByName(QStringLiteral("MEXER")).AsString().trimmed();
    qryVinculo.Close();
    qryVinculo.SetSQL(QStringLiteral("SELECT A.* FROM TCEAL_VINCULO A WHERE A.ANO = :ANO "
                                     "ORDER BY A.GRUPO, A.SUBGRUPO, A.DESDOBRO"));
    qryVinculo.ParamByName(QStringLiteral("ANO")).SetAsString(ano);
    qryVinculo.Open();
}

void TdmVinculo::qryVinculoCodBeforeApplyUpdates()
{
    // Only PK_VINCODIGO locates the row. The group, code and VINCULO_TCE are written and compared,
    // and every other column is left out.
    qryVinculoCod.UpdateTableName = QStringLiteral("VINCODIGO");
    for (int i = 0; i < qryVinculoCod.FieldCount(); ++i) {
        TField& f = qryVinculoCod.Fields(i);
        const QString nome = f.FieldName().toUpper();
        if (nome == QLatin1String("PK_VINCODIGO"))
            f.SetProviderFlags(pfInKey | pfInWhere | pfInUpdate);
        else if (nome == QLatin1String("VINGRUPO") || nome == QLatin1String("VINCODIGO") ||
                 nome == QLatin1String("VINCULO_TCE"))
            f.SetProviderFlags(pfInWhere | pfInUpdate);
        else
            f.SetProviderFlags(0);
    }
}

bool TdmVinculo::gravaDados()
{
    // A breakdown of 'XXX' is refused before anything is edited; false tells the caller nothing
    // was saved.
    if (qryVinculo.FieldByName(QStringLiteral("DESDOBRO")).AsString() == QLatin1String("XXX")) {
        MostraMensagem(QStringLiteral("Não é permitido a utilização de vinculo com desdobro 'XXX', efetue o desdobramento "
                                      "do mesmo!!!"),
                       TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    qryVinculoCod.Edit();
    qryVinculoCod.FieldByName(QStringLiteral("VINCULO_TCE"))
        .SetAsString(qryVinculo.FieldByName(QStringLiteral("VINCULO_TCE")).AsString());
    qryVinculoCod.Post();
    // Table name and flags are set right before the save that uses them.
    qryVinculoCodBeforeApplyUpdates();
    // No audit module or user name is passed to this save.
    TGravacaoParametros(m_conexao, {{&qryVinculoCod}}).GravaOuDescarta();
    return true;
}

// ------------------------------------------------------------------ register

const std::array<TCadVinculoDados::TConta, 5> TCadVinculoDados::Contas = {{
    {"BALCO_TCE", "7211"},
    {"BALCO82111", "82111"},
    {"BALCO82112", "8211201"},
    {"BALCO82113", "8211301"},
    {"BALCO82114", "8211402"},
}};

TCadVinculoDados::TCadVinculoDados(TFDConnection& conexao, TCadCli* cadCli)
    : qryCad(&conexao, QStringLiteral("qryCad")), m_conexao(conexao), m_cadCli(cadCli)
{
    qryCad.SetCachedUpdates(true);
    qryCad.SetSQL(QStringLiteral("SELECT * FROM TCEAL_VINCULO ORDER BY GRUPO, SUBGRUPO, DESDOBRO"));
    // A new link takes the client's exercise year as ANO; without a client record ANO is not set.
    qryCad.OnNewRecord = [this](TDataSet& ds) {
        if (m_cadCli)
            ds.FieldByName(QStringLiteral("ANO")).SetAsString(m_cadCli->Exercicio());
    };
    // A link of the user is known to the court by its group, subgroup and
    // breakdown side by side (nine characters); the court's own keep theirs.
    qryCad.BeforePost = [](TDataSet& ds) {
        if (ds.FieldByName(QStringLiteral("TCE")).AsString() == QLatin1String("S"))
            return;
        auto texto = [&](const char* c) { return ds.FieldByName(QLatin1String(c)).AsString().trimmed(); };
        // For example, group '110', subgroup '200' and breakdown '001' give '110200001'; each part
        // is trimmed first.
        ds.FieldByName(QStringLiteral("VINCULO_TCE")).SetAsString(texto("GRUPO") + texto("SUBGRUPO") + texto("DESDOBRO"));
    };
}

void TCadVinculoDados::Abre()
{
    qryCad.Close();
    qryCad.Open();
}

void TCadVinculoDados::NovoRegistro()
{
    // New rows are user links (TCE 'N'), so BeforePost builds their court code.
    qryCad.Append();
    qryCad.FieldByName(QStringLiteral("TCE")).SetAsString(QStringLiteral("N"));
}

QString TCadVinculoDados::ContaClassificada(const QString& prefixo, const QString& grupo, const QString& subgrupo,
                                            const QString& desdobro)
{
    // Both LIKE patterns use backslash as escape, so a '%' or '_' inside a code is matched
    // literally.
    TFDQuery q(&m_conexao);
    // The first account in account order, so the same links always get the same accounts.
    q.SetSQL(QStringLiteral("SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE BALCO LIKE :PREFIXO ESCAPE '\\' AND TIPO = 'A' "
                            "AND UPPER(FUNCAO) LIKE :CHAVE ESCAPE '\\'") +
             Particao(m_cadCli, QString()) + QStringLiteral(" ORDER BY BALCO"));
    // Prefix '82111', for example, becomes '82111%', so any account beginning with it matches.
    q.ParamByName(QStringLiteral("PREFIXO")).SetAsString(PesquisaTexto::EscapaLike(prefixo) + QLatin1Char('%'));
    // FUNCAO must contain GROUP.SUBGROUP.BREAKDOWN in upper case anywhere, so '1', '02' and '003'
    // give '%1.02.003%'.
    q.ParamByName(QStringLiteral("CHAVE"))
        .SetAsString(QLatin1Char('%') +
                     PesquisaTexto::EscapaLike((grupo + QLatin1Char('.') + subgrupo + QLatin1Char('.') + desdobro).toUpper()) +
                     QLatin1Char('%'));
    q.Open();
    // Empty when no analytic account matches; the caller then clears the column.
    return q.Eof() ? QString() : q.FieldByName(QStringLiteral("BALCO")).AsString();
}

void TCadVinculoDados::ClassificaContas(bool sobrescrever)
{
    // One save object covers the whole pass, so the rows are written together or reverted
    // together.
    TGravacaoParametros gravacao(m_conexao, {{&qryCad}});
    try {
        // Finishes any edit in progress before the loop moves the cursor.
        qryCad.CheckBrowseMode();
        for (qryCad.First(); !qryCad.Eof(); qryCad.Next()) {
            qryCad.Edit();
            auto texto = [&](const char* c) { return qryCad.FieldByName(QLatin1String(c)).AsString(); };
            // Each of the five columns uses its own prefix from Contas; BALCO82112, for example,
            // searches under 8211201.
            for (const TConta& conta : Contas) {
                TField& f = qryCad.FieldByName(QLatin1String(conta.coluna));
                // Without sobrescrever, a column that already holds an account is kept.
                if (!sobrescrever && !f.AsString().trimmed().isEmpty())
                    continue;
                const QString achada = ContaClassificada(QLatin1String(conta.prefixo), texto("GRUPO"),
                                                         texto("SUBGRUPO"), texto("DESDOBRO"));
                if (achada.isEmpty())
                    f.Clear();
                else
                    f.SetAsString(achada);
            }
            // Posted to the cache only; nothing reaches the database until Grava.
            qryCad.Post();
        }
        gravacao.Grava();
    } catch (...) {
        // Any failure, whether in a lookup, a post or the save, reverts the whole pass before
        // rethrowing.
        gravacao.Reverte();
        throw;
    }
}
