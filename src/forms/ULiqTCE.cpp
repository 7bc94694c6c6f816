/*
 * A dialog for filling in the court's liquidation number on installments already sent. It lists
 * installments joined to their commitment, allocation and company, narrowed by the client filter,
 * in a grid whose query keeps edits in a cache. The constructor builds the widgets and wires the
 * signals. The first show opens the query and sets the columns. After that, typing in the filter
 * boxes or picking a month installs a record predicate through AplicaFiltro. Each posted edit
 * schedules Grava, which saves or discards the cached change and reselects the same cell. Moving
 * the current row shows that row's product text below the grid.
 */
#include "ULiqTCE.h"

#include "Aparencia.h"
#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Funcoes.h"
#include "GravacaoParametros.h"
#include "ModeloDataSet.h"
#include "Exceptions.h"
#include "TrataErroGravacao.h"
#include "uAppException.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Gives the client filter clause for a table alias, joined with the given connector, or an empty
// string when the data module or its client is missing; that table is then left unrestricted in
// the SQL.
QString Filtro(const QString& alias, const QString& conector)
{
    return DM && DM->CadCli ? DM->CadCli->FiltraDB(alias, conector) : QString();
}

// The liquidation grid's own colours: the court's number stands out.
class TModeloLiquidacao : public TModeloDataSet {
public:
    using TModeloDataSet::TModeloDataSet;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::BackgroundRole && index.isValid()) {
            // Row 0 shows record 1, which is odd, so even row indices take the first colour of
            // each pair.
            const bool impar = index.row() % 2 == 0; // record numbers count from one
            if (Campo(index.column()).FieldName() == u"NUMLIQ_TCE"_s)
                return QBrush(impar ? Aparencia::CorDoSistema(15398122) : QColor(Qt::white));
            return QBrush(Aparencia::CorDoSistema(impar ? 11974251 : 13355928));
        }
        return TModeloDataSet::data(index, role);
    }
};

// A text column's editor takes no more characters than its field holds, so
// what is typed is what is saved.
class TEditorNaLargura : public QStyledItemDelegate {
public:
    TEditorNaLargura(const TModeloDataSet& modelo, QObject* parent) : QStyledItemDelegate(parent), m_modelo(modelo) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* linha = qobject_cast<QLineEdit*>(editor)) {
            const TField& f = m_modelo.Campo(index.column());
            // Only string fields with a positive size are limited: an editor for a 20-character
            // field stops at 20. Every other type keeps the delegate's default editor.
            if (f.DataType() == TFieldType::ftString && f.Size() > 0)
                linha->setMaxLength(f.Size());
        }
        return editor;
    }

private:
    // A reference, not owned: the model must stay alive while the delegate can create editors.
    const TModeloDataSet& m_modelo;
};

} // namespace

// True when valor starts with padrao, where each "_" in padrao matches any one character. For
// example, "1234" with "1_3" is true, and with "1_4" it is false because position 2 holds "3". A
// value shorter than the pattern never matches, and an empty pattern always does.
bool ComecaComPadrao(const QString& valor, const QString& padrao)
{
    if (valor.size() < padrao.size())
        return false;
    for (qsizetype i = 0; i < padrao.size(); ++i)
        if (padrao[i] != QLatin1Char('_') && padrao[i] != valor[i])
            return false;
    return true;
}

