/*
 * Builds the printed reports for the financial liabilities statement and the expense-by-function
 * table out of data computed elsewhere. Small helpers make the fields: labels bold, and amounts
 * formatted the Brazilian way, right-aligned and stepped left to right in fixed-width columns. The
 * entity's name, address, CNPJ and exercise go into the column header, so they repeat on every
 * page under the title. Block totals come from SomaRestos and SomaPassivo, whose column order has
 * to match the order the amounts are handed to Valores.
 */
#include "RelatoriosImpressos.h"

#include "BaseDados.h"
#include "FormatoBR.h"

namespace {

TCampoRelatorio Rotulo(const QString& texto, double x, double largura, TAlinhamento a = TAlinhamento::Esquerda)
{
    return {.texto = texto, .x = x, .largura = largura, .negrito = true, .alinhamento = a};
}

TCampoRelatorio Campo(const QString& texto, double x, double largura, TAlinhamento a = TAlinhamento::Esquerda)
{
    return {.texto = texto, .x = x, .largura = largura, .alinhamento = a};
}

// Amount columns, right-aligned from x on, each `largura` wide.
void Valores(std::vector<TCampoRelatorio>& campos, const std::vector<Currency>& valores, double x, double largura,
             bool negrito = false)
{
    // x advances by largura after each amount. From 133 mm with width 18, eight amounts start at
    // 133, 151 … 259, and the last one ends at 277, the landscape width between the margins.
    for (Currency v : valores) {
        campos.push_back({.texto = FormataValorBR(v), .x = x, .largura = largura, .negrito = negrito,
                          .alinhamento = TAlinhamento::Direita});
        x += largura;
    }
}

// Titles step exactly like Valores, so each title sits over its amount column.
void Titulos(std::vector<TCampoRelatorio>& campos, const QStringList& titulos, double x, double largura)
{
    for (const QString& t : titulos) {
        campos.push_back(Rotulo(t, x, largura, TAlinhamento::Direita));
        x += largura;
    }
}

std::vector<TLinhaRelatorio> LinhasEntidade(const TCabecalhoEntidade& e, const QString& exercicio)
{
    // The entity takes three lines. On the third, the CNPJ gets 0 to 120 mm and the exercise is
    // right-aligned from 120 mm to the right margin.
    return {{.campos = {Rotulo(e.nome, 0, 0)}},
            {.campos = {Campo(e.endereco, 0, 0)}},
            {.campos = {Campo(QStringLiteral("CNPJ: ") + e.cnpj, 0, 120),
                        Rotulo(QStringLiteral("Exercício: ") + exercicio, 120, 0, TAlinhamento::Direita)}}};
}

TBandaRelatorio Banda(TTipoBanda tipo, std::vector<TCampoRelatorio> campos, TRegua regua = TRegua::Nenhuma,
                      int manter = 0)
{
    // Every band built here has a single line; a caller that needs more lines inserts them
    // afterwards.
    TBandaRelatorio b{.tipo = tipo, .manterComProximas = manter};
    b.linhas.push_back({.campos = std::move(campos), .regua = regua});
    return b;
}

// Landscape: 277 mm between the margins.
constexpr double kXValores = 133, kLValor = 18;

void BlocoRestos(TRelatorio& rel, const QString& titulo, const QString& total, const std::vector<TLinhaRestos>& linhas)
{
    // The block title keeps one band with it: the first commitment, or the total when the block is
    // empty.
    rel.bandas.push_back(Banda(TTipoBanda::CabecalhoGrupo, {Rotulo(titulo, 0, 0)}, TRegua::Simples, 1));
    for (const auto& l : linhas) {
        // The text columns end at 74 + 59 = 133 mm, which is kXValores, so the amounts begin right
        // where the supplier column stops.
        std::vector<TCampoRelatorio> c = {Campo(QString::number(l.NEMPG), 0, 14, TAlinhamento::Direita),
                                          Campo(FormataDataBR(l.DATAE), 16, 18),
                                          Campo(l.CFPRO + QLatin1Char(' ') + l.CATEC, 34, 40),
                                          Campo(l.INSMF + QLatin1Char(' ') + l.CODIFNOME, 74, 59)};
        Valores(c, {l.SALDOANT, l.INSCRICAO, l.INCORPORACAO, l.PROCESSADO, l.NPROCESSADO, l.PAGO, l.ANULA, l.SALDO},
                kXValores, kLValor);
        rel.bandas.push_back(Banda(TTipoBanda::Detalhe, std::move(c)));
    }
    // The total's label spans 0 to kXValores, so it ends where the summed amounts begin.
    std::vector<TCampoRelatorio> t = {Rotulo(total, 0, kXValores)};
    Valores(t, SomaRestos(linhas), kXValores, kLValor, true);
    rel.bandas.push_back(Banda(TTipoBanda::Sumario, std::move(t), TRegua::Dupla));
}

// Portrait: initial and updated allocation, executed amount and percentage.
void ValoresFuncao(std::vector<TCampoRelatorio>& campos, const std::vector<Currency>& valores, bool negrito)
{
    // The value at index i goes into column i. The callers pass, in order, initial allocation,
    // updated allocation, executed amount and percentage.
    const double xs[] = {74, 104, 138, 170}, larguras[] = {30, 34, 32, 20};
    for (size_t i = 0; i < valores.size(); ++i)
        campos.push_back({.texto = FormataValorBR(valores[i]), .x = xs[i], .largura = larguras[i], .negrito = negrito,
                          .alinhamento = TAlinhamento::Direita});
}

} // namespace

