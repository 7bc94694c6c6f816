#pragma once
#include "UiPort.h"

// The message boxes of the core shown as Qt message boxes.
class TQtUserInterface : public IUserInterface {
public:
    // `automaticas`: for unattended runs (start-up checks in scripts and
    // tests), a box is written to the error output and answered with its
    // default button at once instead of waiting for a person.
    explicit TQtUserInterface(bool automaticas = false) : m_automaticas(automaticas) {}
    TModalResult MessageBox(const TMessageBox& box) override;
    void ProcessMessages() override;

    // The environment asks for unattended boxes: MIRVA_CAIXAS_AUTOMATICAS is
    // exactly "1" (any other value, or none, keeps the boxes).
    static bool CaixasAutomaticasPedidas();

private:
    bool m_automaticas = false;
};
