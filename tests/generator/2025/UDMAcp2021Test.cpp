/*
 * Checks that TACP2021 declares, in the order TACP2021::Layouts() gives, one table for each entry
 * of kCasos, with the expected table name, file name and fields. Each expected layout is a compact
 * text that campos turns into Campo records. The first test walks layouts and kCasos by index,
 * prepares each table with PreparaTabela and compares every field's label, name, type and size.
 * The other tests check that named members are the same objects Tabela returns for their names,
 * and that a prepared table cuts strings to their width and keeps integer fields as whole numbers.
 * A table is prepared before any row is appended to it.
 */
#include "UDMAcp2021.h"

#include <QStringList>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// One record layout as the court gives it: "element:width" items separated
// by ";", "element:int" for a whole-number field and "element:width=name"
// where the field's name differs from its element.
struct Caso {
    // Name passed to Tabela and compared with Layouts()[i].table.
    const char* table;
    // Expected output file. It is nullptr where the layout has none, which EXPECT_STREQ accepts
    // only when Layouts() also gives a null pointer.
    const char* file;
    // An empty string yields no Campo, so the table must be declared with zero fields.
    const char* fields;
};

// One parsed item of a Caso::fields string. element is compared with the field's DisplayLabel, and
// field with its FieldName.
struct Campo {
    std::string element;
    std::string field;
    int width = 0; // 0: a whole number
};

// Splits on ';' dropping empty parts, then cuts each item at its first ':' and first '='. Example:
// "nome:255=Nome" gives dois = 4 and igual = 8, so element is "nome", the width text is mid(5, 3)
// = "255" and field is "Nome". For "idOrgao:2", igual is -1, so the width text runs to the end and
// field repeats the element.
std::vector<Campo> campos(const char* texto)
{
    std::vector<Campo> r;
    // Taking item by value lets the loop strip its spaces without touching the split list.
    for (QString item : QString::fromUtf8(texto).split(u';', Qt::SkipEmptyParts)) {
        // Only leading spaces, left by the "; " separators, are stripped. Trailing spaces stay, so
        // "...Bimestral:15=valorAmortizadoBimestral " keeps its final space in the expected field
        // name.
        while (item.startsWith(u' '))
            item.remove(0, 1);
        const qsizetype dois = item.indexOf(u':');
        const qsizetype igual = item.indexOf(u'=');
        Campo c;
        c.element = item.left(dois).toStdString();
        // With no '=', length -1 takes the rest of the item; otherwise the length stops just
        // before the '='.
        const QString largura = item.mid(dois + 1, igual < 0 ? -1 : igual - dois - 1);
        c.field = igual < 0 ? c.element : item.mid(igual + 1).toStdString();
        // "int" maps to 0, the whole-number marker. Any other text goes through toInt, which also
        // yields 0 for text that is not a number.
        c.width = largura == u"int" ? 0 : largura.toInt();
        r.push_back(c);
    }
    return r;
}

// Expands by literal concatenation into twelve items, one per month, joined by "; " with no
// trailing separator. MESES("realizada", "15") begins "realizadaJaneiro:15; realizadaFevereiro:15"
// and ends "realizadaDezembro:15", so callers add "; " themselves before any item that follows.
#define MESES(p, w)                                                                                                       \
    p "Janeiro:" w "; " p "Fevereiro:" w "; " p "Marco:" w "; " p "Abril:" w "; " p "Maio:" w "; " p "Junho:" w "; " p \
      "Julho:" w "; " p "Agosto:" w "; " p "Setembro:" w "; " p "Outubro:" w "; " p "Novembro:" w "; " p "Dezembro:" w

