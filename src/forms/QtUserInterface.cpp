#include "QtUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
struct ButtonMap {
    TMsgDlgBtn ours;
    QMessageBox::StandardButton qt;
    TModalResult result;
};
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, TModalResult::mrYes},         {mbNo, QMessageBox::No, TModalResult::mrNo},
    {mbOK, QMessageBox::Ok, TModalResult::mrOk},            {mbCancel, QMessageBox::Cancel, TModalResult::mrCancel},
    {mbAbort, QMessageBox::Abort, TModalResult::mrAbort},   {mbRetry, QMessageBox::Retry, TModalResult::mrRetry},
    {mbIgnore, QMessageBox::Ignore, TModalResult::mrIgnore},
};
} // namespace

TModalResult TQtUserInterface::MessageBox(const TMessageBox& box)
{
    QMessageBox mb(QApplication::activeWindow());
    mb.setWindowTitle(box.Caption.isEmpty() ? QApplication::applicationName() : box.Caption);
    // The suite breaks lines with a carriage return alone.
    QString text = box.Text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    mb.setText(text);
    switch (box.Type) {
    case TMsgDlgType::mtInformation: mb.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtWarning: mb.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: mb.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtConfirmation: mb.setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtCustom: mb.setIcon(QMessageBox::NoIcon); break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& b : kButtons)
        if (box.Buttons & b.ours)
            buttons |= b.qt;
    if (!buttons)
        buttons = QMessageBox::Ok;
    mb.setStandardButtons(buttons);
    for (const auto& b : kButtons)
        if (box.DefaultButton & b.ours) {
            mb.setDefaultButton(b.qt);
            break;
        }
    const auto pressed = QMessageBox::StandardButton(mb.exec());
    for (const auto& b : kButtons)
        if (b.qt == pressed)
            return b.result;
    return TModalResult::mrCancel;
}

void TQtUserInterface::ProcessMessages() { QApplication::processEvents(); }
