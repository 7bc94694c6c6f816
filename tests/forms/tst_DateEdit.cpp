// The date edits: what typed text becomes on leaving, the empty date, the
// rejected date, the calendar's arrows and placement, and the bound edit.
#include "DataSet.h"
#include "EDBDate.h"
#include "EDateEd.h"
#include "EHintBal.h"
#include "FuncoesCampos.h"
#include "TestModais.h"
#include "TestParametros.h"
#include "UPublicacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace DataDigitada;

namespace {
// A window holding a date edit and another control to move the focus to.
struct JanelaComData {
    // The dialog is the Qt parent of both controls, so they are deleted with it. The raw pointers
    // stay usable for as long as the struct lives.
    QDialog janela;
    TEvDateEdit* edit = new TEvDateEdit(&janela);
    QLineEdit* outro = new QLineEdit(&janela);

    // The layout is parented to the dialog and stacks the date edit above the other line edit.
    // Each test therefore gets both controls placed before the window is shown.
    JanelaComData()
    {
        auto* layout = new QVBoxLayout(&janela);
        layout->addWidget(edit);
        layout->addWidget(outro);
    }
    // Waits until the window is exposed, then activates it so that later setFocus calls really
    // move the keyboard focus and leaving the date edit takes effect. It returns false if the
    // window never appears, and callers turn that into a failed QVERIFY.
    bool Mostra()
    {
        janela.show();
        if (!QTest::qWaitForWindowExposed(&janela))
            return false;
        janela.activateWindow();
        return true;
    }
};
} // namespace

// Every slot runs between init and cleanup. Any completion that needs a missing day, month or year
// uses the fixed date, except the pure-function rows that pass their own today.
class TstDateEdit : public QObject {
    Q_OBJECT

    // A fixed today, 13 March 2026.
    static QDate hoje() { return QDate(2026, 3, 13); }

private slots:
    // Hoje is a static hook shared by every date edit. Pointing it at the fixed date makes the
    // expected texts independent of the day the tests run.
    void init() { TEvDateEdit::Hoje = &TstDateEdit::hoje; }
    // Putting the system date back after each slot keeps the fixed date from reaching anything
    // that runs later in the same process.
    void cleanup() { TEvDateEdit::Hoje = [] { return QDate::currentDate(); }; }

