#include "RegrasEra.h"

#include "Exceptions.h"

namespace {
// From 2022 on the court reads the fourteen digits of the suite's own
// resource code; up to 2021 its nine-digit code kept beside the resource.
constexpr const char* kRecurso14 =
    "%1.FONINDUSO || %1.FONGRUPO || COALESCE(%1.FONCODIGO, '0000') || %1.VINGRUPO || %1.VINCODIGO";
constexpr const char* kRecurso9 =
    "(SELECT FIRST 1 V.VINCULO_TCE FROM VINCODIGO V WHERE V.VINGRUPO = %1.VINGRUPO AND V.VINCODIGO = %1.VINCODIGO%2)";

const TRegrasEra kEras[] = {
    {.era = "2026", .periodicidade = &TPeriodicidade::Mensal, .codigoRecurso = kRecurso14,
     .rastroArquivo = "--***** ", .mesNempgForaModoM = "", .anoNempgModoN = "", .criarArqCancelado = true,
     .codigoDesconhecidoPara = true, .unidadeReceitaCadastrada = true},
    {.era = "2025", .periodicidade = &TPeriodicidade::Mensal, .codigoRecurso = kRecurso14,
     .rastroArquivo = "--***** ", .mesNempgForaModoM = "", .anoNempgModoN = "", .criarArqCancelado = false,
     .codigoDesconhecidoPara = true, .relatorioVinculosAntes = true},
    {.era = "2022", .periodicidade = &TPeriodicidade::Bimestral, .codigoRecurso = kRecurso14,
     .rastroArquivo = "***** ", .mesNempgForaModoM = "00", .anoNempgModoN = "0000", .criarArqCancelado = false,
     .codigoDesconhecidoPara = false},
    {.era = "2021", .periodicidade = &TPeriodicidade::Bimestral, .codigoRecurso = kRecurso9,
     .rastroArquivo = "***** ", .mesNempgForaModoM = "00", .anoNempgModoN = "0000", .criarArqCancelado = false,
     .codigoDesconhecidoPara = false},
    {.era = "antigo", .periodicidade = &TPeriodicidade::Bimestral, .codigoRecurso = kRecurso9,
     .rastroArquivo = "***** ", .mesNempgForaModoM = "00", .anoNempgModoN = "0000", .criarArqCancelado = false,
     .codigoDesconhecidoPara = false},
};

QString codigo(int n)
{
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
    return codigo(Periodicidade().primeiraRemessaFinal - 1);
}

QString TRegrasEra::CodigoRecurso(const QString& alias, const QString& juncaoV) const
{
    QString texto = QString::fromLatin1(codigoRecurso).replace(QLatin1String("%1"), alias);
    return texto.replace(QLatin1String("%2"), juncaoV);
}

const TRegrasEra& RegrasEra(const QString& era)
{
    for (const TRegrasEra& r : kEras)
        if (era == QLatin1String(r.era))
            return r;
    throw EProgrammingError(QStringLiteral("No rules for the layout era '%1'").arg(era));
}
