/*
 * Tests for the 2026 ACP table set and the XML it writes. One case checks the order, file name and
 * field count of every table in TACP2026::Layouts(). Another samples element labels, widths and
 * types. The rest fill tables through the add helper and compare what GerarXML writes under
 * Era2026 with fixture bytes or with expected fragments. A table starts declared but inactive,
 * each test calls PreparaTabela before filling it, and preparing it again empties it.
 */
#include "Era2026.h"
#include "UDMAcp2026.h"
#include "TestArquivos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Collects the display labels in field order. The tests treat these labels as the element names,
// which can differ from the stored field names (see the DividaConsolidada and LoaReceita checks).
QStringList labels(const TDataSet& t)
{
    QStringList l;
    for (int i = 0; i < t.FieldCount(); ++i)
        l << t.Fields(i).DisplayLabel();
    return l;
}

// Fills the named fields of a new record; the others stay null.
void add(TDataSet& t, std::initializer_list<std::pair<const char*, const char*>> values)
{
    // Every value is passed as UTF-8 text through SetAsString, whatever the field's type, so
    // callers write amounts and dates as strings such as "10.50" or "2026-03-02". Fields not named
    // keep null.
    t.Append();
    for (const auto& [name, value] : values)
        t.FieldByName(QString::fromUtf8(name)).SetAsString(QString::fromUtf8(value));
    t.Post();
}

} // namespace

// Position is checked as well as content: layouts[i] is compared with cases[i], so reordering
// either list fails even when both hold the same tables. ReceitaCache is the only entry whose file
// is nullptr.
TEST(Acp2026, DeclaresEveryTableWithItsFileAndFieldCount)
{
    struct Case {
        const char* table;
        const char* file;
        int fields;
    };
    const Case cases[] = {
        {"Orgao", "Orgao.xml", 2},
        {"Funcao", "Funcao.xml", 2},
        {"SubFuncao", "SubFuncao.xml", 2},
        {"Programa", "Programa.xml", 3},
        {"Projativ", "AcaoOrcamentaria.xml", 3},
        {"Unidade", "UnidadeOrcamentaria.xml", 5},
        {"RubricaDespesa", "RubricaDespesa.xml", 4},
        {"InfoRemessa2025", "InfoRemessa.xml", 7},
        {"ContaReceita", "ContaReceitaOrcamentaria.xml", 4},
        {"RecursoVinculado", "RecursoVinculado.xml", 4},
        {"Credor", "Credor.xml", 13},
        {"Departamento", "Departamento.xml", 2},
        {"LeisOrcamentarias", "LeiOrcamentaria.xml", 16},
        {"LoaReceita", "LoaReceita.xml", 15},
        {"LoaDespesa", "LoaDespesa.xml", 21},
        {"AlteracoesLeis", "AlteracaoLei.xml", 5},
        {"AlteracaoDotacao", "AlteracaoOrcamentaria.xml", 15},
        {"PPA", "Ppa.xml", 15},
        {"ObjetivoPPA", "ObjetivoPPA.xml", 3},
        {"IndicadorPrevistoPPA", "IndicadorPrevistoPPA.xml", 9},
        {"IndicadorAlcancadoPPA", "IndicadorAlcancadoPPA.xml", 8},
        {"MetasAlcancadasPPA", "MetasAlcancadasPPA.xml", 5},
        {"MetasFiscaisAnexoI", "MetaFiscalAnexoI.xml", 8},
        {"Convenio", "Convenio.xml", 9},
        {"DividaConsolidada", "DividaConsolidada.xml", 12},
        {"Precatorio", "Precatorio.xml", 7},
        {"BemAtivoImobilizado2023", "BemAtivoImobilizado.xml", 18},
        {"Empenhos", "Empenho.xml", 24},
        {"Liquidacao", "Liquidacao.xml", 10},
        {"ComprovanteLiquidacao", "ComprovanteLiquidacao.xml", 10},
        {"Pagamento", "Pagamento.xml", 8},
        {"DepositoPagamento", "DepositoPagamento.xml", 9},
        {"PagamentoFinanceiro", "PagamentoFinanceiro.xml", 11},
        {"Receita", "Receita.xml", 18},
        {"ReceitaCache", nullptr, 16},
        {"RecDespExtraOrcamentarias", "ReceitaDespesaExtraOrcamentaria.xml", 8},
        {"Transferencias", "Transferencia.xml", 11},
        {"MovimentoContabil", "MovimentoContabil.xml", 8},
        {"BalanceteVerificacao", "BalanceteVerificacao.xml", 15},
        {"BalanceteDespesa", "BalanceteDespesa.xml", 37},
        {"BalanceteReceita", "BalanceteReceita.xml", 13},
        {"AtivoFinanceiro", "AtivoFinanceiro.xml", 11},
    };
    TACP2026 acp;
    const auto layouts = TACP2026::Layouts();
    // This ASSERT stops the test before cases is indexed past its end when Layouts() gains or
    // loses an entry.
    ASSERT_EQ(layouts.size(), std::size(cases));
    for (size_t i = 0; i < layouts.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.table);
        EXPECT_STREQ(layouts[i].table, c.table);
        EXPECT_STREQ(layouts[i].file, c.file);
        // The table is looked up by its layout name. A null result stops this case before it is
        // dereferenced.
        TClientDataSet* t = acp.Tabela(QLatin1String(c.table));
        ASSERT_NE(t, nullptr);
        // Declared but not created until its builder prepares it.
        EXPECT_FALSE(t->Active());
        // FieldDefs holds the declaration before preparation, and PreparaTabela must turn every
        // def into a field. For example, Credor's 13 defs become 13 fields in an active, empty
        // table.
        EXPECT_EQ(int(t->FieldDefs().size()), c.fields);
        PreparaTabela(*t);
        EXPECT_EQ(t->FieldCount(), c.fields);
        EXPECT_TRUE(t->Active());
        EXPECT_EQ(t->RecordCount(), 0);
        // Element names are unique within a record.
        QStringList l = labels(*t);
        l.removeDuplicates();
        EXPECT_EQ(l.size(), c.fields);
    }
}