    // Each row holds the typed text, the century threshold given to Normaliza, the today used for
    // completion, the text expected after leaving the control, and the date that text converts to.
    void textoAoSair_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("overCentury");
        QTest::addColumn<QDate>("hojeCaso");
        QTest::addColumn<QString>("completado");
        QTest::addColumn<QDate>("valor");
        const QDate h = hoje();
        // A day alone takes its month and year from today: "5" with 13 March 2026 gives
        // 05/03/2026.
        QTest::newRow("dia só") << "5" << 0 << h << "05/03/2026" << QDate(2026, 3, 5);
        QTest::newRow("dia e mês") << "5/2" << 0 << h << "05/02/2026" << QDate(2026, 2, 5);
        // Day 31 is held to the month's last day, and 2024 is a leap year, so "31/2/24" becomes
        // 29/02/2024.
        QTest::newRow("29 de fevereiro") << "31/2/24" << 0 << h << "29/02/2024" << QDate(2024, 2, 29);
        // Today is the 30th here, yet a zero day still ends as 28, February's last day in 2026,
        // not as today's day number.
        QTest::newRow("dia zero, dia 30") << "0/2/2026" << 0 << QDate(2026, 4, 30) << "28/02/2026" << QDate(2026, 2, 28);
        // A month above 12 is held at 12, so "10/13/2026" gives 10 December 2026.
        QTest::newRow("mês acima de 12") << "10/13/2026" << 0 << h << "10/12/2026" << QDate(2026, 12, 10);
        // With a threshold of 50, the year 75 goes to the previous century, giving 1975. The year
        // 30 in the next row stays at 2030.
        QTest::newRow("século anterior") << "1/1/75" << 50 << h << "01/01/1975" << QDate(1975, 1, 1);
        QTest::newRow("mesmo século") << "1/1/30" << 50 << h << "01/01/2030" << QDate(2030, 1, 1);
        // With a threshold of 0 no century rule applies, so 75 simply becomes 2075.
        QTest::newRow("sem regra de século") << "1/1/75" << 0 << h << "01/01/2075" << QDate(2075, 1, 1);
        // Day 32 of January is held at 31 here. sairDoControle checks that the same text is
        // refused once AssumeDefault is off.
        QTest::newRow("32 de janeiro") << "32/01/2026" << 0 << h << "31/01/2026" << QDate(2026, 1, 31);
    }
    // First the completed text must match the row. Then that text, normalised again, must convert
    // to the expected date, so what is shown and what is stored agree.
    void textoAoSair()
    {
        QFETCH(QString, digitado);
        QFETCH(int, overCentury);
        QFETCH(QDate, hojeCaso);
        QFETCH(QString, completado);
        QFETCH(QDate, valor);
        const QString n = Normaliza(digitado, overCentury, hojeCaso);
        QCOMPARE(Completa(n, hojeCaso, true), completado);
        QCOMPARE(Converte(Normaliza(completado, overCentury, hojeCaso)), valor);
    }

    // These are the three spellings of an empty date: all zeros, the mask with blanks, and nothing
    // at all.
    void dataVazia_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("zeros") << "00/00/0000";
        QTest::newRow("brancos") << "  /  /    ";
        QTest::newRow("nada") << "";
    }
    // The edit first gets 2 January 2026. The checks then prove that setting an empty text clears
    // that earlier value instead of keeping it.
    void dataVazia()
    {
        QFETCH(QString, texto);
        const QString n = Normaliza(texto, 0, hoje());
        QVERIFY(Vazia(n));
        QVERIFY(!Converte(n).isValid());
        TEvDateEdit edit;
        edit.SetDateValue(QDate(2026, 1, 2));
        edit.setText(texto);
        QVERIFY(!edit.DateValue().isValid());
        QCOMPARE(edit.DateText(), QString());
    }

    // Leaving the control completes the text; with AssumeDefault off an
    // impossible date is refused and the focus stays.
    void sairDoControle()
    {
        JanelaComData janela;
        QVERIFY(janela.Mostra());
        auto* edit = janela.edit;
        auto* outro = janela.outro;
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("5x.2")); // "." is typed as the separator
        // Completion happens when the focus moves away. The stray "x" is dropped, leaving day 5,
        // month 2 and today's year 2026.
        outro->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("05/02/2026"));
        QCOMPARE(edit->DateValue(), QDate(2026, 2, 5));

        int erros = 0;
        // With AssumeDefault off, an impossible day is no longer held to the month's end. Leaving
        // calls OnDateError once, the text stays as typed, the value is invalid, and QTRY waits
        // for the focus to come back to the edit.
        edit->AssumeDefault = false;
        edit->OnDateError = [&] { ++erros; };
        edit->setFocus();
        edit->setText(QStringLiteral("32/01/2026"));
        outro->setFocus();
        QCOMPARE(erros, 1);
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("32/01/2026"));
        QVERIFY(!edit->DateValue().isValid());

        // Without the century the edit shows a two-digit year, 09/07/26, but the value keeps the
        // full year 2026.
        edit->SetCentury(false);
        edit->SetDateValue(QDate(2026, 7, 9));
        QCOMPARE(edit->text(), QStringLiteral("09/07/26"));
        QCOMPARE(edit->DateValue().year(), 2026);
    }

    // Digits typed alone fill the day, month and year positions in turn, as
    // the edit mask places them; leaving completes what is missing.
    void digitosPreenchemAsPosicoes_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("completado");
        QTest::newRow("dia, mês e ano") << "15052026" << "15/05/2026";
        // Six digits fill a two-digit year, and 26 is completed to 2026.
        QTest::newRow("ano de dois dígitos") << "150526" << "15/05/2026";
        QTest::newRow("dia e mês") << "1505" << "15/05/2026";
        QTest::newRow("dia só") << "5" << "05/03/2026";
        // Digits alone are held to February's last day just as typed dates are: 31/02/2026 becomes
        // 28/02/2026.
        QTest::newRow("31 de fevereiro") << "31022026" << "28/02/2026";
        // With separators typed the result matches the same row of textoAoSair, 29/02/2024.
        QTest::newRow("com separadores") << "31/2/24" << "29/02/2024";
    }
    void digitosPreenchemAsPosicoes()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, completado);
        JanelaComData janela;
        QVERIFY(janela.Mostra());
        auto* edit = janela.edit;
        auto* outro = janela.outro;
        edit->setFocus();
        // Without real focus the mask placeholders would not be shown, and the comparison below
        // would fail for a reason unrelated to the digits.
        QVERIFY(edit->hasFocus());
        // Empty positions show the base character while the control is edited.
        QCOMPARE(edit->displayText(), QStringLiteral("__/__/____"));
        QTest::keyClicks(edit, digitado);
        outro->setFocus();
        QCOMPARE(edit->text(), completado);
        // The expected value is parsed from the expected text, so one column serves both checks.
        QCOMPARE(edit->DateValue(), QDate::fromString(completado, QStringLiteral("dd/MM/yyyy")));
        // Unfocused and empty, it shows nothing at all.
        edit->SetDateValue(QDate());
        QCOMPARE(edit->displayText(), QString());
    }

    // Each row gives a start date, a direction (1 forward, -1 back), the modifiers and the date
    // after a single Muda call.
    void setasDoCalendario_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<int>("direcao");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QDate>("para");
        // Shift steps one year and Ctrl ten years; the day and month stay the same.
        QTest::newRow("Shift: um ano") << QDate(2024, 3, 10) << 1 << int(Qt::ShiftModifier) << QDate(2025, 3, 10);
        QTest::newRow("Ctrl: dez anos") << QDate(2024, 3, 10) << 1 << int(Qt::ControlModifier) << QDate(2034, 3, 10);
        // With no modifier the step is one month, and the day is held to that month's end: 31
        // January 2024 becomes 29 February 2024.
        QTest::newRow("um mês, dia limitado") << QDate(2024, 1, 31) << 1 << 0 << QDate(2024, 2, 29);
        // Month steps cross the year boundary in both directions.
        QTest::newRow("dezembro para janeiro") << QDate(2025, 12, 5) << 1 << 0 << QDate(2026, 1, 5);
        QTest::newRow("janeiro para dezembro") << QDate(2026, 1, 5) << -1 << 0 << QDate(2025, 12, 5);
    }
    void setasDoCalendario()
    {
        QFETCH(QDate, de);
        QFETCH(int, direcao);
        QFETCH(int, modificadores);
        QFETCH(QDate, para);
        TFrmDateEdCal cal;
        cal.SetActiveDate(de);
        cal.Muda(direcao, Qt::KeyboardModifiers(modificadores));
        QCOMPARE(cal.ActiveDate(), para);
    }

    void calendarioPreenchido()
    {
        TFrmDateEdCal cal;
        cal.SetActiveDate(QDate(2026, 3, 13));
        QCOMPARE(cal.lblMes->text(), QStringLiteral("Março/2026"));
        QCOMPARE(PrimeiraCelula(QDate(2026, 3, 13)), QDate(2026, 3, 1)); // a Sunday
        // April 2026 starts on a Wednesday, so its first cell is the Sunday before it, 29 March.
        QCOMPARE(PrimeiraCelula(QDate(2026, 4, 20)), QDate(2026, 3, 29));
        // Weeks start at row 1 of the grid. Since March 2026 opens on a Sunday, its 1st sits at
        // row 1, column 0.
        QCOMPARE(cal.StrGrid->item(1, 0)->text(), QStringLiteral("1"));
        // The 13th is the Friday of the second week, so the current cell is row 2, column 5.
        QCOMPARE(cal.StrGrid->currentRow(), 2);
        QCOMPARE(cal.StrGrid->currentColumn(), 5);
    }

    void posicaoDoCalendario_data()
    {
        QTest::addColumn<QRect>("controle");
        QTest::addColumn<QPoint>("posicao");
        // The screen is 1024 by 768. Below the control, the calendar's x is 100 - 2 = 98 and its y
        // is 100 + 18 = 118.
        QTest::newRow("abaixo, alinhado à esquerda") << QRect(100, 100, 90, 21) << QPoint(98, 118);
        // Near the bottom of the screen the calendar goes above the control, at y = 700 - 131 - 2
        // = 567.
        QTest::newRow("acima, perto do fim da tela") << QRect(100, 700, 90, 21) << QPoint(98, 700 - 131 - 2);
        // Near the right edge x is counted back from the control's right end, 950 + 60 - 179 - 2 =
        // 829, while y stays at 118.
        QTest::newRow("à direita, perto da borda") << QRect(950, 100, 60, 21) << QPoint(950 + 60 - 179 - 2, 118);
    }
    void posicaoDoCalendario()
    {
        QFETCH(QRect, controle);
        QFETCH(QPoint, posicao);
        QCOMPARE(PosicaoCalendario(controle, QRect(0, 0, 1024, 768)), posicao);
    }

    // Enter in the calendar puts its date into the edit; "C" opens it.
    void calendarioEscolheData()
    {
        TEvDateEdit edit;
        edit.SetShowButton(true);
        edit.show();
        // The handler closes any window that is not the calendar, so an unexpected modal cannot
        // block the test.
        QuandoModalAbrir([](QWidget* w) {
            auto* cal = qobject_cast<TFrmDateEdCal*>(w);
            if (!cal) {
                w->close();
                return;
            }
            // The empty edit's calendar starts at the fixed 13 March 2026. One step forward and
            // Enter put 13 April 2026 into the edit.
            cal->Muda(1, Qt::NoModifier);
            QTest::keyClick(cal, Qt::Key_Return);
        });
        QTest::keyClick(&edit, Qt::Key_C);
        QCOMPARE(edit.DateValue(), QDate(2026, 4, 13));
        QCOMPARE(edit.text(), QStringLiteral("13/04/2026"));
    }

    // All six weeks and the title fit the calendar: May 2026 has its 31st on
    // a sixth row; picking it puts it into the edit.
    void calendarioMostraSeisSemanas()
    {
        QDialog janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* edit = new TEvDateEdit(&janela);
        edit->SetShowButton(true);
        layout->addWidget(edit);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // May 2026 starts on a Friday, so its 31st falls on the sixth week, which is grid row 6,
        // column 0.
        edit->SetDateValue(QDate(2026, 5, 10));
        QStringList cortes;
        bool aberto = false;
        QuandoModalAbrir([&](QWidget* w) {
            auto* cal = qobject_cast<TFrmDateEdCal*>(w);
            if (!cal) {
                w->close();
                return;
            }
            aberto = true;
            (void)QTest::qWaitForWindowExposed(cal);
            QTableWidget* g = cal->StrGrid;
            const QRect visivel = g->viewport()->rect();
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 7; ++c) {
                    const QRect celula = g->visualRect(g->model()->index(r, c));
                    const QString texto = g->item(r, c)->text();
                    // A cell counts as cut if it is not wholly inside the viewport or its text is
                    // wider than the cell. It is recorded as "row,column text" for the failure
                    // message.
                    if (!visivel.contains(celula) || g->fontMetrics().horizontalAdvance(texto) > celula.width())
                        cortes << QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(texto);
                }
            if (cal->lblMes->fontMetrics().horizontalAdvance(cal->lblMes->text()) > cal->lblMes->contentsRect().width())
                cortes << cal->lblMes->text();
            if (!cal->rect().contains(cal->StrGrid->geometry()))
                cortes << QStringLiteral("grade fora da janela");
            const QRect dia31 = g->visualRect(g->model()->index(6, 0));
            QCOMPARE(g->item(6, 0)->text(), QStringLiteral("31"));
            // A click followed by a double-click picks the 31st. The calendar is rejected only if
            // picking left it open, so the modal loop always ends.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, dia31.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, dia31.center());
            if (cal->isVisible())
                cal->reject();
        });
        // The handler runs inside the modal loop the button starts. So aberto, cortes and the
        // edit's text are settled when the checks below run.
        edit->Botao()->click();
        QVERIFY(aberto);
        QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(QStringLiteral("; "))));
        QCOMPARE(edit->text(), QStringLiteral("31/05/2026"));
        QCOMPARE(edit->DateValue(), QDate(2026, 5, 31));
    }

    // A date picked in the bound edit's calendar while the dataset browses
    // puts the dataset into edit and is written into the field.
    void calendarioDoEditLigadoGrava()
    {
        TDataSet dados;
        TFieldDef def;
        def.Name = QStringLiteral("DATA");
        def.DataType = TFieldType::ftDate;
        dados.FieldDefs() = {def};
        dados.CreateDataSet();
        dados.AppendRecord({TValue(QDate(2026, 3, 10))});
        // The dataset starts out browsing. Picking a date must switch it to edit by itself, with
        // no Edit call from the test.
        QCOMPARE(dados.State(), TDataSetState::dsBrowse);
        TEvDBDateEdit edit;
        edit.SetShowButton(true);
        edit.SetCampo(&dados, QStringLiteral("DATA"));
        edit.show();
        QuandoModalAbrir([](QWidget* w) {
            auto* cal = qobject_cast<TFrmDateEdCal*>(w);
            if (!cal) {
                w->close();
                return;
            }
            // The calendar opens on the field's date. One month forward and Enter give 10 April
            // 2026, which is written into the field.
            QCOMPARE(cal->ActiveDate(), QDate(2026, 3, 10));
            cal->Muda(1, Qt::NoModifier);
            QTest::keyClick(cal, Qt::Key_Return);
        });
        edit.Botao()->click();
        QCOMPARE(dados.State(), TDataSetState::dsEdit);
        QVERIFY(!edit.isReadOnly());
        QCOMPARE(edit.text(), QStringLiteral("10/04/2026"));
        QCOMPARE(dados.FieldByName(QStringLiteral("DATA")).AsDate(), QDate(2026, 4, 10));
    }

    // The bound edit writes the completed date or null into its field, and
    // opens its calendar only with a field linked.
    void editLigadoAoCampo()
    {
        TDataSet dados;
        TFieldDef def;
        def.Name = QStringLiteral("DATA");
        def.DataType = TFieldType::ftDate;
        dados.FieldDefs() = {def};
        dados.CreateDataSet();
        dados.AppendRecord({TValue(QDate(2026, 3, 10))});
        TEvDBDateEdit edit;
        // With no field linked the calendar button is disabled; linking one enables it.
        QVERIFY(!edit.EnabledBtn());
        edit.SetCampo(&dados, QStringLiteral("DATA"));
        QVERIFY(edit.EnabledBtn());
        QCOMPARE(edit.text(), QStringLiteral("10/03/2026"));
        // While the dataset browses the edit is read-only. After Edit, AtualizaDoCampo has to run
        // before the edit accepts typing.
        QVERIFY(edit.isReadOnly());
        dados.Edit();
        edit.AtualizaDoCampo();
        QVERIFY(!edit.isReadOnly());
        edit.setText(QStringLiteral("5/2"));
        // "5/2" is completed with the fixed today's year and written as 5 February 2026.
        QVERIFY(edit.GravaNoCampo());
        QCOMPARE(dados.FieldByName(QStringLiteral("DATA")).AsDate(), QDate(2026, 2, 5));
        // Empty text writes null into the field rather than a date.
        edit.setText(QString());
        QVERIFY(edit.GravaNoCampo());
        QVERIFY(dados.FieldByName(QStringLiteral("DATA")).IsNull());
        // With AssumeDefault off, 31 February is refused: GravaNoCampo returns false and the field
        // keeps its null.
        edit.AssumeDefault = false;
        edit.setText(QStringLiteral("31/02/2026"));
        QVERIFY(!edit.GravaNoCampo());
        QVERIFY(dados.FieldByName(QStringLiteral("DATA")).IsNull());
    }

    // "Data Publicação" typed as digits only: each refused "&Confirmar"
    // (by its shortcut, the focus still in the date; by a click) leaves the
    // date completed as the mask placed its digits; then the declaration is
    // saved with that date, and deleted.
    void dataDigitadaNaPublicacao()
    {
        AmbienteParametros amb({}, true);
        // The fixed ORDER BY makes the row list comparable as a plain list.
        const QString publicacoes = QStringLiteral("SELECT TIPO, BIMESTRE, EXERCICIO, DATA, LOCAL FROM TCEAL_PUBL "
                                                   "ORDER BY EXERCICIO, BIMESTRE, TIPO");
        TFrmPublicacao j;
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.BtnIncluir->click();
        j.cbTipo->setCurrentIndex(0);
        j.edtBimestre->setText(QStringLiteral("2"));
        j.edtExercicio->setText(QStringLiteral("2026"));

        j.edtData->setFocus();
        QTest::keyClicks(j.edtData, QStringLiteral("15052026"));
        // Alt+C is the &Confirmar shortcut, pressed while the focus is still in the date. The
        // refusal over the empty "Local" field must still leave the typed digits completed.
        QTest::keyClick(&j, Qt::Key_C, Qt::AltModifier);
        // QTRY waits for the first message box. Confirming moves the focus to the empty Local
        // field.
        QTRY_COMPARE(amb.ui.boxes.size(), size_t(1));
        QVERIFY(j.edtLocal->hasFocus());
        QCOMPARE(j.edtData->text(), QStringLiteral("15/05/2026"));

        j.edtData->setFocus();
        QTest::keyClicks(j.edtData, QStringLiteral("150526"));
        QTest::mouseClick(j.BtnOk, Qt::LeftButton);
        // The second refusal comes from a mouse click. It again completes the six digits to
        // 15/05/2026 and shows the same message.
        QCOMPARE(amb.ui.boxes.size(), size_t(2));
        QCOMPARE(j.edtData->text(), QStringLiteral("15/05/2026"));
        QCOMPARE(amb.ui.texts(), QStringList({"Campo \"Local de Publicação\" não pode ser vazio!!!",
                                              "Campo \"Local de Publicação\" não pode ser vazio!!!"}));

        j.edtData->setFocus();
        // "1605" fills day 16 and month 5 and takes the fixed today's year, so the row saved is
        // 2026-05-16.
        QTest::keyClicks(j.edtData, QStringLiteral("1605"));
        j.edtLocal->setFocus();
        QTest::keyClicks(j.edtLocal, QStringLiteral("MURAL"));
        QTest::mouseClick(j.BtnOk, Qt::LeftButton);
        QVERIFY(!j.EmEdicao());
        // The two rows already in the table come first. The new RGF row for bimester 2 sorts last.
        QCOMPARE(amb.noBanco(publicacoes),
                 (QStringList{"RGF|1|2026|2026-03-10|MURAL DA PREFEITURA", "RREO|1|2026|2026-03-12|DIÁRIO OFICIAL DO MUNICÍPIO",
                              "RGF|2|2026|2026-05-16|MURAL"}));

        // Selecting the row whose bimester column is "2" loads it into the form, which is why the
        // date shows 16/05/2026.
        const QAbstractItemModel* m = j.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == QLatin1String("2"))
                j.DBGrid1->setCurrentIndex(m->index(r, 0));
        QCOMPARE(j.edtData->text(), QStringLiteral("16/05/2026"));
        // The queued Yes answers the delete confirmation, leaving the two earlier rows.
        amb.ui.answers = {TModalResult::mrYes};
        j.BtnExcluir->click();
        QCOMPARE(amb.noBanco(publicacoes).size(), 2);
    }

    // The browse and edit states switch each kind of control its own way.
    void estadosDaJanela()
    {
        // The properties and names set below choose how DesabilitaCampos and HabilitaCampos treat
        // each control: "campo", tag 99, tag 2, BtnOk and BtnIncluir.
        QDialog janela;
        auto* campo = new QLineEdit(QStringLiteral("valor"), &janela);
        campo->setProperty("campo", true);
        auto* livre = new QLineEdit(QStringLiteral("texto"), &janela);
        auto* memo99 = new QPlainTextEdit(QStringLiteral("fica"), &janela);
        memo99->setProperty("tag", 99);
        auto* combo = new QComboBox(&janela);
        combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        combo->setCurrentIndex(1);
        auto* marca = new QCheckBox(&janela);
        auto* data = new TEvDBDateEdit(&janela);
        auto* lista = new QTableView(&janela);
        auto* grade2 = new QTableView(&janela);
        grade2->setProperty("tag", 2);
        auto* ok = new QPushButton(&janela);
        ok->setObjectName(QStringLiteral("BtnOk"));
        auto* incluir = new QToolButton(&janela);
        incluir->setObjectName(QStringLiteral("BtnIncluir"));
        auto* sempre = new QPushButton(&janela);
        sempre->setProperty("tag", 2);

        // In browse state a "campo" edit is disabled but keeps its text on a grey base. A free
        // line edit is cleared, the tag 99 memo keeps its text, and the combo loses its selection.
        DesabilitaCampos(&janela);
        const std::vector<std::pair<QWidget*, bool>> navegacao = {
            {campo, false}, {livre, false}, {combo, false}, {marca, false}, {data, false},
            {lista, true},  {grade2, false}, {ok, false},   {incluir, true}, {sempre, false}};
        for (const auto& [w, habilitado] : navegacao)
            QVERIFY2(w->isEnabled() == habilitado, qPrintable(QString::fromLatin1(w->metaObject()->className())));
        QCOMPARE(campo->text(), QStringLiteral("valor"));
        QCOMPARE(livre->text(), QString());
        QCOMPARE(memo99->toPlainText(), QStringLiteral("fica"));
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(campo->palette().color(QPalette::Base), QColor(0xE8, 0xE8, 0xE8));

        // Edit state flips every control in the list. The tag 99 memo ends up enabled as well.
        HabilitaCampos(&janela);
        for (const auto& [w, habilitado] : navegacao)
            QVERIFY2(w->isEnabled() == !habilitado, qPrintable(QString::fromLatin1(w->metaObject()->className())));
        QVERIFY(memo99->isEnabled());
    }
};

QTEST_MAIN(TstDateEdit)
#include "tst_DateEdit.moc"
