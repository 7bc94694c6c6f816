// The expense cycle of a month (commitments, liquidations and their
// documents, payments, deductions, payments by account) on the fixture of two
// clients with the May rows of despesa.sql.
#include "Esperados2026.h"
#include "GeradorFixture.h"
#include "uDm_Gerador2026.h"

#include "Intercept.Tclientdataset.h"

#include <QDir>

namespace {

const std::string kContratoComLetras =
    "'Empenho.xml' | 'Impeditivo' | 'Número do Contrato \"CT-7A\" do Empenho 33 Inválido!!! São aceitos somente "
    "algarismos, no máximo 11.' | 'Altere o empenho e informe o número do contrato somente com algarismos.'";
} // namespace

class Despesa2026 : public GeradorFixture {
protected:
    Despesa2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}

    // The fixture rows, May's expense cycle and a case's own changes.
    void PreparaMes(const QString& extra = {}, bool viaServidor = false)
    {
        Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/despesa.sql")) + extra, viaServidor);
    }
};

class Despesa2026Motor : public Despesa2026, public ::testing::WithParamInterface<bool> {};

// May's six files byte for byte, through the embedded engine and through the
// server (the texts with accents in the queries must reach either one in the
// connection's character set and still match the rows). A liquidation, its
// document and its payment name the commitment the way the commitment file
// does; the chamber's and the other client's rows stay out.
TEST_P(Despesa2026Motor, WritesTheMonthsExpenseFiles)
{
    PreparaMes({}, GetParam());
    Roda(QStringLiteral("05"), kArquivosDespesa);
    ASSERT_FALSE(gerador->GetParar());

    QStringList esperados = kArquivosDespesa;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    for (const QString& arquivo : kArquivosDespesa) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(Escrito(arquivo).toStdString(),
                  QString::fromLatin1(LeBytes(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/mes/") + arquivo))
                      .toStdString());
    }
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{
                               "PagamentoFinanceiro.xml | i:1 | Mês 05 | i:4",
                               "DepositoPagamento.xml | i:1 | Mês 05 | i:3",
                               "Pagamento.xml | i:1 | Mês 05 | i:5",
                               "ComprovanteLiquidacao.xml | i:4 | Mês 05 | i:4",
                               "Liquidacao.xml | i:1 | Mês 05 | i:6",
                               "Empenho.xml | i:0 | Mês 05 | i:6",
                           }));
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")),
              (std::vector<std::string>{
                  kContratoComLetras,
                  "'ComprovanteLiquidacao.xml' | 'Indicativo' | 'Autorização da Nota Fiscal não pode ser vazio (Empenho: "
                  "31 - Liq: 1)' | 'Altere a liquidação e informe a Autorização na tela de Nota Fiscal!!!'",
                  "'ComprovanteLiquidacao.xml' | 'Indicativo' | 'Número de Série da Nota Fiscal não pode ser vazio "
                  "(Empenho: 31 - Liq: 1)' | 'Altere a liquidação e informe o Número de Série na tela de Nota Fiscal!!!'",
              }));
}

