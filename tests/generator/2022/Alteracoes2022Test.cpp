// The budget-change files of the 2022 layout: the changes of the bimester's
// two months, every change as its absolute value, the year end as in 2025.
#include "Gerador2022Fixture.h"

namespace {
const QString kLei = QStringLiteral("AlteracaoLei.xml");
const QString kAlteracao = QStringLiteral("AlteracaoOrcamentaria.xml");

const std::string kCorrecaoLei = " | 'Entre no Módulo Contas, em \"Despesa\" acesse \"Manutenção de Dotação\" sub-item "
                                 "\"Suplementação/Remanejamento\"> Preencha os Campo Necessários!'";
const std::vector<std::string> kLog = {
    "'AlteracaoLei.xml' | 'Impeditivo' | 'Lei de Alteração Orçamentária Não Preenchida!'" + kCorrecaoLei,
    "'AlteracaoLei.xml' | 'Impeditivo' | 'Data da Lei de Alteração Orçamentária Não Preenchida!'" + kCorrecaoLei,
    "'AlteracaoOrcamentaria.xml' | 'Impeditivo' | 'Vinculo . sem informação do vinculo do RER-UR!!!' | 'Entre no "
    "Módulo RER-UR, clique no botão \"Classif.Vinculo\" e efetue o acerto.'",
};

struct Remessa {
    const char* codigo;
    const char* tipo;
    int leis, alteracoes;
};

void PrintTo(const Remessa& r, std::ostream* os) { *os << r.codigo; }
} // namespace

class Alteracoes2022Run : public Gerador2022Fixture, public ::testing::WithParamInterface<Remessa> {};

// "03" takes the decrees of May and June (June's law and its change too),
// the year-end codes the year's as 2025 does; a reduction of the excess of
// revenue (-300.00, kind 2) is written 300.00 at every code.
TEST_P(Alteracoes2022Run, ChangesOfTheCode)
{
    const Remessa& r = GetParam();
    PreparaAreas({"registros"});
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, {kLei, kAlteracao});
    ASSERT_FALSE(gerador->GetParar());
    for (const QString& arquivo : {kLei, kAlteracao}) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(Escrito(arquivo),
            QString::fromLatin1(Esperado(codigo, arquivo))
                .replace(QStringLiteral(">-300.00<"), QStringLiteral(">300.00<")));
    }
    const std::string tipo = std::string(" | ") + r.tipo + " | i:";
    EXPECT_EQ(Situacoes(),
        (std::vector<std::string>{"AlteracaoOrcamentaria.xml | i:0" + tipo + std::to_string(r.alteracoes),
            "AlteracaoLei.xml | i:0" + tipo + std::to_string(r.leis)}));
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), kLog);
}

INSTANTIATE_TEST_SUITE_P(Gerador, Alteracoes2022Run,
    ::testing::Values(Remessa{"03", "03º Bimestre", 6, 13}, Remessa{"07", "07ª Remessa", 8, 18},
        // Every entity's changes, a law of two entities once.
        Remessa{"08", "08ª Remessa", 9, 20}),
    [](const ::testing::TestParamInfo<Remessa>& info) { return std::string("Codigo") + info.param.codigo; });

class Alteracoes2022 : public Gerador2022Fixture {};

// A bimester is its two months: a change of the month before or after it is
// not listed, one of either month is.
TEST_F(Alteracoes2022, TheBimesterIsItsTwoMonths)
{
    PreparaAreas({"registros"});
    for (const char* codigo : {"02", "04"}) {
        SCOPED_TRACE(codigo);
        Roda(QString::fromLatin1(codigo), {kAlteracao});
        const QString xml = Escrito(kAlteracao);
        // May's and June's changes are not in March-April nor in July-August.
        EXPECT_FALSE(xml.contains(QStringLiteral("<numeroAlteracao>6001<")));
        EXPECT_FALSE(xml.contains(QStringLiteral("<numeroAlteracao>6014<")));
    }
    Roda(QStringLiteral("03"), {kAlteracao});
    const QString xml = Escrito(kAlteracao);
    EXPECT_TRUE(xml.contains(QStringLiteral("<numeroAlteracao>6001<")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<numeroAlteracao>6014<")));
}
