/*
 * Tests the link register (TFrmCadVinculo) and the subgroup register (TFrmCadSubGrupo) against a
 * fixture database that AmbienteParametros builds. Message boxes are recorded in amb.ui, and
 * queued answers reply to confirmations. Modal pickers are answered through QuandoModalAbrir
 * callbacks, each queued before the click that opens it. Results are checked in the window's grid
 * and in the database through the SELECT strings below, each row read back as its columns joined
 * by '|'. Several tests pass a CHECK constraint or trigger to AmbienteParametros so the database
 * refuses a write, then check that nothing was stored, no transaction is left open and the window
 * stays consistent.
 */
#include "TestModais.h"
#include "TestParametros.h"
#include "UCadSubGrupo.h"
#include "UCadVinculo.h"
#include "UEntidadeCODLO.h"
#include "UReceitaDed.h"
#include "UVinculo.h"
#include "ULocGrupo.h"
#include "ULocSubGrupo.h"
#include "ULocalizaPCASP.h"
#include "UPrincipalMIRVA2018.h"
#include "ProtocoloCadastro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
// The ORDER BY on GRUPO, SUBGRUPO, DESDOBRO makes a new link 200050003 land at index 4, after the
// four fixture rows.
const QString kVinculos = QStringLiteral(
    "SELECT ANO, VINCULO_TCE, GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, TIPO, TCE, BALCO_TCE, BALCO82111, BALCO82112, "
    "BALCO82113, BALCO82114 FROM TCEAL_VINCULO ORDER BY GRUPO, SUBGRUPO, DESDOBRO");
// Reads only the link code and its five account columns, so the classification tests compare
// accounts without the descriptive fields.
const QString kContas = QStringLiteral("SELECT VINCULO_TCE, BALCO_TCE, BALCO82111, BALCO82112, BALCO82113, BALCO82114 "
                                       "FROM TCEAL_VINCULO ORDER BY GRUPO, SUBGRUPO, DESDOBRO");
// Ordered by group and then subgroup; each row reads "GRUPO|SUBGRUPO|DESCRICAO|TCE|DESDOBRA".
const QString kSubgrupos = QStringLiteral("SELECT GRUPO, SUBGRUPO, DESCRICAO, TCE, DESDOBRA FROM TCEAL_SUBGRUPO ORDER BY 1, 2");

// Picks the subgroup `grupo`/`subgrupo` in the subgroup picker when it comes up.
void EscolheSubgrupo(const QString& grupo, const QString& subgrupo)
{
    // The callback only runs when the picker opens, so EscolheSubgrupo must be called before the
    // click. It locates the row by both keys and selects grid row RecNo() - 1, since RecNo counts
    // from 1. A failed Locate fails the test inside the callback.
    QuandoModalAbrir([=](QWidget* m) {
        auto* loc = qobject_cast<TFrmLocSubGrupo*>(m);
        QVERIFY(loc);
        QVERIFY(loc->qryLoc.Locate(QStringLiteral("GRUPO;SUBGRUPO"), {grupo, subgrupo}));
        loc->DBGrid1->setCurrentIndex(loc->DBGrid1->model()->index(loc->qryLoc.RecNo() - 1, 0));
        loc->BtnOk->click();
    });
}
} // namespace

class TstUCadVinculo : public QObject {
    Q_OBJECT
private slots:
    // Calls TFrmPrincipalMIRVA::LimpaRegistros after every test function, so each test starts
    // without registrations left by the one before.
    void cleanup() { TFrmPrincipalMIRVA::LimpaRegistros(); }

