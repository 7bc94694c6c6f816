// The program on a single-client database of an older exercise, from before
// the partitions (no partition table, no partition column, an older script
// number): the session starts, every parameter window opens and the
// generator window runs a remittance, with no statement naming what the
// database lacks.
#include "BaseSemParticao.h"
#include "Intercept.Tclientdataset.h"
#include "Programa.h"
#include "RecordingUi.h"
#include "Settings.h"
#include "TestDatabase.h"
#include "TestInstalacao.h"
#include "TestModais.h"
#include "UPrincipalMIRVA2018.h"
#include "uGerador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The generator fixture's client moved to the exercise 2019, without the
// partition structure, as the installation's database.
void BaseDe2019(const TestInstalacao& inst)
{
    // What the windows read besides: the columns and procedures of the printed reports.
    InstalaBaseSemParticao(inst, {"gerador2025/dados", "gerador2025/verificacoes", "gerador2025/catalogo", "relatorios/esquema"},
                           2019);
}
} // namespace

class TstBaseSemParticao : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstalacao> inst;
    std::unique_ptr<RecordingUi> ui;
    std::unique_ptr<TPrograma> programa;

private slots:
    void init()
    {
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
        inst = std::make_unique<TestInstalacao>(QString(), QStringLiteral("2019"));
        BaseDe2019(*inst);
        ui = std::make_unique<RecordingUi>();
        programa = std::make_unique<TPrograma>();
        QVERIFY(programa->Inicia());
        QVERIFY2(ui->boxes.empty(), qPrintable(ui->texts().join(u'\n')));
    }

    void cleanup()
    {
        programa.reset();
        ui.reset();
        inst.reset();
        Settings::ResetDeveloperFlagsForTests();
    }

    // The session takes the database's one client, with no partition.
    void sessionStartsOnTheOnlyClient()
    {
        QCOMPARE(programa->principal->Exerc->text(), QStringLiteral("Ex: 2019"));
        QVERIFY(!programa->principal->Scliente->text().isEmpty());
        QVERIFY(programa->dm.CadCli);
        QCOMPARE(programa->dm.CadCli->DB(), -1);
        QCOMPARE(programa->dm.CadCli->FiltraDB(QStringLiteral("A"), QStringLiteral("AND")), QString());
    }

    // Every parameter and report window of the side bar opens without an error.
    void everyParameterWindowOpens()
    {
        for (const QString& botao : BotoesModais()) {
            FechaModais modais;
            programa->principal->AbreModal(botao);
            QVERIFY2(ui->boxes.empty(), qPrintable(botao + QStringLiteral(": ") + ui->texts().join(u'\n')));
            QVERIFY2(!modais.classes.isEmpty(), qPrintable(botao));
        }
    }

    // The window of the older layouts runs the oldest generator to its end.
    void generatorWindowRunsARemittance()
    {
        TFrmGerador w;
        w.show();
        QCOMPARE(w.EraAtual(), QStringLiteral("antigo"));
        QTemporaryDir saida;
        w.CbRef->setCurrentIndex(2);
        w.EdtLocal->setText(saida.path() + QLatin1Char('/'));
        w.CbEnt->setCurrentIndex(w.CbEnt->findData(1));
        QVERIFY(w.CbEnt->currentIndex() >= 0);
        w.CkTodos->setChecked(false);
        w.CkTodosClick();
        // Files of every kind of query: catalogue, registers, revenue, budget changes.
        const QStringList arquivos{QStringLiteral("Credor.xml"), QStringLiteral("DecretoAlteracaoOrcamentaria.xml"),
                                   QStringLiteral("InfoRemessa.xml"), QStringLiteral("Orgao.xml"),
                                   QStringLiteral("Receita.xml"), QStringLiteral("RecursoVinculado.xml"),
                                   QStringLiteral("UnidadeOrcamentaria.xml")};
        for (const QString& nome : arquivos)
            w.CheckXML->findItems(nome, Qt::MatchFixedString).front()->setCheckState(Qt::Checked);
        FechaModais modais;
        w.BtnGerarClick();
        QVERIFY(!w.Gerando());
        QVERIFY2(!w.Gerador()->GetParar(), qPrintable(ui->texts().join(u'\n')));
        QCOMPARE(w.Gerador()->GetPathXML(), saida.path() + QStringLiteral("/BIM022019/"));
        QCOMPARE(QDir(w.Gerador()->GetPathXML()).entryList(QDir::Files, QDir::Name), arquivos);
        QCOMPARE(w.DBGrid1->rowCount(), arquivos.size());
    }
};

QTEST_MAIN(TstBaseSemParticao)
#include "tst_BaseSemParticao.moc"
