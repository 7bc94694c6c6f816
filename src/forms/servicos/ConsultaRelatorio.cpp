/*
 * Runs a report SELECT once and walks its rows by index, handing each row to the callback. Valor
 * and Texto read one cell, with null read as zero or as an empty text.
 */
#include "ConsultaRelatorio.h"

#include "Intercept.FireDAC.h"

void PercorreConsulta(TFDConnection& conexao, const QString& sql, const std::map<QString, TValue>& parametros,
                      const std::function<void(const TRecordView&)>& linha)
{
    TFDQuery q(&conexao, QStringLiteral("qryRelatorio"));
    q.SetSQL(sql);
    // A name may appear several times in the text (:DATAFIM does), so the value goes to every
    // parameter with that name, ignoring case.
    for (const auto& [nome, valor] : parametros)
        if (TParam* p = q.Params().FindParam(nome))
            for (TParam& mesmo : q.Params())
                if (mesmo.Name().compare(p->Name(), Qt::CaseInsensitive) == 0)
                    mesmo.SetValue(valor);
    q.Open();
    for (int i = 0; i < q.RecordCount(); ++i)
        linha(TRecordView(q, q.RowValues(i)));
}

Currency Valor(const TRecordView& r, const char* campo)
{
    const TValue& v = r[QString::fromLatin1(campo)];
    return v.isNull() ? Currency() : v.toCurrency();
}

QString Texto(const TRecordView& r, const char* campo)
{
    const TValue& v = r[QString::fromLatin1(campo)];
    return v.isNull() ? QString() : v.toString().trimmed();
}
