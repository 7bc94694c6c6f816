// The program on a database without the court's resource table
// (TCEAL_VINCULO), which only the 2021 layout reads: the main window opens
// on any exercise without a word, and a 2021 run that needs the table stops
// saying in Portuguese which table the database lacks.
#include "BaseSemParticao.h"
#include "Intercept.Tclientdataset.h"
#include "Programa.h"
#include "RecordingUi.h"
#include "Settings.h"
#include "TestDatabase.h"
#include "TestInstalacao.h"
#include "TestModais.h"
#include "UPrincipalMIRVA2018.h"
#include "uAppException.h"
#include "uGerador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The generator fixture's client moved to the exercise `ano` (from 2025),
// without the partition structure and without TCEAL_VINCULO, as the
// installation's database, with the court's revenue codes a run reads.
void BaseSemVinculo(const TestInstalacao& inst, int ano)
{
    InstalaBaseSemParticao(inst, {"gerador2025/dados", "gerador2025/verificacoes", "gerador2025/catalogo"}, ano,
                           QStringLiteral(" DROP TABLE TCEAL_VINCULO;"));
}
} // namespace

class TstBaseSemVinculo : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
    }

    void cleanup() { Settings::ResetDeveloperFlagsForTests(); }

    // The first showing leaves the missing table alone: the program starts on
    // an exercise of any layout with no box.
    void mainWindowOpensOnEveryLayout()
    {
        for (const int ano : {2021, 2026}) {
            const QString exercicio = QString::number(ano);
            TestInstalacao inst(QString(), exercicio);
            BaseSemVinculo(inst, ano);
            RecordingUi ui;
            TPrograma programa;
            QVERIFY2(programa.Inicia(), qPrintable(exercicio + QLatin1Char(' ') + ui.texts().join(u'\n')));
            QVERIFY2(ui.boxes.empty(), qPrintable(ui.texts().join(u'\n')));
            QCOMPARE(programa.principal->Exerc->text(), QStringLiteral("Ex: ") + exercicio);
            QVERIFY(!programa.principal->Scliente->text().isEmpty());
        }
    }

    // A 2021 run reaches the resource file and stops there: the box names the
    // table in Portuguese with the engine's text as its detail, the log row
    // says the same, and the file before it is written.
    void runOf2021StopsNamingTheTable()
    {
        TestInstalacao inst(QString(), QStringLiteral("2021"));
        BaseSemVinculo(inst, 2021);
        RecordingUi ui;
        TPrograma programa;
        QVERIFY(programa.Inicia());
        TFrmGerador w;
        w.show();
        QTemporaryDir saida;
        w.CbRef->setCurrentIndex(4);
        QCOMPARE(w.EraAtual(), QStringLiteral("2021"));
        w.EdtLocal->setText(saida.path() + QLatin1Char('/'));
        w.CbEnt->setCurrentIndex(w.CbEnt->findData(1));
        QVERIFY(w.CbEnt->currentIndex() >= 0);
        w.CkTodos->setChecked(false);
        w.CkTodosClick();
        for (const char* nome : {"Orgao.xml", "RecursoVinculado.xml"})
            w.CheckXML->findItems(QLatin1String(nome), Qt::MatchFixedString).front()->setCheckState(Qt::Checked);
        FechaModais modais;
        // What the event loop does with an error a command lets through.
        try {
            w.BtnGerarClick();
            QFAIL("the run did not stop");
        } catch (...) {
            HandleException(std::current_exception());
        }
        QCOMPARE(ui.boxes.size(), size_t(1));
        const TMessageBox& caixa = ui.boxes.front();
        QVERIFY2(caixa.Text.startsWith(
                     QStringLiteral("A Tabela \"TCEAL_VINCULO\" não foi encontrada no banco de dados !! \rAtualize a "
                                    "estrutura dos arquivos!!!\r")),
                 qPrintable(caixa.Text));
        QCOMPARE(caixa.Caption, QStringLiteral("ERRO DE ESTRUTURA"));
        QVERIFY2(caixa.Detalhe.contains(QStringLiteral("Table unknown")) && caixa.Detalhe.contains(QStringLiteral("TCEAL_VINCULO")),
                 qPrintable(caixa.Detalhe));

        TClientDataSet log;
        log.LoadFromFile(inst.exeDir + QStringLiteral("LOG_MIRVA.XML"));
        log.Open();
        log.Last();
        QVERIFY2(log.FieldByName(QStringLiteral("PROBLEMA"))
                     .AsString()
                     .startsWith(QStringLiteral("A geração foi interrompida no arquivo RecursoVinculado.xml: a tabela "
                                                "\"TCEAL_VINCULO\" não foi encontrada no banco de dados.")),
                 qPrintable(log.FieldByName(QStringLiteral("PROBLEMA")).AsString()));
        QCOMPARE(QDir(saida.path() + QStringLiteral("/BIM042021/")).entryList(QDir::Files), QStringList{QStringLiteral("Orgao.xml")});
    }
};

QTEST_MAIN(TstBaseSemVinculo)
#include "tst_BaseSemVinculo.moc"
