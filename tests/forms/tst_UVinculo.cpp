/*
 * Tests TFrmVinculo, which maps this client's link codes in VINCODIGO to court links chosen from
 * TFrmListaVinculo. EscolheVinculo registers how the next picker opening will be answered, so each
 * call must come before the F2 that opens the picker. The first test reaches the window through
 * the main window's side bar and drives it from inside the modal callback. The second opens it
 * directly under a constraint that refuses one link. kCodigos reads rows back as
 * DB|VINGRUPO|VINCODIGO|VINCULO_TCE in key order.
 */
#include "TestModais.h"
#include "TestParametros.h"
#include "UListaVinculo.h"
#include "UPrincipalMIRVA2018.h"
#include "UVinculo.h"
#include "uDm_Vinculo.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
const QString kCodigos = QStringLiteral("SELECT DB, VINGRUPO, VINCODIGO, VINCULO_TCE FROM VINCODIGO ORDER BY PK_VINCODIGO");

// Picks row `linha` of the link picker when it comes up, or cancels it (-1).
void EscolheVinculo(int linha, QString* rotulo = nullptr, QStringList* vinculos = nullptr)
{
    // Captured by value: the pointers are copied, so their targets must still exist when the
    // picker opens.
    QuandoModalAbrir([=](QWidget* m) {
        auto* lista = qobject_cast<TFrmListaVinculo*>(m);
        QVERIFY(lista);
        if (rotulo)
            *rotulo = lista->lblVinculo->text();
        if (vinculos)
            *vinculos = Coluna(lista->DBGrid1->model(), 0);
        // A negative row cancels, and the return skips the selection and OK.
        if (linha < 0) {
            lista->BtnCancel->click();
            return;
        }
        lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(linha, 0));
        lista->BtnOk->click();
    });
}
} // namespace

class TstUVinculo : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TFrmPrincipalMIRVA::LimpaRegistros(); }

    // From the side bar: the codes in use of this client, the links of the
    // exercise year, a choice saved, a cancelled picker and a link still to be
    // broken down change nothing; nothing of it is audited.
    void mapeiaPelaBarraLateral()
    {
        AmbienteParametros amb;
        TFrmPrincipalMIRVA w;
        auto* botao = w.findChild<QToolButton*>(QStringLiteral("spVinculoTCE"));
        QVERIFY(botao && botao->isEnabled());
        QStringList codigos, titulos, vinculos;
        QString rotulo;
        QuandoModalAbrir([&](QWidget* m) {
            auto* j = qobject_cast<TFrmVinculo*>(m);
            QVERIFY(j);
            QTableView* grade = j->DBGrid1;
            codigos = Coluna(grade->model(), 0);
            titulos = Titulos(grade->model());
            QVERIFY(j->windowTitle().startsWith(QStringLiteral("RER-UR (Vrs. ")));

            // Row 2 of the picker is 200050001, saved on code 001 (row 0, column 3).
            EscolheVinculo(2, &rotulo, &vinculos);
            grade->setCurrentIndex(grade->model()->index(0, 3));
            QTest::keyClick(grade, Qt::Key_F2);
            QCOMPARE(grade->model()->index(0, 3).data().toString(), QStringLiteral("200050001"));

            // Cancelling on code 002 leaves its link empty, as the table rows below show.
            EscolheVinculo(-1);
            grade->setCurrentIndex(grade->model()->index(1, 3));
            QTest::keyClick(grade, Qt::Key_F2);

            EscolheVinculo(1);
            QTest::keyClick(grade, Qt::Key_F2);
            QCOMPARE(grade->model()->index(1, 3).data().toString(), QStringLiteral("100000000"));
            j->BtnSair->click();
        });
        // The click returns only after the callback closes the window with BtnSair, so the
        // captured lists are filled by then.
        botao->click();

        // Code 003 has a row for DB 1 but is not shown, because it is not among the codes in use.
        QCOMPARE(codigos, (QStringList{"001", "002", "004"}));
        QCOMPARE(titulos, (QStringList{"Vingrupo", "Vincodigo", "Descrição", "Vinculo TCE [F2]"}));
        QCOMPARE(rotulo, QStringLiteral("0010001 - RECURSOS PRÓPRIOS"));
        QCOMPARE(vinculos, (QStringList{"100000000", "100000XXX", "200050001"}));
        // DB 2's row 001 stays empty: only this client's rows are written.
        QCOMPARE(amb.noBanco(kCodigos), (QStringList{"1|001|0001|200050001", "1|002|0002|100000000", "1|003|0003|",
                                                      "1|004|0004|", "2|001|0001|"}));
        QCOMPARE(amb.ui.texts(), QStringList{QStringLiteral(
                                     "Não é permitido a utilização de vinculo com desdobro 'XXX', efetue o desdobramento "
                                     "do mesmo!!!")});
        QCOMPARE(amb.auditoria(), QStringList());
    }

    // The database refuses the link: the save-error routine words it, nothing
    // is written and the code shows its stored link again; the next choice,
    // for another code, is saved on its own.
    void gravacaoRecusadaNaoPrendeAsSeguintes()
    {
        AmbienteParametros amb(QStringLiteral(
            "ALTER TABLE VINCODIGO ADD CONSTRAINT CK_VINCODIGO_TESTE CHECK (VINCULO_TCE IS NULL OR VINCULO_TCE <> '200050001');"));
        TFrmVinculo j;
        j.show();
        QAbstractItemModel* grade = j.DBGrid1->model();
        EscolheVinculo(2);
        // No row is chosen beforehand, and the checks below read row 0, code 001, as the one
        // refused.
        j.DBGrid1F2();
        QCOMPARE(amb.ui.boxes.size(), size_t(1));
        QVERIFY2(amb.ui.boxes[0].Text.startsWith(QStringLiteral("Ocorreram Problemas...\r")), qPrintable(amb.ui.boxes[0].Text));
        QCOMPARE(amb.ui.boxes[0].Caption, QStringLiteral("Erro"));
        QCOMPARE(amb.noBanco(kCodigos).first(), QStringLiteral("1|001|0001|"));
        // Both the link cell and the row header of row 0 stay blank after the refusal.
        QCOMPARE(grade->index(0, 3).data().toString(), QString());
        QCOMPARE(grade->headerData(0, Qt::Vertical).toString(), QString());
        // No transaction is left open after the failure.
        QVERIFY(!amb.dmFD.FDCnx.InTransaction());

        j.DBGrid1->setCurrentIndex(grade->index(1, 3));
        EscolheVinculo(0);
        j.DBGrid1F2();
        // Still one box, so the second save added no message.
        QCOMPARE(amb.ui.boxes.size(), size_t(1));
        // Only the first two rows are compared: code 001 stays empty and 002 gets 100000000.
        QCOMPARE(amb.noBanco(kCodigos).mid(0, 2), (QStringList{"1|001|0001|", "1|002|0002|100000000"}));
    }
};

QTEST_MAIN(TstUVinculo)
#include "tst_UVinculo.moc"
