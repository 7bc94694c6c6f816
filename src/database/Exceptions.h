#pragma once
#include <QString>
#include <algorithm>
#include <stdexcept>
#include <vector>

// Database failures (what the server or the data said) and programming errors
// (what our own code asked wrongly) are different types, so that the exception
// handler can word the first for the user and report the second as a fault.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message, int errorCode = 0, QString sqlState = {},
                            std::vector<int> errorCodes = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_errorCode(errorCode),
          m_sqlState(std::move(sqlState)), m_errorCodes(std::move(errorCodes)) {}
    const QString& Message() const { return m_message; }
    // The Firebird error code (isc_* / gds code), 0 when the error did not come from the server.
    int ErrorCode() const { return m_errorCode; }
    const QString& SQLState() const { return m_sqlState; }
    // Every code of the server's status vector, most general first.
    const std::vector<int>& ErrorCodes() const { return m_errorCodes; }
    bool HasCode(int code) const
    {
        return m_errorCode == code || std::find(m_errorCodes.begin(), m_errorCodes.end(), code) != m_errorCodes.end();
    }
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