// With no connection given, the data module's connection is used, which leaves it null when
// neither exists. Cached updates keep edits in the query until Grava writes them.
TFrmLiqTCE::TFrmLiqTCE(QWidget* parent, TFDConnection* conexao)
    : QDialog(parent), m_conexao(conexao ? conexao : (DmFD ? &DmFD->FDCnx : nullptr))
{
    setObjectName(u"FrmLiqTCE"_s);
    setWindowTitle(QString());
    Aparencia::AplicaFundo(*this);
    resize(1000, 600);
    qryCad.SetConnection(m_conexao);
    qryCad.SetCachedUpdates(true);

    auto* layout = new QVBoxLayout(this);
    auto* cabecalho = new TPainelTitulo(u"PnTitulo"_s, this);
    cabecalho->SetTexto(u"PREENCHIMENTO DE NÚMERO DE LIQUIDAÇÃO QUANDO JÁ ENVIADA AO TCE"_s);
    layout->addWidget(cabecalho);

    auto* filtros = new QWidget(this);
    filtros->setObjectName(u"pnFiltro"_s);
    auto* grade = new QGridLayout(filtros);
    auto mascarada = [&](const QString& nome, const QString& mascara) {
        auto* e = new QLineEdit(filtros);
        e->setObjectName(nome);
        e->setInputMask(mascara);
        return e;
    };
    // Unfilled positions show "_"; the filter turns them into one-character wildcards.
    edtFuncional = mascarada(u"edtFuncional"_s, u"00.000.0000.0000.0000;_"_s);
    edtCategoria = mascarada(u"edtCategoria"_s, u"0.0.00.00.00;_"_s);
    edtLocal = mascarada(u"edtLocal"_s, u"000000;_"_s);
    edtEmpenho = new QLineEdit(filtros);
    edtEmpenho->setObjectName(u"edtEmpenho"_s);
    cbReferencia = new QComboBox(filtros);
    cbReferencia->setObjectName(u"cbReferencia"_s);
    cbReferencia->setMaxVisibleItems(12);
    cbReferencia->addItems({QString(), u"01 - Janeiro"_s, u"02 - Fevereiro"_s, u"03 - Março"_s, u"04 - Abril"_s,
                            u"05 - Maio"_s, u"06 - Junho"_s, u"07 - Julho"_s, u"08 - Agosto"_s, u"09 - Setembro"_s,
                            u"10 - Outubro"_s, u"11 - Novembro"_s, u"12 - Dezembro"_s});
    // Each label sits in row 0 above its control in row 1, one column per filter.
    const std::pair<const char16_t*, QWidget*> controles[] = {{u"Funcional", edtFuncional},
                                                               {u"Categ.Econômica", edtCategoria},
                                                               {u"Local", edtLocal},
                                                               {u"Empenho", edtEmpenho},
                                                               {u"Referência", cbReferencia}};
    int coluna = 0;
    for (const auto& [rotulo, controle] : controles) {
        grade->addWidget(new QLabel(QString::fromUtf16(rotulo), filtros), 0, coluna);
        grade->addWidget(controle, 1, coluna++);
    }
    layout->addWidget(filtros);

    Modelo = new TModeloLiquidacao(qryCad, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setModel(Modelo);
    DBGrid1->setItemDelegate(new TEditorNaLargura(*Modelo, DBGrid1));
    Aparencia::AjustaColunas(DBGrid1);
    DBGrid1->setShowGrid(false);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key starts editing, so typing a number over a cell replaces it without a double click.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    QPalette paleta = DBGrid1->palette();
    paleta.setColor(QPalette::Highlight, Aparencia::CorDoSistema(7124735));
    paleta.setColor(QPalette::HighlightedText, Qt::black);
    DBGrid1->setPalette(paleta);
    layout->addWidget(DBGrid1, 1);
    mmProdu = new QPlainTextEdit(this);
    mmProdu->setObjectName(u"mmProdu"_s);
    mmProdu->setReadOnly(true);
    mmProdu->setMaximumHeight(70);
    layout->addWidget(mmProdu);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    BtnFechar = new QPushButton(u"Fechar"_s, this);
    BtnFechar->setObjectName(u"BtnFechar"_s);
    BtnFechar->setAutoDefault(false);
    rodape->addWidget(BtnFechar);
    layout->addLayout(rodape);

    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {edtFuncional, edtCategoria, edtLocal, edtEmpenho})
        connect(e, &QLineEdit::textChanged, this, &TFrmLiqTCE::AplicaFiltro);
    connect(cbReferencia, &QComboBox::currentIndexChanged, this, &TFrmLiqTCE::AplicaFiltro);
    // A value the model refuses is reported through the common exception handler.
    connect(Modelo, &TModeloDataSet::Recusado, this, [](std::exception_ptr erro) { HandleException(erro); });
    // A row left (its cell posted) is saved at once.
    connect(Modelo, &QAbstractItemModel::dataChanged, this, [this] {
        // The single-shot timer runs the save from the event loop after the edit's own signal
        // returns, not inside the model's update. m_gravando keeps Grava's own reload from
        // scheduling a second save.
        if (!m_gravando && qryCad.ChangeCount() > 0)
            QTimer::singleShot(0, this, &TFrmLiqTCE::Grava);
    });
    // A header click orders the rows by that column's field, with the model reloaded around the
    // change.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        const QString campo = Modelo->Campo(secao).FieldName();
        Modelo->Recarrega([&] { qryCad.SetIndexFieldNames(campo); });
    });
}

// Detaches the model so the grid no longer refers to it while the dialog's children are being
// destroyed.
TFrmLiqTCE::~TFrmLiqTCE()
{
    DBGrid1->setModel(nullptr);
}

