/*
 * Turns the core's TMessageBox requests into Qt message boxes. In the unattended mode it writes
 * them instead as lines on stderr, answered at once. kButtons is the one table both paths share.
 * It maps each core button flag to Qt's button and to the TModalResult returned, and its order
 * (Yes, No, OK, Cancel, Abort, Retry, Ignore) decides which button wins when several match.
 */
#include "QtUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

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

// The button a person would get by pressing Enter: the box's default, or its
// first button (Yes before No, OK before Cancel) as the box offers them.
TModalResult RespostaPadrao(const TMessageBox& box)
{
    // A box with no buttons counts as OK alone. For example, Buttons = Yes|No with DefaultButton =
    // No gives mrNo from the first loop. With no default, the second loop reaches Yes first and
    // gives mrYes.
    const unsigned botoes = box.Buttons ? box.Buttons : unsigned(mbOK);
    for (const auto& b : kButtons)
        if (box.DefaultButton & botoes & b.ours)
            return b.result;
    for (const auto& b : kButtons)
        if (botoes & b.ours)
            return b.result;
    // This is reached only when the buttons hold no flag from the table.
    return TModalResult::mrOk;
}

const char* NomeResposta(TModalResult r)
{
    switch (r) {
    case TModalResult::mrYes: return "Yes";
    case TModalResult::mrNo: return "No";
    case TModalResult::mrOk: return "OK";
    case TModalResult::mrCancel: return "Cancel";
    case TModalResult::mrAbort: return "Abort";
    case TModalResult::mrRetry: return "Retry";
    case TModalResult::mrIgnore: return "Ignore";
    case TModalResult::mrNone: break;
    }
    // mrNone, and any value not listed, is printed as "None".
    return "None";
}

// The suite breaks lines with a carriage return alone.
QString Linhas(QString texto)
{
    return texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
} // namespace

bool TQtUserInterface::CaixasAutomaticasPedidas()
{
    return qgetenv("MIRVA_CAIXAS_AUTOMATICAS") == "1";
}

TModalResult TQtUserInterface::MessageBox(const TMessageBox& box)
{
    if (m_automaticas) {
        const TModalResult resposta = RespostaPadrao(box);
        QString texto = Linhas(box.Text);
        if (!box.Detalhe.isEmpty())
            texto += QStringLiteral("\n\n") + Linhas(box.Detalhe);
        const QString caption = box.Caption.isEmpty() ? QApplication::applicationName() : box.Caption;
        // Writes the caption in brackets followed by the text, then the chosen answer in brackets
        // on its own line. The flush makes sure the lines are out before the run goes on or ends.
        std::fprintf(stderr, "[%s] %s\n[%s]\n", caption.toLocal8Bit().constData(), texto.toLocal8Bit().constData(),
                     NomeResposta(resposta));
        std::fflush(stderr);
        return resposta;
    }
    // The box is modal over the active window, or has no parent when no window is active.
    QMessageBox mb(QApplication::activeWindow());
    mb.setWindowTitle(box.Caption.isEmpty() ? QApplication::applicationName() : box.Caption);
    mb.setText(Linhas(box.Text));
    if (!box.Detalhe.isEmpty())
        mb.setDetailedText(Linhas(box.Detalhe));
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
    // When the box has flags outside the table, or none, it still gets an OK button.
    if (!buttons)
        buttons = QMessageBox::Ok;
    mb.setStandardButtons(buttons);
    // The first flag in table order that is set in DefaultButton becomes Qt's default button.
    for (const auto& b : kButtons)
        if (box.DefaultButton & b.ours) {
            mb.setDefaultButton(b.qt);
            break;
        }
    const auto pressed = QMessageBox::StandardButton(mb.exec());
    for (const auto& b : kButtons)
        if (b.qt == pressed)
            return b.result;
    // Any pressed button without an entry in the table comes back as mrCancel.
    return TModalResult::mrCancel;
}

void TQtUserInterface::ProcessMessages() { QApplication::processEvents(); }
