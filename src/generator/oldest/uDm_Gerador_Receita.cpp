// The revenue files of the oldest layout: each revenue row and each revenue
// balance row carries the accounting account of the revenue it is.
#include "uDm_Gerador.h"

#include "Construtores.h"

QString TdmGerador::ColunaContaContabilReceita() const
{
    // Revenue of earlier years (a code, or the origin a code reports under,
    // beginning with "9") has an account of its own.
    return QStringLiteral(", CASE WHEN SUBSTRING((CASE WHEN Z.CODRE_ORIGEM IS NOT NULL THEN A.CODRE_ORIGEM "
                          "ELSE A.CODRE END) FROM 1 FOR 1) = '9' THEN '62131010000000000' "
                          "ELSE '62120000000000000' END AS BALCO_TCE");
}

void TdmGerador::PoeContaContabilReceita(TClientDataSet& registro)
{
    Construtores::poe(registro, "contaContabil", Ret(u"I", qryGeral.FieldByName(QStringLiteral("BALCO_TCE")).Value(), 17));
}
