#include "ProtocoloCadastro.h"

#include "FuncoesCampos.h"
#include "GravacaoParametros.h"
#include "Intercept.FireDAC.h"
#include "ModeloDataSet.h"
#include "PesquisaTexto.h"
#include "TeclasJanela.h"
#include "TrataErroGravacao.h"
#include "UFormBase.h"
#include "uAppException.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QPushButton>

TProtocoloCadastro::TProtocoloCadastro(TFormBase& janela, TFDConnection& conexao, TFDQuery& dados,
                                       TModeloDataSet& modelo, QTableView& grade, std::vector<TCampoCadastro> campos,
                                       QWidget& painelEntrada)
    : QObject(&janela), m_janela(janela), m_conexao(conexao), m_dados(dados), m_modelo(modelo), m_grade(grade),
      m_campos(std::move(campos)), m_painel(painelEntrada)
{
    connect(janela.BtnIncluir, &QToolButton::clicked, this, &TProtocoloCadastro::Incluir);
    connect(janela.BtnAlterar, &QToolButton::clicked, this, &TProtocoloCadastro::Alterar);
    connect(janela.BtnExcluir, &QToolButton::clicked, this, &TProtocoloCadastro::Excluir);
    // Browsing, the grid's current row is the dataset's cursor and the entry panel shows it.
    connect(grade.selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (m_editando || !atual.isValid() || !m_dados.Active() || atual.row() >= m_dados.RecordCount())
            return;
        if (m_dados.State() == TDataSetState::dsBrowse)
            m_dados.SetRecNo(atual.row() + 1);
        MostraRegistro();
    });
    connect(&grade, &QTableView::doubleClicked, this, [this] {
        if (!m_editando)
            Alterar();
    });
}

QWidget* TProtocoloCadastro::controle(const QString& campo) const
{
    for (const auto& c : m_campos)
        if (c.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return c.controle;
    return nullptr;
}

QString TProtocoloCadastro::Texto(const QString& campo) const
{
    QWidget* w = controle(campo);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

void TProtocoloCadastro::SetTexto(const QString& campo, const QString& texto)
{
    QWidget* w = controle(campo);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(c->findText(texto));
}

void TProtocoloCadastro::MostraRegistro()
{
    const bool temLinha = m_dados.Active() && (!m_dados.IsEmpty() || m_dados.State() == TDataSetState::dsInsert);
    for (const auto& c : m_campos)
        SetTexto(c.campo, temLinha ? m_dados.FieldByName(c.campo).AsString() : QString());
}

void TProtocoloCadastro::EstadoNavegacao()
{
    m_editando = false;
    // The house's browse state ("Sair (Esc)" among the buttons usable), then this register's own.
    DesabilitaCampos(&m_janela);
    m_painel.setEnabled(false);
    for (QWidget* w : SoNavegando)
        w->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(m_janela.BtnIncluir), static_cast<QWidget*>(m_janela.BtnAlterar),
                       static_cast<QWidget*>(m_janela.BtnExcluir), static_cast<QWidget*>(&m_grade)})
        w->setEnabled(true);
    m_janela.BtnOk->setEnabled(false);
    m_janela.BtnCancel->setEnabled(false);
    if (m_modelo.rowCount() > 0 && m_dados.RecNo() > 0)
        m_grade.setCurrentIndex(m_modelo.index(m_dados.RecNo() - 1, qMax(0, m_grade.currentIndex().column())));
    MostraRegistro();
}

void TProtocoloCadastro::estadoEdicao()
{
    m_editando = true;
    // The house's edit state: "Sair (Esc)" cannot drop the row being typed.
    HabilitaCampos(&m_janela);
    m_painel.setEnabled(true);
    for (QWidget* w : SoNavegando)
        w->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(m_janela.BtnIncluir), static_cast<QWidget*>(m_janela.BtnAlterar),
                       static_cast<QWidget*>(m_janela.BtnExcluir), static_cast<QWidget*>(&m_grade)})
        w->setEnabled(false);
    m_janela.BtnOk->setEnabled(true);
    m_janela.BtnCancel->setEnabled(true);
}

void TProtocoloCadastro::Incluir()
{
    try {
        m_modelo.Recarrega([this] {
            m_dados.Append();
            if (NovoRegistro)
                NovoRegistro();
        });
    } catch (...) {
        HandleException(std::current_exception());
        return;
    }
    estadoEdicao();
    MostraRegistro();
    if (FocoAoIncluir)
        FocoAoIncluir->setFocus();
}

void TProtocoloCadastro::Alterar()
{
    if (!m_dados.Active() || m_dados.IsEmpty()) {
        Caixa(QStringLiteral("Não há registros para Alterar!!!"), QStringLiteral("Erro"), TMsgDlgType::mtWarning);
        return;
    }
    if (AntesAlterar && !AntesAlterar())
        return;
    estadoEdicao();
    MostraRegistro();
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
    if (AntesExcluir && !AntesExcluir())
        return;
    if (Caixa(QStringLiteral("Deseja realmente excluir o Registro?"), QStringLiteral("Aviso"),
              TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes)
        return;
    TGravacaoParametros gravacao(m_conexao, {{&m_dados}});
    try {
        m_modelo.Recarrega([&] {
            m_dados.Delete();
            gravacao.Grava();
        });
    } catch (...) {
        // The row comes back as it is in the database.
        m_modelo.Recarrega([&] {
            m_dados.CancelUpdates();
        });
        MostraErroGravacao(std::current_exception());
        Caixa(QStringLiteral("Erro ao Excluir o Registro!!!"), QStringLiteral("Erro"), TMsgDlgType::mtError);
    }
    EstadoNavegacao();
}

void TProtocoloCadastro::Confirmar()
{
    if (!m_editando)
        return;
    for (const auto& c : m_campos) {
        if (c.rotulo.isEmpty() || !PesquisaTexto::Vazio(Texto(c.campo)))
            continue;
        Caixa(QStringLiteral("Campo \"") + c.rotulo + QStringLiteral("\" não pode ser vazio!!!"), QStringLiteral("Atenção"),
              TMsgDlgType::mtWarning);
        c.controle->setFocus();
        return;
    }
    if (AntesGravar && !AntesGravar())
        return;
    TGravacaoParametros gravacao(m_conexao, {{&m_dados}});
    try {
        m_modelo.Recarrega([&] {
            // A row refused before stays in the cache; it is changed again, not added again.
            if (m_dados.State() == TDataSetState::dsBrowse)
                m_dados.Edit();
            for (const auto& c : m_campos) {
                const QString texto = Texto(c.campo);
                TField& f = m_dados.FieldByName(c.campo);
                if (texto.isEmpty())
                    f.Clear();
                else
                    f.SetAsString(texto);
            }
            m_dados.Post();
            gravacao.Grava();
        });
    } catch (...) {
        MostraErroGravacao(std::current_exception());
        Caixa(QStringLiteral("Erro ao Gravar o Registro!!!"), QStringLiteral("Erro"), TMsgDlgType::mtError);
        return;
    }
    if (AposGravar) {
        try {
            m_modelo.Recarrega([this] { AposGravar(); });
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    EstadoNavegacao();
}

void TProtocoloCadastro::Cancelar()
{
    try {
        m_modelo.Recarrega([this] {
            m_dados.Cancel();
            m_dados.CancelUpdates();
            if (m_conexao.InTransaction())
                m_conexao.Rollback();
        });
    } catch (...) {
        HandleException(std::current_exception());
    }
    EstadoNavegacao();
}
