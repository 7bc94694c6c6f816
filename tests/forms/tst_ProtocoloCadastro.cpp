// The register protocol on a window of its own buttons that keeps one row
// (no grid): a list storing its item data, the window's particulars through
// the hooks, and the save's transaction left to the save.
#include "Intercept.FireDAC.h"
#include "ProtocoloCadastro.h"
#include "RecordingUi.h"
#include "TestDatabase.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Seeds one publication row and adds a check that refuses the text RECUSADO in LOCAL. With it, a
// test can make the database itself reject a save, while an empty LOCAL is stopped earlier by the
// register's required-field check.
const char* kPublicacao =
    "ALTER TABLE TCEAL_PUBL ADD CONSTRAINT CHK_TCEAL_PUBL_TESTE CHECK (LOCAL IS NULL OR LOCAL <> 'RECUSADO');"
    "INSERT INTO TCEAL_PUBL (TIPO, BIMESTRE, EXERCICIO, LOCAL) VALUES ('RGF', '1', '2026', 'MURAL DA PREFEITURA');";

// One declaration changed in place: the kind picked by its description (the
// code stored), the place typed and required.
class TJanelaUmaLinha : public QDialog {
public:
    // Wires a cached-update query on TCEAL_PUBL to a TProtocoloCadastro that has only the change,
    // confirm and cancel buttons; the other two button slots are nullptr. The TIPO entry has an
    // empty label and converts by hand: writing stores the combo's item data, so "Gestão Fiscal"
    // saves as RGF. Reading looks the stored code up with findData and lands on -1, no selection,
    // when the query has no row. LOCAL is labelled "Local", the name the empty-field message uses.
    explicit TJanelaUmaLinha(TFDConnection& conexao)
    {
        dados.SetConnection(&conexao);
        dados.SetCachedUpdates(true);
        dados.UpdateTableName = QStringLiteral("TCEAL_PUBL");
        alterar = new QPushButton(QStringLiteral("&Alterar"), this);
        confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
        cancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
        tipo = new QComboBox(this);
        tipo->addItem(QStringLiteral("Gestão Fiscal"), QStringLiteral("RGF"));
        tipo->addItem(QStringLiteral("Execução Orçamentária"), QStringLiteral("RREO"));
        local = new QLineEdit(this);
        painel = new QWidget(this);
        cadastro = new TProtocoloCadastro(
            *this, {nullptr, alterar, nullptr, confirmar, cancelar}, &conexao, dados, nullptr, nullptr,
            {{QStringLiteral("TIPO"), QString(), tipo, {},
              [this] { dados.FieldByName(QStringLiteral("TIPO")).SetAsString(tipo->currentData().toString()); },
              [this] {
                  tipo->setCurrentIndex(
                      dados.IsEmpty() ? -1 : tipo->findData(dados.FieldByName(QStringLiteral("TIPO")).AsString()));
              }},
             {QStringLiteral("LOCAL"), QStringLiteral("Local"), local}},
            *painel);
        cadastro->EstadosDaCasa = false;
        // Errors are counted instead of shown, so a test can assert how many saves failed.
        // AoMudarEstado appends each editing flag it receives, in order.
        cadastro->MostraErro = [this](std::exception_ptr) { ++erros; };
        cadastro->TextoErroGravar = QStringLiteral("Não gravado.");
        cadastro->AoMudarEstado = [this](bool edicao) { estados << edicao; };
        // The query opens before EstadoNavegacao, so the first refresh fills the controls from the
        // stored row and records false as the first state.
        dados.Open(QStringLiteral("SELECT TIPO, BIMESTRE, EXERCICIO, LOCAL FROM TCEAL_PUBL"));
        cadastro->EstadoNavegacao();
    }

    TFDQuery dados{nullptr, QStringLiteral("dados")};
    QPushButton* alterar;
    QPushButton* confirmar;
    QPushButton* cancelar;
    QComboBox* tipo;
    QLineEdit* local;
    QWidget* painel;
    TProtocoloCadastro* cadastro;
    int erros = 0;
    QList<bool> estados;
};

} // namespace

class TstProtocoloCadastro : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TFDConnection> conexao;
    std::unique_ptr<RecordingUi> ui;

    // Reads through a fresh connection, so only committed rows show. Each row comes back as
    // "TIPO|LOCAL", ordered by TIPO.
    QStringList noBanco()
    {
        auto c = db->Connect();
        return Linhas(*c, QStringLiteral("SELECT TIPO, LOCAL FROM TCEAL_PUBL ORDER BY TIPO"));
    }

