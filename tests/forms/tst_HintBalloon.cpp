// The balloon tool tip: its lines, where it stands and how big, its delays,
// and its staying put over an open lookup list.
#include "EHintBal.h"

#include <QFontMetrics>
#include <QtTest>

class TstHintBalloon : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the hint text, the separator passed to Linhas and the expected lines; CRLF
    // always breaks a line, while & breaks only when it is the separator.
    void linhas_data()
    {
        QTest::addColumn<QString>("dica");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("& quebra") << "Valor&Data" << "&" << QStringList{"Valor", "Data"};
        QTest::newRow("| quebra, & fica") << "Valor&Data" << "|" << QStringList{"Valor&Data"};
        QTest::newRow("| e quebra de linha") << "A|B\r\nC" << "|" << QStringList{"A", "B", "C"};
    }
    void linhas()
    {
        QFETCH(QString, dica);
        QFETCH(QString, separador);
        QFETCH(QStringList, linhas);
        // Only the first character of the separator column is passed.
        QCOMPARE(TEvHintBalloonWindow::Linhas(dica, separador.at(0)), linhas);
    }

    // Every row uses a 100 x 30 text and a screen width of 1024; fdh and fdv are the expected FDH
    // and FDV.
    void geometria_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("caixa");
        QTest::addColumn<int>("fdh");
        QTest::addColumn<int>("fdv");
        // Text 100 x 30: the balloon is 122 x 72.
        QTest::newRow("acima, à direita") << QRect(300, 400, 10, 10) << QRect(300, 400 - 18 - 72, 122, 72) << 1 << 1;
        // 950 + 122 would pass 1024, so the box is placed leftwards at x = 950 - 122 = 828 and FDH
        // turns -1.
        QTest::newRow("perto da borda direita") << QRect(950, 400, 10, 10) << QRect(950 - 122, 400 - 18 - 72, 122, 72)
                                                << -1 << 1;
        // Above the point the box would start at 50 - 18 - 72 = -40, off the screen, so FDV turns
        // -1, the box top is 50 - 18 = 32 and x moves to 305.
        QTest::newRow("perto do topo") << QRect(300, 50, 10, 10) << QRect(305, 50 - 18, 122, 72) << 1 << -1;
        // Both limits at once: x as in the right-edge row, y as in the top row, with both flags
        // -1.
        QTest::newRow("topo e borda direita") << QRect(950, 50, 10, 10) << QRect(950 - 122, 50 - 18, 122, 72) << -1
                                              << -1;
    }
    void geometria()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, caixa);
        QFETCH(int, fdh);
        QFETCH(int, fdv);
        const auto g = TEvHintBalloonWindow::Calcula(rect, QSize(100, 30), 1024);
        QCOMPARE(g.caixa, caixa);
        QCOMPARE(g.FDH, fdh);
        QCOMPARE(g.FDV, fdv);
    }

    // A short tool tip still gets the width of "HHH" plus 22; the shape cuts
    // the corners away and keeps the tail.
    void baloesCurtoEForma()
    {
        TEvHintBalloon balao;
        // A fixed font lets the sizes be checked against QFontMetrics of the same font.
        balao.SetFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        TEvHintBalloonWindow* janela = balao.Janela();
        janela->ActivateHint(QRect(300, 400, 1, 1), QStringLiteral("a"));
        const QFontMetrics fm(balao.Font());
        QCOMPARE(janela->width(), fm.horizontalAdvance(QStringLiteral("HHH")) + 22);
        QCOMPARE(janela->height(), fm.height() + 42);
        QVERIFY(janela->isVisible());
        QCOMPARE(janela->FLines, QStringList{QStringLiteral("a")});
        // The bottom-right corner is cut out of the region, the top middle is kept, and near the
        // bottom x 7 is inside the tail while x 2 beside it is outside.
        QVERIFY(!janela->FRegion.contains(QPoint(janela->width() - 1, janela->height() - 1)));
        QVERIFY(janela->FRegion.contains(QPoint(janela->width() / 2, 10)));
        QVERIFY(janela->FRegion.contains(QPoint(7, janela->height() - 10))); // the tail
        QVERIFY(!janela->FRegion.contains(QPoint(2, janela->height() - 10)));
        // The painted image is filled with the balloon's colour.
        QCOMPARE(janela->Imagem.pixelColor(janela->width() / 2, 5), balao.Color());
    }

    void atrasos()
    {
        TEvHintBalloon balao;
        // Ativo returns the balloon created last; once outro is destroyed, it returns balao again.
        QCOMPARE(TEvHintBalloon::Ativo(), &balao);
        // The application's show delay is 500 ms.
        QCOMPARE(TEvHintBalloon::AplicacaoHintPause(), 500);
        const int antes = TEvHintBalloon::AplicacaoHintHidePause();
        balao.SetHintPause(5000); // its current value: nothing happens
        QCOMPARE(TEvHintBalloon::AplicacaoHintHidePause(), antes);
        // A different value does reach the application's hide delay.
        balao.SetHintPause(10000);
        QCOMPARE(TEvHintBalloon::AplicacaoHintHidePause(), 10000);
        {
            TEvHintBalloon outro;
            QCOMPARE(TEvHintBalloon::Ativo(), &outro);
        }
        QCOMPARE(TEvHintBalloon::Ativo(), &balao);
    }

    // Over an open lookup drop-down list a new tool tip leaves the showing balloon as it is.
    void sobreListaDeLookup()
    {
        TEvHintBalloon balao;
        QWidget lista;
        lista.setObjectName(QStringLiteral("TPopupDataList"));
        lista.setGeometry(0, 0, 400, 400);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // The cursor is put over the list before either hint is shown.
        QCursor::setPos(lista.mapToGlobal(QPoint(100, 100)));
        TEvHintBalloonWindow* janela = balao.Janela();
        janela->ActivateHint(QRect(300, 400, 1, 1), QStringLiteral("primeira"));
        const QRect antes = janela->geometry();
        janela->ActivateHint(QRect(200, 300, 1, 1), QStringLiteral("segunda&dica"));
        // Setting the cursor position can have no effect on some platforms, so the kept-balloon
        // checks run only when the list really is under the cursor.
        if (QApplication::widgetAt(QCursor::pos()) == &lista) {
            QCOMPARE(janela->FLines, QStringList{QStringLiteral("primeira")});
            QCOMPARE(janela->geometry(), antes);
        }
        // Under another object name the list no longer holds the balloon, and the second hint is
        // split on & into two lines.
        lista.setObjectName(QStringLiteral("OutraLista"));
        janela->ActivateHint(QRect(200, 300, 1, 1), QStringLiteral("segunda&dica"));
        QCOMPARE(janela->FLines, (QStringList{QStringLiteral("segunda"), QStringLiteral("dica")}));
    }
};

QTEST_MAIN(TstHintBalloon)
#include "tst_HintBalloon.moc"
