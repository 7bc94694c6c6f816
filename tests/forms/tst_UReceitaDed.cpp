/*
 * Tests TFrmReceitaDed, the window that links this client's revenue deductions to the court's
 * revenue codes, which it reads from a data packet file whose path the constructor receives.
 * GravaCodigos writes that file with four codes. The tests then read the grid, open the code list
 * TFrmListaReceitaDeducao with F2 or DBGrid1F2, and read RECORC_DEDUCOES back through kDeducoes.
 * Other cases cover a database constraint that refuses the save, a missing code file and files
 * that are not usable code lists. cleanup clears the main window's registrations after every test.
 */
#include "Aparencia.h"
#include "Intercept.Tclientdataset.h"
#include "TestModais.h"
#include "TestParametros.h"
#include "UListaReceitaDeducao.h"
#include "UPrincipalMIRVA2018.h"
#include "UReceitaDed.h"

#include <QBrush>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace {
// Rows come back as DB|FICHA|COD_TCE, ordered so that both clients' rows compare in a fixed order.
const QString kDeducoes = QStringLiteral("SELECT DB, FICHA, COD_TCE FROM RECORC_DEDUCOES ORDER BY DB, FICHA");

// The court's revenue codes as the suite keeps them: a data packet file.
QString GravaCodigos(const QString& pasta)
{
    TClientDataSet cds;
    cds.AddField(QStringLiteral("CODIGO"), TFieldType::ftString, 30);
    cds.AddField(QStringLiteral("DESCRICAO"), TFieldType::ftString, 256);
    cds.AddField(QStringLiteral("TIPO"), TFieldType::ftString, 10);
    cds.AddField(QStringLiteral("NIVEL"), TFieldType::ftString, 10);
    cds.CreateDataSet();
    // AppendRecord values follow the AddField order: code, description, type, level. 9171000000 is
    // the only "S" row, the one the list refuses.
    cds.AppendRecord({QStringLiteral("9172150101"), QStringLiteral("DEDUÇÃO DO FPM"), QStringLiteral("A"), QStringLiteral("5")});
    cds.AppendRecord({QStringLiteral("9171000000"), QStringLiteral("DEDUÇÕES DO IPTU"), QStringLiteral("S"), QStringLiteral("4")});
    // The one code not starting with 917, so the list must leave it out (see the offered codes
    // below).
    cds.AppendRecord({QStringLiteral("8100000000"), QStringLiteral("OUTRA RECEITA"), QStringLiteral("A"), QStringLiteral("5")});
    cds.AppendRecord({QStringLiteral("9171112010"), QStringLiteral("DEDUÇÃO DO IPTU"), QStringLiteral("A"), QStringLiteral("5")});
    // The fixed name MIRVA_RECEITAS_2013.XML is also the name arquivoDeCodigosInvalido overwrites.
    const QString arquivo = pasta + QStringLiteral("/MIRVA_RECEITAS_2013.XML");
    cds.SaveToFile(arquivo);
    return arquivo;
}

QColor Fundo(const QAbstractItemModel* m, int linha, int coluna)
{
    // A cell with no background role gives a default QBrush, whose colour is black.
    return m->index(linha, coluna).data(Qt::BackgroundRole).value<QBrush>().color();
}
} // namespace

