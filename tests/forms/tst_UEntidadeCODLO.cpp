/*
 * Tests the window that gives each entity of TABEMPRESA a unit, stored in CODLO_TCE. The unit is
 * picked with F2 through the unit picker. The tests open the window from the side bar, make the
 * database refuse a value, and, in the demo installation, choose a unit before generating a full
 * set of XML files. EscolheUnidade queues the picker's answer before the F2 that opens it and can
 * copy the offered rows as "col0|col1|col2". The database is read through kEntidades and the audit
 * rows through amb.auditoria.
 */
#include "Aparencia.h"
#include "TestModais.h"
#include "TestParametros.h"
#include "UEntidadeCODLO.h"
#include "ULocOrgaoUnidade.h"
#include "Programa.h"
#include "Settings.h"
#include "TestInstalacao.h"
#include "UPrincipalMIRVA2018.h"
#include "uGerador2025.h"

#include <QBrush>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
// Each row reads "DB|EMPRESA|CODLO_TCE"; the last field is empty when no unit is stored.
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
        // If linha is past the last row, the current row is left as it is and OK is still clicked;
        // an empty picker is confirmed the same way.
        if (linha < loc->DBGrid1->model()->rowCount())
            loc->DBGrid1->setCurrentIndex(loc->DBGrid1->model()->index(linha, 0));
        loc->BtnOk->click();
    });
}
} // namespace

