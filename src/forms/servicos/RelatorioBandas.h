#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A report is computed into plain bands first (texts placed on lines), then
// painted by the window layer: on a PDF writer for export, on a printer for the
// preview. Nothing here needs a widget or a painter, so a report's content and
// its pagination are computed and tested on their own.

enum class TRegua { Nenhuma, Simples, Pontilhada, Dupla, DuplaPontilhada };
enum class TAlinhamento { Esquerda, Centro, Direita };
enum class TPapel { A4, Carta };

// One text on a line, wrapped inside its own width.
struct TCampoRelatorio {
    QString texto{};
    double x = 0;       // mm from the left margin
    double largura = 0; // mm; 0 reaches the right margin
    bool negrito = false;
    TAlinhamento alinhamento = TAlinhamento::Esquerda;
};

struct TLinhaRelatorio {
    std::vector<TCampoRelatorio> campos{}; // no field: a line that only draws its rule
    TRegua regua = TRegua::Nenhuma;      // drawn under the line
};

enum class TTipoBanda { CabecalhoGrupo, Detalhe, Sumario };

struct TBandaRelatorio {
    TTipoBanda tipo = TTipoBanda::Detalhe;
    std::vector<TLinhaRelatorio> linhas{};
    // Starts on a fresh page unless the page has nothing yet.
    bool novaPagina = false;
    // How many following bands share this band's page when they fit on one
    // page; when they do not, the band still never stays alone at a page's foot.
    int manterComProximas = 0;

    // Every text of the band, line by line, fields left to right.
    QStringList Textos() const;
};

enum class TQuebraTexto { Palavra, Caractere };

struct TRelatorio {
    QString titulo{};
    QString subtitulo{};
    TPapel papel = TPapel::A4;
    bool paisagem = false;
    double margem = 10; // mm, every side
    bool monoespacado = false;
    double pontos = 9;
    TQuebraTexto quebra = TQuebraTexto::Palavra;
    TRegua reguaCabecalho = TRegua::Dupla;
    std::vector<TLinhaRelatorio> cabecalhoColunas{}; // under the title of every page
    std::vector<TBandaRelatorio> bandas{};         // group headers, details, then the summary
    std::vector<TLinhaRelatorio> rodape{};         // at the foot of every page
};

// "Pag. 01 de 03".
QString TextoPagina(int pagina, int total);

// Which bands go on which page, from the bands' heights and the height a page
// gives them (any unit). Always at least one page.
std::vector<std::vector<int>> PaginaBandas(const std::vector<TBandaRelatorio>& bandas,
                                           const std::vector<double>& alturas, double corpo);
