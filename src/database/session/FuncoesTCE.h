#pragma once
#include "DataSet.h"
#include "Intercept.FireDAC.h"

#include <QString>
#include <functional>

// Routines of the 2025 and 2026 generators. They live apart from Funcoes so that
// the newer generators depend on these alone.
namespace FuncoesTCE {

// Same cleaning as ::RemoveAcentos (one table for both).
QString RemoveAcentos(const QString& texto);

// Writes the dataset's cached changes to the database (the query's ApplyUpdates).
using TAplicaAtualizacoes = std::function<void(TDataSet&)>;

// Moves the journal lock date (TRAVADIARIO) of an entity forward to `data`:
// `query` holds the rows of TABEMPRESA and is opened when closed; a row whose lock
// is later than the date keeps it, an unknown entity or an empty date changes
// nothing. `data` is yyyy-MM-dd or dd/MM/yyyy; anything else raises EConvertError.
void AtualizaTravaDiario(const QString& data, const QString& entidade, TDataSet& query,
                         const TAplicaAtualizacoes& aplicaAtualizacoes);

// The usual call: the generator's query on TABEMPRESA with cached updates.
inline void AtualizaTravaDiario(const QString& data, const QString& entidade, TFDQuery& query)
{
    AtualizaTravaDiario(data, entidade, query, [](TDataSet& ds) { static_cast<TFDQuery&>(ds).ApplyUpdates(); });
}

} // namespace FuncoesTCE
