/*
 * Turns the tables of a generation run into band reports. Each report has a reader that copies a
 * dataset's rows into plain structs and a builder that lays those structs out as bands. An
 * overload taking the dataset chains the two. The log report groups runs of consecutive rows by
 * file and then by error kind, so rows of one file that are not adjacent start a second group. The
 * two stop reports emit one detail band per row and close with a summary note. Every x and width
 * is in millimetres from the left margin, and a width of 0 reaches the right margin.
 */
#include "RelatoriosGeracao.h"

#include "DataSet.h"
#include "FormatoBR.h"

#include <QLocale>

#include <algorithm>
#include <span>

namespace {

// Walks every visible row of a dataset without moving its cursor.
template <class Linha, class Leitor> std::vector<Linha> LeLinhas(const TDataSet& ds, Leitor ler)
{
    std::vector<Linha> linhas;
    const int total = ds.RecordCount();
    // RecordCount bounds both the reservation and the loop, so exactly one struct is produced per
    // visible row, in dataset order.
    linhas.reserve(size_t(total));
    for (int i = 0; i < total; ++i)
        linhas.push_back(ler(TRecordView(ds, ds.RowValues(i))));
    return linhas;
}

QString Texto(const TRecordView& linha, const char* campo)
{
    // The field is looked up by its Latin-1 name, and its value comes back as text.
    return linha[QString::fromLatin1(campo)].toString();
}

// Labels are the bold fields. A largura of 0 lets a label run to the right margin.
TCampoRelatorio Rotulo(const QString& texto, double x, double largura)
{
    return {.texto = texto, .x = x, .largura = largura, .negrito = true};
}

TCampoRelatorio Valor(const QString& texto, double x, double largura = 0)
{
    return {.texto = texto, .x = x, .largura = largura};
}

// The first line has no fields and only draws a single rule, so the note sits under a rule. Each
// text then gets its own line, starting at x 0 and spanning the full width.
TBandaRelatorio Sumario(const QStringList& linhas)
{
    TBandaRelatorio banda{.tipo = TTipoBanda::Sumario};
    banda.linhas.push_back({.regua = TRegua::Simples});
    for (const QString& texto : linhas)
        banda.linhas.push_back({.campos = {Valor(texto, 0)}});
    return banda;
}

} // namespace

std::vector<TLinhaLog> LinhasLog(const TDataSet& CdsLog)
{
    return LeLinhas<TLinhaLog>(CdsLog, [](const TRecordView& r) {
        // Positional initialisation follows the struct's member order: ARQUIVO, TIPOERRO,
        // PROBLEMA, CORRECAO.
        return TLinhaLog{Texto(r, "ARQUIVO"), Texto(r, "TIPOERRO"), Texto(r, "PROBLEMA"), Texto(r, "CORRECAO")};
    });
}

