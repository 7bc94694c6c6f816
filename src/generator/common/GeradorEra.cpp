/*
 * Runs the pre-checks and repairs that every layout era shares before a generation writes its
 * files. They cover the chart's update state, the revenue entity and unit, the auxiliary file,
 * payments without commitments, resource-link mismatches and level-11 revenue codes, followed by
 * the account repair. VerificacoesIniciais calls them in a fixed order and stops at the first
 * false. The era hooks ConfereDiario and VerificaPeriodo run only for a period code other than
 * "00". The queries are limited to the current client's partition through FiltraDB and MesmoDB. A
 * failed check shows a warning or a report through PortaGeracao and returns false, while the
 * repairs change the database without asking.
 */
#include "GeradorEra.h"

#include "AuditoriaGeracao.h"
#include "BaseDados.h"
#include "Funcoes.h"
#include "Transacao.h"
#include "TrataErros.h"

#include <QFile>

namespace {
// The two account codes ACERTA_ERRO swaps: wherever the 18-character code is found, it is replaced
// by the 17-character one.
const QString kContaErrada = QStringLiteral("111110210000000000");
const QString kContaCerta = QStringLiteral("11111021000000000");
} // namespace

TGeradorEra::TGeradorEra(TDM& dm_, const TRegrasEra& regras)
    : TGeradorClassificacao(dm_, regras), qryEntidade(&dm_.Conexao, QStringLiteral("qryEntidade")),
      qryErro_Vin(&dm_.Conexao, QStringLiteral("qryErro_Vin")), qryREC_ERRO(&dm_.Conexao, QStringLiteral("qryREC_ERRO"))
{
    // The three member queries are opened with cached updates; this file only reads them, and its
    // database changes go through ExecSQL.
    for (TFDQuery* q : {&qryEntidade, &qryErro_Vin, &qryREC_ERRO})
        q->SetCachedUpdates(true);
}

bool TGeradorEra::VerificacoesIniciais()
{
    // The chart and the revenue entity are checked before acertaNiveisPlano rewrites any level, so
    // a client that fails either check is stopped with its chart untouched.
    if (!verificaPlanoContas() || !verificaOrgaoUnidadeReceita())
        return false;
    acertaNiveisPlano();
    if (!verificaArquivoAuxiliar())
        return false;
    // With FMes "00" no period hook runs; any other code runs ConfereDiario here and
    // VerificaPeriodo after the link check.
    const bool periodo = FMes != QLatin1String("00");
    if (periodo) {
        avisaPagamentosSemEmpenho();
        ConfereDiario();
    }
    // Short-circuit order: a link error stops the run before VerificaPeriodo or the level-11 check
    // runs, and ACERTA_ERRO runs only after every check has passed.
    if (!verificaVinculos() || (periodo && !VerificaPeriodo()) || !verificaReceitasNivel11())
        return false;
    ACERTA_ERRO();
    // The repair may have just given the 18-digit account its 17-digit code
    // while its levels still carry 18 digits; cut them now, so this run's
    // trial balance finds the account at its own level, not only the next run's.
    acertaNiveisPlano();
    return true;
}

bool TGeradorEra::verificaPlanoContas()
{
    // Reads two marker rows of this client's chart: how many rows one account has, and the TIPO of
    // another. Both are compared with what the year expects.
    TFDQuery& aux = dm.CdsAux;
    aux.Close();
    // This client's chart: another client's update does not bring this one up to date.
    const QString particao = FiltraDB(QString(), QStringLiteral("AND"));
    aux.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM CONPLA_TCE WHERE BALCO = '11214710000000000'") + particao);
    const qint64 quantidade = aux.Fields(0).AsLargeInt();
    aux.Close();
    aux.Open(QStringLiteral("SELECT TIPO FROM CONPLA_TCE WHERE BALCO LIKE '43391090000000000'") + particao);
    const QString tipo = aux.IsEmpty() ? QString() : aux.Fields(0).AsString();
    aux.Close();
    // Ano is compared as text. For "2016" or later the first account must exist and the second
    // must have TIPO "A". Before 2016 the first must be absent and the second's TIPO must not be
    // "A"; a missing second row gives an empty TIPO, which passes. Any other combination asks for
    // the chart update.
    const bool atual = Ano >= QLatin1String("2016") ? (quantidade > 0 && tipo == QLatin1String("A"))
                                                     : (quantidade == 0 && tipo != QLatin1String("A"));
    if (atual)
        return true;
    Para(QStringLiteral("Existem Atualizações do Plano de Contas que devem ser aplicadas, atualize o plano de contas "
                        "antes de continuar."),
         TMsgDlgType::mtWarning);
    return false;
}

