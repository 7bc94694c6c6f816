/*
 * Turns an escaped exception into Portuguese message boxes. Classifica rethrows it and picks a
 * wording by its type. A database error first goes through a lost-link check, then the server's
 * classified failures, then the table of Firebird codes, and last a chain of platform phrases;
 * other errors get a chain of their own. Every box passes through Mostra, which masks the database
 * user and password in both text and detail. A lost connection gets one attempt to reopen, and an
 * error raised by that attempt is classified once more without a further attempt.
 */
#include "uAppException.h"

#include "BaseDados.h"
#include "BaseDadosFD.h"
#include "Dados_SLogFD.h"
#include "Exceptions.h"
#include "FalhaBanco.h"
#include "Reconexao.h"
#include "Settings.h"
#include "TrataErros.h"
#include "UiPort.h"


#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

// Set only by the installer's lambda; while it is null, HandleException makes a handler of its
// own.
TfrmAppException* frmAppException = nullptr;

namespace {
// Line separator used in every multi-line box text below.
const QString CR = u"\r"_s;
const QString kMascara = u"***********"_s;

// 1-based position of `sub` in `s`, 0 when absent (the offsets below are
// counted the way the suite's messages have always been cut).
qsizetype Pos(const QString& sub, const QString& s) { return s.indexOf(sub) + 1; }

// Characters `index` (1-based) onwards, at most `count`; out-of-range parts give nothing.
QString Copy(const QString& s, qsizetype index, qsizetype count = std::numeric_limits<int>::max())
{
    // A zero or negative count gives nothing, so a phrase found before its expected place yields
    // an empty piece rather than an error.
    if (count <= 0)
        return {};
    if (index < 1)
        index = 1;
    // An index past the end also gives nothing; otherwise the count is cut to what is left, e.g.
    // Copy("ABCDE", 4, 10) takes min(10, 5 - 4 + 1) = 2 characters and gives "DE".
    if (index > s.size())
        return {};
    return s.mid(index - 1, std::min<qsizetype>(count, s.size() - index + 1));
}

// The text up to its first line feed, or all of it when there is none; used to keep only the name
// from a multi-line server message.
QString AteQuebra(const QString& s)
{
    const qsizetype lf = s.indexOf(QLatin1Char('\n'));
    return lf < 0 ? s : s.left(lf);
}

// Every box of the handler goes through here: text and detail are masked before they are shown,
// with an OK button only and the caption Atenção unless another is given.
void Mostra(QString text, TMsgDlgType type = TMsgDlgType::mtInformation, QString caption = u"Atenção"_s,
            const QString& detalhe = {})
{
    TMessageBox box;
    box.Text = OcultaCredenciais(text);
    box.Caption = std::move(caption);
    box.Type = type;
    box.Buttons = mbOK;
    box.Detalhe = OcultaCredenciais(detalhe);
    UI().MessageBox(box);
}

// Structure errors share the caption ERRO DE ESTRUTURA and can carry the engine's text as the
// detail.
void MostraEstrutura(const QString& text, const QString& detalhe = {})
{
    Mostra(text, TMsgDlgType::mtInformation, u"ERRO DE ESTRUTURA"_s, detalhe);
}

// Out-of-memory texts are shown as a warning, with the default caption.
void MostraSemMemoria(const QString& text) { Mostra(text, TMsgDlgType::mtWarning); }

// Guidance appended to structure messages: G1 for missing tables, columns and procedures, G2 for a
// changed column type; K1 when the table is named, K2 for the changed type, K3 for tables and
// procedures, K4 for a column whose table is not named.
const QString G1 = u"Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!"_s;
const QString G2 =
    u"Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!"_s;
const QString K1 = u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"DAVADI\" pelo "
                   u"\"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."_s;
const QString K2 = u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no site."_s;
const QString K3 = u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"DAVADI\" pelo "
                   u"atualizador automático ou pela internet no site. "_s;
const QString K4 = u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"DAVADI\" através do "
                   u"módulo \"atualizador automático via internet\" ou pelo site."_s;
const QString kAtualize = u"Atualize a estrutura dos arquivos!!!"_s;

// "<table>: Field '<name>' ...": the table before "Field", the name inside the apostrophes after it.
void CampoETabela(const QString& M, QString& campo, QString& tabela)
{
    // Example: for "CLIENTES: Field 'NOME' not found", p is 11, so the table is the first 8
    // characters, "CLIENTES", and the name is "NOME".
    const qsizetype p = Pos(u"Field"_s, M);
    tabela = Copy(M, 1, p - 3);
    // Skips "Field", the space and the opening apostrophe; the name then stops at the closing
    // apostrophe, or takes the whole rest when there is none.
    QString resto = M.mid(p - 1 + 5 + 1).mid(1);
    const qsizetype apostrofo = resto.indexOf(QLatin1Char('\''));
    campo = apostrofo < 0 ? resto : resto.left(apostrofo);
}

// Rewrites a range error such as "150 is not a valid value for field 'PercConsumo'. The allowed
// range is 0 to 100": the value is what precedes the phrase, and the field name starts 32
// characters after the phrase's start. The bounds follow "The allowed range is" and "to", so this
// example gives 150, Percentual de Consumo, 0 and 100.
QString MensagemFaixa(const QString& M)
{
    const qsizetype p2 = Pos(u"is not a valid value for field"_s, M);
    const qsizetype p3 = Pos(u"The allowed range is"_s, M);
    const qsizetype p4 = Pos(u"to"_s, M);
    const QString V = Copy(M, 1, p2 - 1).trimmed();
    QString F = Copy(M, p2 + 32, p3 - p2 - 35).trimmed();
    const QString A = Copy(M, p3 + 20, p4 - p3 - 20).trimmed();
    const QString B = Copy(M, p4 + 2).trimmed();
    // Two known field names are shown by their Portuguese labels; any other keeps the name as
    // found.
    if (F == u"PercConsumo"_s)
        F = u"Percentual de Consumo"_s;
    else if (F == u"PercPerda"_s)
        F = u"Percentual da Perda"_s;
    // The value and the upper bound are each shown followed by a percent sign.
    return u"O Valor Informado de: <"_s + V + u"%> é Inválido!!  O Valor do Campo  <"_s + F + u">  deve estar entre  <"_s +
           A + u">  e  <"_s + B + u"%>"_s;
}

// One attempt to reopen the connections whose link is gone, after which the
// user repeats what was refused. The parameter box, for errors that did not
// come from our database layer, helps support see where the program was
// connected; user and password are masked in it.
void OfereceReconexao(const QString& M, bool mostraParametros, bool podeReconectar)
{
    Mostra(u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!"_s + M);
    // Without the main data module, or on the second pass, only the failure is shown.
    if (!DM || !podeReconectar)
        return;
    if (mostraParametros)
        Mostra(DM->Conexao.Params().Lines().join(CR));
    // Modules that were not created pass null in place of their connection; an error raised here
    // is caught by Classifica's outer handler.
    ReabreConexoesPerdidas(&DM->Conexao, DmFD ? &DmFD->FDCnx : nullptr, dmSLogFD ? &dmSLogFD->ConLOG : nullptr);
}

// Errors of the database layer (and of datasets), worded by the platform's phrases.
void CadeiaBanco(const QString& M, bool podeReconectar)
{
    // The tests run in order and only the first match shows a box, so each exact text must stay
    // ahead of a broader contains test of the same words, as "Key violation" does; an empty
    // message shows nothing.
    const QString U = M.toUpper();
    const QString L = M.toLower();
    if (L.contains(u"cannot load vendor library"_s) && L.contains(u"architecture"_s)) {
        Mostra(u"DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de mesma versão e 32 bits (x86)."_s +
                   CR + CR + M,
               TMsgDlgType::mtError);
    } else if (M.contains(u"Field"_s) && U.contains(u"NOT FOUND"_s)) {
        QString campo, tabela;
        CampoETabela(M, campo, tabela);
        MostraEstrutura(u"O Campo \""_s + campo + u"\" não foi encontrado na tabela "_s + tabela + u"!! "_s + CR + kAtualize +
                        CR + G1 + CR + CR + K1);
    } else if (M.contains(u"Field"_s) && U.contains(u"IS NOT OF THE EXPECTED TYPE"_s)) {
        QString campo, tabela;
        CampoETabela(M, campo, tabela);
        MostraEstrutura(u"O Tipo do Campo \""_s + campo + u"\" foi modificado !!  "_s + CR + kAtualize + CR + G2 + CR + CR + K2);
    } else if (M == u"Key violation"_s) {
        Mostra(u"Não foi possível inserir este Registro. Violação de Chave!!"_s, TMsgDlgType::mtWarning);
    } else if (M == u"Master has detail records. Cannot delete or modify."_s) {
        Mostra(u"Não é possivel deletar este registro."_s + CR + u"Está sendo utilizado em outro(s) cadastro(s)."_s + CR + CR +
               u"Verifique e tente novamente..."_s);
    } else if (M.contains(u"a valid date"_s)) {
        Mostra(u"Data inválida, favor redigitá-la."_s);
    } else if (M.contains(u"must have a value"_s)) {
        // Example: "Field 'NOME' must have a value" puts the phrase at 14, so the 6 characters
        // from the 7th give 'NOME' with its apostrophes.
        Mostra(u"O Campo "_s + Copy(M, 7, Pos(u"must have a value"_s, M) - 8) + u" deve ser preenchido!!"_s);
    } else if (M.contains(u"Record locked by another user"_s)) {
        Mostra(u"Acesso ao registro foi negado."_s + CR + CR + u"O mesmo esta em uso por outro usuário."_s + CR + CR +
               u"Verifique, ou tente mais tarde."_s);
    } else if (M == u"Record/Key deleted"_s) {
        Mostra(u"Este registro foi excluído por outro usuário!!"_s);
    } else if (M.contains(u"Field value required"_s)) {
        const qsizetype p = Pos(u"Field:"_s, M);
        Mostra(u"O Campo "_s + Copy(M, p + 7, p + 27) + u" deve ser preenchido!!"_s);
    } else if (M == u"Cannot perform this operation on a closed dataset"_s) {
        Mostra(u"Um Arquivo utilizado por esta janela não está Aberto!!"_s);
    } else if (M.contains(u"There is no default printer currently selected"_s)) {
        Mostra(u"ATENÇÃO! Não existe impressora instala ou definida como padrão."_s);
    } else if (M.contains(u"Table does not exist"_s)) {
        // The file name is what follows "File: ".
        Mostra(u"O Arquivo não existe. -> "_s + Copy(M, Pos(u"File:"_s, M) + 6));
    } else if (M.contains(u"Dataset not in edit or insert mode"_s)) {
        Mostra(u"O Arquivo não está em modo edição ou inserção!!"_s);
    } else if (M.contains(u"Cannot focus a disable"_s)) {
        Mostra(u"Não é possível focar uma janela invisível ou inexistente!!"_s);
    } else if (M.contains(u"empty dataset"_s)) {
        Mostra(u"Operação inválida em uma tabela vazia!!"_s);
    } else if (M.contains(u"Circular datalinks are not"_s)) {
        Mostra(u"Ocorreu um Circular Datalink!!"_s);
    } else if (M.contains(u"is not a valid floating point"_s)) {
        Mostra(u"Número inválido favor redigitá-lo!"_s);
    } else if (M.contains(u"Key violation"_s)) {
        Mostra(u"Violação de chave primária! Código já existe! Verifique! "_s + CR + M);
    } else if (M.contains(u"Invalid input value."_s)) {
        Mostra(u"Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"_s);
    } else if (M.contains(u"is not a valid value for field"_s)) {
        Mostra(MensagemFaixa(M));
    } else if (U.contains(u"UNABLE TO COMPLETE"_s)) {
        // Link failures recognised only by their text get the reconnection offer without the
        // parameter box.
        OfereceReconexao(M, false, podeReconectar);
    } else if (!M.isEmpty()) {
        Mostra(M);
    }
}

// What the database lacks, or a database that takes no writes, told by the
// server's codes and the names that go with them: the structure messages
// name the table or column, the engine's text is the detail. False for
// any other error.
bool MostraFalhaBanco(const EDatabaseError& e)
{
    const TFalhaBanco falha = ClassificaFalhaBanco(e);
    const QString& detalhe = e.Message();
    switch (falha.tipo) {
    case TFalhaBanco::Tipo::TabelaAusente:
        MostraEstrutura(u"A Tabela \""_s + falha.objeto + u"\" não foi encontrada no banco de dados !! "_s + CR + kAtualize + CR +
                            G1 + CR + CR + K3,
                        detalhe);
        return true;
    case TFalhaBanco::Tipo::ColunaAusente:
        // A column whose table the server did not name gets the K4 wording, which names no table.
        if (falha.objeto.isEmpty())
            MostraEstrutura(u"O Campo \""_s + falha.coluna + u"\" não foi encontrado na tabela !! "_s + CR + kAtualize + CR + G1 +
                                CR + CR + K4,
                            detalhe);
        else
            MostraEstrutura(u"O Campo \""_s + falha.coluna + u"\" não foi encontrado na tabela "_s + falha.objeto + u"!! "_s + CR +
                                kAtualize + CR + G1 + CR + CR + K1,
                            detalhe);
        return true;
    case TFalhaBanco::Tipo::ProcedimentoAusente:
        MostraEstrutura(u"O Procedimento \""_s + falha.objeto + u"\" não foi encontrado no banco de dados !! "_s + CR + kAtualize +
                            CR + G1 + CR + CR + K3,
                        detalhe);
        return true;
    case TFalhaBanco::Tipo::SomenteLeitura:
        Mostra(falha.Texto() + CR + u"Peça ao responsável pelo banco de dados que o libere para gravação e repita a operação."_s,
               TMsgDlgType::mtWarning, u"Atenção"_s, detalhe);
        return true;
    case TFalhaBanco::Tipo::Conflito:
    case TFalhaBanco::Tipo::SemMemoria:
    case TFalhaBanco::Tipo::SemEspaco:
    case TFalhaBanco::Tipo::ConexaoPerdida:
    case TFalhaBanco::Tipo::Outra:
        // Worded by the table of codes, as the system always has.
        break;
    }
    // False sends the error on to the code table and then to the phrase chain.
    return false;
}

// Errors that come neither from the database layer nor from a conversion.
void CadeiaOutros(const QString& M, bool podeReconectar)
{
    const QString U = M.toUpper();
    if (U.contains(u"TABLE UNKNOWN"_s)) {
        // The table name starts at the 15th character, right after "Table unknown" and one
        // separator, and ends at the next line feed.
        MostraEstrutura(u"A Tabela \""_s + AteQuebra(Copy(M, 15)) + u"\" não foi encontrada no banco de dados !! "_s + CR +
                        kAtualize + CR + G1 + CR + CR + K3);
    } else if (U.contains(u"COLUMN UNKNOWN"_s)) {
        // The column name starts one character after "UNKNOWN", found in the upper-case copy, and
        // ends at the next line feed.
        const QString nome = AteQuebra(Copy(M, Pos(u"UNKNOWN"_s, U) + 8, 19999));
        MostraEstrutura(u"O Campo \""_s + nome + u"\" não foi encontrado na tabela !! "_s + CR + kAtualize + CR + G1 + CR + CR +
                        K4);
    } else if (U.contains(u"UNABLE TO COMPLETE"_s)) {
        // Here the parameter box is shown, since the error did not come from the database layer.
        OfereceReconexao(M, true, podeReconectar);
    } else {
        // An error with no text, as from an exception of unknown type, still shows this heading
        // with nothing after it.
        Mostra(u"O seguinte erro ocorreu..."_s + CR + u"Erro:"_s + M);
    }
}

// Rethrows the stored exception so that the catch clauses choose the wording by type; a null
// pointer shows nothing.
void Classifica(const std::exception_ptr& error, bool podeReconectar)
{
    if (!error)
        return;
    // The outer try catches what the handlers themselves raise; on the second pass such an error
    // is dropped without a box.
    try {
        try {
            // Clauses are tried in order, so each specific type must stay ahead of std::exception
            // and the catch-all.
            std::rethrow_exception(error);
        } catch (const EAbort&) {
            // The user has been told already.
        } catch (const EMemoriaInsuficiente& e) {
            // Worded by whoever knew what was being done.
            MostraSemMemoria(e.Message());
        } catch (const EDatabaseError& e) {
            // A lost link is checked before any wording, so it always gets the reconnection offer.
            // Otherwise the server's classification, the code table and the phrases are tried in
            // turn, each one stopping the rest once it has shown a box.
            if (ConexaoPerdida(e))
                OfereceReconexao(e.Message(), false, podeReconectar);
            else if (!MostraFalhaBanco(e) && !TfrmAppException::MostraErroIB(e))
                CadeiaBanco(e.Message(), podeReconectar);
        } catch (const EConvertError& e) {
            Mostra(u"Data ou Número Inválido."_s + CR +
                   u" Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro Ocorreu:"_s + e.Message());
        } catch (const std::exception& e) {
            // Memory exhaustion seen only as a standard exception gets a fixed text instead of its
            // own.
            if (FaltaDeMemoria(e))
                MostraSemMemoria(u"Memória insuficiente para concluir a operação."_s + CR +
                                 u"Feche outros programas para liberar memória e tente novamente."_s);
            else
                CadeiaOutros(QString::fromUtf8(e.what()), podeReconectar);
        } catch (...) {
            // An exception of no known type has no text, so CadeiaOutros shows only its general
            // heading.
            CadeiaOutros(QString(), podeReconectar);
        }
    } catch (...) {
        // Only reopening the connections raises here. It is worded like any
        // other error, without a second attempt, so a server that stays down
        // cannot keep the handler busy.
        if (podeReconectar)
            Classifica(std::current_exception(), false);
    }
}

// One row of the code table, looked up by codigo.
struct MensagemIB {
    int codigo;
    QString texto;
    bool comMensagem; // the error's own message follows the text
};

// Built once, on first use, and shared by every call; the lookup is a linear search, so a
// duplicated code would only ever show its first row.
const std::vector<MensagemIB>& TabelaIB()
{
    static const std::vector<MensagemIB> tabela{
        {335544321, u"Expressão numérica inválida ou string truncada. Contate Suporte"_s, false},
        {335544324, u"Endereço inválido para o Banco de dados. Conexão não está Ativa"_s, true},
        {335544346, u"Tabelas de Sistema Corrompidas"_s, false},
        {335544363, u"Operação inválida. Transação inválida ou Nula. Reinicie o Computador "_s, false},
        {335544375,
         u"O Serviço do Interbase está desligado."_s + CR + u"Causas prováveis:"_s + CR +
             u"(*) O Interbase Server não foi instalado"_s + CR + u"(*) O Interbase Server foi desinstalado do Servidor"_s + CR +
             u"(*) O Serviço do Interbase Server não está sendo ativado na inicalização do Windows"_s + CR +
             u"digite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo"_s,
         false},
        {335544402, u"Internal ERROR. "_s, true},
        {335544415, u"Internal ERROR. "_s, true},
        {335544404,
         u"Foi detecado corrupção no Banco de Dados."_s + CR +
             u"Anote o módulo que você está operando e entre em contato com o suporte técnico."_s + CR +
             u"Informe este erro ao suporte técnico do seu representante."_s,
         false},
        {335544451, u"A atualização atual conflita com outro processo na rede"_s + CR +
                        u"O Registro pode estar sendo atualizado por outro Usuário"_s,
         false},
        {335544466, u"Este registro não pode ser excluído porque"_s + CR +
                        u"Existem outros que dependem dele e que não foram excluídos"_s,
         false},
        {335544472, u"Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador"_s, true},
        {335544517, u"Exceção encontrata no banco de dados. "_s, true},
        {335544531, u"Voce não pode entrar com um Registro NULO."_s, false},
        {335544665, u"Chave Primária já existente. Regitro não pode ser duplicado"_s, false},
        {335544676, u"Falta de Memória no Servidor Interbase"_s, false},
        {335544706, u"O Nome do Servidor não foi Encontrado "_s, true},
        {335544721, u"O servidor de rede selecionado no SetupServer não foi encontrado "_s, true},
        {335544722, u"Erro na Conexão de Rede Local "_s, true},
        {335544726, u"Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"_s, false},
        {335544741, u"Base de Dados está fora do ar. Favor entrar"_s + CR + u"em contato com o responsável pela rede na "_s + CR +
                        u"localidade selecionada ou tente mais tarde."_s,
         false},
        {335544751, u"O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"_s, false},
        {335544753, u"Usuário Já Existente no Interbase"_s, false},
        {335544754, u"Erro Adicionando Usuário"_s, false},
        {335544755, u"Erro Modificando dados do Usuário"_s, false},
        {335544756, u"Erro deletando Usuário do Servidor Interbase"_s, false},
    };
    return tabela;
}
} // namespace

// Delegates to the exception's own link-lost flag.
bool ConexaoPerdida(const EDatabaseError& error)
{
    return error.LinkLost();
}

QString OcultaCredenciais(const QString& text)
{
    // Matching ignores case, and an empty setting is skipped, so an unset user or password masks
    // nothing.
    QString t = text;
    // The password first: masking a user name it contains would leave the
    // rest of the password in clear.
    for (const QString& secret : {Settings::DatabasePassword(), Settings::DatabaseUser()})
        if (!secret.isEmpty())
            t.replace(secret, kMascara, Qt::CaseInsensitive);
    return t;
}

bool TfrmAppException::MostraErroIB(const EDatabaseError& error)
{
    // The server puts the general code first and the precise ones after it
    // (a lock conflict starts with "deadlock" and goes on with "update
    // conflicts"): the first code of the status that has a message decides.
    std::vector<int> codigos{error.ErrorCode()};
    // The main code comes first, then every code of the status vector, so a code may appear twice;
    // the first one with a row wins.
    codigos.insert(codigos.end(), error.ErrorCodes().begin(), error.ErrorCodes().end());
    for (int codigo : codigos) {
        const auto& tabela = TabelaIB();
        const auto it = std::find_if(tabela.begin(), tabela.end(), [&](const MensagemIB& m) { return m.codigo == codigo; });
        if (it != tabela.end()) {
            // Rows flagged comMensagem append the error's message right after their text, with no
            // separator.
            Mostra(it->comMensagem ? it->texto + error.Message() : it->texto);
            return true;
        }
    }
    return false;
}

// The installed handler always allows one reconnection attempt.
void TfrmAppException::AppException(const std::exception_ptr& error) { Classifica(error, true); }

void InstalaTratamentoExcecoes()
{
    // The lambda runs when the handler is activated; its static handler is made only once, so
    // activating again points the global at the same object.
    SetTratamentoExcecoesInstaller([] {
        static TfrmAppException handler;
        frmAppException = &handler;
    });
}

// TfrmAppException holds no state, so a handler made on the spot words errors the same way as the
// installed one.
void HandleException(const std::exception_ptr& error)
{
    if (frmAppException) {
        frmAppException->AppException(error);
        return;
    }
    TfrmAppException handler;
    handler.AppException(error);
}
