/*
 * Checks what the TForm base does when a window is shown. It requests a page view after the
 * window's own FormShow, except for TfrmAguardeVista, and it sets the length of one linking edit
 * found by object name. init swaps the analytics service for a recorder and cleanup releases it,
 * so every test reads page views from m_paginas instead of sending them.
 */
#include "GoogleAnalytics.h"
#include "Intercept.TForm.h"
#include "UAguardeVista.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Records the page views asked for instead of sending them.
class TAnalyticsGravador : public IGoogleAnalytics {
public:
    explicit TAnalyticsGravador(QStringList* paginas) : m_paginas(paginas) {}
    QString UserID() const override { return {}; }
    IGoogleAnalytics& UserID(const QString&) override { return *this; }
    IGoogleAppInfo& AppInfo() override { return m_info; }
    IGoogleAnalytics& PageView(const QString& APage, const QString& ATitle) override
    {
        *m_paginas << APage + QLatin1Char('|') + ATitle;
        return *this;
    }
    void PrepareParams(TGAParams&, const TGAHit&) const override {}
    void SendRequest(TGAParams&, const TGAParams*) override {}

private:
    QStringList* m_paginas;
    TGoogleAppInfo m_info;
};

} // namespace

class TFrmTesteVinculo : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
    // Left null, FormShow records nothing; pointed at the page list, it shows FormShow and the
    // page view in the order they happen.
    QStringList* ordem = nullptr;

protected:
    void FormShow() override
    {
        if (ordem)
            *ordem << QStringLiteral("FormShow");
    }
};

class TstInterceptTForm : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_paginas.clear();
        DefineGoogleAnalytics(std::make_unique<TAnalyticsGravador>(&m_paginas));
    }
    void cleanup() { LiberaGoogleAnalytics(); }

    void paginaDepoisDoShowSalvoExcluidas()
    {
        TFrmTesteVinculo janela;
        janela.ordem = &m_paginas;
        janela.show();
        // FormShow comes first, then one view whose page and title are both the class name.
        QCOMPARE(m_paginas, QStringList({"FormShow", "TFrmTesteVinculo|TFrmTesteVinculo"}));
        janela.hide();
        janela.show(); // every showing counts
        // Two showings give two FormShow entries and two views.
        QCOMPARE(m_paginas.size(), 4);

        m_paginas.clear();
        TfrmAguardeVista aguarde;
        aguarde.show();
        // The wait window is shown without any page view.
        QCOMPARE(m_paginas, QStringList());
    }

    void limiteDoEditDeVinculo_data()
    {
        QTest::addColumn<QStringList>("componentes"); // "name:kind", kind E edit or L label
        QTest::addColumn<QString>("esperado");        // maxLength of each edit, in order
        // With EDVINCOD and EDTVC both present, only EDTVC gets the limit 4, and EDVINCOD keeps
        // QLineEdit's default of 32767.
        QTest::newRow("só o primeiro da ordem") << QStringList{"EDVINCOD:E", "EDTVC:E"} << "32767,4";
        // When the first matching name is a label, which has no maximum length, the edit after it
        // is left at 32767.
        QTest::newRow("sem MaxLength fica como está") << QStringList{"EDTVC:L", "EDVINCOD:E"} << "32767";
        // Name matching ignores case.
        QTest::newRow("nome sem distinção de caixa") << QStringList{"edtVinCodigo:E"} << "4";
        QTest::newRow("nenhum dos nomes") << QStringList{"EdtOutro:E"} << "32767";
    }
    void limiteDoEditDeVinculo()
    {
        QFETCH(QStringList, componentes);
        QFETCH(QString, esperado);
        TFrmTesteVinculo janela;
        QList<QLineEdit*> edits;
        // Widgets are created in list order as children of the window before it is shown, and the
        // lengths are read only after show.
        for (const QString& c : componentes) {
            QWidget* w = c.endsWith(QLatin1String(":E")) ? static_cast<QWidget*>(new QLineEdit(&janela))
                                                         : static_cast<QWidget*>(new QLabel(&janela));
            w->setObjectName(c.section(QLatin1Char(':'), 0, 0));
            if (auto* e = qobject_cast<QLineEdit*>(w))
                edits << e;
        }
        janela.show();
        QStringList limites;
        for (QLineEdit* e : edits)
            limites << QString::number(e->maxLength());
        QCOMPARE(limites.join(QLatin1Char(',')), esperado);
    }

private:
    QStringList m_paginas;
};

QTEST_MAIN(TstInterceptTForm)
#include "tst_InterceptTForm.moc"
