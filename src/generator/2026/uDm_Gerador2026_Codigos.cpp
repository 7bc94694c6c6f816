// Classification code routines that several builders share: code levels,
// revenue code lookups, document-number parts and the trial-balance account list.
#include "uDm_Gerador2026.h"

#include "Funcoes.h"
#include "FuncoesTCE.h"
#include "Win1252.h"

namespace {
// A slice of a code string; grupoZero subtracts one from inicio to get QString's 0-based index, so
// {6, 2} reads the sixth and seventh characters.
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

// True only when the slice is exactly that many '0' characters. A code too short to reach the
// slice gives a shorter or empty string, which does not match, so that slice counts as not zero.
bool grupoZero(const QString& conta, Grupo g)
{
    return conta.mid(g.inicio - 1, g.tamanho) == QString(g.tamanho, QLatin1Char('0'));
}

// Two digits with a leading zero: 3 gives "03", 11 gives "11".
QString nivel(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// What survives the 8-bit code page of the files, then the court's cleaning.
QString textoArquivo(const QString& texto)
{
    return FuncoesTCE::RemoveAcentos(Win1252::Decode(Win1252::Encode(texto)));
}
} // namespace

// Scans from level 11 down and stops at the first group that holds a non-zero digit. Example:
// "1112.50.1.0.00.00.00.00" has zeros at position 11 and in every later pair, while position 9
// holds '1', so the result is "06".
QString TdmGerador2026::NIVEL_RECEITA(const QString& CONTA) const
{
    // The level is the last group that is not all zeros.
    for (int k = int(std::size(kGruposReceita)); k >= 1; --k)
        if (!grupoZero(CONTA, kGruposReceita[k - 1]))
            return nivel(k);
    // A code whose groups are all zeros has no level: the result is an empty string, not "00".
    return {};
}

// The nine groups give levels 1 to 8: the pair at 23-24 answers level 8 and the pair at 20-21
// none. Example: "3.3.90.39.00.00.00.00.00" has zeros from position 11 on, so the scan stops at
// the pair 8-9 and gives "04".
QString TdmGerador2026::NIVEL_REUBRICA_DESPESA(const QString& CONTA) const
{
    // Checked first, so a non-zero last pair wins whatever the groups before it hold.
    if (!grupoZero(CONTA, kGruposDespesa[8]))
        return nivel(8);
    if (!grupoZero(CONTA, kGruposDespesa[7]))
        return {}; // the group at 20-21 is not a level of its own
    for (int k = 7; k >= 1; --k)
        if (!grupoZero(CONTA, kGruposDespesa[k - 1]))
            return nivel(k);
    return {};
}

bool TdmGerador2026::SINTETICA_COM_FILHOS(const QString& CONTA, const QString& NIVEL)
{
    // A level that is not a number parses to 0 and, like anything above 11, gives false before
    // qryVer is touched.
    const int n = NIVEL.toInt();
    if (n < 1 || n > int(std::size(kPrefixoReceita)))
        return false;
    // The prefix length comes from the level: "05" takes 8 characters, so "1112.50.1.0..." gives
    // "1112.50.", the separator included.
    const QString prefixo = CONTA.left(kPrefixoReceita[n - 1]);
    // Any analytic row ('A') under the prefix makes the account a parent, and the account itself
    // counts when qryVer holds it as analytic. The filter stays set after the call;
    // CarregaContasReceita switches it off when it reopens qryVer.
    qryVer.SetFilter([prefixo](const TRecordView& linha) {
        return linha[QStringLiteral("CODRE")].toString().startsWith(prefixo) &&
               linha[QStringLiteral("TIPO")].toString() == QLatin1String("A");
    });
    qryVer.SetFiltered(true);
    return qryVer.RecordCount() > 0;
}

void TdmGerador2026::abreQryRec()
{
    // An open result with rows is reused by every later lookup; a closed or empty one is read
    // again.
    if (qryRec.Active() && !qryRec.IsEmpty())
        return;
    qryRec.Close();
    // Codes are cut to 22 characters, and the Locate calls below cut CONTA the same way, so both
    // sides compare like with like.
    qryRec.Open(QStringLiteral("SELECT  SUBSTRING(CODRE FROM 1 FOR 22) AS CODRE, NOMRE, TIPO FROM RECTAB") +
                FiltraDB(QString(), QStringLiteral("WHERE")));
}

QString TdmGerador2026::RETORNA_NOME_RECEITA(const QString& CONTA)
{
    abreQryRec();
    // A code that is not found gives the literal text below instead of an empty name.
    if (!qryRec.Locate(QStringLiteral("CODRE"), {CONTA.left(22)}))
        return QStringLiteral("NÃO ENCONTRADO");
    // The name is cut to 255 characters before the code-page round trip and the court's cleaning.
    return textoArquivo(qryRec.FieldByName(QStringLiteral("NOMRE")).AsString().left(255));
}

QString TdmGerador2026::RETORNA_TIPO_RECEITA(const QString& CONTA)
{
    abreQryRec();
    // A code that is not found is treated as type "S".
    if (!qryRec.Locate(QStringLiteral("CODRE"), {CONTA.left(22)}))
        return QStringLiteral("S");
    return qryRec.FieldByName(QStringLiteral("TIPO")).AsString();
}

void TdmGerador2026::CarregaContasReceita()
{
    // The code a row stands for: imported codes go by their origin, local
    // analytic codes by their origin only when that origin is analytic too.
    const QString resolvido = QStringLiteral(
        "SUBSTRING(CASE "
        "WHEN A.TIPO = 'S' AND A.IMPORTADO = 'S' THEN A.CODRE_ORIGEM "
        "WHEN A.TIPO = 'A' AND A.IMPORTADO = 'S' THEN A.CODRE_ORIGEM "
        "WHEN A.TIPO = 'A' AND A.IMPORTADO = 'N' AND Z.CODRE IS NOT NULL THEN A.CODRE "
        "WHEN A.TIPO = 'A' AND A.IMPORTADO = 'N' AND EXISTS (SELECT 1 FROM RECTAB X "
        "WHERE X.CODRE = A.CODRE_ORIGEM AND X.TIPO = 'A') THEN A.CODRE_ORIGEM "
        "ELSE A.CODRE END FROM 1 FOR 25)");
    // Each resolved code appears once, with the type of the first valid RECTAB row of that code.
    // Rows already sent (ENVIADO_TCE 'S') are left out, and a local row is taken only when some
    // valid local row of its code has an imported synthetic origin.
    const QString texto =
        QStringLiteral("SELECT DISTINCT C.CODRE, (SELECT FIRST 1 T.TIPO FROM RECTAB T WHERE T.VALIDO = 'S' "
                       "AND T.CODRE = C.CODRE) AS TIPO FROM (SELECT ") +
        resolvido +
        QStringLiteral(" AS CODRE FROM RECTAB A LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S' "
                       "WHERE A.VALIDO = 'S' AND COALESCE(A.ENVIADO_TCE, 'N') <> 'S' AND ((A.IMPORTADO = 'S'") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) +
        QStringLiteral(") OR EXISTS (SELECT 1 FROM RECTAB Z2 WHERE Z2.IMPORTADO = 'N' AND Z2.VALIDO = 'S' "
                       "AND Z2.CODRE = A.CODRE") +
        FiltraDB(QStringLiteral("Z2"), QStringLiteral("AND")) +
        QStringLiteral(" AND Z2.CODRE_ORIGEM IN (SELECT Y.CODRE FROM RECTAB Y WHERE Y.IMPORTADO = 'S' AND Y.TIPO = 'S'") +
        FiltraDB(QStringLiteral("Y"), QStringLiteral("AND")) + QStringLiteral(")))) C");
    // The filter that SINTETICA_COM_FILHOS sets is switched off and removed before the new result
    // opens, so it cannot hide rows of the new list.
    qryVer.Close();
    qryVer.SetFiltered(false);
    qryVer.SetFilter({});
    qryVer.Open(texto);
}

