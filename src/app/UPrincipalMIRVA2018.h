#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QToolButton>
#include <functional>
#include <map>

class QTimer;

// A status-bar pane whose text scrolls, as the suite's marquee does.
class TMarqueeLabel : public QLabel {
    Q_OBJECT
public:
    explicit TMarqueeLabel(const QString& text, QWidget* parent = nullptr);
    const QString& MarqueeText() const { return m_text; }
    // Milliseconds between two steps of the scroll.
    int Intervalo() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    QString m_text;
    int m_offset = 0;
    QTimer* m_timer;
};

// The module's desktop: side bar of commands, banner with "Sair", status bar
// with the version, exercise and client, and the area where the generator
// window opens as a child.
class TFrmPrincipalMIRVA : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipalMIRVA(QWidget* parent = nullptr);

    // Runs the hand-off; false when the user may not open the module (the program ends).
    bool FormCreate();
    // Opens the session connection, fills the status bar and aligns the year of
    // TCEAL_VINCULO; false when it cannot connect (the program ends).
    bool FormShow();

    // Opens the child window that `cria` makes (maximised); an open child is
    // closed first. The wait window stands while the child is made and shown.
    void ABRE(const std::function<QWidget*()>& cria);
    void ABRE(QWidget* child);
    QWidget* ActiveChild() const;

    // The windows the commands open, registered by the layers that build them.
    // A modal form factory is run with exec(); the generator window opens as a child.
    using Factory = std::function<QWidget*(QWidget* parent)>;
    static void RegistraJanela(const QString& button, Factory factory);
    static void LimpaRegistros();
    static bool TemJanela(const QString& button);

    // Commands.
    void SpeedButton1Click(); // "Sair"
    void SpeedButton3Click(); // "Gerador XML"
    void SpeedButton7Click(); // "Log de Erros"
    void AbreModal(const QString& button);

    // Shows the saved error log; plugged in by the report layer.
    static inline std::function<void(const QString& path, QWidget* parent)> MostraLogErros;
    // Where the last run saved LOG_MIRVA.XML; plugged in by the generator layer.
    static inline std::function<QString()> CaminhoLogMirva;

    QLabel* VRS;
    QLabel* Exerc;
    QLabel* Scliente;
    TMarqueeLabel* RzMarqueeStatus1;
    QMdiArea* MdiArea;
    QWidget* PLeft;
    QWidget* PCenter;
    QWidget* PRight;
    QToolButton* SpeedButton1;

private:
    QToolButton* botao(QWidget* group, const QString& name, const QString& caption, const QString& icon);
    void atualizaBotoes();
    static std::map<QString, Factory>& registros();
    std::map<QString, QToolButton*> m_botoes;
};

extern TFrmPrincipalMIRVA* FrmPrincipalMIRVA;
// The side bar's commands that open modal forms, in side-bar order.
QStringList BotoesModais();
// Registers the windows of the court classifications, the publications of
// fiscal reports, the liquidation numbers and the court settings.
void RegistraJanelasParametrosTCE();