// Entries must stay in the same order as TACP2021::Layouts(), since the test pairs them by index,
// and the count is pinned at 43. Entries may share a file, as InfoRemessa2025 and InfoRemessa do
// with InfoRemessa.xml, as long as their table names differ.
const Caso kCasos[] = {
    {"Orgao", "Orgao.xml", "idOrgao:2; nome:100"},
    {"Funcao", "Funcao.xml", "idFuncao:2; nome:100"},
    {"SubFuncao", "SubFuncao.xml", "idSubFuncao:3; nome:100"},
    {"Programa", "Programa.xml", "idPrograma:4; nome:100; objetivo:255; publicoAlvo:255"},
    {"Projativ", "ProjetoAtividade.xml", "idProjetoAtividade:4; identificador:2; nome:100"},
    {"Unidade", "UnidadeOrcamentaria.xml", "idUnidadeOrcamentaria:4; idOrgao:2; nome:100; identificador:2; cnpj:14"},
    {"RubricaDespesa", "RubricaDespesa.xml", "idRubricaDespesa:17; nome:255; tipoNivel:1; numeroNivel:2"},
    {"InfoRemessa2025", "InfoRemessa.xml",
     "idUnidadeGestora:14; remessa:2; exercicio:4; dataInicio:10; dataFim:10; dataGeracao:10; sistema:2"},
    {"InfoRemessa", "InfoRemessa.xml",
     "idUnidadeGestora:14; bimestre:int; exercicio:4; dataInicio:10; dataFim:10; dataGeracao:10; sistema:2"},
    {"ContaReceita", "ContaReceitaOrcamentaria.xml", "idContaReceitaOrcamentaria:20; nome:255; tipoNivel:1; numeroNivel:2"},
    {"RecursoVinculado", "RecursoVinculado.xml", "idRecursoVinculado:14; nome:100; finalidade:255; tipo:1"},
    {"Credor", "Credor.xml",
     "idCredor:14; data:10; nome:100; inscricaoEstadual:15; inscricaoMunicipal:15; endereco:100; cidade:50; uf:2; "
     "cep:8; fone:10; fax:10; tipo:1; numeroRegistro:20"},
    {"Departamento", "Departamento.xml", "idDepartamento:50; nome:255=Nome"},
    {"LeisOrcamentarias", "LeiOrcamentaria.xml",
     "complementacao:255; numeroLeiPpa:20; dataLeiPpa:10; numeroLdo:20; dataLdo:10; dataPublicacaoLdo:10; "
     "numeroLoa:20; dataLoa:10; dataPublicacaoLoa:10; percentualCreditoAdicional:4; percentualCreditoAntecipacao:4; "
     "percentualCreditoInterno:4; percentualCreditoExterno:4; numeroLeiAlteracaoPpa:20; "
     "dataPublicacaoLeiAlteracaoPpa:20; dataPublicacaoLeiPpa:10"},
    {"LoaReceita", "LoaReceita.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4=ididUnidadeOrcamentaria; idRecursoVinculado:14; "
     "idContaReceitaOrcamentaria:20; tipoOperacaoReceita:3; valorReceitaOrcada:17; descricao:255; tipoNivelConta:1; "
     "numeroNivelConta:int; metaArrecadacao1Bimestre:15; metaArrecadacao2Bimestre:15; metaArrecadacao3Bimestre:15; "
     "metaArrecadacao4Bimestre:15; metaArrecadacao5Bimestre:15; metaArrecadacao6Bimestre:15"},
    {"LoaDespesa", "LoaDespesa.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; idFuncao:2; idSubFuncao:3; idPrograma:4; idProjetoAtividade:4; "
     "idRecursoVinculado:14; idRubricaDespesa:17; dotacaoInicial:15; janeiro:15; fevereiro:15; marco:15; abril:15; "
     "maio:15; junho:15; julho:15; agosto:15; setembro:15; outubro:15; novembro:15; dezembro:15"},
    {"AlteracoesLeis", "AlteracaoLei.xml",
     "numeroLeiAlteracao:20; dataPublicacaoLeiAlteracao:10; lei:2; percentualCreditoAdicional:10; sinal:1"},
    {"AlteracaoDotacao", "AlteracaoOrcamentaria.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; idFuncao:2; idSubFuncao:3; idPrograma:4; idProjetoAtividade:4; "
     "idRubricaDespesa:17; idRecursoVinculado:14; numeroDocumento:5; dataDocumento:10; dataAlteracao:10; "
     "numeroAlteracao:5; tipoAlteracao:2; valorAlteracao:20; sinal:1"},
    {"PPA", "Ppa.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; idPrograma:4; idProjetoAtividade:4; metaFisica1Ano:15; metaFisica2Ano:15; "
     "metaFisica3Ano:15; metaFisica4Ano:15; metaFisicaTotal:15; metaFinanceira1Ano:15; metaFinanceira2Ano:15; "
     "metaFinanceira3Ano:15; metaFinanceira4Ano:15; metaFinanceiraTotal:15; unidadeMedida:10"},
    // Written by no run; their elements are given nowhere.
    {"PpaLoa", "PpaLoa.xml", ""},
    {"MetasFiscaisAnexoI", "MetaFiscalAnexoI.xml",
     "metaReceitaAnual:15; receitaPrimaria:15; metaDespesaAnual:15; despesaPrimaria:15; resultadoPrimario:15; "
     "resultadoNominal:15; dividaPublicaConsolidada:15; dividaConsolidadaLiquida:15"},
    {"DeclaracaoPublicacaoRGF", "DeclaracaoPublicacaoRGF.xml", ""},
    {"DeclaracaoPublicacaoRREO", "DeclaracaoPublicacaoRREO.xml", ""},
    {"Convenio", "Convenio.xml",
     "idRecurdoVinculado:14; formaParticipacao:1; cnpj:14; numero:11; data:10; inicioVigencia:10; finalVigencia:10; "
     "valor:15; valorContrapartida:15"},
    {"DividaConsolidada", "DividaConsolidada.xml",
     "tipo:2; documento:20; idCredor:14=idcredor; data:10; saldoInicial:15; incorporacaoDivida:15; "
     "valorAmortizadoBimestral:15=valorAmortizadoBimestral ; valorAmortizado:15; valorCancelamento:15; "
     "valorReconhecido:15; saldoAtual:15; contaContabil:17"},
    {"Precatorio", "Precatorio.xml",
     "tipo:2; origem:2; saldoInicial:15; valorReconhecido:15; valorDesincorporado:15; valorPago:15; inclusoOrcamento:15"},
    {"BemAtivoImobilizado2023", "BemAtivoImobilizado.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; idDepartamento:50; tipoBemImobilizado:4; saldoInicial:20; aquisicao:20; "
     "incorporacao:20; recebidosPorDoacao:20; reavaliacao:20; depreciacao:20; amortizacao:20; exaustao:20; "
     "reducaoAoValorRecuperavel:20; alienacao:20; concedidosPorDoacao:20; baixa:20; saldoFinal:20; "
     "quantidadeBemImobilizado:20"},
    {"BemAtivoImobilizado", "BemAtivoImobilizado.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; numeroRegistroBem:20; descricao:255; numeroEmpenho:20; data:10; valor:15; "
     "setor:255; numeroTombamento:20; contaContabil:20; estadoBem:2; alteracaoBemAtivoImobilizado:2; percentual:20"},
    {"Empenhos", "Empenho.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; idFuncao:2; idSubFuncao:3; idPrograma:4; idProjetoAtividade:4; "
     "idRubricaDespesa:17; idRecursoVinculado:14; idCredor:14; numeroEmpenho:13; data:10; valor:20; sinal:1; "
     "historico:255; contraPartida:9; modalidadeLicitacao:2; numeroProcesso:11; dataProcesso:10; numeroContrato:11; "
     "dataContrato:10; numeroConvenio:11; dataConvenio:10; numeroObra:15; tipo:1"},
    {"Liquidacao", "Liquidacao.xml",
     "numeroEmpenho:13; numeroLiquidacao:13; data:10; valor:20; sinal:1; historico:255; numeroProcesso:15; "
     "idCredor:14; referenciaMes:7; referenciaAno:7"},
    {"ComprovanteLiquidacao", "ComprovanteLiquidacao.xml",
     "numeroEmpenho:13; numeroLiquidacao:13; tipoDocumento:1; numeroDocumento:15; sinal:10; valor:15; "
     "dataDocumento:10; descricao:255; autorizacaoNotaFiscal:15; modeloNotaFiscal:15"},
    {"Pagamento", "Pagamento.xml",
     "numeroEmpenho:13; numeroPagamento:13; numeroLiquidacao:13; data:10; valor:17; sinal:1; historico:255; "
     "numeroProcesso:15"},
    {"DepositoPagamento", "DepositoPagamento.xml",
     "idRecursoVinculado:14; contaContabil:17=DepositoPagamentoCodContaBalancete; numeroEmpenho:13; "
     "numeroPagamento:13; numeroRegistro:13; data:10; valor:17; sinal:1; tipo:2"},
    {"PagamentoFinanceiro", "PagamentoFinanceiro.xml",
     "idRecursoVinculado:14; numeroEmpenho:13; numeroPagamento:13; numeroRegistro:13; data:10; contaContabil:17; "
     "sinal:1; valor:17; tipoDocumento:1; numeroDocumento:20; tipoPagamento:2"},
    {"Receita", "Receita.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; idContaReceitaOrcamentaria:20; idRecursoVinculado:14; tipoNivelConta:1; "
     "tipoOperacaoReceita:3; " MESES("realizada", "15")},
    {"ReceitaCache", nullptr,
     "idOrgao:2; idUnidadeOrcamentaria:4; idContaReceitaOrcamentaria:20; " MESES("realizada", "15") "; "
     "tipoOperacaoReceita:3"},
    {"RecDespExtraOrcamentarias", "ReceitaDespesaExtraOrcamentaria.xml",
     "idRecursoVinculado:14; numeroExtraOrcamentario:13; contaContabil:17; debitoCredito:1; despesaReceita:1; "
     "tipoMovimentacao:2; data:10; valor:15"},
    {"Transferencias", "Transferencia.xml",
     "numeroLancamento:13; tipoTransferencia:2; idRecursoVinculado:14; contaContabil:17; debitoCredito:1; banco:3; "
     "agenciaBanco:5; numeroContaCorrente:20; valor:15; data:10; descricao:255"},
    {"MovimentoContabil", "MovimentoContabil.xml",
     "numeroRegistro:13; numeroLancamento:13; contaContabil:17; identificador:1; dataLancamento:10; valor:20; "
     "historico:255; tipo:1"},
    {"BalanceteVerificacao", "BalanceteVerificacao.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; contaContabil:17; saldoAnteriorContaDevedora:15; "
     "saldoAnteriorContaCredora:15; movimentoContaDevedora:15; movimentoContaCredora:15; saldoAtualContaDevedora:15; "
     "saldoAtualContaCredora:15; descricao:255; escrituracao:1; indicadorSuperavitFinanceiro:1; numeroNivelConta:2; "
     "sistemaContabil:1; tipoBalancete:1"},
    {"BalanceteDespesa", "BalanceteDespesa.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; idFuncao:2; idSubFuncao:3; idPrograma:4; idProjetoAtividade:4; "
     "idRubricaDespesa:17; idRecursoVinculado:14; dotacaoInicial:15; atualizacaoMonetaria:15; "
     "creditoSuplementarReducaoDotacao:15; creditoSuplementarSuperavitFinanceiro:15; "
     "creditoSuplementarExcessoArrecadacao:15; creditoSuplementarOperacaoCredito:15; "
     "creditoEspecialReducaoDotacao:15; creditoEspecialSuperavitFinanceiro:15; creditoEspecialExcessoArrecadacao:15; "
     "creditoEspecialOperacaoCredito:15; creditoExtraordinario:15; "
     "creditoExtraordinarioSuperavitFinanceiro:15=creditoExtraOrdinSuperFinan; "
     "creditoExtraordinarioExcessoArrecadacao:15=creditoExtraordinExcessoArrec; "
     "creditoExtraordinarioAnulacaoDotacao:15=creditoExtraordinarioAnulaDotac; "
     "creditoExtraordinarioOperacaoCredito:15=creditoExtraordinarioOperCred; reducaoDotacaoOrcamentaria:15; "
     "suplementaRecursoVinculado:14; reducaoRecursoVinculado:14; cronogramaDesenvolvimentoMensal1:15; "
     "cronogramaDesenvolvimentoMensal2:15; dotacaoAtualizada:15; valorEmpenhado:15; valorLiquidado:15; valorPago:15; "
     "valorLimitadoLrf:15; valorRecomposicaoDotacaoLrf:15; valorPrevistoRealizadoTerminoExercicioLrf:15; "
     "aumentoMovimentoOrcamentoQdd:15; reducaoMovimentoOrcamentoQdd:15"},
    {"BalanceteReceita", "BalanceteReceita.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; idContaReceitaOrcamentaria:20; idRecursoVinculado:14; "
     "valorReceitaOrcadaInicial:15; valorReceitaOrcadaAtualizada:15; metaArrecadacaoBimestral:15; "
     "valorReceitaRealizadaBimestral:20; valorReceitaRealizadaAcumulada:20; descricao:255; tipoNivelConta:1; "
     "numeroNivelConta:int; tipoOperacaoReceita:3"},
    {"ContaDisponibilidade", "ContaDisponibilidade.xml",
     "idOrgao:2; idUnidadeOrcamentaria:4; contaContabil:17; idRecursoVinculado:14; banco:5; agenciaBanco:5; "
     "numeroContaCorrente:20; tipo:1; classificacao:1; saldoFonteInicial:15; saldoFonteFinal:15"},
};

} // namespace