    // From the side bar: a link of the user created with a subgroup and an
    // account picked, the picks that are refused, the court's links guarded
    // against changes and deletion, and the user's link deleted again.
    void cadastraPelaBarraLateral()
    {
        AmbienteParametros amb;
        TFrmPrincipalMIRVA w;
        auto* botao = w.findChild<QToolButton*>(QStringLiteral("spCadVinculo"));
        // The side-bar button is found by object name and must be enabled with the fixture
        // parameters.
        QVERIFY(botao && botao->isEnabled());
        QStringList contasOferecidas, depoisDeGravar, vazio;
        // The register opens modally from botao->click(), so the whole session runs in this
        // callback; the results are copied into locals and compared after the click returns.
        QuandoModalAbrir([&](QWidget* m) {
            auto* j = qobject_cast<TFrmCadVinculo*>(m);
            QVERIFY(j);
            // The grid starts with the four fixture links, and the data panel stays locked until
            // Incluir or Alterar is used.
            QCOMPARE(Coluna(j->DBGrid1->model(), 0), (QStringList{"100000000", "100000XXX", "200050001", "200050002"}));
            QVERIFY(!j->PnDados->isEnabled());

            j->BtnIncluir->click();
            // Including a row unlocks the panel and disables classification while the row is
            // typed.
            QVERIFY(j->PnDados->isEnabled() && !j->BtnClassificar->isEnabled());
            // Saving with the group empty records the first expected message, "Campo "Grupo" não
            // pode ser vazio!!!".
            j->BtnOk->click();
            // Subgroup 1000/XX is refused with the "SubGrupo não Permitido" message, and 2000/01
            // with "Não é Permitido Desdobrar"; after these refusals GRUPO is still empty.
            EscolheSubgrupo(QStringLiteral("1000"), QStringLiteral("XX"));
            j->BtnLocSubGrupo->click();
            EscolheSubgrupo(QStringLiteral("2000"), QStringLiteral("01"));
            j->BtnLocSubGrupo->click();
            QVERIFY(j->GRUPO->text().isEmpty());
            EscolheSubgrupo(QStringLiteral("2000"), QStringLiteral("50"));
            j->BtnLocSubGrupo->click();
            // Only 2000/50 is accepted, and it fills both fields, giving the code prefix "200050".
            QCOMPARE(j->GRUPO->text() + j->SUBGRUPO->text(), QStringLiteral("200050"));
            j->DESDOBRO->setText(QStringLiteral("003"));
            j->DESCRICAO->setText(QStringLiteral("TRANSPORTE ESCOLAR"));
            // TIPO index 2 is the one stored as "3 - Municipal", as the next test shows in the
            // database.
            j->TIPO->setCurrentIndex(2);
            QuandoModalAbrir([&](QWidget* p) {
                auto* loc = qobject_cast<TFrmLocalizaPCASP*>(p);
                QVERIFY(loc);
                // The first account button offers four accounts that all begin with 7211; the
                // callback takes row 1.
                contasOferecidas = Coluna(loc->DBGrid1->model(), 0);
                loc->DBGrid1->setCurrentIndex(loc->DBGrid1->model()->index(1, 0));
                loc->BtnOk->click();
            });
            j->BtnConta[0]->click();
            // Saving appends 200050003 as the last grid row and locks the panel again.
            j->BtnOk->click();
            depoisDeGravar = Coluna(j->DBGrid1->model(), 0);
            QVERIFY(!j->PnDados->isEnabled());

            // The court's link: told what may change, its codes locked; nothing changed on cancel.
            j->DBGrid1->setCurrentIndex(j->DBGrid1->model()->index(0, 0));
            // Editing the fixture link 100000000 shows the "definido pelo RER-UR" notice, locks
            // group and description, and leaves TIPO editable.
            j->BtnAlterar->click();
            QVERIFY(!j->GRUPO->isEnabled() && !j->DESCRICAO->isEnabled() && j->TIPO->isEnabled());
            j->FINALIDADE->setText(QStringLiteral("MUDADA"));
            // Cancel restores FINALIDADE from the stored row.
            j->BtnCancel->click();
            QCOMPARE(j->FINALIDADE->text(), QStringLiteral("LIVRE APLICAÇÃO"));
            // Deleting a fixture link is refused with "Vínculo definido pelo TCE" before any
            // confirmation is asked, so no answer needs to be queued.
            j->BtnExcluir->click();

            // The user's own link goes.
            j->DBGrid1->setCurrentIndex(j->DBGrid1->model()->index(4, 0));
            // The deletion question is answered Yes through amb.ui.answers; that question is the
            // last of the six recorded messages.
            amb.ui.answers = {TModalResult::mrYes};
            j->BtnExcluir->click();
            vazio = Coluna(j->DBGrid1->model(), 0);
            j->BtnSair->click();
        });
        // This click returns only after BtnSair has closed the register.
        botao->click();

        QCOMPARE(contasOferecidas, (QStringList{"7211000000", "7211101000", "7211102000", "7211199000"}));
        QCOMPARE(depoisDeGravar, (QStringList{"100000000", "100000XXX", "200050001", "200050002", "200050003"}));
        QCOMPARE(amb.ui.texts(),
                 (QStringList{QStringLiteral("Campo \"Grupo\" não pode ser vazio!!!"),
                              QStringLiteral("SubGrupo não Permitido!!!\rCrie um novo Subgrupo para o Grupo selecionado!!!"),
                              QStringLiteral("Não é Permitido Desdobrar este Grupo/Subgrupo!!!"),
                              QStringLiteral("Vínculo definido pelo RER-UR!!!\rSó poderá ser alterado o Tipo, Finalidade e "
                                             "Conta do Plano de Contas!"),
                              QStringLiteral("Exclusão não permitida!!!\rVínculo definido pelo TCE!!!"),
                              QStringLiteral("Deseja realmente excluir o Registro?")}));
        QCOMPARE(vazio, (QStringList{"100000000", "100000XXX", "200050001", "200050002"}));
        // The database ends with just the four fixture links; the first row shows every column of
        // 100000000, including its five accounts.
        QCOMPARE(amb.noBanco(kVinculos).size(), 4);
        QCOMPARE(amb.noBanco(kVinculos).first(),
                 QStringLiteral("2026|100000000|1000|00|000|RECURSOS LIVRES|3 - Municipal|S|7211199000|8211199000|"
                                "8211201999|8211301999|8211402999"));
    }

