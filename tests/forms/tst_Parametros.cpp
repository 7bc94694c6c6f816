// The court classification, publication, settings and liquidation-number
// windows, each opened from the side bar of a program started in developer
// mode on a database of two clients.
#include "Programa.h"
#include "RecordingUi.h"
#include "Settings.h"
#include "TestDatabase.h"
#include "TestInstalacao.h"
#include "TestModais.h"

#include "Aparencia.h"
#include "EDBDate.h"
#include "EHintBal.h"
#include "UClassificacao.h"
#include "UConfigTCE.h"
#include "ULiqTCE.h"
#include "ULocIdentificador.h"
#include "UPublicacao.h"
#include "uDm_UnidOrc.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Reads the fixture SQL as UTF-8 text. inicia runs it, followed by any extra statement a test
// passes, on a fresh installation before the program starts.
QString Fixture()
{
    QFile f(QStringLiteral(MIRVA_FIXTURES_DIR "/parametros/classificacao.sql"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Opens a second connection of its own to the installation's database file as the configured
// database user, so the checks read what was committed rather than what the window shows. The
// expected lists below give each row as its columns joined by '|', with a null column as empty
// text (for example "4|").
QStringList NoBanco(const TestInstalacao& inst, const QString& sql)
{
    TFDConnection c;
    c.Params().SetDatabase(inst.dbPath);
    c.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    c.Open();
    return Linhas(c, sql);
}

// Collects the display text of one column down every row the model has now. A model with no rows
// gives an empty list, which the "1%" filter check relies on.
QStringList Coluna(QAbstractItemModel* m, int coluna)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, coluna).data().toString();
    return r;
}

// Runs `acao` on the modal window the side-bar command opens, then closes it.
template <class Janela>
void AbrePelaBarra(TPrograma& p, const char* botao, const std::function<void(Janela&)>& acao)
{
    // The flag is set only by the handler below, so a side-bar button that opens no modal window
    // fails the check after the click, with the button's name as the message.
    bool abriu = false;
    QuandoModalAbrir([&](QWidget* w) {
        abriu = true;
        // A modal of another type is still closed, but acao is not run on it.
        auto* janela = qobject_cast<Janela*>(w);
        if (janela) {
            (void)QTest::qWaitForWindowExposed(janela);
            acao(*janela);
        }
        // acao may already have closed the window itself (configuracaoDoEmpenho ends with
        // BtnFechar), so close is called only while it is still showing.
        if (w->isVisible())
            w->close();
    });
    // The button is found by its object name under the main window. The modal handler must already
    // be registered when the click happens, which is why QuandoModalAbrir comes first.
    p.principal->findChild<QToolButton*>(QString::fromLatin1(botao))->click();
    QVERIFY2(abriu, botao);
}

// Answers the picker that the next key opens: the row with this code, then OK (or Cancel).
void EscolheNoSeletor(const QString& codigo, bool confirma, QString* titulo = nullptr, QStringList* codigos = nullptr)
{
    // Captures by value, so titulo and codigos are copied as pointers. Callers pass locals that
    // outlive the key press that opens the picker.
    QuandoModalAbrir([=](QWidget* w) {
        // Any modal that is not the identifier picker is closed at once, and nothing is recorded
        // for it.
        auto* seletor = qobject_cast<TFrmLocIdentificador*>(w);
        if (!seletor) {
            w->close();
            return;
        }
        QAbstractItemModel* m = seletor->DBGrid1->model();
        // Built as the picker's title text, then '|', then the header of column 0. For example,
        // the units window gives "Identificador da Unidade Executora|Identificador".
        if (titulo)
            *titulo = seletor->PnTitulo->Texto() + QLatin1Char('|') + m->headerData(0, Qt::Horizontal).toString();
        if (codigos)
            *codigos = Coluna(m, 0);
        // Looks the code up in column 0. A code that is not listed leaves the current row as it
        // is, and OK or Cancel is still clicked.
        const int linha = int(Coluna(m, 0).indexOf(codigo));
        if (linha >= 0)
            seletor->DBGrid1->setCurrentIndex(m->index(linha, 0));
        (confirma ? seletor->BtnOk : seletor->BtnCancel)->click();
    });
}

// Reads the audit rows in insertion order. The tests check their count and their text: user,
// action, table and change log.
QStringList Auditoria(const TestInstalacao& inst)
{
    return NoBanco(inst, QStringLiteral("SELECT USUARIO, ACAO, TABELA, LOG FROM LOG_DB ORDER BY PK_LOG_DB"));
}

} // namespace

