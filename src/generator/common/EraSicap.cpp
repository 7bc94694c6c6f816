/*
 * Picks a remittance's layout era from its exercise and reference, and lists the XML files that
 * era carries. Every era's list is built from one base list of 36 files: later eras rename entries
 * in place and append new ones, so a file shared by two eras keeps its position. The era text is
 * the link between the two functions, so an era string that EraSicap never returns gives an empty
 * list.
 */
#include "EraSicap.h"

namespace {
// The oldest era's files in their listed order, copied and then edited for each later era.
const QStringList kArquivosAntigo = {
    QStringLiteral("LeiOrcamentaria.xml"), QStringLiteral("Ppa.xml"), QStringLiteral("LoaReceita.xml"),
    QStringLiteral("LoaDespesa.xml"), QStringLiteral("MetaFiscalAnexoI.xml"), QStringLiteral("InfoRemessa.xml"),
    QStringLiteral("Orgao.xml"), QStringLiteral("UnidadeOrcamentaria.xml"), QStringLiteral("Funcao.xml"),
    QStringLiteral("SubFuncao.xml"), QStringLiteral("Programa.xml"), QStringLiteral("ProjetoAtividade.xml"),
    QStringLiteral("RecursoVinculado.xml"), QStringLiteral("RubricaDespesa.xml"),
    QStringLiteral("ContaReceitaOrcamentaria.xml"), QStringLiteral("Credor.xml"), QStringLiteral("MovimentoContabil.xml"),
    QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml"), QStringLiteral("Transferencia.xml"),
    QStringLiteral("AlteracaoLei.xml"), QStringLiteral("DecretoAlteracaoOrcamentaria.xml"),
    QStringLiteral("BalanceteDespesa.xml"), QStringLiteral("BalanceteVerificacao.xml"), QStringLiteral("BalanceteReceita.xml"),
    QStringLiteral("Receita.xml"), QStringLiteral("Empenho.xml"), QStringLiteral("Liquidacao.xml"),
    QStringLiteral("ComprovanteLiquidacao.xml"), QStringLiteral("Pagamento.xml"), QStringLiteral("DepositoPagamento.xml"),
    QStringLiteral("PagamentoFinanceiro.xml"), QStringLiteral("ContaDisponibilidade.xml"),
    QStringLiteral("BemAtivoImobilizado.xml"), QStringLiteral("Precatorio.xml"), QStringLiteral("DividaConsolidada.xml"),
    QStringLiteral("Convenio.xml"),
};
} // namespace

QString EraSicap(int exercicio, int referencia)
{
    // The tests go from newest to oldest, so 2025 is settled before the broader ">= 2022" test can
    // claim it.
    if (exercicio >= 2026)
        return QStringLiteral("2026");
    if (exercicio == 2025)
        return QStringLiteral("2025");
    if (exercicio >= 2022)
        return QStringLiteral("2022");
    // Only 2021 is split by reference: (2021, 4) gives "2021", while (2021, 3) and (2020, 12) fall
    // through to "antigo".
    if (exercicio == 2021 && referencia > 3)
        return QStringLiteral("2021");
    return QStringLiteral("antigo");
}

QStringList ArquivosSicap(const QString& era)
{
    // A copy, so the shared base list stays unchanged for the next call.
    QStringList lista = kArquivosAntigo;
    if (era == QLatin1String("antigo"))
        return lista;
    if (era != QLatin1String("2021") && era != QLatin1String("2022") && era != QLatin1String("2025") &&
        era != QLatin1String("2026"))
        return {};
    // From 2021 on the budget-change file has its new name and the departments file joins.
    lista.replace(lista.indexOf(QStringLiteral("DecretoAlteracaoOrcamentaria.xml")), QStringLiteral("AlteracaoOrcamentaria.xml"));
    // Appended after the renamed list, giving 37 files for the 2021, 2022 and 2025 eras.
    lista << QStringLiteral("Departamento.xml");
    if (era != QLatin1String("2026"))
        return lista;
    // Only 2026 gets here: two more renames in place, then four appended files, giving 37 + 4 =
    // 41.
    lista.replace(lista.indexOf(QStringLiteral("ProjetoAtividade.xml")), QStringLiteral("AcaoOrcamentaria.xml"));
    lista.replace(lista.indexOf(QStringLiteral("ContaDisponibilidade.xml")), QStringLiteral("AtivoFinanceiro.xml"));
    lista << QStringLiteral("ObjetivoPPA.xml") << QStringLiteral("IndicadorPrevistoPPA.xml")
          << QStringLiteral("IndicadorAlcancadoPPA.xml") << QStringLiteral("MetasAlcancadasPPA.xml");
    return lista;
}
