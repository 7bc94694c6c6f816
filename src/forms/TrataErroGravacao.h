#pragma once
#include <QString>

// Words the error text of a failed save in the parameter windows: each kind
// of problem the text names gets its own box (a text can name several), a text
// that names none gets a general one. Always answers true; the caller decides
// what becomes of the failed record.
bool TrataErroGravacao(const QString& Mensagem);

// A line feed and the part of `mensagem` from `palavra` up to and including
// the next double quote (the constraint name the server quotes), or to the end.
QString ExtraiTrechoMensagem(const QString& mensagem, const QString& palavra);
