/*
 * Turns the server's text of a failed save into message boxes. MostraErroGravacao sorts the
 * exception with RecusaDaGravacao: database refusals go to TrataErroGravacao and everything else
 * goes to HandleException. TrataErroGravacao tests the upper-cased text against a series of
 * independent checks, and any of them can show a box through Caixas, which records whether a box
 * appeared. Two of the checks open their own connection to read settings. When no box appeared, a
 * general one ends the sequence.
 */
#include "TrataErroGravacao.h"

#include "Exceptions.h"
#include "IniFile.h"
#include "Intercept.FireDAC.h"
#include "Settings.h"
#include "TrataErros.h"
#include "UiPort.h"
#include "uAppException.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString CR = u"\r"_s;
const QString kAtencao = u"Atenção!!! "_s;

// The year's database, opened apart from the window's connection, whose
// transaction may be the one that just failed.
std::unique_ptr<TFDConnection> ConexaoTemporaria()
{
    // The year read from the INI file becomes part of the database file name, so the connection
    // opens the database of the configured year.
    const TIniFile ini(FindIniFile(RetornaCaminhoIni(u"VELD.INI"_s)));
    const QString ano = ini.ReadString(u"VELD"_s, u"Ano"_s, QString());
    auto c = std::make_unique<TFDConnection>(u"ConexaoTemporaria"_s);
    auto& p = c->Params();
    p.Add(u"DriverID=FB"_s);
    p.Add(u"DriverName=FB"_s);
    p.Add(u"User_Name="_s + Settings::DatabaseUser());
    p.Add(u"Password="_s + Settings::DatabasePassword());
    p.Add(u"SQLDialect=3"_s);
    p.Add(u"CharacterSet=WIN1252"_s);
    p.Add(u"IsolationLevel=ReadCommitted"_s);
    p.SetDatabase(RetornaCaminho(u"B"_s) + u"VELD"_s + ano + u".FDB"_s);
    // A failure to open propagates; both callers wrap this function in catch-all blocks.
    c->Open();
    return c;
}

QString ValorConfig(TFDConnection& c, const QString& parametro)
{
    TFDQuery q(&c);
    q.Open(u"SELECT A.* FROM CONFIG_VELD A WHERE A.modulo = 'CONTAS' AND A.parametro = '"_s + parametro + u"' "_s +
           RetornaFiltroDB(u"A"_s, u"AND"_s));
    // A missing row gives an empty string, and a value that is found is trimmed before the callers
    // compare it.
    return q.Eof() ? QString() : q.FieldByName(u"VALOR"_s).AsString().trimmed();
}

class Caixas {
public:
    // Boxes about the save itself belong to the window and warn.
    void Aviso(const QString& text) { mostra(text, u"Atenção"_s, TMsgDlgType::mtWarning); }
    void Erro(const QString& text) { mostra(text, u"Erro"_s, TMsgDlgType::mtError); }
    // Every box shown sets this flag, and TrataErroGravacao reads it to decide whether the general
    // box is needed.
    bool mostrou = false;

private:
    void mostra(const QString& text, const QString& caption, TMsgDlgType type)
    {
        UI().ProcessMessages();
        TMessageBox box;
        box.Text = OcultaCredenciais(text);
        box.Caption = caption;
        box.Type = type;
        box.Buttons = mbOK;
        UI().MessageBox(box);
        mostrou = true;
    }
};
} // namespace

// Example: for the text `violation of FOREIGN KEY constraint "FK_X" on table` and palavra "FK_",
// the case-insensitive search lands inside the quotes and the next quote closes the name, so the
// result is a line feed plus `FK_X"`. When there is no match, only the line feed is returned.
QString ExtraiTrechoMensagem(const QString& mensagem, const QString& palavra)
{
    const qsizetype inicio = mensagem.indexOf(palavra, 0, Qt::CaseInsensitive);
    if (inicio < 0)
        return u"\n"_s;
    const qsizetype aspas = mensagem.indexOf(QLatin1Char('"'), inicio);
    return u"\n"_s + (aspas < 0 ? mensagem.mid(inicio) : mensagem.mid(inicio, aspas - inicio + 1));
}

