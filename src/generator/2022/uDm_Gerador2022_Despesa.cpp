// The expense execution and payment files of the 2022 layout: the 2025
// builders over the bimester, a deduction's commitment reached from the
// deduction itself, the carried-over commitments by their line numbers, and
// the first year-end remittance's commitment and liquidation files without
// records.
#include "uDm_Gerador2022.h"

void TdmGerador2022::SemRegistros(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    Fecha_arq(Tipo_Arq, arq, 0, t);
}

QString TdmGerador2022::EmpenhoDaDeducao() const
{
    return QStringLiteral(" INNER JOIN DESPES E ON E.PKEMP = A.PKEMP") + MesmoDB(QStringLiteral("E"), QStringLiteral("A")) +
           QStringLiteral(" INNER JOIN DESDIS F ON F.FICHA = E.FICHA") + MesmoDB(QStringLiteral("F"), QStringLiteral("E"));
}

QString TdmGerador2022::LinhasDeRestos(const QString& linha) const
{
    // Whatever their account: the suite keeps them on lines 8000 to 9000.
    return linha + QStringLiteral(".FICHA BETWEEN 8000 AND 9000");
}
