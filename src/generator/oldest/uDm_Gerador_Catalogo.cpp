// The budget files of the oldest layout where they differ from the 2021 ones:
// the initial appropriations and the budgeted revenue name the fixed
// accounting account of the budget they open.
#include "uDm_Gerador.h"

#include "Construtores.h"
#include "Ret.h"

#include <string_view>
#include <vector>

using namespace Construtores;

std::span<const TColunaArquivo> TdmGerador::ColunasLoaDespesa()
{
    // The account stands after the expense item.
    static const std::vector<TColunaArquivo> colunas = [] {
        const std::span<const TColunaArquivo> base = TdmGerador2021::ColunasLoaDespesa();
        std::vector<TColunaArquivo> c;
        for (const TColunaArquivo& coluna : base) {
            c.push_back(coluna);
            if (std::string_view(coluna.elemento) == "idRubricaDespesa")
                c.push_back({"contaContabil", "CONTACONTABIL", "I", 17});
        }
        return c;
    }();
    return colunas;
}

QString TdmGerador::ColunasAposRubricaLoaDespesa() const
{
    // The appropriation approved for the year.
    return QStringLiteral("CAST('52211010100000000' AS VARCHAR(25)) AS CONTACONTABIL, ");
}

void TdmGerador::PoeRecursoLoaReceita(TClientDataSet& t, const QString& tipo)
{
    TdmGerador2021::PoeRecursoLoaReceita(t, tipo);
    // The revenue forecast for the year, deductions included.
    poe(t, "contaContabil", Ret(u"I", QStringLiteral("52111000000000000"), 17));
}
