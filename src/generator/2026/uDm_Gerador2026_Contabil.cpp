// The accounting movements: every debit and credit of the court-format journal
// in the period, grouped into entries whose numbers are given afresh before
// the file is written.
#include "uDm_Gerador2026.h"

#include "Movimentos2026.h"

#include "AuditoriaGeracao.h"
#include "BaseDados.h"
#include "Exceptions.h"
#include "FalhaBanco.h"
#include "Transacao.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <algorithm>

namespace {
using C = TColunaArquivo;

constexpr C kColunasMovimentoContabil[] = {
    {"numeroRegistro", "NUMEROREGISTRO", "I", 13},
    {"numeroLancamento", "NUMEROLANCAMENTO", "I", 13},
    {"contaContabil", "CONTACONTABIL", "S", 17},
    {"identificador", "IDENTIFICADOR", "S", 1},
    {"dataLancamento", "DATALANCAMENTO", "D", 10},
    {"valor", "VALOR", "V", 15},
    {"historico", "HISTORICO", "S", 255},
    {"tipo", "TIPO", "S", 1},
};

// The events of the year-end adjustments that December writes whatever their kind.
const QString kEventosDezembro = QStringLiteral(" OR (A.EVENTO IN ('8.13-22', '8.13-23', '8.13-24'))");

// Numbers the period's lines inside the database: `linhas` (the numbering
// query, bound to :INICIO and :DEPOIS) is run again in the same unit of work,
// its groups counted as the reading loop counts them, and each line with a
// key gets its group's number (`primeiro` for the first group) in the query's
// order, so a key that comes twice keeps the number given last, every line of
// the client with that key taking it; a line that already holds its number is
// not written again (a second run of a period leaves no old row versions for
// the next reader to clean up). One statement for the whole period: no
// list of keys to send and no statement to compile per few hundred lines.
// The engine compares texts as the database collates them (trailing blanks
// ignored, perhaps letter case), the loop compares them exactly: where that
// makes other groups, or other lines, than the loop found, false is returned
// and the caller writes the loop's numbers over these.
bool numeraNoBanco(TFDConnection& cnx, const QString& linhas, const QDate& inicio, const QDate& depois,
                   const QString& filtro, qint64 primeiro, qint64 grupos, qint64 comChave)
{
    const QString bloco =
        QStringLiteral(
            "EXECUTE BLOCK (INICIO DATE = ?, DEPOIS DATE = ?, PRIMEIRO BIGINT = ?) "
            "RETURNS (GRUPOS BIGINT, ESCRITAS BIGINT) AS "
            "DECLARE V_SEQUENCIA TYPE OF COLUMN CONDIA_TCE.SEQUENCIA; DECLARE V_TIPO CHAR(1); "
            "DECLARE V_DATAE TYPE OF COLUMN CONDIA_TCE.DATAE; DECLARE V_EVENTO TYPE OF COLUMN CONDIA_TCE.EVENTO; "
            "DECLARE V_CHAVE TYPE OF COLUMN CONDIA_TCE.CHAVE; DECLARE V_SISTEMA CHAR(1); "
            "DECLARE V_NUMERO TYPE OF COLUMN CONDIA_TCE.SEQ_SAGRES; DECLARE G_TIPO CHAR(1); "
            "DECLARE G_DATAE TYPE OF COLUMN CONDIA_TCE.DATAE; DECLARE G_EVENTO TYPE OF COLUMN CONDIA_TCE.EVENTO; "
            "DECLARE G_CHAVE TYPE OF COLUMN CONDIA_TCE.CHAVE; "
            "BEGIN "
            "  GRUPOS = 0; ESCRITAS = 0; "
            "  FOR ") +
        linhas +
        QStringLiteral(
            " INTO :V_SEQUENCIA, :V_TIPO, :V_DATAE, :V_EVENTO, :V_CHAVE, :V_SISTEMA, :V_NUMERO DO BEGIN "
            "    IF (GRUPOS = 0 OR V_TIPO IS DISTINCT FROM G_TIPO OR V_DATAE IS DISTINCT FROM G_DATAE OR "
            "        V_EVENTO IS DISTINCT FROM G_EVENTO OR V_CHAVE IS DISTINCT FROM G_CHAVE) THEN BEGIN "
            "      GRUPOS = GRUPOS + 1; G_TIPO = V_TIPO; G_DATAE = V_DATAE; G_EVENTO = V_EVENTO; G_CHAVE = V_CHAVE; "
            "    END "
            "    IF (V_SEQUENCIA IS NOT NULL) THEN BEGIN "
            "      UPDATE CONDIA_TCE SET SEQ_SAGRES = :PRIMEIRO + :GRUPOS - 1 WHERE SEQUENCIA = :V_SEQUENCIA "
            "        AND SEQ_SAGRES IS DISTINCT FROM :PRIMEIRO + :GRUPOS - 1") +
        filtro +
        QStringLiteral(
            "; "
            "      ESCRITAS = ESCRITAS + 1; "
            "    END "
            "  END "
            "  SUSPEND; "
            "END");
    const auto r = cnx.Run(bloco, {TValue(inicio), TValue(depois), TValue(primeiro)}, false);
    return r.rows.size() == 1 && r.rows.front().size() == 2 && r.rows.front()[0].toInt64() == grupos &&
        r.rows.front()[1].toInt64() == comChave;
}

// Writes each key's number by key (`numeros`: key and number, in the order the
// numbers were given).
void escreveNumeros(TFDConnection& cnx, std::vector<std::pair<qint64, qint64>> numeros, const QString& filtro)
{
    // The numbers are written by key, in the keys' order: the lines of
    // a month lie together in the table, so each statement reads a few
    // neighbouring pages instead of pages scattered over the month in
    // the entries' order. A key that came twice takes the number it
    // was given last, as writing the lines one by one would leave it.
    std::stable_sort(numeros.begin(), numeros.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    numeros.erase(numeros.begin(),
                  std::unique(numeros.rbegin(), numeros.rend(), [](const auto& a, const auto& b) { return a.first == b.first; })
                      .base());
    // Two hundred lines a statement: the engine finds them by the key's
    // index and visits them in the table's order. The keys and numbers are
    // integers of our own reading, written as literals.
    constexpr size_t kPorComando = 200;
    for (size_t inicio = 0; inicio < numeros.size(); inicio += kPorComando) {
        const size_t fim = std::min(numeros.size(), inicio + kPorComando);
        QString casos, chaves;
        casos.reserve(int(32 * (fim - inicio)));
        chaves.reserve(int(12 * (fim - inicio)));
        for (size_t i = inicio; i < fim; ++i) {
            const QString chave = QString::number(numeros[i].first);
            casos += QStringLiteral(" WHEN ") + chave + QStringLiteral(" THEN ") + QString::number(numeros[i].second);
            if (i > inicio)
                chaves += QLatin1Char(',');
            chaves += chave;
        }
        cnx.ExecSQL(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = CASE SEQUENCIA") + casos +
                    QStringLiteral(" END WHERE SEQUENCIA IN (") + chaves + QLatin1Char(')') + filtro);
    }
}
} // namespace

namespace Movimentos2026 {
std::span<const TColunaArquivo> ColunasMovimentoContabil()
{
    return kColunasMovimentoContabil;
}
} // namespace Movimentos2026

QString TdmGerador2026::periodoDiario(const QString& coluna)
{
    // Compared as the column stands, so that the engine can take the period's
    // rows from an index on the date instead of reading the whole table (a
    // cast of the column compares the same days but reads every row).
    return coluna + QStringLiteral(" >= CAST(:INICIO AS DATE) AND ") + coluna +
        QStringLiteral(" < CAST(:DEPOIS AS DATE)");
}

std::pair<QString, QString> FalhaDaNumeracao(const QString& arquivo, const EDatabaseError& erro)
{
    const QString inicio = QStringLiteral("O arquivo ") + arquivo +
        QStringLiteral(" não foi gerado: a numeração dos lançamentos contábeis falhou e nada foi alterado");
    // Another user changing the same lines is what a renumbering meets most.
    const QString correcaoConflito = QStringLiteral(
        "Verifique se outro usuário está alterando os lançamentos contábeis do período e gere o arquivo novamente.");
    const TFalhaBanco falha = ClassificaFalhaBanco(erro);
    if (!falha.Conhecida())
        return {inicio + QStringLiteral(" (") + erro.Message() + QStringLiteral(")."), correcaoConflito};
    return {inicio + QStringLiteral(": ") + CausaFalhaBanco(falha, erro),
        falha.tipo == TFalhaBanco::Tipo::Conflito ? correcaoConflito : CorrecaoFalhaBanco(falha, true)};
}

bool TdmGerador2026::renumeraLancamentos()
{
    TFDConnection& cnx = dm.Conexao;
    const bool encerramento = FMes == Regras().PrimeiraRemessaFinal();
    const QDate inicio = TValue(dtini).toDate();
    const QDate fim = TValue(dtfim).toDate();
    const QString filtro = FiltraDB(QString(), QStringLiteral("AND"));
    // The period by the day of each line, whatever its time of day, written so
    // that the engine can take the lines from an index on the date: the month
    // is read, not the whole journal of every year (a cast of the column
    // would compare the same days but read every line of the table).
    const QDate depois = fim.addDays(1);
    try {
        // Lifting the journal locks, clearing and giving the numbers and putting
        // the locks back are one unit of work: a failure anywhere leaves the
        // numbers and the locks as they were, and other users never see the
        // journal unlocked or half numbered.
        TTransacao transacao(cnx);

        // The locks of this client's entities, read as dates.
        struct Trava {
            qint64 empresa;
            QDate data;
        };
        std::vector<Trava> travas;
        {
            TFDQuery q(&cnx, QStringLiteral("qryTravaEntidade"));
            q.Open(QStringLiteral("SELECT EMPRESA, TRAVADIARIO FROM TABEMPRESA WHERE TRAVADIARIO IS NOT NULL") + filtro +
                   QStringLiteral(" ORDER BY EMPRESA"));
            for (; !q.Eof(); q.Next())
                travas.push_back({q.Fields(0).AsLargeInt(), q.Fields(1).AsDate()});
        }
        cnx.ExecSQL(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE TRAVADIARIO IS NOT NULL") + filtro);

        // The period is compared by the day of each line, whatever its time of day.
        PortaGeracao().MostraAguarde(QStringLiteral("Aguarde\rPreparando Movimento..."));
        {
            TIgnoraAuditoria semAuditoria(cnx, {QStringLiteral("Condia_TCE")});
            if (encerramento)
                cnx.ExecSQL(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE IE IN (33, 34)") + filtro);
            else
                // Only the lines that will not be numbered below are cleared:
                // every line the numbering query takes gets its number written
                // in this same unit of work, so clearing it first would write
                // each of the period's lines twice (the clear was the larger
                // half of the work). A line already without a number is left
                // alone. The condition is the numbering query's, negated.
                cnx.ExecSQL(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE ") + periodoDiario(QStringLiteral("DATAE")) +
                                filtro +
                                QStringLiteral(" AND SEQ_SAGRES IS NOT NULL AND (BALCO IS NULL OR SEQUENCIA IS NULL OR "
                                               "NOT EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = CONDIA_TCE.BALCO") +
                                MesmoDB(QStringLiteral("P"), QStringLiteral("CONDIA_TCE")) + QStringLiteral("))"),
                            {{QStringLiteral("INICIO"), inicio}, {QStringLiteral("DEPOIS"), depois}});
        }
        PortaGeracao().FechaAguarde();

        // The lines to number, grouped by kind, date, event and key. The
        // account is matched through an expression of the line's account so
        // that the engine takes the period's lines by their date and looks each
        // account up, instead of going through the chart and searching the
        // date range once per account (four times the work on a bimester).
        const QString linhas =
            QStringLiteral(
                "SELECT A.SEQUENCIA, CASE WHEN A.IE < 4 THEN '1' WHEN A.IE BETWEEN 4 AND 31 THEN '2' "
                "WHEN A.IE >= 32 THEN '3' ELSE '0' END AS TIPO, A.DATAE, COALESCE(A.EVENTO, '0') AS EVENTO, "
                "COALESCE(A.CHAVE, 0) AS CHAVE, CASE WHEN P.GRUPO = 'O' THEN '1' WHEN P.GRUPO = 'C' THEN '4' "
                "WHEN P.GRUPO = 'P' THEN '3' ELSE '3' END AS SISTEMA, A.SEQ_SAGRES "
                "FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO || ''") +
            MesmoDB(QStringLiteral("P"), QStringLiteral("A")) +
            QStringLiteral(" WHERE ") + periodoDiario(QStringLiteral("A.DATAE")) + QStringLiteral(" AND A.BALCO IS NOT NULL") +
            // Outside the closing the period's lines are all taken, whatever
            // number they hold: those the clear above kept are numbered afresh.
            (encerramento ? QStringLiteral(" AND (A.IE IN (33, 34) OR A.SEQ_SAGRES IS NULL)") : QString()) +
            FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY 2, 3, 4, 5, 6, 1");
        TFDQuery qryLancContabil(&cnx, QStringLiteral("qryLancContabil"));
        qryLancContabil.SetSQL(linhas);
        qryLancContabil.ParamByName(QStringLiteral("INICIO")).SetValue(inicio);
        qryLancContabil.ParamByName(QStringLiteral("DEPOIS")).SetValue(depois);
        qryLancContabil.Open();

        PortaGeracao().MostraAguarde(QStringLiteral("Aguarde, Atualizando Sequência para o XML..."), 99,
                                     qryLancContabil.RecordCount());
        PortaGeracao().RepintaAguarde();
        // Each line's group (0, 1, ...), in the order the groups take their
        // numbers; the numbers are written in one go once every group is known.
        std::vector<std::pair<qint64, qint64>> numeros;
        numeros.reserve(size_t(qryLancContabil.RecordCount()));
        std::optional<std::vector<TValue>> grupo;
        qint64 grupos = 0;
        int posicao = 0;
        for (; !qryLancContabil.Eof(); qryLancContabil.Next()) {
            std::vector<TValue> atual;
            for (const char* c : {"TIPO", "DATAE", "EVENTO", "CHAVE"})
                atual.push_back(qryLancContabil.FieldByName(QLatin1String(c)).Value());
            if (!grupo || *grupo != atual) {
                ++grupos;
                grupo = std::move(atual);
            }
            // A line without its key cannot be found again to receive its number.
            if (const TField& sequencia = qryLancContabil.FieldByName(QStringLiteral("SEQUENCIA")); !sequencia.IsNull())
                numeros.emplace_back(sequencia.AsLargeInt(), grupos - 1);
            PortaGeracao().PosicaoAguarde(++posicao);
        }
        qryLancContabil.Close();

        qint64 primeiro = 0;
        if (grupos > 0) {
            // The groups' numbers are the generator's next ones, taken in one
            // step (the same numbers as one step per group, and a month of
            // many thousand lines does not wait on a round trip per group).
            const qint64 ultimo =
                cnx.ExecSQLScalar(QStringLiteral("SELECT CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, %1) AS INTEGER) AS COD "
                                                 "FROM RDB$DATABASE")
                                      .arg(grupos))
                    .toInt64();
            primeiro = ultimo - grupos + 1;
        }
        if (!numeros.empty()) {
            TIgnoraAuditoria semAuditoria(cnx, {QStringLiteral("Condia_TCE")});
            if (!numeraNoBanco(cnx, linhas, inicio, depois, filtro, primeiro, grupos, qint64(numeros.size()))) {
                for (auto& [sequencia, n] : numeros)
                    n += primeiro;
                escreveNumeros(cnx, std::move(numeros), filtro);
            }
        }
        // Each lock goes back to its own entity of this client.
        for (const Trava& t : travas)
            cnx.ExecSQL(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = :TRAVA WHERE EMPRESA = :EMPRESA") + filtro,
                        {{QStringLiteral("TRAVA"), t.data}, {QStringLiteral("EMPRESA"), t.empresa}});
        transacao.Commit();
    } catch (const EDatabaseError& e) {
        PortaGeracao().FechaAguarde();
        // The transaction is rolled back: numbers and locks are as they were.
        const auto [problema, correcao] = FalhaDaNumeracao(Arquivo, e);
        LOG(QStringLiteral("E"), problema, correcao);
        return false;
    } catch (...) {
        PortaGeracao().FechaAguarde();
        throw;
    }
    PortaGeracao().FechaAguarde();
    return true;
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLMovimentoContabil() const
{
    const bool encerramento = FMes == Regras().PrimeiraRemessaFinal();
    std::map<QString, TValue> params;
    QString periodo;
    QString tipo;
    if (encerramento) {
        periodo = QStringLiteral("CAST(A.DATAE AS DATE) >= :INICIO AND CAST(A.DATAE AS DATE) <= :FIM");
        params[QStringLiteral("INICIO")] = TValue(dtini).toDate();
        params[QStringLiteral("FIM")] = TValue(dtfim).toDate();
        tipo = QStringLiteral("CASE WHEN A.IE <= 1 THEN 2 WHEN A.IE >= 31 THEN 3 ELSE 1 END AS TIPO");
    } else {
        // No year: the database is the exercise's.
        periodo = NosMesesDoPeriodo(QStringLiteral("A.DATAE"));
        params[QStringLiteral("MES")] = qint64(MesAtual.toInt());
        tipo = QStringLiteral("CASE WHEN A.IE <= 1 THEN 2 ELSE 1 END AS TIPO");
    }
    params[QStringLiteral("MAIORTIPO")] = qint64(encerramento ? 34 : 30);
    const QString dezembro = FMes == Regras().CodigoEncerramento() ? kEventosDezembro : QString();
    auto lado = [&](const char* identificador, const char* coluna) {
        return QStringLiteral("SELECT A.UG AS EMPRESA, E.CGC AS CODUNDGESTORA, A.SEQ_SAGRES AS NUMEROLANCAMENTO, "
                              "A.SEQUENCIA AS NUMEROREGISTRO, A.BALCO AS CONTACONTABIL, '%1' AS IDENTIFICADOR, "
                              "A.DATAE AS DATALANCAMENTO, A.%2 AS VALOR, A.DISCRI AS HISTORICO, ")
                   .arg(QLatin1String(identificador), QLatin1String(coluna)) +
            tipo + QStringLiteral(" FROM CONDIA_TCE A INNER JOIN TABEMPRESA E ON E.EMPRESA = A.UG") +
            MesmoDB(QStringLiteral("E"), QStringLiteral("A")) + QStringLiteral(" WHERE ") + periodo +
            QStringLiteral(" AND CAST(A.%1 AS NUMERIC(14,2)) <> 0").arg(QLatin1String(coluna)) +
            QStringLiteral(" AND ((A.IE > 1 AND A.IE <= :MAIORTIPO)") + dezembro +
            QStringLiteral(") AND A.BALCO IS NOT NULL") + FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    };
    // By entry number; within an entry by line, debit before credit. Lines
    // without their key share the empty number and line, so account, date and
    // value keep them in one order too.
    return {{lado("D", "DEBIT") + QStringLiteral(" UNION ") + lado("C", "CREDI") +
            QStringLiteral(" ORDER BY 3, 4, 6 DESC, 5, 7, 8"),
        true,
        params}};
}

void TdmGerador2026::MovimentoContabil(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    if (!renumeraLancamentos()) {
        // No file with numbers that were never given: an older file of the
        // folder goes too, so nothing there passes for this run's.
        QFile::remove(PathXML + arq);
        if (CdsGerando.Locate(QStringLiteral("ARQUIVO"), {arq})) {
            CdsGerando.Edit();
            CdsGerando.FieldByName(QStringLiteral("REGISTROS")).SetAsInteger(0);
            CdsGerando.FieldByName(QStringLiteral("STATUS")).SetAsInteger(0);
            CdsGerando.Post();
        }
        Erro = false;
        return;
    }
    if (Cancelado())
        return;

    EscreveDaConsulta(arq, t, MontaSQLMovimentoContabil().front(), etapa.colunas);
}