class TstUEntidadeCODLO : public QObject {
    Q_OBJECT
private slots:
    // Calls TFrmPrincipalMIRVA::LimpaRegistros after every test function.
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
        // The window opens modally from the side bar, so the whole session runs in this callback
        // and copies its results out.
        QuandoModalAbrir([&](QWidget* m) {
            auto* j = qobject_cast<TFEntidadeCODLO*>(m);
            QVERIFY(j);
            QAbstractItemModel* g = j->DBGrid1->model();
            empresas = Coluna(g, 0);
            unidades = Coluna(g, 3);
            titulos = Titulos(g);
            // Row 0's unit cell is read before any choice; it is not editable, so this test sets
            // units through F2.
            semUnidade = g->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color();
            editavel = g->flags(g->index(0, 2)) & Qt::ItemIsEditable;

            // F2 on entity 1 offers two units, and row 1 is chosen. Its first two columns, 02 and
            // 0201, are stored together as "020201".
            EscolheUnidade(1, &oferecidas);
            j->DBGrid1->setCurrentIndex(g->index(0, 2));
            QTest::keyClick(j->DBGrid1, Qt::Key_F2);
            // Entity 2's picker is cancelled, so its stored 010101 stays.
            EscolheUnidade(-1);
            j->DBGrid1->setCurrentIndex(g->index(1, 2));
            QTest::keyClick(j->DBGrid1, Qt::Key_F2);
            // Entity 3 has no budget lines: its picker is empty, OK is clicked anyway, and its
            // 999999 stays.
            EscolheUnidade(0, &nenhuma);
            j->DBGrid1->setCurrentIndex(g->index(2, 2));
            QTest::keyClick(j->DBGrid1, Qt::Key_F2);
            // After the choice, row 0's description column reads "SECRETARIA DE SAÚDE"; it is
            // appended to the captured column.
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
        // Only entity 1 of DB 1 changes. The DB 2 row is in the table but not among the three
        // entities listed.
        QCOMPARE(amb.noBanco(kEntidades), (QStringList{"1|1|020201", "1|2|010101", "1|3|999999", "2|1|"}));
        QCOMPARE(amb.ui.boxes.size(), size_t(0));
        const QStringList auditoria = amb.auditoria();
        // Exactly one audit row is written, showing the empty old value as "Em branco" next to the
        // new one.
        QCOMPARE(auditoria.size(), 1);
        QVERIFY2(auditoria[0].startsWith(QStringLiteral("ALTEROU|TABEMPRESA|")), qPrintable(auditoria[0]));
        QVERIFY2(auditoria[0].contains(QStringLiteral("CODLO_TCE -> Old=Em branco -> New=020201\r\n")), qPrintable(auditoria[0]));
    }

    // The database refuses the unit: the save-error routine words it, nothing
    // is written or audited, and the entity shows its stored unit again; the
    // next choice, for another entity, is saved on its own.
    void gravacaoRecusada()
    {
        // The constraint refuses 020101, the unit in row 0 of entity 1's picker. The inserted
        // budget line gives entity 2 the unit 02/0201, which is the second choice below.
        AmbienteParametros amb(QStringLiteral(
            "ALTER TABLE TABEMPRESA ADD CONSTRAINT CK_EMPRESA_TESTE CHECK (CODLO_TCE IS NULL OR CODLO_TCE <> '020101');\n"
            "INSERT INTO DESDIS (DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA) VALUES (1, 5, 2, '02', '02', '01', 'N');"));
        TFEntidadeCODLO j;
        j.show();
        EscolheUnidade(0);
        // DBGrid1F2 is called directly and acts on the current row, here row 0.
        j.DBGrid1F2();
        QCOMPARE(amb.ui.boxes.size(), size_t(1));
        QVERIFY2(amb.ui.boxes[0].Text.startsWith(QStringLiteral("Ocorreram Problemas...\r")), qPrintable(amb.ui.boxes[0].Text));
        QCOMPARE(amb.ui.boxes[0].Caption, QStringLiteral("Erro"));
        QCOMPARE(amb.noBanco(kEntidades).first(), QStringLiteral("1|1|"));
        QCOMPARE(amb.auditoria(), QStringList());
        // The cell shows its stored empty value again, and the row has no pending mark.
        QCOMPARE(j.DBGrid1->model()->index(0, 2).data().toString(), QString());
        QCOMPARE(j.DBGrid1->model()->headerData(0, Qt::Vertical).toString(), QString());

        j.DBGrid1->setCurrentIndex(j.DBGrid1->model()->index(1, 2));
        EscolheUnidade(1);
        j.DBGrid1F2();
        // Still one box: the second choice adds no message, stores 020201 for entity 2 and writes
        // one audit row.
        QCOMPARE(amb.ui.boxes.size(), size_t(1));
        QCOMPARE(amb.noBanco(kEntidades).mid(0, 2), (QStringList{"1|1|", "1|2|020201"}));
        QCOMPARE(amb.auditoria().size(), 1);
    }

    // The demo as a new user tries it: a default unit picked in
    // "Org/Unid. Receitas" for the first entity, then the whole March
    // remittance generated for that entity.
    void demoGeraDepoisDaEscolha()
    {
        // The developer flags are reset after the inner block, so the installation and program
        // objects are destroyed while the flags are still set.
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
        {
            TestInstalacao inst;
            // The three fixture scripts run in this order, as one script.
            inst.Exec(LeFixture(QStringLiteral("demo-data.sql")) + QLatin1Char('\n') +
                      LeFixture(QStringLiteral("relatorios/esquema.sql")) + QLatin1Char('\n') +
                      LeFixture(QStringLiteral("relatorios/demo.sql")));
            const QString davadi = inst.dir.filePath(QStringLiteral("dados/DAVADI/"));
            QVERIFY(QDir().mkpath(davadi));
            // A receipts file whose content is an empty DATAPACKET is written under dados/DAVADI
            // before the program starts.
            QFile receitas(davadi + QStringLiteral("MIRVA_RECEITAS_2013.XML"));
            QVERIFY(receitas.open(QIODevice::WriteOnly) && receitas.write("<DATAPACKET/>") > 0);
            receitas.close();
            RecordingUi ui;
            TPrograma programa;
            // The program must start. RecordingUi collects every message shown from here on.
            QVERIFY(programa.Inicia());

            QStringList oferecidas;
            QuandoModalAbrir([&](QWidget* m) {
                auto* j = qobject_cast<TFEntidadeCODLO*>(m);
                QVERIFY(j);
                j->DBGrid1->setCurrentIndex(j->DBGrid1->model()->index(0, 2));
                EscolheUnidade(1, &oferecidas);
                QTest::keyClick(j->DBGrid1, Qt::Key_F2);
                j->BtnVoltar->click();
            });
            programa.principal->findChild<QToolButton*>(QStringLiteral("spOrgao"))->click();
            // The demo's entity 1 offers two units, and row 1 is stored.
            QCOMPARE(oferecidas, (QStringList{"01|0201|SECRETARIA DE ADMINISTRAÇÃO E FINANÇAS",
                                              "01|0202|SECRETARIA DE OBRAS E URBANISMO"}));
            QCOMPARE(ui.texts(), QStringList());

            // SpeedButton3Click must leave the generator as the active child window.
            programa.principal->SpeedButton3Click();
            auto* gerador = qobject_cast<TFrmGerador2025*>(programa.principal->ActiveChild());
            QVERIFY(gerador);
            QTemporaryDir saida;
            gerador->CbRef->setCurrentIndex(3);
            // The output goes to a temporary directory, passed with a trailing slash. The entity
            // is chosen by its item data 1, not by its index.
            gerador->EdtLocal->setText(saida.path() + QLatin1Char('/'));
            gerador->CbEnt->setCurrentIndex(gerador->CbEnt->findData(1));
            QVERIFY(gerador->CkTodos->isChecked());
            {
                // FechaModais exists only around BtnGerarClick, so it acts on the generation
                // alone.
                FechaModais modais;
                gerador->BtnGerarClick();
            }
            // With a unit now chosen, the generation must not report the "Orgão/Unidade das
            // Receitas" parameter error.
            QVERIFY2(!ui.texts().contains(QStringLiteral(
                         "Parâmetros para Orgão/Unidade das Receitas Incorreto, Preencha em Parâmetros!")),
                     qPrintable(ui.texts().join(QLatin1Char('|'))));
            QVERIFY(gerador->Gerador() && !gerador->Gerador()->GetParar());
            // The run was not stopped and wrote 30 XML files, which match the 30 rows in the
            // generator's grid.
            QCOMPARE(QDir(gerador->Gerador()->GetPathXML()).entryList({QStringLiteral("*.xml")}, QDir::Files).size(),
                     30);
            QCOMPARE(gerador->DBGrid1->rowCount(), 30);
        }
        Settings::ResetDeveloperFlagsForTests();
    }
};

QTEST_MAIN(TstUEntidadeCODLO)
#include "tst_UEntidadeCODLO.moc"
