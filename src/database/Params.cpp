/*
 * Lets a parameter take a value, inferring its type when none was declared, and finds parameters
 * by name without regard to case, the first match winning.
 */
#include "Params.h"

#include "Exceptions.h"

namespace {
// A null value, and any kind not listed, maps to ftUnknown.
TFieldType typeOf(const TValue& v)
{
    if (v.is<bool>())
        return TFieldType::ftBoolean;
    if (v.is<qint64>())
        return TFieldType::ftInteger;
    if (v.is<double>())
        return TFieldType::ftFloat;
    if (v.is<Currency>())
        return TFieldType::ftCurrency;
    if (v.is<QString>())
        return TFieldType::ftString;
    if (v.is<QDate>())
        return TFieldType::ftDate;
    if (v.is<QTime>())
        return TFieldType::ftTime;
    if (v.is<QDateTime>())
        return TFieldType::ftDateTime;
    if (v.is<QByteArray>())
        return TFieldType::ftBlob;
    return TFieldType::ftUnknown;
}
} // namespace

void TParam::SetValue(const TValue& v)
{
    m_value = v;
    // Only an undeclared type is inferred, so the first typed value fixes it: SetValue(5) then
    // SetValue("x") stays ftInteger. A null leaves the type unknown.
    if (m_dataType == TFieldType::ftUnknown)
        m_dataType = typeOf(v);
}

TParam& TParams::Add(const QString& name, TFieldType type, TParamType paramType)
{
    m_items.emplace_back(name, type, paramType);
    return m_items.back();
}

TParam* TParams::FindParam(const QString& name)
{
    for (auto& p : m_items)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const TParam* TParams::FindParam(const QString& name) const
{
    // The non-const search does not modify anything, so casting away const here is only reuse.
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const QString& name)
{
    if (auto* p = FindParam(name))
        return *p;
    // Raised when no name matches in any case.
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const TParam& TParams::ParamByName(const QString& name) const
{
    return const_cast<TParams*>(this)->ParamByName(name);
}
