// The framework's extension points on an era of the tests' own, written the
// way an older era is written against a newer one: it inherits the 2026 plan,
// builders and mappings and changes one query (the organs come in descending
// number order), one layout field (an element inserted in the organ record) and
// one rule (the trace line that opens a file).
#include "Esperados2026.h"
#include "Exceptions.h"
#include "GeradorFixture.h"
#include "ModuloRegistros.h"
#include "UDMAcp2026.h"
#include "uDm_Gerador2026.h"

namespace {
const TRegrasEra& RegrasTeste()
{
    static const TRegrasEra regras = [] {
        TRegrasEra r = RegrasEra(QStringLiteral("2026"));
        r.rastroArquivo = "***** ";
        return r;
    }();
    return regras;
}

constexpr TDiferencaLayout kDiferencas[] = {
    {.tabela = "Orgao", .apos = "idOrgao", .campo = {.element = "sigla", .width = 2}},
};

class TdmGeradorTeste : public TdmGerador2026 {
public:
    explicit TdmGeradorTeste(TDM& dm) : TdmGerador2026(dm, RegrasTeste()) {}

    std::vector<TConsultaArquivo> MontaSQLOrgao() const override
    {
        return {{QStringLiteral("SELECT B.EMPRESA, B.CGC, B.EMPRESA AS ORGAO, B.NOME FROM TABEMPRESA B ") +
                 FiltraDB(QStringLiteral("B"), QStringLiteral("WHERE")) + QStringLiteral(" ORDER BY B.EMPRESA DESC")}};
    }

    static const TLayoutDerivado& LayoutTeste()
    {
        static const TLayoutDerivado layout(TACP2026::Layouts(), kDiferencas);
        return layout;
    }

protected:
    std::span<const TTabelaLayout> Tabelas() const override { return LayoutTeste().Tabelas(); }
    TClientDataSet* TabelaRegistros(const QString& tabela) override
    {
        return m_registros ? m_registros->Tabela(tabela) : nullptr;
    }
    void IniciaArquivos() override
    {
        TdmGerador2026::IniciaArquivos();
        m_registros = std::make_unique<TModuloRegistros>(Tabelas());
    }
    void EncerraArquivos() override
    {
        m_registros.reset();
        TdmGerador2026::EncerraArquivos();
    }

private:
    std::unique_ptr<TModuloRegistros> m_registros;
};

class EraTeste : public GeradorFixture {
protected:
    EraTeste()
        : GeradorFixture([](TDM& dm) { return new TdmGeradorTeste(dm); }, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql")
    {
    }
};
} // namespace

TEST_F(EraTeste, InheritsThePlanAndChangesOneQueryOneFieldAndOneRule)
{
    Prepara();
    PortaGravada porta;
    Roda(QStringLiteral("05"), {QStringLiteral("Orgao.xml"), QStringLiteral("SubFuncao.xml")});
    // The changed query and the inserted element.
    EXPECT_EQ(LeBytes(saida + QStringLiteral("/MES052026/Orgao.xml")),
              LeBytes(QStringLiteral(MIRVA_FIXTURES_DIR "/eraTeste/Orgao.xml")));
    // A file the era inherits whole is the 2026 file.
    EXPECT_EQ(LeBytes(saida + QStringLiteral("/MES052026/SubFuncao.xml")), Esperado(QStringLiteral("05"), QStringLiteral("SubFuncao.xml")));
    // The era's own trace line.
    EXPECT_TRUE(porta.sql.contains(QStringLiteral("***** Orgao.xml *****")));
    EXPECT_TRUE(porta.ArquivosAbertos().isEmpty());
}

// The layout differences: a field inserted, a width and a label changed, a
// file renamed, a table left out; a difference naming what the base lacks is
// the era's bug.
TEST(LayoutDerivado, DifferencesFromTheBaseLayout)
{
    static constexpr TCampoLayout kLoa[] = {
        {.element = "idRubricaDespesa", .width = 17}, {.element = "idRecursoVinculado", .width = 14}, {.element = "valor"}};
    static constexpr TCampoLayout kAlt[] = {{.element = "numero", .width = 5}};
    static constexpr TTabelaLayout kBase[] = {
        {.table = "LoaDespesa", .file = "LoaDespesa.xml", .fields = kLoa},
        {.table = "AlteracaoDotacao", .file = "AlteracaoOrcamentaria.xml", .fields = kAlt},
        {.table = "Departamento", .file = "Departamento.xml", .fields = kAlt},
    };
    static constexpr TDiferencaLayout kDif[] = {
        {.tabela = "LoaDespesa", .apos = "idRubricaDespesa", .campo = {.element = "contaContabil", .width = 20}},
        {.tabela = "LoaDespesa", .elemento = "idRecursoVinculado", .largura = 9},
        {.tabela = "AlteracaoDotacao", .elemento = "numero", .rotulo = "numeroDecreto",
         .arquivo = "DecretoAlteracaoOrcamentaria.xml"},
        {.tabela = "Departamento", .remove = true},
    };
    const TLayoutDerivado l(kBase, kDif);
    ASSERT_EQ(l.Tabelas().size(), 2u);
    const TTabelaLayout& loa = l.Tabelas()[0];
    ASSERT_EQ(loa.fields.size(), 4u);
    EXPECT_STREQ(loa.fields[1].element, "contaContabil");
    EXPECT_EQ(loa.fields[1].width, 20);
    EXPECT_EQ(loa.fields[2].width, 9);
    EXPECT_STREQ(l.Tabelas()[1].file, "DecretoAlteracaoOrcamentaria.xml");
    EXPECT_STREQ(l.Tabelas()[1].fields[0].element, "numeroDecreto");
    EXPECT_EQ(kLoa[1].width, 14); // the base stays as it was

    static constexpr TDiferencaLayout kErrada[] = {{.tabela = "LoaDespesa", .elemento = "nenhum", .largura = 3}};
    EXPECT_THROW(TLayoutDerivado(kBase, kErrada), EProgrammingError);
}