    // Typing the codes without the pickers also saves. VINCULO_TCE is GRUPO, SUBGRUPO and DESDOBRO
    // run together: 2000 + 50 + 003 gives 200050003, with a year value in the first column.
    void novoVinculoGravaComOAnoEOCodigo()
    {
        AmbienteParametros amb;
        TFrmCadVinculo j;
        j.show();
        j.BtnIncluir->click();
        j.GRUPO->setText(QStringLiteral("2000"));
        j.SUBGRUPO->setText(QStringLiteral("50"));
        j.DESDOBRO->setText(QStringLiteral("003"));
        j.DESCRICAO->setText(QStringLiteral("TRANSPORTE ESCOLAR"));
        j.BtnOk->click();
        // Without TIPO the save is refused, and that is the only message.
        QCOMPARE(amb.ui.texts(), QStringList{QStringLiteral("Campo \"Tipo\" não pode ser vazio!!!")});
        j.TIPO->setCurrentIndex(2);
        j.BALCO_TCE->setText(QStringLiteral("7211102000"));
        j.BtnOk->click();
        // Only BALCO_TCE was filled, so the four 8211 columns are stored empty, and TCE is "N" for
        // a link the user created.
        QCOMPARE(amb.noBanco(kVinculos).at(4), QStringLiteral("2026|200050003|2000|50|003|TRANSPORTE ESCOLAR|3 - Municipal|"
                                                             "N|7211102000||||"));
        QCOMPARE(j.DBGrid1->model()->index(4, 0).data().toString(), QStringLiteral("200050003"));
        // An inclusion writes no audit row.
        QCOMPARE(amb.auditoria(), QStringList());
    }

