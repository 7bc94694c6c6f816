// The windows as a new user first sees them on the demo database: grid
// columns that show their titles and cells whole, command pictures that stand
// out from their buttons, the liquidation filters' masks and dates, and the
// default-unit grid's painting.
#include "Aparencia.h"
#include "TestModais.h"
#include "TestParametros.h"
#include "UCadSubGrupo.h"
#include "UCadVinculo.h"
#include "UContaBancaria.h"
#include "UEntidadeCODLO.h"
#include "UExtra.h"
#include "UFormBase.h"
#include "ULiqTCE.h"
#include "UPublicacao.h"
#include "UReceitaDed.h"
#include "UUnidOrc.h"
#include "UVinculo.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Columns of the window's grids that cut their title or a cell, as
// "window.grid: title (width < needed)"; also a grid whose columns leave
// part of it empty.
QStringList ColunasCortadas(QWidget& janela)
{
    QStringList cortes;
    for (QTableView* g : janela.findChildren<QTableView*>()) {
        if (!g->isVisible() || !g->model())
            continue;
        const QAbstractItemView* vista = g;
        const QString nome = janela.objectName() + QLatin1Char('.') + g->objectName();
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const int precisa = std::max(g->horizontalHeader()->sectionSizeHint(c), vista->sizeHintForColumn(c));
            if (g->columnWidth(c) < precisa)
                cortes << QStringLiteral("%1: %2 (%3 < %4)")
                              .arg(nome, g->model()->headerData(c, Qt::Horizontal).toString())
                              .arg(g->columnWidth(c))
                              .arg(precisa);
        }
        if (g->horizontalHeader()->length() < g->viewport()->width())
            cortes << nome + QStringLiteral(": columns end before the grid does");
    }
    return cortes;
}

// Mean lightness (0 to 255) of the picture's drawn pixels.
int Claridade(const QIcon& icone)
{
    const QImage img = icone.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    qint64 soma = 0, pontos = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor cor = img.pixelColor(x, y);
            if (cor.alpha() < 128)
                continue;
            soma += cor.lightness();
            ++pontos;
        }
    return pontos ? int(soma / pontos) : 255;
}

// Within a few steps per channel: the style may shade the fill slightly.
bool Perto(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
           std::abs(a.blue() - b.blue()) <= 24;
}

QColor CorNoMeio(QTableView* g, const QModelIndex& i, int recuo = 0)
{
    const QImage img = g->viewport()->grab().toImage();
    const QRect r = g->visualRect(i);
    return img.pixelColor(recuo ? QPoint(r.right() - recuo, r.center().y()) : r.center());
}

} // namespace

