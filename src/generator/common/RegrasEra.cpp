/*
 * Holds one constant rule row per layout era, plus the helpers that read it. RegrasEra finds a row
 * by exact era name and throws EProgrammingError when no row matches. Each row gives the era's
 * periodicity, the SQL template for a resource code and a set of flags. The remittance-code
 * helpers format the periodicity's limits as two digits. CodigoRecurso fills the era's template
 * with the SQL expressions TPartesRecurso builds from a source line, a commitment or an account
 * detail.
 */
#include "RegrasEra.h"

#include "Exceptions.h"

#include <utility>

namespace {
// From 2022 on the court reads the fourteen digits of the suite's own
// resource code; up to 2021 its nine-digit code kept beside the resource.
constexpr const char* kRecurso14 =
    "{I} || {G} || COALESCE({C}, '0000') || {VG} || {VC}";
// The {J} marker lets a caller add a condition inside the subquery's WHERE. kRecurso14 has no {J},
// so juncaoV has no effect for eras that use it.
constexpr const char* kRecurso9 =
    "(SELECT FIRST 1 V.VINCULO_TCE FROM VINCODIGO V WHERE V.VINGRUPO = {VG} AND V.VINCODIGO = {VC}{J})";

// Lookup compares era names exactly and returns the first match, so names must not repeat for a
// later row to be reachable.
const TRegrasEra kEras[] = {
    {.era = "2026", .periodicidade = &TPeriodicidade::Mensal, .codigoRecurso = kRecurso14,
     .rastroArquivo = "--***** ", .mesNempgForaModoM = "", .anoNempgModoN = "", .criarArqCancelado = true,
     .codigoDesconhecidoPara = true, .unidadeReceitaCadastrada = true},
    {.era = "2025", .periodicidade = &TPeriodicidade::Mensal, .codigoRecurso = kRecurso14,
     .rastroArquivo = "--***** ", .mesNempgForaModoM = "", .anoNempgModoN = "", .criarArqCancelado = false,
     .codigoDesconhecidoPara = true, .relatorioVinculosAntes = true},
    // An unknown code would otherwise write files for the period of an
    // earlier run.
    {.era = "2022", .periodicidade = &TPeriodicidade::Bimestral, .codigoRecurso = kRecurso14,
     .rastroArquivo = "***** ", .mesNempgForaModoM = "00", .anoNempgModoN = "0000", .criarArqCancelado = false,
     .codigoDesconhecidoPara = true, .numeroEmpenhoSemZeros = true},
    {.era = "2021", .periodicidade = &TPeriodicidade::Bimestral, .codigoRecurso = kRecurso9,
     .rastroArquivo = "***** ", .mesNempgForaModoM = "00", .anoNempgModoN = "0000", .criarArqCancelado = false,
     .codigoDesconhecidoPara = true, .numeroEmpenhoSemZeros = true},
    {.era = "antigo", .periodicidade = &TPeriodicidade::Bimestral, .codigoRecurso = kRecurso9,
     .rastroArquivo = "***** ", .mesNempgForaModoM = "00", .anoNempgModoN = "0000", .criarArqCancelado = false,
     .codigoDesconhecidoPara = true, .numeroEmpenhoSemZeros = true},
};

QString codigo(int n)
{
    // Two digits, zero-filled: 7 gives "07" and 14 gives "14".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

QString TRegrasEra::PrimeiraRemessaFinal() const
{
    return codigo(Periodicidade().primeiraRemessaFinal);
}

QString TRegrasEra::UltimaRemessaFinal() const
{
    return codigo(Periodicidade().ultimoCodigo);
}

QString TRegrasEra::CodigoEncerramento() const
{
    // The code just before the first year-end remittance: "12" for monthly, "06" for bimonthly.
    return codigo(Periodicidade().primeiraRemessaFinal - 1);
}

TPartesRecurso TPartesRecurso::DaLinha(const QString& fonte, const QString& vinculo)
{
    // Column names are appended to the aliases. For example, DaLinha("F", "V") gives F.FONINDUSO,
    // F.FONGRUPO, F.FONCODIGO, V.VINGRUPO and V.VINCODIGO.
    return {fonte + QStringLiteral(".FONINDUSO"), fonte + QStringLiteral(".FONGRUPO"), fonte + QStringLiteral(".FONCODIGO"),
            vinculo + QStringLiteral(".VINGRUPO"), vinculo + QStringLiteral(".VINCODIGO")};
}

TPartesRecurso TPartesRecurso::DoEmpenho(const QString& empenho, const QString& linha)
{
    // The commitment's own FRI, FRG and FRC columns take precedence over the line's; the link
    // parts come only from the commitment.
    auto parte = [&](const char* propria, const char* daLinha) {
        return QStringLiteral("COALESCE(%1.%2, %3.%4)").arg(empenho, QLatin1String(propria), linha, QLatin1String(daLinha));
    };
    return {parte("FRI", "FONINDUSO"), parte("FRG", "FONGRUPO"), parte("FRC", "FONCODIGO"),
            empenho + QStringLiteral(".VINGRUPO"), empenho + QStringLiteral(".VINCODIGO")};
}

TPartesRecurso TPartesRecurso::DoDetalheDaConta(const QString& detalhe)
{
    // One alias serves both source and link columns. Null induso and grupo fall back to '1' and
    // '500'. The code part stays bare, since kRecurso14 wraps {C} in its own COALESCE.
    TPartesRecurso p = DaLinha(detalhe, detalhe);
    p.induso = QStringLiteral("COALESCE(%1, '1')").arg(p.induso);
    p.grupo = QStringLiteral("COALESCE(%1, '500')").arg(p.grupo);
    return p;
}

QString TRegrasEra::CodigoRecurso(const TPartesRecurso& partes, const QString& juncaoV) const
{
    // The markers do not overlap: "{VG}" does not contain "{G}", nor "{VC}" "{C}". Each marker is
    // replaced at every place it appears, and a value whose marker is absent from the template is
    // left unused.
    const std::pair<const char*, const QString&> marcas[] = {{"{I}", partes.induso},    {"{G}", partes.grupo},
                                                             {"{C}", partes.codigo},    {"{VG}", partes.vinGrupo},
                                                             {"{VC}", partes.vinCodigo}, {"{J}", juncaoV}};
    QString texto = QString::fromLatin1(codigoRecurso);
    for (const auto& [marca, valor] : marcas)
        texto.replace(QLatin1String(marca), valor);
    return texto;
}

const TRegrasEra& RegrasEra(const QString& era)
{
    for (const TRegrasEra& r : kEras)
        if (era == QLatin1String(r.era))
            return r;
    throw EProgrammingError(QStringLiteral("No rules for the layout era '%1'").arg(era));
}
