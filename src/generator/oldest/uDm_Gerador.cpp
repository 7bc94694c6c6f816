/*
 * Generator for the oldest layout. It is the 2021 generator built with the "antigo" era rules. Its
 * file plan is the 2021 plan with each file entry rewritten, and its tables come from TACP.
 * RemessaDoLeiaute narrows which remittances it accepts.
 */
#include "uDm_Gerador.h"

#include "UDMAcp.h"

#include <cstring>
#include <deque>
#include <string>

IDmGerador* TdmGerador::New(TDM& dm_) { return new TdmGerador(dm_); }

TdmGerador::TdmGerador(TDM& dm_) : TdmGerador(dm_, RegrasEra(QStringLiteral("antigo"))) {}

TdmGerador::TdmGerador(TDM& dm_, const TRegrasEra& regras) : TdmGerador2021(dm_, regras) {}

TdmGerador::~TdmGerador() = default;

std::span<const TGrupoPlano> TdmGerador::GruposPlano()
{
    using G = TdmGerador;
    // Built once, on the first call; the lambda is applied to each file of the 2021 plan.
    static const TPlanoDerivado plano(TdmGerador2021::GruposPlano(), [](const TArquivoPlano& a) -> std::optional<TArquivoPlano> {
        // The entry goes through ArquivoDespesa when that gives a value, otherwise it stays as it
        // is; either way it then passes through ArquivoRegistros.
        TArquivoPlano b = ArquivoRegistros(ArquivoDespesa(a).value_or(a));
        // The initial appropriations carry the budget's accounting account.
        if (std::strcmp(a.metodo, "LOADespesa") == 0)
            b.colunas = ColunasLoaDespesa();
        // ---- Balances and accounting movements.
        if (std::strcmp(a.metodo, "BalanceteDespesa") == 0) {
            b.construtor = Construtor(&G::BalanceteDespesa);
            b.colunas = ColunasBalanceteDespesa(a.colunas);
        } else if (std::strcmp(a.metodo, "MovimentoContabil") == 0) {
            // Matches TACP's MovimentoContabil table, which also drops "tipo".
            b.colunas = ColunasSem(a.colunas, {"tipo"});
        }
        return b;
    });
    return plano.Grupos();
}

std::vector<TColunaArquivo>& TdmGerador::ColunasSem(std::span<const TColunaArquivo> base,
                                                    std::initializer_list<std::string_view> fora)
{
    // A deque keeps earlier elements in place as new ones are added, so every returned reference
    // stays valid for the program's life. Each call adds one vector.
    static std::deque<std::vector<TColunaArquivo>> feitas;
    std::vector<TColunaArquivo> colunas(base.begin(), base.end());
    for (std::string_view elemento : fora)
        colunas = TrocaColuna(colunas, std::string(elemento).c_str(), {});
    return feitas.emplace_back(std::move(colunas));
}

std::span<const TGrupoPlano> TdmGerador::Grupos() const { return GruposPlano(); }

std::span<const TTabelaLayout> TdmGerador::Tabelas() const { return TACP::Layouts(); }

std::unique_ptr<TModuloRegistros> TdmGerador::NovoModuloRegistros() const { return std::make_unique<TACP>(); }

bool TdmGerador::RemessaDoLeiaute()
{
    // Skips the 2021 generator's own refusal: the first 2021 remittances are this layout's.
    if (!TdmGerador2022::RemessaDoLeiaute())
        return false;
    // Exercises before 2021 are accepted. A 2021 remittance is accepted only when
    // RemessaAntigaDe2021 says so; any later remittance is refused with a warning.
    const int exercicio = Ano.trimmed().toInt();
    if (exercicio < 2021 || RemessaAntigaDe2021())
        return true;
    Para(QStringLiteral("A remessa ") + FMes + QStringLiteral(" do exercício ") + Ano.trimmed() +
             QStringLiteral(" não é gerada no leiaute SICAP anterior ao de 2021!"),
         TMsgDlgType::mtWarning);
    return false;
}
