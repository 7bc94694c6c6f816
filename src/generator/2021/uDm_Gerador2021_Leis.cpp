// The budget changes of the 2021 layout: the court's nine-digit code of the
// line's resource link, and a line without initial appropriation is an
// ordinary one only when its credit kind says so.
#include "uDm_Gerador2021.h"

QString TdmGerador2021::LinhaOrdinaria() const
{
    return QStringLiteral("(B.DOTAC <> 0 OR (B.DOTAC = 0 AND B.CREDITO = 'OR'))");
}

QString TdmGerador2021::RecursoPadraoAlteracoes() const
{
    return QStringLiteral("001000000");
}
