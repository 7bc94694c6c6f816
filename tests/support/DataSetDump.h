#pragma once
#include "DataSet.h"

#include <string>
#include <vector>

// Rows of a dataset as plain text, so that a whole table compares with
// EXPECT_EQ and a difference shows value and type: "'text'", "i:5", "null".
inline std::string DumpValue(const TValue& v)
{
    if (v.isNull())
        return "null";
    if (auto p = v.get<bool>())
        return *p ? "b:true" : "b:false";
    if (auto p = v.get<qint64>())
        return "i:" + std::to_string(*p);
    if (auto p = v.get<double>())
        return "d:" + QString::number(*p, 'g', 17).toStdString();
    if (auto p = v.get<Currency>())
        return "c:" + p->toString(4).toStdString();
    if (auto p = v.get<QString>())
        return "'" + p->toStdString() + "'";
    if (auto p = v.get<QDate>())
        return "D:" + p->toString(Qt::ISODate).toStdString();
    if (auto p = v.get<QTime>())
        return "T:" + p->toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
    if (auto p = v.get<QDateTime>())
        return "DT:" + p->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
    if (auto p = v.get<QByteArray>())
        return "x:" + p->toHex().toStdString();
    return "?";
}

// Every visible row in the current order, fields joined by " | ".
inline std::vector<std::string> DumpRows(const TDataSet& ds)
{
    std::vector<std::string> rows;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        std::string line;
        const auto& values = ds.RowValues(r);
        for (size_t i = 0; i < values.size(); ++i)
            line += (i ? " | " : "") + DumpValue(values[i]);
        rows.push_back(line);
    }
    return rows;
}

// One column of the visible rows.
inline std::vector<std::string> DumpColumn(const TDataSet& ds, const QString& field)
{
    std::vector<std::string> out;
    const int index = ds.FieldIndex(field);
    for (int r = 0; r < ds.RecordCount(); ++r)
        out.push_back(DumpValue(ds.RowValues(r).at(size_t(index))));
    return out;
}