TEST(Acp2026, SampledTablesHaveTheirElementsWidthsAndNames)
{
    TACP2026 acp;
    PreparaTabela(acp.Orgao);
    EXPECT_EQ(labels(acp.Orgao), (QStringList{"idOrgao", "nome"}));
    EXPECT_EQ(acp.Orgao.FieldByName("nome").Size(), 100);

    PreparaTabela(acp.Convenio);
    EXPECT_EQ(acp.Convenio.Fields(0).DisplayLabel(), "idRecurdoVinculado");

    PreparaTabela(acp.Empenhos);
    // A field declared without a width comes out 20 wide, as the BalanceteReceita amount further
    // down also expects.
    EXPECT_EQ(acp.Empenhos.FieldByName("valor").Size(), 20); // declared without a size
    EXPECT_EQ(acp.Empenhos.Fields(19).DisplayLabel(), "dataContrato");

    PreparaTabela(acp.DividaConsolidada);
    // From here the stored field name and the label differ in case, in a trailing space, in a
    // doubled prefix or in length. Both are pinned because the data is filled by field name while
    // the element takes the label.
    EXPECT_EQ(acp.DividaConsolidada.Fields(2).FieldName(), "idcredor");
    EXPECT_EQ(acp.DividaConsolidada.Fields(2).DisplayLabel(), "idCredor");
    EXPECT_EQ(acp.DividaConsolidada.Fields(6).FieldName(), "valorAmortizadoBimestral ");
    EXPECT_EQ(acp.DividaConsolidada.Fields(6).DisplayLabel(), "valorAmortizadoBimestral");

    PreparaTabela(acp.Departamento);
    EXPECT_EQ(acp.Departamento.Fields(1).FieldName(), "Nome");
    EXPECT_EQ(acp.Departamento.Fields(1).DisplayLabel(), "nome");

    PreparaTabela(acp.LoaReceita);
    EXPECT_EQ(acp.LoaReceita.Fields(1).FieldName(), "ididUnidadeOrcamentaria");
    EXPECT_EQ(acp.LoaReceita.Fields(1).DisplayLabel(), "idUnidadeOrcamentaria");
    // The type is checked too: this level number is an integer field, not text.
    EXPECT_EQ(acp.LoaReceita.FieldByName("numeroNivelConta").DataType(), TFieldType::ftInteger);

    PreparaTabela(acp.BalanceteDespesa);
    EXPECT_EQ(acp.BalanceteDespesa.Fields(19).FieldName(), "creditoExtraOrdinSuperFinan");
    EXPECT_EQ(acp.BalanceteDespesa.Fields(19).DisplayLabel(), "creditoExtraordinarioSuperavitFinanceiro");
    EXPECT_EQ(acp.BalanceteDespesa.Fields(22).DisplayLabel(), "creditoExtraordinarioOperacaoCredito");
    EXPECT_EQ(acp.BalanceteDespesa.Fields(36).DisplayLabel(), "reducaoMovimentoOrcamentoQdd");

    PreparaTabela(acp.BalanceteReceita);
    // This field is identified only by its position, so inserting a field before index 11 moves
    // the check.
    EXPECT_EQ(acp.BalanceteReceita.Fields(11).DataType(), TFieldType::ftInteger);
    EXPECT_EQ(acp.BalanceteReceita.FieldByName("valorReceitaRealizadaMensal").Size(), 20);

    PreparaTabela(acp.MetasAlcancadasPPA);
    // The label holds a non-ASCII letter. Here it is compared as Unicode, while the written file
    // carries it as a single byte (see the cedilla test).
    EXPECT_EQ(acp.MetasAlcancadasPPA.Fields(4).DisplayLabel(), QStringLiteral("metaFisicaAlcançadaAno"));
}