bool TGeradorEra::verificaOrgaoUnidadeReceita()
{
    // Some eras take the entity's unit code as it stands; others also want it
    // to be a budget unit of the client.
    const QString juncao = Regras().unidadeReceitaCadastrada ? QStringLiteral(" JOIN") : QStringLiteral(" LEFT JOIN");
    TFDQuery q(&dm.Conexao, QStringLiteral("qryReceitaOrgao"));
    // ORGAO is the first two characters of CODLO_TCE and UNIDADE the next four. For example, a
    // CODLO_TCE of "020100" gives ORGAO "02" and UNIDADE "0100".
    q.SetSQL(QStringLiteral("SELECT E.EMPRESA, SUBSTRING(E.CODLO_TCE FROM 1 FOR 2) AS ORGAO, "
                            "SUBSTRING(E.CODLO_TCE FROM 3 FOR 4) AS UNIDADE, E.CODLO_TCE, U.NOME "
                            "FROM TABEMPRESA E") + juncao + QStringLiteral(" TABUNIDADE U ON U.CODLO = E.CODLO_TCE") +
             MesmoDB(QStringLiteral("U"), QStringLiteral("E")) + QStringLiteral(" WHERE E.EMPRESA = :EMPRESA") +
             FiltraDB(QStringLiteral("E"), QStringLiteral("AND")));
    q.ParamByName(QStringLiteral("EMPRESA")).SetValue(EntidadeParam());
    q.Open();
    if (!q.IsEmpty()) {
        EmpresaReceita = q.FieldByName(QStringLiteral("EMPRESA")).AsString();
        UnidadeReceita = q.FieldByName(QStringLiteral("UNIDADE")).AsString();
    }
    // The run stops when the entity has no row, or when its entity or unit is empty or only
    // spaces. A CODLO_TCE of two characters or fewer leaves UNIDADE empty. When there is no row,
    // the two members keep whatever they held before.
    if (q.IsEmpty() || EmpresaReceita.trimmed().isEmpty() ||
        UnidadeReceita.trimmed().isEmpty()) {
        Para(QStringLiteral("Parâmetros para Orgão/Unidade das Receitas Incorreto, Preencha em Parâmetros!"),
             TMsgDlgType::mtWarning);
        return false;
    }
    return true;
}

void TGeradorEra::acertaNiveisPlano()
{
    TFDQuery& aux = dm.CdsAux;
    aux.Close();
    // Compares the lengths of BALCO and N1 on the 17-character account's row. The levels are cut
    // only when the lengths differ, so a chart already in step, or one without that row, is left
    // alone.
    aux.Open(QStringLiteral("SELECT BALCO, N1 FROM CONPLA_TCE WHERE BALCO LIKE '11111021000000000'") +
             FiltraDB(QString(), QStringLiteral("AND")));
    const bool diferem = !aux.IsEmpty() && aux.Fields(0).AsString().size() != aux.Fields(1).AsString().size();
    aux.Close();
    if (!diferem)
        return;
    // TIgnoraAuditoria on Conpla_TCE lasts until the method returns, so it covers only the level
    // update.
    TIgnoraAuditoria semAuditoria(dm.Conexao, {QStringLiteral("Conpla_TCE")});
    QStringList colunas;
    // N1 to N10 of every row in this client's partition are cut to 17 characters; a level of 17
    // characters or fewer keeps its value.
    for (int i = 1; i <= 10; ++i)
        colunas << QStringLiteral("N%1 = SUBSTRING(N%1 FROM 1 FOR 17)").arg(i);
    TFDQuery q(&dm.Conexao, QStringLiteral("qryNiveis"));
    q.ExecSQL(QStringLiteral("UPDATE CONPLA_TCE SET ") + colunas.join(QStringLiteral(", ")) +
              FiltraDB(QString(), QStringLiteral("WHERE")));
}

