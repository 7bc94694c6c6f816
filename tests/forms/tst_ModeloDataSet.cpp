/*
 * Exercises TModeloDataSet, the Qt item model over a dataset, with QAbstractItemModelTester
 * watching every model for contract breaks. Each test builds an in-memory TClientDataSet, usually
 * from Tabela, wraps it, then reads through data and headerData and writes through setData,
 * insertRows, removeRows, submit and revert. Results are checked in the model, as
 * Brazilian-formatted text, pending markers and row counts. They are also checked in the dataset
 * itself, through state, record number, update status and ChangeCount. Refused values arrive
 * through the Recusado signal as an exception_ptr.
 */
#include "Aparencia.h"
#include "Exceptions.h"
#include "Intercept.Tclientdataset.h"
#include "ModeloDataSet.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A small table of the kinds a parameter grid shows, with cached updates as
// the parameter windows keep them.
std::unique_ptr<TClientDataSet> Tabela()
{
    // Only CONTA has a display label, so the other columns show their field names; TAXA is a BCD
    // with 3 decimal places.
    auto t = std::make_unique<TClientDataSet>(QStringLiteral("cdsContas"));
    t->AddField(QStringLiteral("CONTA"), TFieldType::ftString, 12, QStringLiteral("Conta"));
    t->AddField(QStringLiteral("EMPRESA"), TFieldType::ftInteger);
    t->AddField(QStringLiteral("SALDO"), TFieldType::ftCurrency);
    t->AddField(QStringLiteral("TAXA"), TFieldType::ftBCD, 3);
    t->AddField(QStringLiteral("DATA"), TFieldType::ftDate);
    t->AddField(QStringLiteral("ATIVO"), TFieldType::ftBoolean);
    t->CreateDataSet();
    // Currency raw values hold four decimal places: 12345000 reads 1.234,50, -5000 reads -0,50,
    // and 15 is 0,0015, shown as 0,002 at TAXA's scale of 3.
    t->AppendRecord({QStringLiteral("1001-2"), 1, Currency::fromRaw(12345000), Currency::fromRaw(15), QDate(2026, 3, 5), true});
    t->AppendRecord({QStringLiteral("2002-3"), 2, Currency::fromRaw(-5000), TValue(), TValue(), false});
    // Row 3 is null past EMPRESA, so its cells show empty text and its check box has no state.
    t->AppendRecord({QStringLiteral("3003-4"), 1, TValue(), TValue(), TValue(), TValue()});
    // Cached updates are turned on after the rows are appended, so ChangeCount starts at zero.
    t->SetCachedUpdates(true);
    return t;
}

// Reads one cell as text in the given role, display by default.
QString Texto(const TModeloDataSet& m, int linha, int coluna, int papel = Qt::DisplayRole)
{
    return m.data(m.index(linha, coluna), papel).toString();
}

// Cells of a row as "a|b|c", as the grid shows them.
QString Linha(const TModeloDataSet& m, int linha)
{
    QStringList cells;
    for (int c = 0; c < m.columnCount(); ++c)
        cells << Texto(m, linha, c);
    return cells.join(QLatin1Char('|'));
}

} // namespace

