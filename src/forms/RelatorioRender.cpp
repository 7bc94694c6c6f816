/*
 * Lays out and paints a TRelatorio on any paged paint device. AplicaPagina sets the paper,
 * orientation and margins. PintaRelatorio measures each band with TMedidas, lets PaginaBandas
 * split the bands over pages that fit between header and footer, and then paints header, bands and
 * footer page by page. TMedidas measures and paints everything through one QTextLayout routine, so
 * a line's measured height and painted height agree. The same painting serves the PDF export and
 * the print preview dialog, which adds an export button and reports the result in its status bar.
 */
#include "RelatorioRender.h"

#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QLayout>
#include <QMessageBox>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextLayout>
#include <QToolBar>

#include <algorithm>

namespace {
// A paper value not listed falls back to A4.
QPageSize::PageSizeId TamanhoPapel(TPapel papel)
{
    switch (papel) {
    case TPapel::A4: return QPageSize::A4;
    case TPapel::Carta: return QPageSize::Letter;
    }
    return QPageSize::A4;
}
} // namespace

namespace {

// Sizes and painting of one report on one device, in the device's pixels.
class TMedidas {
public:
    // m_pxPorMm is the logical dpi divided by 25.4 mm per inch, so at 300 dpi one millimetre is
    // about 11.8 px. The title font is 3 points larger and the subtitle font 1 point larger than
    // the report's size, and both are bold.
    TMedidas(const TRelatorio& relatorio, QPaintDevice& dispositivo)
        : m_rel(relatorio), m_dispositivo(dispositivo), m_pxPorMm(dispositivo.logicalDpiY() / 25.4),
          m_largura(dispositivo.width()), m_altura(dispositivo.height()),
          m_normal(Fonte(relatorio.pontos, false)), m_negrito(Fonte(relatorio.pontos, true)),
          m_titulo(Fonte(relatorio.pontos + 3, true)), m_subtitulo(Fonte(relatorio.pontos + 1, true))
    {
    }

    double Mm(double mm) const { return mm * m_pxPorMm; }

    // A line is as tall as its tallest field plus 0.5 mm, plus its rule. A line without fields
    // takes only its rule's height.
    double AlturaLinha(const TLinhaRelatorio& linha) const
    {
        double altura = 0;
        for (const auto& campo : linha.campos)
            altura = std::max(altura, Texto(campo, nullptr, 0));
        if (!linha.campos.empty())
            altura += Mm(0.5);
        return altura + AlturaRegua(linha.regua);
    }

    double AlturaBanda(const TBandaRelatorio& banda) const
    {
        double altura = 0;
        for (const auto& linha : banda.linhas)
            altura += AlturaLinha(linha);
        return altura;
    }

    double AlturaCabecalho() const
    {
        // The title row is at least one normal-text line tall, measured on "P", so the page number
        // fits even when the title is empty.
        double altura = std::max(AlturaTexto(m_rel.titulo, m_titulo), AlturaTexto(QStringLiteral("P"), m_normal));
        if (!m_rel.subtitulo.isEmpty())
            altura += AlturaTexto(m_rel.subtitulo, m_subtitulo);
        altura += AlturaRegua(m_rel.reguaCabecalho);
        for (const auto& linha : m_rel.cabecalhoColunas)
            altura += AlturaLinha(linha);
        return altura + Mm(1);
    }

    double AlturaRodape() const
    {
        double altura = 0;
        for (const auto& linha : m_rel.rodape)
            altura += AlturaLinha(linha);
        return altura;
    }

    // This is the body height the bands may use on each page. Header and footer heights do not
    // depend on the page, so one value serves the whole report.
    double Corpo() const { return m_altura - AlturaCabecalho() - AlturaRodape(); }