TEST(Acp2026, PreparingATableStartsItEmpty)
{
    TACP2026 acp;
    PreparaTabela(acp.Orgao);
    // The AsString check first proves the record was stored, so the zero count after the second
    // PreparaTabela shows that preparing again empties the table.
    add(acp.Orgao, {{"idOrgao", "01"}, {"nome", "um nome longo demais para dois"}});
    EXPECT_EQ(acp.Orgao.FieldByName("idOrgao").AsString(), "01");
    PreparaTabela(acp.Orgao);
    EXPECT_EQ(acp.Orgao.RecordCount(), 0);
}

// Each test gets its own temporary folder. write() fails the test with GerarXML's Erro text when
// Ok is false, but still reads and returns whatever file is there.
class Xml2026Test : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TACP2026 acp;
    QByteArray write(TDataSet& t, const char* file)
    {
        const TResultadoXML r = GerarXML(t, dir.path(), QLatin1String(file), Era2026());
        EXPECT_TRUE(r.Ok) << r.Erro.toStdString();
        return LeBytes(QDir(dir.path()).filePath(QLatin1String(file)));
    }
};

TEST_F(Xml2026Test, ReceitaWritesOnlyRecordsWithARealisedMonth)
{
    PreparaTabela(acp.Receita);
    const std::initializer_list<std::pair<const char*, const char*>> key = {
        {"idOrgao", "01"}, {"idUnidadeOrcamentaria", "0201"}, {"idContaReceitaOrcamentaria", "1112500100000000"},
        {"idRecursoVinculado", "15000000000000"}, {"tipoNivelConta", "A"}, {"tipoOperacaoReceita", "101"}};
    const char* months[] = {"realizadaJaneiro", "realizadaFevereiro", "realizadaMarco", "realizadaAbril",
                            "realizadaMaio", "realizadaJunho", "realizadaJulho", "realizadaAgosto",
                            "realizadaSetembro", "realizadaOutubro", "realizadaNovembro", "realizadaDezembro"};
    // Each call starts from the shared key and zeroes all twelve months, so the records differ
    // only in March. Last moves onto the record just posted before Edit changes it.
    auto record = [&](const char* marco) {
        add(acp.Receita, key);
        acp.Receita.Last();
        acp.Receita.Edit();
        for (const char* m : months)
            acp.Receita.FieldByName(QLatin1String(m)).SetAsString(QStringLiteral("0.00"));
        acp.Receita.FieldByName(QStringLiteral("realizadaMarco")).SetAsString(QLatin1String(marco));
        acp.Receita.Post();
    };
    record("0.00");  // nothing realised: left out
    record("10.50"); // written
    // This third record keeps every month null and is also left out, so the table's three rows
    // give one written record.
    add(acp.Receita, key); // months never set: left out

    const TResultadoXML r = GerarXML(acp.Receita, dir.path(), QStringLiteral("Receita.xml"), Era2026());
    ASSERT_TRUE(r.Ok);
    // Registros counts the records written, not the table's rows: 3 rows here, 1 written.
    EXPECT_EQ(r.Registros, 1);
    EXPECT_EQ(LeBytes(QDir(dir.path()).filePath("Receita.xml")), Fixture(QStringLiteral("xml/Receita.xml")));
}

