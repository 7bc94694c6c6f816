/*
 * Stands in for the user-interface port while it lives: it registers itself on construction and
 * unregisters on destruction. It keeps every message box in order, answers from the queued answers
 * first, and counts ProcessMessages calls.
 */
#pragma once
#include "UiPort.h"

#include <QStringList>
#include <deque>
#include <vector>

// Records every box the core shows and answers from a script (default: the box's default button).
class RecordingUi : public IUserInterface {
public:
    RecordingUi() { SetUserInterface(this); }
    ~RecordingUi() override { SetUserInterface(nullptr); }

    TModalResult MessageBox(const TMessageBox& box) override
    {
        boxes.push_back(box);
        if (!answers.empty()) {
            auto a = answers.front();
            answers.pop_front();
            return a;
        }
        // With no DefaultButton set, the buttons are checked in the order OK, Yes, No. For
        // example, Buttons mbYes|mbNo answers mrYes, and no matching button gives mrCancel.
        const unsigned b = box.DefaultButton ? box.DefaultButton : box.Buttons;
        if (b & mbOK) return TModalResult::mrOk;
        if (b & mbYes) return TModalResult::mrYes;
        if (b & mbNo) return TModalResult::mrNo;
        return TModalResult::mrCancel;
    }
    void ProcessMessages() override { ++pumps; }

    QStringList texts() const
    {
        QStringList t;
        for (const auto& b : boxes)
            t << b.Text;
        return t;
    }

    std::vector<TMessageBox> boxes;
    std::deque<TModalResult> answers;
    int pumps = 0;
};