    void PintaCabecalho(QPainter& p, int pagina, int total) const
    {
        // The title keeps clear of the page number at its right.
        const double lado = Mm(30);
        TCampoRelatorio numero{.texto = TextoPagina(pagina, total), .alinhamento = TAlinhamento::Direita};
        // The header's first row starts at y 0 and is as tall as the taller of the title and the
        // page number.
        double y = std::max(Pinta(p, m_rel.titulo, m_titulo, lado, m_largura - 2 * lado, TAlinhamento::Centro, 0),
                            Texto(numero, &p, 0));
        if (!m_rel.subtitulo.isEmpty())
            y += Pinta(p, m_rel.subtitulo, m_subtitulo, lado, m_largura - 2 * lado, TAlinhamento::Centro, y);
        PintaRegua(p, m_rel.reguaCabecalho, y);
        y += AlturaRegua(m_rel.reguaCabecalho);
        for (const auto& linha : m_rel.cabecalhoColunas)
            y += PintaLinha(p, linha, y);
    }

    void PintaRodape(QPainter& p) const
    {
        // The footer is painted upward from the bottom edge of the page and takes exactly
        // AlturaRodape.
        double y = m_altura - AlturaRodape();
        for (const auto& linha : m_rel.rodape)
            y += PintaLinha(p, linha, y);
    }