// Walks every layout. A table mismatch is reported under its name through SCOPED_TRACE, and a
// field mismatch also under its element.
TEST(Acp2021, DeclaresEveryTableWithTheElementsWidthsAndFileOfItsLayout)
{
    TACP2021 acp;
    EXPECT_EQ(acp.Name(), "ACP2021");
    const auto layouts = TACP2021::Layouts();
    // Pins the expected count, so adding or removing a case without a matching change to Layouts()
    // stops here instead of pairing the wrong entries.
    ASSERT_EQ(std::size(kCasos), 43u);
    ASSERT_EQ(layouts.size(), std::size(kCasos));
    for (size_t i = 0; i < layouts.size(); ++i) {
        const Caso& c = kCasos[i];
        SCOPED_TRACE(c.table);
        EXPECT_STREQ(layouts[i].table, c.table);
        EXPECT_STREQ(layouts[i].file, c.file);
        // Lookup uses the table name, not the file name, so entries that share a file are still
        // told apart.
        TClientDataSet* t = acp.Tabela(QLatin1String(c.table));
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->Active()); // declared, created by its builder
        // After PreparaTabela the table must be active and empty, with its fields in the order the
        // layout lists them.
        PreparaTabela(*t);
        ASSERT_TRUE(t->Active());
        EXPECT_EQ(t->RecordCount(), 0);
        const std::vector<Campo> esperados = campos(c.fields);
        // Equal counts are asserted first so the per-field loop cannot index past esperados.
        ASSERT_EQ(t->FieldCount(), int(esperados.size()));
        for (int f = 0; f < t->FieldCount(); ++f) {
            const Campo& e = esperados[size_t(f)];
            const TField& campo = t->Fields(f);
            SCOPED_TRACE(e.element);
            EXPECT_EQ(campo.DisplayLabel().toStdString(), e.element);
            EXPECT_EQ(campo.FieldName().toStdString(), e.field);
            // Width 0 expects an integer field with no size check; any other width expects a
            // string field whose Size equals it.
            if (e.width == 0) {
                EXPECT_EQ(campo.DataType(), TFieldType::ftInteger);
            } else {
                EXPECT_EQ(campo.DataType(), TFieldType::ftString);
                EXPECT_EQ(campo.Size(), e.width);
            }
        }
    }
}

