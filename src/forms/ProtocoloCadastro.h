#pragma once
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <vector>

class QAbstractButton;
class QTableView;
class QWidget;
class TFDConnection;
class TFDQuery;
class TFormBase;
class TModeloDataSet;

// One field of a register's entry panel shown over the current row: an edit
// (QLineEdit), a memo (QPlainTextEdit) or a drop-down list (QComboBox, its item
// text stored). A control that keeps its value in another way (a date edit
// bound to its field, a list storing its item data) gives its own routines.
struct TCampoCadastro {
    QString campo;
    QString rotulo;      // for "Campo "<rótulo>" não pode ser vazio!!!"; empty: not required
    QWidget* controle;
    std::function<QString()> texto = {}; // what the required check reads
    std::function<void()> grava = {};    // the control's value into the row being edited
    std::function<void()> mostra = {};   // the current row's value into the control
};

// The buttons that drive a register; a register without one of them leaves it null.
struct TBotoesCadastro {
    QAbstractButton* incluir = nullptr;
    QAbstractButton* alterar = nullptr;
    QAbstractButton* excluir = nullptr;
    QAbstractButton* confirmar = nullptr;
    QAbstractButton* cancelar = nullptr;
};

// The register windows' way of editing: a browse state over the grid, and an
// edit state in which the entry panel changes one row that "&Confirmar" saves
// in one transaction (or, refused, leaves in the window as not saved) and
// "Cancela&r" throws away. The save's transaction is the save's own: the
// register never opens, commits or rolls back one by hand.
class TProtocoloCadastro : public QObject {
    Q_OBJECT
public:
    // A register of the house's parameter window: its command, confirm and cancel buttons.
    TProtocoloCadastro(TFormBase& janela, TFDConnection& conexao, TFDQuery& dados, TModeloDataSet& modelo,
                       QTableView& grade, std::vector<TCampoCadastro> campos, QWidget& painelEntrada);
    // Any window with its own buttons. Without a grid (and its model) the
    // register keeps the one row its dataset holds. A null connection refuses
    // every save.
    TProtocoloCadastro(QWidget& janela, TBotoesCadastro botoes, TFDConnection* conexao, TFDQuery& dados,
                       TModeloDataSet* modelo, QTableView* grade, std::vector<TCampoCadastro> campos,
                       QWidget& painelEntrada);

    // The command, confirm and cancel buttons of the house's parameter window.
    static TBotoesCadastro BotoesDe(TFormBase& janela);

    // Window particulars; each may be left empty.
    std::function<void()> NovoRegistro;        // after the append: the window's defaults
    std::function<bool()> AntesAlterar;        // false: stop
    std::function<bool()> AntesExcluir;        // false: stop
    std::function<bool()> AntesGravar;         // after the required fields; false: stop
    std::function<void()> AposGravar;          // after the commit
    std::function<QWidget*()> FocoAoAlterar;   // the field to focus
    std::function<void(bool edicao)> AoMudarEstado; // after the register entered the browse or the edit state
    QWidget* FocoAoIncluir = nullptr;
    // Controls usable only while browsing (besides the command buttons).
    std::vector<QWidget*> SoNavegando;
    // Whether every control of the window follows the house's browse and edit
    // states (see FuncoesCampos.h); otherwise only the buttons, grid and panel do.
    bool EstadosDaCasa = true;
    // How a failed save or delete is told, before the closing box.
    std::function<void(std::exception_ptr)> MostraErro;
    QString TextoErroGravar = QStringLiteral("Erro ao Gravar o Registro!!!");

    bool Editando() const { return m_editando; }
    void Incluir();
    void Alterar();
    void Excluir();
    void Confirmar();
    void Cancelar();
    // Browse state with the entry panel showing the current row.
    void EstadoNavegacao();
    // The entry panel shows the current row (or the one being edited).
    void MostraRegistro();
    void SetTexto(const QString& campo, const QString& texto);
    QString Texto(const QString& campo) const;

private:
    void estadoEdicao();
    void botoes(bool edicao);
    void naGrade(const std::function<void()>& trabalho);
    const TCampoCadastro* campo(const QString& nome) const;

    QWidget& m_janela;
    TBotoesCadastro m_botoes;
    TFDConnection* m_conexao;
    TFDQuery& m_dados;
    TModeloDataSet* m_modelo;
    QTableView* m_grade;
    std::vector<TCampoCadastro> m_campos;
    QWidget& m_painel;
    bool m_editando = false;
};