// Every test starts the program through inicia, and Qt runs cleanup after each test function. This
// way each case gets its own database, its own message recorder and its own program.
class TstParametros : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstalacao> inst;
    // Records the message boxes the program shows. The tests read its boxes and texts, and they
    // preset its answers before a delete asks for confirmation.
    std::unique_ptr<RecordingUi> ui;
    // The program under test. The side-bar buttons clicked by AbrePelaBarra belong to its main
    // window.
    std::unique_ptr<TPrograma> programa;

    // Turns on developer mode, builds the database from the fixture plus extra, and then starts
    // the program. A start that shows any message box fails the test, because boxes must still be
    // empty afterwards.
    void inicia(const QString& extra = {})
    {
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
        inst = std::make_unique<TestInstalacao>();
        // extra runs after the fixture, so it can add indexes or constraints to the fixture's
        // tables. The refusal tests depend on this.
        inst->Exec(Fixture() + extra);
        ui = std::make_unique<RecordingUi>();
        programa = std::make_unique<TPrograma>();
        QVERIFY(programa->Inicia());
        QVERIFY(ui->boxes.empty());
    }

private slots:
    // Tears down in the reverse order of creation: the program first, then the recorder, then the
    // installation. Resetting the developer flags afterwards keeps one test's mode from reaching
    // the next.
    void cleanup()
    {
        programa.reset();
        ui.reset();
        inst.reset();
        Settings::ResetDeveloperFlagsForTests();
    }

    void unidadesOrcamentarias()
    {
        inicia();
        QStringList unidades, cabecalho, codigos;
        QString titulo, rotulo;
        // The units window is read-only apart from the identifier column: there is no include
        // panel and no OK button, only Sair.
        AbrePelaBarra<TFrmClassificacao>(*programa, "spUnidadeOrc", [&](TFrmClassificacao& j) {
            QCOMPARE(j.objectName(), QStringLiteral("FrmUnidOrc"));
            QVERIFY(j.windowTitle().startsWith(QStringLiteral("RER-UR (Vrs. ")));
            QCOMPARE(j.PnTitulo->Texto(), QStringLiteral("   Classificação do Identificador da Unidade Executora"));
            QVERIFY(!j.PnInc->isVisible());
            QVERIFY(!j.BtnOk->isVisible());
            QVERIFY(j.BtnSair->isVisible());
            QAbstractItemModel* m = j.DBGrid1->model();
            unidades = Coluna(m, 0);
            for (int c = 0; c < m->columnCount(); ++c)
                cabecalho << m->headerData(c, Qt::Horizontal).toString();
            // F2 on the second unit, "12" chosen.
            j.DBGrid1->setCurrentIndex(m->index(1, 2));
            // The picker opens modally while F2 is being handled, so its answer has to be
            // registered before the key press.
            EscolheNoSeletor(QStringLiteral("12"), true, &titulo, &codigos);
            QTest::keyClick(j.DBGrid1, Qt::Key_F2);
            // The choice is saved at once. The cell shows "12" and the row's vertical header stays
            // empty, while an unsaved row would show "*" (see publicacoes).
            QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("12"));
            QCOMPARE(m->headerData(1, Qt::Vertical).toString(), QString());
            // Cancelling the picker changes nothing; F3 has no list here.
            j.DBGrid1->setCurrentIndex(m->index(0, 2));
            EscolheNoSeletor(QStringLiteral("05"), false);
            QTest::keyClick(j.DBGrid1, Qt::Key_F2);
            // AbreSeletor reports whether the key opened a list. In this window F3 opens none.
            QVERIFY(!j.AbreSeletor(Qt::Key_F3));
            // Row 0 still shows its stored "1" after the picker was cancelled.
            QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("1"));
        });
        QCOMPARE(unidades, (QStringList{"020101", "020102", "020201", "020202"}));
        QCOMPARE(cabecalho, (QStringList{"Unid.Exec.", "Nome", "Identificador [F2]"}));
        QCOMPARE(titulo, QStringLiteral("Identificador da Unidade Executora|Identificador"));
        // The picker offered twelve identifier codes.
        QCOMPARE(codigos.size(), 12);
        // Only the row with key 2 changed. Rows 4 to 6 of client database 1 keep a null
        // identifier.
        QCOMPARE(NoBanco(*inst, QStringLiteral("SELECT PK_TABUNIDADE, CODAUDESP FROM TABUNIDADE WHERE DB = 1 ORDER BY 1")),
                 (QStringList{"1|1", "2|12", "3|3", "4|", "5|", "6|"}));
        // Exactly one audit row is written, for the accepted choice. The cancelled picker and the
        // F3 attempt leave no trace.
        QCOMPARE(Auditoria(*inst), QStringList{QStringLiteral("MASTER|ALTEROU|TABUNIDADE|PK: PK_TABUNIDADE=2\r\n"
                                                             "\r\n---[ Campo(s) Alterado(s) ]---\r\n\r\n"
                                                             "CODAUDESP -> Old=Em branco -> New=12\r\n")});
        QVERIFY(ui->boxes.empty());
    }

    void contasBancariasTipoEClassificacao()
    {
        inicia();
        QStringList contas, titulos;
        AbrePelaBarra<TFrmClassificacao>(*programa, "spContas", [&](TFrmClassificacao& j) {
            // Unlike the units window, this window has no title.
            QCOMPARE(j.windowTitle(), QString());
            QCOMPARE(j.PnTitulo->Texto(), QStringLiteral("   Classificação da Conta Bancária"));
            QAbstractItemModel* m = j.DBGrid1->model();
            contas = Coluna(m, 2);
            // Row 1 is the account with key 2. F2 then sets its type to "9" and F3 sets its class
            // to "3".
            j.DBGrid1->setCurrentIndex(m->index(1, 0));
            QString titulo;
            EscolheNoSeletor(QStringLiteral("9"), true, &titulo);
            QTest::keyClick(j.DBGrid1, Qt::Key_F2);
            titulos << titulo;
            EscolheNoSeletor(QStringLiteral("3"), true, &titulo);
            QTest::keyClick(j.DBGrid1, Qt::Key_F3);
            titulos << titulo;
        });
        QCOMPARE(contas, (QStringList{"12345-6", "98765-4"}));
        // The two pickers differ: F2's title has no leading spaces, while F3's keeps the window's
        // own three spaces.
        QCOMPARE(titulos, (QStringList{"Tipo de Conta Bancária|Tipo", "   Classificação de Conta Bancária|Classif."}));
        // The third account is never touched and keeps null type and class.
        QCOMPARE(NoBanco(*inst, QStringLiteral("SELECT PK_DESCON, TIPO_AL, CLASS_AL FROM DESCON ORDER BY 1")),
                 (QStringList{"1|2|1", "2|9|3", "3||"}));
        const QStringList audit = Auditoria(*inst);
        // Each key writes its own audit row, type first and class second.
        QCOMPARE(audit.size(), 2);
        QVERIFY2(audit[0].endsWith(QStringLiteral("TIPO_AL -> Old=Em branco -> New=9\r\n")), qPrintable(audit[0]));
        QVERIFY2(audit[1].startsWith(QStringLiteral("MASTER|ALTEROU|DESCON|PK: PK_DESCON=2\r\n")), qPrintable(audit[1]));
        QVERIFY2(audit[1].endsWith(QStringLiteral("CLASS_AL -> Old=Em branco -> New=3\r\n")), qPrintable(audit[1]));
    }

    // Each classification window: a choice the database refuses is worded by
    // the save-error routine and dropped (the grid shows the stored value, not
    // marked unsaved), and the next choice is saved on its own with its audit row.
    void escolhaRecusadaNaoPrendeAsSeguintes_data()
    {
        // One row per classification window. recusado is a value another row already holds, so the
        // unique index made by inicia refuses it. aceito is a free value.
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("recusado");
        QTest::addColumn<QString>("aceito");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QStringList>("gravado");
        QTest::addColumn<QStringList>("depoisDaRecusa");
        // A unique index: the identifier, type or account type of another row.
        QTest::newRow("Tipo Unid.Orçam.")
            << "spUnidadeOrc" << "TABUNIDADE (CODAUDESP)" << 2 << 1 << "03" << "05"
            << "SELECT PK_TABUNIDADE, CODAUDESP FROM TABUNIDADE ORDER BY 1"
            << QStringList{"1|1", "2|5", "3|3", "4|", "5|", "6|", "7|"}
            << QStringList{"Erro ao gravar, favor verificar travas em DIÁRIO/RAZÃO!"};
        // Here the refusal's error box is the only message. The unit row also expects a second box
        // after it.
        QTest::newRow("Tipo Conta Banc.")
            << "spContas" << "DESCON (TIPO_AL)" << 6 << 1 << "2" << "9"
            << "SELECT PK_DESCON, TIPO_AL FROM DESCON ORDER BY 1" << QStringList{"1|2", "2|9", "3|"} << QStringList{};
        QTest::newRow("Tipo Ficha Extra")
            << "spExtra" << "EXTRA (TIPO_TCE)" << 4 << 1 << "3" << "7"
            << "SELECT PK_EXTRA, TIPO_TCE FROM EXTRA ORDER BY 1" << QStringList{"1|3", "2|7", "3|"} << QStringList{};
    }
    void escolhaRecusadaNaoPrendeAsSeguintes()
    {
        QFETCH(QString, botao);
        QFETCH(QString, indice);
        QFETCH(int, coluna);
        QFETCH(int, linha);
        QFETCH(QString, recusado);
        QFETCH(QString, aceito);
        QFETCH(QString, consulta);
        QFETCH(QStringList, gravado);
        QFETCH(QStringList, depoisDaRecusa);
        // The index statement is appended after the fixture, so it applies to the table and column
        // given in indice.
        inicia(QStringLiteral("CREATE UNIQUE INDEX UNQ_CLASSIFICACAO_TESTE ON %1;").arg(indice));
        // Taken before the window opens. The database must look the same after the refused choice.
        const QStringList antes = NoBanco(*inst, consulta);
        QString valorArmazenado, valorRecusado, marcaRecusada, valorAceito, marcaAceita;
        QStringList gravadoNaRecusa;
        std::vector<TMessageBox> caixasDaRecusa;
        AbrePelaBarra<TFrmClassificacao>(*programa, botao.toLatin1().constData(), [&](TFrmClassificacao& j) {
            QAbstractItemModel* m = j.DBGrid1->model();
            // Read before any choice, so the refused cell can be compared with what was stored.
            const QString armazenado = m->index(linha, coluna).data().toString();
            j.DBGrid1->setCurrentIndex(m->index(linha, coluna));
            EscolheNoSeletor(recusado, true);
            QTest::keyClick(j.DBGrid1, Qt::Key_F2);
            // Copies the boxes shown so far, which are those raised by the refusal alone.
            caixasDaRecusa = ui->boxes;
            gravadoNaRecusa = NoBanco(*inst, consulta);
            valorRecusado = m->index(linha, coluna).data().toString();
            valorArmazenado = armazenado;
            marcaRecusada = m->headerData(linha, Qt::Vertical).toString();
            EscolheNoSeletor(aceito, true);
            QTest::keyClick(j.DBGrid1, Qt::Key_F2);
            valorAceito = m->index(linha, coluna).data().toString();
            marcaAceita = m->headerData(linha, Qt::Vertical).toString();
        });
        QVERIFY(!caixasDaRecusa.empty());
        QVERIFY2(caixasDaRecusa[0].Text.startsWith(QStringLiteral(
                     "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r")),
                 qPrintable(caixasDaRecusa[0].Text));
        QCOMPARE(caixasDaRecusa[0].Caption, QStringLiteral("Erro"));
        QVERIFY(caixasDaRecusa[0].Type == TMsgDlgType::mtError);
        QStringList demais;
        for (size_t i = 1; i < caixasDaRecusa.size(); ++i)
            demais << caixasDaRecusa[i].Text;
        QCOMPARE(demais, depoisDaRecusa);
        QCOMPARE(gravadoNaRecusa, antes);
        QCOMPARE(valorRecusado, valorArmazenado);
        QCOMPARE(marcaRecusada, QString());
        // A numeric code is shown without leading zeros. "05" gives toInt 5 and the check expects
        // "5", while "9" stays "9". A value whose toInt is 0 is compared as typed.
        QCOMPARE(valorAceito, aceito.toInt() ? QString::number(aceito.toInt()) : aceito);
        QCOMPARE(marcaAceita, QString());
        // The accepted choice adds no box.
        QCOMPARE(ui->boxes.size(), caixasDaRecusa.size());
        QCOMPARE(NoBanco(*inst, consulta), gravado);
        // Only the accepted change is audited. The refused one leaves no audit row.
        QCOMPARE(Auditoria(*inst).size(), 1);
    }

    void publicacoes()
    {
        // A second declaration with the same type, bimester and year is refused by this
        // constraint. The second inclusion below tests that.
        inicia(QStringLiteral("ALTER TABLE TCEAL_PUBL ADD CONSTRAINT UNQ_TCEAL_PUBL_TESTE UNIQUE (TIPO, BIMESTRE, EXERCICIO);"));
        const QString publicacoes = QStringLiteral("SELECT TIPO, BIMESTRE, EXERCICIO, DATA, LOCAL, TEXTO FROM TCEAL_PUBL "
                                                   "ORDER BY EXERCICIO, BIMESTRE, TIPO");
        QStringList antes, depoisInclusao, recusada, final;
        QString marca;
        AbrePelaBarra<TFrmPublicacao>(*programa, "SpeedButton9", [&](TFrmPublicacao& j) {
            QCOMPARE(j.PnTitulo->Texto(), QStringLiteral("   Declaração de Publicação RGF/RREO"));
            // In browse mode only Incluir is enabled, the type cannot be picked and the search
            // panel is hidden.
            QVERIFY(!j.BtnTexto->isEnabled());
            QVERIFY(!j.BtnOk->isEnabled());
            QVERIFY(j.BtnIncluir->isEnabled());
            QVERIFY(!j.cbTipo->isEnabled());
            QVERIFY(!j.pnlBtnLocalizar->isVisible());
            // RREO before RGF within a bimester; the entry panel shows the current row.
            antes = Coluna(j.DBGrid1->model(), 0);
            QCOMPARE(j.edtLocal->text(), QStringLiteral("DIÁRIO OFICIAL"));

            // A new declaration, refused field by field, then saved.
            j.BtnIncluir->click();
            QVERIFY(j.EmEdicao());
            QVERIFY(j.BtnTexto->isEnabled());
            QVERIFY(!j.BtnIncluir->isEnabled());
            QVERIFY(j.cbTipo->isEnabled());
            QCOMPARE(j.edtLocal->text(), QString());
            // Type index 0 is RGF, as the saved rows show.
            j.cbTipo->setCurrentIndex(0);
            j.edtExercicio->setText(QStringLiteral("2026"));
            // The year is already filled. Each OK with a required field still empty shows one
            // message and keeps the window editing, in the order bimester, date, place: the first
            // three boxes checked below.
            j.BtnOk->click();
            j.edtBimestre->setText(QStringLiteral("2"));
            j.BtnOk->click();
            // The date is typed as "15/5/2026" and stored as 2026-05-15.
            j.edtData->setText(QStringLiteral("15/5/2026"));
            j.BtnOk->click();
            QVERIFY(j.EmEdicao());
            j.edtLocal->setText(QStringLiteral("MURAL"));
            // The text panel is opened and closed with BtnFechar, and the memo's text is still
            // saved with the row.
            j.BtnTexto->click();
            QVERIFY(j.pnTexto->isVisible());
            j.mmTexto->setPlainText(QStringLiteral("Afixado no mural."));
            j.BtnFechar->click();
            QVERIFY(!j.pnTexto->isVisible());
            j.BtnOk->click();
            QVERIFY(!j.EmEdicao());
            QVERIFY(!j.BtnTexto->isEnabled());
            depoisInclusao = NoBanco(*inst, publicacoes);

            // A second RGF of the first bimester: the database refuses it.
            j.BtnIncluir->click();
            j.cbTipo->setCurrentIndex(0);
            j.edtBimestre->setText(QStringLiteral("1"));
            j.edtExercicio->setText(QStringLiteral("2026"));
            j.edtData->setText(QStringLiteral("01/04/2026"));
            j.edtLocal->setText(QStringLiteral("OUTRO"));
            j.BtnOk->click();
            // After the refusal the window stays editing, so the entry can be corrected or
            // cancelled.
            QVERIFY(j.EmEdicao());
            recusada = NoBanco(*inst, publicacoes);
            // The refused row is the grid's last one. It is marked "*" because it was never saved.
            const int nova = j.DBGrid1->model()->rowCount() - 1;
            marca = j.DBGrid1->model()->headerData(nova, Qt::Vertical).toString();
            j.BtnCancel->click();
            QVERIFY(!j.EmEdicao());
            // Cancel drops the unsaved row, leaving the three stored declarations.
            QCOMPARE(j.DBGrid1->model()->rowCount(), 3);

            // The first declaration changed, then deleted.
            j.DBGrid1->setCurrentIndex(j.DBGrid1->model()->index(1, 0));
            QCOMPARE(j.cbTipo->currentText(), QStringLiteral("RGF"));
            j.BtnAlterar->click();
            j.edtLocal->setText(QStringLiteral("MURAL DA CÂMARA"));
            j.BtnOk->click();
            QVERIFY(!j.EmEdicao());
            // The answer is set before Excluir, so the confirmation box is answered Yes.
            ui->answers = {TModalResult::mrYes};
            // Row 0 is the RREO, which is absent from the final rows.
            j.DBGrid1->setCurrentIndex(j.DBGrid1->model()->index(0, 0));
            j.BtnExcluir->click();
            final = NoBanco(*inst, publicacoes);
        });
        QCOMPARE(antes, (QStringList{"RREO", "RGF"}));
        QCOMPARE(depoisInclusao, (QStringList{"RGF|1|2026|2026-03-10|MURAL DA PREFEITURA|Publicado no mural.",
                                              "RREO|1|2026|2026-03-12|DIÁRIO OFICIAL|",
                                              "RGF|2|2026|2026-05-15|MURAL|Afixado no mural."}));
        QCOMPARE(recusada, depoisInclusao);
        QCOMPARE(marca, QStringLiteral("*"));
        QCOMPARE(final, (QStringList{"RGF|1|2026|2026-03-10|MURAL DA CÂMARA|Publicado no mural.",
                                     "RGF|2|2026|2026-05-15|MURAL|Afixado no mural."}));
        const QStringList caixas = ui->texts();
        // Box 3 is not checked by its text. Box 4 is the refusal's error and box 5 is the delete
        // confirmation.
        QCOMPARE(caixas.mid(0, 3), (QStringList{"Campo \"Bimestre\" não pode ser vazio!!!",
                                                "Campo \"Data Publicação\" não pode ser vazio!!!",
                                                "Campo \"Local de Publicação\" não pode ser vazio!!!"}));
        QCOMPARE(caixas.size(), 6);
        QCOMPARE(caixas[4], QStringLiteral("Erro ao Gravar o Registro!!!"));
        QCOMPARE(caixas[5], QStringLiteral("Deseja realmente excluir o Registro?"));
    }

    void configuracaoDoEmpenho()
    {
        inicia();
        QStringList passos;
        AbrePelaBarra<TFrmConfigTCE>(*programa, "BtnConfig", [&](TFrmConfigTCE& j) {
            QCOMPARE(j.PnTitulo->Texto(), QStringLiteral(" Configurações"));
            QCOMPARE(j.cbFormato->currentText(), QStringLiteral("Ano + Mês + Número de Empenho"));
            QVERIFY(!j.cbFormato->isEnabled());
            QVERIFY(!j.BtnConfirmar->isEnabled());
            // Reads the balloon hint's pause as set up by the window.
            QCOMPARE(j.EvHintBalloon1->HintPause(), quint16(10000));
            // "M" to "N" is always allowed.
            j.BtnAlterar->click();
            // While editing, Fechar reads "Cancelar". After a save it reads "Fechar" again.
            QCOMPARE(j.BtnFechar->text(), QStringLiteral("Cancelar"));
            // Index 2 stores "N". The stored value starts as "M", as the refused-setting test
            // shows.
            j.cbFormato->setCurrentIndex(2);
            j.BtnConfirmar->click();
            QCOMPARE(j.BtnFechar->text(), QStringLiteral("Fechar"));
            QVERIFY(!j.cbFormato->isEnabled());
            // The rows are joined with spaces, giving "1|N 2|N". Client 2 keeps "N" in every step.
            passos << NoBanco(*inst, QStringLiteral("SELECT DB, MIRVA_NEMPG_ENVIO FROM CADCLI ORDER BY DB")).join(QLatin1Char(' '));
            // With the suite numbering by day and month, "N" cannot be changed.
            inst->Exec(QStringLiteral("UPDATE CADCLI SET FORMATO_EMP = 'M' WHERE DB = 1;"));
            // With FORMATO_EMP set to 'M', Alterar shows the refusal message and leaves the combo
            // disabled.
            j.BtnAlterar->click();
            QVERIFY(j.BtnAlterar->isEnabled());
            QVERIFY(!j.cbFormato->isEnabled());
            // Without it, the change goes through; "Cancelar" drops it.
            inst->Exec(QStringLiteral("UPDATE CADCLI SET FORMATO_EMP = NULL WHERE DB = 1;"));
            j.BtnAlterar->click();
            j.cbFormato->setCurrentIndex(1);
            // Fechar while editing acts as Cancelar. The combo's text is checked afterwards.
            j.BtnFechar->click();
            QCOMPARE(j.cbFormato->currentText(), QStringLiteral("Somente Número de Empenho"));
            j.BtnAlterar->click();
            j.cbFormato->setCurrentIndex(1);
            // Index 1 stores "Z" for client 1, giving the second step "1|Z 2|N".
            j.BtnConfirmar->click();
            passos << NoBanco(*inst, QStringLiteral("SELECT DB, MIRVA_NEMPG_ENVIO FROM CADCLI ORDER BY DB")).join(QLatin1Char(' '));
            j.BtnFechar->click();
        });
        QCOMPARE(passos, (QStringList{"1|N 2|N", "1|Z 2|N"}));
        // Three boxes: one per save, and the refusal raised by Alterar while FORMATO_EMP was 'M'.
        QCOMPARE(ui->texts(), (QStringList{"Salvo com sucesso!",
                                           "Alteração não Permitida!\rO parâmetro \"16: Configuração do Formato da "
                                           "Numeração do Empenho\" (Módulo Contas) \r está configurado por Mês + Dia + Número.",
                                           "Salvo com sucesso!"}));
    }

    // The filters narrow the list; a number the database refuses is worded by
    // the save-error routine and dropped, and the next number typed is saved on
    // its own; the grid's editor takes no more characters than the field holds.
    void numerosDeLiquidacao()
    {
        // Makes the liquidation number unique, so typing the number of another installment is
        // refused.
        inicia(QStringLiteral("CREATE UNIQUE INDEX UNQ_DESSUB_TESTE ON DESSUB (NUMLIQ_TCE);"));
        QStringList todas, fevereiro, funcional, empenho, cabecalho, naRecusa;
        QString produto, valorRecusado, marcaRecusada, digitado;
        std::vector<TMessageBox> caixas;
        AbrePelaBarra<TFrmLiqTCE>(*programa, "BtnLiqTCE", [&](TFrmLiqTCE& j) {
            QAbstractItemModel* m = j.DBGrid1->model();
            for (int c = 0; c < 4; ++c)
                cabecalho << m->headerData(c, Qt::Horizontal).toString();
            // Column 1 holds the commitment numbers: "7" once and "15" twice in the fixture.
            todas = Coluna(m, 1);
            produto = j.mmProdu->toPlainText();
            // Reference index 2 narrows the list to the February row ("7"). Index 0 brings all
            // rows back.
            j.cbReferencia->setCurrentIndex(2);
            fevereiro = Coluna(m, 1);
            j.cbReferencia->setCurrentIndex(0);
            // Only the first digits of the functional code: the rest matches anything.
            QTest::keyClicks(j.edtFuncional, QStringLiteral("04"));
            funcional = Coluna(m, 1);
            j.edtFuncional->clear();
            // "1%" matches none of the rows, so the list is empty.
            j.edtEmpenho->setText(QStringLiteral("1%"));
            empenho = Coluna(m, 1);
            j.edtEmpenho->clear();
            // The number of another installment: refused when the row is left.
            QVERIFY(m->setData(m->index(1, 0), QStringLiteral("0000777")));
            // QTRY_VERIFY polls until the refusal's box has been recorded.
            QTRY_VERIFY(!ui->boxes.empty());
            caixas = ui->boxes;
            naRecusa = NoBanco(*inst, QStringLiteral("SELECT PK_DESSUB, NUMLIQ_TCE FROM DESSUB ORDER BY 1"));
            // The refused cell falls back to empty and carries no "*" mark.
            valorRecusado = m->index(1, 0).data().toString();
            marcaRecusada = m->headerData(1, Qt::Vertical).toString();
            // Eleven characters typed into the editor of a seven-character number.
            const QModelIndex celula = m->index(2, 0);
            j.DBGrid1->setCurrentIndex(celula);
            j.DBGrid1->edit(celula);
            // The editor is the QLineEdit that edit() placed in the grid's viewport.
            auto* editor = j.DBGrid1->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            // Only the first seven characters are kept, so digitado becomes "1234567".
            QTest::keyClicks(editor, QStringLiteral("12345678901"));
            digitado = editor->text();
            QTest::keyClick(editor, Qt::Key_Return);
            // QTRY_COMPARE polls until row 2 holds the typed number, since the save follows
            // Return.
            QTRY_COMPARE(NoBanco(*inst, QStringLiteral("SELECT NUMLIQ_TCE FROM DESSUB WHERE PK_DESSUB = 2")),
                         QStringList{digitado});
        });
        QCOMPARE(cabecalho, (QStringList{"Liquidacao TCE", "Nº Empenho", "Parcela VELD", "Liquidação VELD"}));
        QCOMPARE(todas, (QStringList{"7", "15", "15"}));
        QCOMPARE(produto, QStringLiteral("Folha de fevereiro"));
        QCOMPARE(fevereiro, QStringList{QStringLiteral("7")});
        QCOMPARE(funcional, (QStringList{"15", "15"}));
        QCOMPARE(empenho, QStringList());
        // Only the refusal raised a box. The later save showed none.
        QCOMPARE(caixas.size(), size_t(1));
        QVERIFY2(caixas[0].Text.startsWith(QStringLiteral(
                     "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r")),
                 qPrintable(caixas[0].Text));
        QCOMPARE(caixas[0].Caption, QStringLiteral("Erro"));
        QCOMPARE(naRecusa, (QStringList{"1|", "2|", "3|0000777", "4|"}));
        QCOMPARE(valorRecusado, QString());
        QCOMPARE(marcaRecusada, QString());
        QCOMPARE(digitado, QStringLiteral("1234567"));
        QCOMPARE(ui->boxes.size(), size_t(1));
        QCOMPARE(NoBanco(*inst, QStringLiteral("SELECT PK_DESSUB, NUMLIQ_TCE FROM DESSUB ORDER BY 1")),
                 (QStringList{"1|", "2|1234567", "3|0000777", "4|"}));
    }

    // A setting the database refuses stays in the window to be changed: the
    // next choice and "&Confirmar" send that choice, not the refused one.
    void configuracaoRecusadaEDepoisOutraEscolha()
    {
        // The check allows any value except 'Z', so the format of index 1 is refused.
        inicia(QStringLiteral("ALTER TABLE CADCLI ADD CONSTRAINT CHK_CADCLI_TESTE CHECK "
                              "(MIRVA_NEMPG_ENVIO IS NULL OR MIRVA_NEMPG_ENVIO <> 'Z');"));
        const QString formatos = QStringLiteral("SELECT DB, MIRVA_NEMPG_ENVIO FROM CADCLI ORDER BY DB");
        QString botaoAposRecusa, botaoFinal;
        QStringList naRecusa, depois;
        AbrePelaBarra<TFrmConfigTCE>(*programa, "BtnConfig", [&](TFrmConfigTCE& j) {
            j.BtnAlterar->click();
            j.cbFormato->setCurrentIndex(1);
            j.BtnConfirmar->click();
            // After the refusal the window stays editing, and Fechar still reads "Cancelar".
            botaoAposRecusa = j.BtnFechar->text();
            naRecusa = NoBanco(*inst, formatos);
            // Index 2 stores "N", which the constraint accepts.
            j.cbFormato->setCurrentIndex(2);
            j.BtnConfirmar->click();
            botaoFinal = j.BtnFechar->text();
            depois = NoBanco(*inst, formatos);
        });
        QCOMPARE(botaoAposRecusa, QStringLiteral("Cancelar"));
        QCOMPARE(naRecusa, (QStringList{"1|M", "2|N"}));
        QCOMPARE(botaoFinal, QStringLiteral("Fechar"));
        QCOMPARE(depois, (QStringList{"1|N", "2|N"}));
        const QStringList caixas = ui->texts();
        QVERIFY(caixas.size() >= 3);
        // The last two boxes are the refusal's error and then the success message.
        QCOMPARE(caixas.mid(caixas.size() - 2), (QStringList{"Erro ao Gravar o Registro!", "Salvo com sucesso!"}));
    }

    // "Bim." takes 1 to 6 and "Exerc." digits only; after "&Confirmar" the
    // grid stays on the row saved, so "&Excluir" deletes that row.
    void publicacaoFicaNaLinhaGravada()
    {
        inicia();
        const QString publicacoes =
            QStringLiteral("SELECT TIPO, BIMESTRE, EXERCICIO, LOCAL FROM TCEAL_PUBL ORDER BY EXERCICIO, BIMESTRE, TIPO");
        QString bimestreDigitado, exercicioDigitado, localNaLinha;
        bool editandoAposRecusa = false;
        int linhaGravada = -1, linhaAlterada = -1;
        QStringList gravadas, alteradas, final;
        AbrePelaBarra<TFrmPublicacao>(*programa, "SpeedButton9", [&](TFrmPublicacao& j) {
            j.BtnIncluir->click();
            // Type index 1 is RREO, as the saved row shows.
            j.cbTipo->setCurrentIndex(1);
            // The bimester editor rejects "X", "7" and "0", so nothing reaches the field.
            QTest::keyClicks(j.edtBimestre, QStringLiteral("X70"));
            bimestreDigitado = j.edtBimestre->text();
            // The letter is dropped and the year becomes "2026".
            QTest::keyClicks(j.edtExercicio, QStringLiteral("20a26"));
            exercicioDigitado = j.edtExercicio->text();
            j.edtData->setText(QStringLiteral("15/09/2026"));
            j.edtLocal->setText(QStringLiteral("MURAL"));
            // A bimester that did not come from the keyboard is held to the same rule.
            j.edtBimestre->setText(QStringLiteral("7"));
            j.BtnOk->click();
            // The out-of-range bimester set directly is refused at OK, and the window keeps
            // editing.
            editandoAposRecusa = j.EmEdicao();
            j.edtBimestre->clear();
            QTest::keyClicks(j.edtBimestre, QStringLiteral("4"));
            j.BtnOk->click();
            gravadas = NoBanco(*inst, publicacoes);
            // Rows sort by year, bimester, then type. The new RREO of bimester 4 therefore lands
            // on row 2, and the grid stays there.
            linhaGravada = j.DBGrid1->currentIndex().row();
            localNaLinha = j.edtLocal->text();
            // "&Excluir" at once: the row just saved goes.
            ui->answers = {TModalResult::mrYes};
            j.BtnExcluir->click();
            final = NoBanco(*inst, publicacoes);

            // A row changed stays current too.
            j.DBGrid1->setCurrentIndex(j.DBGrid1->model()->index(1, 0));
            // Row 1 is the RGF of bimester 1. After saving, the grid is still on row 1.
            j.BtnAlterar->click();
            j.edtLocal->setText(QStringLiteral("MURAL DA CÂMARA"));
            j.BtnOk->click();
            alteradas = NoBanco(*inst, publicacoes);
            linhaAlterada = j.DBGrid1->currentIndex().row();
        });
        QCOMPARE(bimestreDigitado, QString());
        QCOMPARE(exercicioDigitado, QStringLiteral("2026"));
        QVERIFY(editandoAposRecusa);
        QCOMPARE(gravadas, (QStringList{"RGF|1|2026|MURAL DA PREFEITURA", "RREO|1|2026|DIÁRIO OFICIAL", "RREO|4|2026|MURAL"}));
        QCOMPARE(linhaGravada, 2);
        QCOMPARE(localNaLinha, QStringLiteral("MURAL"));
        QCOMPARE(final, (QStringList{"RGF|1|2026|MURAL DA PREFEITURA", "RREO|1|2026|DIÁRIO OFICIAL"}));
        QCOMPARE(alteradas, (QStringList{"RGF|1|2026|MURAL DA CÂMARA", "RREO|1|2026|DIÁRIO OFICIAL"}));
        QCOMPARE(linhaAlterada, 1);
        // Only the bimester message and the delete confirmation appear. The declarations' own
        // checks raise no other box.
        QCOMPARE(ui->texts(), (QStringList{"Campo \"Bimestre\" inválido: informe um bimestre de 1 a 6!!!",
                                           "Deseja realmente excluir o Registro?"}));
    }
};

QTEST_MAIN(TstParametros)
#include "tst_Parametros.moc"
