/*
 * Drives the running program's report windows end to end. A test installation is seeded with
 * client and company rows plus fixture schema and data, then the program starts, and printing is
 * redirected so each report is captured instead of shown. Tests click side-bar buttons, which open
 * modal windows. A zero-delay timer, set before each click, runs once the modal's loop is running;
 * it fills in the window, prints and cancels, so the click returns. The captured reports are then
 * exported to PDF and read back through pdftotext, or inspected field by field.
 */
#include "EDateEd.h"
#include "PainelEntidade.h"
#include "Programa.h"
#include "RecordingUi.h"
#include "RelatorioRender.h"
#include "Settings.h"
#include "TestInstalacao.h"
#include "UPassivoFinanceiro.h"
#include "URelFuncao.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Reads a fixture file as UTF-8. If the file cannot be opened, readAll yields nothing and the
// returned text is empty.
QString Fixture(const QString& nome)
{
    QFile f(QStringLiteral(MIRVA_FIXTURES_DIR "/relatorios/") + nome);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// These seed rows run before the fixture schema and data, in a single Exec.
const char* kCliente =
    "INSERT INTO VERSAO (NROSCRIPT) VALUES (16000);"
    "INSERT INTO TABDB (DB) VALUES (1);"
    "INSERT INTO CADCLI (DB, MEXER, CLNT1, EMPRESA) VALUES (1, '2026', 'MUNICÍPIO DE SÃO VALÉRIO', 1);"
    "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME, ENDERECO, CGC, MNOME) "
    "VALUES (1, 1, 'PREFEITURA MUNICIPAL DE SÃO VALÉRIO', 'PRAÇA SÃO JOÃO, 100', '01.067.230/0001-08', 'T');";

// The text of each page of a PDF, as pdftotext reads it.
QStringList PaginasPdf(const QString& arquivo)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    // Splits the output on form feeds, drops the blank piece after the last one and collapses runs
    // of spaces. A failed or timed-out run returns no pages.
    QStringList paginas = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    for (QString& pagina : paginas)
        pagina = pagina.simplified();
    return paginas;
}

} // namespace

