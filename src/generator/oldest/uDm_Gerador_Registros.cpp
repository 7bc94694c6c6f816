// The agreements, debts, court-ordered debts and fixed assets of the oldest
// layout: the debt file reports the contract's value in place of the opening
// balance, the court-ordered debts have no write-off, and every asset with
// movements up to the period's end is listed.
#include "uDm_Gerador.h"

#include <cstring>

TArquivoPlano TdmGerador::ArquivoRegistros(TArquivoPlano a)
{
    auto eh = [&](const char* metodo) { return std::strcmp(a.metodo, metodo) == 0; };
    if (eh("Convenio")) {
        // The resource code's digits, zero-padded to nine.
        static const auto colunas =
            TrocaColuna(a.colunas, "idRecurdoVinculado", {"idRecurdoVinculado", "IDRECURSOVINCULADO", "I", 9});
        a.colunas = colunas;
    } else if (eh("DividaConsolidada")) {
        static const auto colunas = [&] {
            auto c = TrocaColuna(a.colunas, "saldoInicial", {"valor", "VALCON", "V", 2});
            c = TrocaColuna(c, "incorporacaoDivida", {});
            return TrocaColuna(c, "contaContabil", {});
        }();
        a.colunas = colunas;
    } else if (eh("Precatorio")) {
        static const auto colunas = TrocaColuna(a.colunas, "valorDesincorporado", {});
        a.colunas = colunas;
    } else if (eh("AlteracoesLeis")) {
        // No percentage: the element repeats the kind of law.
        static const auto colunas = TrocaColuna(a.colunas, "percentualCreditoAdicional",
                                                {"percentualCreditoAdicional", "LEI", "S", 2});
        a.colunas = colunas;
    } else if (eh("DecretoAlteracaoOrcamentaria")) {
        static const auto colunas = TrocaColuna(a.colunas, "sinal", {});
        a.colunas = colunas;
    } else {
        return TdmGerador2021::ArquivoRegistros(a);
    }
    return a;
}

TGeradorBase::TMontaLinha TdmGerador::LinhaConvenio() const
{
    // An agreement whose link has no court code goes without one, as in the
    // 2021 layout: padded, it would name the court's synthetic resource.
    return [](TRegistroArquivo& registro) -> TLinhaArquivo {
        const TField& codigo = registro.Coluna("IDRECURSOVINCULADO");
        TField& campo = registro.Campo("idRecurdoVinculado");
        return [&codigo, &campo] {
            if (codigo.IsNull())
                campo.SetAsString(QString());
        };
    };
}

std::vector<TConsultaArquivo> TdmGerador::MontaSQLDividaConsolidada() const
{
    // One record per kind, entity, document, date, contract value and
    // creditor, from the instalment summary at the period's end.
    const QString sql = SelectDivida("FIM",
                                     DocumentoDivida() +
                                         QStringLiteral("COALESCE(C.VALCON, 0) AS VALCON, D.INSMF AS CNPJ, "),
                                     SomasDividaNoFim()) +
                        QStringLiteral(" ORDER BY 1, 2, 3, 6");
    return {{sql, true, {{QStringLiteral("FIM"), TValue(dtfim).toDate()}}}};
}
