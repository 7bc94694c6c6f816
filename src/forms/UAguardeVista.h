#pragma once
#include "Intercept.TForm.h"

class QLabel;
class QProgressBar;

// The borderless waiting panel shown while a long piece of work runs on the
// window thread, optionally with a progress bar. The caller creates it, sets
// its texts (and, for a bar, the tag 99 with the bar's maximum), shows it,
// repaints it while working and frees it.
class TfrmAguardeVista : public TForm {
    Q_OBJECT
public:
    // A tag that asks for the progress bar.
    static constexpr int kTagProgresso = 99;

    explicit TfrmAguardeVista(QWidget* owner = nullptr);
    ~TfrmAguardeVista() override;

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    QWidget* Img;
    QWidget* Image1;
    QLabel* lblCaption;
    QLabel* Lmens1;
    QProgressBar* Progress;

protected:
    void FormShow() override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormHide();

    int m_tag = 0;
    bool m_cursorEspera = false;
};

// The wait window created last and not yet freed, or nothing.
extern TfrmAguardeVista* frmAguardeVista;
