#include "Intercept.Tclientdataset.h"
#include "RelatoriosGeracao.h"
#include "TabelasGeracao.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A report is computed and paginated with no widget anywhere: this program
// links no Widgets library at all.
TEST(RelatorioBandas, ErrorLogIsComputedAndPaginatedWithoutWidgets)
{
    EXPECT_EQ(QCoreApplication::instance()->inherits("QApplication"), false);
    TClientDataSet log;
    DeclaraCdsLog(log);
    log.CreateDataSet();
    log.AppendRecord({u"Orgao.xml"_s, u"Indicativo"_s, u"Órgão sem CNPJ"_s, u"Preencha o CNPJ"_s});
    log.AppendRecord({u"Orgao.xml"_s, u"Impeditivo"_s, u"Código vazio"_s, u"Informe o código"_s});
    log.AppendRecord({u"Empenho.xml"_s, u"Impeditivo"_s, u"Empenho 12 sem credor"_s, u"Informe o credor"_s});

    const TRelatorio rel = RelLog(log);
    QStringList textos;
    for (const auto& banda : rel.bandas)
        textos << banda.Textos().join(u'|');
    EXPECT_EQ(textos, (QStringList{u"Arquivo:|Orgao.xml"_s, u"Tipo de Erro:|Indicativo"_s,
                                   u"Problema|Órgão sem CNPJ|Solução|Preencha o CNPJ"_s, u"Tipo de Erro:|Impeditivo"_s,
                                   u"Problema|Código vazio|Solução|Informe o código"_s, u"Arquivo:|Empenho.xml"_s,
                                   u"Tipo de Erro:|Impeditivo"_s,
                                   u"Problema|Empenho 12 sem credor|Solução|Informe o credor"_s}));

    // Every file starts a page, whatever room the page has left.
    const std::vector<double> alturas(rel.bandas.size(), 10.0);
    EXPECT_EQ(PaginaBandas(rel.bandas, alturas, 1000), (std::vector<std::vector<int>>{{0, 1, 2, 3, 4}, {5, 6, 7}}));
    // With room for four bands, the second kind's header would stand alone at
    // the foot of the first page: it moves to the next one with its detail.
    EXPECT_EQ(PaginaBandas(rel.bandas, alturas, 40),
              (std::vector<std::vector<int>>{{0, 1, 2}, {3, 4}, {5, 6, 7}}));
}

// A log of tens of thousands of rows (a run's own log near the size limit
// holds some 65,000) shows its first rows only, and says so on every page and
// at its end; a log at the limit shows whole, without the note.
TEST(RelatorioBandas, ErrorLogShowsItsFirstRowsAndSaysHowManyItHas)
{
    const auto linhas = [](size_t n) {
        std::vector<TLinhaLog> v;
        for (size_t i = 0; i < n; ++i)
            v.push_back({QStringLiteral("Arquivo%1.xml").arg(i / 1000), i % 2 ? u"Impeditivo"_s : u"Indicativo"_s,
                         QStringLiteral("Problema %1").arg(i), QStringLiteral("Correção %1").arg(i)});
        return v;
    };
    const auto detalhes = [](const TRelatorio& rel) {
        QStringList problemas;
        for (const auto& banda : rel.bandas)
            if (banda.tipo == TTipoBanda::Detalhe)
                problemas << banda.Textos().value(1);
        return problemas;
    };

    const TRelatorio inteiro = RelLog(linhas(kLinhasLogExibidas));
    EXPECT_EQ(detalhes(inteiro).size(), qsizetype(kLinhasLogExibidas));
    EXPECT_EQ(inteiro.subtitulo, QString());
    EXPECT_EQ(inteiro.bandas.back().tipo, TTipoBanda::Detalhe);

    const TRelatorio cortado = RelLog(linhas(65000));
    const QStringList problemas = detalhes(cortado);
    ASSERT_EQ(problemas.size(), qsizetype(kLinhasLogExibidas));
    EXPECT_EQ(problemas.first(), u"Problema 0"_s);
    EXPECT_EQ(problemas.last(), u"Problema 4999"_s);
    EXPECT_EQ(cortado.subtitulo, u"Exibidos os primeiros 5.000 de 65.000 problemas"_s);
    EXPECT_EQ(cortado.bandas.back().tipo, TTipoBanda::Sumario);
    EXPECT_EQ(cortado.bandas.back().Textos(),
              QStringList{u"Este log tem 65.000 problemas; só os primeiros 5.000 foram exibidos. Corrija-os e gere os "
                          "arquivos novamente para ver os demais."_s});
}