class TstUReceitaDed : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TFrmPrincipalMIRVA::LimpaRegistros(); }

    void comandoFicaOculto()
    {
        TFrmPrincipalMIRVA w;
        auto* botao = w.findChild<QToolButton*>(QStringLiteral("spDeducao"));
        // isVisibleTo is used because w is never shown: the button exists but is hidden.
        QVERIFY(botao && !botao->isVisibleTo(&w));
    }

    // The deductions of this client referring to "9510" on valid budget
    // revenue, the missing or unknown court codes in light red, the "917"
    // codes offered, a synthetic one refused, an analytic one saved on every
    // line of the deduction.
    void relacionaCodigo()
    {
        AmbienteParametros amb;
        const QString arquivo = GravaCodigos(amb.exeDir.path());
        TFrmReceitaDed j(nullptr, arquivo);
        j.show();
        QAbstractItemModel* g = j.DBGrid1->model();
        // Three deductions of this client: 172150101 once and 411120101 on two fichas.
        QCOMPARE(Coluna(g, 0), (QStringList{"172150101", "411120101", "411120101"}));
        QCOMPARE(Titulos(g), (QStringList{"Receita", "Descrição", "Tipo", "Nível", "Código TCE"}));
        // With row 1 current, its first cell is checked for red below.
        j.DBGrid1->setCurrentIndex(g->index(1, 0));
        QCOMPARE(Fundo(g, 2, 4), Aparencia::CorDoSistema(8421631));
        QVERIFY(Fundo(g, 0, 4) != Aparencia::CorDoSistema(8421631)); // "9.1.7..." is checked by its digits
        QCOMPARE(Fundo(g, 1, 0), QColor(Qt::red));

        QStringList oferecidos;
        QString rotulo;
        // The callback first picks row 0, the synthetic 9171000000, and the list stays open after
        // the refusal; it then picks row 1, the analytic 9171112010, which is accepted.
        QuandoModalAbrir([&](QWidget* m) {
            auto* lista = qobject_cast<TFrmListaReceitaDeducao*>(m);
            QVERIFY(lista);
            oferecidos = Coluna(lista->DBGrid1->model(), 0);
            rotulo = lista->lblReceita->text();
            lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(0, 0));
            lista->BtnOk->click();
            QVERIFY(lista->isVisible());
            lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(1, 0));
            lista->BtnOk->click();
        });
        // F2 on row 1 (411120101) opens the list labelled "411120101 - IPTU".
        QTest::keyClick(j.DBGrid1, Qt::Key_F2);

        // Only the three 917 codes are offered, in code order, and 8100000000 is left out.
        QCOMPARE(oferecidos, (QStringList{"9171000000", "9171112010", "9172150101"}));
        QCOMPARE(rotulo, QStringLiteral("411120101 - IPTU"));
        QCOMPARE(amb.ui.texts(), QStringList{QStringLiteral("Conta Sintética não pode ser Relacionada!")});
        // Fichas 20 and 21 are the grid's two 411120101 rows, and both get the code. Ficha 22
        // keeps its dotted code. 23 and 25 are not in the grid and stay empty, as does DB 2's 24.
        QCOMPARE(amb.noBanco(kDeducoes), (QStringList{"1|20|9171112010", "1|21|9171112010", "1|22|9.1.7.2.1.5.0.1.0.1",
                                                       "1|23|", "1|25|", "2|24|"}));
        QCOMPARE(Coluna(g, 4), (QStringList{"9.1.7.2.1.5.0.1.0.1", "9171112010", "9171112010"}));
    }

    void gravacaoRecusada()
    {
        AmbienteParametros amb(QStringLiteral(
            "ALTER TABLE RECORC_DEDUCOES ADD CONSTRAINT CK_DEDUCAO_TESTE CHECK (COD_TCE IS NULL OR COD_TCE <> '9171112010');"));
        TFrmReceitaDed j(nullptr, GravaCodigos(amb.exeDir.path()));
        j.show();
        j.DBGrid1->setCurrentIndex(j.DBGrid1->model()->index(1, 4));
        QuandoModalAbrir([](QWidget* m) {
            auto* lista = qobject_cast<TFrmListaReceitaDeducao*>(m);
            QVERIFY(lista);
            lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(1, 0));
            lista->BtnOk->click();
        });
        j.DBGrid1F2();
        // A single box reports the refused save.
        QCOMPARE(amb.ui.boxes.size(), size_t(1));
        // Ficha 20 is still empty in the database, so nothing was written.
        QCOMPARE(amb.noBanco(kDeducoes).first(), QStringLiteral("1|20|"));
        // The grid keeps the chosen code that the database refused, and its row header shows "*".
        QCOMPARE(j.DBGrid1->model()->index(1, 4).data().toString(), QStringLiteral("9171112010"));
        QCOMPARE(j.DBGrid1->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));
        // No transaction is left open after the failure.
        QVERIFY(!amb.dm.Conexao.InTransaction());
    }

    // Without the code file the deductions still show; the error is reported.
    void semArquivoDeCodigos()
    {
        AmbienteParametros amb;
        TFrmReceitaDed j(nullptr, amb.exeDir.path() + QStringLiteral("/NAO_EXISTE.XML"));
        j.show();
        QCOMPARE(j.DBGrid1->model()->rowCount(), 3);
        // The missing file is reported once, while the three deductions still load.
        QCOMPARE(amb.ui.boxes.size(), size_t(1));
        // No file to check against: a stored code is taken as it is.
        j.DBGrid1->setCurrentIndex(j.DBGrid1->model()->index(2, 0));
        QCOMPARE(Fundo(j.DBGrid1->model(), 0, 4), Aparencia::CorDoSistema(12639424));
    }

    // A code file that cannot be used is reported with its name and what is
    // wrong with it, never as a fault of the database's structure; the
    // deductions still show.
    void arquivoDeCodigosInvalido()
    {
        AmbienteParametros amb;
        const QString arquivo = amb.exeDir.path() + QStringLiteral("/MIRVA_RECEITAS_2013.XML");
        // semCampo builds a packet with the four fields minus the one named; strcmp compares the C
        // strings.
        auto semCampo = [](const char* fora) {
            TClientDataSet cds;
            for (const char* campo : {"CODIGO", "DESCRICAO", "TIPO", "NIVEL"})
                if (std::strcmp(campo, fora) != 0)
                    cds.AddField(QString::fromLatin1(campo), TFieldType::ftString, 30);
            cds.CreateDataSet();
            return cds.SaveToBytes();
        };
        TClientDataSet numerico;
        // CODIGO as an integer field, to reach the text-type check.
        numerico.AddField(QStringLiteral("CODIGO"), TFieldType::ftInteger);
        for (const char* campo : {"DESCRICAO", "TIPO", "NIVEL"})
            numerico.AddField(QString::fromLatin1(campo), TFieldType::ftString, 30);
        numerico.CreateDataSet();
        const QString inicio = QStringLiteral("O arquivo de códigos de receita ") + arquivo;
        // The four contents are plain text, a truncated packet header, a packet without TIPO and a
        // packet with a numeric CODIGO. The two read failures are matched only up to the colon,
        // because the reason that follows is not checked.
        const std::pair<QByteArray, QString> casos[] = {
            {QByteArray("isto não é um pacote de dados"), inicio + QStringLiteral(" não pôde ser lido: ")},
            {QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"), inicio + QStringLiteral(" não pôde ser lido: ")},
            {semCampo("TIPO"), inicio + QStringLiteral(" não tem o campo TIPO: não é um arquivo de códigos de receita.")},
            {numerico.SaveToBytes(), inicio + QStringLiteral(" tem o campo CODIGO com um tipo que não é texto: não é um "
                                                             "arquivo de códigos de receita.")},
        };
        // Each case overwrites the same file and builds a fresh window. Clearing the boxes makes
        // that case's message the first one.
        for (const auto& [conteudo, esperado] : casos) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
            f.close();
            amb.ui.boxes.clear();
            TFrmReceitaDed j(nullptr, arquivo);
            j.show();
            QCOMPARE(j.DBGrid1->model()->rowCount(), 3);
            QCOMPARE(amb.ui.boxes.size(), size_t(1));
            const QString texto = amb.ui.texts().first();
            // contains rather than equality, since the full text carries a prefix such as the one
            // compared whole at the end.
            QVERIFY2(texto.contains(esperado), qPrintable(texto));
        }
        // With the file gone, the whole message is compared, including its "\r" separator.
        QVERIFY(QFile::remove(arquivo));
        amb.ui.boxes.clear();
        TFrmReceitaDed j(nullptr, arquivo);
        j.show();
        QCOMPARE(amb.ui.texts(), QStringList{QStringLiteral("O seguinte erro ocorreu...\rErro:") + inicio +
                                             QStringLiteral(" não foi encontrado.")});
    }
};

QTEST_MAIN(TstUReceitaDed)
#include "tst_UReceitaDed.moc"