    // A link the database refuses: the save-error routine words it, then the
    // save error; nothing is written, the window stays in editing (where
    // "Sair (Esc)" cannot drop the row) with the row marked not saved; a second
    // try after fixing saves it once, and it can be deleted.
    void gravacaoRecusadaMantemAEdicao()
    {
        // The constraint lets DESDOBRO '999' pass the window's own checks and fail only in the
        // database.
        AmbienteParametros amb(QStringLiteral(
            "ALTER TABLE TCEAL_VINCULO ADD CONSTRAINT CK_VINCULO_TESTE CHECK (DESDOBRO <> '999');"));
        TFrmCadVinculo j;
        j.show();
        QVERIFY(j.BtnSair->isEnabled());
        j.BtnIncluir->click();
        // While a row is typed Sair is disabled, and the subgroup and account pickers are enabled.
        QVERIFY(!j.BtnSair->isEnabled());
        QVERIFY(j.BtnLocSubGrupo->isEnabled() && j.BtnConta[0]->isEnabled());
        j.GRUPO->setText(QStringLiteral("2000"));
        j.SUBGRUPO->setText(QStringLiteral("50"));
        j.DESDOBRO->setText(QStringLiteral("999"));
        j.DESCRICAO->setText(QStringLiteral("RECUSADO"));
        j.TIPO->setCurrentIndex(0);
        j.BtnOk->click();
        // Two boxes appear in order: first the database error, captioned "Erro", which starts
        // "Ocorreram Problemas..." and names the constraint; then the generic save error.
        QCOMPARE(amb.ui.boxes.size(), size_t(2));
        QVERIFY2(amb.ui.boxes[0].Text.startsWith(QStringLiteral("Ocorreram Problemas...\r")), qPrintable(amb.ui.boxes[0].Text));
        QVERIFY2(amb.ui.boxes[0].Text.contains(QStringLiteral("CK_VINCULO_TESTE")), qPrintable(amb.ui.boxes[0].Text));
        QCOMPARE(amb.ui.boxes[0].Caption, QStringLiteral("Erro"));
        QCOMPARE(amb.ui.boxes[1].Text, QStringLiteral("Erro ao Gravar o Registro!!!"));
        QCOMPARE(amb.noBanco(kVinculos).size(), 4);
        // The refused row stays in editing, marked "*" in the vertical header at row 4, and no
        // transaction is left open.
        QVERIFY(j.Cadastro->Editando());
        QVERIFY(!j.BtnSair->isEnabled());
        QCOMPARE(j.DBGrid1->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("*"));
        QVERIFY(!amb.dmFD.FDCnx.InTransaction());

        // After DESDOBRO becomes 004, one save stores exactly one new row, so the refused attempt
        // left nothing behind.
        j.DESDOBRO->setText(QStringLiteral("004"));
        j.BtnOk->click();
        QCOMPARE(amb.noBanco(kVinculos).size(), 5);
        QCOMPARE(amb.noBanco(kVinculos).at(4).section(QLatin1Char('|'), 1, 5),
                 QStringLiteral("200050004|2000|50|004|RECUSADO"));
        QVERIFY(!j.Cadastro->Editando());
        QVERIFY(j.BtnSair->isEnabled());
        // Once editing ends, the pickers are disabled again.
        QVERIFY(!j.BtnLocSubGrupo->isEnabled());

        amb.ui.answers = {TModalResult::mrYes};
        j.BtnExcluir->click();
        QCOMPARE(amb.noBanco(kVinculos).size(), 4);
        QCOMPARE(amb.ui.boxes.back().Text, QStringLiteral("Deseja realmente excluir o Registro?"));
    }

    // A subgroup under a group the court does not have is refused naming the
    // group, and "Sair (Esc)" waits while the row is typed; the group fixed,
    // the subgroup is saved and can be deleted.
    void subgrupoDeGrupoInexistente()
    {
        AmbienteParametros amb;
        TFrmCadSubGrupo j;
        j.show();
        QVERIFY(j.BtnSair->isEnabled());
        j.BtnIncluir->click();
        QVERIFY(!j.BtnSair->isEnabled());
        QVERIFY(j.BtnLocGrupo->isEnabled());
        j.GRUPO->setText(QStringLiteral("9999"));
        j.SUBGRUPO->setText(QStringLiteral("01"));
        j.DESCRICAO->setText(QStringLiteral("SEM GRUPO"));
        j.BtnOk->click();
        // The group is checked before anything is written; the message names the typed group and
        // carries the caption "Atenção".
        QCOMPARE(amb.ui.texts(), QStringList{QStringLiteral("Grupo \"9999\" não cadastrado!!!")});
        QCOMPARE(amb.ui.boxes[0].Caption, QStringLiteral("Atenção"));
        QVERIFY(j.Cadastro->Editando());
        QCOMPARE(amb.noBanco(kSubgrupos).size(), 4);

        j.GRUPO->setText(QStringLiteral("2000"));
        j.SUBGRUPO->setText(QStringLiteral("60"));
        j.BtnOk->click();
        QVERIFY(!j.Cadastro->Editando());
        QVERIFY(j.BtnSair->isEnabled());
        // The new subgroup is stored with TCE "N" and DESDOBRA "S", the flags of a subgroup the
        // user created.
        QCOMPARE(amb.noBanco(kSubgrupos).at(4), QStringLiteral("2000|60|SEM GRUPO|N|S"));

        amb.ui.answers = {TModalResult::mrYes};
        j.BtnExcluir->click();
        QCOMPARE(amb.noBanco(kSubgrupos).size(), 4);
        // Two boxes in all: the earlier refusal and the deletion question.
        QCOMPARE(amb.ui.boxes.size(), size_t(2));
    }

