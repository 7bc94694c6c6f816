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
        TPortaGeracaoQt porta;
        porta.MostraAguarde(QStringLiteral("Aguarde\nPode Demorar!"));
        QVERIFY(frmAguardeVista && frmAguardeVista->isVisible());
        QCOMPARE(frmAguardeVista->lblCaption->text(), QStringLiteral("Aguarde\nPode Demorar!"));
        QVERIFY(!frmAguardeVista->Progress->isVisible());
        porta.MostraAguarde(QStringLiteral("Aguarde..."));
        porta.FechaAguarde();
        QCOMPARE(frmAguardeVista, nullptr);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        porta.FechaAguarde(); // closing twice is harmless
    }

    void listaERelatorioDoLog()
    {
        TPortaGeracaoQt porta;
        QStringList vistas;
        QuandoModalAbrir([&](QWidget* modal) {
            vistas = FrmErros->Linhas();
            modal->close();
        });
        porta.MostraListaErros({QStringLiteral("linha 1"), QString()});
        QCOMPARE(vistas, (QStringList{"linha 1", ""}));

        TClientDataSet log;
        DeclaraCdsLog(log);
        log.CreateDataSet();
        log.AppendRecord({"Orgao.xml", "Impeditivo", "p", "c"});
        QString titulo;
        QuandoModalAbrir([&](QWidget* modal) {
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
