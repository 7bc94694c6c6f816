#include "PlanoEra.h"

#include <QSet>
#include <cstring>

const TTabelaLayout* LayoutDaTabela(std::span<const TTabelaLayout> layouts, const char* tabela)
{
    for (const TTabelaLayout& l : layouts)
        if (std::strcmp(l.table, tabela) == 0)
            return &l;
    return nullptr;
}

namespace {
const TCampoLayout* campoDoElemento(const TTabelaLayout& layout, const char* elemento)
{
    for (const TCampoLayout& c : layout.fields)
        if (std::strcmp(c.element, elemento) == 0)
            return &c;
    return nullptr;
}
} // namespace

QStringList ConfereEra(std::span<const TEtapaPlano> plano, std::span<const TTabelaLayout> layouts,
                       const QStringList& arquivosJanela)
{
    QStringList problemas;
    QSet<QString> doPlano;
    for (const TEtapaPlano& e : plano) {
        const QString metodo = QString::fromLatin1(e.metodo);
        const TTabelaLayout* layout = LayoutDaTabela(layouts, e.tabela);
        if (!layout || !layout->file) {
            problemas << metodo + QStringLiteral(": table ") + QString::fromLatin1(e.tabela) +
                             QStringLiteral(" has no file in the layout");
            continue;
        }
        const QString arquivo = QString::fromLatin1(layout->file);
        if (doPlano.contains(arquivo))
            problemas << metodo + QStringLiteral(": ") + arquivo + QStringLiteral(" is written twice");
        doPlano.insert(arquivo);
        for (const TColunaArquivo& c : e.colunas) {
            const TCampoLayout* campo = campoDoElemento(*layout, c.elemento);
            const QString elemento = QString::fromUtf8(c.elemento);
            if (!campo)
                problemas << metodo + QStringLiteral(": element ") + elemento + QStringLiteral(" is not in ") + arquivo;
            else if (QLatin1String(c.tipo) != QLatin1String("V") && campo->type == TFieldType::ftString &&
                     c.tamanho > campo->width)
                problemas << metodo + QStringLiteral(": element ") + elemento + QStringLiteral(" holds %1, not %2")
                                                                                     .arg(campo->width)
                                                                                     .arg(c.tamanho);
        }
    }
    for (const TTabelaLayout& l : layouts)
        if (l.file && !doPlano.contains(QString::fromLatin1(l.file)))
            problemas << QString::fromLatin1(l.file) + QStringLiteral(" of the layout is in no plan row");
    const QSet<QString> daJanela(arquivosJanela.begin(), arquivosJanela.end());
    if (daJanela.size() != arquivosJanela.size())
        problemas << QStringLiteral("the window lists a file twice");
    for (const QString& a : doPlano)
        if (!daJanela.contains(a))
            problemas << a + QStringLiteral(" is missing from the window's list");
    for (const QString& a : daJanela)
        if (!doPlano.contains(a))
            problemas << a + QStringLiteral(" of the window's list is in no plan row");
    problemas.sort();
    return problemas;
}