    void classificaContas_data()
    {
        QTest::addColumn<bool>("sobrescrever");
        QTest::addColumn<QStringList>("esperado");
        // Unticked, a link whose accounts are all filled keeps them; ticked,
        // every column takes the first analytic account of this client whose
        // function names the link, or is cleared (82112 looks under 8211201).
        QTest::newRow("so as vazias") << false
                                      << QStringList{"100000000|7211199000|8211199000|8211201999|8211301999|8211402999",
                                                     "100000XXX|||||", "200050001|7211102000||8211201000||8211402010",
                                                     "200050002|||||"};
        // With overwrite, the fully filled link 100000000 takes new accounts and its 82113 and
        // 82114 columns become empty. Link 200050001 comes out the same in both rows.
        QTest::newRow("sobrescrevendo") << true
                                        << QStringList{"100000000|7211101000|8211100000|8211201000||",
                                                       "100000XXX|||||", "200050001|7211102000||8211201000||8211402010",
                                                       "200050002|||||"};
    }
    // Runs classification with cksobrescrever set per data row. Then it checks the stored
    // accounts, the single success message, and that the grid was reloaded (row 2, column 2 reads
    // 7211102000).
    void classificaContas()
    {
        QFETCH(bool, sobrescrever);
        QFETCH(QStringList, esperado);
        AmbienteParametros amb;
        TFrmCadVinculo j;
        j.show();
        j.cksobrescrever->setChecked(sobrescrever);
        j.BtnClassificar->click();
        QCOMPARE(amb.noBanco(kContas), esperado);
        QCOMPARE(amb.ui.texts(), QStringList{QStringLiteral("Classificação Efetuada com Sucesso!!!")});
        QCOMPARE(j.DBGrid1->model()->index(2, 2).data().toString(), QStringLiteral("7211102000"));
    }

    void classificacaoRecusadaNaoGravaNada()
    {
        // The constraint refuses the value that classification writes into 200050001's last column
        // (8211402010 in the expected data), so the run fails.
        AmbienteParametros amb(QStringLiteral(
            "ALTER TABLE TCEAL_VINCULO ADD CONSTRAINT CK_CONTA_TESTE CHECK (BALCO82114 IS NULL OR BALCO82114 <> '8211402010');"));
        const QStringList antes = amb.noBanco(kContas);
        TFrmCadVinculo j;
        j.show();
        j.BtnClassificar->click();
        // Every account is unchanged, including rows the constraint would have allowed, so the run
        // stores all or nothing. Row 2 shows no new value and no pending mark.
        QCOMPARE(amb.noBanco(kContas), antes);
        QCOMPARE(amb.ui.boxes.back().Text, QStringLiteral("Erro ao Gravar o Registro!!!"));
        QCOMPARE(j.DBGrid1->model()->index(2, 6).data().toString(), QString());
        QCOMPARE(j.DBGrid1->model()->headerData(2, Qt::Vertical).toString(), QString());
    }

