// The transfers and extra-budget movements of the oldest layout. A transfer
// record is one movement line of a transfer, whichever account it moves, on
// the origin account's resource, without debit or credit mark. A link whose
// court code is stored empty is reported and sent without code.
#include "uDm_Gerador.h"

std::vector<TConsultaArquivo> TdmGerador::MontaSQLTransferencias() const
{
    // Equal lines of one transfer (same day, value and name) are one record.
    const QString sql =
        QStringLiteral("SELECT DISTINCT C.EMPRESA, O.NTRANSF AS NUMEROREGISTRO, E.CGC AS UNIDADEGESTORA, ") +
        RecursoTransferencia() +
        QStringLiteral(" AS VINCULO, C.BALCO_TCE, CASE WHEN O.DEBIT > 0 THEN O.DEBIT ELSE O.CREDI END AS VALOR, "
                       "O.DTLAN AS DATA, CASE WHEN COALESCE(O.NOME, '') = '' THEN 'TRANSFERENCIA BANCARIA' "
                       "ELSE O.NOME END AS DESCRICAO, '03' AS TIPO, C.VINGRUPO, C.VINCODIGO "
                       "FROM ORDCAI O INNER JOIN TRANSFERENCIA T ON T.NTRANSF = O.NTRANSF") +
        MesmoDB(QStringLiteral("T"), QStringLiteral("O")) +
        QStringLiteral(" INNER JOIN DESCON C ON C.CONTA = T.CONTAORIGEM") + MesmoDB(QStringLiteral("C"), QStringLiteral("T")) +
        QStringLiteral(" INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA") + MesmoDB(QStringLiteral("E"), QStringLiteral("C")) +
        JuncaoVinculo(QStringLiteral("V"), QStringLiteral("C"), false) + QStringLiteral(" WHERE ") +
        NosMesesDoPeriodo(QStringLiteral("O.DTLAN")) + FiltraDB(QStringLiteral("O"), QStringLiteral("AND")) +
        // By the transfer's number; the rest keeps its lines in one order.
        QStringLiteral(" ORDER BY 2, 7, 6, 8");
    return {{sql, true, {{QStringLiteral("MES"), qint64(MesAtual.toInt())}}}};
}

void TdmGerador::Transferencias(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, MontaSQLTransferencias().front(), [this](TRegistroArquivo& r) -> TLinhaArquivo {
        const TField& vinculo = r.Coluna("VINCULO");
        const TField& grupo = r.Coluna("VINGRUPO");
        const TField& codigo = r.Coluna("VINCODIGO");
        TField& fVinculo = r.Campo("idRecursoVinculado");
        return [this, &vinculo, &grupo, &codigo, &fVinculo] {
            if (VinculoSemInformacao(vinculo, grupo, codigo))
                fVinculo.Clear();
        };
    });
}

void TdmGerador::ConfereLinhaExtraOrcamentaria(TRegistroArquivo& r, bool novo)
{
    if (VinculoSemInformacao(r.Coluna("CODRECVINCULADO"), r.Coluna("VINGRUPO"), r.Coluna("VINCODIGO")) && novo)
        r.Campo("idRecursoVinculado").Clear();
}

bool TdmGerador::VinculoSemInformacao(const TField& vinculo, const TField& grupo, const TField& codigo)
{
    if (vinculo.IsNull() || !vinculo.AsString().trimmed().isEmpty())
        return false;
    LOG(QStringLiteral("E"),
        QStringLiteral("Vinculo ") + grupo.AsString() + QStringLiteral(".") + codigo.AsString() +
            QStringLiteral(" sem informação do vinculo do RER-UR!!!"),
        QStringLiteral("Entre no Módulo RER-UR, clique no botão \"Classif.Vinculo\" e efetue o acerto."));
    return true;
}