bool TGeradorEra::verificaArquivoAuxiliar()
{
    // Only checks that the auxiliary file exists in the "TD" path, not what it contains.
    if (QFile::exists(RetornaCaminho(QStringLiteral("TD")) + QStringLiteral("MIRVA_RECEITAS_2013.XML")))
        return true;
    Para(QStringLiteral("Arquivo Auxiliar não Encontrado!, Efetue a atualização dos Arquivos Auxiliares do "
                        "DAVADI(QORBEL)!"),
         TMsgDlgType::mtWarning);
    return false;
}

void TGeradorEra::avisaPagamentosSemEmpenho()
{
    TFDQuery& aux = dm.CdsAux;
    aux.Close();
    // Selects orders with COMP = 'S' that were paid in Ano up to MesAtual and have no
    // RATEIO_PAGAMENTO row. They are grouped by entity and by the month of DATAE, and their
    // numbers are listed as VARCHAR(1024).
    aux.SetSQL(QStringLiteral(
                   "SELECT O.EMPRESA, EXTRACT(MONTH FROM O.DATAE) AS MES, "
                   "CAST(LIST(O.ORDPG, ' - ') AS VARCHAR(1024)) AS ORDPG, "
                   "CAST(LIST(O.ORDPGSEQ, ' - ') AS VARCHAR(1024)) AS ORDPGSEQ "
                   "FROM ORDPAG O "
                   "LEFT JOIN RATEIO_PAGAMENTO R ON R.ORDPG = O.ORDPG") +
               MesmoDB(QStringLiteral("R"), QStringLiteral("O")) +
               QStringLiteral(" LEFT JOIN TABEMPRESA E ON E.EMPRESA = O.EMPRESA") + MesmoDB(QStringLiteral("E"), QStringLiteral("O")) +
               QStringLiteral(" WHERE R.ID IS NULL AND O.COMP = 'S' AND EXTRACT(MONTH FROM O.DTPAG) <= :MES "
                   "AND EXTRACT(YEAR FROM O.DTPAG) = :ANO") +
               FiltraDB(QStringLiteral("O"), QStringLiteral("AND")) +
               QStringLiteral(" GROUP BY O.EMPRESA, EXTRACT(MONTH FROM O.DATAE) ORDER BY O.EMPRESA"));
    aux.ParamByName(QStringLiteral("MES")).SetAsInteger(MesAtual.toInt());
    aux.ParamByName(QStringLiteral("ANO")).SetAsInteger(Ano.toInt());
    aux.Open();
    // Only a warning: whether there are rows or not, the method returns nothing and the run goes
    // on.
    if (aux.IsEmpty()) {
        aux.Close();
        return;
    }
    // Builds one block per entity and month, listing its orders and two ways to assign them, with
    // blank lines around each block.
    QStringList linhas{QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!")};
    for (aux.First(); !aux.Eof(); aux.Next()) {
        linhas << QString() << QStringLiteral("Mês: ") + aux.FieldByName(QStringLiteral("MES")).AsString()
               << QStringLiteral("Empresa: ") + aux.FieldByName(QStringLiteral("EMPRESA")).AsString()
               << QStringLiteral("Lista de Ordens de Pagamento: ") +
                      aux.FieldByName(QStringLiteral("ORDPGSEQ")).AsString()
               << QStringLiteral("Possível Solução: Entre no módulo contas, no menu \"Conta Corrente\" - \"6-Ordem de "
                                 "pagamento\" - \"8-Efetuar Rateio dos cheques p/ empenhos\"")
               << QStringLiteral("Ou Entre no módulo contas, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - "
                                 "\"2-Manutenção\" e verifique as Ordens de Pagamentos listadas.")
               << QString() << QString();
    }
    aux.Close();
    PortaGeracao().MostraListaErros(linhas);
}

bool TGeradorEra::verificaVinculos()
{
    // With no entity chosen, the link check is skipped and the run goes on.
    if (Entidade.trimmed().isEmpty())
        return true;
    qryErro_Vin.Close();
    // Written for the engine's sake, with the same rows: the budget lines are
    // joined by an expression of their number, so that the few lines are held
    // in memory instead of being looked up once per commitment, and the test
    // for a reversed commitment (a look-up per row) is made only where the two
    // resources differ, which the first term of its OR turns away otherwise.
    qryErro_Vin.SetSQL(
        QStringLiteral(
            "SELECT Z.NEMPG, Z.VINGRUPO AS GRUPO_EMP, Z.VINCODIGO AS CODIGO_EMP, V.VINCULO_TCE AS VIN_TCE_EMPENHO, "
            "Z.FICHA, Y.VINGRUPO AS GRUPO_FICHA, Y.VINCODIGO AS CODIGO_FICHA, W.VINCULO_TCE AS VINCULO_FICHA, "
            "SUM(Z.VADEM) AS VALOR "
            "FROM DESPES Z "
            "JOIN DESDIS Y ON Y.FICHA + 0 = Z.FICHA") +
        MesmoDB(QStringLiteral("Y"), QStringLiteral("Z")) +
        QStringLiteral(" JOIN VINCODIGO V ON V.VINGRUPO = Z.VINGRUPO AND V.VINCODIGO = Z.VINCODIGO") +
        MesmoDB(QStringLiteral("V"), QStringLiteral("Z")) +
        QStringLiteral(" JOIN VINCODIGO W ON W.VINGRUPO = Y.VINGRUPO AND W.VINCODIGO = Y.VINCODIGO") +
        MesmoDB(QStringLiteral("W"), QStringLiteral("Y")) +
        QStringLiteral(" WHERE Y.EMPRESA = :EMPRESA AND EXTRACT(YEAR FROM Z.DATAE) = :EXERCICIO AND Z.TPEM <> 'RD' "
            "AND (V.VINCULO_TCE = W.VINCULO_TCE OR NOT EXISTS (SELECT 1 FROM DESPES R WHERE R.PKEMP = Z.PKEMPA AND R.TPEM = 'RD'") +
        MesmoDB(QStringLiteral("R"), QStringLiteral("Z")) +
        QStringLiteral(")) AND V.VINCULO_TCE <> W.VINCULO_TCE AND Y.EXTRA = 'N' "
            "AND (Y.DOTAC > 0 OR (Y.DOTAC = 0 AND EXISTS (SELECT 1 FROM DESALD D WHERE D.FICHA = Y.FICHA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("Y")) + QStringLiteral(")))") +
        FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) +
        QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY Z.NEMPG"));
    // Rows are the entity's non-reversal commitments of that year whose VINCULO_TCE differs from
    // their budget line's and that no 'RD' row points back to. The line must have EXTRA 'N' and
    // either a positive DOTAC or a zero DOTAC with a DESALD row. VADEM is summed per commitment
    // and line.
    qryErro_Vin.ParamByName(QStringLiteral("EMPRESA")).SetValue(EntidadeParam());
    // Uses the client's registered year when CadCli is set, and the run's Ano otherwise.
    qryErro_Vin.ParamByName(QStringLiteral("EXERCICIO"))
        .SetAsInteger(dm.CadCli ? dm.CadCli->Exercicio().toInt() : Ano.toInt());
    qryErro_Vin.Open();
    if (qryErro_Vin.IsEmpty())
        return true;
    PortaGeracao().ProcessaMensagens();
    // The era's rules decide whether the report prints before or after the cancel message; either
    // way Parar is set and the run stops.
    const bool relatorioAntes = Regras().relatorioVinculosAntes;
    if (relatorioAntes)
        PortaGeracao().ImprimeRelatorio(TRelatorioGeracao::ErroVinculo, qryErro_Vin);
    MostraMensagem(QStringLiteral("Inconsistência encontrada, operação cancelada!"), TMsgDlgType::mtInformation, mbOK);
    if (!relatorioAntes)
        PortaGeracao().ImprimeRelatorio(TRelatorioGeracao::ErroVinculo, qryErro_Vin);
    Parar = true;
    return false;
}

