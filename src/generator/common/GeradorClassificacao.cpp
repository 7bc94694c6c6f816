/*
 * Answers the layout-classification questions the builders ask. It finds the level of a revenue or
 * expense code from its digit groups, and looks up revenue names and kinds in RECTAB through
 * qryRec, a query opened once and then reused. It also writes SQL pieces for resolved revenue
 * codes, deductions and retained entries, each kept in the client's partition. qryVer is loaded by
 * CarregaContasReceita and then filtered by SINTETICA_COM_FILHOS. LeModoNumeracao stores the
 * numbering mode that NumeroEmpenho reads. The balance-sheet account list lives between
 * CriaListaContaContabil and FechaListaContaContabil.
 */
#include "GeradorClassificacao.h"

#include "BaseDados.h"
#include "Exceptions.h"

#include "Funcoes.h"
#include "FuncoesTCE.h"
#include "Win1252.h"

#include <algorithm>
#include <utility>

namespace {
// A digit group of a dotted code: in the revenue layout, {6, 2} is the two digits after the first
// dot.
struct Grupo {
    int inicio; // 1-based position
    int tamanho;
};

// Revenue code: 9999.99.9.9.99.99.99.99, levels 1 to 11.
constexpr Grupo kGruposReceita[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1},  {6, 2},  {9, 1},
                                    {11, 1}, {13, 2}, {16, 2}, {19, 2}, {22, 2}};
// The prefix that identifies a revenue code of each level.
constexpr int kPrefixoReceita[] = {1, 2, 3, 5, 8, 10, 12, 15, 18, 21, 23};
// Expense-item code: 9.9.99.99.99.99.99.99.99.
constexpr Grupo kGruposDespesa[] = {{1, 1}, {3, 1}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}, {20, 2}, {23, 2}};

// A group past the end of a shorter code gives a shorter slice, which compares unequal and so
// counts as not zero.
bool grupoZero(const QString& conta, Grupo g)
{
    return conta.mid(g.inicio - 1, g.tamanho) == QString(g.tamanho, QLatin1Char('0'));
}

// Two digits: 3 gives "03", 11 gives "11".
QString nivel(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// What survives the 8-bit code page of the files, then the court's cleaning.
QString textoArquivo(const QString& texto)
{
    // The text goes through the 8-bit code page and back before RemoveAcentos.
    return FuncoesTCE::RemoveAcentos(Win1252::Decode(Win1252::Encode(texto)));
}
} // namespace

// Both queries use the data module's connection. BALCO_TCE, 21 characters, is the only field the
// account list gets before CriaListaContaContabil creates it.
TGeradorClassificacao::TGeradorClassificacao(TDM& dm_, const TRegrasEra& regras)
    : TGeradorBase(dm_, regras), qryRec(&dm_.Conexao, QStringLiteral("qryRec")),
      qryVer(&dm_.Conexao, QStringLiteral("qryVer"))
{
    qryRec.SetCachedUpdates(true);
    qryVer.SetCachedUpdates(true);
    CdsBalanceteVerificacaoContaContabil.AddField(QStringLiteral("BALCO_TCE"), TFieldType::ftString, 21);
}

