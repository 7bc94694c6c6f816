#include "MirvaApplication.h"

#include "Exceptions.h"
#include "UiPort.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

TMirvaApplication::TMirvaApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstalaTraducoesQt();
}

bool TMirvaApplication::InstalaTraducoesQt()
{
    static QPointer<QTranslator> instalada;
    if (instalada || !QCoreApplication::instance())
        return bool(instalada);
    auto* traducao = new QTranslator(QCoreApplication::instance());
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    for (const QString& pasta : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (traducao->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
            QCoreApplication::installTranslator(traducao);
            instalada = traducao;
            return true;
        }
    }
    delete traducao;
    return false;
}

bool TMirvaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
    }
    return false;
}

void TMirvaApplication::HandleException(std::exception_ptr error)
{
    if (ExceptionHandler) {
        ExceptionHandler(error);
        return;
    }
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const EDatabaseError& e) {
        text = e.Message();
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("Erro desconhecido.");
    }
    TMessageBox box;
    box.Text = text;
    box.Caption = QStringLiteral("Atenção");
    box.Type = TMsgDlgType::mtError;
    UI().MessageBox(box);
}
