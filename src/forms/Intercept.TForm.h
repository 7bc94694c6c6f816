#pragma once
#include <QStringList>
#include <QWidget>

// The base of the windows that report their showing to the usage analytics:
// each time one of them is shown, after its own show handler, a page view
// named after its class is sent (unless the class is on the exclusion list),
// and its resource-link code edit, when it has one, is limited to 4 characters.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The window classes whose showing is never reported: waiting and lookup
    // panels of this module and the suite's own start-up windows.
    static const QStringList& ClassesExcluidas();
    // The names a resource-link code edit goes by, in the order searched.
    static const QStringList& EditsVinculo();

protected:
    void showEvent(QShowEvent* event) override;
    // The window's own show handler; runs before the page view.
    virtual void FormShow() {}
    virtual void DoShow();
};