TCabecalhoEntidade CabecalhoEntidade(TFDConnection& conexao, int entidade)
{
    // Only the name, address and CNPJ of the entity's data are carried into the header.
    const TDadosEntidade dados = DadosEntidade(conexao, entidade);
    return {dados.nome, dados.endereco, dados.cnpj};
}

TRelatorio RelPassivoFinanceiro(const TPassivoFinanceiro& dados, const TCabecalhoEntidade& entidade)
{
    TRelatorio rel{.titulo = QStringLiteral("DEMONSTRATIVO DO PASSIVO FINANCEIRO"), .paisagem = true, .pontos = 7};
    // The entity lines become the column header, and the amount titles are appended after them as
    // the last header line.
    rel.cabecalhoColunas = LinhasEntidade(entidade, QString::number(dados.ano));
    std::vector<TCampoRelatorio> titulos = {Rotulo(QStringLiteral("Nº Empenho"), 0, 16),
                                            Rotulo(QStringLiteral("Data"), 16, 18),
                                            Rotulo(QStringLiteral("Dotação Orçamentária"), 34, 40),
                                            Rotulo(QStringLiteral("CPF/CNPJ e Descrição do Fornecedor"), 74, 59)};
    Titulos(titulos,
            {QStringLiteral("Saldo Anterior"), QStringLiteral("Inscrição"), QStringLiteral("Incorporação"),
             QStringLiteral("Processado"), QStringLiteral("Não Processado"), QStringLiteral("Pagamento"),
             QStringLiteral("Cancelamento"), QStringLiteral("Saldo")},
            kXValores, kLValor);
    rel.cabecalhoColunas.push_back({.campos = std::move(titulos), .regua = TRegua::Simples});

    // Both payables blocks share one layout and the one column header above. Only their titles and
    // total labels differ.
    BlocoRestos(rel, QStringLiteral("RESTOS A PAGAR DE EXERCÍCIOS ANTERIORES"),
                QStringLiteral("TOTAL DE RESTOS A PAGAR DE EXERCÍCIOS ANTERIORES: "), dados.CdsRestos);
    BlocoRestos(rel, QStringLiteral("RESTOS A PAGAR DE EXERCÍCIO ATUAL"),
                QStringLiteral("TOTAL DE RESTOS A PAGAR DE EXERCÍCIO ATUAL:"), dados.CdsRestosExerc);

    // The accounts block has columns of its own.
    constexpr double x = 169;
    std::vector<TCampoRelatorio> colunas = {Rotulo(QStringLiteral("Código"), 0, 34), Rotulo(QStringLiteral("Descrição"), 34, 135)};
    Titulos(colunas,
            {QStringLiteral("Saldo Anterior"), QStringLiteral("Inscrição"), QStringLiteral("Incorporação"),
             QStringLiteral("Pagamento"), QStringLiteral("Desincorporação"), QStringLiteral("Saldo")},
            x, kLValor);
    // The accounts block's own title row is a band rather than a header line. It keeps the next
    // two bands with it: the first group's header and that group's first account.
    rel.bandas.push_back(Banda(TTipoBanda::CabecalhoGrupo, std::move(colunas), TRegua::Simples, 2));
    size_t i = 0;
    // Groups are runs of consecutive equal GRUPO, so this relies on CdsPassivo being ordered by
    // group.
    while (i < dados.CdsPassivo.size()) {
        const QString grupo = dados.CdsPassivo[i].GRUPO;
        std::vector<TLinhaPassivo> doGrupo;
        for (; i < dados.CdsPassivo.size() && dados.CdsPassivo[i].GRUPO == grupo; ++i)
            doGrupo.push_back(dados.CdsPassivo[i]);
        // doGrupo always holds at least row i, so front() is valid. The group's name is taken from
        // its first row.
        rel.bandas.push_back(Banda(TTipoBanda::CabecalhoGrupo, {Rotulo(doGrupo.front().GRUPONOME, 0, 0)}, TRegua::Nenhuma, 1));
        for (const auto& l : doGrupo) {
            std::vector<TCampoRelatorio> c = {Campo(l.BALCO, 0, 34), Campo(l.TITCO, 34, 135)};
            Valores(c, {l.SALDOANT, l.INSCRICAO, l.INCORPORACAO, l.PAGO, l.DESINCORPORACAO, l.SALDO}, x, kLValor);
            rel.bandas.push_back(Banda(TTipoBanda::Detalhe, std::move(c)));
        }
        std::vector<TCampoRelatorio> t = {Rotulo(QStringLiteral("TOTAL DO GRUPO:"), 0, x)};
        // Each group's subtotal has a dotted rule under it. The grand total below sums every row
        // and gets a double rule.
        Valores(t, SomaPassivo(doGrupo), x, kLValor, true);
        rel.bandas.push_back(Banda(TTipoBanda::Sumario, std::move(t), TRegua::Pontilhada));
    }
    std::vector<TCampoRelatorio> total = {Rotulo(QStringLiteral("TOTAL:"), 0, x)};
    Valores(total, SomaPassivo(dados.CdsPassivo), x, kLValor, true);
    rel.bandas.push_back(Banda(TTipoBanda::Sumario, std::move(total), TRegua::Dupla));
    return rel;
}

