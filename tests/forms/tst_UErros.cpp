/*
 * Tests the error-list window TFrmErros: its fixed layout and captions, appending lines to its
 * text box, printing the box's current text as a report, and the global entry point
 * MostraListaErros. The first three tests build the window on the stack. The last one reads the
 * global FrmErros from inside the modal callback and expects it to be null once MostraListaErros
 * returns. kLinhas is the shared sample: a heading, blank separators and two trailing empty lines.
 */
#include "TestModais.h"
#include "UErros.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The two trailing empty strings matter: the print test types at the end of the memo, which fills
// the last empty line, so its expected list replaces only the last element.
const QStringList kLinhas{"Foram encontrados alguns pagamentos sem especificação do empenho!",
                          "",
                          "Mês: 3",
                          "Empresa: 1",
                          "Lista de Ordens de Pagamento: 10 - 11",
                          "",
                          ""};

} // namespace

class TstUErros : public QObject {
    Q_OBJECT
private slots:
    void janelaEComponentes()
    {
        TFrmErros janela;
        QCOMPARE(janela.objectName(), QStringLiteral("TFrmErros"));
        QCOMPARE(janela.windowTitle(), QStringLiteral("Relação de Erros"));
        QCOMPARE(janela.size(), QSize(777, 428));
        QCOMPARE(janela.findChild<QTextEdit*>(QStringLiteral("MEMO1")), janela.MEMO1);
        QCOMPARE(janela.findChild<QPushButton*>(QStringLiteral("btnimprime"))->text(), QStringLiteral("Imprimir"));
        QCOMPARE(janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("Sair"));
        // findChild<QLabel*>() with no name returns the first label found, so this relies on the
        // heading being the only label or the first one.
        QVERIFY(janela.findChild<QLabel*>()->text() == QStringLiteral("INCONSISTENCIAS ENCONTRADAS QUE PRECISAM SER CORRIGIDAS"));
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(janela.btnimprime->isVisible());
        QVERIFY(!janela.findChild<QPushButton*>(QStringLiteral("btnverifica"))->isVisible());
        QVERIFY(!(janela.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void linhasVaziasEMarcacaoFicamComoTexto()
    {
        TFrmErros janela;
        // An empty first line and text that looks like markup stay as written.
        const QStringList linhas{"", "a<b> & \"c\"", "", ""};
        janela.AdicionaLinhas(linhas);
        // Linhas() gives back exactly what was appended, empty strings and markup characters
        // included. The second call appends rather than replaces, hence linhas + kLinhas.
        QCOMPARE(janela.Linhas(), linhas);
        janela.AdicionaLinhas(kLinhas);
        QCOMPARE(janela.Linhas(), linhas + kLinhas);
    }

    void impressaoLevaOTextoAtualDaLista()
    {
        TFrmErros janela;
        janela.AdicionaLinhas(kLinhas);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // The user types a line of his own at the end of the list.
        janela.MEMO1->moveCursor(QTextCursor::End);
        QTest::keyClicks(janela.MEMO1, QStringLiteral("conferido"));

        TRelatorio impresso;
        // The callback copies the report out of the preview and then closes whatever modal opened,
        // so the click below can return.
        QuandoModalAbrir([&](QWidget* modal) {
            if (auto* preview = qobject_cast<TPreviewRelatorio*>(modal))
                impresso = preview->Relatorio();
            modal->close();
        });
        QTest::mouseClick(janela.btnimprime, Qt::LeftButton);

        QCOMPARE(impresso.titulo, QStringLiteral("INCONSISTENCIAS - SICAP"));
        QCOMPARE(impresso.subtitulo, QStringLiteral("PRINCIPAIS CORREÇÕES À SEREM FEITAS"));
        QCOMPARE(impresso.papel, TPapel::Carta);
        QStringList detalhes;
        // Only detail bands are gathered; the summary band is checked on its own below.
        for (const auto& banda : impresso.bandas)
            if (banda.tipo == TTipoBanda::Detalhe)
                detalhes << banda.Textos();
        QStringList esperado = kLinhas;
        esperado.last() = QStringLiteral("conferido");
        QCOMPARE(detalhes, esperado);
        QCOMPARE(impresso.bandas.back().tipo, TTipoBanda::Sumario);
        QCOMPARE(impresso.bandas.back().Textos(), QStringList{"F I M"});
    }

    void mostraListaModalESairLibera()
    {
        QStringList vistas;
        bool global = false;
        QuandoModalAbrir([&](QWidget* modal) {
            // Checked inside the callback because after Sair is clicked FrmErros is expected to be
            // null.
            global = FrmErros == modal;
            vistas = FrmErros->Linhas();
            QTest::mouseClick(FrmErros->BitBtn1, Qt::LeftButton);
        });
        MostraListaErros(kLinhas);
        QVERIFY(global);
        QCOMPARE(vistas, kLinhas);
        // MostraListaErros resets the global pointer when the window closes.
        QCOMPARE(FrmErros, nullptr);
    }
};

QTEST_MAIN(TstUErros)
#include "tst_UErros.moc"
