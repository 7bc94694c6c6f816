// The transfers and extra-budget movements of the 2021 layout: the resource
// is the court's code of the link of the transfer's account or of the
// movement's line, "0" when the link has none. A transfer is read from its
// account, without the account's resource details; an extra-budget line
// whose link is missing from VINCODIGO is not sent.
#include "uDm_Gerador2021.h"

namespace {
const QString kSemCodigo = QStringLiteral("COALESCE(V.VINCULO_TCE, '0')");
} // namespace

QString TdmGerador2021::RecursoTransferencia() const
{
    return kSemCodigo;
}

QString TdmGerador2021::DetalheTransferencia() const
{
    return {};
}

QString TdmGerador2021::RecursoExtraPagamento() const
{
    return kSemCodigo;
}

QString TdmGerador2021::RecursoExtraRecebimento() const
{
    return kSemCodigo;
}
