#include "Gerador2022Fixture.h"

#include "EraSicap.h"
#include "PlanoEra.h"

namespace {
// The files of a code in call order, with the label each carries.
QStringList EtapasComRotulo(TGeradorBase& g, const QString& codigo)
{
    QStringList linhas;
    bool demais = false;
    for (const TEtapaGeracao& e : g.EtapasDoCodigo(codigo)) {
        demais = demais || e.mudaTipoAntes;
        linhas << e.arquivo + (demais ? QStringLiteral(" *") : QString());
    }
    return linhas;
}
} // namespace

// The plan, the record tables and the window's list agree; the layout files
// no code writes are the record types of other eras.
TEST(Era2022, PlanLayoutAndWindowAgree)
{
    EXPECT_EQ(ConfereEra(TdmGerador2022::GruposPlano(), TACP2021::Layouts(), ArquivosSicap(QStringLiteral("2022"))),
        (QStringList{QStringLiteral("DeclaracaoPublicacaoRGF.xml of the layout is in no plan row"),
            QStringLiteral("DeclaracaoPublicacaoRREO.xml of the layout is in no plan row"),
            QStringLiteral("PpaLoa.xml of the layout is in no plan row")}));
}

class Gerador2022 : public Gerador2022Fixture {};

// Each code's files in call order; a star marks the files written after the
// label changes from the catalogue's to the period's.
TEST_F(Gerador2022, FilesOfEachCodeInOrder)
{
    Prepara();
    TdmGerador2022& g = Gerador();
    const QStringList catalogo{"Orgao.xml", "UnidadeOrcamentaria.xml", "Funcao.xml", "SubFuncao.xml", "Programa.xml",
        "ProjetoAtividade.xml", "RecursoVinculado.xml", "RubricaDespesa.xml", "ContaReceitaOrcamentaria.xml"};
    const QStringList registros{"Convenio.xml", "DividaConsolidada.xml", "Precatorio.xml"};
    const QStringList fimDeAno{"AlteracaoLei.xml *", "AlteracaoOrcamentaria.xml *", "BalanceteDespesa.xml *",
        "BalanceteVerificacao.xml *", "BalanceteReceita.xml *", "ContaDisponibilidade.xml *", "Departamento.xml *",
        "BemAtivoImobilizado.xml *"};
    const QStringList orcamento = catalogo +
        QStringList{"LeiOrcamentaria.xml", "Ppa.xml", "LoaReceita.xml", "LoaDespesa.xml", "MetaFiscalAnexoI.xml",
            "InfoRemessa.xml *"};
    EXPECT_EQ(EtapasComRotulo(g, QStringLiteral("00")), orcamento);
    const QStringList bimestre = catalogo + registros +
        QStringList{"Credor.xml", "MovimentoContabil.xml *", "ReceitaDespesaExtraOrcamentaria.xml *",
            "Transferencia.xml *", "AlteracaoLei.xml *", "AlteracaoOrcamentaria.xml *", "BalanceteDespesa.xml *",
            "BalanceteVerificacao.xml *", "BalanceteReceita.xml *", "Receita.xml *", "Empenho.xml *",
            "Liquidacao.xml *", "ComprovanteLiquidacao.xml *", "Pagamento.xml *", "DepositoPagamento.xml *",
            "PagamentoFinanceiro.xml *", "ContaDisponibilidade.xml *", "InfoRemessa.xml *"};
    for (const char* codigo : {"01", "03", "06"})
        EXPECT_EQ(EtapasComRotulo(g, QString::fromLatin1(codigo)), bimestre) << codigo;
    const QStringList setima = catalogo + registros +
        QStringList{"Credor.xml", "MovimentoContabil.xml *", "Empenho.xml *", "Liquidacao.xml *"} + fimDeAno +
        QStringList{"InfoRemessa.xml *"};
    EXPECT_EQ(EtapasComRotulo(g, QStringLiteral("07")), setima);
    const QStringList oitava = catalogo + QStringList{"Credor.xml"} + fimDeAno + QStringList{"InfoRemessa.xml *"};
    EXPECT_EQ(EtapasComRotulo(g, QStringLiteral("08")), oitava);
}

// The folder and the progress total of each code, with no file chosen: every
// builder passes and the run ends well. A code outside "00" to "08" stops
// the run before anything is written.
TEST_F(Gerador2022, FoldersAndProgressPerCode)
{
    Prepara();
    struct Caso {
        const char* codigo;
        const char* pasta;
        int total;
    };
    const Caso casos[] = {{"00", "ORC_INICIAL", 15}, {"01", "BIM012023", 30}, {"03", "BIM032023", 30},
        {"07", "BIM072023", 25}, {"08", "BIM082023", 19}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ui.boxes.clear();
        Roda(QString::fromLatin1(c.codigo), {});
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com sucesso!")});
        EXPECT_EQ(gerador->GetPathXML(), saida + QLatin1Char('/') + QLatin1String(c.pasta) + QLatin1Char('/'));
        EXPECT_EQ(barra.total, c.total);
        EXPECT_EQ(barra.partes, c.total);
    }
    for (const char* codigo : {"09", "13", "3"}) {
        SCOPED_TRACE(codigo);
        ui.boxes.clear();
        Roda(QString::fromLatin1(codigo), {QStringLiteral("Orgao.xml")});
        EXPECT_TRUE(gerador->GetParar());
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("error")});
    }
}
