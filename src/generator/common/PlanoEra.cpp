/*
 * Builds and checks era plans. It finds layout rows by table name, derives one plan from another
 * row by row, and lists the files a remittance code writes, in call order. ConfereEra first walks
 * every plan file to check its table and plain columns and to collect the set of files the plan
 * writes. It then replays codes 0 to 31 through ArquivosDoCodigo to catch a file written twice for
 * one code. Last, it compares the collected set with the layout's files and the window's list.
 * Lookups are linear strcmp scans, and the pointers they return point into the caller's spans.
 */
#include "PlanoEra.h"

#include <QSet>
#include <cstring>

// The first row whose table name matches wins; with no match the result is nullptr.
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
// The plain columns of a file against its layout row.
void confereColunas(const QString& metodo, const TTabelaLayout& layout, std::span<const TColunaArquivo> colunas,
                    QStringList& problemas)
{
    const QString arquivo = QString::fromLatin1(layout.file);
    // A missing element is reported and its width is not checked. Only string fields are compared,
    // and "V" columns are skipped. For example, tamanho 10 against width 8 gives "holds 8, not
    // 10".
    for (const TColunaArquivo& c : colunas) {
        const TCampoLayout* campo = campoDoElemento(layout, c.elemento);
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

// The layout's files that no plan file writes, and the window's list against the plan's files.
void confereArquivos(const QSet<QString>& doPlano, std::span<const TTabelaLayout> layouts,
                     const QStringList& arquivosJanela, QStringList& problemas)
{
    // Layout rows with a null file are skipped; only named files must appear in some plan row.
    for (const TTabelaLayout& l : layouts)
        if (l.file && !doPlano.contains(QString::fromLatin1(l.file)))
            problemas << QString::fromLatin1(l.file) + QStringLiteral(" of the layout is in no plan row");
    // The set collapses repeated names, so a size smaller than the list's means a file is listed
    // twice. The two loops below then compare the sets both ways.
    const QSet<QString> daJanela(arquivosJanela.begin(), arquivosJanela.end());
    if (daJanela.size() != arquivosJanela.size())
        problemas << QStringLiteral("the window lists a file twice");
    for (const QString& a : doPlano)
        if (!daJanela.contains(a))
            problemas << a + QStringLiteral(" is missing from the window's list");
    for (const QString& a : daJanela)
        if (!doPlano.contains(a))
            problemas << a + QStringLiteral(" of the window's list is in no plan row");
}
} // namespace

TPlanoDerivado::TPlanoDerivado(std::span<const TGrupoPlano> base, const TTroca& troca)
{
    m_arquivos.reserve(base.size());
    for (const TGrupoPlano& g : base) {
        // Each base group gets exactly one inner vector, even when troca drops all of its rows.
        // This keeps m_arquivos[i] matched to base[i].
        std::vector<TArquivoPlano>& arquivos = m_arquivos.emplace_back();
        for (const TArquivoPlano& a : g.arquivos)
            if (std::optional<TArquivoPlano> novo = troca(a))
                arquivos.push_back(*novo);
    }
    // The spans are taken once every vector stands where it stays.
    for (std::size_t i = 0; i < base.size(); ++i)
        m_grupos.push_back({.codigos = base[i].codigos, .mudaTipo = base[i].mudaTipo, .arquivos = m_arquivos[i]});
}

std::vector<const TArquivoPlano*> ArquivosDoCodigo(std::span<const TGrupoPlano> grupos, int codigo)
{
    std::vector<const TArquivoPlano*> arquivos;
    // Groups are visited in plan order, so the result is call order. A code outside 0 to 31
    // matches no group, because bit() yields 0 for it.
    for (const TGrupoPlano& g : grupos)
        if (g.codigos.Contem(codigo))
            for (const TArquivoPlano& a : g.arquivos)
                arquivos.push_back(&a);
    return arquivos;
}

QStringList ConfereEra(std::span<const TGrupoPlano> grupos, std::span<const TTabelaLayout> layouts,
                       const QStringList& arquivosJanela)
{
    QStringList problemas;
    QSet<QString> doPlano;
    for (const TGrupoPlano& g : grupos)
        for (const TArquivoPlano& a : g.arquivos) {
            const QString metodo = QString::fromLatin1(a.metodo);
            const TTabelaLayout* layout = LayoutDaTabela(layouts, a.tabela);
            // The row is reported and skipped, so its columns go unchecked and it adds no file to
            // doPlano.
            if (!layout || !layout->file) {
                problemas << metodo + QStringLiteral(": table ") + QString::fromLatin1(a.tabela) +
                                 QStringLiteral(" has no file in the layout");
                continue;
            }
            doPlano.insert(QString::fromLatin1(layout->file));
            confereColunas(metodo, *layout, a.colunas, problemas);
        }
    // A group may repeat a file of another group for other codes; one code writes each file once.
    for (int codigo = 0; codigo < 32; ++codigo) {
        // The set is rebuilt for each code. A file that two groups both write for, say, code 13 is
        // reported at its second write. Rows without a layout file were already reported above and
        // are skipped here.
        QSet<QString> doCodigo;
        for (const TArquivoPlano* a : ArquivosDoCodigo(grupos, codigo)) {
            const TTabelaLayout* layout = LayoutDaTabela(layouts, a->tabela);
            if (!layout || !layout->file)
                continue;
            const QString arquivo = QString::fromLatin1(layout->file);
            if (doCodigo.contains(arquivo))
                problemas << QString::fromLatin1(a->metodo) + QStringLiteral(": ") + arquivo +
                                 QStringLiteral(" is written twice for code %1").arg(codigo, 2, 10, QLatin1Char('0'));
            doCodigo.insert(arquivo);
        }
    }
    confereArquivos(doPlano, layouts, arquivosJanela, problemas);
    // QSet iteration order is unspecified, so sorting gives the same list for the same
    // disagreements.
    problemas.sort();
    return problemas;
}
