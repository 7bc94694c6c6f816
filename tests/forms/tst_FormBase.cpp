/*
 * Drives a sample parameter window built on TFormBase against a test database. The window has one
 * grid over TESTE_CADASTRO, edited through TModeloDataSet and written by TGravacaoParametros
 * together with audit rows. init builds a fresh database, a data module published through the
 * global DM, an audit module and a separate connection for the window, and cleanup tears them down
 * in reverse. Each test edits cells through the grid's model, presses buttons or Esc, then reads
 * TESTE_CADASTRO and LOG_DB over a new connection to see what was really written. It also checks
 * RecordingUi for any message box that was shown.
 */
#include "Aparencia.h"
#include "BaseDados.h"
#include "Dados_SLogFD.h"
#include "GravacaoParametros.h"
#include "Intercept.FireDAC.h"
#include "ModeloDataSet.h"
#include "Platform.h"
#include "RecordingUi.h"
#include "TestDatabase.h"
#include "UFormBase.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Seed script given to TestDatabase: an empty LOG table and two units of the same entity (DB 1,
// EMPRESA 1), whose CODLO values fix the grid order, 01.01 before 01.02.
const char* kUnidades =
    "CREATE TABLE LOG (ID INTEGER);"
    "INSERT INTO TESTE_CADASTRO (PK_TESTE_CADASTRO, DB, EMPRESA, CODIGO, NOME, CODLO, CODAUDESP) VALUES (1, 1, 1, '01', 'PREFEITURA', '01.01', 1);"
    "INSERT INTO TESTE_CADASTRO (PK_TESTE_CADASTRO, DB, EMPRESA, CODIGO, NOME, CODLO, CODAUDESP) VALUES (2, 1, 1, '02', 'SAUDE', '01.02', 4);";

// A parameter window as the real ones are built on the base: one grid over
// a register of unit codes (a test table), saved with their audit rows.
class TFrmExemplo : public TFormBase {
public:
    // Builds the window in a fixed order: title text, include panel hidden, then the query, its
    // model, the grid and the saver, each step using the one before it.
    TFrmExemplo(TFDConnection& conexao, TdmSLogFD& auditoria)
    {
        setObjectName(QStringLiteral("FrmExemplo"));
        PnTitulo->SetTexto(QStringLiteral("   Unidades"));
        PnInc->setVisible(false);
        qryUnidOrc.SetConnection(&conexao);
        // Cached updates keep grid edits in the query's buffer, so nothing reaches the table until
        // the saver applies them on Confirm.
        qryUnidOrc.SetCachedUpdates(true);
        qryUnidOrc.Open(QStringLiteral("SELECT PK_TESTE_CADASTRO, DB, EMPRESA, CODIGO, NOME, CODLO, CODAUDESP "
                                       "FROM TESTE_CADASTRO ORDER BY CODLO"));
        modelo = new TModeloDataSet(qryUnidOrc, this);
        // CODLO comes first, titled Unid.Exec., and its third item marks it read-only; CODIGO and
        // NOME stay editable and take the titles given here.
        modelo->SetColunas({{QStringLiteral("CODLO"), QStringLiteral("Unid.Exec."), true},
                            {QStringLiteral("CODIGO"), QStringLiteral("Código")},
                            {QStringLiteral("NOME"), QStringLiteral("Nome")}});
        DBGrid1 = CriaGrade(QStringLiteral("DBGrid1"), modelo);
        // The saver gets the connection, each query paired with the table it writes to, the audit
        // module and the user name MARIA; the grid's model is passed alongside it.
        SetGravacao(std::make_unique<TGravacaoParametros>(conexao, std::vector<TDadosGravacao>{{&qryUnidOrc, QStringLiteral("TESTE_CADASTRO")}},
                                                          &auditoria, QStringLiteral("MARIA")),
                    {modelo});
    }

    // Runs in the body while qryUnidOrc still exists, because modelo is a child of the window and
    // is deleted only by the QObject base destructor, after the member query is already gone.
    ~TFrmExemplo() override { DesligaGrades(); }

    TFDQuery qryUnidOrc{nullptr, QStringLiteral("qryUnidOrc")};
    TModeloDataSet* modelo;
    QTableView* DBGrid1;
};

} // namespace

class TstFormBase : public QObject {
    Q_OBJECT

    QTemporaryDir exeDir;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TdmSLogFD> slog;
    std::unique_ptr<TFDConnection> FDCnx;
    std::unique_ptr<RecordingUi> ui;

