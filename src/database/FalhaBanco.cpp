#include "FalhaBanco.h"

#include "Exceptions.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <set>

namespace {
// The server's codes (iberror.h).
constexpr int isc_dsql_field_err = 335544578; // Column unknown
constexpr int isc_dsql_relation_err = 335544580; // Table unknown
constexpr int isc_dsql_procedure_err = 335544581; // Procedure unknown
constexpr int isc_read_only_database = 335544765; // attempted update on read-only database
constexpr int isc_dsql_table_not_found = 336397206; // Table @1 does not exist (DDL)

// Another transaction in the way.
constexpr int kConflito[] = {
    335544336, // isc_deadlock
    335544345, // isc_lock_conflict
    335544451, // isc_update_conflict
    335544510, // isc_lock_timeout
    335544878, // isc_concurrent_transaction
    336397329, // isc_dsql_wlock_conflict
};
// Memory refused to the engine or to the client library.
constexpr int kSemMemoria[] = {
    335544430, // isc_virmemexh: unable to allocate memory from operating system
    335544676, // isc_sort_mem_err: sort error: not enough memory
};
constexpr int isc_out_of_temp_space = 335544985; // No free space found in temporary directories
constexpr int isc_io_error = 335544344; // I/O error during "@1" operation for file "@2"
// Beside a lost link (EDatabaseError::LinkLost), a server never reached or
// gone in the middle of an answer.
constexpr int kSemConexao[] = {
    335544704, // isc_net_lookup_err
    335544722, // isc_net_connect_err
    335544723, // isc_net_connect_listen_err
    335544726, // isc_net_read_err: Error reading data from the connection
    335544971, // isc_net_server_shutdown
};

template <size_t N> bool temAlgum(const EDatabaseError& erro, const int (&codigos)[N])
{
    return std::any_of(std::begin(codigos), std::end(codigos), [&](int c) { return erro.HasCode(c); });
}

// A write of the engine's files refused because the disk is full, a quota is
// used up or the file has reached the size the system allows. The numbers are
// the server's, whatever system this program runs on.
bool semEspacoNoDisco(const EDatabaseError& erro)
{
    if (!erro.HasCode(isc_io_error))
        return false;
    for (const EDatabaseError::SystemError& s : erro.SystemErrors()) {
        if (s.windows ? (s.code == 112 /* ERROR_DISK_FULL */ || s.code == 39 /* ERROR_HANDLE_DISK_FULL */)
                      : (s.code == 28 /* ENOSPC */ || s.code == 27 /* EFBIG */ || s.code == 122 /* EDQUOT */))
            return true;
    }
    return false;
}

// A name as SQL writes it: a quoted one keeps its case, a plain one is upper case.
const QString kNome = QStringLiteral(R"((?:"[^"]+"|[A-Za-z][A-Za-z0-9_$]*))");

QString semAspas(const QString& nome)
{
    if (nome.size() >= 2 && nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"')))
        return nome.mid(1, nome.size() - 2);
    return nome.toUpper();
}

// The statement without its leading comments and with its literals
// emptied, so that a word inside a text is never taken for SQL.
QString semComentariosNemTextos(const QString& sql)
{
    QString s = sql;
    static const QRegularExpression textos(QStringLiteral("'(?:[^']|'')*'"));
    s.replace(textos, QStringLiteral("''"));
    static const QRegularExpression comentarios(
        QStringLiteral(R"(--[^\n]*|/\*.*?\*/)"), QRegularExpression::DotMatchesEverythingOption);
    s.replace(comentarios, QStringLiteral(" "));
    return s.trimmed();
}

struct Referencia {
    QString tabela;
    QString apelido;
};

// The tables the statement reads or writes, each with its alias when it has one.
std::vector<Referencia> referencias(const QString& sql)
{
    // The words that may follow a table where an alias would stand.
    static const QString palavras = QStringLiteral(
        R"((?!(?:WHERE|JOIN|LEFT|RIGHT|INNER|OUTER|FULL|CROSS|NATURAL|ON|USING|GROUP|ORDER|HAVING|UNION|SET|PLAN|ROWS|)"
        R"(FOR|WITH|VALUES|SELECT|AND|OR|RETURNING|MATCHING|DEFAULT|INSERT)\b))");
    // A name followed by "." is a column ("EXTRACT(MONTH FROM A.DATAE)").
    static const QRegularExpression re(
        QStringLiteral(R"(\b(FROM|JOIN|UPDATE|INTO)\s+%2(%1)(?![.\w$])(?:\s+(?:AS\s+)?%2(%1)(?![.\w$(]))?)")
            .arg(kNome, palavras),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<Referencia> r;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        // A selectable procedure, "FROM PROCEDIMENTO(:X)", is no table.
        if (m.captured(1).compare(QLatin1String("INTO"), Qt::CaseInsensitive) != 0 && m.captured(3).isEmpty()) {
            qsizetype depois = m.capturedEnd(2);
            while (depois < sql.size() && sql.at(depois).isSpace())
                ++depois;
            if (depois < sql.size() && sql.at(depois) == QLatin1Char('('))
                continue;
        }
        r.push_back({semAspas(m.captured(2)), m.captured(3).isEmpty() ? QString() : semAspas(m.captured(3))});
    }
    return r;
}

// The table of a column the server named ("W.VINCULO_TCE", "MEXER") in the
// statement that failed; empty when the statement does not tell it surely.
QString tabelaDaColuna(const QString& sql, const QString& qualificador)
{
    const std::vector<Referencia> refs = referencias(sql);
    if (!qualificador.isEmpty()) {
        for (const Referencia& r : refs)
            if (r.apelido == qualificador)
                return r.tabela;
        for (const Referencia& r : refs)
            if (r.apelido.isEmpty() && r.tabela == qualificador)
                return r.tabela;
        return {};
    }
    // An unqualified column belongs to the statement's one table, if it has one.
    std::set<QString> tabelas;
    for (const Referencia& r : refs)
        tabelas.insert(r.tabela);
    return tabelas.size() == 1 ? *tabelas.begin() : QString();
}

// What a statement writes, in the user's words: the action and its object.
std::pair<QString, QString> escritaDoComando(const QString& sql)
{
    struct Forma {
        const char* padrao;
        const char* acao;
    };
    static const Forma formas[] = {
        {R"(UPDATE\s+OR\s+INSERT\s+INTO\s+(%1))", "gravar na tabela"},
        {R"(INSERT\s+INTO\s+(%1))", "incluir registros na tabela"},
        {R"(UPDATE\s+(%1))", "atualizar a tabela"},
        {R"(DELETE\s+FROM\s+(%1))", "excluir registros da tabela"},
        {R"(MERGE\s+INTO\s+(%1))", "gravar na tabela"},
        {R"(EXECUTE\s+PROCEDURE\s+(%1))", "executar o procedimento"},
        {R"((?:CREATE\s+OR\s+ALTER|RECREATE|CREATE|ALTER|DROP)\s+TABLE\s+(%1))", "alterar a estrutura da tabela"},
    };
    const QString s = semComentariosNemTextos(sql);
    for (const Forma& f : formas) {
        const QRegularExpression re(
            QStringLiteral("^") + QString::fromLatin1(f.padrao).arg(kNome), QRegularExpression::CaseInsensitiveOption);
        if (const auto m = re.match(s); m.hasMatch())
            return {QString::fromUtf8(f.acao), semAspas(m.captured(1))};
    }
    static const QRegularExpression ddl(
        QStringLiteral(R"(^(?:CREATE|RECREATE|ALTER|DROP|COMMENT|GRANT|REVOKE|SET\s+GENERATOR)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    if (ddl.match(s).hasMatch())
        return {QStringLiteral("alterar a estrutura do banco de dados"), {}};
    return {QStringLiteral("gravar no banco de dados"), {}};
}
} // namespace

TFalhaBanco ClassificaFalhaBanco(const EDatabaseError& erro)
{
    TFalhaBanco f;
    if (erro.HasCode(isc_read_only_database)) {
        f.tipo = TFalhaBanco::Tipo::SomenteLeitura;
        std::tie(f.acao, f.objeto) = escritaDoComando(erro.Statement());
    } else if (erro.HasCode(isc_dsql_relation_err) || erro.HasCode(isc_dsql_table_not_found)) {
        f.objeto = erro.ArgumentOf(isc_dsql_relation_err);
        if (f.objeto.isEmpty())
            f.objeto = erro.ArgumentOf(isc_dsql_table_not_found);
        if (!f.objeto.isEmpty())
            f.tipo = TFalhaBanco::Tipo::TabelaAusente;
    } else if (erro.HasCode(isc_dsql_field_err)) {
        const QString nome = erro.ArgumentOf(isc_dsql_field_err);
        if (!nome.isEmpty()) {
            f.tipo = TFalhaBanco::Tipo::ColunaAusente;
            const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
            const QString qualificador = ponto < 0 ? QString() : semAspas(nome.left(ponto));
            f.objeto = tabelaDaColuna(semComentariosNemTextos(erro.Statement()), qualificador);
            f.coluna = f.objeto.isEmpty() ? nome : nome.mid(ponto + 1);
        }
    } else if (erro.HasCode(isc_dsql_procedure_err)) {
        f.objeto = erro.ArgumentOf(isc_dsql_procedure_err);
        if (!f.objeto.isEmpty())
            f.tipo = TFalhaBanco::Tipo::ProcedimentoAusente;
    }
    if (f.Conhecida())
        return f;
    // A lost link comes first: whatever else the status says, nothing more
    // can be done on that connection.
    if (erro.LinkLost() || temAlgum(erro, kSemConexao))
        f.tipo = TFalhaBanco::Tipo::ConexaoPerdida;
    else if (temAlgum(erro, kSemMemoria))
        f.tipo = TFalhaBanco::Tipo::SemMemoria;
    else if (erro.HasCode(isc_out_of_temp_space) || semEspacoNoDisco(erro))
        f.tipo = TFalhaBanco::Tipo::SemEspaco;
    else if (temAlgum(erro, kConflito))
        f.tipo = TFalhaBanco::Tipo::Conflito;
    return f;
}

QString TFalhaBanco::Texto() const
{
    const QString aspas = QStringLiteral("\"%1\"");
    switch (tipo) {
    case Tipo::TabelaAusente:
        return QStringLiteral("A tabela %1 não foi encontrada no banco de dados.").arg(aspas.arg(objeto));
    case Tipo::ColunaAusente:
        return objeto.isEmpty()
            ? QStringLiteral("O campo %1 não foi encontrado no banco de dados.").arg(aspas.arg(coluna))
            : QStringLiteral("O campo %1 não foi encontrado na tabela %2 do banco de dados.")
                  .arg(aspas.arg(coluna), aspas.arg(objeto));
    case Tipo::ProcedimentoAusente:
        return QStringLiteral("O procedimento %1 não foi encontrado no banco de dados.").arg(aspas.arg(objeto));
    case Tipo::SomenteLeitura:
        return QStringLiteral("O banco de dados está somente para leitura: não foi possível ") + acao +
            (objeto.isEmpty() ? QString() : QLatin1Char(' ') + aspas.arg(objeto)) + QLatin1Char('.');
    // Short: a log row gives a problem 255 characters, and the engine's text follows.
    case Tipo::Conflito: return QStringLiteral("Outro usuário alterava os mesmos registros ao mesmo tempo.");
    case Tipo::SemMemoria: return QStringLiteral("Faltou memória ao banco de dados.");
    case Tipo::SemEspaco:
        return QStringLiteral("O banco de dados ficou sem espaço em disco ou atingiu o tamanho máximo de arquivo.");
    case Tipo::ConexaoPerdida: return QStringLiteral("A conexão com o banco de dados caiu ou não pôde ser aberta.");
    case Tipo::Outra: break;
    }
    return {};
}

QString TextoDoMotorEmUmaLinha(const QString& mensagem)
{
    QStringList partes;
    for (QString linha : mensagem.split(QLatin1Char('\n'))) {
        linha = linha.trimmed();
        if (linha.startsWith(QLatin1Char('-')))
            linha = linha.mid(1).trimmed();
        if (!linha.isEmpty())
            partes << linha;
    }
    return partes.join(QStringLiteral("; "));
}