// Must run before NumeroEmpenho. No CADCLI row in the partition leaves the mode empty, which
// behaves as neither "M" nor "N".
void TGeradorClassificacao::LeModoNumeracao()
{
    TFDQuery q(&dm.Conexao, QStringLiteral("qryNempg"));
    q.Open(QStringLiteral("SELECT MIRVA_NEMPG_ENVIO FROM CADCLI ") + FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")));
    MIRVA_NEMPG_ENVIO = q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

// "1112.01.0.0.00.00.00.00": the last group that is not zero is {6, 2}, "01", the fifth, so the
// level is "05".
QString TGeradorClassificacao::NIVEL_RECEITA(const QString& CONTA)
{
    // The level is the last group that is not all zeros.
    for (int k = int(std::size(kGruposReceita)); k >= 1; --k)
        if (!grupoZero(CONTA, kGruposReceita[k - 1]))
            return nivel(k);
    // An all-zero code has no level.
    return {};
}

// With oitavoGrupo, the groups at 20 and 23 are levels 8 and 9. Without it, the group at 23 is
// level 8. Example: "3.3.90.39.00.00.00.00.00" stops at the group at 8, "39", and gives "04".
QString TGeradorClassificacao::NIVEL_REUBRICA_DESPESA(const QString& CONTA, bool oitavoGrupo)
{
    if (!grupoZero(CONTA, kGruposDespesa[8]))
        return nivel(oitavoGrupo ? 9 : 8);
    if (!grupoZero(CONTA, kGruposDespesa[7]))
        return oitavoGrupo ? nivel(8) : QString(); // else the group at 20-21 is not a level of its own
    for (int k = 7; k >= 1; --k)
        if (!grupoZero(CONTA, kGruposDespesa[k - 1]))
            return nivel(k);
    return {};
}

// Reads qryVer as CarregaContasReceita left it, and leaves its filter on afterwards. Example:
// NIVEL "05" with CONTA "1112.01.0.0..." gives the prefix "1112.01.", so any analytic code
// beginning with it makes the answer true.
bool TGeradorClassificacao::SINTETICA_COM_FILHOS(const QString& CONTA, const QString& NIVEL)
{
    bool inteiro = false;
    const int n = NIVEL.toInt(&inteiro);
    if (!inteiro)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(NIVEL));
    // A level outside the plan has no prefix: every analytic code is below it.
    const QString prefixo =
        n >= 1 && n <= int(std::size(kPrefixoReceita)) ? CONTA.left(kPrefixoReceita[n - 1]) : QString();
    // The prefix is captured by value, so the filter stays valid after this call returns.
    qryVer.SetFilter([prefixo](const TRecordView& linha) {
        return linha[QStringLiteral("CODRE")].toString().startsWith(prefixo) &&
               linha[QStringLiteral("TIPO")].toString() == QLatin1String("A");
    });
    qryVer.SetFiltered(true);
    return qryVer.RecordCount() > 0;
}

// The query is reopened only when it is closed or empty. Codes are cut to 22 characters here and
// in both lookups, so they match.
void TGeradorClassificacao::abreQryRec()
{
    if (qryRec.Active() && !qryRec.IsEmpty())
        return;
    qryRec.Close();
    qryRec.Open(QStringLiteral("SELECT  SUBSTRING(CODRE FROM 1 FOR 22) AS CODRE, NOMRE, TIPO FROM RECTAB") +
                FiltraDB(QString(), QStringLiteral("WHERE")));
}

// The name is cut to 255 characters before its text is cleaned.
QString TGeradorClassificacao::RETORNA_NOME_RECEITA(const QString& CONTA)
{
    abreQryRec();
    if (!qryRec.Locate(QStringLiteral("CODRE"), {CONTA.left(22)}))
        return QStringLiteral("NÃO ENCONTRADO");
    return textoArquivo(qryRec.FieldByName(QStringLiteral("NOMRE")).AsString().left(255));
}

// A code that is not in RECTAB counts as synthetic.
QString TGeradorClassificacao::RETORNA_TIPO_RECEITA(const QString& CONTA)
{
    abreQryRec();
    if (!qryRec.Locate(QStringLiteral("CODRE"), {CONTA.left(22)}))
        return QStringLiteral("S");
    return qryRec.FieldByName(QStringLiteral("TIPO")).AsString();
}

// `a` is the code's row and `z` is its origin, joined only when that origin is synthetic. So a
// non-null %2.CODRE means the origin is synthetic. The WHEN branches are tried in order, so the
// imported case comes first.
QString TGeradorClassificacao::CodigoReceitaResolvido(const QString& a, const QString& z) const
{
    // Imported codes stand for their origin; a code of the suite's own stands
    // for itself under a synthetic origin and for its origin under an analytic one.
    return QStringLiteral("CASE WHEN %1.IMPORTADO = 'S' AND %1.TIPO IN ('S', 'A') THEN %1.CODRE_ORIGEM "
                          "WHEN %1.TIPO = 'A' AND %1.IMPORTADO = 'N' AND %2.CODRE IS NOT NULL THEN %1.CODRE "
                          "WHEN %1.TIPO = 'A' AND %1.IMPORTADO = 'N' AND EXISTS (SELECT 1 FROM RECTAB RC "
                          "WHERE RC.CODRE = %1.CODRE_ORIGEM AND RC.TIPO = 'A'")
               .arg(a, z) +
           FiltraDB(QStringLiteral("RC"), QStringLiteral("AND")) +
           QStringLiteral(") THEN %1.CODRE_ORIGEM ELSE %1.CODRE END").arg(a);
}

// `codigo` is an SQL expression compared with Z2.CODRE. The whole condition is wrapped in
// parentheses, so it can follow AND.
QString TGeradorClassificacao::ReceitaImportada(const QString& a, const QString& codigo) const
{
    // Imported, or a code of the suite's own whose origin is an imported synthetic code.
    return QStringLiteral("(%1.IMPORTADO = 'S' OR EXISTS (SELECT 1 FROM RECTAB Z2 WHERE Z2.IMPORTADO = 'N' "
                          "AND Z2.VALIDO = 'S' AND Z2.CODRE = %2")
               .arg(a, codigo) +
           FiltraDB(QStringLiteral("Z2"), QStringLiteral("AND")) +
           QStringLiteral(" AND Z2.CODRE_ORIGEM IN (SELECT Y.CODRE FROM RECTAB Y WHERE Y.IMPORTADO = 'S' "
                          "AND Y.TIPO = 'S'") +
           FiltraDB(QStringLiteral("Y"), QStringLiteral("AND")) + QStringLiteral(")))");
}

// Gives each distinct resolved code, cut to 25 characters, of valid rows not yet sent to the court
// that count as imported. Each code comes with the kind of its first valid RECTAB row, which is
// null when it has none.
void TGeradorClassificacao::CarregaContasReceita()
{
    // Every lookup stays inside this client's partition: another client's
    // codes must never reach this client's files.
    const QString texto =
        QStringLiteral("SELECT DISTINCT C.CODRE, (SELECT FIRST 1 T.TIPO FROM RECTAB T WHERE T.VALIDO = 'S' "
                       "AND T.CODRE = C.CODRE") +
        FiltraDB(QStringLiteral("T"), QStringLiteral("AND")) + QStringLiteral(") AS TIPO FROM (SELECT SUBSTRING(") +
        CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z")) +
        QStringLiteral(" FROM 1 FOR 25) AS CODRE FROM RECTAB A LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM "
                       "AND Z.TIPO = 'S'") +
        MesmoDB(QStringLiteral("Z"), QStringLiteral("A")) +
        QStringLiteral(" WHERE A.VALIDO = 'S' AND COALESCE(A.ENVIADO_TCE, 'N') <> 'S'") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" AND ") +
        ReceitaImportada(QStringLiteral("A"), QStringLiteral("A.CODRE")) + QStringLiteral(") C");
    // The filter is cleared before opening, so a filter left by SINTETICA_COM_FILHOS does not hide
    // the new rows.
    qryVer.Close();
    qryVer.SetFiltered(false);
    qryVer.SetFilter({});
    qryVer.Open(texto);
}

