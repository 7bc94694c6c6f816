/*
 * Drives TPortaGeracaoQt's wait window and its error list and report windows without a real
 * generation. MostraAguarde creates or reshapes the shared frmAguardeVista, PosicaoAguarde moves
 * its bar, and FechaAguarde destroys it and clears the pointer. Modal windows are answered through
 * QuandoModalAbrir handlers registered before each call that opens one.
 */
#include "Intercept.Tclientdataset.h"
#include "PortaGeracaoQt.h"
#include "TabelasGeracao.h"
#include "TestModais.h"
#include "UAguardeVista.h"
#include "UErros.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include <functional>

class TstPortaGeracaoQt : public QObject {
    Q_OBJECT
private slots:
    void aguardeDosConstrutores()
    {
        // Each MostraAguarde below reuses the visible wait window with a new caption, tag and
        // maximum.
        TPortaGeracaoQt porta;
        // A carriage return breaks the caption into two lines.
        porta.MostraAguarde(QStringLiteral("Aguarde\rPode Demorar!"));
        // frmAguardeVista is the shared pointer that the port sets on show and clears on close.
        QVERIFY(frmAguardeVista && frmAguardeVista->isVisible());
        QCOMPARE(frmAguardeVista->lblCaption->text(), QStringLiteral("Aguarde\nPode Demorar!"));
        QCOMPARE(frmAguardeVista->Tag(), 0);
        QVERIFY(!frmAguardeVista->Progress->isVisible());

        // Tag 99 with a maximum: the bar from 0, advanced by the builder.
        porta.MostraAguarde(QStringLiteral("Aguarde, Atualizando Sequência para o XML..."), TfrmAguardeVista::kTagProgresso, 1500);
        QVERIFY(frmAguardeVista && frmAguardeVista->isVisible());
        QCOMPARE(frmAguardeVista->Tag(), TfrmAguardeVista::kTagProgresso);
        QVERIFY(frmAguardeVista->Progress->isVisible());
        QCOMPARE(frmAguardeVista->Progress->maximum(), 1500);
        QCOMPARE(frmAguardeVista->Progress->value(), 0);
        QCOMPARE(frmAguardeVista->lblCaption->text(), QStringLiteral("Aguarde..."));
        // The bar moves to the given position: 10 out of a maximum of 1500.
        porta.PosicaoAguarde(10);
        QCOMPARE(frmAguardeVista->Progress->value(), 10);
        porta.RepintaAguarde();

        // A single step shows no bar.
        porta.MostraAguarde(QString(), TfrmAguardeVista::kTagProgresso, 1);
        QVERIFY(!frmAguardeVista->Progress->isVisible());

        porta.FechaAguarde();
        // Closing clears the pointer and restores the cursor, leaving no override cursor.
        QCOMPARE(frmAguardeVista, nullptr);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        porta.FechaAguarde(); // closing twice is harmless
        porta.PosicaoAguarde(1); // and so is advancing a closed window
    }

    void listaERelatorioDoLog()
    {
        TPortaGeracaoQt porta;
        QStringList vistas;
        // Copies the listed lines while the list is open, then closes it so MostraListaErros
        // returns.
        QuandoModalAbrir([&](QWidget* modal) {
            vistas = FrmErros->Linhas();
            modal->close();
        });
        // The empty string stays as an empty line rather than being dropped.
        porta.MostraListaErros({QStringLiteral("linha 1"), QString()});
        QCOMPARE(vistas, (QStringList{"linha 1", ""}));

        TClientDataSet log;
        // The log dataset must be declared before CreateDataSet. Each appended record gives file,
        // kind and two more fields in declaration order.
        DeclaraCdsLog(log);
        log.CreateDataSet();
        log.AppendRecord({"Orgao.xml", "Impeditivo", "p", "c"});
        QString titulo;
        QuandoModalAbrir([&](QWidget* modal) {
            // Only the report preview's title is read. Any other modal is just closed.
            if (auto* preview = qobject_cast<TPreviewRelatorio*>(modal))
                titulo = preview->Relatorio().titulo;
            modal->close();
        });
        porta.ImprimeRelatorio(TRelatorioGeracao::LogErros, log);
        QCOMPARE(titulo, QStringLiteral("Log de Erros da Geração de Arquivos do TCE/TO"));
    }
};

QTEST_MAIN(TstPortaGeracaoQt)
#include "tst_PortaGeracaoQt.moc"
