#pragma once
#include "UiPort.h"

// The message boxes of the core shown as Qt message boxes.
class TQtUserInterface : public IUserInterface {
public:
    TModalResult MessageBox(const TMessageBox& box) override;
    void ProcessMessages() override;
};