TEST_F(Xml2026Test, EmpenhoLeavesAnEmptyContractDateOut)
{
    PreparaTabela(acp.Empenhos);
    auto record = [&](const char* numero, const char* contrato) {
        add(acp.Empenhos, {{"idOrgao", "01"},
                           {"idUnidadeOrcamentaria", "0201"},
                           {"idFuncao", "04"},
                           {"idSubFuncao", "122"},
                           {"idPrograma", "0001"},
                           {"idAcaoOrcamentaria", "2001"},
                           {"idRubricaDespesa", "3390300100000000"},
                           {"idRecursoVinculado", "15000000000000"},
                           {"numeroEmpenho", numero},
                           {"data", "2026-03-02"},
                           {"valor", "100.00"},
                           {"sinal", "+"},
                           {"historico", "Material de expediente"},
                           {"contraPartida", ""},
                           {"modalidadeLicitacao", "01"},
                           {"dataContrato", contrato},
                           {"tipo", "1"}});
    };
    record("2026030000001", "2026-02-01");
    // Same record with an empty dataContrato. The fixture expects that element to be missing from
    // this record and present in the first.
    record("2026030000002", "");
    EXPECT_EQ(write(acp.Empenhos, "Empenho.xml"), Fixture(QStringLiteral("xml/Empenho.xml")));
}

TEST_F(Xml2026Test, TwoPpaElementsAreRenamed)
{
    PreparaTabela(acp.ObjetivoPPA);
    add(acp.ObjetivoPPA, {{"idObjetivoPpa", "015"}, {"idPrograma", "0001"}, {"descricaoObjetivo", "Ampliar o acesso"}});
    EXPECT_EQ(write(acp.ObjetivoPPA, "ObjetivoPPA.xml"), Fixture(QStringLiteral("xml/ObjetivoPPA.xml")));

    PreparaTabela(acp.IndicadorPrevistoPPA);
    add(acp.IndicadorPrevistoPPA, {{"idIndicadorPrevistoPpa", "001"}});
    // Only one field is filled, so the check just looks for the record element between CRLF line
    // ends. IndicadorPrevistoPPA.xml uses the element IndicadorPrevistoPpa, while the next file
    // keeps IndicadorAlcancadoPPA.
    EXPECT_TRUE(write(acp.IndicadorPrevistoPPA, "IndicadorPrevistoPPA.xml").contains("\r\n<IndicadorPrevistoPpa>\r\n"));

    PreparaTabela(acp.IndicadorAlcancadoPPA);
    add(acp.IndicadorAlcancadoPPA, {{"idIndicadorPrevistoPpa", "001"}});
    EXPECT_TRUE(write(acp.IndicadorAlcancadoPPA, "IndicadorAlcancadoPPA.xml").contains("\r\n<IndicadorAlcancadoPPA>\r\n"));
}

TEST_F(Xml2026Test, AnElementNameWithCedillaIsOneByte)
{
    PreparaTabela(acp.MetasAlcancadasPPA);
    add(acp.MetasAlcancadasPPA, {{"idOrgao", "01"}, {"metaFisicaAlcançadaAno", "3.00"}});
    // The literal is split after \xE7 so that the hex escape ends there instead of taking the
    // following 'a' as another hex digit. The file must hold the ç as this one byte, not as the
    // two bytes UTF-8 would use.
    EXPECT_TRUE(write(acp.MetasAlcancadasPPA, "MetasAlcancadasPPA.xml")
                    .contains("<metaFisicaAlcan\xE7" "adaAno>3.00</metaFisicaAlcan\xE7" "adaAno>\r\n"));
}