class TstRelatoriosImpressos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Developer flags are set before the installation and the program are built;
        // cleanupTestCase resets them.
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
        m_inst = std::make_unique<TestInstalacao>();
        m_inst->Exec(QString::fromUtf8(kCliente) + Fixture(QStringLiteral("esquema.sql")) + Fixture(QStringLiteral("dados.sql")));
        m_programa = std::make_unique<TPrograma>();
        QVERIFY(m_programa->Inicia());
        // Every printed report is appended to m_relatorios instead of opening a preview; init
        // clears the list before each test.
        MostraRelatorioImpresso() = [this](const TRelatorio& r, QWidget*) { m_relatorios.push_back(r); };
    }
    void cleanupTestCase()
    {
        // The program is released before the installation it runs on.
        m_programa.reset();
        m_inst.reset();
        Settings::ResetDeveloperFlagsForTests();
    }
    void init() { m_relatorios.clear(); }

    // The side bar's two report commands open their windows; each prints
    // its statement, exported here to PDF and read back.
    void passivoPelaBarraLateral()
    {
        auto* botao = m_programa->principal->findChild<QToolButton*>(QStringLiteral("SbPassivo"));
        QVERIFY(botao && botao->isEnabled());
        bool aberta = false;
        // The click blocks inside the modal's event loop, so the zero-delay timer fires there.
        // aberta records whether a TFrmPassivo was found at all.
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<TFrmPassivo*>(QApplication::activeModalWidget());
            aberta = w != nullptr;
            if (!w)
                return;
            // Opens on "Entidade" with the client's entity.
            QCOMPARE(w->Painel->Escolha(), TEscolhaEntidade::Entidade);
            QCOMPARE(w->Painel->EdEntidade->text(), QStringLiteral("1"));
            QVERIFY(w->Painel->PnEntidade->isVisible());
            QVERIFY(!w->Painel->PnGrupo->isVisible());
            w->Painel->SetEscolha(TEscolhaEntidade::Consolidado);
            QVERIFY(!w->Painel->PnEntidade->isVisible());
            w->CbBim->setCurrentIndex(1);
            w->BtnImprimir->click();
            w->BtnCancelar->click();
        });
        botao->click();
        QVERIFY(aberta);
        QCOMPARE(m_relatorios.size(), size_t(1));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("passivo.pdf"));
        QVERIFY(ExportaRelatorioPdf(m_relatorios[0], pdf));
        const QStringList paginas = PaginasPdf(pdf);
        QCOMPARE(paginas.size(), 1);
        const QString texto = paginas.join(QLatin1Char(' '));
        // The column titles break between words only.
        for (const char* palavra : {"Anterior", "Inscrição", "Incorporação", "Processado", "Pagamento", "Cancelamento",
                                    "Desincorporação", "Orçamentária", "Fornecedor"})
            QVERIFY2(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QString::fromUtf8(palavra))).match(texto).hasMatch(),
                     qPrintable(QString::fromUtf8(palavra) + QStringLiteral(" in ") + texto));
        // Title, page number, group names and the totals are checked as printed, in Brazilian
        // number format.
        for (const char* trecho : {"DEMONSTRATIVO DO PASSIVO FINANCEIRO", "Pag. 01 de 01", "Exercício: 2026",
                                   "RESTOS A PAGAR DE EXERCÍCIOS ANTERIORES", "RESTOS A PAGAR DE EXERCÍCIO ATUAL",
                                   "CONSTRUTORA ALFA", "CIRCULANTE", "TOTAL DO GRUPO:",
                                   "TOTAL DE RESTOS A PAGAR DE EXERCÍCIOS ANTERIORES: 1.250,00 0,00 0,00 850,00 400,00 300,00 50,00 900,00",
                                   "TOTAL: 1.845,00 705,00 0,00 460,00 85,00 2.005,00"})
            QVERIFY2(texto.contains(QString::fromUtf8(trecho)), trecho);
    }

    void despesaPorFuncaoPelaBarraLateral()
    {
        auto* botao = m_programa->principal->findChild<QToolButton*>(QStringLiteral("sbRelFuncao"));
        QVERIFY(botao && botao->isEnabled());
        // The RecordingUi collects the warning that the first print shows, so no real message box
        // has to be closed.
        RecordingUi ui;
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<TFrmRelFuncao*>(QApplication::activeModalWidget());
            if (!w)
                return;
            QCOMPARE(w->EdDataIni->text(), QStringLiteral("01/01/2026"));
            // "Entidade" without a number: warned, nothing printed.
            w->Painel->EdEntidade->clear();
            w->BtnImprimir->click();
            // The second print, consolidated, with an end date and Liquidado checked, produces the
            // only captured report.
            w->Painel->SetEscolha(TEscolhaEntidade::Consolidado);
            w->EdDataFim->setText(QStringLiteral("30/04/2026"));
            w->RbLiquidado->setChecked(true);
            w->BtnImprimir->click();
            w->BtnCancelar->click();
        });
        botao->click();
        QCOMPARE(ui.texts(), QStringList({"Empresa deve ser informada!"}));
        QCOMPARE(m_relatorios.size(), size_t(1));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("funcao.pdf"));
        QVERIFY(ExportaRelatorioPdf(m_relatorios[0], pdf));
        const QStringList paginas = PaginasPdf(pdf);
        QCOMPARE(paginas.size(), 1);
        for (const char* trecho : {"QUADRO I - DESPESA POR FUNÇÃO", "Liquidado De 01/01/2026 Até 30/04/2026",
                                   "Dotação Atualizada", "ADMINISTRAÇÃO 1.000,00 1.200,00 120,00 10,00",
                                   "TOTAL: 1.500,00 1.600,00 120,00 7,50"})
            QVERIFY2(paginas[0].contains(QString::fromUtf8(trecho)), trecho);
    }

    // The period is typed in date edits with calendar buttons: partial dates
    // are completed, impossible days cut to the month's last, and Up and Down
    // move between the controls.
    void periodoEmEditsDeData()
    {
        // Today is fixed at 13/03/2026, so the end date's default and the date completion are
        // predictable. It is restored after the window closes.
        TEvDateEdit::Hoje = [] { return QDate(2026, 3, 13); };
        auto* botao = m_programa->principal->findChild<QToolButton*>(QStringLiteral("sbRelFuncao"));
        QStringList vistos;
        bool comBotoes = false;
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<TFrmRelFuncao*>(QApplication::activeModalWidget());
            if (!w)
                return;
            (void)QTest::qWaitForWindowActive(w);
            // The cast through QWidget lets qobject_cast check that both edits really are
            // TEvDateEdit. If not, the window is cancelled and comBotoes stays false.
            auto* ini = qobject_cast<TEvDateEdit*>(static_cast<QWidget*>(w->EdDataIni));
            auto* fim = qobject_cast<TEvDateEdit*>(static_cast<QWidget*>(w->EdDataFim));
            if (!ini || !fim) {
                w->BtnCancelar->click();
                return;
            }
            comBotoes = ini->ShowButton() && fim->ShowButton() && ini->Botao()->isVisible() && fim->Botao()->isVisible();
            vistos << fim->text();
            w->Painel->SetEscolha(TEscolhaEntidade::Consolidado);
            ini->setFocus();
            ini->selectAll();
            // "0202" is completed with the fixed year to 02/02/2026, and Down moves focus to the
            // end edit.
            QTest::keyClicks(ini, QStringLiteral("0202"));
            QTest::keyClick(ini, Qt::Key_Down);
            vistos << ini->text() << (QApplication::focusWidget() == fim ? QStringLiteral("Até") : QStringLiteral("?"));
            fim->selectAll();
            // 31/02/2026 does not exist and is cut to 28/02/2026; Up returns focus to the start
            // edit.
            QTest::keyClicks(fim, QStringLiteral("31022026"));
            QTest::keyClick(fim, Qt::Key_Up);
            vistos << fim->text() << (QApplication::focusWidget() == ini ? QStringLiteral("De") : QStringLiteral("?"));
            fim->setFocus();
            fim->selectAll();
            // A lone "5" becomes 05/03/2026, taking month and year from the fixed today.
            QTest::keyClicks(fim, QStringLiteral("5"));
            // Printing while the end date is still typed takes it as leaving would complete it.
            w->BtnImprimir->click();
            w->BtnCancelar->click();
        });
        botao->click();
        TEvDateEdit::Hoje = [] { return QDate::currentDate(); };
        QVERIFY(comBotoes);
        QCOMPARE(vistos, (QStringList{"13/03/2026", "02/02/2026", "Até", "28/02/2026", "De"}));
        QCOMPARE(m_relatorios.size(), size_t(1));
        // The period text is the first field of the fourth heading row. With no radio changed in
        // this run, it reads "Empenhado".
        const TCampoRelatorio& periodo = m_relatorios[0].cabecalhoColunas.at(3).campos.at(0);
        QCOMPARE(periodo.texto, QStringLiteral("Empenhado De 02/02/2026 Até 05/03/2026"));
    }

    void codigosSoAceitamDigitos()
    {
        TPainelEntidade painel;
        // Letters, the quote and the space are dropped as they are typed, leaving "12".
        QTest::keyClicks(painel.EdEntidade, QStringLiteral("1a' 2"));
        QCOMPARE(painel.EdEntidade->text(), QStringLiteral("12"));
        painel.SetEscolha(TEscolhaEntidade::Grupo);
        // isVisibleTo is used because the panel itself is never shown.
        QVERIFY(painel.PnGrupo->isVisibleTo(&painel));
        QVERIFY(!painel.PnEntidade->isVisibleTo(&painel));
    }

private:
    std::unique_ptr<TestInstalacao> m_inst;
    std::unique_ptr<TPrograma> m_programa;
    std::vector<TRelatorio> m_relatorios;
};

QTEST_MAIN(TstRelatoriosImpressos)
#include "tst_RelatoriosImpressos.moc"
