// The month's revenue, the extra-budget payments and receipts, and the bank
// transfers.
#include "uDm_Gerador2026.h"

#include "Construtores.h"
#include "Movimentos2026.h"

#include "BaseDados.h"
#include "Funcoes.h"
#include "Ret.h"

#include <QDate>

#include <map>
#include <vector>

using namespace Construtores;

namespace {
using C = TColunaArquivo;

constexpr C kColunasRecDespExtraOrcamentarias[] = {
    {"idRecursoVinculado", "CODRECVINCULADO", "S", 14},
    {"numeroExtraOrcamentario", "NUMERODAEXTRAORCAMENTARIA", "I", 13},
    {"contaContabil", "CODCONTABALANCETE", "S", 17},
    {"debitoCredito", "IDENTIFICADORDC", "S", 1},
    {"despesaReceita", "IDENTIFICADORDR", "S", 1},
    {"tipoMovimentacao", "TIPOMOVIMENTACAO", "S", 2},
    {"data", "DATA", "D", 10},
    {"valor", "VALOR", "V", 15},
};
constexpr C kColunasTransferencias[] = {
    {"numeroLancamento", "NUMEROREGISTRO", "I", 13},
    {"tipoTransferencia", "TIPO", "S", 2},
    {"idRecursoVinculado", "VINCULO", "S", 14},
    {"contaContabil", "BALCO_TCE", "I", 17},
    {"debitoCredito", "DEBITOCREDITO", "I", 1},
    {"banco", "NUMEROBANCO", "I", 3},
    {"agenciaBanco", "AGENCIABANCO", "S", 5},
    {"numeroContaCorrente", "NUMCONTACORRENTE", "S", 20},
    {"valor", "VALOR", "V", 2},
    {"data", "DATA", "D", 10},
    {"descricao", "DESCRICAO", "S", 255},
};

const QString kSemRecurso = QStringLiteral("15000000000000");
const char* const kMeses[] = {"realizadaJaneiro", "realizadaFevereiro", "realizadaMarco",    "realizadaAbril",
                              "realizadaMaio",    "realizadaJunho",     "realizadaJulho",    "realizadaAgosto",
                              "realizadaSetembro", "realizadaOutubro",  "realizadaNovembro", "realizadaDezembro"};

// Fetches a query column by a Latin-1 name, so the column names in this file can stay plain char
// literals.
const TField& coluna(const TDataSet& q, const char* nome)
{
    return q.FieldByName(QString::fromLatin1(nome));
}

// The record key of a revenue row: the court's account (the code's first
// fourteen digits, then "00") and the kind of operation. Looking a record up
// and storing a new one both go through here, so one account and kind is one
// record whatever level or code found it.
std::vector<TValue> chaveReceita(const QString& codigo, const QString& operacao)
{
    // For a 23-character code the key keeps characters 1 to 21, inserts "00", then appends
    // characters 22 and 23. Receita locates with this value and also stores chave[0] as the
    // record's account, so the stored account and the lookup never differ.
    return {Ret(u"I", codigo.left(21) + QStringLiteral("00") + codigo.mid(21, 2), 16), operacao};
}
// The two fields that together identify a revenue record. They are used for every Locate and, at
// the end of Receita, as the index that orders the file.
const QString kCamposChave = QStringLiteral("idContaReceitaOrcamentaria;tipoOperacaoReceita");

} // namespace

namespace Movimentos2026 {
// Hands the fixed extra-budget column layout to other code as a span over the static array, so
// nothing is copied and the array outlives every caller.
std::span<const TColunaArquivo> ColunasRecDespExtraOrcamentarias()
{
    return kColunasRecDespExtraOrcamentarias;
}
// The same for the transfer layout.
std::span<const TColunaArquivo> ColunasTransferencias()
{
    return kColunasTransferencias;
}
} // namespace Movimentos2026

// -------------------------------------------------------------------- revenue

