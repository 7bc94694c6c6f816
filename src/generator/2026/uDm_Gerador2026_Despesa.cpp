// The expense cycle of a month: commitments, liquidations with their
// supporting documents, payments, the deductions withheld on payments and
// the payments by bank account.
#include "uDm_Gerador2026.h"
#include "uDm_Gerador2026_Despesa.h"

#include "Funcoes.h"
#include "Ret.h"

#include <QDate>

#include <algorithm>

using namespace Despesa2026;

namespace {

// Null reads as empty text and any other value as its trimmed text, so the checks below treat
// blank and missing columns alike.
QString texto(const TValue& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The year of a date value, as four digits; empty for a null date.
QString anoDe(const TValue& data)
{
    // A QDate or QDateTime gives its year directly; any other value goes through Ret's "D"
    // formatting at ten characters and keeps the first four.
    if (const QDate* d = data.get<QDate>())
        return QString::number(d->year());
    if (const QDateTime* dt = data.get<QDateTime>())
        return QString::number(dt->date().year());
    return ::Ret(u"D", data, 10).left(4);
}

// The commitment that a movement names: a reinforcement or an annulment goes
// by the commitment it refers to (`referido`), any other by itself.
QString escolhe(const QString& movimento, const QString& referido, const QString& proprio)
{
    // The same CASE serves number, year and month. Example: a movement with REFORCO 'N' and VADEM
    // -50 uses the referred commitment's value, and falls back to its own when that value is null;
    // with VADEM 50 it uses its own. QString::arg replaces every %1, so the movement alias appears
    // in both tests.
    return QStringLiteral("CASE WHEN %1.REFORCO = 'S' THEN COALESCE(%2, %3) WHEN %1.VADEM < 0 THEN COALESCE(%2, %3) "
                          "ELSE %3 END")
        .arg(movimento, referido, proprio);
}

// The number, year and month of the commitment a movement names, as columns
// NUMEMPENHO, ANOEMPENHO and MESEMPENHO.
QString colunasEmpenho(const QString& movimento, const QString& referido, const QString& numeroProprio)
{
    // One column part, taken from DATAE of either the referred commitment or the movement itself.
    auto parte = [&](const char* nome) {
        return escolhe(movimento, QStringLiteral("EXTRACT(%1 FROM %2.DATAE)").arg(QLatin1String(nome), referido),
                       QStringLiteral("EXTRACT(%1 FROM %2.DATAE)").arg(QLatin1String(nome), movimento));
    };
    // Each of the three columns chooses separately under the same rule. A referred row with a null
    // NEMPG therefore still lends its date to year and month, while the number comes from
    // `numeroProprio`.
    return escolhe(movimento, referido + QStringLiteral(".NEMPG"), numeroProprio) + QStringLiteral(" AS NUMEMPENHO, ") +
           parte("YEAR") + QStringLiteral(" AS ANOEMPENHO, ") + parte("MONTH") + QStringLiteral(" AS MESEMPENHO");
}

// A payment's year followed by its order sequence, or a liquidation's year
// followed by its number, nine digits each.
QString anoComNumero(const TValue& ano, const TValue& numero)
{
    // Four year digits and nine number digits make the 13 characters that TAnoNumero::Poe writes.
    return texto(ano) + TGeradorClassificacao::NumeroComZeros(numero, 9);
}

// A process, contract or agreement number: the year of `data` and the number
// in eleven digits (a "/" in it is dropped). False when the number is empty,
// holds anything but digits or has more than eleven; the digits it has are
// still written.
bool numeroDoAno(const TValue& data, const TValue& numero, QString& saida)
{
    // The slash is removed before the check, so "123/2025" counts as all digits.
    const QString bruto = texto(numero).remove(QLatin1Char('/'));
    const QString digitos = RetornaSomenteNumeros(bruto);
    // Short numbers are left-padded to eleven digits and longer ones are kept whole. Example:
    // "123/2025" gives bruto "1232025", saida year + "00001232025" and true. "AB12" gives year +
    // "00000000012" and false. An empty number gives the year with eleven zeros, and false.
    saida = anoDe(data) + (digitos.size() >= 11 ? digitos : digitos.rightJustified(11, QLatin1Char('0')));
    return !bruto.isEmpty() && digitos == bruto && digitos.size() <= 11;
}

void limpa(TField& campo)
{
    campo.Clear();
}

// The creditor's tax number: 14 digits for a company ("01"), 11 for a person
// ("02"), nothing for any other kind.
void poeCredor(TRegistroArquivo& r, TField& campo, const TField& codtip, const TField& credor)
{
    // The code is trimmed first, so " 01" still counts as a company.
    const QString tipo = codtip.AsString().trimmed();
    if (tipo == QLatin1String("01"))
        r.Poe(campo, u"I", credor.Value(), 14);
    else if (tipo == QLatin1String("02"))
        r.Poe(campo, u"I", credor.Value(), 11);
    else
        limpa(campo);
}

// A liquidation number that the court reads as a whole number but that is
// stored as text: the number the court knows for a sub-commitment is typed
// freely. One that is not a whole number keeps only its digits in the record
// and is logged, naming the commitment and sub-commitment it was typed for
// (query columns EMPENHOLIQUIDACAO and PARCELALIQUIDACAO).
struct TLiquidacaoTexto {
    // These are references to the record's columns, so the struct must not outlive the
    // TRegistroArquivo that holds them. Problema reads whatever row that record is on.
    const TField& numero;
    const TField& empenho;
    const TField& parcela;
    explicit TLiquidacaoTexto(TRegistroArquivo& r)
        : numero(r.Coluna("NUMLIQUIDACAO")), empenho(r.Coluna("EMPENHOLIQUIDACAO")),
          parcela(r.Coluna("PARCELALIQUIDACAO"))
    {
    }
    // The problem of the current row; empty when there is none.
    QString Problema() const
    {
        const TValue v = numero.Value();
        // A value that is not stored as text (a number, or null) raises no problem; only a stored
        // text is checked.
        const QString* guardado = v.get<QString>();
        if (guardado == nullptr)
            return {};
        const QString t = guardado->trimmed();
        // Blank text fails, as does any character outside 0-9: "12A" and " " both give a message,
        // "0012" none. The message shows the value as stored, untrimmed.
        if (!t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return {};
        return QStringLiteral("Número da Liquidação TCE \"%1\" do Empenho %2 (Parcela %3) Inválido!!! São aceitos "
                              "somente algarismos.")
            .arg(*guardado, texto(empenho.Value()), texto(parcela.Value()));
    }
};
// Shared by Pagamento and PagamentoFinanceiro, the two files that check a liquidation number
// through TLiquidacaoTexto.
const QString kCorrecaoLiquidacao = QStringLiteral(
    "Entre em \"Parâmetros\" > \"Liquidação TCE\" e informe o número da liquidação somente com algarismos.");

// A year-and-number field of a record (a payment, a liquidation) and the two
// columns it is made of, bound once per file.
struct TAnoNumero {
    const TField& ano;
    const TField& numero;
    TField& campo;
    // Columns and field are looked up by name once, at construction; Poe then only reads their
    // current values.
    TAnoNumero(TRegistroArquivo& r, const char* colunaAno, const char* colunaNumero, const char* nomeCampo)
        : ano(r.Coluna(colunaAno)), numero(r.Coluna(colunaNumero)), campo(r.Campo(nomeCampo))
    {
    }
    // Always written as text of width 13: year 2026 and number 15 give "2026" followed by
    // NumeroComZeros of 15 at nine places.
    void Poe(TRegistroArquivo& r) const { r.Poe(campo, u"S", anoComNumero(ano.Value(), numero.Value()), 13); }
};
} // namespace

QString TdmGerador2026::ExercicioSQL() const
{
    // Used as a single value in selects and year comparisons, so the subquery must return at most
    // one row under the client filter that FiltraDB adds; with more rows the engine refuses the
    // statement.
    return QStringLiteral("(SELECT CADCLI.MEXER FROM CADCLI ") + FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")) +
           QStringLiteral(")");
}

QString TdmGerador2026::JuncaoVinculo(const QString&, const QString&, bool) const
{
    // Adds nothing to the FROM clause; the aliases and flag passed are not read.
    return {};
}

QString TdmGerador2026::RecursoEmpenho(bool restos) const
{
    // A budget commitment takes its resource from the budget line B and the commitment A, and
    // falls back to the unlinked-expense resource when that is null.
    if (!restos)
        return QStringLiteral("COALESCE(") + CodigoRecurso(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(", '") +
               RecursoSemVinculoDespesa() + QStringLiteral("')");
    // A carried-over commitment builds the code from five parts. Each part comes from the
    // commitment itself, then from the one it refers to (D), then from a fixed default: with FRG
    // null on both, the second part is '500'.
    return QStringLiteral("COALESCE(COALESCE(A.FRI, D.FRI, '0') || COALESCE(A.FRG, D.FRG, '500') || "
                          "COALESCE(A.FRC, D.FRC, '0000') || COALESCE(A.VINGRUPO, D.VINGRUPO, '000') || "
                          "COALESCE(A.VINCODIGO, D.VINCODIGO, '000'), '") +
           RecursoSemVinculoDespesa() + QStringLiteral("')");
}

QString TdmGerador2026::RecursoDeducao() const
{
    // The aliases follow the order budget line, then commitment: F and E in
    // TextoSQLDepositoPagamento, where EmpenhoDaDeducao joins them.
    return CodigoRecurso(QStringLiteral("F"), QStringLiteral("E"));
}

QString TdmGerador2026::RecursoPagamentoFinanceiro() const
{
    // In TextoSQLPagamentoFinanceiro's joins, E is the budget line and C the commitment.
    return CodigoRecurso(QStringLiteral("E"), QStringLiteral("C"));
}

QString TdmGerador2026::ColunasDoLeiaute(const char*) const
{
    // Adds no columns, so each select ends at the column before this call and the GROUP BY
    // positions stay as written.
    return {};
}

// ----------------------------------------------------------------- commitments

QString TdmGerador2026::TextoSQLEmpenhos() const
{
    const QString exercicio = ExercicioSQL();
    const QString semPreco = QStringLiteral("COALESCE(G.REGISTROPRECO, 'N') = 'N'");
    // The first matching WHEN decides, so the order matters. A null LICIT gives '01'. "CONVITE 3"
    // with no price registration gives '03', and a missing CADLIC row counts as 'N' through
    // COALESCE. "PREGÃO ELETRÔNICO" with REGISTROPRECO 'S' gives '10'. Any other text with 'S'
    // gives '06', and anything else '99'.
    const QString modalidade =
        QStringLiteral("CASE WHEN A.LICIT IS NULL OR SUBSTRING(A.LICIT FROM 1 FOR 1) = '' THEN '01' "
                       "WHEN A.LICIT LIKE '%DISPENSA%' THEN '01' "
                       "WHEN A.LICIT LIKE '%INEX%' THEN '02' "
                       "WHEN A.LICIT LIKE '%CONVITE%' AND ") +
        semPreco + QStringLiteral(" THEN '03' WHEN A.LICIT LIKE '%TOMADA%' AND ") + semPreco +
        QStringLiteral(" THEN '04' WHEN A.LICIT LIKE '%CONCORR%' AND ") + semPreco +
        QStringLiteral(" THEN '05' WHEN A.LICIT LIKE '%PREGÃO PRESENCIAL%' AND ") + semPreco +
        QStringLiteral(" THEN '07' WHEN A.LICIT LIKE '%PREGÃO ELETRÔNICO%' AND ") + semPreco +
        QStringLiteral(" THEN '08' WHEN A.LICIT LIKE '%PREGÃO PRESENCIAL%' AND G.REGISTROPRECO = 'S' THEN '09' "
                       "WHEN A.LICIT LIKE '%PREGÃO ELETRÔNICO%' AND G.REGISTROPRECO = 'S' THEN '10' "
                       "WHEN G.REGISTROPRECO = 'S' THEN '06' ELSE '99' END AS MODALLICITA, ");
    // Carried-over lines (account 3211...) go by TPEM_RESTO. Positive movements go by their own
    // TPEM and negative ones by the referred commitment's; a positive 'AD' and a negative 'DA'
    // both give '3'. The CASE has no ELSE, so when no WHEN matches TIPO is null, and Empenhos then
    // writes "1".
    const QString tipo = QStringLiteral(
        "CASE WHEN B.BALCO LIKE '3211%' AND A.TPEM_RESTO = 'GL' THEN '1' "
        "WHEN A.VADEM > 0 AND A.TPEM = 'GL' THEN '1' WHEN A.VADEM < 0 AND D.TPEM = 'GL' THEN '1' "
        "WHEN B.BALCO LIKE '3211%' AND A.TPEM_RESTO = 'ES' THEN '2' "
        "WHEN A.VADEM > 0 AND A.TPEM = 'ES' THEN '2' WHEN A.VADEM < 0 AND D.TPEM = 'ES' THEN '2' "
        "WHEN B.BALCO LIKE '3211%' AND A.TPEM_RESTO = 'OR' THEN '3' "
        "WHEN A.VADEM > 0 AND A.TPEM = 'OR' THEN '3' WHEN A.VADEM < 0 AND D.TPEM = 'OR' THEN '3' "
        "WHEN A.VADEM > 0 AND A.TPEM = 'AD' THEN '3' WHEN A.VADEM < 0 AND A.TPEM = 'DA' THEN '3' END AS TIPO, ");
    // The budget's commitments, or the carried-over ones (which take their
    // classification from the year they were made in).
    auto select = [&](bool restos) {
        // A slice of CFPRO_ANT, taken from the movement, then from the referred commitment, else
        // the current budget line's column. Function is characters 1-2, subfunction 4-6, program
        // 8-11 and project 13-16.
        auto anterior = [&](const char* coluna, const char* de, const char* tamanho, const char* atual) {
            return QStringLiteral("COALESCE(SUBSTRING(A.CFPRO_ANT FROM %1 FOR %2), SUBSTRING(D.CFPRO_ANT FROM %1 FOR %2), "
                                  "B.%3) AS %4, ")
                .arg(QLatin1String(de), QLatin1String(tamanho), QLatin1String(atual), QLatin1String(coluna));
        };
        // Column positions matter: the GROUP BY and ORDER BY below refer to them by number, and
        // both halves of the UNION ALL must give the same 31 columns in the same order. VALOR (8)
        // sums absolute values, so the sign travels in SINAL: 'E' for a reinforcement, '-' for a
        // negative movement, '+' otherwise.
        QString s =
            QStringLiteral("SELECT B.EMPRESA, C.CGC AS CODUNDGESTORA, ") + exercicio + QStringLiteral(" AS EXERCICIO, ") +
            escolhe(QStringLiteral("A"), QStringLiteral("D.NEMPG"), QStringLiteral("A.NEMPG")) +
            QStringLiteral(" AS NUMEROEMPENHO, ") +
            escolhe(QStringLiteral("A"), QStringLiteral("EXTRACT(YEAR FROM D.DATAE)"), QStringLiteral("EXTRACT(YEAR FROM A.DATAE)")) +
            QStringLiteral(" AS ANOEMPENHO, ") +
            escolhe(QStringLiteral("A"), QStringLiteral("EXTRACT(MONTH FROM D.DATAE)"),
                    QStringLiteral("EXTRACT(MONTH FROM A.DATAE)")) +
            QStringLiteral(" AS MESEMPENHO, CAST(A.DATAE AS DATE) AS DATA, "
                           "SUM(CASE WHEN A.VADEM < 0 THEN A.VADEM * -1 ELSE A.VADEM END) AS VALOR, "
                           "CASE WHEN A.REFORCO = 'S' THEN 'E' WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL, "
                           "B.EMPRESA AS CODORGAO, ");
        // The rubric joins CATEC and SUBDESDOBRO with their dots removed.
        if (!restos)
            s += QStringLiteral("B.ORGAO || B.UNIDADE AS CODUNDORCAMENTARIA, B.FUNCAO AS CODFUNCAO, "
                                "B.SUBFUNCAO AS CODSUBFUNCAO, B.PROGRAMA AS CODPROGRAMA, B.PROJATIV AS CODPROJATIVIDADE, "
                                "REPLACE(A.CATEC, '.', '') || REPLACE(A.SUBDESDOBRO, '.', '') AS CODRUBRICA, ") +
                 RecursoEmpenho(false) + QStringLiteral(" AS CODRECVINCULADO, ");
        else
            s += QStringLiteral("COALESCE(SUBSTRING(A.CODLO_ANT FROM 3 FOR 4), SUBSTRING(D.CODLO_ANT FROM 3 FOR 4), "
                                "B.ORGAO || B.UNIDADE) AS CODUNDORCAMENTARIA, ") +
                 anterior("CODFUNCAO", "1", "2", "FUNCAO") + anterior("CODSUBFUNCAO", "4", "3", "SUBFUNCAO") +
                 anterior("CODPROGRAMA", "8", "4", "PROGRAMA") + anterior("CODPROJATIVIDADE", "13", "4", "PROJATIV") +
                 QStringLiteral("REPLACE(COALESCE(A.CATEC_ANT, D.CATEC_ANT), '.', '') || "
                                "REPLACE(COALESCE(A.SUBDESDOBRO, D.SUBDESDOBRO), '.', '') AS CODRUBRICA, ") +
                 RecursoEmpenho(true) + QStringLiteral(" AS CODRECVINCULADO, ");
        // An empty or null contract becomes '0'; numeroDoAno accepts it and writes the year with
        // eleven zeros. A missing contract date falls back to the day the commitment was entered,
        // and a missing agreement date to the commitment's date.
        s += QStringLiteral("F.INSMF AS CODCREDOR, F.CODTIP, "
                            "CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS HISTORICO, ") +
            modalidade +
            QStringLiteral("'000' AS CARACPECULIAR, A.NEMPG AS NUMPROCESSO, A.DATAE AS ANOPROCESSO, "
                           "COALESCE(NULLIF(A.CONTRATO, ''), '0') AS NUMCONTRATO, H.DTASSI AS DATACONTRATO, "
                           "COALESCE(I.NUMCONV, '0') AS NUMCONVENIO, J.NUMERO AS NUMOBRA, ") +
            (restos ? QStringLiteral("'2' AS TIPO, ") : tipo) +
            // Dates of either kind (date, or date and time) stand together as
            // dates: every side is cast, whichever kind the suite's column is.
            QStringLiteral("COALESCE(CAST(H.DTASSI AS DATE), CAST(A.DT_INSERIR AS DATE)) AS ANOCONTRATO, "
                           "COALESCE(CAST(I.DATA AS DATE), CAST(A.DATAE AS DATE)) AS ANOCONVENIO") +
            ColunasDoLeiaute("Empenhos") +
            QStringLiteral(" FROM DESPES A "
                           "INNER JOIN DESDIS B ON B.FICHA = A.FICHA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
            QStringLiteral(" INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("B")) +
            QStringLiteral(" LEFT JOIN DESPES D ON D.PKEMP = A.PKEMPA") +
            MesmoDB(QStringLiteral("D"), QStringLiteral("A")) + JuncaoVinculo(QStringLiteral("E"), QStringLiteral("A")) +
            QStringLiteral(" INNER JOIN DESFOR F ON F.CODIF = A.CODIF") +
            MesmoDB(QStringLiteral("F"), QStringLiteral("A")) +
            QStringLiteral(" LEFT JOIN CADLIC G ON G.NUMLIC = A.NUMLIC") +
            MesmoDB(QStringLiteral("G"), QStringLiteral("A")) +
            QStringLiteral(" LEFT JOIN CONTRATOS H ON H.CODIGO = A.CONTRATO") +
            MesmoDB(QStringLiteral("H"), QStringLiteral("A")) +
            QStringLiteral(" LEFT JOIN CADCONV I ON I.CONVENIO = A.CONVENIO") +
            MesmoDB(QStringLiteral("I"), QStringLiteral("A")) +
            QStringLiteral(" LEFT JOIN CADOBRA J ON J.SEQUENCIAL = A.CODOBRA") +
            MesmoDB(QStringLiteral("J"), QStringLiteral("A")) + QStringLiteral(" ");
        // A movement of a commitment that was itself cancelled ('RD') is no movement.
        const QString semRD = QStringLiteral("AND NOT EXISTS (SELECT Z.PKEMP FROM DESPES Z WHERE Z.PKEMP = A.PKEMPA ") +
                              FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) + QStringLiteral(" AND Z.TPEM = 'RD') ");
        // Budget lines only (EXTRA 'N'), with non-zero movements dated in the period and in the
        // exercise year. Cancelled ('RD') movements and movements that point to an 'RD' commitment
        // are left out.
        if (!restos) {
            s += QStringLiteral("WHERE B.EXTRA = 'N' AND A.TPEM NOT IN ('RD') AND (A.VADEM < 0 OR A.VADEM > 0) ") + semRD +
                 QStringLiteral("AND ") + NosMesesDoPeriodo(QStringLiteral("A.DATAE")) +
                 QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ") + exercicio;
        } else {
            // Parsed as a number, so "01" and "1" both count as the first period.
            const bool janeiro = MesInicial.toInt() == 1;
            // The year's first period brings every movement still open from
            // earlier years; the others only the annulments of the period.
            s += QStringLiteral("WHERE B.EXTRA = 'S' AND A.TPEM NOT IN ('RD') ") +
                 (janeiro ? QStringLiteral("AND A.VADEM <> 0 ") : QStringLiteral("AND A.VADEM < 0 ")) +
                 QStringLiteral("AND (A.ANO_RESTO IS NOT NULL OR D.ANO_RESTO IS NOT NULL) ") + semRD +
                 (janeiro ? QStringLiteral("AND (EXTRACT(YEAR FROM A.DATAE) < ") + exercicio +
                                QStringLiteral(" OR (") + NosMesesDoPeriodo(QStringLiteral("A.DATAE")) +
                                QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ") + exercicio + QStringLiteral("))")
                          : QStringLiteral("AND ") + NosMesesDoPeriodo(QStringLiteral("A.DATAE")) +
                                QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ") + exercicio);
        }
        // Every column but 8 (VALOR) is grouped, so movements that agree on all other columns
        // become one record with their values summed. A column added to the select also needs its
        // position here. After the union the rows sort by entity, year, month and number, then
        // date, sign, budget unit, rubric, resource and value.
        return s + FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) +
               QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, "
                              "24, 25, 26, 27, 28, 29, 30, 31");
    };
    // By entity, commitment and date, so the file reads the same every run.
    return select(false) + QStringLiteral(" UNION ALL ") + select(true) +
           QStringLiteral(" ORDER BY 1, 5, 6, 4, 7, 9, 11, 16, 17, 8");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLEmpenhos() const
{
    // MesAtual is bound as the number MES; a month text that is not a number binds 0.
    return {{TextoSQLEmpenhos(), true, {{QStringLiteral("MES"), qint64(MesAtual.toInt())}}}};
}

void TdmGerador2026::Empenhos(const TArquivoPlano& etapa)
{
    // The outer lambda looks up the columns and output fields by name and returns the function
    // that fills one record from them. The captured references stay tied to `r`, so each call
    // reads the current row.
    auto linha = [this](TRegistroArquivo& r) -> TLinhaArquivo {
        const TField& rubrica = r.Coluna("CODRUBRICA");
        const TField& credor = r.Coluna("CODCREDOR");
        const TField& codtip = r.Coluna("CODTIP");
        const TNumeroEmpenho empenho(r, "NUMEROEMPENHO");
        const TField& processo = r.Coluna("NUMPROCESSO");
        const TField& dataProcesso = r.Coluna("ANOPROCESSO");
        const TField& contrato = r.Coluna("NUMCONTRATO");
        const TField& dataContrato = r.Coluna("ANOCONTRATO");
        const TField& convenio = r.Coluna("NUMCONVENIO");
        const TField& dataConvenio = r.Coluna("ANOCONVENIO");
        const TField& obra = r.Coluna("NUMOBRA");
        const TField& tipo = r.Coluna("TIPO");
        TField& fRubrica = r.Campo("idRubricaDespesa");
        TField& fCredor = r.Campo("idCredor");
        TField& fContraPartida = r.Campo("contraPartida");
        TField& fProcesso = r.Campo("numeroProcesso");
        TField& fContrato = r.Campo("numeroContrato");
        TField& fConvenio = r.Campo("numeroConvenio");
        TField& fObra = r.Campo("numeroObra");
        TField& fTipo = r.Campo("tipo");
        return [=, this, &r, &rubrica, &credor, &codtip, &processo, &dataProcesso, &contrato, &dataContrato, &convenio,
                &dataConvenio, &obra, &tipo, &fRubrica, &fCredor, &fContraPartida, &fProcesso, &fContrato, &fConvenio,
                &fObra, &fTipo] {
            // Nine zeros follow the rubric before Poe writes it as text of width 16.
            r.Poe(fRubrica, u"S", rubrica.AsString() + QStringLiteral("000000000"), 16);
            poeCredor(r, fCredor, codtip, credor);
            empenho.Poe(*this);
            // contraPartida is always written empty, at width 9.
            r.Poe(fContraPartida, u"S", QString(), 9);

            // The court takes these as the year and eleven digits; a number it
            // cannot take whole is written as far as it goes and reported.
            const QString empenho = texto(processo.Value());
            // What each number needs: the date that gives its year, its value, the output field,
            // whether that field takes an integer, and the texts for the message.
            struct Numero {
                const TField& data;
                const TField& valor;
                TField& campo;
                bool inteiro;
                const char* nome;
                const char* correcao;
            };
            // The process goes out as text, and contract and agreement as integers. `empenho` here
            // is the process column's text, the commitment's own NEMPG, which the messages name.
            const Numero numeros[] = {
                {dataProcesso, processo, fProcesso, false, "Processo", "Verifique o número do empenho."},
                {dataContrato, contrato, fContrato, true, "Contrato",
                 "Altere o empenho e informe o número do contrato somente com algarismos."},
                {dataConvenio, convenio, fConvenio, true, "Convênio",
                 "Altere o cadastro do convênio e informe o número somente com algarismos."},
            };
            for (const Numero& n : numeros) {
                QString composto;
                // A false result logs an error, but the composed text is still written: a contract
                // "AB12" is logged, and the year followed by "00000000012" goes out.
                if (!numeroDoAno(n.data.Value(), n.valor.Value(), composto))
                    LOG(QStringLiteral("E"),
                        QStringLiteral("Número do %1 \"%2\" do Empenho %3 Inválido!!! São aceitos somente algarismos, "
                                       "no máximo 11.")
                            .arg(QString::fromUtf8(n.nome), texto(n.valor.Value()), empenho),
                        QString::fromUtf8(n.correcao));
                // Width 15 holds the four year digits plus eleven.
                r.Poe(n.campo, n.inteiro ? u"I" : u"S", composto, 15);
            }

            // An empty work number clears the field instead of writing zero.
            if (texto(obra.Value()).isEmpty())
                limpa(fObra);
            else
                r.Poe(fObra, u"I", obra.Value(), 15);
            // Only "1", "2" or "3" pass through Ret; a null TIPO (no WHEN matched in the query) or
            // any other value becomes "1".
            const QString t = texto(tipo.Value());
            fTipo.SetAsString(t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3")
                                  ? Ret(u"I", t, 1)
                                  : QStringLiteral("1"));
        };
    };
    geraArquivo(etapa, MontaSQLEmpenhos().front(),
                linha);
}

// ---------------------------------------------------------------- liquidations

// The liquidations with their commitment, budget line and entity, as both
// liquidation files read them.
QString TdmGerador2026::JuncaoLiquidacao() const
{
    // The aliases are fixed here: A is the liquidation view, B the commitment, C the budget line
    // and D the entity. Callers join further tables from E on and filter on these names.
    return QStringLiteral("FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP") +
           MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
           QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA") +
           MesmoDB(QStringLiteral("C"), QStringLiteral("B")) +
           QStringLiteral(" INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA") +
           MesmoDB(QStringLiteral("D"), QStringLiteral("C"));
}

QString TdmGerador2026::TextoSQLLiquidacao() const
{
    const QString exercicio = ExercicioSQL();
    auto select = [&](const QString& condicoes) {
        // Sixteen columns. The GROUP BY takes every column but 9, the summed absolute VALOR, and
        // SINAL is '-' for a negative liquidation and '+' otherwise.
        return QStringLiteral("SELECT C.EMPRESA, D.CGC AS CODUNDGESTORA, ") + exercicio +
            QStringLiteral(" AS EXERCICIO, ") +
            colunasEmpenho(QStringLiteral("B"), QStringLiteral("F"), QStringLiteral("B.NEMPG")) +
            QStringLiteral(", A.NUMSUB AS NUMLIQUIDACAO, A.DATAE AS DATA, "
                           "SUM(CASE WHEN A.VADEM < 0 THEN A.VADEM * -1 ELSE A.VADEM END) AS VALOR, "
                           "CASE WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL, "
                           "CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS HISTORICO, "
                           "B.NEMPG AS NUMPROCESSO, E.INSMF AS CODCREDOR, E.CODTIP, "
                           "EXTRACT(MONTH FROM A.DATAE) AS MESREFERENCIA, EXTRACT(YEAR FROM A.DATAE) AS ANOREFERENCIA") +
            ColunasDoLeiaute("Liquidacao") + QStringLiteral(" ") + JuncaoLiquidacao() +
            QStringLiteral(" INNER JOIN DESFOR E ON E.CODIF = B.CODIF") +
            MesmoDB(QStringLiteral("E"), QStringLiteral("B")) +
            QStringLiteral(" LEFT JOIN DESPES F ON F.PKEMP = B.PKEMPA") +
            MesmoDB(QStringLiteral("F"), QStringLiteral("B")) + QStringLiteral(" WHERE ") + condicoes +
            FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) +
            QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16");
    };
    // Carried-over liquidations: in the year's first period everything up to
    // its end, otherwise the period's own (compared as dates, whatever the
    // time of day).
    const QString periodo = MesInicial.toInt() == 1
                                ? QStringLiteral("AND CAST(A.DATAE AS DATE) <= :FIM")
                                : QStringLiteral("AND CAST(A.DATAE AS DATE) BETWEEN :INICIO AND :FIM");
    return select(QStringLiteral("C.EXTRA = 'N' AND A.VADEM <> 0 AND ") + NosMesesDoPeriodo(QStringLiteral("A.DATAE")) +
                  QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ") + exercicio) +
           QStringLiteral(" UNION ALL ") +
           select(QStringLiteral("C.EXTRA = 'S' AND C.FICHA BETWEEN 8000 AND 9000 AND A.VADEM <> 0 ") + periodo) +
           QStringLiteral(" ORDER BY 1, 5, 6, 4, 8, 7, 10");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLLiquidacao() const
{
    // FIM is always bound; INICIO only when the text was built with it, which is when MesInicial
    // is not 1.
    std::map<QString, TValue> params{{QStringLiteral("MES"), qint64(MesAtual.toInt())},
                                     {QStringLiteral("FIM"), TValue(dtfim).toDate()}};
    if (MesInicial.toInt() != 1)
        params[QStringLiteral("INICIO")] = TValue(dtini).toDate();
    return {{TextoSQLLiquidacao(), true, params}};
}

void TdmGerador2026::Liquidacao(const TArquivoPlano& etapa)
{
    auto linha = [this](TRegistroArquivo& r) -> TLinhaArquivo {
        const TNumeroEmpenho empenho(r);
        // The liquidation number is ANOREFERENCIA followed by NUMLIQUIDACAO.
        const TAnoNumero liquidacao(r, "ANOREFERENCIA", "NUMLIQUIDACAO", "numeroLiquidacao");
        const TField& processo = r.Coluna("NUMPROCESSO");
        const TField& credor = r.Coluna("CODCREDOR");
        const TField& codtip = r.Coluna("CODTIP");
        TField& fProcesso = r.Campo("numeroProcesso");
        TField& fCredor = r.Campo("idCredor");
        return [this, &r, empenho, liquidacao, &processo, &credor, &codtip, &fProcesso, &fCredor] {
            empenho.Poe(*this);
            liquidacao.Poe(r);
            // The process number is the commitment's NEMPG through NumeroComZeros at 15 places.
            r.Poe(fProcesso, u"S", NumeroComZeros(processo.Value(), 15), 15);
            poeCredor(r, fCredor, codtip, credor);
        };
    };
    geraArquivo(etapa, MontaSQLLiquidacao().front(), linha);
}

QString TdmGerador2026::TextoSQLComprovanteLiquidacao() const
{
    // NOTA is tested before every other kind, so "NOTA / RECIBO" is an invoice ('1'). BILHETE
    // comes last among the kinds, after FOLHA.
    const QString nota = QStringLiteral("A.DOC LIKE '%NOTA%'");
    const QString bilhete = QStringLiteral("A.DOC LIKE '%BILHETE%'");
    // The kinds in the order they are told apart: a text that names two
    // kinds is the first of them.
    const QString outro = QStringLiteral("(A.DOC LIKE '%RECIBO%' OR A.DOC LIKE '%DIÁRIA%' OR A.DOC LIKE '%FOLHA%')");
    // Commitment and liquidation numbers joined by a dot, e.g. NEMPG 123 and NUMSUB 2 give
    // "123.2". This is the document number when no other applies.
    const QString proprio = QStringLiteral("B.NEMPG || '.' || A.NUMSUB");
    // The first ticket of the commitment's first liquidation, by ticket number.
    auto doBilhete = [&](const char* coluna, const QString& senao) {
        // Reads only the commitment's liquidation numbered 1 and takes the column from its lowest
        // ticket number; with no ticket row, `senao` is used.
        return QStringLiteral("COALESCE((SELECT FIRST 1 Z.%1 FROM DESPESADBIL Z WHERE Z.PKEMP = A.PKEMP AND Z.NUMSUB = 1")
                   .arg(QLatin1String(coluna)) +
               FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY Z.NUMBILH), ") + senao +
               QStringLiteral(")");
    };
    // Only positive budget liquidations of the period's months in the exercise year. DISTINCT
    // drops rows that come out identical. An invoice without a NOTA row has a null VALOR, which
    // the outer X.VALOR > 0 removes.
    const QString interna = QStringLiteral("SELECT DISTINCT C.EMPRESA, D.CGC AS CODUNDGESTORA, ") + ExercicioSQL() +
        QStringLiteral(" AS EXERCICIO, B.NEMPG, ") +
        colunasEmpenho(QStringLiteral("B"), QStringLiteral("R"), QStringLiteral("B.NEMPG")) +
        QStringLiteral(", EXTRACT(MONTH FROM A.DATAE) AS MESLIQUIDACAO, EXTRACT(YEAR FROM A.DATAE) AS ANOLIQUIDACAO, "
                       "A.NUMSUB AS NUMLIQUIDACAO, CASE WHEN ") +
        nota +
        QStringLiteral(" THEN '1' WHEN A.DOC LIKE '%RECIBO%' THEN '2' WHEN A.DOC LIKE '%DIÁRIA%' THEN '3' "
                       "WHEN A.DOC LIKE '%FOLHA%' THEN '4' WHEN ") +
        bilhete + QStringLiteral(" THEN '5' ELSE '9' END AS TIPODOCUMENTO, CASE WHEN ") + nota +
        QStringLiteral(" THEN F.NOTA WHEN ") + outro + QStringLiteral(" THEN ") + proprio + QStringLiteral(" WHEN ") +
        bilhete + QStringLiteral(" THEN ") + doBilhete("NUMBILH", proprio) + QStringLiteral(" ELSE ") + proprio +
        QStringLiteral(" END AS NUMDOCUMENTO, CAST(A.DATAE AS DATE) AS DATADOCUMENTO, "
                       "CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS DESCRICAO, CASE WHEN ") +
        nota + QStringLiteral(" THEN F.AUTORIZANF END AS AUTORIZACAONOTAFISCAL, CASE WHEN ") + nota +
        QStringLiteral(" THEN F.SERIE END AS MODELONOTAFISCAL, CASE WHEN ") + nota +
        QStringLiteral(" THEN F.VALOR WHEN ") + outro + QStringLiteral(" THEN A.VADEM WHEN ") + bilhete +
        QStringLiteral(" THEN ") + doBilhete("VALORBILH", QStringLiteral("A.VADEM")) +
        QStringLiteral(" ELSE A.VADEM END AS VALOR, CASE WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL "
                       ) +
        JuncaoLiquidacao() +
        QStringLiteral(" LEFT JOIN NOTA F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB") +
        MesmoDB(QStringLiteral("F"), QStringLiteral("A")) +
        QStringLiteral(" LEFT JOIN DESPES R ON R.PKEMP = B.PKEMPA") +
        MesmoDB(QStringLiteral("R"), QStringLiteral("B")) + QStringLiteral(" WHERE C.EXTRA = 'N' AND A.VADEM > 0") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) +
        QStringLiteral(" AND ") + NosMesesDoPeriodo(QStringLiteral("A.DATAE")) +
        QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ") + ExercicioSQL();
    // A document without value (an invoice row that lacks one) is no document.
    return QStringLiteral("SELECT X.* FROM (") + interna +
           QStringLiteral(") X WHERE X.VALOR > 0 ORDER BY X.EMPRESA, X.ANOEMPENHO, X.MESEMPENHO, X.NUMEMPENHO, "
                          "X.NUMLIQUIDACAO, X.TIPODOCUMENTO, X.NUMDOCUMENTO, X.VALOR");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLComprovanteLiquidacao() const
{
    return {{TextoSQLComprovanteLiquidacao(), true, {{QStringLiteral("MES"), qint64(MesAtual.toInt())}}}};
}

void TdmGerador2026::ComprovanteLiquidacao(const TArquivoPlano& etapa)
{
    auto linha = [this](TRegistroArquivo& r) -> TLinhaArquivo {
        const TNumeroEmpenho empenho(r);
        const TAnoNumero numeroLiquidacao(r, "ANOLIQUIDACAO", "NUMLIQUIDACAO", "numeroLiquidacao");
        const TField& proprio = r.Coluna("NEMPG");
        const TField& liquidacao = numeroLiquidacao.numero;
        const TField& tipo = r.Coluna("TIPODOCUMENTO");
        const TField& autorizacao = r.Coluna("AUTORIZACAONOTAFISCAL");
        const TField& modelo = r.Coluna("MODELONOTAFISCAL");
        TField& fAutorizacao = r.Campo("autorizacaoNotaFiscal");
        TField& fModelo = r.Campo("modeloNotaFiscal");
        return [this, &r, empenho, numeroLiquidacao, &proprio, &liquidacao, &tipo, &autorizacao, &modelo, &fAutorizacao,
                &fModelo] {
            empenho.Poe(*this);
            numeroLiquidacao.Poe(r);
            // Only invoices (type '1') carry authorization and model; every other document clears
            // both and stops here.
            if (texto(tipo.Value()) != QLatin1String("1")) {
                limpa(fAutorizacao);
                limpa(fModelo);
                return;
            }
            r.Poe(fAutorizacao, u"S", autorizacao.Value(), 15);
            r.Poe(fModelo, u"S", modelo.Value(), 15);
            const QString onde = QStringLiteral(" (Empenho: ") + texto(proprio.Value()) + QStringLiteral(" - Liq: ") +
                                 texto(liquidacao.Value()) + QStringLiteral(")");
            // An empty authorization or model is logged at level "I", and the record is still
            // written with what the row holds.
            if (texto(autorizacao.Value()).isEmpty())
                LOG(QStringLiteral("I"), QStringLiteral("Autorização da Nota Fiscal não pode ser vazio") + onde,
                    QStringLiteral("Altere a liquidação e informe a Autorização na tela de Nota Fiscal!!!"));
            if (texto(modelo.Value()).isEmpty())
                LOG(QStringLiteral("I"), QStringLiteral("Número de Série da Nota Fiscal não pode ser vazio") + onde,
                    QStringLiteral("Altere a liquidação e informe o Número de Série na tela de Nota Fiscal!!!"));
        };
    };
    geraArquivo(etapa, MontaSQLComprovanteLiquidacao().front(), linha);
}

// -------------------------------------------------------------------- payments

QString TdmGerador2026::TextoSQLPagamento(const QString& ordemDasOrdens) const
{
    const QString exercicio = ExercicioSQL();
    // Payments are taken by their entry date DTLAN, in the period's months of the exercise year.
    const QString doMes = QStringLiteral("WHERE ") + NosMesesDoPeriodo(QStringLiteral("A.DTLAN")) +
                          QStringLiteral(" AND EXTRACT(YEAR FROM A.DTLAN) = ") + exercicio +
                          FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    // The order being annulled: for an annulment commitment the first order
    // of the commitment it annuls, otherwise the first order of the same
    // sub-commitment (`subempenho`), the orders taken in `ordemDasOrdens`.
    auto ordemAnulada = [&](const char* subempenho) {
        // The text shared by both branches ends in a space, so the branch's own JOIN or WHERE can
        // follow it.
        const QString ordens = QStringLiteral("(SELECT FIRST 1 Z.ORDPGSEQ FROM ORDPAG Z "
                                              "INNER JOIN SUBORD Y ON Y.ORDPG = Z.ORDPG") +
            MesmoDB(QStringLiteral("Y"), QStringLiteral("Z")) +
            QStringLiteral(" INNER JOIN DESSUB W ON W.PKEMP = Y.PKEMP AND W.NUMSUB = Y.NUMSUB") +
            MesmoDB(QStringLiteral("W"), QStringLiteral("Y")) + QStringLiteral(" ");
        const QString filtro = FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY ") +
                               ordemDasOrdens + QStringLiteral(")");
        // An annulment commitment (TPEM 'DA') searches the orders of the commitment it annuls,
        // D.PKEMPA. Any other searches the orders of the same commitment and of the sub-commitment
        // in column B.`subempenho`. Each takes the first ORDPGSEQ in `ordemDasOrdens`.
        return QStringLiteral("CASE WHEN D.TPEM = 'DA' THEN ") + ordens +
            QStringLiteral("INNER JOIN DESPES X ON X.PKEMP = W.PKEMP") +
            MesmoDB(QStringLiteral("X"), QStringLiteral("W")) + QStringLiteral(" WHERE X.PKEMP = D.PKEMPA") + filtro +
            QStringLiteral(" ELSE ") + ordens +
            QStringLiteral("WHERE W.PKEMP = D.PKEMP AND W.NUMSUB = B.%1").arg(QLatin1String(subempenho)) + filtro +
            QStringLiteral(" END");
    };
    // The GROUP BY lists what the selected CASE expressions read (D.REFORCO, D.VADEM, D.DATAE,
    // R.NEMPG, R.DATAE), plus A.ORDPG for the history subquery. `grupoExtra` adds the columns that
    // ordemAnulada reads.
    auto select = [&](const QString& numPagamento, const char* sinal, const char* valor, const QString& condicoes,
                      const QString& grupoExtra) {
        // Seventeen columns. The final ORDER BY sorts by entity, commitment year, month and
        // number, then payment year and number, date, sign, liquidation and value. NUMLIQUIDACAO
        // may be text, and TLiquidacaoTexto checks it later.
        return QStringLiteral("SELECT A.EMPRESA, E.CGC AS CODUNDGESTORA, ") + exercicio +
            QStringLiteral(" AS EXERC, ") +
            colunasEmpenho(QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("A.NEMPG")) +
            QStringLiteral(", EXTRACT(YEAR FROM H.DATAE) AS ANOLIQUIDACAO, "
                           "COALESCE(B.NUMLIQ_TCE, B.NUMLIQ, H.NUMSUB) AS NUMLIQUIDACAO, "
                           "EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO, ") +
            numPagamento + QStringLiteral(" AS NUMPAGAMENTO, A.DTLAN AS DATA, '") + QLatin1String(sinal) +
            QStringLiteral("' AS SINAL, A.NEMPG AS NUMPROCESSO, "
                           "(SELECT CAST(SUBSTRING(ORDPAG.PRODU FROM 1 FOR 255) AS VARCHAR(255)) FROM ORDPAG "
                           "WHERE ORDPAG.ORDPG = A.ORDPG AND ORDPAG.EMPRESA = A.EMPRESA") +
            FiltraDB(QStringLiteral("ORDPAG"), QStringLiteral("AND")) + QStringLiteral(") AS HISTORICO, ") +
            QLatin1String(valor) +
            QStringLiteral(" AS VALOR, A.NEMPG AS EMPENHOLIQUIDACAO, MIN(B.NUMSUB) AS PARCELALIQUIDACAO") +
            ColunasDoLeiaute("Pagamento") +
            QStringLiteral(" FROM RATEIO_PAGAMENTO A "
                           "LEFT JOIN DESSUB B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
            QStringLiteral(" LEFT JOIN VIEWLIQ H ON H.PKEMP = B.PKEMP AND H.NUMSUB = B.NUMLIQ") +
            MesmoDB(QStringLiteral("H"), QStringLiteral("B")) +
            QStringLiteral(" INNER JOIN DESPES D ON D.PKEMP = A.PKEMP") +
            MesmoDB(QStringLiteral("D"), QStringLiteral("A")) +
            QStringLiteral(" INNER JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("E"), QStringLiteral("A")) +
            QStringLiteral(" INNER JOIN DESDIS F ON F.FICHA = D.FICHA") +
            MesmoDB(QStringLiteral("F"), QStringLiteral("D")) +
            QStringLiteral(" LEFT JOIN DESPES R ON R.PKEMP = D.PKEMPA") +
            MesmoDB(QStringLiteral("R"), QStringLiteral("D")) + QStringLiteral(" ") + doMes + condicoes +
            QStringLiteral(" GROUP BY A.EMPRESA, A.NEMPG, COALESCE(B.NUMLIQ_TCE, B.NUMLIQ, H.NUMSUB), "
                           "EXTRACT(YEAR FROM A.DTLAN), A.ORDPGSEQ, A.DTLAN, E.CGC, EXTRACT(YEAR FROM H.DATAE), "
                           "D.REFORCO, D.VADEM, D.DATAE, R.NEMPG, R.DATAE, A.ORDPG") +
            grupoExtra;
    };
    // The annulled order is found through NUMSUB for negative budget payments and through NUMSUBA
    // for the carried-over part.
    const QString anulacao = ordemAnulada("NUMSUB");
    // Positive budget payments keep their own order number and '+'. Negative ones get '-' with the
    // sum negated, so -30 and -20 in one group give VALOR 50, and they take the number of the
    // order they annul.
    return select(QStringLiteral("A.ORDPGSEQ"), "+", "SUM(A.VALOR)", QStringLiteral(" AND F.EXTRA = 'N' AND A.VALOR > 0"),
                  QString()) +
           QStringLiteral(" UNION ALL ") +
           select(anulacao, "-", "SUM(A.VALOR) * -1", QStringLiteral(" AND F.EXTRA = 'N' AND A.VALOR < 0"),
                  QStringLiteral(", D.TPEM, B.NUMSUB, D.PKEMPA, D.PKEMP")) +
           QStringLiteral(" UNION ALL ") +
           // Carried-over commitments: every movement goes with "-" and the sum negated.
           select(ordemAnulada("NUMSUBA"), "-", "SUM(A.VALOR) * -1",
                  QStringLiteral(" AND F.EXTRA = 'S' AND ") + LinhasDeRestos(QStringLiteral("F")) +
                      QStringLiteral(" AND A.VALOR <> 0"),
                  QStringLiteral(", D.TPEM, B.NUMSUBA, D.PKEMPA, D.PKEMP")) +
           QStringLiteral(" ORDER BY 1, 5, 6, 4, 9, 10, 11, 12, 8, 15");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLPagamento() const
{
    return {{TextoSQLPagamento(), true, {{QStringLiteral("MES"), qint64(MesAtual.toInt())}}}};
}

void TdmGerador2026::Pagamento(const TArquivoPlano& etapa)
{
    auto linha = [this](TRegistroArquivo& r) -> TLinhaArquivo {
        const TNumeroEmpenho empenho(r);
        const TAnoNumero pagamento(r, "ANOPAGAMENTO", "NUMPAGAMENTO", "numeroPagamento");
        const TAnoNumero liquidacao(r, "ANOLIQUIDACAO", "NUMLIQUIDACAO", "numeroLiquidacao");
        const TLiquidacaoTexto liquidacaoTexto(r);
        const TField& processo = r.Coluna("NUMPROCESSO");
        TField& fProcesso = r.Campo("numeroProcesso");
        return [this, &r, empenho, pagamento, liquidacao, liquidacaoTexto, &processo, &fProcesso] {
            empenho.Poe(*this);
            pagamento.Poe(r);
            liquidacao.Poe(r);
            // A liquidation number that is not all digits is logged, but the record is still
            // written.
            if (const QString problema = liquidacaoTexto.Problema(); !problema.isEmpty())
                LOG(QStringLiteral("E"), problema, kCorrecaoLiquidacao);
            // The process number is the commitment's NEMPG through NumeroComZeros at 15 places.
            r.Poe(fProcesso, u"S", NumeroComZeros(processo.Value(), 15), 15);
        };
    };
    geraArquivo(etapa, MontaSQLPagamento().front(),
                linha);
}

QString TdmGerador2026::TextoSQLDepositoPagamento() const
{
    // An extra-budget revenue line gives its own court account; any other gives '4' followed by
    // its revenue code.
    const QString conta = QStringLiteral("CASE WHEN D.EXTRA = 'S' THEN D.BALCO_TCE ELSE '4' || D.CODRE END");
    const QString recurso = RecursoDeducao();
    // Only orders with COMP 'S' whose commitment is on a budget line and whose deduction sits on
    // an extra-budget revenue line. The date test takes every month up to MES of the exercise
    // year, not the period alone. VALOR is the absolute sum: 100 and -30 give '+' and 70, while
    // -100 and 30 give '-' and 70. TIPO is always '02'.
    return QStringLiteral("SELECT C.EMPRESA, G.CGC AS CODUNDGESTORA, ") + ExercicioSQL() +
        QStringLiteral(" AS EXERC, ") +
        colunasEmpenho(QStringLiteral("E"), QStringLiteral("R"), QStringLiteral("E.NEMPG")) +
        QStringLiteral(", E.DATAE AS DATA, C.ORDPGSEQ AS NUMPAGAMENTO, EXTRACT(YEAR FROM C.DTPAG) AS ANOPAGAMENTO, "
                       "H.NUMLIQ AS NUMLIQUIDACAO, ") +
        conta +
        QStringLiteral(" AS CODCONTABALANCETE, CASE WHEN SUM(A.VALOR) >= 0 THEN '+' ELSE '-' END AS SINAL, "
                       "'02' AS TIPO, ABS(SUM(A.VALOR)) AS VALOR, COALESCE(") +
        recurso + QStringLiteral(", '") + RecursoSemVinculoDespesa() +
        QStringLiteral("') AS CODRECVINCULADO "
                       "FROM DESCSUB A "
                       "INNER JOIN DESSUB H ON H.PKEMP = A.PKEMP AND H.NUMSUB = A.NUMSUB") +
        MesmoDB(QStringLiteral("H"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN SUBORD B ON B.PKEMP = H.PKEMP AND B.NUMSUB = H.NUMSUB") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("H")) +
        QStringLiteral(" INNER JOIN ORDPAG C ON C.ORDPG = B.ORDPG") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("B")) +
        QStringLiteral(" INNER JOIN RECDIS D ON D.FICHA = A.FICHA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("A")) +
        EmpenhoDaDeducao() + QStringLiteral(" INNER JOIN TABEMPRESA G ON G.EMPRESA = F.EMPRESA") +
        MesmoDB(QStringLiteral("G"), QStringLiteral("F")) +
        QStringLiteral(" LEFT JOIN DESPES R ON R.PKEMP = E.PKEMPA") +
        MesmoDB(QStringLiteral("R"), QStringLiteral("E")) + JuncaoVinculo(QStringLiteral("X"), QStringLiteral("E")) +
        QStringLiteral(" WHERE C.COMP = 'S' AND F.EXTRA = 'N' AND D.EXTRA = 'S'") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) +
        QStringLiteral(" AND EXTRACT(MONTH FROM C.DTPAG) <= :MES AND EXTRACT(YEAR FROM C.DTPAG) = ") + ExercicioSQL() +
        QStringLiteral(" GROUP BY C.EMPRESA, G.CGC, E.NEMPG, E.REFORCO, E.VADEM, E.DATAE, R.NEMPG, R.DATAE, "
                       "EXTRACT(YEAR FROM C.DTPAG), C.ORDPGSEQ, ") +
        conta + QStringLiteral(", H.NUMLIQ, ") + recurso + QStringLiteral(" ORDER BY 1, 5, 6, 4, 9, 8, 10, 11");
}

QString TdmGerador2026::EmpenhoDaDeducao() const
{
    // Joins by primary keys from the caller's sub-commitment H to the liquidation view V, the
    // commitment E and the budget line F; RecursoDeducao and the caller's WHERE read E and F.
    return QStringLiteral(" INNER JOIN VIEWLIQ V ON V.PK_VIEWLIQ = H.FK_VIEWLIQ "
                          "INNER JOIN DESPES E ON E.PK_DESPES = V.FK_DESPES "
                          "INNER JOIN DESDIS F ON F.PK_DESDIS = E.FK_DESDIS");
}

QString TdmGerador2026::LinhasDeRestos(const QString& linha) const
{
    // Carried-over lines are recognized by the account prefix 3211 on the alias given.
    return linha + QStringLiteral(".BALCO LIKE '3211%'");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLDepositoPagamento() const
{
    return {{TextoSQLDepositoPagamento(), true, {{QStringLiteral("MES"), qint64(MesAtual.toInt())}}}};
}

void TdmGerador2026::DepositoPagamento(const TArquivoPlano& etapa)
{
    auto linha = [this](TRegistroArquivo& r) -> TLinhaArquivo {
        const TNumeroEmpenho empenho(r);
        const TAnoNumero pagamento(r, "ANOPAGAMENTO", "NUMPAGAMENTO", "numeroPagamento");
        const TField& liquidacao = r.Coluna("NUMLIQUIDACAO");
        TField& fRegistro = r.Campo("numeroRegistro");
        return [this, &r, empenho, pagamento, &liquidacao, &fRegistro] {
            empenho.Poe(*this);
            pagamento.Poe(r);
            // numeroRegistro takes the liquidation's NUMLIQ at 13 places.
            r.Poe(fRegistro, u"S", NumeroComZeros(liquidacao.Value(), 13), 13);
        };
    };
    geraArquivo(etapa, MontaSQLDepositoPagamento().front(), linha);
}

QString TdmGerador2026::TextoSQLPagamentoFinanceiro() const
{
    // An account whose BALCO is '3111' is written as 'CAIXA'; any other gives the cheque number,
    // or ten zeros when it is null.
    const QString cheque =
        QStringLiteral("CASE WHEN D.BALCO LIKE '3111' THEN 'CAIXA' ELSE COALESCE(A.CHEQN, '0000000000') END");
    // The court's liquidation number comes first, then the local one, then the number of the first
    // liquidation of the referred commitment (H).
    const QString liquidacao = QStringLiteral("COALESCE(F.NUMLIQ_TCE, F.NUMLIQ, H.NUMSUB)");
    // '2' only when TIPODOCFINAN is '2'; anything else, null included, is '1'.
    const QString tipoPagamento = QStringLiteral("CASE WHEN A.TIPODOCFINAN = '2' THEN '2' ELSE '1' END");
    const QString recurso = QStringLiteral("COALESCE(") + RecursoPagamentoFinanceiro() + QStringLiteral(", '") +
                            RecursoSemVinculoDespesa() + QStringLiteral("')");
    // An order whose NUMBOR is not null is type 1, even when that text is empty; the rest are type
    // 2.
    const QString tipoDocumento = QStringLiteral("CASE WHEN I.NUMBOR IS NOT NULL THEN 1 ELSE 2 END");
    // An empty NUMBOR, or an empty or null cheque number, becomes '1'.
    const QString documento = QStringLiteral("CASE WHEN I.NUMBOR IS NOT NULL THEN COALESCE(NULLIF(I.NUMBOR, ''), '1') "
                                             "ELSE COALESCE(NULLIF(A.CHEQN, ''), '1') END");
    // Twenty-three columns. The expressions above are repeated in the GROUP BY because they are
    // selected as they stand. VALOR is the absolute of the summed value, with SINAL carrying its
    // sign.
    return QStringLiteral("SELECT A.EMPRESA, B.CGC AS CODUNDGESTORA, ") + ExercicioSQL() +
        QStringLiteral(" AS EXERC, ") +
        colunasEmpenho(QStringLiteral("C"), QStringLiteral("G"), QStringLiteral("A.NEMPG")) +
        QStringLiteral(", C.DATAE AS DATA, ") + liquidacao +
        QStringLiteral(" AS NUMLIQUIDACAO, A.ORDPGSEQ AS NUMPAGAMENTO, D.BALCO_TCE AS CODCONTABALANCETE, "
                       "D.BANCO AS CODBANCO, D.AGENCIA AS CODAGENCIABANCO, "
                       "COALESCE(D.CONTA_XML, D.CONTA) AS NUMCONTACORRENTE, ") +
        cheque + QStringLiteral(" AS NUMCHEQUE, ") + tipoPagamento +
        QStringLiteral(" AS TIPOPAGAMENTO, CASE WHEN SUM(A.VALOR) >= 0 THEN '+' ELSE '-' END AS SINAL, "
                       "ABS(SUM(A.VALOR)) AS VALOR, ") +
        recurso + QStringLiteral(" AS CODRECVINCULADO, EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO, ") + tipoDocumento +
        QStringLiteral(" AS TIPODOCUMENTO, ") + documento +
        QStringLiteral(" AS NUMERODOCUMENTO, A.NEMPG AS EMPENHOLIQUIDACAO, MIN(F.NUMSUB) AS PARCELALIQUIDACAO "
                       "FROM RATEIO_PAGAMENTO A "
                       "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN ORDPAG I ON I.ORDPG = A.ORDPG") +
        MesmoDB(QStringLiteral("I"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN DESPES C ON C.PKEMP = A.PKEMP") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN DESCON D ON D.CONTA = A.CONTA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN DESDIS E ON E.FICHA = C.FICHA") +
        MesmoDB(QStringLiteral("E"), QStringLiteral("C")) + JuncaoVinculo(QStringLiteral("W"), QStringLiteral("E"), true) +
        QStringLiteral(" INNER JOIN DESSUB F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB") +
        MesmoDB(QStringLiteral("F"), QStringLiteral("A")) +
        QStringLiteral(" LEFT JOIN DESPES G ON G.PKEMP = C.PKEMPA") +
        MesmoDB(QStringLiteral("G"), QStringLiteral("C")) +
        // One liquidation of the referred commitment: joining all of
        // them would count the payment once per liquidation.
        QStringLiteral(" LEFT JOIN VIEWLIQ H ON H.PK_VIEWLIQ = (SELECT FIRST 1 H2.PK_VIEWLIQ FROM VIEWLIQ H2 "
                       "WHERE H2.PKEMP = G.PKEMP") +
        MesmoDB(QStringLiteral("H2"), QStringLiteral("G")) +
        QStringLiteral(" ORDER BY H2.NUMSUB, H2.PK_VIEWLIQ) WHERE ") + NosMesesDoPeriodo(QStringLiteral("A.DTLAN")) +
        QStringLiteral(" AND EXTRACT(YEAR FROM A.DTLAN) = ") +
        ExercicioSQL() +
        // Deduction entries are no payments; a payment without cheque number is.
        QStringLiteral(" AND E.EXTRA = 'N' AND COALESCE(A.CHEQN, '') NOT LIKE 'DESCON%'") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) +
        QStringLiteral(" GROUP BY A.EMPRESA, B.CGC, A.NEMPG, C.REFORCO, C.VADEM, C.DATAE, G.NEMPG, G.DATAE, "
                       "A.ORDPGSEQ, D.BALCO_TCE, D.BANCO, D.AGENCIA, COALESCE(D.CONTA_XML, D.CONTA), ") +
        cheque + QStringLiteral(", ") + liquidacao + QStringLiteral(", ") + tipoPagamento + QStringLiteral(", ") +
        recurso + QStringLiteral(", EXTRACT(YEAR FROM A.DTLAN), ") + tipoDocumento + QStringLiteral(", ") + documento +
        QStringLiteral(" ORDER BY 1, 5, 6, 4, 19, 9, 10, 8, 13, 14, 21");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLPagamentoFinanceiro() const
{
    return {{TextoSQLPagamentoFinanceiro(), true, {{QStringLiteral("MES"), qint64(MesAtual.toInt())}}}};
}

void TdmGerador2026::PagamentoFinanceiro(const TArquivoPlano& etapa)
{
    auto linha = [this](TRegistroArquivo& r) -> TLinhaArquivo {
        const TNumeroEmpenho empenho(r);
        const TAnoNumero pagamento(r, "ANOPAGAMENTO", "NUMPAGAMENTO", "numeroPagamento");
        const TLiquidacaoTexto liquidacao(r);
        const TField& tipoPagamento = r.Coluna("TIPOPAGAMENTO");
        TField& fRegistro = r.Campo("numeroRegistro");
        TField& fTipoPagamento = r.Campo("tipoPagamento");
        return [this, &r, empenho, pagamento, liquidacao, &tipoPagamento, &fRegistro, &fTipoPagamento] {
            empenho.Poe(*this);
            pagamento.Poe(r);
            // numeroRegistro takes the liquidation column at 13 places; a text number that is not
            // all digits is logged after it is written.
            r.Poe(fRegistro, u"S", NumeroComZeros(liquidacao.numero.Value(), 13), 13);
            if (const QString problema = liquidacao.Problema(); !problema.isEmpty())
                LOG(QStringLiteral("E"), problema, kCorrecaoLiquidacao);
            // TIPOPAGAMENTO ('1' or '2') goes through CompletaZerosEsquerda with a width of 2.
            fTipoPagamento.SetAsString(CompletaZerosEsquerda(tipoPagamento.AsString(), 2));
        };
    };
    geraArquivo(etapa, MontaSQLPagamentoFinanceiro().front(), linha);
}