// The members are the tables of their names.
TEST(Acp2021, EachMemberIsTheTableOfItsName)
{
    // Each member's address must equal Tabela's result for the same name, so the lookup and the
    // members refer to the same objects.
    TACP2021 acp;
    EXPECT_EQ(&acp.Projativ, acp.Tabela(QStringLiteral("Projativ")));
    // "InfoRemessa" is the entry with the integer bimestre field, not InfoRemessa2025; the last
    // test writes bimestre through this member.
    EXPECT_EQ(&acp.InfoRemessa, acp.Tabela(QStringLiteral("InfoRemessa")));
    EXPECT_EQ(&acp.ContaDisponibilidade, acp.Tabela(QStringLiteral("ContaDisponibilidade")));
    EXPECT_EQ(&acp.BemAtivoImobilizado, acp.Tabela(QStringLiteral("BemAtivoImobilizado")));
    // Names absent from kCasos give nullptr rather than a table.
    EXPECT_EQ(acp.Tabela(QStringLiteral("AtivoFinanceiro")), nullptr);
    EXPECT_EQ(acp.Tabela(QStringLiteral("ObjetivoPPA")), nullptr);
}

// A value longer than its field keeps its first characters; the bimester is
// kept as a whole number.
TEST(Acp2021, AValueLongerThanItsFieldIsCut)
{
    TACP2021 acp;
    // Empenhos declares numeroProcesso with width 11 and numeroObra with width 15.
    PreparaTabela(acp.Empenhos);
    acp.Empenhos.Append();
    // Fifteen characters go into an 11-wide field, so after Post the field holds only the first
    // 11, "20250000000".
    acp.Empenhos.FieldByName(QStringLiteral("numeroProcesso")).SetAsString(QStringLiteral("202500000001234"));
    // The same fifteen characters fit numeroObra exactly, so nothing is cut.
    acp.Empenhos.FieldByName(QStringLiteral("numeroObra")).SetAsString(QStringLiteral("202500000001234"));
    acp.Empenhos.Post();
    EXPECT_EQ(acp.Empenhos.FieldByName(QStringLiteral("numeroProcesso")).AsString(), "20250000000");
    EXPECT_EQ(acp.Empenhos.FieldByName(QStringLiteral("numeroObra")).AsString(), "202500000001234");

    PreparaTabela(acp.InfoRemessa);
    acp.InfoRemessa.Append();
    // bimestre is declared "int", so the text "03" is stored as the number 3 and read back as "3".
    acp.InfoRemessa.FieldByName(QStringLiteral("bimestre")).SetAsString(QStringLiteral("03"));
    acp.InfoRemessa.Post();
    EXPECT_EQ(acp.InfoRemessa.FieldByName(QStringLiteral("bimestre")).AsString(), "3");
}
