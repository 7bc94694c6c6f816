#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

// Database failures (what the server or the data said) and programming errors
// (what our own code asked wrongly) are different types, so that the exception
// handler can word the first for the user and report the second as a fault.
class EDatabaseError : public std::runtime_error {
public:
    // `codeArguments`: the text arguments of each code of `errorCodes`, in
    // the same order (the name of a table the server does not know, ...).
    explicit EDatabaseError(const QString& message, int errorCode = 0, QString sqlState = {},
                            std::vector<int> errorCodes = {}, std::vector<QStringList> codeArguments = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_errorCode(errorCode),
          m_sqlState(std::move(sqlState)), m_errorCodes(std::move(errorCodes)), m_codeArguments(std::move(codeArguments))
    {
        m_codeArguments.resize(m_errorCodes.size());
    }
    const QString& Message() const { return m_message; }
    // The Firebird error code (isc_* / gds code), 0 when the error did not come from the server.
    int ErrorCode() const { return m_errorCode; }
    const QString& SQLState() const { return m_sqlState; }
    // Every code of the server's status vector, most general first.
    const std::vector<int>& ErrorCodes() const { return m_errorCodes; }
    const std::vector<QStringList>& CodeArguments() const { return m_codeArguments; }
    bool HasCode(int code) const
    {
        return m_errorCode == code || std::find(m_errorCodes.begin(), m_errorCodes.end(), code) != m_errorCodes.end();
    }
    // The first text the server gave with `code`: its own argument, or that
    // of the plain message that follows it (where Firebird puts the name of
    // an unknown table or column). Empty when the status has none.
    QString ArgumentOf(int code) const
    {
        constexpr int isc_random = 335544382;
        for (size_t i = 0; i < m_errorCodes.size(); ++i) {
            if (m_errorCodes[i] != code)
                continue;
            if (!m_codeArguments[i].isEmpty())
                return m_codeArguments[i].front();
            if (i + 1 < m_errorCodes.size() && m_errorCodes[i + 1] == isc_random && !m_codeArguments[i + 1].isEmpty())
                return m_codeArguments[i + 1].front();
        }
        return {};
    }
    // The operating system's error numbers that came with the codes (a POSIX
    // server's errno, a Windows server's GetLastError), in the server's order:
    // a write refused for a full disk or a file-size limit says it only here.
    struct SystemError {
        bool windows;
        int code;
    };
    const std::vector<SystemError>& SystemErrors() const { return m_systemErrors; }
    void AddSystemError(bool windows, int code) { m_systemErrors.push_back({windows, code}); }
    // The statement the server refused, when the error came from running one.
    const QString& Statement() const { return m_statement; }
    void SetStatement(const QString& sql) { m_statement = sql; }
    // The link to the server is gone: reopening the connection is what helps.
    // A read error and a database gone off line are not counted: their
    // messages tell the user whom to call instead.
    bool LinkLost() const
    {
        for (int code : {335544648,  // isc_conn_lost
                         335544721,  // isc_network_error: "Unable to complete network request"
                         335544727,  // isc_net_write_err: the request could not be sent
                         335544856}) // isc_att_shutdown: the attachment was cut on the server
            if (HasCode(code))
                return true;
        return false;
    }

private:
    QString m_message;
    int m_errorCode;
    QString m_sqlState;
    std::vector<int> m_errorCodes;
    std::vector<QStringList> m_codeArguments;
    std::vector<SystemError> m_systemErrors;
    QString m_statement;
};

// A field that the code asks for and the dataset does not have: the exception
// handler words this as a structure error of the database.
class EFieldNotFound : public EDatabaseError {
public:
    explicit EFieldNotFound(const QString& dataSet, const QString& field)
        : EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(dataSet, field)), m_field(field) {}
    const QString& FieldName() const { return m_field; }

private:
    QString m_field;
};

// A value that cannot be converted to the type asked for ("'abc' is not a valid integer value").
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// Misuse of an API by our own code (wrong state, bad argument): a bug, not a data problem.
class EProgrammingError : public std::logic_error {
public:
    explicit EProgrammingError(const QString& message) : std::logic_error(message.toStdString()) {}
};

// A stop the user has already been told about (the platform's silent abort):
// whoever catches it shows nothing more.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};

// Memory the system refused, in the user's words with what was being done
// (the file a run was writing). Still a std::bad_alloc to whoever catches that.
class EMemoriaInsuficiente : public std::bad_alloc {
public:
    explicit EMemoriaInsuficiente(const QString& message) : m_message(message), m_utf8(message.toUtf8()) {}
    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The error is the system refusing memory: an allocation, or a thread or a
// mapping it would not make.
inline bool FaltaDeMemoria(const std::exception& e)
{
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return true;
    if (const auto* sistema = dynamic_cast<const std::system_error*>(&e))
        return sistema->code() == std::errc::not_enough_memory ||
               sistema->code() == std::errc::resource_unavailable_try_again;
    return false;
}
