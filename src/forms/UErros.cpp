/*
 * Shows a modal, fixed-size list of inconsistencies in a plain-text memo, and prints it.
 * MostraListaErros builds the dialog on the stack, publishes it through the global FrmErros while
 * it runs, appends the lines and runs it modally; the destructor then clears FrmErros. Printing
 * rebuilds the report from the memo's current text, so lines the user typed are printed too. The
 * report has one detail band per line and a closing "F I M" summary.
 */
#include "UErros.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

// Points at the dialog only while MostraListaErros runs it, and is null otherwise.
TFrmErros* FrmErros = nullptr;

TFrmErros::TFrmErros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmErros"));
    // A fixed window without border icons: Sair is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Relação de Erros"));
    // Fixed size; at the end of the constructor the dialog is centred on the primary screen.
    setFixedSize(777, 428);

    auto* topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("INCONSISTENCIAS ENCONTRADAS QUE PRECISAM SER CORRIGIDAS"), topo);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont destaque = Label1->font();
    destaque.setBold(true);
    Label1->setFont(destaque);
    auto* layoutTopo = new QHBoxLayout(topo);
    layoutTopo->addWidget(Label1);

    MEMO1 = new QTextEdit(this);
    MEMO1->setObjectName(QStringLiteral("MEMO1"));
    // Plain text only, so pasted formatting never reaches the printed lines.
    MEMO1->setAcceptRichText(false);
    MEMO1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A monospaced font, matching the printout's monoespacado setting.
    QFont courier(QStringLiteral("Courier New"), 8);
    courier.setStyleHint(QFont::TypeWriter);
    MEMO1->setFont(courier);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("Panel2"));
    btnimprime = new QPushButton(QStringLiteral("Imprimir"), base);
    btnimprime->setObjectName(QStringLiteral("btnimprime"));
    btnverifica = new QPushButton(QStringLiteral("Verificar Novamente"), base);
    btnverifica->setObjectName(QStringLiteral("btnverifica"));
    btnverifica->hide();
    BitBtn1 = new QPushButton(QStringLiteral("Sair"), base);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* layoutBase = new QHBoxLayout(base);
    layoutBase->addWidget(btnimprime);
    layoutBase->addWidget(btnverifica);
    layoutBase->addStretch();
    layoutBase->addWidget(BitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topo);
    layout->addWidget(MEMO1, 1);
    layout->addWidget(base);

    connect(btnimprime, &QPushButton::clicked, this, &TFrmErros::btnimprimeClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // Centres the dialog on the primary screen's available area; without a screen, the window
    // keeps its default position.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TFrmErros::~TFrmErros()
{
    // Clears the global only if it still points here, so freeing another TFrmErros leaves it
    // alone.
    if (FrmErros == this)
        FrmErros = nullptr;
}

void TFrmErros::AdicionaLinha(const QString& linha)
{
    QTextCursor cursor(MEMO1->document());
    cursor.movePosition(QTextCursor::End);
    // The first line fills the empty first paragraph; later ones open a new one.
    if (!m_vazio || !MEMO1->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(linha);
    // m_vazio covers a first line that is itself empty: the document stays empty after it, so the
    // next line still has to open a new paragraph, giving "" then "x".
    m_vazio = false;
}

void TFrmErros::AdicionaLinhas(const QStringList& linhas)
{
    for (const QString& linha : linhas)
        AdicionaLinha(linha);
}

QStringList TFrmErros::Linhas() const
{
    // Splits on newlines, so an empty memo gives one empty line, and any text the user typed is
    // included.
    return MEMO1->toPlainText().split(QLatin1Char('\n'));
}

TRelatorio TFrmErros::relatorio() const
{
    // The title and subtitle come from ppLabel10 and ppLabel11, which btnimprimeClick fills before
    // calling this.
    TRelatorio rel{.titulo = ppLabel10,
                   .subtitulo = ppLabel11,
                   .papel = TPapel::Carta,
                   .margem = 6.35,
                   .monoespacado = true,
                   .pontos = 8,
                   .quebra = TQuebraTexto::Caractere,
                   .reguaCabecalho = TRegua::DuplaPontilhada};
    // One band per line, so a long list flows over the pages line by line.
    for (const QString& linha : Linhas())
        rel.bandas.push_back({.tipo = TTipoBanda::Detalhe, .linhas = {{.campos = {{.texto = linha}}}}});
    // The summary closes the list with a double rule, then "F I M" centred over another double
    // rule.
    TBandaRelatorio fim{.tipo = TTipoBanda::Sumario};
    fim.linhas.push_back({.regua = TRegua::Dupla});
    fim.linhas.push_back({.campos = {{.texto = QStringLiteral("F I M"), .alinhamento = TAlinhamento::Centro}},
                          .regua = TRegua::Dupla});
    rel.bandas.push_back(std::move(fim));
    return rel;
}

void TFrmErros::btnimprimeClick()
{
    // The captions are set first because relatorio reads them.
    ppLabel11 = QStringLiteral("PRINCIPAIS CORREÇÕES À SEREM FEITAS");
    ppLabel10 = QStringLiteral("INCONSISTENCIAS - SICAP");
    MostraRelatorio(relatorio(), this);
}

void MostraListaErros(const QStringList& linhas, QWidget* parent)
{
    // The dialog lives on the stack for the modal run; its destructor clears FrmErros when the
    // function returns.
    TFrmErros janela(parent);
    FrmErros = &janela;
    janela.AdicionaLinhas(linhas);
    janela.exec();
}
