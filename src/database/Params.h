#pragma once
#include "DataSet.h"
#include "Value.h"

#include <QString>
#include <deque>

// Parameters of a query or an in-memory table: a name, a value that may be null,
// the type the value is sent as, and the direction.

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam {
public:
    TParam() = default;
    explicit TParam(QString name, TFieldType type = TFieldType::ftUnknown, TParamType paramType = TParamType::ptInput)
        : m_name(std::move(name)), m_dataType(type), m_paramType(paramType) {}

    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }
    TParamType ParamType() const { return m_paramType; }
    void SetParamType(TParamType type) { m_paramType = type; }

    bool IsNull() const { return m_value.isNull(); }
    const TValue& Value() const { return m_value; }
    // Keeps the declared type; a parameter without one takes the value's type.
    void SetValue(const TValue& v);
    // Null, keeping the type.
    void Clear() { m_value = TValue(); }

    // Each setter also sets the type the value is sent as.
    void SetAsString(const QString& v) { set(v, TFieldType::ftString); }
    void SetAsInteger(qint64 v) { set(v, TFieldType::ftInteger); }
    void SetAsFloat(double v) { set(v, TFieldType::ftFloat); }
    void SetAsCurrency(Currency v) { set(v, TFieldType::ftCurrency); }
    void SetAsDate(QDate v) { set(v.isValid() ? TValue(v) : TValue(), TFieldType::ftDate); }
    void SetAsDateTime(const QDateTime& v) { set(v.isValid() ? TValue(v) : TValue(), TFieldType::ftDateTime); }

    QString AsString() const { return m_value.toString(); }
    qint64 AsInteger() const { return m_value.toInt64(); }
    double AsFloat() const { return m_value.toDouble(); }
    Currency AsCurrency() const { return m_value.toCurrency(); }
    QDate AsDate() const { return m_value.toDate(); }
    QDateTime AsDateTime() const { return m_value.toDateTime(); }

private:
    void set(TValue v, TFieldType type)
    {
        m_value = std::move(v);
        m_dataType = type;
    }

    QString m_name;
    TValue m_value;
    TFieldType m_dataType = TFieldType::ftUnknown;
    TParamType m_paramType = TParamType::ptInput;
};

// An ordered list of parameters, found by name without regard to case.
// References to parameters stay valid until Clear.
class TParams {
public:
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    TParam& Items(int index) { return m_items.at(size_t(index)); }
    const TParam& Items(int index) const { return m_items.at(size_t(index)); }
    TParam& operator[](int index) { return Items(index); }

    // Adds a parameter (a second one of the same name is allowed, as in SQL text
    // that uses a name twice; lookups find the first).
    TParam& Add(const QString& name, TFieldType type = TFieldType::ftUnknown,
                TParamType paramType = TParamType::ptInput);
    TParam* FindParam(const QString& name);
    const TParam* FindParam(const QString& name) const;
    // Raises EDatabaseError "Parameter 'X' not found".
    TParam& ParamByName(const QString& name);
    const TParam& ParamByName(const QString& name) const;
    void Clear() { m_items.clear(); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::deque<TParam> m_items;
};
