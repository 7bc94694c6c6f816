// The expense cycle of a month in the 2025 layout (commitments, liquidations
// and their documents, payments, deductions, payments by account) on the 2025
// fixture with the May rows of despesa.sql.
#include "ConsultasEra.h"
#include "Gerador2025Fixture.h"

#include <cstring>
#include <set>

namespace {

// The record element of a file: its name without ".xml".
QString Registro(const QString& arquivo) { return arquivo.chopped(4); }
} // namespace

class Despesa2025 : public Gerador2025Fixture {
protected:
    void PreparaMes(const QString& extra = {}, bool viaServidor = false)
    {
        PreparaAreas({"despesa"}, extra, viaServidor);
    }
};

class Despesa2025Motor : public Despesa2025, public ::testing::WithParamInterface<bool> {};

// May's six files byte for byte, through the embedded engine and through the
// server (the accented texts of the queries must reach either one in the
// connection's character set). Reinforcements and annulments go by the
// number the commitment file gives them in every file; the chamber's and the
// other client's rows stay out; a contract number the court cannot take is
// logged and the run goes on; invoices without authorisation or series are
// logged.
TEST_P(Despesa2025Motor, WritesTheMonthsExpenseFiles)
{
    PreparaMes({}, GetParam());
    Roda(QStringLiteral("05"), kArquivosDespesa);
    ASSERT_FALSE(gerador->GetParar());

    QStringList esperados = kArquivosDespesa;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(PastaDoCodigo(QStringLiteral("05"))), esperados);
    for (const QString& arquivo : kArquivosDespesa) {
        SCOPED_TRACE(arquivo.toStdString());
        const QString escrito = Escrito(arquivo);
        EXPECT_EQ(
            escrito.toStdString(), QString::fromLatin1(Esperado2025(QStringLiteral("05"), arquivo)).toStdString());
        // Every row of client 2 and of the chamber names something no row of
        // the prefecture does.
        for (const char* alheio : {"OUTRO", "9999", "CAMARA", "0000506", "A-000", "0000052"})
            EXPECT_FALSE(escrito.contains(QLatin1String(alheio))) << alheio;
    }
    EXPECT_EQ(Situacoes(),
        (std::vector<std::string>{
            "PagamentoFinanceiro.xml | i:1 | Mês 05 | i:6",
            "DepositoPagamento.xml | i:1 | Mês 05 | i:3",
            "Pagamento.xml | i:1 | Mês 05 | i:10",
            "ComprovanteLiquidacao.xml | i:4 | Mês 05 | i:4",
            "Liquidacao.xml | i:1 | Mês 05 | i:7",
            "Empenho.xml | i:0 | Mês 05 | i:6",
        }));
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")),
        (std::vector<std::string>{
            "'Empenho.xml' | 'Impeditivo' | 'Número do Contrato \"CT-9A\" do Empenho 511 Inválido!!! São aceitos "
            "somente algarismos, no máximo 11.' | 'Altere o empenho e informe o número do contrato somente com "
            "algarismos.'",
            "'ComprovanteLiquidacao.xml' | 'Indicativo' | 'Autorização da Nota Fiscal não pode ser vazio (Empenho: "
            "502 - Liq: 1)' | 'Altere a liquidação e informe a Autorização na tela de Nota Fiscal!!!'",
            "'ComprovanteLiquidacao.xml' | 'Indicativo' | 'Número de Série da Nota Fiscal não pode ser vazio "
            "(Empenho: 502 - Liq: 1)' | 'Altere a liquidação e informe o Número de Série na tela de Nota Fiscal!!!'",
        }));
}

INSTANTIATE_TEST_SUITE_P(
    Gerador, Despesa2025Motor, ::testing::Values(false, true), [](const ::testing::TestParamInfo<bool>& info) {
        return info.param ? std::string("Servidor") : std::string("Embarcado");
    });

