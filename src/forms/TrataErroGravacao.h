#pragma once
#include <QString>

#include <exception>

// Words the error text of a failed save in the parameter windows: each kind
// of problem the text names gets its own box (a text can name several), a text
// that names none gets a general one. Always answers true; the caller decides
// what becomes of the failed record.
bool TrataErroGravacao(const QString& Mensagem);

// A line feed and the part of `mensagem` from `palavra` up to and including
// the next double quote (the constraint name the server quotes), or to the end.
QString ExtraiTrechoMensagem(const QString& mensagem, const QString& palavra);

// Whether `erro`, raised by a save of a parameter window, is the database (or
// the dataset) refusing what was sent: a row it would not take, a post the
// dataset refused. A lost link, a missing field and faults of the program are
// not. `mensagem` gets the refusal's text.
bool RecusaDaGravacao(const std::exception_ptr& erro, QString* mensagem = nullptr);

// Shows why a save of a parameter window failed: a refusal worded by
// TrataErroGravacao, anything else through the application's handler. True
// when it was a refusal.
bool MostraErroGravacao(const std::exception_ptr& erro);
