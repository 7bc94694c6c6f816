/*
 * Gives TForm windows a common show step. Every show event runs DoShow, which calls the window's
 * FormShow and records a page view named after the window's class, unless that class is excluded.
 * It then caps the first resource-link code edit it finds at 4 characters. On the first counted
 * show, GAInfoTela receives a function that returns the primary screen's size and colour depth as
 * text.
 */
#include "Intercept.TForm.h"

#include "GoogleAnalytics.h"

#include <QGuiApplication>
#include <QMetaProperty>
#include <QScreen>

TForm::TForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

// Matched against the exact class name, with case.
const QStringList& TForm::ClassesExcluidas()
{
    static const QStringList classes = {
        QStringLiteral("TfrmAguardeVista"),     QStringLiteral("TFrmPesquisaEmpresa"),
        QStringLiteral("TFrmFundo"),            QStringLiteral("TFrmFundo2"),
        QStringLiteral("TFrmFundo3"),           QStringLiteral("TFrmFundo4"),
        QStringLiteral("TFrmFundo5"),
        // The suite's other modules.
        QStringLiteral("TFrmPrincipal"),        QStringLiteral("TFrmPrincipalVeld"),
        QStringLiteral("TFrmAguarde"),          QStringLiteral("TFrmSplash"),
        QStringLiteral("TFrmSplashVeld"),       QStringLiteral("TFrmEscolheEmpresa"),
        QStringLiteral("TFrmSelecionaEmpresa"), QStringLiteral("TFrmConexao"),
        QStringLiteral("TFrmConfiguraConexao"), QStringLiteral("TFrmAtualizacao"),
        QStringLiteral("TFrmAtualizaSistema"),  QStringLiteral("TFrmPasta"),
        QStringLiteral("TFrmSelecionaPasta"),   QStringLiteral("TFrmSenha"),
        QStringLiteral("TFrmTrocaSenha"),       QStringLiteral("TForm1"),
    };
    return classes;
}

const QStringList& TForm::EditsVinculo()
{
    static const QStringList nomes = {QStringLiteral("EDITVINCCOD"), QStringLiteral("EDTVC"), QStringLiteral("EDVINCOD"),
                                      QStringLiteral("EDVINCODIGO"), QStringLiteral("EDTVINCODIGO")};
    return nomes;
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // This runs on every show event, re-showing after a hide included, so each show is counted
    // again.
    DoShow();
}

void TForm::DoShow()
{
    FormShow();

    const QString classe = QString::fromLatin1(metaObject()->className());
    if (!ClassesExcluidas().contains(classe)) {
        if (!GAInfoTela)
            GAInfoTela = [] {
                // The function reads the screen each time it is called, not when it is stored.
                const QScreen* tela = QGuiApplication::primaryScreen();
                if (!tela)
                    return std::pair{QStringLiteral("0x0"), QStringLiteral("0-bits")};
                return std::pair{QStringLiteral("%1x%2").arg(tela->size().width()).arg(tela->size().height()),
                                 QStringLiteral("%1-bits").arg(tela->depth())};
            };
        // Counting a window is never worth troubling its user.
        try {
            // Any exception from the analytics call is swallowed, so showing goes on and the edit
            // below is still limited.
            RetornaGoogleAnalytics().PageView(classe, classe);
        } catch (...) {
        }
    }

    // Component names are found without regard to case; only the first name
    // present counts, and only when that component has a writable MaxLength.
    const QList<QObject*> componentes = findChildren<QObject*>();
    for (const QString& nome : EditsVinculo()) {
        for (QObject* c : componentes) {
            if (c->objectName().compare(nome, Qt::CaseInsensitive) != 0)
                continue;
            // Looked up as a meta-property, so any component type with a "maxLength" property
            // qualifies.
            const int i = c->metaObject()->indexOfProperty("maxLength");
            if (i >= 0 && c->metaObject()->property(i).isWritable())
                c->setProperty("maxLength", 4);
            // The first name match ends the whole search, even when that component has no writable
            // "maxLength".
            return;
        }
    }
}
