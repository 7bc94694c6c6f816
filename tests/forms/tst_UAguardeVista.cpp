/*
 * Checks the wait window, TfrmAguardeVista. The first test checks its size, frameless flag, named
 * children and default texts. The second checks how the tag and the bar's maximum decide, on show,
 * whether the progress bar appears and whether the caption is reset. The third checks how showing,
 * hiding and deleting the window set and clear the application's override cursor and the global
 * pointer frmAguardeVista. Each test builds its own window.
 */
#include "UAguardeVista.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace {
// This only checks that some override cursor is set, not which shape it has.
bool CursorDeEspera()
{
    return QGuiApplication::overrideCursor() != nullptr;
}
} // namespace

class TstUAguardeVista : public QObject {
    Q_OBJECT
private slots:
    void janelaEComponentes()
    {
        TfrmAguardeVista janela;
        QCOMPARE(janela.objectName(), QStringLiteral("TfrmAguardeVista"));
        QCOMPARE(janela.size(), QSize(400, 100));
        QVERIFY(janela.windowFlags() & Qt::FramelessWindowHint);
        for (const char* nome : {"Img", "Image1", "lblCaption", "Lmens1", "Progress"})
            QVERIFY2(janela.findChild<QWidget*>(QString::fromLatin1(nome)), nome);
        QCOMPARE(janela.lblCaption->text(), QStringLiteral("Aguarde..."));
        QCOMPARE(janela.Lmens1->text(), QStringLiteral("..."));
    }

    // With tag 99 the bar is shown only for a large maximum (1 hides it, 1500 shows it), and the
    // caption returns to "Aguarde...". With tag 0 the bar stays hidden even at 1500, and the
    // caption set before show is kept.
    void barraETextoAoMostrar_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<bool>("comBarra");
        QTest::addColumn<QString>("texto");
        QTest::newRow("tag 99, um passo") << 99 << 1 << false << "Aguarde...";
        QTest::newRow("tag 99, muitos passos") << 99 << 1500 << true << "Aguarde...";
        QTest::newRow("tag 0 mantém o texto") << 0 << 1500 << false << "Aguarde\nPode Demorar!";
    }
    void barraETextoAoMostrar()
    {
        QFETCH(int, tag);
        QFETCH(int, maximo);
        QFETCH(bool, comBarra);
        QFETCH(QString, texto);
        TfrmAguardeVista janela;
        janela.SetTag(tag);
        // The caption is changed before show so that a reset made on show can be seen.
        janela.lblCaption->setText(QStringLiteral("Aguarde\nPode Demorar!"));
        janela.Progress->setMaximum(maximo);
        janela.Progress->setValue(0);
        janela.show();
        // The checks come after a synchronous repaint, so they also cover anything the window
        // changes while painting.
        janela.repaint();
        QCOMPARE(janela.Progress->isVisible(), comBarra);
        QCOMPARE(janela.lblCaption->text(), texto);
    }

    void cursorEGlobal()
    {
        // The global frmAguardeVista points at the window from its construction and goes back to
        // null when the window is deleted.
        auto* janela = new TfrmAguardeVista;
        QCOMPARE(frmAguardeVista, janela);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        QVERIFY(CursorDeEspera());
        QTest::keyClick(janela, Qt::Key_Escape); // keys do not close it
        QVERIFY(janela->isVisible());
        janela->hide();
        QVERIFY(!CursorDeEspera());
        // Shown again and freed while shown: the cursor comes back all the same.
        janela->show();
        QVERIFY(CursorDeEspera());
        // Deleting the window while it is shown must still remove the override cursor.
        delete janela;
        QVERIFY(!CursorDeEspera());
        QCOMPARE(frmAguardeVista, nullptr);
    }
};

QTEST_MAIN(TstUAguardeVista)
#include "tst_UAguardeVista.moc"