TRelatorio RelLog(const std::vector<TLinhaLog>& todas)
{
    TRelatorio rel{.titulo = QStringLiteral("Log de Erros da Geração de Arquivos do TCE/TO")};
    // At most kLinhasLogExibidas rows are laid out. A 12000-row log shows rows 0 to 4999, and a
    // 300-row log shows all 300.
    const std::span<const TLinhaLog> linhas(todas.data(), std::min(todas.size(), kLinhasLogExibidas));
    size_t i = 0;
    while (i < linhas.size()) {
        const QString arquivo = linhas[i].ARQUIVO;
        // novaPagina starts each file on a fresh page, except when the page is still empty.
        // Keeping one following band stops the file header from sitting alone at a page foot
        // without its first kind header.
        TBandaRelatorio grupoArquivo{.tipo = TTipoBanda::CabecalhoGrupo, .novaPagina = true, .manterComProximas = 1};
        grupoArquivo.linhas.push_back(
            {.campos = {Rotulo(QStringLiteral("Arquivo:"), 0, 22), Rotulo(arquivo, 22, 0)}, .regua = TRegua::Simples});
        rel.bandas.push_back(std::move(grupoArquivo));
        // This loop consumes the run of the current file. Each pass handles one run of a single
        // error kind inside it.
        while (i < linhas.size() && linhas[i].ARQUIVO == arquivo) {
            const QString tipo = linhas[i].TIPOERRO;
            size_t fim = i;
            // fim ends at the first row whose file or kind differs, so [i, fim) is one kind's run.
            while (fim < linhas.size() && linhas[fim].ARQUIVO == arquivo && linhas[fim].TIPOERRO == tipo)
                ++fim;
            // The kind's group is kept together on one page when it fits.
            TBandaRelatorio grupoTipo{.tipo = TTipoBanda::CabecalhoGrupo, .manterComProximas = int(fim - i)};
            // With 3 rows of a kind, manterComProximas is 3, and the header asks to share its page
            // with its 3 detail bands. If they cannot fit on one page, PaginaBandas keeps only the
            // next band with it.
            grupoTipo.linhas.push_back({.campos = {Rotulo(QStringLiteral("Tipo de Erro:"), 4, 26), Rotulo(tipo, 30, 0)}});
            rel.bandas.push_back(std::move(grupoTipo));
            // Each row is one band of two lines, problem then solution. A dotted rule under the
            // solution separates rows.
            for (; i < fim; ++i) {
                TBandaRelatorio detalhe{.tipo = TTipoBanda::Detalhe};
                detalhe.linhas.push_back(
                    {.campos = {Rotulo(QStringLiteral("Problema"), 8, 22), Valor(linhas[i].PROBLEMA, 30)}});
                detalhe.linhas.push_back({.campos = {Rotulo(QStringLiteral("Solução"), 8, 22), Valor(linhas[i].CORRECAO, 30)},
                                          .regua = TRegua::Pontilhada});
                rel.bandas.push_back(std::move(detalhe));
            }
        }
    }
    // The note appears only when rows were cut. The numbers are formatted with pt_BR grouping, so
    // 12000 reads "12.000".
    if (todas.size() > linhas.size()) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const QString exibidos = br.toString(qulonglong(linhas.size()));
        const QString total = br.toString(qulonglong(todas.size()));
        rel.subtitulo = QStringLiteral("Exibidos os primeiros %1 de %2 problemas").arg(exibidos, total);
        // The arguments are passed total first, then shown, to match the sentence's order; the
        // subtitle above takes them the other way round.
        rel.bandas.push_back(Sumario({QStringLiteral("Este log tem %1 problemas; só os primeiros %2 foram exibidos. "
                                                     "Corrija-os e gere os arquivos novamente para ver os demais.")
                                          .arg(total, exibidos)}));
    }
    return rel;
}

TRelatorio RelLog(const TDataSet& CdsLog)
{
    return RelLog(LinhasLog(CdsLog));
}

std::vector<TErroVinculo> LinhasErroVinculo(const TDataSet& qryErro_Vin)
{
    return LeLinhas<TErroVinculo>(qryErro_Vin, [](const TRecordView& r) {
        // A null VALOR becomes a default-constructed Currency instead of going through toCurrency.
        const TValue& valor = r[QStringLiteral("VALOR")];
        return TErroVinculo{.NEMPG = Texto(r, "NEMPG"),
                            .GRUPO_EMP = Texto(r, "GRUPO_EMP"),
                            .CODIGO_EMP = Texto(r, "CODIGO_EMP"),
                            .VIN_TCE_EMPENHO = Texto(r, "VIN_TCE_EMPENHO"),
                            .FICHA = Texto(r, "FICHA"),
                            .GRUPO_FICHA = Texto(r, "GRUPO_FICHA"),
                            .CODIGO_FICHA = Texto(r, "CODIGO_FICHA"),
                            .VINCULO_FICHA = Texto(r, "VINCULO_FICHA"),
                            .VALOR = valor.isNull() ? Currency() : valor.toCurrency()};
    });
}