private slots:
    // Each test gets a new database built from kPublicacao, an open connection configured for it,
    // and a RecordingUi that collects the messages the register shows.
    void init()
    {
        db = std::make_unique<TestDatabase>(QString::fromUtf8(kPublicacao));
        conexao = std::make_unique<TFDConnection>(QStringLiteral("conexao"));
        db->Configure(*conexao);
        conexao->Open();
        ui = std::make_unique<RecordingUi>();
    }
    // Released in reverse order of creation, so the connection goes before the database it was
    // configured for.
    void cleanup()
    {
        ui.reset();
        conexao.reset();
        db.reset();
    }

    // A save the database refuses keeps the window editing with what was
    // typed; "Cancela&r" then shows the row as stored; the next change saves,
    // its list item as the stored code.
    void recusadoCanceladoEGravado()
    {
        TJanelaUmaLinha j(*conexao);
        QCOMPARE(j.tipo->currentText(), QStringLiteral("Gestão Fiscal"));
        QCOMPARE(j.local->text(), QStringLiteral("MURAL DA PREFEITURA"));
        QVERIFY(j.alterar->isEnabled());
        QVERIFY(!j.confirmar->isEnabled() && !j.cancelar->isEnabled() && !j.painel->isEnabled());

        j.alterar->click();
        QVERIFY(j.cadastro->Editando());
        QVERIFY(!j.alterar->isEnabled() && j.confirmar->isEnabled() && j.painel->isEnabled());
        // Confirming with LOCAL cleared is stopped before any save: editing continues and the
        // "Local" warning is recorded.
        j.local->clear();
        j.confirmar->click();
        QVERIFY(j.cadastro->Editando());
        // Picks "Execução Orçamentária" and the value the check refuses. The save fails in the
        // database and MostraErro runs once. The typed text stays, the stored row is unchanged and
        // no transaction is left open.
        j.tipo->setCurrentIndex(1);
        j.local->setText(QStringLiteral("RECUSADO"));
        j.confirmar->click();
        QVERIFY(j.cadastro->Editando());
        QCOMPARE(j.erros, 1);
        QCOMPARE(j.local->text(), QStringLiteral("RECUSADO"));
        QCOMPARE(noBanco(), QStringList{QStringLiteral("RGF|MURAL DA PREFEITURA")});
        QVERIFY(!conexao->InTransaction());

        // Cancelling discards the cached change, so the controls show the stored RGF row again and
        // the query holds no pending changes.
        j.cancelar->click();
        QVERIFY(!j.cadastro->Editando());
        QCOMPARE(j.tipo->currentText(), QStringLiteral("Gestão Fiscal"));
        QCOMPARE(j.local->text(), QStringLiteral("MURAL DA PREFEITURA"));
        QCOMPARE(j.dados.ChangeCount(), 0);

        // With an accepted value the save goes through: the stored code becomes RREO, and after
        // the refresh the combo shows its description.
        j.alterar->click();
        j.tipo->setCurrentIndex(1);
        j.local->setText(QStringLiteral("DIÁRIO OFICIAL"));
        j.confirmar->click();
        QVERIFY(!j.cadastro->Editando());
        QCOMPARE(noBanco(), QStringList{QStringLiteral("RREO|DIÁRIO OFICIAL")});
        QCOMPARE(j.tipo->currentText(), QStringLiteral("Execução Orçamentária"));
        QCOMPARE(j.erros, 1);
        // The two recorded messages are the empty-field warning and TextoErroGravar. estados is
        // false from opening, then true and false for each change and its cancel or save, with no
        // entries for the two confirms that failed.
        QCOMPARE(ui->texts(), (QStringList{"Campo \"Local\" não pode ser vazio!!!", "Não gravado."}));
        QCOMPARE(j.estados, (QList<bool>{false, true, false, true, false}));
    }

    // "Cancela&r" throws the register's change away and nothing else: work
    // another part of the program holds open on the connection stays.
    void cancelarDeixaATransacaoAlheia()
    {
        TJanelaUmaLinha j(*conexao);
        // A transaction opened on the same connection outside the register, holding a row of its
        // own, must survive the register's cancel: it is still active afterwards, and committing
        // it stores both rows. No message box appears.
        conexao->StartTransaction();
        conexao->ExecSQL(QStringLiteral(
            "INSERT INTO TCEAL_PUBL (TIPO, BIMESTRE, EXERCICIO, LOCAL) VALUES ('RREO', '1', '2026', 'OUTRA')"));
        j.alterar->click();
        j.local->setText(QStringLiteral("MURAL"));
        j.cancelar->click();
        QVERIFY(conexao->InTransaction());
        conexao->Commit();
        QCOMPARE(noBanco(), (QStringList{"RGF|MURAL DA PREFEITURA", "RREO|OUTRA"}));
        QVERIFY(ui->boxes.empty());
    }
};

QTEST_MAIN(TstProtocoloCadastro)
#include "tst_ProtocoloCadastro.moc"