QString TdmGerador2026::RETORNA_MES_NEMPG(const QString& mes) const
{
    // With MIRVA_NEMPG_ENVIO "M" both month and year are sent, with "N" neither, and with any
    // other value only the year, as the next method decides.
    return MIRVA_NEMPG_ENVIO == QLatin1String("M") ? mes : QString();
}

QString TdmGerador2026::RETORNA_ANO_NEMPG(const QString& ano) const
{
    return MIRVA_NEMPG_ENVIO == QLatin1String("N") ? QString() : ano;
}

QString TdmGerador2026::RETORNA_TIPO_OPERACAO_RECEITA(const QString& referencia) const
{
    // The first matching prefix wins; "95" and "97" share "105".
    static const std::pair<const char*, const char*> kOperacoes[] = {
        {"91", "102"}, {"92", "103"}, {"93", "104"}, {"94", "099"},
        {"95", "105"}, {"97", "105"}, {"96", "106"}, {"98", "108"},
    };
    for (const auto& [prefixo, operacao] : kOperacoes)
        if (referencia.startsWith(QLatin1String(prefixo)))
            return QString::fromLatin1(operacao);
    // Any reference with no listed prefix, the empty one included, gives "101".
    return QStringLiteral("101");
}

Currency TdmGerador2026::arredonda_negativo(Currency valor, int decimal) const
{
    // The sign is dropped before rounding: -12.345 is passed on as 12.345.
    const Currency absoluto = valor < Currency() ? -valor : valor;
    return ArredondaValor(absoluto, decimal);
}

void TdmGerador2026::CriaListaContaContabil()
{
    TClientDataSet& lista = CdsBalanceteVerificacaoContaContabil;
    // The list is closed first so that CreateDataSet builds a fresh one on each run;
    // ExisteContaContabil looks up the same BALCO_TCE field this index names.
    if (lista.Active())
        lista.Close();
    lista.CreateDataSet();
    lista.EmptyDataSet();
    lista.SetIndexFieldNames(QStringLiteral("BALCO_TCE"));
}

void TdmGerador2026::AdicionaContaContabil(const QString& conta)
{
    // Nothing is checked before appending, so the same account can be added more than once.
    CdsBalanceteVerificacaoContaContabil.AppendRecord({conta});
}

bool TdmGerador2026::ExisteContaContabil(const TDataSet& query) const
{
    // Reads the query's current row, so the caller positions the query first.
    const QString conta = query.FieldByName(QStringLiteral("CodContaBalancete")).AsString();
    return CdsBalanceteVerificacaoContaContabil.Lookup(QStringLiteral("BALCO_TCE"), {conta});
}

void TdmGerador2026::FechaListaContaContabil()
{
    CdsBalanceteVerificacaoContaContabil.Close();
}
