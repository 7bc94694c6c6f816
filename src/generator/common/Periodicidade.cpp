/*
 * Turns a two-digit remittance code into what a run needs under a monthly or a bimonthly split:
 * whether the code is valid, whether it is a year-end remittance, its sub-folder, the kind texts
 * of its status rows and the months and days it covers. Mensal and Bimestral return function-local
 * statics, so every caller shares the same two constant rows. RemessaFinal and Periodo both start
 * from CodigoValido, so a code that fails the two-digit check is neither final nor given a period.
 */
#include "Periodicidade.h"

#include "Funcoes.h"

#include <QDate>

namespace {
bool doisDigitos(const QString& codigo)
{
    // QChar::isDigit also accepts non-ASCII digits, so the code-point test keeps only '0' to '9'.
    return codigo.size() == 2 && codigo[0].isDigit() && codigo[1].isDigit() && codigo[0].unicode() < 128 &&
           codigo[1].unicode() < 128;
}

QString mes(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString dia(int d, int m, const QString& ano)
{
    return mes(d) + QLatin1Char('/') + mes(m) + QLatin1Char('/') + ano;
}

int ultimoDia(int m, const QString& ano)
{
    // April, June, September and November end on the 30th.
    if (m == 4 || m == 6 || m == 9 || m == 11)
        return 30;
    if (m == 2)
        return VerificaAnoBissexto(ano.toInt()) ? 29 : 28;
    return 31;
}
} // namespace

const TPeriodicidade& TPeriodicidade::Mensal()
{
    static const TPeriodicidade p{1, 13, 14, "MES"};
    return p;
}

const TPeriodicidade& TPeriodicidade::Bimestral()
{
    static const TPeriodicidade p{2, 7, 8, "BIM"};
    return p;
}

bool TPeriodicidade::CodigoValido(const QString& codigo) const
{
    // Two digits are never negative, so the range is "00" to ultimoCodigo. For example, monthly
    // "15" fails and bimonthly "08" passes.
    return doisDigitos(codigo) && codigo.toInt() <= ultimoCodigo;
}

bool TPeriodicidade::RemessaFinal(const QString& codigo) const
{
    return CodigoValido(codigo) && codigo.toInt() >= primeiraRemessaFinal;
}

QString TPeriodicidade::Pasta(const QString& codigo, const QString& ano, QChar separador) const
{
    // The budget code gets a fixed folder with no prefix and no year.
    if (codigo == QLatin1String("00"))
        return QStringLiteral("ORC_INICIAL") + separador;
    return QLatin1String(prefixoPasta) + codigo + ano + separador;
}

QString TPeriodicidade::TipoArquivoCatalogo(const QString& codigo) const
{
    if (RemessaFinal(codigo))
        return codigo + QStringLiteral("ª Remessa");
    return QStringLiteral("Relacional");
}

QString TPeriodicidade::TipoArquivoDemais(const QString& codigo) const
{
    if (RemessaFinal(codigo))
        return codigo + QStringLiteral("ª Remessa");
    // Every code that is not a year-end remittance reaches this point, and "00" reads as 0.
    if (codigo.toInt() == 0)
        return QStringLiteral("Orçamento");
    if (mesesPorPeriodo == 1)
        return QStringLiteral("Mês ") + codigo;
    // Bimonthly text, for example "03" gives "03º Bimestre".
    return codigo + QStringLiteral("º Bimestre");
}

bool TPeriodicidade::Periodo(const QString& codigo, const QString& ano, TPeriodo& periodo) const
{
    if (!CodigoValido(codigo) || codigo == QLatin1String("00"))
        return false;
    const int n = codigo.toInt();
    // A year-end code covers the whole year: mesInicial is "12" for monthly and "11" for
    // bimonthly, from 01/01 to 31/12.
    if (n >= primeiraRemessaFinal) {
        periodo.mesInicial = mes(13 - mesesPorPeriodo);
        periodo.mesFinal = mes(12);
        periodo.dtini = dia(1, 1, ano);
        periodo.dtfim = dia(31, 12, ano);
        return true;
    }
    // For bimonthly "03": ultimo = 6 and primeiro = 5, giving 01/05/ano to 30/06/ano.
    const int ultimo = n * mesesPorPeriodo;
    const int primeiro = ultimo - mesesPorPeriodo + 1;
    periodo.mesInicial = mes(primeiro);
    periodo.mesFinal = mes(ultimo);
    periodo.dtini = dia(1, primeiro, ano);
    periodo.dtfim = dia(ultimoDia(ultimo, ano), ultimo, ano);
    return true;
}