    // Opens a fresh connection for every check, so the result shows what the database holds, not
    // what the window's cached query shows; rows come back as pipe-joined fields, such as
    // 01|PREFEITURA.
    QStringList noBanco(const QString& sql)
    {
        auto c = db->Connect();
        return Linhas(*c, sql);
    }
    QStringList unidades() { return noBanco(QStringLiteral("SELECT CODIGO, NOME FROM TESTE_CADASTRO ORDER BY CODLO")); }
    // Audit rows in insertion order, as ACAO|TABELA|LOG.
    QStringList auditoria() { return noBanco(QStringLiteral("SELECT ACAO, TABELA, LOG FROM LOG_DB ORDER BY PK_LOG_DB")); }

private slots:
    void init()
    {
        // Points the executable directory at a per-fixture temporary dir, so anything written
        // there is thrown away with it; cleanup resets it to empty.
        Platform::SetExecutableDirForTests(exeDir.path() + QLatin1Char('/'));
        db = std::make_unique<TestDatabase>(QString::fromUtf8(kUnidades));
        dm = std::make_unique<TDM>();
        db->Configure(dm->Conexao);
        // Cleared before Open, so no connect handler runs on top of the settings Configure just
        // applied.
        dm->Conexao.BeforeConnect = nullptr;
        dm->Conexao.Open();
        dm->CadCli = std::make_unique<TCadCli>(&dm->Conexao, -1);
        // Code under test reaches the data module through the global DM, so it is set here and
        // cleared in cleanup before dm is destroyed, never left pointing at a freed module.
        DM = dm.get();
        slog = std::make_unique<TdmSLogFD>();
        slog->DataModuleCreate();
        slog->VerGravaLOG();
        // The window gets its own connection, separate from DM's, configured on the same test
        // database.
        FDCnx = std::make_unique<TFDConnection>(QStringLiteral("FDCnx"));
        db->Configure(*FDCnx);
        ui = std::make_unique<RecordingUi>();
    }
    void cleanup()
    {
        // Torn down in reverse order of init, so nothing outlives what it refers to.
        ui.reset();
        FDCnx.reset();
        slog.reset();
        DM = nullptr;
        dm.reset();
        db.reset();
        Platform::SetExecutableDirForTests(QString());
    }

