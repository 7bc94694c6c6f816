// The date edits: what typed text becomes on leaving, the empty date, the
// rejected date, the calendar's arrows and placement, and the bound edit.
#include "DataSet.h"
#include "EDBDate.h"
#include "EDateEd.h"
#include "EHintBal.h"
#include "FuncoesCampos.h"
#include "TestModais.h"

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

class TstDateEdit : public QObject {
    Q_OBJECT

    // A fixed today, 13 March 2026.
    static QDate hoje() { return QDate(2026, 3, 13); }

private slots:
    void init() { TEvDateEdit::Hoje = &TstDateEdit::hoje; }
    void cleanup() { TEvDateEdit::Hoje = [] { return QDate::currentDate(); }; }

    void textoAoSair_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("overCentury");
        QTest::addColumn<QDate>("hojeCaso");
        QTest::addColumn<QString>("completado");
        QTest::addColumn<QDate>("valor");
        const QDate h = hoje();
        QTest::newRow("dia só") << "5" << 0 << h << "05/03/2026" << QDate(2026, 3, 5);
        QTest::newRow("dia e mês") << "5/2" << 0 << h << "05/02/2026" << QDate(2026, 2, 5);
        QTest::newRow("29 de fevereiro") << "31/2/24" << 0 << h << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("dia zero, dia 30") << "0/2/2026" << 0 << QDate(2026, 4, 30) << "28/02/2026" << QDate(2026, 2, 28);
        QTest::newRow("mês acima de 12") << "10/13/2026" << 0 << h << "10/12/2026" << QDate(2026, 12, 10);
        QTest::newRow("século anterior") << "1/1/75" << 50 << h << "01/01/1975" << QDate(1975, 1, 1);
        QTest::newRow("mesmo século") << "1/1/30" << 50 << h << "01/01/2030" << QDate(2030, 1, 1);
        QTest::newRow("sem regra de século") << "1/1/75" << 0 << h << "01/01/2075" << QDate(2075, 1, 1);
        QTest::newRow("32 de janeiro") << "32/01/2026" << 0 << h << "31/01/2026" << QDate(2026, 1, 31);
    }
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

    void dataVazia_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("zeros") << "00/00/0000";
        QTest::newRow("brancos") << "  /  /    ";
        QTest::newRow("nada") << "";
    }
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
        QDialog janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* edit = new TEvDateEdit(&janela);
        auto* outro = new QLineEdit(&janela);
        layout->addWidget(edit);
        layout->addWidget(outro);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        janela.activateWindow();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("5x.2")); // "." is typed as the separator
        outro->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("05/02/2026"));
        QCOMPARE(edit->DateValue(), QDate(2026, 2, 5));

        int erros = 0;
        edit->AssumeDefault = false;
        edit->OnDateError = [&] { ++erros; };
        edit->setFocus();
        edit->setText(QStringLiteral("32/01/2026"));
        outro->setFocus();
        QCOMPARE(erros, 1);
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("32/01/2026"));
        QVERIFY(!edit->DateValue().isValid());

        edit->SetCentury(false);
        edit->SetDateValue(QDate(2026, 7, 9));
        QCOMPARE(edit->text(), QStringLiteral("09/07/26"));
        QCOMPARE(edit->DateValue().year(), 2026);
    }

    void setasDoCalendario_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<int>("direcao");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QDate>("para");
        QTest::newRow("Shift: um ano") << QDate(2024, 3, 10) << 1 << int(Qt::ShiftModifier) << QDate(2025, 3, 10);
        QTest::newRow("Ctrl: dez anos") << QDate(2024, 3, 10) << 1 << int(Qt::ControlModifier) << QDate(2034, 3, 10);
        QTest::newRow("um mês, dia limitado") << QDate(2024, 1, 31) << 1 << 0 << QDate(2024, 2, 29);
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
        QCOMPARE(PrimeiraCelula(QDate(2026, 4, 20)), QDate(2026, 3, 29));
        QCOMPARE(cal.StrGrid->item(1, 0)->text(), QStringLiteral("1"));
        QCOMPARE(cal.StrGrid->currentRow(), 2);
        QCOMPARE(cal.StrGrid->currentColumn(), 5);
    }

    void posicaoDoCalendario_data()
    {
        QTest::addColumn<QRect>("controle");
        QTest::addColumn<QPoint>("posicao");
        QTest::newRow("abaixo, alinhado à esquerda") << QRect(100, 100, 90, 21) << QPoint(98, 118);
        QTest::newRow("acima, perto do fim da tela") << QRect(100, 700, 90, 21) << QPoint(98, 700 - 131 - 2);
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
        QuandoModalAbrir([](QWidget* w) {
            auto* cal = qobject_cast<TFrmDateEdCal*>(w);
            if (!cal) {
                w->close();
                return;
            }
            cal->Muda(1, Qt::NoModifier);
            QTest::keyClick(cal, Qt::Key_Return);
        });
        QTest::keyClick(&edit, Qt::Key_C);
        QCOMPARE(edit.DateValue(), QDate(2026, 4, 13));
        QCOMPARE(edit.text(), QStringLiteral("13/04/2026"));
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
        QVERIFY(!edit.EnabledBtn());
        edit.SetCampo(&dados, QStringLiteral("DATA"));
        QVERIFY(edit.EnabledBtn());
        QCOMPARE(edit.text(), QStringLiteral("10/03/2026"));
        QVERIFY(edit.isReadOnly());
        dados.Edit();
        edit.AtualizaDoCampo();
        QVERIFY(!edit.isReadOnly());
        edit.setText(QStringLiteral("5/2"));
        QVERIFY(edit.GravaNoCampo());
        QCOMPARE(dados.FieldByName(QStringLiteral("DATA")).AsDate(), QDate(2026, 2, 5));
        edit.setText(QString());
        QVERIFY(edit.GravaNoCampo());
        QVERIFY(dados.FieldByName(QStringLiteral("DATA")).IsNull());
        edit.AssumeDefault = false;
        edit.setText(QStringLiteral("31/02/2026"));
        QVERIFY(!edit.GravaNoCampo());
        QVERIFY(dados.FieldByName(QStringLiteral("DATA")).IsNull());
    }

    // The browse and edit states switch each kind of control its own way.
    void estadosDaJanela()
    {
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

        HabilitaCampos(&janela);
        for (const auto& [w, habilitado] : navegacao)
            QVERIFY2(w->isEnabled() == !habilitado, qPrintable(QString::fromLatin1(w->metaObject()->className())));
        QVERIFY(memo99->isEnabled());
    }
};

QTEST_MAIN(TstDateEdit)
#include "tst_DateEdit.moc"