class TstModeloDataSet : public QObject {
    Q_OBJECT
private slots:
    void mostraOsValoresComoOLeitorBrasileiroEspera()
    {
        auto t = Tabela();
        TModeloDataSet m(*t);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.columnCount(), 6);
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Conta"));
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("EMPRESA"));
        // Currency gets thousands dots and two decimals, the date dd/MM/yyyy, and the boolean no
        // text, only a check state.
        QCOMPARE(Linha(m, 0), QStringLiteral("1001-2|1|1.234,50|0,002|05/03/2026|"));
        QCOMPARE(Linha(m, 1), QStringLiteral("2002-3|2|-0,50|||"));
        QCOMPARE(Linha(m, 2), QStringLiteral("3003-4|1||||"));
        QCOMPARE(m.data(m.index(0, 5), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(m.data(m.index(1, 5), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
        // A null boolean has no check state at all, neither checked nor unchecked.
        QVERIFY(!m.data(m.index(2, 5), Qt::CheckStateRole).isValid());
        QCOMPARE(m.data(m.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
        // Record numbers count from one: odd rows first.
        QCOMPARE(m.data(m.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), Aparencia::LinhaImpar);
        QCOMPARE(m.data(m.index(1, 0), Qt::BackgroundRole).value<QBrush>().color(), Aparencia::LinhaPar);

        // A window's own columns and titles, one of them read-only.
        m.SetColunas({{QStringLiteral("EMPRESA"), QStringLiteral("Ent.")},
                      {QStringLiteral("CONTA"), {}, true}});
        QCOMPARE(m.columnCount(), 2);
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ent."));
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Conta"));
        QVERIFY(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
        // Writing to a read-only column fails without touching the dataset.
        QVERIFY(!m.setData(m.index(0, 1), QStringLiteral("9999")));
        QCOMPARE(t->ChangeCount(), 0);
        // Read-only mode turns off editing in every column and refuses new rows.
        m.SetSomenteLeitura(true);
        QVERIFY(!(m.flags(m.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!m.insertRows(m.rowCount(), 1));
    }

    // What a person types reaches the dataset as a typed value, and the row is
    // marked as changed but not saved.
    // A moment at midnight is shown as its date alone; another keeps its time.
    void dataHoraAMeiaNoiteSemHora()
    {
        TClientDataSet t(QStringLiteral("cdsParcelas"));
        t.AddField(QStringLiteral("DATAE"), TFieldType::ftDateTime);
        t.CreateDataSet();
        t.AppendRecord({QDateTime(QDate(2026, 1, 25), QTime(0, 0))});
        t.AppendRecord({QDateTime(QDate(2026, 3, 2), QTime(14, 30, 15))});
        // A null value shows as empty text.
        t.AppendRecord({TValue()});
        TModeloDataSet m(t);
        QCOMPARE(Texto(m, 0, 0), QStringLiteral("25/01/2026"));
        QCOMPARE(Texto(m, 1, 0), QStringLiteral("02/03/2026 14:30:15"));
        QCOMPARE(Texto(m, 2, 0), QString());
    }

    void editarUmaCelulaAlteraALinhaDoDataSet_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QVariant>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("texto") << 0 << QVariant(QStringLiteral("1001-9")) << QStringLiteral("1001-9");
        // Spaces around an integer are trimmed.
        QTest::newRow("inteiro") << 1 << QVariant(QStringLiteral(" 7 ")) << QStringLiteral("7");
        // Thousands dots are accepted, and the value comes back with two decimals.
        QTest::newRow("valor com milhar") << 2 << QVariant(QStringLiteral("1.234.567,8")) << QStringLiteral("1.234.567,80");
        // A double set from code is taken as a number, with no text parsing.
        QTest::newRow("valor digitado de código") << 2 << QVariant(10.25) << QStringLiteral("10,25");
        // The BCD is shown at its scale of 3.
        QTest::newRow("decimal com escala") << 3 << QVariant(QStringLiteral("1,5")) << QStringLiteral("1,500");
        // 29 February is accepted in the leap year 2024.
        QTest::newRow("data") << 4 << QVariant(QStringLiteral("29/02/2024")) << QStringLiteral("29/02/2024");
        // An empty string clears the date to null.
        QTest::newRow("data apagada") << 4 << QVariant(QString()) << QString();
    }
    void editarUmaCelulaAlteraALinhaDoDataSet()
    {
        QFETCH(int, coluna);
        QFETCH(QVariant, digitado);
        QFETCH(QString, mostrado);
        auto t = Tabela();
        TModeloDataSet m(*t);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy mudou(&m, &QAbstractItemModel::dataChanged);
        QVERIFY(!m.data(m.index(0, 0), TModeloDataSet::PendenteRole).toBool());

        // setData posts at once: the dataset is back in browse on record 1, the row is usModified
        // with one cached change, and only row 0 gets the * marker.
        QVERIFY(m.setData(m.index(0, coluna), digitado));
        QCOMPARE(Texto(m, 0, coluna), mostrado);
        QCOMPARE(mudou.count(), 1);
        QCOMPARE(t->State(), TDataSetState::dsBrowse);
        QCOMPARE(t->RecNo(), 1);
        QCOMPARE(t->UpdateStatus(), TUpdateStatus::usModified);
        QCOMPARE(t->ChangeCount(), 1);
        QVERIFY(m.data(m.index(0, 0), TModeloDataSet::PendenteRole).toBool());
        QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
        QCOMPARE(m.headerData(1, Qt::Vertical).toString(), QString());
        QCOMPARE(Linha(m, 1), QStringLiteral("2002-3|2|-0,50|||"));
    }

    void marcarACaixaGravaOBooleano()
    {
        auto t = Tabela();
        TModeloDataSet m(*t);
        QVERIFY(m.flags(m.index(1, 5)) & Qt::ItemIsUserCheckable);
        QVERIFY(m.setData(m.index(1, 5), Qt::Checked, Qt::CheckStateRole));
        t->SetRecNo(2);
        QCOMPARE(t->FieldByName(QStringLiteral("ATIVO")).AsBoolean(), true);
    }

    // A refused value leaves the dataset and the grid as they were, and the
    // refusal goes to whoever reports errors.
    void valorRecusadoDeixaTudoComoEstava_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("recusaNoPost");
        QTest::newRow("inteiro com letras") << 1 << QStringLiteral("1a") << false;
        QTest::newRow("valor com ponto decimal") << 2 << QStringLiteral("1234.56") << false;
        // 31 April does not exist, so the date is refused.
        QTest::newRow("dia que não existe") << 4 << QStringLiteral("31/04/2026") << false;
        // CONTA accepts 9999, but BeforePost throws, so this refusal comes from posting.
        QTest::newRow("post recusado") << 0 << QStringLiteral("9999") << true;
    }
    void valorRecusadoDeixaTudoComoEstava()
    {
        QFETCH(int, coluna);
        QFETCH(QString, digitado);
        QFETCH(bool, recusaNoPost);
        auto t = Tabela();
        if (recusaNoPost)
            t->BeforePost = [](TDataSet&) { throw EDatabaseError(QStringLiteral("Conta inválida")); };
        TModeloDataSet m(*t);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy recusado(&m, &TModeloDataSet::Recusado);
        const QString antes = Linha(m, 0);

        QVERIFY(!m.setData(m.index(0, coluna), digitado));
        QCOMPARE(recusado.count(), 1);
        // Rethrowing the captured exception tells its type: a conversion error must quote the
        // typed text, and a database error must carry the BeforePost message.
        const auto erro = recusado.at(0).at(0).value<std::exception_ptr>();
        bool tipoCerto = false;
        try {
            std::rethrow_exception(erro);
        } catch (const EConvertError& e) {
            tipoCerto = !recusaNoPost && e.Message().contains(digitado);
        } catch (const EDatabaseError& e) {
            tipoCerto = recusaNoPost && e.Message() == QStringLiteral("Conta inválida");
        }
        QVERIFY(tipoCerto);
        // Row text, browse state, zero changes, row count and the empty marker all match what they
        // were before the edit.
        QCOMPARE(Linha(m, 0), antes);
        QCOMPARE(t->State(), TDataSetState::dsBrowse);
        QCOMPARE(t->ChangeCount(), 0);
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QString());
    }

    // A new row lives in the insert buffer, shown last, until the view leaves it.
    void novaLinhaAteSerConfirmada()
    {
        auto t = Tabela();
        TModeloDataSet m(*t);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Rows can be inserted only at the end, here at row 3.
        QVERIFY(!m.insertRows(0, 1)); // only at the end
        QVERIFY(m.insertRows(3, 1));
        QCOMPARE(m.rowCount(), 4);
        QVERIFY(m.LinhaNova());
        QCOMPARE(m.LinhaAtual(), 3);
        QVERIFY(m.setData(m.index(3, 0), QStringLiteral("4004-5")));
        QVERIFY(m.setData(m.index(3, 2), QStringLiteral("10,00")));
        // The dataset still counts 3 records, because row 3 exists only in the insert buffer.
        QCOMPARE(t->RecordCount(), 3);
        QCOMPARE(m.headerData(3, Qt::Vertical).toString(), QStringLiteral("*"));
        QCOMPARE(Linha(m, 3), QStringLiteral("4004-5||10,00|||"));

        // submit posts the buffer as a fourth record, cached as usInserted.
        QVERIFY(m.submit());
        QVERIFY(!m.LinhaNova());
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(t->RecordCount(), 4);
        t->SetRecNo(4);
        QCOMPARE(t->UpdateStatus(), TUpdateStatus::usInserted);
        QCOMPARE(Linha(m, 3), QStringLiteral("4004-5||10,00|||"));

        // Editing another row finishes the new one first.
        QVERIFY(m.insertRows(4, 1));
        QVERIFY(m.setData(m.index(4, 0), QStringLiteral("5005-6")));
        // Editing row 0 first posts the pending new row 4, giving 5 records and 3 cached changes:
        // two inserts and one modification.
        QVERIFY(m.setData(m.index(0, 1), 3));
        QCOMPARE(t->RecordCount(), 5);
        QCOMPARE(m.rowCount(), 5);
        QCOMPARE(t->ChangeCount(), 3);
    }

    void novaLinhaRecusadaContinuaNaGradeEEscDescarta()
    {
        auto t = Tabela();
        bool recusa = true;
        t->BeforePost = [&](TDataSet&) {
            if (recusa)
                throw EDatabaseError(QStringLiteral("Campo obrigatório"));
        };
        TModeloDataSet m(*t);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy recusado(&m, &TModeloDataSet::Recusado);
        QVERIFY(m.insertRows(3, 1));
        QVERIFY(m.setData(m.index(3, 0), QStringLiteral("4004-5")));
        // BeforePost refuses, so submit fails and Recusado fires once.
        QVERIFY(!m.submit());
        QCOMPARE(recusado.count(), 1);
        // What was typed is still there, in the new row.
        QVERIFY(m.LinhaNova());
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(Texto(m, 3, 0), QStringLiteral("4004-5"));
        // Nor can another row be edited while the new one is refused.
        QVERIFY(!m.setData(m.index(0, 1), 3));
        QCOMPARE(t->RecordCount(), 3);

        // revert cancels the insert buffer, dropping the typed row and leaving nothing cached.
        m.revert();
        QVERIFY(!m.LinhaNova());
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(t->State(), TDataSetState::dsBrowse);
        QCOMPARE(t->ChangeCount(), 0);
    }

    void excluirEDescartarAsAlteracoes()
    {
        auto t = Tabela();
        TModeloDataSet m(*t);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Row 2 is modified before rows 0 and 1 are deleted: one modification and two deletes make
        // 3 cached changes, and the edited row becomes row 0.
        QVERIFY(m.setData(m.index(2, 1), 9));
        QVERIFY(m.removeRows(0, 2));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(Linha(m, 0), QStringLiteral("3003-4|9||||"));
        QCOMPARE(t->ChangeCount(), 3);

        // A refused delete leaves the row where it was.
        t->BeforeDelete = [](TDataSet&) { throw EDatabaseError(QStringLiteral("Conta do tribunal")); };
        QSignalSpy recusado(&m, &TModeloDataSet::Recusado);
        QVERIFY(!m.removeRows(0, 1));
        QCOMPARE(recusado.count(), 1);
        QCOMPARE(m.rowCount(), 1);

        // DescartaAlteracoes undoes the deletes and the edit, bringing back all 3 rows with
        // EMPRESA 1 on the last one and no marker.
        m.DescartaAlteracoes();
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(t->ChangeCount(), 0);
        QCOMPARE(Linha(m, 2), QStringLiteral("3003-4|1||||"));
        QCOMPARE(m.headerData(2, Qt::Vertical).toString(), QString());
    }

    // With an index the edited row moves to its place; the grid follows.
    void linhaOrdenadaMudaDeLugar()
    {
        auto t = Tabela();
        // The dataset keeps its rows ordered by CONTA.
        t->SetIndexFieldNames(QStringLiteral("CONTA"));
        TModeloDataSet m(*t);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // 9009-0 sorts after the other two accounts, so the edited row moves from row 0 to row 2
        // and its * marker moves with it.
        QVERIFY(m.setData(m.index(0, 0), QStringLiteral("9009-0")));
        QCOMPARE(Texto(m, 0, 0), QStringLiteral("2002-3"));
        QCOMPARE(Texto(m, 2, 0), QStringLiteral("9009-0"));
        QCOMPARE(m.headerData(2, Qt::Vertical).toString(), QStringLiteral("*"));
    }
};

QTEST_MAIN(TstModeloDataSet)
#include "tst_ModeloDataSet.moc"