// Mode "M" keeps the row's month; any other mode uses the era's fixed month.
QString TGeradorClassificacao::RETORNA_MES_NEMPG(const QString& mes) const
{
    return MIRVA_NEMPG_ENVIO == QLatin1String("M") ? mes : QString::fromLatin1(Regras().mesNempgForaModoM);
}

// Mode "N" replaces the year with the era's fixed year; any other mode keeps the given year.
QString TGeradorClassificacao::RETORNA_ANO_NEMPG(const QString& ano) const
{
    return MIRVA_NEMPG_ENVIO == QLatin1String("N") ? QString::fromLatin1(Regras().anoNempgModoN) : ano;
}

// A null value becomes all zeros. Text with anything but digits goes through RetornaSomenteNumeros
// first. Padding is on the left only, and a longer number is not cut: 45 with 7 digits gives
// "0000045".
QString TGeradorClassificacao::NumeroComZeros(const TValue& numero, int digitos)
{
    if (numero.isNull())
        return QString(digitos, QLatin1Char('0'));
    QString t = numero.toString().trimmed();
    const bool inteiro =
        std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (!inteiro)
        t = RetornaSomenteNumeros(t);
    return t.size() >= digitos ? t : t.rightJustified(digitos, QLatin1Char('0'));
}

// A four-character year, two month digits ("00" when the month is null) and seven number digits
// fill the 13 places. The era's rule chooses Ret kind "S" or "I".
QString TGeradorClassificacao::NumeroEmpenho(const TValue& ano, const TValue& mes, const TValue& numero) const
{
    const QString mesTexto = mes.isNull() ? QStringLiteral("00") : NumeroComZeros(mes, 2);
    const QString anoTexto = ano.isNull() ? QString() : ano.toString().trimmed();
    return Ret(Regras().numeroEmpenhoSemZeros ? u"S" : u"I",
        RETORNA_ANO_NEMPG(anoTexto) + RETORNA_MES_NEMPG(mesTexto) + NumeroComZeros(numero, 7), 13);
}

