#pragma once
#include <QString>

class TCadCli;

// Pieces shared by the parameter windows' queries.
namespace PesquisaTexto {

// `texto` for a LIKE with ESCAPE '\': its "%", "_" and "\" match themselves.
QString EscapaLike(const QString& texto);

// The partition condition of `alias` joined with `conector` ("AND", "WHERE"),
// empty when the database is not partitioned or there is no client record.
QString Particao(TCadCli* cadCli, const QString& alias, const QString& conector = QStringLiteral("AND"));

// Empty after removing surrounding blanks and control characters.
bool Vazio(const QString& texto);

} // namespace PesquisaTexto
