#include "RelatorioBandas.h"

#include <algorithm>

QStringList TBandaRelatorio::Textos() const
{
    QStringList textos;
    for (const auto& linha : linhas)
        for (const auto& campo : linha.campos)
            textos << campo.texto;
    return textos;
}

QString TextoPagina(int pagina, int total)
{
    return QStringLiteral("Pag. %1 de %2")
        .arg(pagina, 2, 10, QLatin1Char('0'))
        .arg(total, 2, 10, QLatin1Char('0'));
}

namespace {

// Height of band i together with the bands it keeps on its page. With
// `inteiro` false every band keeps at most the next one, which is what is left
// when the whole block cannot fit on any page.
double AlturaBloco(const std::vector<TBandaRelatorio>& bandas, const std::vector<double>& alturas, int i,
                   bool inteiro)
{
    const int n = int(bandas.size());
    double altura = 0;
    int alcance = i;
    for (int j = i; j < n && j <= alcance; ++j) {
        if (j > i && bandas[size_t(j)].novaPagina)
            break;
        altura += alturas[size_t(j)];
        const int manter = bandas[size_t(j)].manterComProximas;
        alcance = std::max(alcance, j + (inteiro ? manter : std::min(manter, 1)));
    }
    return altura;
}

} // namespace

std::vector<std::vector<int>> PaginaBandas(const std::vector<TBandaRelatorio>& bandas,
                                           const std::vector<double>& alturas, double corpo)
{
    std::vector<std::vector<int>> paginas(1);
    double y = 0;
    for (int i = 0; i < int(bandas.size()); ++i) {
        if (bandas[size_t(i)].novaPagina && !paginas.back().empty()) {
            paginas.emplace_back();
            y = 0;
        }
        double precisa = AlturaBloco(bandas, alturas, i, true);
        if (precisa > corpo)
            precisa = AlturaBloco(bandas, alturas, i, false);
        // A band taller than a whole page still goes on a page of its own.
        if (y + precisa > corpo && !paginas.back().empty()) {
            paginas.emplace_back();
            y = 0;
        }
        paginas.back().push_back(i);
        y += alturas[size_t(i)];
    }
    return paginas;
}