    // Subgroups: a group that takes no subgroup is refused whether picked or
    // typed; a new subgroup is the user's and may be broken down; the court's
    // own are guarded; a duplicate is refused by the database and kept in the window.
    void cadastroDeSubgrupos()
    {
        AmbienteParametros amb;
        TFrmCadSubGrupo j;
        j.show();
        // Column 1 of the grid is SUBGRUPO, in the order of the query.
        QCOMPARE(Coluna(j.DBGrid1->model(), 1), (QStringList{"00", "XX", "01", "50"}));
        j.BtnIncluir->click();
        j.GRUPO->setText(QStringLiteral("3000"));
        j.SUBGRUPO->setText(QStringLiteral("01"));
        j.DESCRICAO->setText(QStringLiteral("NOVO"));
        // Group 3000 takes no subgroup, and the window refuses it before the database is reached.
        j.BtnOk->click();
        QCOMPARE(amb.ui.texts(), QStringList{QStringLiteral("Não é permitido criar Subgrupo para este Grupo!!!")});
        QCOMPARE(amb.noBanco(kSubgrupos).size(), 4);
        QuandoModalAbrir([](QWidget* m) {
            auto* loc = qobject_cast<TFrmLocGrupo*>(m);
            QVERIFY(loc);
            loc->DBGrid1->setCurrentIndex(loc->DBGrid1->model()->index(0, 0));
            loc->BtnOk->click();
        });
        // The group picker's first row puts 1000 in GRUPO; the save then stores 1000/01 right
        // after 1000/00.
        j.BtnLocGrupo->click();
        QCOMPARE(j.GRUPO->text(), QStringLiteral("1000"));
        j.BtnOk->click();
        QCOMPARE(amb.noBanco(kSubgrupos).at(0), QStringLiteral("1000|00|LIVRES|S|S"));
        QCOMPARE(amb.noBanco(kSubgrupos).at(1), QStringLiteral("1000|01|NOVO|N|S"));

        // The boxes are cleared so that texts() lists only this section's messages.
        amb.ui.boxes.clear();
        j.DBGrid1->setCurrentIndex(j.DBGrid1->model()->index(0, 0));
        // Editing the fixture subgroup 1000/00 gives the RER-UR notice, and deleting it is
        // refused; after both, the window is not editing.
        j.BtnAlterar->click();
        j.BtnExcluir->click();
        QCOMPARE(amb.ui.texts(), (QStringList{QStringLiteral("Desdobro não pode ser alterado, pois foi definido pelo RER-UR!!!"),
                                              QStringLiteral("Exclusão não permitida!!!\rSubGrupo definido pelo TCE!!!")}));
        QVERIFY(!j.Cadastro->Editando());

        amb.ui.boxes.clear();
        j.BtnIncluir->click();
        j.GRUPO->setText(QStringLiteral("2000"));
        j.SUBGRUPO->setText(QStringLiteral("50"));
        j.DESCRICAO->setText(QStringLiteral("DUPLICADO"));
        // The duplicate 2000/50 passes the window's checks and fails in the database with the save
        // error. The table still holds five rows, and the window stays in editing.
        j.BtnOk->click();
        QCOMPARE(amb.ui.boxes.back().Text, QStringLiteral("Erro ao Gravar o Registro!!!"));
        QCOMPARE(amb.noBanco(kSubgrupos).size(), 5);
        QVERIFY(j.Cadastro->Editando());
        // Cancel leaves the grid with the five stored rows and ends editing.
        j.BtnCancel->click();
        QCOMPARE(j.DBGrid1->model()->rowCount(), 5);
        QVERIFY(!j.Cadastro->Editando());
    }

    // Declared here and defined after the class; as a private slot it still runs as a test.
    void demoMostraLinhas();

    // A deletion the database refuses: its error and the deletion error are
    // shown, and the row stays, as it is in the database.
    void exclusaoRecusada()
    {
        // The trigger raises the exception before any delete on TCEAL_VINCULO. SET TERM switches
        // the statement terminator so that the semicolon inside the trigger body does not end the
        // statement.
        AmbienteParametros amb(QStringLiteral(
            "CREATE EXCEPTION E_TESTE_EXCLUSAO 'vinculo em uso';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER TCEAL_VINCULO_TESTE FOR TCEAL_VINCULO BEFORE DELETE AS BEGIN EXCEPTION E_TESTE_EXCLUSAO; END^\n"
            "SET TERM ; ^\n"));
        TFrmCadVinculo j;
        j.show();
        j.DBGrid1->setCurrentIndex(j.DBGrid1->model()->index(2, 0));
        amb.ui.answers = {TModalResult::mrYes};
        j.BtnExcluir->click();
        // The last box is the deletion error. The row stays in the grid and in the database,
        // unmarked, and no transaction is left open.
        QCOMPARE(amb.ui.boxes.back().Text, QStringLiteral("Erro ao Excluir o Registro!!!"));
        QCOMPARE(amb.noBanco(kVinculos).size(), 4);
        QCOMPARE(Coluna(j.DBGrid1->model(), 0), (QStringList{"100000000", "100000XXX", "200050001", "200050002"}));
        QCOMPARE(j.DBGrid1->model()->headerData(2, Qt::Vertical).toString(), QString());
        QVERIFY(!amb.dmFD.FDCnx.InTransaction());
    }

