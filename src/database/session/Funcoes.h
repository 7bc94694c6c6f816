#pragma once
#include "UiPort.h"
#include "Value.h"

#include <QString>
#include <functional>
#include <vector>

class TFDConnection;

// Small stateless routines that the data modules, generators and windows share:
// message boxes, text, number and date helpers, the executable's version and two
// filter builders. Everything runs on the user-interface thread.

// One carriage return: message texts break lines with it alone.
QString RetornaQuebraLinha();

QString EscolheValor(bool condicao, const QString& seVerdadeiro, const QString& seFalso);
TValue EscolheValor(bool condicao, const TValue& seVerdadeiro, const TValue& seFalso);

// The standard message box of a kind: the kind's title, its icon, the given
// buttons and the platform's default (OK, else Yes, else Retry).
TMessageBox MensagemPadrao(const QString& texto, TMsgDlgType tipo, unsigned botoes);
void MostraMensagemOK(const QString& texto, TMsgDlgType tipo);
// The answer is not wanted by any caller, so it is dropped.
void MostraMensagem(const QString& texto, TMsgDlgType tipo, unsigned botoes);

// ASCII a..z to A..Z only; accented letters stay as they are.
QString ConverteMaiusculas(const QString& texto);
QString CopiaDireita(const QString& texto, int quantidade);
QString TrocaEspacoPorSublinhado(const QString& texto);
// Pieces separated by ";" become prefix (first) and infix (others) matches of the column.
// A condition of case-insensitive prefix and infix matches: the first piece of
// the search text (pieces split at ";") starts the value, every other piece
// stands anywhere in it. The user's text travels as parameters, never inside
// the statement, and its "%" and "_" match themselves.
struct TFiltroLike {
    QString Condicao;
    std::vector<std::pair<QString, QString>> Parametros; // name without ":", value
};
TFiltroLike MontaFiltroLike(const QString& coluna, const QString& busca, const QString& prefixo = QStringLiteral("BUSCA"));
int RetornaUltimoDiaMes(int mes, int ano);
QString CompletaZerosEsquerda(const QString& texto, int tamanho);
// The text cleaned for the court's XML files; keeps its length.
QString RemoveAcentos(const QString& texto);
// What RemoveAcentos makes of one byte of the suite's code page.
unsigned char RemoveAcentosByte(unsigned char byte);
QString RetornaSomenteNumeros(const QString& texto);
// Rounded half away from zero. The currency form is for amounts; the floating
// form rounds on the value's decimal digits (18 significant), never on binary ones.
Currency ArredondaValor(Currency valor, int decimais);
double ArredondaValor(double valor, int decimais);
// major.minor.release.build of this build.
QString RetornaVersaoExe();
bool VerificaAnoBissexto(int ano);

// Runs one SELECT with positional parameters ("?") and hands back the first
// column of every row, in order. The data module supplies it on its connection.
using TConsultaColuna = std::function<std::vector<TValue>(const QString& sql, const std::vector<TValue>& parametros)>;

// Condition "(E.EMPRESA=1 OR E.EMPRESA=3)" restricting a column or alias to the
// entities of a group; empty when the group has none.
QString ACHA_GRUPO(const QString& colunaOuAlias, const QString& grupo, const TConsultaColuna& consulta);
// The same, read on `conexao`.
QString ACHA_GRUPO(const QString& colunaOuAlias, const QString& grupo, TFDConnection& conexao);