class TstPrimeiraVista : public QObject {
    Q_OBJECT
private slots:
    // Every parameter window's grid on the demo rows: no column cuts its title
    // or its text ("CÂMARA MUNICIPAL DE SÃO VALÉRIO"), and the columns fill the grid.
    void colunasMostramTudo()
    {
        AmbienteParametros amb({}, true);
        const std::vector<std::function<QDialog*()>> janelas = {
            [] { return new TFrmUnidOrc; },     [] { return new TFrmContaBancaria; },
            [] { return new TFrmExtra; },       [] { return new TFEntidadeCODLO; },
            [] { return new TFrmPublicacao; },  [] { return new TFrmLiqTCE; },
            [] { return new TFrmCadVinculo; },  [] { return new TFrmVinculo; },
            [] { return new TFrmReceitaDed; },  [] { return new TFrmCadSubGrupo; },
        };
        QStringList cortes;
        int comLinhas = 0;
        for (const auto& cria : janelas) {
            std::unique_ptr<QDialog> j(cria());
            j->show();
            QVERIFY(QTest::qWaitForWindowExposed(j.get()));
            for (QTableView* g : j->findChildren<QTableView*>())
                if (g->isVisible() && g->model() && g->model()->rowCount() > 0)
                    ++comLinhas;
            cortes << ColunasCortadas(*j);
            // A narrower window keeps every column whole (the grid scrolls).
            j->resize(420, j->height());
            QCoreApplication::processEvents();
            for (const QString& c : ColunasCortadas(*j))
                if (!c.endsWith(QLatin1String("before the grid does")))
                    cortes << c;
        }
        QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(QLatin1Char('\n'))));
        QVERIFY(comLinhas >= 8);
    }

    // "Inserir", "Alterar", "Excluir" (and "Localizar", "Imprimir") are drawn
    // dark on their light buttons.
    void figurasDosBotoesEscuras()
    {
        TFormBase janela;
        for (QToolButton* b : {janela.BtnIncluir, janela.BtnAlterar, janela.BtnExcluir, janela.BtnLocalizar,
                               janela.BtnImprimir}) {
            const int figura = Claridade(b->icon());
            const int fundo = b->palette().color(QPalette::Button).lightness();
            QVERIFY2(figura < 110 && figura + 100 < fundo,
                     qPrintable(QStringLiteral("%1: %2 on %3").arg(b->text()).arg(figura).arg(fundo)));
        }
    }

    // The liquidation filters show "_" in their empty positions; an
    // installment's date at midnight shows as a plain date.
    void liquidacaoMascarasEDatas()
    {
        AmbienteParametros amb({}, true);
        TFrmLiqTCE j;
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QCOMPARE(j.edtFuncional->displayText(), QStringLiteral("__.___.____.____.____"));
        QCOMPARE(j.edtCategoria->displayText(), QStringLiteral("_._.__.__.__"));
        QCOMPARE(j.edtLocal->displayText(), QStringLiteral("______"));
        const QAbstractItemModel* m = j.DBGrid1->model();
        int coluna = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QLatin1String("Data Parcela"))
                coluna = c;
        QVERIFY(coluna >= 0);
        for (const QString& data : Coluna(m, coluna))
            QVERIFY2(!data.contains(QLatin1String("00:00:00")), qPrintable(data));
        QVERIFY(Coluna(m, coluna).contains(QStringLiteral("30/01/2026")));

        // The first digits of the functional code still filter by prefix.
        j.edtFuncional->setFocus();
        j.edtFuncional->setCursorPosition(0);
        QTest::keyClicks(j.edtFuncional, QStringLiteral("99"));
        QCOMPARE(j.edtFuncional->displayText(), QStringLiteral("99.___.____.____.____"));
        QCOMPARE(m->rowCount(), 0);
        j.edtFuncional->clear();
        QCOMPARE(m->rowCount(), 3);
    }

    // The unit cell of an entity without a unit is light red, and red while
    // selected; a selected cell with a unit takes the house's selection colour.
    void unidadeVaziaSelecionadaEmVermelho()
    {
        AmbienteParametros amb;
        TFEntidadeCODLO j;
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QTableView* g = j.DBGrid1;
        const QAbstractItemModel* m = g->model();
        QCOMPARE(m->index(0, 2).data().toString(), QString());
        QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("010101"));
        g->setCurrentIndex(m->index(1, 1));
        const auto confere = [](const QColor& vista, const QColor& esperada) {
            return Perto(vista, esperada) ? QString() : vista.name() + QStringLiteral(" instead of ") + esperada.name();
        };
        QCOMPARE(confere(CorNoMeio(g, m->index(0, 2)), Aparencia::CorDoSistema(8421631)), QString());
        g->setCurrentIndex(m->index(0, 2));
        QCOMPARE(confere(CorNoMeio(g, m->index(0, 2)), Qt::red), QString());
        g->setCurrentIndex(m->index(1, 2));
        QCOMPARE(confere(CorNoMeio(g, m->index(1, 2), 4), Aparencia::CorDoSistema(7124735)), QString());
    }
};

QTEST_MAIN(TstPrimeiraVista)
#include "tst_PrimeiraVista.moc"
