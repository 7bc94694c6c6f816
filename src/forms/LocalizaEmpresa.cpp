/*
 * Builds the entity picker on the common look-up frame, over a read-only model of a query that is
 * filled at first showing. A click on a column header reorders the rows by that column. A
 * printable key typed in the grid jumps to the first name starting with it. Both run inside the
 * model's Recarrega so the view resets, and mostraAtual then puts the grid's current cell on the
 * dataset's cursor row.
 */
#include "LocalizaEmpresa.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "ConsultaLocaliza.h"
#include "ModeloDataSet.h"
#include "uAppException.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget* parent)
    : TJanelaLocaliza(QStringLiteral("FrmPesquisaEmpresa"), QStringLiteral("   PESQUISA DE ENTIDADES"),
                      QStringLiteral("lblCampo"), parent),
      cdsLocEmpresa(&DM->Conexao, QStringLiteral("cdsLocEmpresa"))
{
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    // Clearing these hints leaves the dialog without minimize, maximize or close buttons, so it
    // ends through OK, Cancel or Esc.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
    Rotulo->setVisible(false);
    modelo = new TModeloDataSet(cdsLocEmpresa, this);
    modelo->SetSomenteLeitura(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmPesquisaEmpresa::OrdenaPor);
    // The filter sees keys typed in the grid before the grid's own key handling does.
    DBGrid1->installEventFilter(this);
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa() { SetModelo(nullptr); }

void TFrmPesquisaEmpresa::FormShow()
{
    modelo->Recarrega([this] { ConsultaLocaliza::AbreEmpresas(cdsLocEmpresa, DM ? DM->CadCli.get() : nullptr); });
    modelo->SetColunas({{QStringLiteral("EMPRESA")}, {QStringLiteral("NOME")}});
    SetModelo(modelo);
}

void TFrmPesquisaEmpresa::mostraAtual()
{
    // RecNo counts from one, so RecNo 5 is row 4; zero or less means no current record and the
    // grid's cell is left alone. The current column is kept, or column 0 when there is none.
    if (cdsLocEmpresa.RecNo() > 0)
        DBGrid1->setCurrentIndex(modelo->index(cdsLocEmpresa.RecNo() - 1, qMax(0, DBGrid1->currentIndex().column())));
}

void TFrmPesquisaEmpresa::OrdenaPor(int coluna)
{
    if (!cdsLocEmpresa.Active() || coluna < 0 || coluna >= modelo->columnCount())
        return;
    QCoreApplication::processEvents();
    modelo->Recarrega([&] {
        cdsLocEmpresa.SetIndexFieldNames(modelo->Campo(coluna).FieldName());
        cdsLocEmpresa.First();
    });
    mostraAtual();
}

void TFrmPesquisaEmpresa::LocalizaInicial(const QString& letra)
{
    if (!cdsLocEmpresa.Active() || letra.isEmpty())
        return;
    modelo->Recarrega([&] {
        cdsLocEmpresa.SetIndexFieldNames(QStringLiteral("NOME"));
        // A partial, case-insensitive match: typing m finds the first name, in name order,
        // beginning with M or m.
        cdsLocEmpresa.Locate(QStringLiteral("NOME"), {TValue(letra)}, loCaseInsensitive | loPartialKey);
    });
    mostraAtual();
}

bool TFrmPesquisaEmpresa::eventFilter(QObject* alvo, QEvent* event)
{
    if (alvo == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString texto = k->text();
        // Only a single visible character counts; arrows give no text and Enter gives a
        // non-printing one, so they reach the grid as usual (Enter confirms).
        if (texto.size() == 1 && texto.at(0).isPrint() && !texto.at(0).isSpace()) {
            LocalizaInicial(texto);
            return true;
        }
    }
    return TJanelaLocaliza::eventFilter(alvo, event);
}