    // This is the same sum as AlturaLinha, but each field is painted at y and the rule goes under
    // the tallest field.
    double PintaLinha(QPainter& p, const TLinhaRelatorio& linha, double y) const
    {
        double altura = 0;
        for (const auto& campo : linha.campos)
            altura = std::max(altura, Texto(campo, &p, y));
        if (!linha.campos.empty())
            altura += Mm(0.5);
        PintaRegua(p, linha.regua, y + altura);
        return altura + AlturaRegua(linha.regua);
    }

private:
    QFont Fonte(double pontos, bool negrito) const
    {
        QFont fonte(m_rel.monoespacado ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
        fonte.setStyleHint(m_rel.monoespacado ? QFont::TypeWriter : QFont::SansSerif);
        fonte.setPointSizeF(pontos);
        fonte.setBold(negrito);
        return fonte;
    }

    double AlturaRegua(TRegua regua) const
    {
        switch (regua) {
        case TRegua::Nenhuma: return 0;
        case TRegua::Simples:
        case TRegua::Pontilhada: return Mm(1.2);
        case TRegua::Dupla:
        case TRegua::DuplaPontilhada: return Mm(1.8);
        }
        return 0;
    }

    void PintaRegua(QPainter& p, TRegua regua, double y) const
    {
        if (regua == TRegua::Nenhuma)
            return;
        const bool pontilhada = regua == TRegua::Pontilhada || regua == TRegua::DuplaPontilhada;
        QPen caneta(Qt::black, Mm(0.2), pontilhada ? Qt::DotLine : Qt::SolidLine);
        p.setPen(caneta);
        // A single rule is drawn 0.6 mm into its 1.2 mm band. A double rule is drawn at 0.5 mm and
        // 1.2 mm of its 1.8 mm band. The pen is 0.2 mm wide in both cases.
        auto traco = [&](double deslocamento) {
            p.drawLine(QPointF(0, y + Mm(deslocamento)), QPointF(m_largura, y + Mm(deslocamento)));
        };
        if (regua == TRegua::Simples || regua == TRegua::Pontilhada) {
            traco(0.6);
        } else {
            traco(0.5);
            traco(1.2);
        }
        p.setPen(Qt::black);
    }

    double AlturaTexto(const QString& texto, const QFont& fonte) const
    {
        return Layout(nullptr, texto, fonte, 0, m_largura, TAlinhamento::Esquerda, 0);
    }

    // Measures the field's text and, with a painter, paints it at the top of the line y.
    double Texto(const TCampoRelatorio& campo, QPainter* p, double y) const
    {
        const double x = Mm(campo.x);
        // A field's x and width are given in millimetres, and a width of 0 or less runs the field
        // to the right edge. For example, x = 150 on a page 190 mm wide leaves 40 mm.
        const double largura = campo.largura > 0 ? Mm(campo.largura) : m_largura - x;
        return Layout(p, campo.texto, campo.negrito ? m_negrito : m_normal, x, largura, campo.alinhamento, y);
    }

    double Pinta(QPainter& p, const QString& texto, const QFont& fonte, double x, double largura,
                 TAlinhamento alinhamento, double y) const
    {
        return Layout(&p, texto, fonte, x, largura, alinhamento, y);
    }

    double Layout(QPainter* p, const QString& texto, const QFont& fonte, double x, double largura,
                  TAlinhamento alinhamento, double y) const
    {
        QString linhas = texto;
        // A lone carriage return is dropped (so "\r\n" becomes a newline). Newlines become
        // QChar::LineSeparator, which QTextLayout breaks on inside one paragraph.
        linhas.remove(QLatin1Char('\r'));
        linhas.replace(QLatin1Char('\n'), QChar::LineSeparator);
        // Character wrapping keeps the font as it is. Word wrapping may shrink the font through
        // CabePalavras.
        const QFont letra = m_rel.quebra == TQuebraTexto::Caractere ? fonte : CabePalavras(linhas, fonte, largura);
        QTextLayout layout(linhas, letra, &m_dispositivo);
        QTextOption opcao;
        // Word wrap still breaks a word wider than its field rather than let it overflow.
        opcao.setWrapMode(m_rel.quebra == TQuebraTexto::Caractere ? QTextOption::WrapAnywhere
                                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
        opcao.setAlignment(alinhamento == TAlinhamento::Centro    ? Qt::AlignHCenter
                           : alinhamento == TAlinhamento::Direita ? Qt::AlignRight
                                                                  : Qt::AlignLeft);
        layout.setTextOption(opcao);
        double altura = 0;
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            // A zero or negative width is raised to 1 px. The lines are stacked from height 0, and
            // the whole layout is then drawn with its top-left corner at (x, y).
            linha.setLineWidth(std::max(largura, 1.0));
            linha.setPosition(QPointF(0, altura));
            altura += linha.height();
        }
        layout.endLayout();
        if (p) {
            p->setPen(Qt::black);
            layout.draw(p, QPointF(x, y));
        }
        // An empty text still takes one line, so blank lines of a list stay.
        return std::max(altura, QFontMetricsF(letra, &m_dispositivo).height());
    }

    // Lines break between words: a word wider than its field (a column title
    // such as "Incorporação" in a narrow amount column) is set in a smaller
    // size that holds it, down to a floor below which it breaks after all.
    QFont CabePalavras(const QString& texto, const QFont& fonte, double largura) const
    {
        const QFontMetricsF medida(fonte, &m_dispositivo);
        double maior = 0;
        for (const QString& palavra : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            maior = std::max(maior, medida.horizontalAdvance(palavra));
        // A field with no width, or one where every word fits, keeps its font.
        if (largura <= 0 || maior <= largura)
            return fonte;
        constexpr double kMenorEscala = 0.6;
        QFont menor = fonte;
        // For example, a 22 mm word in a 15 mm field scales by 0.98 × 15 / 22 ≈ 0.668, so 10 pt
        // becomes about 6.7 pt. Any case needing less than 0.6 gets 0.6, and the wrap mode then
        // breaks the word.
        menor.setPointSizeF(fonte.pointSizeF() * std::max(kMenorEscala, 0.98 * largura / maior));
        return menor;
    }

    const TRelatorio& m_rel;
    QPaintDevice& m_dispositivo;
    double m_pxPorMm;
    double m_largura;
    double m_altura;
    QFont m_normal, m_negrito, m_titulo, m_subtitulo;
};

} // namespace

void AplicaPagina(const TRelatorio& relatorio, QPagedPaintDevice& dispositivo)
{
    // The margin is in millimetres and applies equally to all four sides.
    const double m = relatorio.margem;
    dispositivo.setPageLayout(QPageLayout(QPageSize(TamanhoPapel(relatorio.papel)),
                                          relatorio.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(m, m, m, m),
                                          QPageLayout::Millimeter));
}

// Returns the page count, or 0 when the painter cannot start on the device. ExportaRelatorioPdf
// reads 0 as failure.
int PintaRelatorio(const TRelatorio& relatorio, QPagedPaintDevice& dispositivo)
{
    QPainter p;
    if (!p.begin(&dispositivo))
        return 0;
    const TMedidas medidas(relatorio, dispositivo);
    // Each band's height is measured once, before paging, in the device's own pixels.
    std::vector<double> alturas;
    alturas.reserve(relatorio.bandas.size());
    for (const auto& banda : relatorio.bandas)
        alturas.push_back(medidas.AlturaBanda(banda));
    const auto paginas = PaginaBandas(relatorio.bandas, alturas, medidas.Corpo());
    const int total = int(paginas.size());
    for (int k = 0; k < total; ++k) {
        // A new page is started between pages only, never before the first one.
        if (k > 0)
            dispositivo.newPage();
        medidas.PintaCabecalho(p, k + 1, total);
        // The bands start right under the header, at the height AlturaCabecalho gives on every
        // page.
        double y = medidas.AlturaCabecalho();
        for (int i : paginas[size_t(k)])
            for (const auto& linha : relatorio.bandas[size_t(i)].linhas)
                y += medidas.PintaLinha(p, linha, y);
        medidas.PintaRodape(p);
    }
    p.end();
    return total;
}

bool ExportaRelatorioPdf(const TRelatorio& relatorio, const QString& arquivo)
{
    QPdfWriter pdf(arquivo);
    // TMedidas converts millimetres through the device's dpi, so the layout in millimetres stays
    // the same at 300 dpi.
    pdf.setResolution(300);
    pdf.setCreator(QStringLiteral("RER-UR"));
    pdf.setTitle(relatorio.titulo);
    AplicaPagina(relatorio, pdf);
    return PintaRelatorio(relatorio, pdf) > 0;
}

TPreviewRelatorio::TPreviewRelatorio(TRelatorio relatorio, QWidget* parent)
    : QPrintPreviewDialog(parent), m_relatorio(std::move(relatorio))
{
    setObjectName(QStringLiteral("TPreviewRelatorio"));
    setWindowTitle(m_relatorio.titulo);
    // The preview's printer takes the report's page setup before any painting, so each
    // paintRequested lays out on the right paper.
    AplicaPagina(m_relatorio, *printer());
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* impressora) { PintaRelatorio(m_relatorio, *impressora); });
    // The export action is added only when the dialog has a tool bar.
    if (auto* barra = findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* exportar = barra->addAction(QStringLiteral("Exportar PDF"));
        exportar->setObjectName(QStringLiteral("actExportaPdf"));
        connect(exportar, &QAction::triggered, this, qOverload<>(&TPreviewRelatorio::ExportaPdf));
    }
    // The whole page at once leaves a portrait page too small to read: the
    // preview opens at the page's width, as the "Fit width" button sets it,
    // so the button shows as pressed.
    if (auto* larguraPagina = findChild<QAction*>(QStringLiteral("fitWidthAction")))
        larguraPagina->trigger();
    else if (auto* vista = findChild<QPrintPreviewWidget*>())
        vista->fitToWidth();
    // The status bar is added under the preview. ExportaPdf uses it to report where the PDF went.
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("BarraStatus"));
    m_status->setSizeGripEnabled(false);
    if (layout())
        layout()->addWidget(m_status);
}

