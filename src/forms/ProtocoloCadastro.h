#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QTableView;
class QWidget;
class TFDConnection;
class TFDQuery;
class TFormBase;
class TModeloDataSet;

// One field of a register's entry panel: an edit (QLineEdit) or a drop-down
// list (QComboBox, its item text stored) shown over the current row.
struct TCampoCadastro {
    QString campo;
    QString rotulo;      // for "Campo "<rótulo>" não pode ser vazio!!!"; empty: not required
    QWidget* controle;
};

// The register windows' way of editing: a browse state over the grid, and an
// edit state in which the entry panel changes one row that "&Confirmar" saves
// in one transaction (or, refused, leaves in the window as not saved) and
// "Cancela&r" throws away.
class TProtocoloCadastro : public QObject {
    Q_OBJECT
public:
    TProtocoloCadastro(TFormBase& janela, TFDConnection& conexao, TFDQuery& dados, TModeloDataSet& modelo,
                       QTableView& grade, std::vector<TCampoCadastro> campos, QWidget& painelEntrada);

    // Window particulars; each may be left empty.
    std::function<void()> NovoRegistro;        // after the append: the window's defaults
    std::function<bool()> AntesAlterar;        // false: stop
    std::function<bool()> AntesExcluir;        // false: stop
    std::function<bool()> AntesGravar;         // after the required fields; false: stop
    std::function<void()> AposGravar;          // after the commit
    std::function<QWidget*()> FocoAoAlterar;   // the field to focus
    QWidget* FocoAoIncluir = nullptr;
    // Controls usable only while browsing (besides the command buttons).
    std::vector<QWidget*> SoNavegando;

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
    QWidget* controle(const QString& campo) const;

    TFormBase& m_janela;
    TFDConnection& m_conexao;
    TFDQuery& m_dados;
    TModeloDataSet& m_modelo;
    QTableView& m_grade;
    std::vector<TCampoCadastro> m_campos;
    QWidget& m_painel;
    bool m_editando = false;
};