// An amount beyond the currency range (a liquidation of
// 9,999,999,999,999,999.99, which its NUMERIC(18,2) column holds) fails the
// files that read it, each with an impeditive row naming the file, the field
// and the record, no file and no size; the other files are written and the
// run ends with its log and its message.
TEST_F(Despesa2026, AmountBeyondTheCurrencyRangeFailsOnlyItsFiles)
{
    PreparaMes(QStringLiteral("UPDATE VIEWLIQ SET VADEM = 9999999999999999.99 WHERE DB = 1 AND PK_VIEWLIQ = 3;"));
    // An older file of a failing name must not pass for this run's.
    ASSERT_TRUE(QDir().mkpath(saida + QStringLiteral("/MES052026")));
    EscreveArquivo(saida + QStringLiteral("/MES052026/Liquidacao.xml"), "<old/>");
    Roda(QStringLiteral("05"), kArquivosDespesa);
    ASSERT_FALSE(gerador->GetParar());

    EXPECT_EQ(Situacoes(), (std::vector<std::string>{
                               "PagamentoFinanceiro.xml | i:1 | Mês 05 | i:4",
                               "DepositoPagamento.xml | i:1 | Mês 05 | i:3",
                               "Pagamento.xml | i:1 | Mês 05 | i:5",
                               "ComprovanteLiquidacao.xml | i:0 | Mês 05 | i:0",
                               "Liquidacao.xml | i:0 | Mês 05 | i:0",
                               "Empenho.xml | i:0 | Mês 05 | i:6",
                           }));
    TClientDataSet& status = gerador->GetCdsGerando();
    for (const QString& arquivo : {kLiquidacao, kComprovante}) {
        SCOPED_TRACE(arquivo.toStdString());
        ASSERT_TRUE(status.Locate(QStringLiteral("ARQUIVO"), {arquivo}));
        EXPECT_TRUE(status.FieldByName(QStringLiteral("TAMANHO")).IsNull());
    }
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()),
              (QStringList{kDeposito, kEmpenho, kPagamento, kFinanceiro}));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});

    // Each failed file's row names the value, its field and its record (its
    // place in the query and its first values).
    std::vector<std::string> valores;
    for (const std::string& linha : LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")))
        if (linha.find("9999999999999999.99") != std::string::npos)
            valores.push_back(linha);
    const std::string correcao =
        "' | 'Verifique o valor lançado no registro indicado, corrija-o e gere os arquivos novamente.'";
    ASSERT_EQ(valores.size(), 2u);
    EXPECT_EQ(valores[0], "'Liquidacao.xml' | 'Impeditivo' | 'O arquivo Liquidacao.xml não foi gravado: o valor "
                          "9999999999999999.99 do campo VALOR está fora da faixa permitida (registro 5: EMPRESA=1, "
                          "CODUNDGESTORA=01.612.092/0001-23, EXERCICIO=2026, NUMEMPENHO=33, ANOEMPENHO=2026, "
                          "MESEMPENHO=5, NUMLIQUIDACAO=1)!" +
                              correcao);
    EXPECT_EQ(valores[1].rfind("'ComprovanteLiquidacao.xml' | 'Impeditivo' | 'O arquivo ComprovanteLiquidacao.xml não "
                               "foi gravado: o valor 9999999999999999.99 do campo VALOR está fora da faixa permitida "
                               "(registro 3: EMPRESA=1, ",
                               0),
              0u)
        << valores[1];
}

INSTANTIATE_TEST_SUITE_P(Gerador, Despesa2026Motor, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Servidor") : std::string("Embarcado");
                         });

class Despesa2026Modalidade : public Despesa2026, public ::testing::WithParamInterface<bool> {};

