/*
 * Builds an era's table layouts from a base layout plus difference rows, and holds the in-memory
 * record tables of a run. TLayoutDerivado copies the base, applies each difference in order to the
 * copy, then points every table at field vectors it owns. TModuloRegistros declares one table per
 * layout row and finds tables by exact name.
 */
#include "ModuloRegistros.h"

#include "Exceptions.h"

#include <algorithm>
#include <cstring>

namespace {
[[noreturn]] void falta(const char* o_que, const char* nome)
{
    throw EProgrammingError(QStringLiteral("Layout difference: no %1 %2 in the base layout")
                                .arg(QLatin1String(o_que), QString::fromUtf8(nome)));
}
} // namespace

TLayoutDerivado::TLayoutDerivado(std::span<const TTabelaLayout> base, std::span<const TDiferencaLayout> diferencas)
{
    std::vector<TTabelaLayout> tabelas(base.begin(), base.end());
    // `campos` runs parallel to `tabelas`: entry i holds the editable fields of table i, and every
    // insert or erase below touches both.
    std::vector<std::vector<TCampoLayout>> campos;
    for (const TTabelaLayout& t : tabelas)
        campos.emplace_back(t.fields.begin(), t.fields.end());
    // Answers the table's position, or tabelas.size() when no table has that name.
    auto indice = [&](const char* nome) {
        for (size_t i = 0; i < tabelas.size(); ++i)
            if (std::strcmp(tabelas[i].table, nome) == 0)
                return i;
        return tabelas.size();
    };
    for (const TDiferencaLayout& d : diferencas) {
        // A row adds a table when marked `acrescenta`, or when it brings fields without
        // `substitui`; such a row ignores every other member.
        if (d.acrescenta || (!d.nova.empty() && !d.substitui)) {
            if (indice(d.tabela) != tabelas.size())
                throw EProgrammingError(QStringLiteral("Layout difference: the base layout already has the table %1")
                                            .arg(QString::fromUtf8(d.tabela)));
            size_t pos = tabelas.size();
            // A non-empty `apos` places the new table after the named one, "" puts it first, and
            // nullptr appends it.
            if (d.apos && *d.apos) {
                pos = indice(d.apos);
                if (pos == tabelas.size())
                    falta("table", d.apos);
                ++pos;
            } else if (d.apos) {
                pos = 0;
            }
            tabelas.insert(tabelas.begin() + std::ptrdiff_t(pos), {.table = d.tabela, .file = d.arquivo, .fields = {}});
            campos.emplace(campos.begin() + std::ptrdiff_t(pos), d.nova.begin(), d.nova.end());
            continue;
        }
        const size_t i = indice(d.tabela);
        if (i == tabelas.size())
            falta("table", d.tabela);
        if (d.remove) {
            tabelas.erase(tabelas.begin() + std::ptrdiff_t(i));
            campos.erase(campos.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (d.nome)
            tabelas[i].table = d.nome;
        if (d.arquivo)
            tabelas[i].file = d.arquivo;
        std::vector<TCampoLayout>& f = campos[i];
        // With `substitui` the field list is replaced first, so insertions and field edits of the
        // same row act on the new list.
        if (d.substitui)
            f.assign(d.nova.begin(), d.nova.end());
        auto campo = [&](const char* elemento) {
            auto it = std::find_if(f.begin(), f.end(), [&](const TCampoLayout& c) { return std::strcmp(c.element, elemento) == 0; });
            if (it == f.end())
                falta("field", elemento);
            return it;
        };
        if (d.apos)
            f.insert(*d.apos ? campo(d.apos) + 1 : f.begin(), d.campo);
        // `removeCampo` drops the field; otherwise the width changes only when `largura` > 0, and
        // label or name only when given.
        if (d.elemento && d.removeCampo) {
            f.erase(campo(d.elemento));
        } else if (d.elemento) {
            auto it = campo(d.elemento);
            if (d.largura > 0)
                it->width = d.largura;
            if (d.rotulo)
                it->element = d.rotulo;
            if (d.nomeCampo)
                it->field = d.nomeCampo;
        }
    }
    // A deque keeps each pushed vector at a fixed address, so every span set here stays valid
    // while later tables are added.
    for (size_t i = 0; i < tabelas.size(); ++i) {
        m_campos.push_back(std::move(campos[i]));
        tabelas[i].fields = m_campos.back();
    }
    m_tabelas = std::move(tabelas);
}

TModuloRegistros::TModuloRegistros(std::span<const TTabelaLayout> layouts)
{
    // The deque keeps earlier tables in place as more are added, so pointers answered by Tabela
    // stay valid.
    for (const TTabelaLayout& l : layouts)
        DeclaraTabela(m_tabelas.emplace_back(), l);
}

TModuloRegistros::~TModuloRegistros() = default;

TClientDataSet* TModuloRegistros::Tabela(const QString& nome)
{
    for (TClientDataSet& t : m_tabelas)
        if (t.Name() == nome)
            return &t;
    return nullptr;
}

// For names the layout must have: a missing table raises EProgrammingError instead of answering
// nullptr.
TClientDataSet& TModuloRegistros::TabelaDeclarada(const char* nome)
{
    TClientDataSet* t = Tabela(QString::fromLatin1(nome));
    if (!t)
        throw EProgrammingError(QStringLiteral("The record module has no table %1").arg(QLatin1String(nome)));
    return *t;
}