void TFrmLiqTCE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The query opens only on the first show; showing the dialog again keeps the current rows and
    // edits.
    if (m_aberta)
        return;
    m_aberta = true;
    // Each join is narrowed by its alias's client filter with AND, and DESSUB's filter opens the
    // WHERE. MES_EMP gives the month filter an integer, and PRODU is cut to 1080 characters.
    const QString sql =
        u"SELECT A.PK_DESSUB, A.numliq_tce, A.numsub, A.Numliq, C.empresa, A.DATAE, B.TPEM, "_s
        u"EXTRACT(MONTH FROM B.DATAE) AS MES_EMP, B.pkemp, B.PKEMPR, C.codlo, C.cfpro, C.catec, B.FICHA, "_s
        u"CAST(B.NEMPG AS VARCHAR(20)) AS NEMPG, CAST(SUBSTRING(A.produ FROM 1 FOR 1080) AS VARCHAR(1080)) AS PRODU, "_s
        u"CAST(A.VADEM AS NUMERIC(18,2)) AS VADEM_PARC, CAST(B.VADEM AS NUMERIC(18,2)) AS VADEM "_s
        u"FROM DESSUB A INNER JOIN DESPES B ON B.pkemp = A.pkemp"_s + Filtro(u"B"_s, u"AND"_s) +
        u" INNER JOIN DESDIS C ON C.FICHA = B.FICHA"_s + Filtro(u"C"_s, u"AND"_s) +
        u" INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA"_s + Filtro(u"D"_s, u"AND"_s) +
        Filtro(u"A"_s, u"WHERE"_s) + u" ORDER BY B.NEMPG, A.NUMSUB"_s;
    try {
        Modelo->Recarrega([&] {
            qryCad.Close();
            qryCad.Open(sql);
            // Saved through DESSUB by its key, changed columns only.
            qryCad.UpdateTableName = u"DESSUB"_s;
            for (int i = 0; i < qryCad.FieldCount(); ++i) {
                TField& f = qryCad.Fields(i);
                const QString nome = f.FieldName().toUpper();
                // PK_DESSUB alone carries the key flag, so the update locates the row by it.
                f.SetProviderFlags(nome == u"PK_DESSUB"_s ? unsigned(pfInUpdate | pfInWhere | pfInKey)
                                                          : unsigned(pfInUpdate | pfInWhere));
            }
        });
        // NUMLIQ_TCE comes first, so it is column 0, the cell made current on show.
        Modelo->SetColunas({{u"NUMLIQ_TCE"_s, u"Liquidacao TCE"_s},
                            {u"NEMPG"_s, u"Nº Empenho"_s, true},
                            {u"NUMSUB"_s, u"Parcela VELD"_s, true},
                            {u"NUMLIQ"_s, u"Liquidação VELD"_s},
                            {u"TPEM"_s, u"Tipo"_s, true},
                            {u"DATAE"_s, u"Data Parcela"_s, true},
                            {u"EMPRESA"_s, u"Empresa"_s, true},
                            {u"CODLO"_s, u"Local"_s, true},
                            {u"CFPRO"_s, u"Funcional"_s, true},
                            {u"CATEC"_s, u"Categoria"_s, true},
                            {u"FICHA"_s, u"Ficha"_s, true},
                            {u"VADEM_PARC"_s, u"Valor Parcela"_s, true},
                            {u"VADEM"_s, u"Valor Empenho"_s, true}});
    } catch (...) {
        // A failed open is reported, but setup still finishes and leaves the grid empty.
        HandleException(std::current_exception());
    }
    cbReferencia->setCurrentIndex(0);
    // Connected here because the selection model belongs to the model set in the constructor; the
    // first-show guard makes it a single connection.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostraProduto(); });
    if (Modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(Modelo->index(0, 0));
    mostraProduto();
}

void TFrmLiqTCE::mostraProduto()
{
    const QModelIndex atual = DBGrid1->currentIndex();
    // Row indices are used directly as record positions. A row past RecordCount, or a closed
    // query, clears the memo instead of reading out of range.
    if (!atual.isValid() || !qryCad.Active() || atual.row() >= qryCad.RecordCount()) {
        mmProdu->clear();
        return;
    }
    const int i = qryCad.FieldIndex(u"PRODU"_s);
    mmProdu->setPlainText(i < 0 ? QString() : qryCad.RowValues(atual.row()).at(size_t(i)).toString());
}