// Every branch of the tender modality, one commitment each (told apart by its
// number), on both engines: a text names a modality, the price registration of
// its tender turns a plain one into a registered one.
TEST_P(Despesa2026Modalidade, TenderModalityOfEachBranch)
{
    struct Caso {
        int numero;
        const char* licitacao; // nullptr: no text
        const char* registro;  // the tender's price registration; nullptr: no tender
        const char* modalidade;
    };
    const Caso casos[] = {
        {41, nullptr, nullptr, "01"},
        {42, " ", nullptr, "01"},
        {43, "DISPENSA 4/2026", "S", "01"},
        {44, "INEXIGIBILIDADE", nullptr, "02"},
        {45, "CONVITE 2/2026", "N", "03"},
        {46, "CONVITE 3/2026", "S", "06"},
        {47, "TOMADA DE PREÇOS", nullptr, "04"},
        {48, "CONCORRÊNCIA 1/2026", nullptr, "05"},
        {49, "PREGÃO PRESENCIAL 9/2026", nullptr, "07"},
        {50, "PREGÃO ELETRÔNICO 9/2026", "N", "08"},
        {51, "PREGÃO PRESENCIAL SRP", "S", "09"},
        {52, "PREGÃO ELETRÔNICO SRP", "S", "10"},
        {53, "ADESÃO A ATA", "S", "06"},
        {54, "ADESÃO A ATA", "N", "99"},
        // The accents matter: the texts without them are another modality.
        {55, "PREGAO PRESENCIAL", nullptr, "99"},
    };
    QString sql;
    for (const Caso& c : casos) {
        const QString licitacao =
            c.licitacao ? QLatin1Char('\'') + QString::fromUtf8(c.licitacao) + QLatin1Char('\'') : QStringLiteral("NULL");
        if (c.registro)
            sql += QStringLiteral("INSERT INTO CADLIC (DB, NUMLIC, REGISTROPRECO) VALUES (1, %1, '%2');")
                       .arg(c.numero)
                       .arg(QLatin1String(c.registro));
        sql += QStringLiteral("INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, "
                              "TPEM, CODIF, LICIT, NUMLIC) VALUES (1, %1, %1, %1, 1, '01', '0001', 10, '2026-05-25', 'OR', "
                              "1, %2, %3);")
                   .arg(c.numero)
                   .arg(licitacao, c.registro ? QString::number(c.numero) : QStringLiteral("NULL"));
    }
    PreparaMes(sql, GetParam());
    Roda(QStringLiteral("05"), {kEmpenho});
    const QString xml = Escrito(kEmpenho);
    const QStringList numeros = Valores(xml, QStringLiteral("Empenho"), QStringLiteral("numeroEmpenho"));
    const QStringList modalidades = Valores(xml, QStringLiteral("Empenho"), QStringLiteral("modalidadeLicitacao"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        const qsizetype i = numeros.indexOf(QStringLiteral("20260500000%1").arg(c.numero));
        ASSERT_GE(i, 0);
        EXPECT_EQ(modalidades[i], QLatin1String(c.modalidade));
    }
}

INSTANTIATE_TEST_SUITE_P(Gerador, Despesa2026Modalidade, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Servidor") : std::string("Embarcado");
                         });

// The client's numbering mode shapes every commitment number alike, in the
// commitment file and in every file that names the commitment.
TEST_F(Despesa2026, CommitmentNumberFollowsTheNumberingMode)
{
    struct Caso {
        const char* modo;
        const char* numero;
    };
    const Caso casos[] = {{"M", "2026050000030"}, {"N", "0000000000030"}, {"A", "0020260000030"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        PreparaMes(QStringLiteral("UPDATE CADCLI SET MIRVA_NEMPG_ENVIO = '%1' WHERE DB = 1;").arg(QLatin1String(c.modo)));
        Roda(QStringLiteral("05"), kArquivosDespesa);
        const QString numero = QLatin1String(c.numero);
        const std::pair<QString, const char*> arquivos[] = {
            {kEmpenho, "Empenho"},     {kLiquidacao, "Liquidacao"}, {kComprovante, "ComprovanteLiquidacao"},
            {kPagamento, "Pagamento"}, {kDeposito, "DepositoPagamento"}, {kFinanceiro, "PagamentoFinanceiro"}};
        for (const auto& [arquivo, registro] : arquivos) {
            SCOPED_TRACE(arquivo.toStdString());
            // Commitment 200, its reinforcement and its annulment all go by 200's number.
            EXPECT_TRUE(Valores(Escrito(arquivo), QLatin1String(registro), QStringLiteral("numeroEmpenho")).contains(numero));
        }
        TearDown();
    }
}

// The court's number of a liquidation is typed as free text. One that is not
// a whole number keeps its digits in the payment files, as before, and is
// logged in each file against the commitment and sub-commitment it was typed
// for, so the status tells the accountant before the files are sent.
TEST_F(Despesa2026, LiquidationNumberThatIsNotAWholeNumberIsLogged)
{
    struct Caso {
        const char* guardado;
        const char* pagamento;  // numeroLiquidacao of Pagamento.xml
        const char* financeiro; // numeroRegistro of PagamentoFinanceiro.xml
        bool logado;
    };
    const Caso casos[] = {
        {"7", "2026000000007", "0000000000007", false},
        {" 12 ", "2026000000012", "0000000000012", false},
        {"7/25", "2026000000725", "0000000000725", true},
        {"A", "2026000000000", "0000000000000", true},
        {"", "2026000000000", "0000000000000", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("'") + c.guardado + "'");
        PreparaMes(QStringLiteral("UPDATE DESSUB SET NUMLIQ_TCE = '%1' WHERE DB = 1 AND PKEMP = 203 AND NUMSUB = 1;")
                       .arg(QLatin1String(c.guardado)));
        Roda(QStringLiteral("05"), {kPagamento, kFinanceiro});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_TRUE(Valores(Escrito(kPagamento), QStringLiteral("Pagamento"), QStringLiteral("numeroLiquidacao"))
                        .contains(QLatin1String(c.pagamento)));
        EXPECT_TRUE(Valores(Escrito(kFinanceiro), QStringLiteral("PagamentoFinanceiro"), QStringLiteral("numeroRegistro"))
                        .contains(QLatin1String(c.financeiro)));
        std::vector<std::string> log;
        if (c.logado)
            for (const char* arquivo : {"Pagamento.xml", "PagamentoFinanceiro.xml"})
                log.push_back(std::string("'") + arquivo + "' | 'Impeditivo' | 'Número da Liquidação TCE \"" +
                              c.guardado +
                              "\" do Empenho 33 (Parcela 1) Inválido!!! São aceitos somente algarismos.' | 'Entre em "
                              "\"Parâmetros\" > \"Liquidação TCE\" e informe o número da liquidação somente com "
                              "algarismos.'");
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), log);
        const std::string situacao = c.logado ? "0" : "1";
        EXPECT_EQ(Situacoes(), (std::vector<std::string>{"PagamentoFinanceiro.xml | i:" + situacao + " | Mês 05 | i:4",
                                                         "Pagamento.xml | i:" + situacao + " | Mês 05 | i:5"}));
        TearDown();
    }
}