TPreviewRelatorio::~TPreviewRelatorio() = default;

void TPreviewRelatorio::ExportaPdf()
{
    QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar PDF"), QString(),
                                                   QStringLiteral("PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    // The check ignores case, so "relatorio.PDF" stays as it is while "relatorio" becomes
    // "relatorio.pdf".
    if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        arquivo += QLatin1String(".pdf");
    ExportaPdf(arquivo);
}

bool TPreviewRelatorio::ExportaPdf(const QString& arquivo)
{
    // Native separators are used only in the messages; the writer gets the path as it was given.
    const QString nome = QDir::toNativeSeparators(arquivo);
    // An older message is cleared, so a failed export does not leave a previous success on show.
    m_status->clearMessage();
    if (!ExportaRelatorioPdf(m_relatorio, arquivo)) {
        QMessageBox::warning(this, QStringLiteral("Atenção"), QStringLiteral("Não foi possível gravar o arquivo %1.").arg(nome));
        return false;
    }
    m_status->showMessage(QStringLiteral("PDF gravado em %1").arg(nome));
    return true;
}

void MostraRelatorio(const TRelatorio& relatorio, QWidget* parent)
{
    // The preview holds its own copy of the report and runs modally, returning when it is closed.
    TPreviewRelatorio preview(relatorio, parent);
    preview.exec();
}