bool TGeradorEra::verificaReceitasNivel11()
{
    // This client's revenue codes only: another client's broken code is not this run's to stop on.
    qryREC_ERRO.Close();
    // A single level-11 code that does not begin with "9999" is enough to print the report and
    // stop the run.
    qryREC_ERRO.Open(QStringLiteral("SELECT R.CODRE, R.NOMRE, R.NIVEL FROM RECTAB R "
                                    "WHERE R.NIVEL = 11 AND NOT R.CODRE LIKE '9999%'") +
                     FiltraDB(QStringLiteral("R"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY R.CODRE"));
    if (qryREC_ERRO.IsEmpty())
        return true;
    PortaGeracao().ImprimeRelatorio(TRelatorioGeracao::ErroReceita, qryREC_ERRO);
    Para(QStringLiteral("Corrija antes de Continuar!"), TMsgDlgType::mtWarning);
    return false;
}

void TGeradorEra::ACERTA_ERRO()
{
    TFDConnection& cnx = dm.Conexao;
    const QString filtro = FiltraDB(QString(), QStringLiteral("AND"));
    const std::map<QString, TValue> entidade{{QStringLiteral("EMPRESA"), EntidadeParam()}};

    // The lock is lifted, the journal repaired and the lock put back in one
    // transaction: a failure anywhere leaves the database as it was, lock included.
    TTransacao transacao(cnx);
    // Read only when Entidade is set. A missing entity row or a null TRAVADIARIO leaves trava
    // empty, so no lock is cleared and none is put back.
    std::optional<QDate> trava;
    if (!Entidade.isEmpty()) {
        qryEntidade.Close();
        qryEntidade.SetSQL(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = :EMPRESA") + filtro);
        qryEntidade.ParamByName(QStringLiteral("EMPRESA")).SetValue(EntidadeParam());
        qryEntidade.Open();
        if (!qryEntidade.IsEmpty() && !qryEntidade.FieldByName(QStringLiteral("TRAVADIARIO")).IsNull()) {
            trava = qryEntidade.FieldByName(QStringLiteral("TRAVADIARIO")).AsDate();
            cnx.ExecSQL(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = :EMPRESA") + filtro,
                        entidade);
        }
        qryEntidade.Close();
    }
    {
        TIgnoraAuditoria semAuditoria(cnx, {QStringLiteral("Condia_TCE"), QStringLiteral("Conpla_TCE"), QStringLiteral("Descon")});
        // All three updates share the CERTA and ERRADA parameters; for a client without the
        // 18-character code they match no rows and change nothing.
        const std::map<QString, TValue> contas{{QStringLiteral("CERTA"), kContaCerta},
                                               {QStringLiteral("ERRADA"), kContaErrada}};
        // This client's rows only: another client's journal is under its own lock.
        cnx.ExecSQL(QStringLiteral("UPDATE CONPLA_TCE SET BALCO = :CERTA WHERE BALCO = :ERRADA") + filtro, contas);
        cnx.ExecSQL(QStringLiteral("UPDATE DESCON SET BALCO_TCE = :CERTA WHERE BALCO = :ERRADA") + filtro, contas);
        cnx.ExecSQL(QStringLiteral("UPDATE CONDIA_TCE SET BALCO = :CERTA WHERE BALCO = :ERRADA") + filtro, contas);
    }
    // The saved date is restored before Commit, inside the same transaction as the repair.
    if (trava) {
        cnx.ExecSQL(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = :TRAVA WHERE EMPRESA = :EMPRESA") + filtro,
                    {{QStringLiteral("TRAVA"), *trava}, {QStringLiteral("EMPRESA"), EntidadeParam()}});
    }
    transacao.Commit();
}