QString TdmGerador2026::MontaSQLReceita(int nivel) const
{
    // Index nivel - 1 picks the level's prefix length and mask, so nivel must lie in 1..11. For
    // level 4, nivelDe(x) gives SUBSTRING(x FROM 1 FOR 5) || '00.0.0.00.00.00.00'.
    const int l = kPrefixo[nivel - 1];
    const QString mascara = QLatin1String(kMascara[nivel - 1]);
    // Each table alias in the statement gets its own FiltraDB condition, joined with AND.
    auto filtro = [this](const char* alias) { return FiltraDB(QLatin1String(alias), QStringLiteral("AND")); };
    auto nivelDe = [&](const QString& codigo) {
        return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2) || '%3'").arg(codigo).arg(l).arg(mascara);
    };
    // prefixo compares codes by their level prefix only. At level 4, two codes whose first five
    // characters agree count as the same branch.
    auto prefixo = [&](const QString& codigo) { return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)").arg(codigo).arg(l); };
    const QString escolhido = CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z"));
    // Z is joined only when A's origin is synthetic. If that origin has an origin of its own, A's
    // origin code is used; otherwise A's own code is used.
    const QString origemOuProprio = QStringLiteral("(CASE WHEN Z.CODRE_ORIGEM IS NOT NULL THEN A.CODRE_ORIGEM ELSE A.CODRE END)");
    // A template whose %1 is filled with a code column. It drops codes starting with either
    // prefix, and it is applied alike to the chosen line, to the resource lookup and to the summed
    // receipts.
    const QString semDeducoes = QStringLiteral(" AND %1 NOT LIKE '9999%' AND %1 NOT LIKE '95%'");
    // Receipts of the chosen entity in the month (no year: the database is
    // the exercise's), also bounded by that month's dates in the receipts' years.
    const QString doMes = QStringLiteral(" AND RD.EMPRESA = :EMPRESA AND EXTRACT(MONTH FROM RE.DTLAN) = :MES") +
                          DatasDosRecebimentos(TRecebidos::NoMes, QStringLiteral("RE.DTLAN")) + filtro("RE");

    // Columns 4 to 9 of both halves of the union: the level type, the entity and its CGC from
    // TABEMPRESA, the exercise from the first CADCLI row, and the ORGAO and UNIDADE parameters,
    // cast so that they come back as text.
    const QString comuns =
        QStringLiteral("A.TIPO AS TIPO_NIVEL, (SELECT TE.EMPRESA FROM TABEMPRESA TE WHERE TE.EMPRESA = :EMPRESA") +
        filtro("TE") + QStringLiteral(") AS EMPRESA, (SELECT TE.CGC FROM TABEMPRESA TE WHERE TE.EMPRESA = :EMPRESA") +
        filtro("TE") + QStringLiteral(") AS CODUNDGESTORA, (SELECT FIRST 1 CC.MEXER FROM CADCLI CC") +
        FiltraDB(QStringLiteral("CC"), QStringLiteral("WHERE")) +
        QStringLiteral(") AS EXERCICIO, CAST(:ORGAO AS VARCHAR(10)) AS CODORGAO, "
                       "CAST(:UNIDADE AS VARCHAR(10)) AS CODUNDORCAMENTARIA, ");
    // The resource of the entity's revenue line that matches, the newest
    // (highest line number) first: another entity's line is not this record's.
    auto recurso = [&](const QString& condicao) {
        // When no line of the entity matches, COALESCE returns RecursoReceitaPadrao in its place,
        // so CODRECVINCULADO is filled on every revenue row.
        return QStringLiteral("COALESCE((SELECT FIRST 1 ") + CodigoRecurso(QStringLiteral("RL")) +
            QStringLiteral(" FROM RECDIS RL JOIN RECTAB RT ON RT.CODRE = RL.CODRE") +
            MesmoDB(QStringLiteral("RT"), QStringLiteral("RL")) + QStringLiteral(" WHERE RL.EMPRESA = :EMPRESA AND ") +
            condicao + filtro("RL") + QStringLiteral(" ORDER BY RL.FICHA DESC), '") + RecursoReceitaPadrao() +
            QStringLiteral("') AS CODRECVINCULADO, ");
    };
    const QString caracteristica = QStringLiteral("CASE WHEN ") + origemOuProprio +
                                   QStringLiteral(" LIKE '917%' THEN '105' ELSE '000' END AS CARACTERISTICA, ");
    // A LEFT JOIN, so a line with no synthetic origin keeps its row with Z null. The CASE in valor
    // then takes its ELSE branch, and origemOuProprio falls back to A.CODRE.
    const QString origem =
        QStringLiteral(" FROM RECTAB A LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S'") +
        MesmoDB(QStringLiteral("Z"), QStringLiteral("A")) + QStringLiteral(" ");
    // Lists only valid lines that ReceitaImportada accepts and that are not flagged as already
    // sent. A null flag counts as not sent.
    const QString validas = QStringLiteral("A.VALIDO = 'S' AND ") + ReceitaImportada(QStringLiteral("A"), QStringLiteral("A.CODRE")) +
                            QStringLiteral(" AND COALESCE(A.ENVIADO_TCE, 'N') <> 'S'");

    // Receipts of revenue lines, and the deductions withheld from revenue lines.
    auto receitas = [&](const QString& condicao) {
        // Sums VAREC of receipts joined to their line by FICHA, under the given condition, the
        // deduction prefixes and the month. COALESCE turns an empty set into 0 rather than null,
        // so the arithmetic in valor stays defined.
        return QStringLiteral(
                   "CAST(COALESCE((SELECT SUM(RE.VAREC) FROM RECEIT RE JOIN RECDIS RD ON RD.FICHA = RE.FICHA") +
            MesmoDB(QStringLiteral("RD"), QStringLiteral("RE")) + QStringLiteral(" WHERE ") + condicao +
            semDeducoes.arg(QStringLiteral("RD.CODRE")) + doMes + QStringLiteral("), 0) AS NUMERIC(14,2))");
    };
    // Joins receipts to the line named in FICHADEDUZ rather than FICHA, keeps only lines with
    // EXTRA = 'N', and negates the sum. Like receitas, it yields 0 when nothing matches.
    auto deducoes = [&](const QString& condicao) {
        return QStringLiteral("CAST(COALESCE((SELECT SUM(RE.VAREC) * -1 FROM RECEIT RE JOIN RECDIS RD "
                              "ON RD.FICHA = RE.FICHADEDUZ") +
            MesmoDB(QStringLiteral("RD"), QStringLiteral("RE")) + QStringLiteral(" AND RD.EXTRA = 'N' WHERE ") +
            condicao + doMes + QStringLiteral("), 0) AS NUMERIC(14,2))");
    };
    // A correlated subquery giving the origin code of the line that each summed receipt belongs
    // to. This lets receipts be grouped by where their line hangs rather than by the line itself.
    const QString origemDaLinha =
        QStringLiteral("(SELECT FIRST 1 RT.CODRE_ORIGEM FROM RECTAB RT WHERE RT.CODRE = RD.CODRE") +
        MesmoDB(QStringLiteral("RT"), QStringLiteral("RD")) + QStringLiteral(")");
    // Under a synthetic origin, the code's own branch less the deductions withheld
    // from it; otherwise whatever hangs under the chosen code's origin.
    const QString valor =
        QStringLiteral("CASE WHEN Z.TIPO = 'S' THEN ") +
        receitas(prefixo(QStringLiteral("RD.CODRE")) + QStringLiteral(" = ") + prefixo(QStringLiteral("A.CODRE"))) +
        QStringLiteral(" - ") +
        deducoes(prefixo(origemDaLinha) + QStringLiteral(" = ") + prefixo(QStringLiteral("A.CODRE"))) +
        QStringLiteral(" ELSE ") + receitas(prefixo(origemDaLinha) + QStringLiteral(" = ") + prefixo(escolhido)) +
        QStringLiteral(" END AS VALOR") + ColunaContaContabilReceita();

    // One row per valid line of exactly the requested level. Its account is the chosen code cut to
    // the level prefix and padded with the mask.
    const QString receita =
        QStringLiteral("SELECT DISTINCT 'R' AS TIPO_CRITERIO, '' AS CODRE_REF, '101' AS TIPO, ") + comuns +
        recurso(QStringLiteral("RT.CODRE_ORIGEM = ") + nivelDe(origemOuProprio) +
                semDeducoes.arg(QStringLiteral("RT.CODRE"))) +
        nivelDe(escolhido) + QStringLiteral(" AS CODCONTARECEITA, ") + caracteristica + valor + origem +
        QStringLiteral("WHERE ") + validas + QStringLiteral(" AND A.NIVEL = :NIVEL") +
        semDeducoes.arg(QStringLiteral("A.CODRE")) + filtro("A");

    // Deductions: listed under their own code at the level of the deduction
    // accounts when a forecast deduction of the client names the code,
    // whichever entity's (the forecast only says they are reported): one row
    // per operation kind of the lines the chosen entity's withheld entries of
    // the month were received on (a line of no deduction kind is "099" here),
    // with those entries' sum, so each withheld amount is in one record, as
    // it is once in the levels above.
    const QString deducao =
        QStringLiteral("SELECT DISTINCT 'D' AS TIPO_CRITERIO, RW.CODRE_REF, RW.TIPO_DEDUCAO AS TIPO, ") + comuns +
        recurso(QStringLiteral("RT.CODRE = A.CODRE")) + QStringLiteral("A.CODRE AS CODCONTARECEITA, ") +
        caracteristica + QStringLiteral("CAST(RW.VALOR AS NUMERIC(14,2)) AS VALOR") + ColunaContaContabilReceita() +
        origem + QStringLiteral("INNER JOIN ") +
        RetidosPorTipo(QStringLiteral("RW"), QStringLiteral("099"),
                       QStringLiteral(" AND LR.EXTRA = 'N' AND LR.EMPRESA = :EMPRESA "
                                      "AND EXTRACT(MONTH FROM RE.DTLAN) = :MES")) +
        QStringLiteral(" ON RW.CODRE = A.CODRE WHERE ") + validas + QStringLiteral(" AND :NIVEL = 8") +
        DeducaoNomeada(QStringLiteral("A")) + filtro("A");

    // Both halves share column positions, so rows sort by 11 CODCONTARECEITA, 3 TIPO, 4
    // TIPO_NIVEL, 10 CODRECVINCULADO and 13 VALOR. The deduction half yields rows only when :NIVEL
    // is 8, so across a month's eleven level queries it is read once.
    return receita + QStringLiteral(" UNION ALL ") + deducao + QStringLiteral(" ORDER BY 11, 3, 4, 10, 13");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLReceita() const
{
    // The parameters every query shares. Each query copies them and adds its own level, month and
    // receipt dates.
    const std::map<QString, TValue> params{{QStringLiteral("EMPRESA"), EntidadeParam()},
                                           {QStringLiteral("ORGAO"), EmpresaReceita},
                                           {QStringLiteral("UNIDADE"), UnidadeReceita}};
    // The eleven levels once for each month of the period, month by month:
    // each month's receipts go to that month's element.
    std::vector<TConsultaArquivo> consultas;
    // Runs from PrimeiroMesReceita to the current month inclusive, with eleven queries per month;
    // months 1 to 3 give 33 queries, which Receita runs in this order. If the first month lies
    // after the current one, the list is empty.
    for (int mes = PrimeiroMesReceita(); mes <= MesAtual.toInt(); ++mes)
        for (int nivel = 1; nivel <= int(std::size(kPrefixo)); ++nivel) {
            // A copy per query, so that one query's level, month and date entries do not carry
            // into the next query's map.
            std::map<QString, TValue> doNivel = params;
            doNivel[QStringLiteral("NIVEL")] = qint64(nivel);
            doNivel[QStringLiteral("MES")] = qint64(mes);
            // Bounds the receipt dates to this single month (mes as both start and end), matching
            // the NoMes condition that the SQL text already contains.
            PoeDatasDosRecebimentos(TRecebidos::NoMes, mes, mes, doNivel);
            consultas.push_back({MontaSQLReceita(nivel), true, doNivel});
        }
    return consultas;
}