    void casaComponentesEAparencia()
    {
        TFrmExemplo janela(*FDCnx, *slog);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Contas"));
        QCOMPARE(janela.palette().color(QPalette::Window), Aparencia::Fundo);
        // Pins the exact colour behind Aparencia::Fundo, RGB 236, 233, 216, so a change to the
        // shared constant fails here too.
        QCOMPARE(janela.palette().color(QPalette::Window), QColor(236, 233, 216));
        // Every panel of the base layout must exist under its object name; QVERIFY2 reports which
        // one is missing.
        for (const char* nome : {"PnTitulo", "PnInc", "pnlBtnIncluir", "pnlBtnAlterar", "pnlBtnExcluir", "pnlBtnLocalizar",
                                 "pnlBtnImprimir", "PnConf", "pnButton", "pnlBtnOk", "pnlBtnCancel", "pnlBtnSair"})
            QVERIFY2(janela.findChild<QWidget*>(QString::fromLatin1(nome)), nome);
        const std::pair<const char*, const char*> textos[] = {
            {"BtnIncluir", "&Inserir"}, {"BtnAlterar", "&Alterar"}, {"BtnExcluir", "&Excluir"},
            {"BtnLocalizar", "&Localizar"}, {"BtnImprimir", "Im&primir"}, {"BtnOk", "&Confirmar"},
            {"BtnCancel", "Cancela&r"}, {"BtnSair", "Sair (Esc)"}};
        // Captions keep their & accelerators; Sair (Esc) has none.
        for (const auto& [nome, texto] : textos) {
            auto* botao = janela.findChild<QAbstractButton*>(QString::fromLatin1(nome));
            QVERIFY2(botao, nome);
            QCOMPARE(botao->text(), QString::fromUtf8(texto));
        }
        janela.show();
        // Heights and visibility hold only once the window is laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QCOMPARE(janela.PnTitulo->height(), 29);
        QCOMPARE(janela.PnConf->height(), 43);
        QVERIFY(janela.BtnOk->isVisible());
        // While Confirm shows, the Sair button stays hidden.
        QVERIFY(!janela.BtnSair->isVisible());
        // The header comes from the title given in SetColunas, not from the field name.
        QCOMPARE(janela.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Unid.Exec."));
        QCOMPARE(janela.DBGrid1->palette().color(QPalette::Highlight), Aparencia::LinhaSelecionada);
    }

    void confirmarGravaEAudita()
    {
        TFrmExemplo janela(*FDCnx, *slog);
        janela.show();
        // Column 2 is NOME after SetColunas; the edit reaches only the cached query, so row 0 gets
        // the * marker while the table still holds the old name.
        QVERIFY(janela.modelo->setData(janela.modelo->index(0, 2), QStringLiteral("PREFEITURA MUNICIPAL")));
        QCOMPARE(janela.DBGrid1->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
        QCOMPARE(unidades(), (QStringList{"01|PREFEITURA", "02|SAUDE"}));

        // Confirm applies the cached edit to TESTE_CADASTRO and writes one audit row in the same
        // save.
        QTest::mouseClick(janela.BtnOk, Qt::LeftButton);

        // No message box means the save reported no error.
        QCOMPARE(ui->boxes.size(), size_t(0));
        QCOMPARE(unidades(), (QStringList{"01|PREFEITURA MUNICIPAL", "02|SAUDE"}));
        // The audit text names the key and each changed field with its old and new value, with
        // lines joined by CRLF.
        QCOMPARE(auditoria(), QStringList{QStringLiteral("ALTEROU|TESTE_CADASTRO|PK: PK_TESTE_CADASTRO=1\r\n"
                                                         "\r\n---[ Campo(s) Alterado(s) ]---\r\n\r\n"
                                                         "NOME -> Old=PREFEITURA -> New=PREFEITURA MUNICIPAL\r\n")});
        // After the save the row is no longer pending: the marker is gone, the new name stays in
        // the grid and the window stays open.
        QCOMPARE(janela.DBGrid1->model()->headerData(0, Qt::Vertical).toString(), QString());
        QCOMPARE(janela.DBGrid1->model()->index(0, 2).data().toString(), QStringLiteral("PREFEITURA MUNICIPAL"));
        QVERIFY(janela.isVisible());
    }

    // The database refuses a second unit "01" of the entity: the handler shows
    // why, nothing is written, and the grid keeps the edit marked as not saved.
    void confirmarRecusadoNaoGravaNadaEMantemAEdicao()
    {
        TFrmExemplo janela(*FDCnx, *slog);
        janela.show();
        QAbstractItemModel* grade = janela.DBGrid1->model();
        QVERIFY(grade->setData(grade->index(0, 2), QStringLiteral("PREFEITURA MUNICIPAL")));
        // Row 1 (SAUDE) gets CODIGO 01, the same code as row 0.
        QVERIFY(grade->setData(grade->index(1, 1), QStringLiteral("01")));

        QTest::mouseClick(janela.BtnOk, Qt::LeftButton);

        // Exactly one message box, whose text must mention duplicado.
        QCOMPARE(ui->boxes.size(), size_t(1));
        QVERIFY2(ui->boxes[0].Text.contains(QStringLiteral("duplicado")), qPrintable(ui->boxes[0].Text));
        QCOMPARE(unidades(), (QStringList{"01|PREFEITURA", "02|SAUDE"}));
        QCOMPARE(auditoria(), QStringList());
        // The failed save leaves no transaction open on the window's connection.
        QVERIFY(!FDCnx->InTransaction());
        // Both edits stay pending, so they can be corrected and confirmed again.
        for (int linha : {0, 1})
            QCOMPARE(grade->headerData(linha, Qt::Vertical).toString(), QStringLiteral("*"));
        QCOMPARE(grade->index(0, 2).data().toString(), QStringLiteral("PREFEITURA MUNICIPAL"));
        QCOMPARE(grade->index(1, 1).data().toString(), QStringLiteral("01"));
    }

    void cancelarEEscRevertem()
    {
        TFrmExemplo janela(*FDCnx, *slog);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QAbstractItemModel* grade = janela.DBGrid1->model();
        QVERIFY(grade->setData(grade->index(0, 2), QStringLiteral("OUTRO")));
        // Cancel drops the cached edit: the old value returns, the marker clears and the window
        // stays open.
        QTest::mouseClick(janela.BtnCancel, Qt::LeftButton);
        QCOMPARE(grade->index(0, 2).data().toString(), QStringLiteral("PREFEITURA"));
        QCOMPARE(grade->headerData(0, Qt::Vertical).toString(), QString());
        QVERIFY(janela.isVisible());

        QVERIFY(grade->setData(grade->index(1, 2), QStringLiteral("OUTRO")));
        // While Confirm and Cancel show, Esc acts as Cancel instead of closing the window.
        QTest::keyClick(&janela, Qt::Key_Escape);
        QCOMPARE(grade->index(1, 2).data().toString(), QStringLiteral("SAUDE"));
        QVERIFY(janela.isVisible());
        QCOMPARE(unidades(), (QStringList{"01|PREFEITURA", "02|SAUDE"}));
        QCOMPARE(auditoria(), QStringList());
        QCOMPARE(ui->boxes.size(), size_t(0));

        // Where only "Sair (Esc)" shows, Esc closes the window.
        janela.pnlBtnOk->setVisible(false);
        janela.pnlBtnCancel->setVisible(false);
        janela.pnlBtnSair->setVisible(true);
        // Esc now closes the window as a dialog rejection.
        QTest::keyClick(&janela, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
        QCOMPARE(janela.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TstFormBase)
#include "tst_FormBase.moc"
