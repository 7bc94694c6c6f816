/*
 * Drives the chart-of-accounts look-up TFrmLocalizaPCASP, the entity-group look-up
 * TFLocalizaEmpGrupo and the report panel TPainelEntidade against the database set up by
 * AmbienteParametros. Each test fills the filter widgets and then presses buttons or calls
 * EdtEntidadeExit directly. It then reads the grid's model back as text with Coluna. Modal pickers
 * that open on the way are answered by callbacks registered with QuandoModalAbrir before the
 * action that opens them.
 */
#include "Aparencia.h"
#include "LocalizaEmpGrupo.h"
#include "LocalizaEmpresa.h"
#include "PainelEntidade.h"
#include "TestModais.h"
#include "TestParametros.h"
#include "ULocalizaPCASP.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

class TstULocalizaPCASP : public QObject {
    Q_OBJECT
private slots:
    // Typed searches reach the database as values: quotes, "%" and "_" match
    // themselves; the other client's accounts never show.
    void procura_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("sistema");
        QTest::addColumn<QString>("detalhe");
        QTest::addColumn<QStringList>("contas");
        // All nine accounts of this client, in the grid's code order; every other row of the table
        // expects a subset of this list.
        const QStringList todas{"1111101000", "7211000000", "7211101000", "7211102000", "7211199000",
                                "8211100000", "8211201000", "8211300000", "8211402010"};
        // Empty sistema and detalhe are found by findText("") as the blank first item, so no
        // filter is set.
        QTest::newRow("nada") << "" << "" << "" << "" << todas;
        QTest::newRow("aspas") << "caixa d'água" << "" << "" << "" << QStringList{"1111101000"};
        QTest::newRow("por cento") << "MERENDA 50%" << "" << "" << "" << QStringList{"7211102000"};
        // Worked case: "MERENDA 50%" finds 7211102000, but "%LIVRES" finds nothing, and neither
        // does "MERENDA 5_", because "%" and "_" are not treated as wildcards.
        QTest::newRow("por cento no inicio") << "%LIVRES" << "" << "" << "" << QStringList();
        QTest::newRow("sublinhado") << "MERENDA 5_" << "" << "" << "" << QStringList();
        // A fragment taken from inside a description still matches, underscore included.
        QTest::newRow("pedaco com sublinhado") << ";federal_est" << "" << "" << "" << QStringList{"7211102000"};
        QTest::newRow("codigo") << "" << "8211" << "" << ""
                                << QStringList{"8211100000", "8211201000", "8211300000", "8211402010"};
        // Sistema "O" also brings the accounts with no group, as the row's name says, which is why
        // 7211000000 is here.
        QTest::newRow("sistema com os sem grupo") << "" << "" << "O" << ""
                                                  << QStringList{"7211000000", "7211102000", "8211100000", "8211201000",
                                                                 "8211300000", "8211402010"};
        QTest::newRow("detalhe") << "" << "" << "" << "FONTE DE RECURSO" << QStringList{"1111101000"};
    }
    void procura()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, codigo);
        QFETCH(QString, sistema);
        QFETCH(QString, detalhe);
        QFETCH(QStringList, contas);
        AmbienteParametros amb;
        TFrmLocalizaPCASP j;
        j.show();
        QCOMPARE(j.windowTitle(), QStringLiteral("Pesquisar Conta do Plano"));
        QCOMPARE(j.CbSistema->count(), 3); // "", "F", "O"
        QCOMPARE(j.CbDetalhe->findText(QStringLiteral("FONTE DE RECURSO")), 1);
        // findText returns -1 for a text not in the list, which would clear the combo; every
        // sistema in the data is one of its three items.
        j.CbSistema->setCurrentIndex(j.CbSistema->findText(sistema));
        j.EdtDescricao->setText(descricao);
        j.EdtCodigo->setText(codigo);
        j.CbDetalhe->setCurrentIndex(j.CbDetalhe->findText(detalhe));
        j.BtnProcurar->click();
        QCOMPARE(Coluna(j.DBGrid1->model(), 0), contas);
        // After a search the code field is emptied, apart from any dots it may keep.
        QVERIFY(j.EdtCodigo->text().remove(QLatin1Char('.')).isEmpty());
        QCOMPARE(amb.ui.boxes.size(), size_t(0));
    }

    // A caller's prefix holds through the user filter ticked and unticked again.
    void prefixoDoChamadorFica()
    {
        AmbienteParametros amb;
        TFrmLocalizaPCASP j;
        // The prefix is set before show(), and the grid read right after show() is already limited
        // to 7211.
        j.SetPrefixoChamador(QStringLiteral("7211"));
        j.show();
        const QStringList de7211{"7211000000", "7211101000", "7211102000", "7211199000"};
        QCOMPARE(Coluna(j.DBGrid1->model(), 0), de7211);
        j.CkUsuario->click();
        QCOMPARE(Coluna(j.DBGrid1->model(), 0), QStringList{"7211199000"});
        j.CkUsuario->click();
        QCOMPARE(Coluna(j.DBGrid1->model(), 0), de7211);
        j.EdtDescricao->setText(QStringLiteral("COMPROMETIDA"));
        j.BtnProcurar->click();
        QCOMPARE(Coluna(j.DBGrid1->model(), 0), QStringList());
        // A synthetic account in red on its own colour.
        j.EdtDescricao->clear();
        j.BtnProcurar->click();
        // With the description cleared, row 0 is 7211000000, the first account of the prefix list.
        const QModelIndex sintetica = j.DBGrid1->model()->index(0, 2);
        QCOMPARE(sintetica.data(Qt::BackgroundRole).value<QBrush>().color(), Aparencia::CorDoSistema(15527129));
        QCOMPARE(sintetica.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    }

    // Balances: debits less credits of this client's journal, of every entity
    // or of the one in "Entidade"; an unknown entity opens the entity picker.
    void saldos()
    {
        AmbienteParametros amb;
        TFrmLocalizaPCASP j;
        j.SetPrefixoChamador(QStringLiteral("7211101"));
        j.show();
        // Column 7 of row 0 holds the balance of the only account under prefix 7211101, as text
        // with a decimal comma.
        auto saldo = [&] { return j.DBGrid1->model()->index(0, 7).data().toString(); };
        // With no entity filter the balance is 120,00, which equals entity 1's 70,00 plus entity
        // 2's 50,00 checked below.
        QCOMPARE(saldo(), QStringLiteral("120,00"));
        for (const auto& [entidade, esperado] : {std::pair{"1", "70,00"}, std::pair{"2", "50,00"}}) {
            j.EdtEntidade->setText(QLatin1String(entidade));
            // setText fires no focus-out, so the exit handler is called by hand.
            j.EdtEntidadeExit();
            QCOMPARE(saldo(), QLatin1String(esperado));
        }
        QStringList oferecidas;
        // Typing P in the picker moves to PREFEITURA MUNICIPAL, entity 1, which OK then returns.
        QuandoModalAbrir([&](QWidget* m) {
            auto* emp = qobject_cast<TFrmPesquisaEmpresa*>(m);
            QVERIFY(emp);
            oferecidas = Coluna(emp->DBGrid1->model(), 1);
            QTest::keyClick(emp->DBGrid1, Qt::Key_P);
            emp->BtnOk->click();
        });
        // The quoted text matches no entity code, so the picker opens instead of the balance being
        // filtered by it.
        j.EdtEntidade->setText(QStringLiteral("9' OR 1=1"));
        j.EdtEntidadeExit();
        QCOMPARE(oferecidas, (QStringList{"CÂMARA MUNICIPAL", "PREFEITURA MUNICIPAL"}));
        // The picked code replaces the typed text, and the balance goes back to entity 1's 70,00.
        QCOMPARE(j.EdtEntidade->text(), QStringLiteral("1"));
        QCOMPARE(saldo(), QStringLiteral("70,00"));
        QCOMPARE(amb.ui.boxes.size(), size_t(0));
    }

    void grupoDeEntidades()
    {
        AmbienteParametros amb;
        TFLocalizaEmpGrupo j;
        j.show();
        QCOMPARE(j.windowTitle(), QStringLiteral("Entidades Contábeis Grupo"));
        QCOMPARE(Coluna(j.DBGrid1->model(), 0), QStringList{"G1"});
        // BtnNovo is hidden in the group look-up.
        QVERIFY(!j.BtnNovo->isVisible());
    }

    // The report windows' entity panel opens the two look-up windows: OK
    // fills the code and the name, Cancel leaves both as they were.
    void painelDosRelatoriosUsaAsJanelasDeLocalizacao()
    {
        AmbienteParametros amb;
        TPainelEntidade p;
        p.show();
        QVERIFY(p.BtEntidade->isEnabled());
        QVERIFY(p.BtGrupo->isEnabled());

        QuandoModalAbrir([](QWidget* m) {
            auto* emp = qobject_cast<TFrmPesquisaEmpresa*>(m);
            QVERIFY(emp);
            // P selects PREFEITURA MUNICIPAL, so the panel expects code 1 and that name.
            QTest::keyClick(emp->DBGrid1, Qt::Key_P);
            emp->BtnOk->click();
        });
        p.BtEntidade->click();
        QCOMPARE(p.EdEntidade->text(), QStringLiteral("1"));
        QCOMPARE(p.LbEntidade->text(), QStringLiteral("PREFEITURA MUNICIPAL"));

        QuandoModalAbrir([](QWidget* m) {
            auto* grupo = qobject_cast<TFLocalizaEmpGrupo*>(m);
            QVERIFY(grupo);
            // OK with the selection untouched takes the first row, G1 "FUNDOS".
            grupo->BtnOk->click();
        });
        p.BtGrupo->click();
        QCOMPARE(p.EdGrupo->text(), QStringLiteral("G1"));
        QCOMPARE(p.LbGrupo->text(), QStringLiteral("FUNDOS"));

        QuandoModalAbrir([](QWidget* m) {
            auto* emp = qobject_cast<TFrmPesquisaEmpresa*>(m);
            QVERIFY(emp);
            // Cancel leaves the panel with entity 1 from the first pick.
            emp->BtnCancel->click();
        });
        p.BtEntidade->click();
        QCOMPARE(p.EdEntidade->text(), QStringLiteral("1"));
        QCOMPARE(amb.ui.boxes.size(), size_t(0));
    }
};

QTEST_MAIN(TstULocalizaPCASP)
#include "tst_ULocalizaPCASP.moc"
