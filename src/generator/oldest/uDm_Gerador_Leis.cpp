// The budget changes of the oldest layout: its own kinds of change, and a
// law file without percentages.
#include "uDm_Gerador.h"

QString TdmGerador::TipoAlteracaoSQL() const
{
    // Tested in this order: every movement of an extraordinary credit line is
    // one kind; a line without a credit kind is an ordinary one.
    return QStringLiteral("CASE WHEN B.CREDITO = 'EX' THEN '11' "
                          "WHEN B.DOTAC > 0 AND A.IE IN (3, 5) THEN '01' "
                          "WHEN B.DOTAC > 0 AND A.IE = 2 THEN '02' "
                          "WHEN COALESCE(B.CREDITO, 'OR') <> 'ES' AND A.VALOR > 0 AND A.IE = 1 THEN '03' "
                          "WHEN B.DOTAC > 0 AND A.IE = 4 THEN '04' "
                          "WHEN B.DOTAC = 0 AND A.IE IN (3, 5) THEN '05' "
                          "WHEN B.DOTAC = 0 AND A.IE = 2 THEN '06' "
                          "WHEN COALESCE(B.CREDITO, 'OR') = 'ES' AND A.VALOR > 0 AND A.IE = 1 THEN '07' "
                          "WHEN B.DOTAC = 0 AND A.IE = 4 THEN '08' "
                          "WHEN A.VALOR < 0 THEN '09' "
                          "WHEN A.IE IN (8, 9) THEN '13' END");
}

QString TdmGerador::PercentualLei() const
{
    // The layout sends no percentage, and the databases of its exercises need
    // not hold the authorisations the newer layouts read it from.
    return QStringLiteral("CAST(0 AS NUMERIC(15,2))");
}