void TdmGerador2026::Receita(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    // Returns without reading anything when CRIAR_ARQ reports that the file was not created.
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    // The revenue accounts and the receipts' years are loaded before MontaSQLReceita builds the
    // statements.
    CarregaContasReceita();
    LeAnosDosRecebimentos();
    const std::vector<TConsultaArquivo> consultas = MontaSQLReceita();
    for (const TConsultaArquivo& consulta : consultas) {
        // The level and month are read back from the query's own parameters. Month 3, for
        // instance, selects kMeses[2], so its values land in realizadaMarco.
        const int nivel = int(consulta.params.at(QStringLiteral("NIVEL")).toInt64());
        const int mes = int(consulta.params.at(QStringLiteral("MES")).toInt64());
        TField& campoMes = t.FieldByName(QString::fromLatin1(kMeses[mes - 1]));
        SQL(consulta);
        for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
            // Rounded to cents before both the zero test and the write.
            const Currency valor = ArredondaValor(coluna(qryGeral, "VALOR").AsCurrency(), 2);
            const QString conta = coluna(qryGeral, "CODCONTARECEITA").AsString();
            // A row is kept when its value is non-zero or ReceitaComValorZero allows zeros. It is
            // dropped when its account is synthetic ("S") and SINTETICA_COM_FILHOS answers no for
            // this level, which is passed as two digits (level 4 as "04").
            if ((valor != Currency() || ReceitaComValorZero()) &&
                !(RETORNA_TIPO_RECEITA(conta) == QLatin1String("S") &&
                  !SINTETICA_COM_FILHOS(conta, QStringLiteral("%1").arg(nivel, 2, 10, QLatin1Char('0'))))) {
                const QString operacao = coluna(qryGeral, "TIPO").AsString();
                const std::vector<TValue> chave = chaveReceita(conta, operacao);
                // The same account and operation can come from several levels, from the deduction
                // half and from several months. The first occurrence appends the record with its
                // identifying fields; later ones only edit it and set their own month.
                if (t.Locate(kCamposChave, chave)) {
                    t.Edit();
                } else {
                    const QString nivelConta = coluna(qryGeral, "TIPO_NIVEL").AsString();
                    t.Append();
                    poe(t, "idOrgao", Ret(u"I", coluna(qryGeral, "CODORGAO").Value(), 2));
                    poe(t, "idUnidadeOrcamentaria", Ret(u"S", coluna(qryGeral, "CODUNDORCAMENTARIA").Value(), 4));
                    // Stores the key's first part rather than the raw code, so a later Locate
                    // built with chaveReceita finds this record.
                    poe(t, "idContaReceitaOrcamentaria", chave[0].toString());
                    // A layout without the account's kind does not send it.
                    if (TField* tipoNivel = t.FindField(QStringLiteral("tipoNivelConta")))
                        tipoNivel->SetAsString(nivelConta);
                    // Only records of level type "A" get a resource. The others leave
                    // idRecursoVinculado as it was appended.
                    if (nivelConta == QLatin1String("A"))
                        poe(t, "idRecursoVinculado",
                            Ret(u"S", coluna(qryGeral, "CODRECVINCULADO").Value(), LarguraRecursoReceita()));
                    poe(t, "tipoOperacaoReceita", operacao);
                    PoeContaContabilReceita(t);
                }
                if (MesAtual.toInt() >= mes)
                    AtribuiValorRegistro(campoMes, valor);
                // Post runs on both paths, committing either the new record or the edited month.
                t.Post();
            }
            // Checked after every query row. Returning here skips the zero-fill, the deduction
            // check and Fecha_arq.
            if (Cancelado())
                return;
        }
    }

    // Every month the rows left empty reads zero.
    TClientDataSet& cache = *TabelaRegistros(QStringLiteral("ReceitaCache"));
    // A cloned cursor over the same records walks them while Locate and Edit move t, so the walk
    // keeps its own position through the edits.
    cache.CloneCursor(t);
    for (cache.First(); !cache.Eof(); cache.Next()) {
        // Each record is found again in t by its own key, so the month fields are edited through t
        // rather than through the clone.
        const std::vector<TValue> chave{cache.FieldByName(QStringLiteral("idContaReceitaOrcamentaria")).Value(),
                                        cache.FieldByName(QStringLiteral("tipoOperacaoReceita")).Value()};
        if (!t.Locate(kCamposChave, chave))
            continue;
        t.Edit();
        // All twelve months are checked. A record filled only for January and February gets a zero
        // "V" value in the other ten.
        for (const char* m : kMeses) {
            TField& campo = t.FieldByName(QString::fromLatin1(m));
            if (campo.AsString().trimmed().isEmpty())
                campo.SetAsString(Ret(u"V", QStringLiteral("0"), 2));
        }
        t.Post();
    }
    cache.Close();

    // Runs once the records are complete. It only logs and never stops Receita.
    verificaDeducoesSemRetencao();
    // Orders the records by account and then operation before Fecha_arq writes them.
    t.SetIndexFieldNames(kCamposChave);
    t.First();
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

