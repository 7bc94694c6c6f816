/*
 * Drives a register window's browse and edit states over one dataset. The command buttons call
 * Incluir, Alterar and Excluir, which put the row into append, edit or delete, and Confirmar or
 * Cancelar end the edit. Every change to the dataset runs through naGrade, so the grid's model
 * reloads around it. The TCampoCadastro list ties each dataset field to its control:
 * TextoDoControle reads it and PoeNoControle writes it, unless the field brings its own texto,
 * grava or mostra routines. EstadoNavegacao and estadoEdicao switch the buttons, grid and entry
 * panel together, keep m_editando, and call AoMudarEstado last.
 */
#include "ProtocoloCadastro.h"

#include "Exceptions.h"
#include "FuncoesCampos.h"
#include "GravacaoParametros.h"
#include "Intercept.FireDAC.h"
#include "ModeloDataSet.h"
#include "PesquisaTexto.h"
#include "TeclasJanela.h"
#include "TrataErroGravacao.h"
#include "UFormBase.h"
#include "uAppException.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// Reads the text of the three control kinds a field may use. Any other widget, or a null one,
// gives an empty string, which is what the required-field check in Confirmar then sees.
QString TextoDoControle(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

// A combo box is set by its item text. A text not in its list makes findText return -1, which
// clears the selection. Widgets of any other kind are left as they are.
void PoeNoControle(QWidget* w, const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(texto);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(c->findText(texto));
}

} // namespace

TBotoesCadastro TProtocoloCadastro::BotoesDe(TFormBase& janela)
{
    // The braces follow the field order of TBotoesCadastro: incluir, alterar, excluir, confirmar,
    // cancelar.
    return {janela.BtnIncluir, janela.BtnAlterar, janela.BtnExcluir, janela.BtnOk, janela.BtnCancel};
}

TProtocoloCadastro::TProtocoloCadastro(TFormBase& janela, TFDConnection& conexao, TFDQuery& dados,
                                       TModeloDataSet& modelo, QTableView& grade, std::vector<TCampoCadastro> campos,
                                       QWidget& painelEntrada)
    : TProtocoloCadastro(janela, BotoesDe(janela), &conexao, dados, &modelo, &grade, std::move(campos),
                         painelEntrada)
{
}

TProtocoloCadastro::TProtocoloCadastro(QWidget& janela, TBotoesCadastro botoes, TFDConnection* conexao,
                                       TFDQuery& dados, TModeloDataSet* modelo, QTableView* grade,
                                       std::vector<TCampoCadastro> campos, QWidget& painelEntrada)
    : QObject(&janela), m_janela(janela), m_botoes(botoes), m_conexao(conexao), m_dados(dados), m_modelo(modelo),
      m_grade(grade), m_campos(std::move(campos)), m_painel(painelEntrada)
{
    // This is the default report of a failed save or delete. A window may replace MostraErro after
    // construction, because it is read only when a failure happens.
    MostraErro = [](std::exception_ptr erro) { MostraErroGravacao(erro); };
    // Null buttons are skipped, so a register that lacks some of the commands still builds.
    auto liga = [this](QAbstractButton* botao, void (TProtocoloCadastro::*acao)()) {
        if (botao)
            connect(botao, &QAbstractButton::clicked, this, acao);
    };
    liga(m_botoes.incluir, &TProtocoloCadastro::Incluir);
    liga(m_botoes.alterar, &TProtocoloCadastro::Alterar);
    liga(m_botoes.excluir, &TProtocoloCadastro::Excluir);
    liga(m_botoes.confirmar, &TProtocoloCadastro::Confirmar);
    liga(m_botoes.cancelar, &TProtocoloCadastro::Cancelar);
    // Without a grid there is no row to follow, and the register works on whatever row the dataset
    // holds.
    if (!m_grade)
        return;
    // Browsing, the grid's current row is the dataset's cursor and the entry panel shows it.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // The row change is ignored while editing, so the row being typed is never left.
                // It is also ignored for an invalid index, a closed dataset, or a grid row the
                // dataset does not have.
                if (m_editando || !atual.isValid() || !m_dados.Active() || atual.row() >= m_dados.RecordCount())
                    return;
                // Grid rows count from 0 and RecNo counts from 1, so grid row 2 moves the cursor
                // to record 3. The cursor is moved only in browse state.
                if (m_dados.State() == TDataSetState::dsBrowse)
                    m_dados.SetRecNo(atual.row() + 1);
                MostraRegistro();
            });
    connect(m_grade, &QTableView::doubleClicked, this, [this] {
        if (!m_editando)
            Alterar();
    });
}

