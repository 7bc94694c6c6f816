#include "FuncoesTCE.h"

#include "Funcoes.h"

namespace FuncoesTCE {

QString RemoveAcentos(const QString& texto) { return ::RemoveAcentos(texto); }

void AtualizaTravaDiario(const QString& data, const QString& entidade, TDataSet& query,
                         const TAplicaAtualizacoes& aplicaAtualizacoes)
{
    if (!query.Active())
        query.Open();
    query.SetIndexFieldNames(QStringLiteral("EMPRESA"));
    if (!query.Locate(QStringLiteral("EMPRESA"), {TValue(entidade)}))
        return;
    if (data.isEmpty())
        return;
    // Read as the suite writes dates, never through the workstation's settings.
    const QDate novaTrava = TValue(data).toDate();
    TField& trava = query.FieldByName(QStringLiteral("TRAVADIARIO"));
    // A null lock counts as the earliest date: the lock only moves forward.
    if (!trava.IsNull() && trava.AsDateTime() > novaTrava.startOfDay())
        return;
    query.Edit();
    trava.SetValue(novaTrava);
    query.Post();
    if (aplicaAtualizacoes)
        aplicaAtualizacoes(query);
}

} // namespace FuncoesTCE