// Contract numbers reach the file as the contract date's year and eleven
// digits; one the court cannot take whole is written as far as it goes and
// logged, and the run goes on.
TEST_F(Despesa2026, ContractNumbersTheCourtCannotTakeAreLogged)
{
    struct Caso {
        const char* contrato;
        const char* numero;
        bool logado;
    };
    const Caso casos[] = {
        {"0012/2026", "202600000122026", false},
        {"2147483648", "202602147483648", false}, // past 32 bits, still eleven digits
        {"99999999999", "202699999999999", false},
        {"123456789012", "2026123456789012", true},
        {"12/A", "202600000000012", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contrato);
        PreparaMes(QStringLiteral("UPDATE DESPES SET CONTRATO = '%1' WHERE DB = 1 AND PKEMP = 203;")
                       .arg(QLatin1String(c.contrato)));
        Roda(QStringLiteral("05"), {kEmpenho});
        const QString xml = Escrito(kEmpenho);
        const QStringList numeros = Valores(xml, QStringLiteral("Empenho"), QStringLiteral("numeroEmpenho"));
        const QStringList contratos = Valores(xml, QStringLiteral("Empenho"), QStringLiteral("numeroContrato"));
        const qsizetype i = numeros.indexOf(QStringLiteral("2026050000033"));
        ASSERT_GE(i, 0);
        // The element holds fifteen characters; more digits are cut by the record.
        EXPECT_EQ(contratos[i], QString::fromLatin1(c.numero).left(15));
        const std::vector<std::string> log = LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
        EXPECT_EQ(log.size(), c.logado ? 1u : 0u);
        EXPECT_EQ(Situacoes(), std::vector<std::string>{"Empenho.xml | i:" + std::string(c.logado ? "0" : "1") +
                                                        " | Mês 05 | i:6"});
        TearDown();
    }
}

// A suite may keep the contract's or the agreement's date with its time of
// day: the commitment file is the same as with dates (rows of both clients
// carry a late time).
TEST_F(Despesa2026, ContractAndAgreementDatesOfEitherKind)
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
                  QString::fromLatin1(LeBytes(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/mes/") + kEmpenho))
                      .toStdString());
        TearDown();
    }
}