// With a model, the dataset work runs inside its Recarrega, so the grid is reloaded around the
// change. Without a model the work runs directly.
void TProtocoloCadastro::naGrade(const std::function<void()>& trabalho)
{
    if (m_modelo)
        m_modelo->Recarrega(trabalho);
    else
        trabalho();
}

// Fields match by name regardless of case, and the first match wins. An unknown name gives null,
// which Texto turns into an empty string and SetTexto ignores.
const TCampoCadastro* TProtocoloCadastro::campo(const QString& nome) const
{
    for (const auto& c : m_campos)
        if (c.campo.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString TProtocoloCadastro::Texto(const QString& nome) const
{
    const TCampoCadastro* c = campo(nome);
    return !c ? QString() : c->texto ? c->texto() : TextoDoControle(c->controle);
}

void TProtocoloCadastro::SetTexto(const QString& nome, const QString& texto)
{
    if (const TCampoCadastro* c = campo(nome))
        PoeNoControle(c->controle, texto);
}

void TProtocoloCadastro::MostraRegistro()
{
    // A row is there to show when the dataset is open and has records, or when it is in insert
    // state (even empty, for its first row). Otherwise every control without its own mostra
    // routine is cleared.
    const bool temLinha = m_dados.Active() && (!m_dados.IsEmpty() || m_dados.State() == TDataSetState::dsInsert);
    for (const auto& c : m_campos) {
        if (c.mostra)
            c.mostra();
        else
            PoeNoControle(c.controle, temLinha ? m_dados.FieldByName(c.campo).AsString() : QString());
    }
}

void TProtocoloCadastro::botoes(bool edicao)
{
    // With edicao true, the command buttons, the grid and the SoNavegando controls are disabled
    // while confirm, cancel and the entry panel are enabled. With edicao false it is the reverse.
    for (QAbstractButton* b : {m_botoes.incluir, m_botoes.alterar, m_botoes.excluir})
        if (b)
            b->setEnabled(!edicao);
    for (QAbstractButton* b : {m_botoes.confirmar, m_botoes.cancelar})
        if (b)
            b->setEnabled(edicao);
    if (m_grade)
        m_grade->setEnabled(!edicao);
    for (QWidget* w : SoNavegando)
        w->setEnabled(!edicao);
    m_painel.setEnabled(edicao);
}

void TProtocoloCadastro::EstadoNavegacao()
{
    m_editando = false;
    // The house's browse state ("Sair (Esc)" among the buttons usable), then this register's own.
    if (EstadosDaCasa)
        DesabilitaCampos(&m_janela);
    botoes(false);
    // The grid stays on the dataset's row (the row just saved), which is the one the next command acts on.
    if (m_grade && m_modelo && m_modelo->rowCount() > 0 && m_dados.RecNo() > 0)
        m_grade->setCurrentIndex(m_modelo->index(m_dados.RecNo() - 1, qMax(0, m_grade->currentIndex().column())));
    MostraRegistro();
    if (AoMudarEstado)
        AoMudarEstado(false);
}

void TProtocoloCadastro::estadoEdicao()
{
    m_editando = true;
    // The house's edit state: "Sair (Esc)" cannot drop the row being typed.
    if (EstadosDaCasa)
        HabilitaCampos(&m_janela);
    botoes(true);
    MostraRegistro();
    if (AoMudarEstado)
        AoMudarEstado(true);
}

void TProtocoloCadastro::Incluir()
{
    // If the append or NovoRegistro throws, the error is handled and the register stays in browse.
    // Only a successful append enters edit.
    try {
        naGrade([this] {
            m_dados.Append();
            if (NovoRegistro)
                NovoRegistro();
        });
    } catch (...) {
        HandleException(std::current_exception());
        return;
    }
    estadoEdicao();
    if (FocoAoIncluir)
        FocoAoIncluir->setFocus();
}

void TProtocoloCadastro::Alterar()
{
    // A closed or empty dataset has no row to change, so the warning stops the command before
    // AntesAlterar runs.
    if (!m_dados.Active() || m_dados.IsEmpty()) {
        Caixa(QStringLiteral("Não há registros para Alterar!!!"), QStringLiteral("Erro"), TMsgDlgType::mtWarning);
        return;
    }
    try {
        // When AntesAlterar returns false, the register stays in browse and the row is never put
        // in edit.
        if (AntesAlterar && !AntesAlterar())
            return;
        // The row is in edit from here, so controls bound to its fields take what is typed.
        naGrade([this] { m_dados.Edit(); });
    } catch (...) {
        HandleException(std::current_exception());
        return;
    }
    estadoEdicao();
    if (FocoAoAlterar)
        if (QWidget* w = FocoAoAlterar())
            w->setFocus();
}

void TProtocoloCadastro::Excluir()
{
    if (!m_dados.Active() || m_dados.IsEmpty()) {
        Caixa(QStringLiteral("Não há registros para Excluir!!!"), QStringLiteral("Erro"), TMsgDlgType::mtWarning);
        return;
    }
    try {
        if (AntesExcluir && !AntesExcluir())
            return;
    } catch (...) {
        HandleException(std::current_exception());
        return;
    }
    // Only Yes deletes. No, or closing the box, leaves the row and the state untouched.
    if (Caixa(QStringLiteral("Deseja realmente excluir o Registro?"), QStringLiteral("Aviso"),
              TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes)
        return;
    try {
        naGrade([&] {
            // A null connection throws before Delete, so the row is never removed from the dataset
            // without a save being attempted.
            if (!m_conexao)
                throw EProgrammingError(QStringLiteral("%1: no connection to save on").arg(m_dados.Name()));
            // gravacao is built over m_dados before the Delete, and its Grava after the Delete is
            // what saves the change.
            TGravacaoParametros gravacao(*m_conexao, {{&m_dados}});
            m_dados.Delete();
            gravacao.Grava();
        });
    } catch (...) {
        // The row comes back as it is in the database.
        naGrade([&] {
            // Cancel drops any pending state and CancelUpdates drops the cached delete, so the row
            // reappears as it was.
            m_dados.Cancel();
            m_dados.CancelUpdates();
        });
        MostraErro(std::current_exception());
        Caixa(QStringLiteral("Erro ao Excluir o Registro!!!"), QStringLiteral("Erro"), TMsgDlgType::mtError);
    }
    // Reached on success and on failure alike, so every delete that passed the confirmation ends
    // in browse state.
    EstadoNavegacao();
}

void TProtocoloCadastro::Confirmar()
{
    // The command only acts in edit state. A click outside it, or a second call, does nothing.
    if (!m_editando)
        return;
    for (const auto& c : m_campos) {
        // Fields with an empty rotulo are optional. The first required field, in list order, whose
        // text is empty by PesquisaTexto::Vazio stops the save with a warning and takes the focus.
        if (c.rotulo.isEmpty() || !PesquisaTexto::Vazio(c.texto ? c.texto() : TextoDoControle(c.controle)))
            continue;
        Caixa(QStringLiteral("Campo \"") + c.rotulo + QStringLiteral("\" não pode ser vazio!!!"), QStringLiteral("Atenção"),
              TMsgDlgType::mtWarning);
        c.controle->setFocus();
        return;
    }
    try {
        if (AntesGravar && !AntesGravar())
            return;
        naGrade([&] {
            if (!m_conexao)
                throw EProgrammingError(QStringLiteral("%1: no connection to save on").arg(m_dados.Name()));
            TGravacaoParametros gravacao(*m_conexao, {{&m_dados}});
            // A row refused before stays in the cache; it is changed again, not added again.
            if (m_dados.State() == TDataSetState::dsBrowse)
                m_dados.Edit();
            // Fields with a grava routine write themselves. The rest take their control's text,
            // and an empty text clears the field instead of storing an empty string.
            for (const auto& c : m_campos) {
                if (c.grava) {
                    c.grava();
                    continue;
                }
                const QString texto = TextoDoControle(c.controle);
                TField& f = m_dados.FieldByName(c.campo);
                if (texto.isEmpty())
                    f.Clear();
                else
                    f.SetAsString(texto);
            }
            // Post ends the row's edit before Grava saves it. If anything here throws, the catch
            // returns before EstadoNavegacao, so the register stays in edit with the unsaved row,
            // ready to be corrected.
            m_dados.Post();
            gravacao.Grava();
        });
    } catch (...) {
        MostraErro(std::current_exception());
        Caixa(TextoErroGravar, QStringLiteral("Erro"), TMsgDlgType::mtError);
        return;
    }
    // AposGravar runs only after a successful save. If it fails, the error is handled, and the
    // register still returns to browse because the save is already done.
    if (AposGravar) {
        try {
            naGrade([this] { AposGravar(); });
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    EstadoNavegacao();
}

void TProtocoloCadastro::Cancelar()
{
    try {
        naGrade([this] {
            // Cancel drops the edit or insert in progress, and CancelUpdates drops any cached
            // change, including a row refused by an earlier Confirmar.
            m_dados.Cancel();
            m_dados.CancelUpdates();
        });
    } catch (...) {
        HandleException(std::current_exception());
    }
    // Browse state follows even when the cancel threw.
    EstadoNavegacao();
}