bool TrataErroGravacao(const QString& Mensagem)
{
    // Matching uses this upper-cased copy. Most boxes quote the original Mensagem, while the
    // primary-key and unknown-column boxes quote U.
    const QString U = Mensagem.toUpper();
    Caixas caixas;

    // All four fragments must be present. The warning appears only when the settings say N or ME
    // for the detail parameter or N for the discount one. With other values, or if reading the
    // settings fails, this case adds no box.
    if (U.contains(u"UNQ1_DESCON_DETALHE"_s) && U.contains(u"_RECEIT_DESCON_DETALHE"_s) && U.contains(u"_DESCSUB"_s) &&
        U.contains(u"_SUBORD"_s)) {
        try {
            auto c = ConexaoTemporaria();
            const QString detalhe = ValorConfig(*c, u"RECEITA_DETALHE"_s);
            const QString descontos = ValorConfig(*c, u"CTA_PAG_DESCO"_s);
            if (detalhe == u"N"_s || detalhe == u"ME"_s || descontos == u"N"_s)
                caixas.Aviso(
                    u"Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!"_s + CR + CR +
                    u"Conforme parametrizado, o sistema está controlando o saldo financeiro do desconto pelo Detalhamento da Ficha de Receita. "_s +
                    CR + CR + u"Verifique se existe Detalhamento da Conta Corrente igual o Detalhamento da Ficha de Receita. "_s + CR +
                    CR + u"OBS: Esta verificação ocorre independente do Detalhamento da Conta Corrente possuir data de encerramento. "_s +
                    CR + CR + u"Descrição do problema: "_s + CR + Mensagem);
            c->Close();
        } catch (...) {
            // Without the settings the general box below still tells the user.
        }
    }
    // The checks are separate ifs, not a chain: a text that names both a deadlock and an FK_
    // constraint shows both boxes, one after the other.
    if (U.contains(u"DEADLOCK"_s))
        caixas.Aviso(u"Ocorreram Problemas com conflito de transação! "_s + CR + CR +
                     u"Tente novamente! Se persistir o problema entre em contato com seu representante ou suporte técnico, informando o problema abaixo."_s +
                     CR + CR + u"Descrição do problema: "_s + CR + Mensagem);
    if (U.contains(u"VALOR_MENOR_ANULADO"_s))
        caixas.Erro(kAtencao + CR + CR +
                    u"Erro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma anulação! "_s + CR +
                    u"A Operação será cancelada."_s + CR + CR + u" Checagem:"_s +
                    ExtraiTrechoMensagem(Mensagem, u"VALOR_MENOR_ANULADO"_s));
    if (U.contains(u"FK_"_s))
        caixas.Erro(kAtencao + CR + CR +
                    u"Existem Registros que dependem do Registro que você está tentando alterar ou excluir..."_s + CR +
                    u"A Operação será cancelada."_s + CR + CR + u" Erro de chave estrangeira:"_s +
                    ExtraiTrechoMensagem(Mensagem, u"FK_"_s));
    if (U.contains(u"UNIQUE INDEX"_s) || U.contains(u"PK_"_s))
        caixas.Erro(kAtencao + CR + CR + u"Violação de Chave Primária! Registro já Existe..."_s + CR + CR +
                    u"A Operação será cancelada."_s + CR + U);
    if (U.contains(u"MUST HAVE A VALUE"_s))
        caixas.Erro(kAtencao + CR + CR + u"Campo de Preenchimento Obrigatório!!!"_s + CR + CR + u"Favor Informar um Valor"_s);
    if (U.contains(u"COLUMN UNKNOWN"_s))
        caixas.Erro(kAtencao + CR + CR + u"Campo não encontrado na Tabela do Banco de Dados..."_s + CR +
                    u"Efetuar Atualização do DAVADI..."_s + CR + CR +
                    u"Pode ser Necessário Atualizar o Banco do Exercicio Anterior"_s + CR + CR +
                    u"Erro Campo Não Encontrado:"_s + U);
    // The CADCLI row decides the wording. When BLOQBANCO is S, the box names who blocked the
    // database and the message they left; otherwise the raw text is shown alone.
    if (U.contains(u"OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"_s) || U.contains(u"FALHA CATASTRÓFICA"_s)) {
        try {
            auto c = ConexaoTemporaria();
            TFDQuery q(c.get());
            q.Open(u"SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"_s);
            if (!q.Eof() && q.FieldByName(u"BLOQBANCO"_s).AsString() == u"S"_s)
                caixas.Erro(kAtencao + CR + CR + u"Operação não permitida, banco de dados bloqueado para manutenção!"_s + CR + CR +
                            u"A Operação será cancelada."_s + CR + CR + u"Usuário responsável pelo bloqueio: "_s +
                            q.FieldByName(u"BLOQNOME"_s).AsString() + CR + u"Mensagem do usuário: "_s +
                            q.FieldByName(u"BLOQMSG"_s).AsString() + CR + CR + u"Erro:"_s + Mensagem);
            else
                caixas.Erro(Mensagem);
            q.Close();
            c->Close();
        } catch (...) {
            // The general box follows, so the user still reads the server's text.
            caixas.mostrou = false;
        }
    }
    if (!caixas.mostrou)
        caixas.Erro(u"Ocorreram Problemas..."_s + CR + Mensagem);
    return true;
}

bool RecusaDaGravacao(const std::exception_ptr& erro, QString* mensagem)
{
    try {
        // Rethrowing is how the stored exception's type is tested, and each catch below gives the
        // answer for one family of errors.
        std::rethrow_exception(erro);
    } catch (const EFieldNotFound&) {
        // The structure of the database, which the handler words.
        return false;
    } catch (const EDatabaseError& e) {
        // A database error on a lost connection is not a refusal and goes to the general handler
        // instead.
        if (ConexaoPerdida(e))
            return false;
        if (mensagem)
            *mensagem = e.Message();
        return true;
    } catch (...) {
        return false;
    }
}

bool MostraErroGravacao(const std::exception_ptr& erro)
{
    QString mensagem;
    if (!RecusaDaGravacao(erro, &mensagem)) {
        // Lost links, missing fields and any exception type not listed above all reach the
        // application's handler.
        HandleException(erro);
        return false;
    }
    TrataErroGravacao(mensagem);
    return true;
}