namespace {
// The operation kind of a revenue deduction by the first two characters of its reference.
constexpr std::pair<const char*, const char*> kOperacoesDeducao[] = {
    {"91", "102"}, {"92", "103"}, {"93", "104"}, {"94", "099"},
    {"95", "105"}, {"97", "105"}, {"96", "106"}, {"98", "108"},
};
} // namespace

// The first prefix that matches wins, so "95" and "97" both give "105". A reference with no listed
// prefix is an ordinary revenue, "101".
QString TGeradorClassificacao::RETORNA_TIPO_OPERACAO_RECEITA(const QString& referencia)
{
    for (const auto& [prefixo, operacao] : kOperacoesDeducao)
        if (referencia.startsWith(QLatin1String(prefixo)))
            return QString::fromLatin1(operacao);
    return QStringLiteral("101");
}

// `codigo` is any SQL expression. A null one matches no WHEN and falls to `outra`, which is
// written inside quotes.
QString TGeradorClassificacao::TipoOperacaoReceitaSQL(const QString& codigo, const QString& outra)
{
    QString texto = QStringLiteral("CASE SUBSTRING(%1 FROM 1 FOR 2)").arg(codigo);
    for (const auto& [prefixo, operacao] : kOperacoesDeducao)
        texto += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(prefixo), QLatin1String(operacao));
    return texto + QStringLiteral(" ELSE '%1' END").arg(outra);
}

// Gives a derived table named `rd`: one row per deduction code and operation kind, with VALOR
// summed (0 when all are null). Only references beginning with '9' are read. `condicao` is
// appended as written, so it must start with AND.
QString TGeradorClassificacao::DeducoesPorTipo(const QString& rd, const QString& outra, const QString& condicao) const
{
    return QStringLiteral("(SELECT %1.CODRE, ").arg(rd) + TipoOperacaoReceitaSQL(rd + QStringLiteral(".CODRE_REF"), outra) +
           QStringLiteral(" AS TIPO_DEDUCAO, MIN(SUBSTRING(%1.CODRE_REF FROM 1 FOR 2)) AS CODRE_REF, "
                          "COALESCE(SUM(%1.VALOR), 0) AS VALOR FROM RECORC_DEDUCOES %1 "
                          "WHERE SUBSTRING(%1.CODRE_REF FROM 1 FOR 1) = '9'")
               .arg(rd) +
           FiltraDB(rd, QStringLiteral("AND")) + condicao + QStringLiteral(" GROUP BY 1, 2) ") + rd;
}

// Holds when row `a`'s code has at least one deduction whose reference begins with '9', in the
// same partition.
QString TGeradorClassificacao::DeducaoNomeada(const QString& a) const
{
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM RECORC_DEDUCOES RN WHERE RN.CODRE = %1.CODRE").arg(a) +
           MesmoDB(QStringLiteral("RN"), a) + QStringLiteral(" AND SUBSTRING(RN.CODRE_REF FROM 1 FOR 1) = '9')");
}

