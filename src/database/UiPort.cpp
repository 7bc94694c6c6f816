/*
 * Holds the message-box port in force and falls back to a silent port that answers without showing
 * anything.
 */
#include "UiPort.h"

namespace {
class SilentUi : public IUserInterface {
public:
    TModalResult MessageBox(const TMessageBox& box) override
    {
        // A nonzero DefaultButton is the only mask tested; OK, Yes, No and Cancel are checked in
        // that order, so Yes|No|Cancel answers mrYes.
        const unsigned b = box.DefaultButton ? box.DefaultButton : box.Buttons;
        if (b & mbOK) return TModalResult::mrOk;
        if (b & mbYes) return TModalResult::mrYes;
        if (b & mbNo) return TModalResult::mrNo;
        if (b & mbCancel) return TModalResult::mrCancel;
        return TModalResult::mrNone;
    }
};

SilentUi g_silent;
IUserInterface* g_ui = nullptr;
} // namespace

IUserInterface& UI() { return g_ui ? *g_ui : g_silent; }
void SetUserInterface(IUserInterface* ui) { g_ui = ui; }
