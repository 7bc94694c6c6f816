// The expense execution, payment, transfer and extra-budget files of the
// oldest layout on a single-client database of 2019: the 2025 expense and
// creditor rows moved to 2019 and the resource cases of
// gerador2021/despesa.sql (transfers and receipts 6301 to 6304 of May).
#include "../2022/Linhas2022.h"
#include "../2021/PlanoDespesa.h"
#include "GeradorAntigoFixture.h"

namespace {
const QString kExtra = QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml");
const QString kTransferencia = QStringLiteral("Transferencia.xml");
const std::string kSemVinculo = "Vinculo 63.0004 sem informação do vinculo do RER-UR!!!";
} // namespace

class DespesaAntigo : public GeradorAntigoFixture {
protected:
    std::vector<std::string> Log() { return LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")); }
    // How many log rows name `problema`.
    int Vezes(const std::string& problema)
    {
        int n = 0;
        for (const std::string& linha : Log())
            n += linha.find(problema) != std::string::npos;
        return n;
    }
};

// Every commitment carries the constant accounting account after its
// project or activity, every liquidation and payment the operation code
// "000" after its history; the commitment's resource is nine characters.
TEST_F(DespesaAntigo, ConstantElementsInTheirPlace)
{
    // Each file's element with its value between its neighbours, as written.
    const std::pair<const QString*, const char*> casos[] = {
        {&kEmpenho, "</idProjetoAtividade>\r\n<contaContabil>62213010000000000</contaContabil>\r\n<idRubricaDespesa>"},
        {&kLiquidacao, "</historico>\r\n<codigoOperacao>000</codigoOperacao>\r\n<numeroProcesso>"},
        {&kPagamento, "</historico>\r\n<codigoOperacao>000</codigoOperacao>\r\n<numeroProcesso>"},
    };
    PreparaAreas({"despesa"}, QStringLiteral("UPDATE VINCODIGO SET VINCULO_TCE = '00' || VINCULO_TCE WHERE VINGRUPO = '01';"));
    Roda(QStringLiteral("03"), kArquivosDespesa);
    ASSERT_FALSE(gerador->GetParar());
    for (const auto& [arquivo, trecho] : casos) {
        SCOPED_TRACE(arquivo->toStdString());
        const QString xml = Escrito(*arquivo);
        // Every record of the three files names its commitment once.
        ASSERT_GT(xml.count(QStringLiteral("<numeroEmpenho>")), 0);
        EXPECT_EQ(xml.count(QLatin1String(trecho)), xml.count(QStringLiteral("<numeroEmpenho>"))) << xml.toStdString();
    }
    const QStringList recursos = Valores(Escrito(kEmpenho), QStringLiteral("Empenho"), QStringLiteral("idRecursoVinculado"));
    EXPECT_TRUE(recursos.contains(QStringLiteral("001600000")));
    for (const QString& recurso : recursos)
        EXPECT_TRUE(recurso == QStringLiteral("001500000") || recurso == QStringLiteral("001600000")) << recurso.toStdString();
}

// A court code with a letter: the deductions keep its digits, zero-padded to
// nine; the payments by account write it as stored.
TEST_F(DespesaAntigo, DeductionsPadTheCodePaymentsKeepIt)
{
    PreparaAreas({"despesa"}, QStringLiteral("UPDATE VINCODIGO SET VINCULO_TCE = '0011A0000' "
                                             "WHERE VINGRUPO = '01' AND VINCODIGO = '0001';"));
    Roda(QStringLiteral("03"), {kDeposito, kFinanceiro});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(QueComecam(Linhas(Escrito(kDeposito), QStringLiteral("DepositoPagamento"), {"numeroEmpenho", "idRecursoVinculado"}),
                         QStringLiteral("2019040000480")),
              QStringList{QStringLiteral("2019040000480 000110000")});
    const QStringList pagamentos =
        Linhas(Escrito(kFinanceiro), QStringLiteral("PagamentoFinanceiro"), {"numeroEmpenho", "idRecursoVinculado"});
    EXPECT_EQ(QueComecam(pagamentos, QStringLiteral("2019050000501")).size(), 4);
    for (const QString& l : QueComecam(pagamentos, QStringLiteral("2019050000501")))
        EXPECT_EQ(l, QStringLiteral("2019050000501 0011A0000"));
}

// A transfer record is a movement line of a transfer of the bimester, on the
// origin account's resource and the line's value and name (equal lines of one
// transfer are one record); a court code stored empty is written empty and
// logged once per line.
TEST_F(DespesaAntigo, TransfersByMovementLine)
{
    Prepara();
    Roda(QStringLiteral("03"), {kTransferencia});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Escrito(kTransferencia).toLatin1(), Esperado(QStringLiteral("03"), kTransferencia, {QStringLiteral("transferencias")}));
    EXPECT_EQ(Vezes(kSemVinculo), 2);

    // The bimester before holds none of them.
    Roda(QStringLiteral("02"), {kTransferencia});
    EXPECT_TRUE(Valores(Escrito(kTransferencia), QStringLiteral("Transferencia"), QStringLiteral("numeroLancamento")).isEmpty());
}

// An extra-budget record pads the court code to nine digits ("0" of a link
// without one included); a code stored empty is written empty and logged.
TEST_F(DespesaAntigo, ExtraBudgetPadsTheCode)
{
    PreparaAreas({"credores"});
    Roda(QStringLiteral("03"), {kExtra});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList linhas = Linhas(Escrito(kExtra), QStringLiteral("ReceitaDespesaExtraOrcamentaria"),
                                      {"numeroExtraOrcamentario", "idRecursoVinculado", "despesaReceita", "valor"});
    EXPECT_EQ(QueComecam(linhas, QStringLiteral("00000000063")),
              (QStringList{QStringLiteral("0000000006301 000000000 R 12.00"), QStringLiteral("0000000006302  R 7.00")}));
    EXPECT_EQ(QueComecam(linhas, QStringLiteral("0000000007001")), QStringList{QStringLiteral("0000000007001 001500000 D 80.00")});
    EXPECT_EQ(Vezes(kSemVinculo), 1);
}

// Every query of these files opens for every code on the single-client
// database: none names the partition.
TEST_F(DespesaAntigo, EveryQueryOpensWithoutPartition)
{
    PreparaTodasAreas();
    EXPECT_GT(AbreConsultasDespesa(Gerador(), *dm, TdmGerador::GruposPlano(), QStringLiteral("2019")), 0);
}
