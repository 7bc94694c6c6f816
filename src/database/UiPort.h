#pragma once
#include <QString>

// What the core shows a person goes through this port: the program plugs in
// Qt message boxes, tests plug in a recorder, and the core never touches a widget.

enum class TMsgDlgType { mtCustom, mtInformation, mtWarning, mtError, mtConfirmation };

enum TMsgDlgBtn : unsigned {
    mbOK = 1u << 0,
    mbCancel = 1u << 1,
    mbYes = 1u << 2,
    mbNo = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
};

enum class TModalResult { mrNone, mrOk, mrCancel, mrYes, mrNo, mrAbort, mrRetry, mrIgnore };

struct TMessageBox {
    QString Text;    // lines broken by a carriage return alone, as the suite words them
    QString Caption; // empty: the application's title
    TMsgDlgType Type = TMsgDlgType::mtInformation;
    unsigned Buttons = mbOK;
    unsigned DefaultButton = 0; // 0: the first button
    QString Detalhe; // shown on request under the text (an error's own wording); empty: none
};

class IUserInterface {
public:
    virtual ~IUserInterface() = default;
    // A modal box; answers the button pressed.
    virtual TModalResult MessageBox(const TMessageBox& box) = 0;
    // Lets the window repaint and react while long work runs on its thread.
    virtual void ProcessMessages() {}
};

// The port in force. Without one plugged in, boxes answer their default button
// silently, so headless tools never block.
IUserInterface& UI();
// Plugs a port in (nullptr: back to the silent one). The caller keeps ownership.
void SetUserInterface(IUserInterface* ui);