// January brings the carried-over commitments of earlier years and their
// liquidations up to the month's end, of any earlier date; May only the
// carried-over annulments and liquidations of May.
TEST_F(Despesa2026, CarriedOverMovementsOfJanuary)
{
    const QString liquidacaoDezembro =
        QStringLiteral("INSERT INTO VIEWLIQ (DB, PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, DATAE, VADEM, PRODU, DOC) "
                       "VALUES (1, 20, 230, 230, 2, '2025-12-20 10:00:00', 150.00, 'MEDIÇÃO 1', 'RECIBO');");
    PreparaMes(liquidacaoDezembro);
    Roda(QStringLiteral("01"), {kEmpenho, kLiquidacao});
    const QString empenhos = Escrito(kEmpenho);
    EXPECT_EQ(Valores(empenhos, QStringLiteral("Empenho"), QStringLiteral("numeroEmpenho")),
              (QStringList{QStringLiteral("2025060000055"), QStringLiteral("2025110000060")}));
    EXPECT_EQ(Valores(empenhos, QStringLiteral("Empenho"), QStringLiteral("tipo")),
              (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(Valores(empenhos, QStringLiteral("Empenho"), QStringLiteral("idUnidadeOrcamentaria")),
              (QStringList{QStringLiteral("0501"), QStringLiteral("0201")}));
    const QString liquidacoes = Escrito(kLiquidacao);
    EXPECT_EQ(Valores(liquidacoes, QStringLiteral("Liquidacao"), QStringLiteral("numeroLiquidacao")),
              QStringList{QStringLiteral("2025000000002")});
    EXPECT_EQ(Valores(liquidacoes, QStringLiteral("Liquidacao"), QStringLiteral("referenciaMes")),
              QStringList{QStringLiteral("12")});

    Roda(QStringLiteral("05"), {kLiquidacao});
    EXPECT_FALSE(Escrito(kLiquidacao).contains(QStringLiteral("2025000000002")));
}

// A payment is counted once however many liquidations the commitment it
// refers to has.
TEST_F(Despesa2026, PaymentsByAccountCountEachPaymentOnce)
{
    PreparaMes(QStringLiteral("INSERT INTO VIEWLIQ (DB, PK_VIEWLIQ, FK_DESPES, PKEMP, NUMSUB, DATAE, VADEM, PRODU, DOC) "
                              "VALUES (1, 21, 200, 200, 3, '2026-05-25 00:00:00', 10.00, 'OUTRA', 'RECIBO');"));
    Roda(QStringLiteral("05"), {kFinanceiro});
    EXPECT_EQ(Valores(Escrito(kFinanceiro), QStringLiteral("PagamentoFinanceiro"), QStringLiteral("valor")),
              (QStringList{QStringLiteral("1000.00"), QStringLiteral("100.00"), QStringLiteral("200.00"),
                           QStringLiteral("80.00")}));
}

// A month without movements writes files without records, with the
// no-records status; the deductions still carry those of the months before.
TEST_F(Despesa2026, MonthWithoutMovements)
{
    PreparaMes();
    Roda(QStringLiteral("07"), kArquivosDespesa);
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{
                               "PagamentoFinanceiro.xml | i:3 | Mês 07 | i:0",
                               "DepositoPagamento.xml | i:1 | Mês 07 | i:3",
                               "Pagamento.xml | i:3 | Mês 07 | i:0",
                               "ComprovanteLiquidacao.xml | i:3 | Mês 07 | i:0",
                               "Liquidacao.xml | i:3 | Mês 07 | i:0",
                               "Empenho.xml | i:3 | Mês 07 | i:0",
                           }));
    EXPECT_EQ(Escrito(kEmpenho), QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n</Sicap>\r\n"));
}

class DemoDespesa2026 : public GeradorFixture {
protected:
    DemoDespesa2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/demo-data.sql") {}
};

// The demo database carries March's expense cycle: each file has records.
TEST_F(DemoDespesa2026, WritesTheExpenseFiles)
{
    Prepara();
    Roda(QStringLiteral("03"), kArquivosDespesa);
    ASSERT_FALSE(gerador->GetParar());
    TClientDataSet& situacao = gerador->GetCdsGerando();
    ASSERT_EQ(situacao.RecordCount(), kArquivosDespesa.size());
    for (situacao.First(); !situacao.Eof(); situacao.Next())
        EXPECT_GT(situacao.FieldByName(QStringLiteral("REGISTROS")).AsInteger(), 0)
            << situacao.FieldByName(QStringLiteral("ARQUIVO")).AsString().toStdString();
    EXPECT_TRUE(porta.listas.empty());
}