// The budget remittance and the two year-end ones write none of the six files
// and give them no status row, even when they are chosen; a month without
// movements writes them without records (the deductions still carry those of
// the months before).
TEST_F(Despesa2025, OnlyTheMonthsWriteTheExpenseFiles)
{
    PreparaMes();
    for (const char* codigo : {"00", "13", "14"}) {
        SCOPED_TRACE(codigo);
        Roda(QString::fromLatin1(codigo), kArquivosDespesa);
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(ArquivosEscritos(PastaDoCodigo(QString::fromLatin1(codigo))), QStringList{});
        EXPECT_EQ(Situacoes(), std::vector<std::string>{});
    }
    Roda(QStringLiteral("07"), kArquivosDespesa);
    EXPECT_EQ(Situacoes(),
        (std::vector<std::string>{
            "PagamentoFinanceiro.xml | i:3 | Mês 07 | i:0",
            "DepositoPagamento.xml | i:1 | Mês 07 | i:3",
            "Pagamento.xml | i:3 | Mês 07 | i:0",
            "ComprovanteLiquidacao.xml | i:3 | Mês 07 | i:0",
            "Liquidacao.xml | i:3 | Mês 07 | i:0",
            "Empenho.xml | i:3 | Mês 07 | i:0",
        }));
    EXPECT_EQ(Escrito(kEmpenho),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n</Sicap>\r\n"));
}

// The client's numbering mode shapes the commitment number alike in the six
// files: commitment 480 of April, reinforced and annulled in May, is named by
// every file (its reinforcement's liquidation, document and payment, the
// annulment's reversal, April's deduction).
TEST_F(Despesa2025, CommitmentNumberFollowsTheNumberingMode)
{
    struct Caso {
        const char* modo;
        const char* numero;
    };
    const Caso casos[] = {
        {"M", "2025040000480"}, {"N", "0000000000480"}, {"Z", "0020250000480"}, {"", "0020250000480"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        PreparaMes(
            QStringLiteral("UPDATE CADCLI SET MIRVA_NEMPG_ENVIO = '%1' WHERE DB = 1;").arg(QLatin1String(c.modo)));
        Roda(QStringLiteral("05"), kArquivosDespesa);
        for (const QString& arquivo : kArquivosDespesa) {
            SCOPED_TRACE(arquivo.toStdString());
            EXPECT_TRUE(Valores(Escrito(arquivo), Registro(arquivo), QStringLiteral("numeroEmpenho"))
                            .contains(QLatin1String(c.numero)));
        }
        TearDown();
    }
}

// An annulled payment is named by the newest order of what it annuls: the
// latest payment date, and of one day the highest sequence. Commitment 501's
// first sub-commitment is paid by orders 40 and 43 on 12 May and 45 on 9 May.
TEST_F(Despesa2025, AnnulledPaymentNamesTheNewestOrder)
{
    struct Caso {
        const char* mudanca;
        const char* ordem;
    };
    const Caso casos[] = {
        {"", "2025000000043"},
        {"UPDATE ORDPAG SET DTPAG = '2025-05-13' WHERE DB = 1 AND ORDPG = 5005;", "2025000000045"},
        {"UPDATE ORDPAG SET DTPAG = '2025-05-11' WHERE DB = 1 AND ORDPG = 5004;", "2025000000040"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mudanca);
        PreparaMes(QString::fromLatin1(c.mudanca));
        Roda(QStringLiteral("05"), {kPagamento});
        const QString xml = Escrito(kPagamento);
        const QStringList historicos = Valores(xml, QStringLiteral("Pagamento"), QStringLiteral("historico"));
        const qsizetype i = historicos.indexOf(QStringLiteral("ESTORNO DE PAGAMENTO"));
        ASSERT_GE(i, 0);
        EXPECT_EQ(
            Valores(xml, QStringLiteral("Pagamento"), QStringLiteral("numeroPagamento"))[i], QLatin1String(c.ordem));
        TearDown();
    }
}

// A suite may keep the contract's or the agreement's date with its time of
// day: the commitment file is the same as with dates (rows of both clients
// carry a late time).
TEST_F(Despesa2025, ContractAndAgreementDatesOfEitherKind)
{
    const std::pair<const char*, const char*> casos[] = {{"CONTRATOS", "DTASSI"}, {"CADCONV", "DATA"}};
    for (const auto& [tabela, coluna] : casos) {
        SCOPED_TRACE(tabela);
        PreparaMes(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE TIMESTAMP;"
                                  "UPDATE %1 SET %2 = DATEADD(1410 MINUTE TO %2);")
                       .arg(QLatin1String(tabela), QLatin1String(coluna)));
        Roda(QStringLiteral("05"), {kEmpenho});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(Escrito(kEmpenho).toStdString(),
            QString::fromLatin1(Esperado2025(QStringLiteral("05"), kEmpenho)).toStdString());
        TearDown();
    }
}

// The court's number of a liquidation typed with a slash keeps its digits in
// both payment files and is logged by each, for every record it gives, so
// neither file passes as sound.
TEST_F(Despesa2025, LiquidationNumberWithASlashIsLogged)
{
    PreparaMes(QStringLiteral("UPDATE DESSUB SET NUMLIQ_TCE = '7/25' WHERE PK_DESSUB = 5003;"));
    Roda(QStringLiteral("05"), {kPagamento, kFinanceiro});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_TRUE(Valores(QString::fromLatin1(LeBytes(gerador->GetPathXML() + kPagamento)), QStringLiteral("Pagamento"),
                        QStringLiteral("numeroLiquidacao"))
                    .contains(QStringLiteral("2025000000725")));
    EXPECT_TRUE(Valores(QString::fromLatin1(LeBytes(gerador->GetPathXML() + kFinanceiro)),
                        QStringLiteral("PagamentoFinanceiro"), QStringLiteral("numeroRegistro"))
                    .contains(QStringLiteral("0000000000725")));
    const std::vector<std::string> log = LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
    const std::set<std::string> problemas(log.begin(), log.end());
    std::set<std::string> esperados;
    for (const char* arquivo : {"Pagamento.xml", "PagamentoFinanceiro.xml"})
        esperados.insert(std::string("'") + arquivo +
                         "' | 'Impeditivo' | 'Número da Liquidação TCE \"7/25\" do Empenho 501 (Parcela 1) Inválido!!! "
                         "São aceitos somente algarismos.' | 'Entre em \"Parâmetros\" > \"Liquidação TCE\" e informe o "
                         "número da liquidação somente com algarismos.'");
    EXPECT_EQ(problemas, esperados);
    for (const std::string& situacao : Situacoes())
        EXPECT_NE(situacao.find(" | i:0 | "), std::string::npos) << situacao;
}

// January brings the movements of carried-over commitments dated in earlier
// years; May only the carried-over annulments of May.
TEST_F(Despesa2025, CarriedOverMovementsOfJanuary)
{
    PreparaMes();
    Roda(QStringLiteral("01"), {kEmpenho});
    const QString empenhos = Escrito(kEmpenho);
    EXPECT_EQ(Valores(empenhos, QStringLiteral("Empenho"), QStringLiteral("numeroEmpenho")),
        QStringList{QStringLiteral("2024080000088")});
    EXPECT_EQ(Valores(empenhos, QStringLiteral("Empenho"), QStringLiteral("data")),
        QStringList{QStringLiteral("2024-08-15")});
    EXPECT_EQ(Valores(empenhos, QStringLiteral("Empenho"), QStringLiteral("sinal")), QStringList{QStringLiteral("+")});
}

// Every query of the six files opens for every code against the fixture, and
// gives every column its file reads.
TEST_F(Despesa2025, EveryQueryOpensForEveryCode)
{
    PreparaMes();
    std::vector<TArquivoPlano> meus;
    for (const TGrupoPlano& grupo : TdmGerador2025::GruposPlano())
        for (const TArquivoPlano& a : grupo.arquivos)
            for (const char* metodo : {"Empenhos", "Liquidacao", "ComprovanteLiquidacao", "Pagamento",
                     "DepositoPagamento", "PagamentoFinanceiro"})
                if (std::strcmp(a.metodo, metodo) == 0)
                    meus.push_back(a);
    ASSERT_EQ(meus.size(), 6u);
    const TGrupoPlano todos[] = {{.codigos = TCodigos::Faixa(0, 14), .arquivos = meus}};
    TdmGerador2025& g = Gerador();
    g.SetAno(QStringLiteral("2025"));
    g.SetEntidade(QStringLiteral("1"));
    // "00" computes no period: its queries read the one an earlier run left.
    g.definePeriodo(QStringLiteral("05"));
    QStringList semConsulta;
    EXPECT_EQ(AbreConsultasDoPlano(g, *dm, todos, semConsulta), 6 * 15);
    EXPECT_TRUE(semConsulta.isEmpty());
}
