// The expense execution and payment files of the oldest layout: the 2021
// files with the constant accounting account of the commitments and the
// operation code "000" of the liquidations and payments; a deduction's
// resource goes as digits only, zero-padded.
#include "uDm_Gerador.h"

#include "LinhasPlano.h"

#include <cstring>

namespace {
using G = TdmGerador;

bool eh(const TArquivoPlano& a, const char* metodo) { return std::strcmp(a.metodo, metodo) == 0; }

// The plain columns of a file with one more read from a constant column.
TArquivoPlano ComColuna(TArquivoPlano a, TColunaArquivo coluna)
{
    a.colunas = TdmGerador2021::ColunasDaEra(a.colunas, "", "", 0, {coluna});
    return a;
}

// The six fields of a transfer record; the value and the description are
// the movement line's.
constexpr TColunaArquivo kColunasTransferencias[] = {
    {"idRecursoVinculado", "VINCULO", "S", 9},
    {"numeroLancamento", "NUMEROREGISTRO", "I", 13},
    {"tipoTransferencia", "TIPO", "S", 2},
    {"data", "DATA", "D", 10},
    {"valor", "VALOR", "V", 2},
    {"descricao", "DESCRICAO", "S", 255},
};
} // namespace

std::optional<TArquivoPlano> TdmGerador::ArquivoDespesa(const TArquivoPlano& a)
{
    if (eh(a, "Empenhos"))
        return ComColuna(a, {"contaContabil", "CONTACONTABIL", "S", 17});
    if (eh(a, "Liquidacao") || eh(a, "Pagamento"))
        return ComColuna(a, {"codigoOperacao", "CODOPERACAO", "S", 3});
    if (eh(a, "DepositoPagamento") || eh(a, "RecDespExtraOrcamentarias")) {
        TArquivoPlano arquivo = a;
        arquivo.colunas = ColunasDaEra(a.colunas, "idRecursoVinculado", "I", 9);
        return arquivo;
    }
    if (eh(a, "Transferencias"))
        return TArquivoPlano ARQ(Transferencias, a.tabela, kColunasTransferencias);
    return std::nullopt;
}

QString TdmGerador::ColunasDoLeiaute(const char* construtor) const
{
    if (std::strcmp(construtor, "Empenhos") == 0)
        return QStringLiteral(", '62213010000000000' AS CONTACONTABIL");
    if (std::strcmp(construtor, "Liquidacao") == 0 || std::strcmp(construtor, "Pagamento") == 0)
        return QStringLiteral(", '000' AS CODOPERACAO");
    // The link of an extra-budget row, for the message on its court code.
    if (std::strcmp(construtor, "RecDespExtraOrcamentarias") == 0)
        return QStringLiteral(", MIN(C.VINGRUPO) AS VINGRUPO, MIN(C.VINCODIGO) AS VINCODIGO");
    return TdmGerador2021::ColunasDoLeiaute(construtor);
}
