#include "MirvaApplication.h"

#include "Exceptions.h"
#include "UiPort.h"

TMirvaApplication::TMirvaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
