#pragma once
#include "Value.h"

#include <QString>
#include <functional>
#include <map>

class TFDConnection;
class TRecordView;

// Runs a report's SELECT with named parameters (those the text does not use
// are left out) and hands each row to `linha`, in the result's order.
void PercorreConsulta(TFDConnection& conexao, const QString& sql, const std::map<QString, TValue>& parametros,
                      const std::function<void(const TRecordView&)>& linha);

// A cell of an amount column; null reads as zero.
Currency Valor(const TRecordView& r, const char* campo);
QString Texto(const TRecordView& r, const char* campo);