void TFrmLiqTCE::AplicaFiltro()
{
    if (!qryCad.Active())
        return;
    struct Condicao {
        QString campo;
        QString padrao;
        bool exato = false;
    };
    std::vector<Condicao> condicoes;
    // The masked text as shown, unfilled positions as blanks.
    auto mascara = [](const QLineEdit* e) { return e->displayText().replace(QLatin1Char('_'), QLatin1Char(' ')); };
    // With "12" typed, the box shows "12____", which becomes "12    " and then the pattern
    // "12____". That matches any CODLO of at least six characters beginning with "12".
    const QString local = mascara(edtLocal);
    if (!QString(local).remove(QLatin1Char(' ')).isEmpty())
        condicoes.push_back({u"CODLO"_s, QString(local).replace(QLatin1Char(' '), QLatin1Char('_'))});
    const QString funcional = mascara(edtFuncional);
    // An untouched mask displays only its separators, "  .   .    .    .    ", which trims to this
    // string, so no condition is added. A partial entry keeps its dots as literal characters in
    // the pattern.
    if (funcional.trimmed() != u".   .    .    ."_s && !funcional.trimmed().isEmpty())
        condicoes.push_back({u"CFPRO"_s, QString(funcional).replace(QLatin1Char(' '), QLatin1Char('_'))});
    const QString categoria = mascara(edtCategoria);
    if (categoria.trimmed() != u". .  .  ."_s && !categoria.trimmed().isEmpty())
        condicoes.push_back({u"CATEC"_s, QString(categoria).replace(QLatin1Char(' '), QLatin1Char('_'))});
    // "03 - Março" gives "03", which is compared as the integer 3 against MES_EMP; the blank first
    // item adds nothing.
    if (cbReferencia->currentIndex() > 0)
        condicoes.push_back({u"MES_EMP"_s, cbReferencia->currentText().left(2), true});
    // The commitment number typed is matched as written: "%" and "_" stand for themselves.
    const QString empenho = edtEmpenho->text().trimmed();
    // Kept apart from the pattern conditions so that the "_" wildcard never applies to the
    // commitment number.
    std::vector<Condicao> literais;
    if (!empenho.isEmpty())
        literais.push_back({u"NEMPG"_s, empenho});
    // The filter is switched off before it is replaced and on again afterwards, all inside the
    // model reload. The predicate copies both lists because it outlives this call.
    Modelo->Recarrega([&] {
        qryCad.SetFiltered(false);
        if (condicoes.empty() && literais.empty()) {
            // With no conditions the predicate is removed and filtering stays off, so every row
            // shows.
            qryCad.SetFilter(nullptr);
            return;
        }
        qryCad.SetFilter([condicoes, literais](const TRecordView& r) {
            for (const Condicao& c : condicoes) {
                const TValue& v = r[c.campo];
                if (c.exato) {
                    if (v.isNull() || v.toInt64() != c.padrao.toInt())
                        return false;
                } else if (v.isNull() || !ComecaComPadrao(v.toString(), c.padrao)) {
                    return false;
                }
            }
            for (const Condicao& c : literais) {
                const TValue& v = r[c.campo];
                if (v.isNull() || !v.toString().startsWith(c.padrao))
                    return false;
            }
            return true;
        });
        qryCad.SetFiltered(true);
    });
    // The reload may leave a different row current, so the memo is refreshed.
    mostraProduto();
}

bool TFrmLiqTCE::Grava()
{
    // Returns true when there is nothing cached to save or the save succeeds, and false when it
    // throws.
    if (m_gravando || qryCad.ChangeCount() == 0)
        return true;
    m_gravando = true;
    // The reload resets the view, so the current cell is remembered and made current again
    // afterwards. If that row no longer exists, the index is invalid and nothing is made current.
    const QModelIndex atual = DBGrid1->currentIndex();
    bool ok = true;
    try {
        // A refused number is dropped: the row shows the stored one again and
        // the next number typed is saved on its own.
        Modelo->Recarrega([this] { TGravacaoParametros(*m_conexao, {{&qryCad, QString()}}).GravaOuDescarta(); });
    } catch (...) {
        ok = false;
        const std::exception_ptr erro = std::current_exception();
        QString texto;
        // A save refusal goes to the refusal handler. Any other error shows its message, with
        // credentials hidden, in an error box before the common handler sees it.
        if (RecusaDaGravacao(erro, &texto)) {
            TrataErroGravacao(texto);
        } else {
            try {
                std::rethrow_exception(erro);
            } catch (const EDatabaseError& e) {
                texto = e.Message();
            } catch (const std::exception& e) {
                texto = QString::fromUtf8(e.what());
            } catch (...) {
            }
            TMessageBox box;
            box.Text = u"O seguinte erro ocorreu:"_s + RetornaQuebraLinha() + OcultaCredenciais(texto);
            box.Type = TMsgDlgType::mtError;
            UI().MessageBox(box);
            HandleException(erro);
        }
    }
    if (atual.isValid())
        DBGrid1->setCurrentIndex(Modelo->index(atual.row(), atual.column()));
    // Cleared only after the cell is reselected, so nothing in the restore can schedule another
    // save.
    m_gravando = false;
    return ok;
}