void TdmGerador2026::verificaDeducoesSemRetencao()
{
    // Only this client's and this entity's receipts of the exercise: another
    // client's or entity's mistake is not this remittance's to stop on.
    TFDQuery& aux = dm.CdsAux;
    // The shared auxiliary query is closed before its text is replaced.
    aux.Close();
    // With Entidade empty or "0", the EMPRESA condition is left out of the text and its parameter
    // is never bound, so the entries of every entity are checked.
    const bool entidade = !Entidade.isEmpty() && Entidade.toInt() != 0;
    // Selects receipts on lines whose code begins with '95' and that carry no FICHADEDUZ, in
    // months 1 to MesAtual of the client's exercise.
    aux.SetSQL(QStringLiteral("SELECT A.NLANC FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" WHERE B.CODRE LIKE '95%' AND EXTRACT(MONTH FROM A.DTLAN) <= :MES "
                       "AND EXTRACT(YEAR FROM A.DTLAN) = :EXERCICIO AND A.FICHADEDUZ IS NULL") +
        (entidade ? QStringLiteral(" AND B.EMPRESA = :EMPRESA") : QString()) +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY A.NLANC"));
    aux.ParamByName(QStringLiteral("MES")).SetAsInteger(MesAtual.toInt());
    aux.ParamByName(QStringLiteral("EXERCICIO")).SetAsInteger(ExercicioCliente());
    if (entidade)
        aux.ParamByName(QStringLiteral("EMPRESA")).SetValue(EntidadeParam());
    aux.Open();
    // Logs one error per entry, in entry-number order. The file's generation goes on regardless.
    for (aux.First(); !aux.Eof(); aux.Next())
        LOG(QStringLiteral("E"),
            QStringLiteral("Lançamento da Receita de Dedução com Problema, Nº Lanc. ") +
                aux.FieldByName(QStringLiteral("NLANC")).AsString() +
                QStringLiteral(", sem informação de Retenção da Ficha de Receita!!!"),
            QStringLiteral("Entre no Módulo Contas, clique no botão \"Receitas/Lançamento\" e efetue o acerto."));
    aux.Close();
}

// ------------------------------------------------------ extra-budget movements

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLRecDespExtraOrcamentarias() const
{
    // The direction on the item's account: a positive sum goes the account's
    // own way, a negative one the other way.
    auto direcao = [](const QString& soma) {
        // A sum of -50 on an account whose D_C is 'D' gives 'C'. A zero sum matches no branch, so
        // IDENTIFICADORDC is null.
        return QStringLiteral("CASE WHEN %1 > 0 AND F.D_C = 'D' THEN 'D' WHEN %1 < 0 AND F.D_C = 'D' THEN 'C' "
                              "WHEN %1 > 0 AND F.D_C = 'C' THEN 'C' WHEN %1 < 0 AND F.D_C = 'C' THEN 'D' END "
                              "AS IDENTIFICADORDC, ")
            .arg(soma);
    };
    const QString exercicio = QStringLiteral("(SELECT FIRST 1 CC.MEXER FROM CADCLI CC") +
                              FiltraDB(QStringLiteral("CC"), QStringLiteral("WHERE")) + QStringLiteral(") AS EXERCICIO, ");
    // Shared by both halves. The line's FICHA_EXTRA leads to its extra-budget item, the item's
    // BALCO_TCE leads to the chart account whose D_C drives direcao, and A.CONTA leads to its
    // DESCON row.
    const QString item = QStringLiteral(" INNER JOIN EXTRA E ON E.EXTRA = C.FICHA_EXTRA") +
        MesmoDB(QStringLiteral("E"), QStringLiteral("C")) +
        QStringLiteral(" INNER JOIN CONPLA_TCE F ON F.BALCO = E.BALCO_TCE") +
        MesmoDB(QStringLiteral("F"), QStringLiteral("E")) +
        QStringLiteral(" INNER JOIN DESCON G ON G.CONTA = A.CONTA") +
        MesmoDB(QStringLiteral("G"), QStringLiteral("A")) + QStringLiteral(" ");
    // Keeps only lines flagged C.EXTRA = 'S' and entries of the parameter month within the
    // client's exercise.
    const QString periodo = QStringLiteral(" WHERE EXTRACT(MONTH FROM A.DTLAN) = :MES AND EXTRACT(YEAR FROM A.DTLAN) = :EXERCICIO "
                                           "AND C.EXTRA = 'S'") +
                            FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    // Both halves give the day as a date, whether the suite keeps a payment's
    // or a receipt's time of day or not: a union refuses a date beside a
    // date-time.
    const QString pagamentos =
        QStringLiteral(
            "SELECT DISTINCT A.EMPRESA, D.CGC AS CODUNDGESTORA, ") +
        CodigoRecurso(TPartesRecurso::DoEmpenho(QStringLiteral("B"), QStringLiteral("C")), QStringLiteral("B")) +
        QStringLiteral(" AS CODRECVINCULADO, CAST(A.DTLAN AS DATE) AS DATA, ") +
        exercicio + QStringLiteral("A.ORDPGSEQ AS NUMERODAEXTRAORCAMENTARIA, E.BALCO_TCE AS CODCONTABALANCETE, ") +
        direcao(QStringLiteral("SUM(A.VALOR)")) +
        QStringLiteral("ABS(SUM(A.VALOR)) AS VALOR, 'D' AS IDENTIFICADORDR, "
                       "CASE WHEN SUM(A.VALOR) > 0 THEN '01' ELSE '03' END AS TIPOMOVIMENTACAO, "
                       "'0' || E.TIPO_TCE AS CLASSIFICACAO "
                       "FROM RATEIO_PAGAMENTO A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("B")) +
        QStringLiteral(" INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("A")) + item +
        QStringLiteral("INNER JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO") +
        MesmoDB(QStringLiteral("V"), QStringLiteral("C")) + periodo +
        QStringLiteral(
            " GROUP BY A.EMPRESA, D.CGC, CODRECVINCULADO, A.DTLAN, A.ORDPGSEQ, E.BALCO_TCE, E.TIPO_TCE, F.D_C");
    // Receipts take kSemRecurso when no resource resolves, while payments keep a null, which
    // RecDespExtraOrcamentarias reports. Movement type is '02' for a positive sum and '03'
    // otherwise, against '01'/'03' for payments. periodo.mid(1) drops its leading space because
    // item already ends with one.
    const QString recebimentos =
        QStringLiteral("SELECT DISTINCT C.EMPRESA, D.CGC AS CODUNDGESTORA, COALESCE(") +
        CodigoRecurso(QStringLiteral("E")) + QStringLiteral(", '") + kSemRecurso + QStringLiteral("') AS CODRECVINCULADO, CAST(A.DTLAN AS DATE) AS DATA, ") + exercicio +
        QStringLiteral("A.NLANC AS NUMERODAEXTRAORCAMENTARIA, E.BALCO_TCE AS CODCONTABALANCETE, ") +
        direcao(QStringLiteral("SUM(A.VAREC)")) +
        QStringLiteral("ABS(SUM(A.VAREC)) AS VALOR, 'R' AS IDENTIFICADORDR, "
                       "CASE WHEN SUM(A.VAREC) > 0 THEN '02' ELSE '03' END AS TIPOMOVIMENTACAO, "
                       "'0' || E.TIPO_TCE AS CLASSIFICACAO "
                       "FROM RECEIT A INNER JOIN RECDIS C ON C.FICHA = A.FICHA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("C")) + item + periodo.mid(1) +
        QStringLiteral(" GROUP BY C.EMPRESA, D.CGC, CODRECVINCULADO, A.DTLAN, A.NLANC, E.BALCO_TCE, E.TIPO_TCE, F.D_C");
    // By the item's entry number; the rest only makes the order stable.
    return {{pagamentos + QStringLiteral(" UNION ALL ") + recebimentos + QStringLiteral(" ORDER BY 6, 10, 4, 7, 3, 1, 9"), true,
        {{QStringLiteral("MES"), qint64(MesAtual.toInt())}, {QStringLiteral("EXERCICIO"), qint64(ExercicioCliente())}}}};
}

void TdmGerador2026::RecDespExtraOrcamentarias(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    // The builder returns a single statement, and front() takes it.
    SQL(MontaSQLRecDespExtraOrcamentarias().front());

    // registro ties the query's columns to the layout's elements. The recurso and valor references
    // read the current row through it.
    TRegistroArquivo registro(*this, t, qryGeral, etapa.colunas);
    const TField& recurso = registro.Coluna("CODRECVINCULADO");
    const TField& valor = registro.Coluna("VALOR");

    // Where rows that format to one record are summed: the record of each
    // key (its position) and the exact sum of its rows' values.
    const bool soma = SomaExtraOrcamentariasIguais();
    // registro is the RecNo to return to. valor is the unformatted running sum, so formatting is
    // applied only when the total is written.
    struct TSoma {
        int registro;
        Currency valor;
    };
    std::map<QString, TSoma> somas;
    // The key uses only those of the six listed elements present in the layout. Date and value are
    // left out, so rows differing only in these merge.
    std::vector<const TColunaArquivo*> colunasChave;
    if (soma)
        for (const TColunaArquivo& c : etapa.colunas)
            for (const char* elemento : {"idRecursoVinculado", "numeroExtraOrcamentario", "contaContabil",
                                         "debitoCredito", "despesaReceita", "tipoMovimentacao"})
                if (qstrcmp(c.elemento, elemento) == 0)
                    colunasChave.push_back(&c);
    // A null value counts as zero in the sum.
    auto valorDaLinha = [&] { return valor.IsNull() ? Currency() : valor.Value().toCurrency(); };

    for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
        QString chave;
        if (soma) {
            for (const TColunaArquivo* c : colunasChave)
                chave += Ret(QString::fromLatin1(c->tipo), registro.Coluna(c->coluna).Value(), c->tamanho) + QChar(0x1f);
            if (const auto achada = somas.find(chave); achada != somas.end()) {
                // The record keeps the date of its first row.
                achada->second.valor += valorDaLinha();
                // Goes back to the stored record. Rows of 10.00 and 5.50 with one key leave a
                // single record of 15.50.
                t.SetRecNo(achada->second.registro);
                t.Edit();
                // The whole running sum is rewritten, rather than the row's value being added to
                // the formatted field.
                registro.Poe(registro.Campo("valor"), u"V", achada->second.valor, 15);
                ConfereLinhaExtraOrcamentaria(registro, false);
                t.Post();
                if (Cancelado())
                    return;
                continue;
            }
        }
        // A row whose value formats to "0.00" appends nothing and is not stored in somas, so a
        // later non-zero row with the same key starts its own record.
        if (Ret(u"V", valor.Value(), 15) != QLatin1String("0.00")) {
            t.Append();
            registro.PreencheColunas();
            ConfereLinhaExtraOrcamentaria(registro, true);
            t.Post();
            // Stored after Post, so t.RecNo is the new record's position.
            if (soma)
                somas.emplace(chave, TSoma{t.RecNo(), valorDaLinha()});
            // The record stays in the file; an error is logged with its number, its kind (payment
            // or receipt), its date and its account.
            if (recurso.IsNull()) {
                const bool pagamento = registro.Coluna("IDENTIFICADORDR").AsString() == QLatin1String("D");
                LOG(QStringLiteral("E"),
                    QStringLiteral("Recurso Vinculado da Movimentação Extraorçamentária Nº ") +
                        registro.Coluna("NUMERODAEXTRAORCAMENTARIA").AsString() +
                        (pagamento ? QStringLiteral(" (Pagamento de ") : QStringLiteral(" (Receita de ")) +
                        registro.Coluna("DATA").AsDate().toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral(", Conta ") + registro.Coluna("CODCONTABALANCETE").AsString() +
                        QStringLiteral(") não pode ser vazio!!!"),
                    QStringLiteral("Entre no Módulo Contas, informe a Fonte de Recurso e o Código de Aplicação do "
                                   "empenho da despesa extraorçamentária e efetue o acerto."));
            }
        }
        // Checked for every row, including zero rows that append nothing.
        if (Cancelado())
            return;
    }
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

void TdmGerador2026::ConfereLinhaExtraOrcamentaria(TRegistroArquivo&, bool) {}

// ------------------------------------------------------------------ transfers

QString TdmGerador2026::RecursoTransferencia() const
{
    // DD is the alias that DetalheTransferencia joins, so each leg uses the two together.
    return QStringLiteral("COALESCE(") + CodigoRecurso(QStringLiteral("DD")) + QStringLiteral(", '") + kSemRecurso +
           QStringLiteral("')");
}

QString TdmGerador2026::DetalheTransferencia() const
{
    // An inner join: a transfer entry with no DESCON_DETALHE row matching both CONTA and CONTAD
    // produces no leg.
    return QStringLiteral(" INNER JOIN DESCON_DETALHE DD ON DD.CONTA = O.CONTA AND DD.CONTAD = O.CONTAD") +
           MesmoDB(QStringLiteral("DD"), QStringLiteral("O"));
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLTransferencias() const
{
    // One record for the leg leaving the origin account, one for the leg
    // entering the destination account.
    auto perna = [this](const char* conta, const char* direcao, const char* valor) {
        // %1 is the DEBITOCREDITO code, %2 the ORDCAI value column and %3 the TRANSFERENCIA
        // account column. O.%2 > 0 drops a leg with no value on that side. Accounts whose BALCO
        // starts with '3111' get bank '000' and agency '00000', and an empty name becomes
        // 'TRANSFERENCIA BANCARIA'.
        return QStringLiteral(
                   "SELECT DISTINCT C.EMPRESA, O.NTRANSF AS NUMEROREGISTRO, E.CGC AS UNIDADEGESTORA, ") +
            RecursoTransferencia() +
            (QStringLiteral(" AS VINCULO, C.BALCO_TCE, '%1' AS DEBITOCREDITO, O.%2 AS VALOR, "
                            "CASE WHEN C.BALCO LIKE '3111%' THEN '000' ELSE C.BANCO END AS NUMEROBANCO, "
                            "CASE WHEN C.BALCO LIKE '3111%' THEN '00000' ELSE C.AGENCIA END AS AGENCIABANCO, "
                            "COALESCE(C.CONTA_XML, C.CONTA) AS NUMCONTACORRENTE, O.DTLAN AS DATA, "
                            "CASE WHEN COALESCE(O.NOME, '') = '' THEN 'TRANSFERENCIA BANCARIA' ELSE O.NOME END "
                            "AS DESCRICAO, '03' AS TIPO "
                            "FROM ORDCAI O INNER JOIN TRANSFERENCIA T ON T.NTRANSF = O.NTRANSF") +
                MesmoDB(QStringLiteral("T"), QStringLiteral("O")) + DetalheTransferencia() +
                QStringLiteral(" INNER JOIN DESCON C ON C.CONTA = T.%3") +
                MesmoDB(QStringLiteral("C"), QStringLiteral("T")) +
                QStringLiteral(" INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA") +
                MesmoDB(QStringLiteral("E"), QStringLiteral("C")) + JuncaoVinculo(QStringLiteral("V"), QStringLiteral("C")) +
                QStringLiteral(" WHERE O.%2 > 0 AND "))
                .arg(QLatin1String(direcao), QLatin1String(valor), QLatin1String(conta)) +
            NosMesesDoPeriodo(QStringLiteral("O.DTLAN")) +
            FiltraDB(QStringLiteral("O"), QStringLiteral("AND"));
    };
    // By the transfer's number, the leaving leg first.
    const QString sql = QStringLiteral("WITH RECURSIVE TABELA AS (") + perna("CONTAORIGEM", "2", "DEBIT") +
                        QStringLiteral(" UNION ALL ") + perna("CONTADESTINO", "1", "CREDI") +
                        QStringLiteral(")SELECT * FROM TABELA ORDER BY NUMEROREGISTRO, DEBITOCREDITO DESC, DATA, "
                                       "NUMCONTACORRENTE, VINCULO, VALOR");
    // Only MES is bound. Sorting DEBITOCREDITO descending puts '2' before '1' within each transfer
    // number.
    return {{sql, true, {{QStringLiteral("MES"), qint64(MesAtual.toInt())}}}};
}

void TdmGerador2026::Transferencias(const TArquivoPlano& etapa)
{
    // The generic geraArquivo path writes the file from the single statement, with none of the
    // per-row handling that the other two files use.
    geraArquivo(etapa, MontaSQLTransferencias().front());
}