TRelatorio ppReportErro(const std::vector<TErroVinculo>& linhas)
{
    TRelatorio rel{.titulo = QStringLiteral("ERRO DE INCONSISTÊNCIA"),
                   .subtitulo = QStringLiteral("PROBLEMAS NO RELACIONAMENTO DE VINCULOS"),
                   .pontos = 8};
    const QString relacionado = QStringLiteral("RELACIONADO COM O VINCULO DO TCE:");
    for (const auto& e : linhas) {
        TBandaRelatorio detalhe{.tipo = TTipoBanda::Detalhe};
        // The last field of each of the three lines sits at x 150 with width 0. Read down that
        // column, the three fields form the side note "DIFERÊNÇA: / Esses Códigos devem / ser
        // iguais".
        detalhe.linhas.push_back({.campos = {Rotulo(QStringLiteral("EMPENHO:"), 0, 18), Valor(e.NEMPG, 18, 30),
                                             Rotulo(QStringLiteral("VALOR:"), 50, 14), Valor(FormataValorBR(e.VALOR), 64, 30),
                                             Rotulo(QStringLiteral("FICHA:"), 100, 14), Valor(e.FICHA, 114, 36),
                                             Rotulo(QStringLiteral("DIFERÊNÇA:"), 150, 0)}});
        // The two court codes of a block must match: the marks beside them say so.
        detalhe.linhas.push_back({.campos = {Rotulo(QStringLiteral("VINCULO DO EMPENHO:"), 0, 40),
                                             Valor(e.GRUPO_EMP, 40, 8), Valor(e.CODIGO_EMP, 48, 16),
                                             Rotulo(relacionado, 64, 64), Valor(e.VIN_TCE_EMPENHO, 128, 22),
                                             Rotulo(QStringLiteral("Esses Códigos devem "), 150, 0)}});
        detalhe.linhas.push_back({.campos = {Rotulo(QStringLiteral("VINCULO DA FICHA:"), 0, 40),
                                             Valor(e.GRUPO_FICHA, 40, 8), Valor(e.CODIGO_FICHA, 48, 16),
                                             Rotulo(relacionado, 64, 64), Valor(e.VINCULO_FICHA, 128, 22),
                                             Rotulo(QStringLiteral("ser iguais"), 150, 0)},
                                  .regua = TRegua::Pontilhada});
        rel.bandas.push_back(std::move(detalhe));
    }
    // A single closing note follows all the detail bands. It is added even when there are no rows.
    rel.bandas.push_back(Sumario({QStringLiteral("Os codigos relacionados com os vinculos do TCE devem ser os mesmo no "
                                                 "vinculo do EMPENHO e no vinculo da FICHA")}));
    return rel;
}

TRelatorio ppReportErro(const TDataSet& qryErro_Vin)
{
    return ppReportErro(LinhasErroVinculo(qryErro_Vin));
}

std::vector<TReceitaNivel11> LinhasRecErro(const TDataSet& qryREC_ERRO)
{
    return LeLinhas<TReceitaNivel11>(qryREC_ERRO, [](const TRecordView& r) {
        return TReceitaNivel11{Texto(r, "CODRE"), Texto(r, "NOMRE"), Texto(r, "NIVEL")};
    });
}

TRelatorio RelREC_ERRO(const std::vector<TReceitaNivel11>& linhas)
{
    TRelatorio rel{.titulo = QStringLiteral("ERRO DE INCONSISTÊNCIA"),
                   .subtitulo = QStringLiteral("PROBLEMAS NOS DESDOBRAMENTOS DAS CONTA DE RECEITA")};
    // The column titles are a column header, so they repeat on every page. They use the same x and
    // widths as the detail values below, so they line up.
    rel.cabecalhoColunas.push_back({.campos = {Rotulo(QStringLiteral("RECEITA"), 0, 40),
                                               Rotulo(QStringLiteral("DESCRIÇÃO"), 40, 130),
                                               Rotulo(QStringLiteral("NIVEL"), 170, 0)},
                                    .regua = TRegua::Simples});
    for (const auto& r : linhas) {
        TBandaRelatorio detalhe{.tipo = TTipoBanda::Detalhe};
        // NIVEL has width 0, so it runs from 170 mm to the right margin.
        detalhe.linhas.push_back({.campos = {Valor(r.CODRE, 0, 40), Valor(r.NOMRE, 40, 130), Valor(r.NIVEL, 170)}});
        rel.bandas.push_back(std::move(detalhe));
    }
    rel.bandas.push_back(
        Sumario({QStringLiteral("Corrija os desdobramentos acima listados de maneira que não utilizem o nivel 11"),
                 QStringLiteral("ou seja tire o desdobro do ultimo nivel, de preferencia não deixe niveis "
                                "subsequentes com ZEROS")}));
    return rel;
}

TRelatorio RelREC_ERRO(const TDataSet& qryREC_ERRO)
{
    return RelREC_ERRO(LinhasRecErro(qryREC_ERRO));
}
