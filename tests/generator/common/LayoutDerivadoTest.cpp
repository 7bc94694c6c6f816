#include "Exceptions.h"
#include "ModuloRegistros.h"

#include <gtest/gtest.h>

// A table renamed, a field renamed, and added tables placed after the table
// they follow, first or last, with or without fields.
TEST(LayoutDerivado, RenamesTablesAndFieldsAndPlacesAddedTables)
{
    static constexpr TCampoLayout kConta[] = {{.element = "idOrgao", .width = 2}, {.element = "contaContabil", .width = 17}};
    static constexpr TCampoLayout kInfo[] = {{.element = "bimestre", .type = TFieldType::ftInteger}};
    static constexpr TTabelaLayout kBase[] = {
        {.table = "PPA", .file = "Ppa.xml", .fields = kConta},
        {.table = "Deposito", .file = "Deposito.xml", .fields = kConta},
        {.table = "AtivoFinanceiro", .file = "AtivoFinanceiro.xml", .fields = kConta},
    };
    static constexpr TDiferencaLayout kDif[] = {
        {.tabela = "AtivoFinanceiro", .nome = "ContaDisponibilidade", .arquivo = "ContaDisponibilidade.xml"},
        {.tabela = "Deposito", .elemento = "contaContabil", .nomeCampo = "DepositoCodConta"},
        {.tabela = "PpaLoa", .apos = "PPA", .arquivo = "PpaLoa.xml", .acrescenta = true},
        {.tabela = "InfoRemessa", .apos = "", .arquivo = "InfoRemessa.xml", .nova = kInfo},
        {.tabela = "Fim", .arquivo = "Fim.xml", .acrescenta = true},
        // A later difference names the table by its new name.
        {.tabela = "ContaDisponibilidade", .elemento = "idOrgao", .largura = 3},
    };
    const TLayoutDerivado l(kBase, kDif);
    const auto t = l.Tabelas();
    ASSERT_EQ(t.size(), 6u);
    const char* nomes[] = {"InfoRemessa", "PPA", "PpaLoa", "Deposito", "ContaDisponibilidade", "Fim"};
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_STREQ(t[i].table, nomes[i]);
    EXPECT_STREQ(t[4].file, "ContaDisponibilidade.xml");
    EXPECT_EQ(t[4].fields[0].width, 3);
    EXPECT_TRUE(t[2].fields.empty());
    EXPECT_STREQ(t[2].file, "PpaLoa.xml");
    ASSERT_EQ(t[0].fields.size(), 1u);
    EXPECT_EQ(t[0].fields[0].type, TFieldType::ftInteger);
    EXPECT_STREQ(t[3].fields[1].element, "contaContabil");
    EXPECT_STREQ(t[3].fields[1].field, "DepositoCodConta");
    EXPECT_EQ(kConta[1].field, nullptr); // the base stays as it was

    // The declared table: the element stays the label, the field takes its name.
    TClientDataSet deposito;
    DeclaraTabela(deposito, t[3]);
    PreparaTabela(deposito);
    EXPECT_EQ(deposito.Fields(1).FieldName(), "DepositoCodConta");
    EXPECT_EQ(deposito.Fields(1).DisplayLabel(), "contaContabil");
    TClientDataSet vazia;
    DeclaraTabela(vazia, t[2]);
    PreparaTabela(vazia);
    EXPECT_TRUE(vazia.Active());
    EXPECT_EQ(vazia.FieldCount(), 0);

    // Adding a table the base has, or after one it lacks, is the era's bug.
    static constexpr TDiferencaLayout kRepetida[] = {{.tabela = "PPA", .arquivo = "Ppa.xml", .acrescenta = true}};
    EXPECT_THROW(TLayoutDerivado(kBase, kRepetida), EProgrammingError);
    static constexpr TDiferencaLayout kSemVizinha[] = {{.tabela = "Nova", .apos = "Nenhuma", .acrescenta = true}};
    EXPECT_THROW(TLayoutDerivado(kBase, kSemVizinha), EProgrammingError);
}

// An older layout drops a field or gives a table a field list of its own;
// a field it drops must be there.
TEST(LayoutDerivado, RemovesFieldsAndReplacesFieldLists)
{
    static constexpr TCampoLayout kMov[] = {
        {.element = "idOrgao", .width = 2}, {.element = "tipo", .width = 1}, {.element = "valor", .width = 16}};
    static constexpr TCampoLayout kPrec[] = {{.element = "numero", .width = 20}};
    static constexpr TTabelaLayout kBase[] = {
        {.table = "MovimentoContabil", .file = "MovimentoContabil.xml", .fields = kMov},
        {.table = "Precatorio", .file = "Precatorio.xml", .fields = kMov},
    };
    static constexpr TDiferencaLayout kDif[] = {
        {.tabela = "MovimentoContabil", .elemento = "tipo", .removeCampo = true},
        {.tabela = "Precatorio", .nova = kPrec, .substitui = true},
    };
    const TLayoutDerivado l(kBase, kDif);
    const auto t = l.Tabelas();
    ASSERT_EQ(t.size(), 2u);
    ASSERT_EQ(t[0].fields.size(), 2u);
    EXPECT_STREQ(t[0].fields[1].element, "valor");
    ASSERT_EQ(t[1].fields.size(), 1u);
    EXPECT_STREQ(t[1].fields[0].element, "numero");
    EXPECT_STREQ(t[1].file, "Precatorio.xml");

    static constexpr TDiferencaLayout kSemCampo[] = {{.tabela = "Precatorio", .elemento = "tipo2", .removeCampo = true}};
    EXPECT_THROW(TLayoutDerivado(kBase, kSemCampo), EProgrammingError);
}