    // Enter and Down move to the next entry field, Up to the one before.
    void teclasDeEntrada()
    {
        AmbienteParametros amb;
        TFrmCadVinculo j;
        j.show();
        // Key clicks need an active window. QTRY_VERIFY keeps polling until focus reaches GRUPO
        // after Incluir.
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.BtnIncluir->click();
        QTRY_VERIFY(j.GRUPO->hasFocus());
        QTest::keyClick(j.GRUPO, Qt::Key_Return);
        QVERIFY(j.SUBGRUPO->hasFocus());
        QTest::keyClick(j.SUBGRUPO, Qt::Key_Down);
        QVERIFY(j.DESDOBRO->hasFocus());
        QTest::keyClick(j.DESDOBRO, Qt::Key_Up);
        QVERIFY(j.SUBGRUPO->hasFocus());
    }

    // "&Novo" in the subgroup picker: the register, and the list shows what it saved.
    void novoSubgrupoPeloLocalizador()
    {
        AmbienteParametros amb;
        TFrmLocSubGrupo loc;
        loc.show();
        // The picker shows the four fixture subgroups before Novo is used.
        QCOMPARE(loc.DBGrid1->model()->rowCount(), 4);
        // Novo opens the register modally; this callback saves 2000/60 and leaves. The picker's
        // grid must then list the new subgroup fifth.
        QuandoModalAbrir([](QWidget* m) {
            auto* cad = qobject_cast<TFrmCadSubGrupo*>(m);
            QVERIFY(cad);
            cad->BtnIncluir->click();
            cad->GRUPO->setText(QStringLiteral("2000"));
            cad->SUBGRUPO->setText(QStringLiteral("60"));
            cad->DESCRICAO->setText(QStringLiteral("TRANSPORTE"));
            cad->BtnOk->click();
            cad->BtnSair->click();
        });
        loc.BtnNovo->click();
        QCOMPARE(Coluna(loc.DBGrid1->model(), 1), (QStringList{"00", "XX", "01", "50", "60"}));
    }
};

// The demo database gives every window of resource links, deductions and
// default units rows to show.
void TstUCadVinculo::demoMostraLinhas()
{
    // No extra SQL and the second argument true. Each window is only shown and its rows counted,
    // so this checks the query each window runs when shown.
    AmbienteParametros amb({}, true);
    TFrmCadVinculo cad;
    cad.show();
    QCOMPARE(cad.DBGrid1->model()->rowCount(), 3);
    TFrmVinculo vinculo;
    vinculo.show();
    QCOMPARE(vinculo.DBGrid1->model()->rowCount(), 2);
    TFEntidadeCODLO entidades;
    entidades.show();
    QCOMPARE(entidades.DBGrid1->model()->rowCount(), 3);
    TFrmReceitaDed deducoes;
    deducoes.show();
    QCOMPARE(deducoes.DBGrid1->model()->rowCount(), 2);
    TFrmLocalizaPCASP contas;
    // The account picker is given the prefix "7211" before it is shown, and two demo rows are
    // expected.
    contas.SetPrefixoChamador(QStringLiteral("7211"));
    contas.show();
    QCOMPARE(contas.DBGrid1->model()->rowCount(), 2);
    TFrmLocSubGrupo subgrupos;
    subgrupos.show();
    QCOMPARE(subgrupos.DBGrid1->model()->rowCount(), 3);
}

QTEST_MAIN(TstUCadVinculo)
#include "tst_UCadVinculo.moc"