TRelatorio RelDespesaPorFuncao(const TRelFuncaoDados& dados, const TCabecalhoEntidade& entidade, const QString& exercicio)
{
    // Unlike the liabilities statement, this one is in portrait at 8 points.
    TRelatorio rel{.titulo = QStringLiteral("QUADRO I - DESPESA POR FUNÇÃO"), .pontos = 8};
    rel.cabecalhoColunas = LinhasEntidade(entidade, exercicio);
    // The period line is centred across the page, between the entity lines and the column titles.
    rel.cabecalhoColunas.push_back({.campos = {Rotulo(dados.Periodo(), 0, 0, TAlinhamento::Centro)}});
    rel.cabecalhoColunas.push_back({.campos = {Rotulo(QStringLiteral("Função"), 0, 14), Rotulo(QStringLiteral("Descrição"), 14, 60),
                                               Rotulo(QStringLiteral("Dotação Inicial"), 74, 30, TAlinhamento::Direita),
                                               Rotulo(QStringLiteral("Dotação Atualizada"), 104, 34, TAlinhamento::Direita),
                                               Rotulo(QStringLiteral("Valor Executado"), 138, 32, TAlinhamento::Direita),
                                               Rotulo(QStringLiteral("%"), 170, 20, TAlinhamento::Direita)},
                                    .regua = TRegua::Simples});
    for (const auto& l : dados.CdsRel) {
        std::vector<TCampoRelatorio> c = {Campo(l.FUNCAO, 0, 14), Campo(l.FUNCAONOME, 14, 60)};
        // The executed amount and the percentage come from dados for each row; only the two
        // allocations are read straight from the row.
        ValoresFuncao(c, {l.DOT_INICIAL, l.DOT_ATUAL, dados.Executado(l), dados.Percentual(l)}, false);
        rel.bandas.push_back(Banda(TTipoBanda::Detalhe, std::move(c)));
    }
    std::vector<TCampoRelatorio> t = {Rotulo(QStringLiteral("TOTAL:"), 0, 74)};
    ValoresFuncao(t, {dados.TotalInicial(), dados.TotalAtualizado(), dados.TotalExecutado(), dados.PercentualTotal()},
                  true);
    TBandaRelatorio sumario = Banda(TTipoBanda::Sumario, std::move(t), TRegua::Dupla);
    // A field-less line with a single rule is put before the totals line, so a rule is drawn above
    // the totals and a double rule below them.
    sumario.linhas.insert(sumario.linhas.begin(), TLinhaRelatorio{.regua = TRegua::Simples});
    rel.bandas.push_back(std::move(sumario));
    return rel;
}