// A scalar subquery: the code of the RECDIS line with the entry's FICHA.
QString TGeradorClassificacao::LinhaDoRetido(const QString& re) const
{
    return QStringLiteral("(SELECT LT.CODRE FROM RECDIS LT WHERE LT.FICHA = %1.FICHA").arg(re) +
           MesmoDB(QStringLiteral("LT"), re) + QStringLiteral(")");
}

// `tipo` is placed as written, so a literal must already be quoted.
QString TGeradorClassificacao::RetidoNoTipo(const QString& re, const QString& tipo, const QString& outra) const
{
    return QStringLiteral(" AND ") + TipoOperacaoReceitaSQL(LinhaDoRetido(re), outra) + QStringLiteral(" = ") + tipo;
}

// An entry takes its code from the line it deducts (LR) and its kind from its own line (LT). VAREC
// is summed and its sign turned, so the deduction reads as positive.
QString TGeradorClassificacao::RetidosPorTipo(const QString& alias, const QString& outra, const QString& condicao) const
{
    // Each entry once, its kind worked out before the grouping; an entry whose
    // line is gone still counts, under `outra`, as it does in the totals above
    // the record.
    return QStringLiteral("(SELECT RK.CODRE, RK.TIPO_DEDUCAO, MIN(RK.CODRE_REF) AS CODRE_REF, "
                          "COALESCE(SUM(RK.VAREC), 0) * -1 AS VALOR FROM (SELECT LR.CODRE, ") +
           TipoOperacaoReceitaSQL(QStringLiteral("LT.CODRE"), outra) +
           QStringLiteral(" AS TIPO_DEDUCAO, SUBSTRING(COALESCE(LT.CODRE, '') FROM 1 FOR 2) AS CODRE_REF, RE.VAREC "
                          "FROM RECEIT RE JOIN RECDIS LR ON LR.FICHA = RE.FICHADEDUZ") +
           MesmoDB(QStringLiteral("LR"), QStringLiteral("RE")) +
           QStringLiteral(" LEFT JOIN RECDIS LT ON LT.FICHA = RE.FICHA") + MesmoDB(QStringLiteral("LT"), QStringLiteral("RE")) +
           QStringLiteral(" WHERE RE.FICHADEDUZ IS NOT NULL") + FiltraDB(QStringLiteral("RE"), QStringLiteral("AND")) +
           condicao + QStringLiteral(") RK GROUP BY 1, 2) ") + alias;
}

// The sign is dropped before rounding: -12.345 with 2 decimals is rounded as 12.345.
Currency TGeradorClassificacao::arredonda_negativo(Currency valor, int decimal) const
{
    const Currency absoluto = valor < Currency() ? -valor : valor;
    return ArredondaValor(absoluto, decimal);
}

// Must run before AdicionaContaContabil or ExisteContaContabil. The index on BALCO_TCE serves
// their lookups.
void TGeradorClassificacao::CriaListaContaContabil()
{
    TClientDataSet& lista = CdsBalanceteVerificacaoContaContabil;
    if (lista.Active())
        lista.Close();
    lista.CreateDataSet();
    lista.EmptyDataSet();
    lista.SetIndexFieldNames(QStringLiteral("BALCO_TCE"));
}

// Appends one row; adding the same account again keeps both rows.
void TGeradorClassificacao::AdicionaContaContabil(const QString& conta)
{
    CdsBalanceteVerificacaoContaContabil.AppendRecord({conta});
}

// Looks up the current row of `query`, so the caller positions it first.
bool TGeradorClassificacao::ExisteContaContabil(const TDataSet& query) const
{
    const QString conta = query.FieldByName(QStringLiteral("CodContaBalancete")).AsString();
    return CdsBalanceteVerificacaoContaContabil.Lookup(QStringLiteral("BALCO_TCE"), {conta});
}

// Ends the list; CriaListaContaContabil starts a new one.
void TGeradorClassificacao::FechaListaContaContabil()
{
    CdsBalanceteVerificacaoContaContabil.Close();
}
