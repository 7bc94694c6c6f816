#include "Aparencia.h"
#include "TestModais.h"
#include "TestParametros.h"
#include "UEntidadeCODLO.h"
#include "ULocOrgaoUnidade.h"
#include "UPrincipalMIRVA2018.h"

#include <QBrush>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
const QString kEntidades = QStringLiteral("SELECT DB, EMPRESA, CODLO_TCE FROM TABEMPRESA ORDER BY DB, EMPRESA");

// Picks row `linha` of the unit picker (or cancels it, -1), keeping what it offered.
void EscolheUnidade(int linha, QStringList* oferecidas = nullptr)
{
    QuandoModalAbrir([=](QWidget* m) {
        auto* loc = qobject_cast<TFrmLocOrgaoUnidade*>(m);
        QVERIFY(loc);
        if (oferecidas) {
            const QAbstractItemModel* g = loc->DBGrid1->model();
            oferecidas->clear();
            for (int r = 0; r < g->rowCount(); ++r)
                *oferecidas << g->index(r, 0).data().toString() + QLatin1Char('|') + g->index(r, 1).data().toString() +
                                   QLatin1Char('|') + g->index(r, 2).data().toString();
        }
        if (linha < 0) {
            loc->BtnCancel->click();
            return;
        }
        if (linha < loc->DBGrid1->model()->rowCount())
            loc->DBGrid1->setCurrentIndex(loc->DBGrid1->model()->index(linha, 0));
        loc->BtnOk->click();
    });
}
} // namespace

class TstUEntidadeCODLO : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TFrmPrincipalMIRVA::LimpaRegistros(); }

    // From the side bar: this client's entities, the units of the current
    // entity's budget lines offered, the choice saved with its audit row; an
    // entity without budget lines gets an empty picker and a cancelled picker
    // changes nothing.
    void escolhePelaBarraLateral()
    {
        AmbienteParametros amb;
        TFrmPrincipalMIRVA w;
        auto* botao = w.findChild<QToolButton*>(QStringLiteral("spOrgao"));
        QVERIFY(botao && botao->isEnabled());
        QStringList empresas, unidades, titulos, oferecidas, nenhuma;
        QColor semUnidade;
        bool editavel = true;
        QuandoModalAbrir([&](QWidget* m) {
            auto* j = qobject_cast<TFEntidadeCODLO*>(m);
            QVERIFY(j);
            QAbstractItemModel* g = j->DBGrid1->model();
            empresas = Coluna(g, 0);
            unidades = Coluna(g, 3);
            titulos = Titulos(g);
            semUnidade = g->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color();
            editavel = g->flags(g->index(0, 2)) & Qt::ItemIsEditable;

            EscolheUnidade(1, &oferecidas);
            j->DBGrid1->setCurrentIndex(g->index(0, 2));
            QTest::keyClick(j->DBGrid1, Qt::Key_F2);
            EscolheUnidade(-1);
            j->DBGrid1->setCurrentIndex(g->index(1, 2));
            QTest::keyClick(j->DBGrid1, Qt::Key_F2);
            EscolheUnidade(0, &nenhuma);
            j->DBGrid1->setCurrentIndex(g->index(2, 2));
            QTest::keyClick(j->DBGrid1, Qt::Key_F2);
            unidades << g->index(0, 3).data().toString();
            j->BtnVoltar->click();
        });
        botao->click();

        QCOMPARE(empresas, (QStringList{"1", "2", "3"}));
        QCOMPARE(titulos, (QStringList{"Empresa", "Descrição da Entidade", "Unidade [F2]", "Descrição da Unidade"}));
        QCOMPARE(unidades, (QStringList{"", "GABINETE DA CÂMARA", "", "SECRETARIA DE SAÚDE"}));
        QCOMPARE(semUnidade, Aparencia::CorDoSistema(8421631));
        QVERIFY(!editavel);
        QCOMPARE(oferecidas, (QStringList{"02|0101|SECRETARIA DE ADMINISTRAÇÃO", "02|0201|SECRETARIA DE SAÚDE"}));
        QCOMPARE(nenhuma, QStringList());
        QCOMPARE(amb.noBanco(kEntidades), (QStringList{"1|1|020201", "1|2|010101", "1|3|999999", "2|1|"}));
        QCOMPARE(amb.ui.boxes.size(), size_t(0));
        const QStringList auditoria = amb.auditoria();
        QCOMPARE(auditoria.size(), 1);
        QVERIFY2(auditoria[0].startsWith(QStringLiteral("ALTEROU|TABEMPRESA|")), qPrintable(auditoria[0]));
        QVERIFY2(auditoria[0].contains(QStringLiteral("CODLO_TCE -> Old=Em branco -> New=020201\r\n")), qPrintable(auditoria[0]));
    }

    // The database refuses the unit: its error shows, nothing is written or
    // audited, and the grid keeps the choice marked as not saved.
    void gravacaoRecusada()
    {
        AmbienteParametros amb(QStringLiteral(
            "ALTER TABLE TABEMPRESA ADD CONSTRAINT CK_EMPRESA_TESTE CHECK (CODLO_TCE IS NULL OR CODLO_TCE <> '020101');"));
        TFEntidadeCODLO j;
        j.show();
        EscolheUnidade(0);
        j.DBGrid1F2();
        QCOMPARE(amb.ui.boxes.size(), size_t(1));
        QCOMPARE(amb.noBanco(kEntidades).first(), QStringLiteral("1|1|"));
        QCOMPARE(amb.auditoria(), QStringList());
        QCOMPARE(j.DBGrid1->model()->index(0, 2).data().toString(), QStringLiteral("020101"));
        QCOMPARE(j.DBGrid1->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
    }
};

QTEST_MAIN(TstUEntidadeCODLO)
#include "tst_UEntidadeCODLO.moc"
