// The trial balance, the expense and revenue balances, the financial assets
// and the budget change files, on the fixture of two clients.
#include "Esperados2026.h"
#include "GeradorFixture.h"
#include "uDm_Gerador2026.h"

#include "BaseDados.h"
#include "Intercept.Tclientdataset.h"

#include <algorithm>
#include <set>

namespace {
const QString kVerificacao = QStringLiteral("BalanceteVerificacao.xml");
const QString kDespesa = QStringLiteral("BalanceteDespesa.xml");
const QString kReceita = QStringLiteral("BalanceteReceita.xml");
const QString kAtivo = QStringLiteral("AtivoFinanceiro.xml");
const QString kLei = QStringLiteral("AlteracaoLei.xml");
const QString kDecreto = QStringLiteral("AlteracaoOrcamentaria.xml");
const QStringList kTodos = {kVerificacao, kDespesa, kReceita, kAtivo, kLei, kDecreto};

QByteArray EsperadoBalanco(const QString& codigo, const QString& arquivo)
{
    return EsperadoEm(QStringList{codigo}, arquivo);
}


const std::string kCorrecaoTipo = " | 'Clique no botão \"Tipo Conta Banc.\" no Módulo Gerador e informe!!!'";
const std::vector<std::string> kLogAtivo = {
    "'AtivoFinanceiro.xml' | 'Impeditivo' | 'Código do Banco da Conta Bancária inválido (Conta: 1004, Conta "
    "Contábil: 11111000000000000, Banco: \"X1\")' | 'Entre no Módulo Contas, no cadastro da Conta Bancária, e informe "
    "o número do banco.'",
    "'AtivoFinanceiro.xml' | 'Impeditivo' | 'Código da Agência da Conta Bancária inválido (Conta: 1004, Conta "
    "Contábil: 11111000000000000, Agência: \"AG\")' | 'Entre no Módulo Contas, no cadastro da Conta Bancária, e "
    "informe o número da agência.'",
    "'AtivoFinanceiro.xml' | 'Impeditivo' | 'Tipo (TCE) da Conta Bancária não Informado (Conta: 1002)'" + kCorrecaoTipo,
    "'AtivoFinanceiro.xml' | 'Impeditivo' | 'Classificação (TCE) da Conta Bancária não Informado (Conta: 1002)'" +
        kCorrecaoTipo,
};
const std::string kCorrecaoLei = " | 'Entre no Módulo Contas, em \"Despesa\" acesse \"Manutenção de Dotação\" sub-item "
                                 "\"Suplementação/Remanejamento\"> Preencha os Campo Necessários!'";
const std::vector<std::string> kLogLei = {
    "'AlteracaoLei.xml' | 'Impeditivo' | 'Lei de Alteração Orçamentária Não Preenchida!'" + kCorrecaoLei,
    "'AlteracaoLei.xml' | 'Impeditivo' | 'Data da Lei de Alteração Orçamentária Não Preenchida!'" + kCorrecaoLei,
};
const std::string kLogDecreto =
    "'AlteracaoOrcamentaria.xml' | 'Impeditivo' | 'Vinculo . sem informação do vinculo do RER-UR!!!' | 'Entre no "
    "Módulo RER-UR, clique no botão \"Classif.Vinculo\" e efetue o acerto.'";

struct Remessa {
    const char* codigo;
    std::vector<std::string> situacoes; // newest file on top
};

// The port of the run, recording what the wait windows showed.
class PortaAguarde : public PortaGravada {
public:
    void MostraAguarde(const QString& texto, int tag, int) override
    {
        aguardes << QStringLiteral("%1|%2").arg(texto).arg(tag);
        // A user who cancels while the window is up.
        if (cancela)
            BaseDados::CancelaGeracao = true;
    }
    void FechaAguarde() override { ++fechadas; }
    QStringList aguardes;
    int fechadas = 0;
    bool cancela = false;
};
} // namespace

class Balancetes2026 : public GeradorFixture {
protected:
    Balancetes2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}
    void PreparaBalancos(const QString& extra = {}, bool viaServidor = false)
    {
        Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/balancos.sql")) + extra, viaServidor);
    }

    // A field of the expense balance's record of the item the cases' own
    // lines take (3390300900000000), as the last run wrote it.
    QString CampoDosCasos(const QString& campo)
    {
        const QString xml = Escrito(kDespesa);
        const qsizetype i = Valores(xml, QStringLiteral("BalanceteDespesa"), QStringLiteral("idRubricaDespesa"))
                                .indexOf(QStringLiteral("3390300900000000"));
        return i < 0 ? QStringLiteral("(no record of the item)")
                     : Valores(xml, QStringLiteral("BalanceteDespesa"), campo)[i];
    }
    TdmGerador2026& Gerador() { return GeradorComo<TdmGerador2026>(); }
    QString Escrito(const QString& arquivo) { return QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)); }
};

class Balancetes2026Run : public Balancetes2026, public ::testing::WithParamInterface<Remessa> {};

// A whole run of a month and of both year-end remittances with the six files
// chosen: the files as the court reads them, the status rows and the error
// log. The chamber's rows appear only in "14"; the other client's never.
TEST_P(Balancetes2026Run, WritesTheFilesOfTheCode)
{
    const Remessa& r = GetParam();
    PreparaBalancos();
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, kTodos);
    ASSERT_FALSE(gerador->GetParar());
    for (const QString& arquivo : kTodos) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(Escrito(arquivo), QString::fromLatin1(EsperadoBalanco(codigo, arquivo)));
    }
    EXPECT_EQ(Situacoes(), r.situacoes);
    std::vector<std::string> log = kLogLei;
    log.insert(log.end(), kLogAtivo.begin(), kLogAtivo.end());
    log.push_back(kLogDecreto);
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), log);
    // The account list belongs to the run.
    EXPECT_FALSE(Gerador().CdsBalanceteVerificacaoContaContabil.Active());
}

INSTANTIATE_TEST_SUITE_P(
    Gerador, Balancetes2026Run,
    ::testing::Values(Remessa{"03",
                              {"AlteracaoOrcamentaria.xml | i:0 | Mês 03 | i:6", "AtivoFinanceiro.xml | i:0 | Mês 03 | i:4",
                               "BalanceteReceita.xml | i:1 | Mês 03 | i:10", "BalanceteVerificacao.xml | i:1 | Mês 03 | i:7",
                               "BalanceteDespesa.xml | i:1 | Mês 03 | i:4", "AlteracaoLei.xml | i:0 | Mês 03 | i:4"}},
                      Remessa{"13",
                              {"AlteracaoOrcamentaria.xml | i:0 | 13ª Remessa | i:8",
                               "AtivoFinanceiro.xml | i:0 | 13ª Remessa | i:3", "BalanceteReceita.xml | i:1 | 13ª Remessa | i:10",
                               "BalanceteVerificacao.xml | i:1 | 13ª Remessa | i:18",
                               "BalanceteDespesa.xml | i:1 | 13ª Remessa | i:4", "AlteracaoLei.xml | i:0 | 13ª Remessa | i:5"}},
                      Remessa{"14",
                              {"AlteracaoOrcamentaria.xml | i:0 | 14ª Remessa | i:10",
                               "AtivoFinanceiro.xml | i:0 | 14ª Remessa | i:4", "BalanceteReceita.xml | i:1 | 14ª Remessa | i:11",
                               "BalanceteVerificacao.xml | i:1 | 14ª Remessa | i:14",
                               "BalanceteDespesa.xml | i:1 | 14ª Remessa | i:5", "AlteracaoLei.xml | i:0 | 14ª Remessa | i:6"}}),
    [](const ::testing::TestParamInfo<Remessa>& info) { return std::string("Codigo") + info.param.codigo; });

// Without the trial balance in the run the financial assets still keep the
// bank accounts whose court account the trial balance would list; the list
// is worked out without writing the trial balance's file.
TEST_F(Balancetes2026, FinancialAssetsWithoutTheTrialBalanceInTheRun)
{
    PreparaBalancos();
    Roda(QStringLiteral("03"), {kAtivo});
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{kAtivo});
    EXPECT_EQ(Escrito(kAtivo), QString::fromLatin1(EsperadoBalanco(QStringLiteral("03"), kAtivo)));
    EXPECT_EQ(Situacoes(), std::vector<std::string>{"AtivoFinanceiro.xml | i:0 | Mês 03 | i:4"});
    EXPECT_FALSE(Gerador().CdsBalanceteVerificacaoContaContabil.Active());

    // An account without values whose court account has no balance is left out.
    TearDown();
    PreparaBalancos(QStringLiteral("DELETE FROM CONDIA_TCE WHERE BALCO = '11311000000000000';"));
    Roda(QStringLiteral("03"), {kAtivo, kVerificacao});
    EXPECT_FALSE(Escrito(kAtivo).contains(QStringLiteral("<numeroContaCorrente>1002<")));
    EXPECT_TRUE(Escrito(kAtivo).contains(QStringLiteral("<numeroContaCorrente>123456<")));
}

// The trial balance and the financial assets show the wait window and close
// it on their way out; the trial balance's says it may take long.
TEST_F(Balancetes2026, LongBuildersShowTheWaitWindow)
{
    PreparaBalancos();
    PortaAguarde aguarde;
    Roda(QStringLiteral("03"), {kVerificacao, kAtivo});
    EXPECT_EQ(aguarde.aguardes, (QStringList{QStringLiteral("Aguarde\rPode Demorar!|0"), QStringLiteral("Aguarde...|99")}));
    EXPECT_EQ(aguarde.fechadas, 2);
    SetPortaGeracao(&porta);
}

// A run cancelled while the trial balance is being built leaves neither its
// file nor the financial assets', closes the wait window and the account list.
TEST_F(Balancetes2026, CancelledTrialBalanceLeavesNoFile)
{
    PreparaBalancos();
    PortaAguarde aguarde;
    aguarde.cancela = true;
    Roda(QStringLiteral("03"), {kVerificacao, kAtivo});
    EXPECT_EQ(aguarde.aguardes, QStringList{QStringLiteral("Aguarde\rPode Demorar!|0")});
    EXPECT_EQ(aguarde.fechadas, 1);
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList());
    EXPECT_FALSE(Gerador().CdsBalanceteVerificacaoContaContabil.Active());
    EXPECT_FALSE(QFile::exists(pastaExe + QStringLiteral("LOG_MIRVA.XML")));
    BaseDados::CancelaGeracao = false;
}

// January's opening balance is the opening entries alone; December counts the
// closing events in the movement whatever their kind.
TEST_F(Balancetes2026, OpeningOfJanuaryAndClosingEventsOfDecember)
{
    PreparaBalancos(QStringLiteral("INSERT INTO CONDIA_TCE (DB, BALCO, DATAE, UG, IE, DEBIT, CREDI) "
                                   "VALUES (1, '11111000000000000', '2026-01-20', 1, 10, 5.00, 0);"));
    Roda(QStringLiteral("01"), {kVerificacao});
    EXPECT_TRUE(Escrito(kVerificacao).contains(
        QStringLiteral("<contaContabil>11111000000000000</contaContabil>\r\n<saldoAnteriorContaDevedora>1000.00<"
                       "/saldoAnteriorContaDevedora>\r\n<saldoAnteriorContaCredora>0.00</saldoAnteriorContaCredora>\r\n"
                       "<movimentoContaDevedora>5.00</movimentoContaDevedora>")))
        << Escrito(kVerificacao).toStdString();
    Roda(QStringLiteral("12"), {kVerificacao});
    EXPECT_TRUE(Escrito(kVerificacao).contains(
        QStringLiteral("<contaContabil>52000000000000000</contaContabil>\r\n<saldoAnteriorContaDevedora>0.00<"
                       "/saldoAnteriorContaDevedora>\r\n<saldoAnteriorContaCredora>0.00</saldoAnteriorContaCredora>\r\n"
                       "<movimentoContaDevedora>50.50</movimentoContaDevedora>")))
        << Escrito(kVerificacao).toStdString();
}

// The first run that repairs the 18-digit cash account already lists it in
// the trial balance at its own level, with the balance of its journal line.
TEST_F(Balancetes2026, RepairedCashAccountIsInTheFirstRunsTrialBalance)
{
    PreparaBalancos(QStringLiteral("UPDATE CONDIA_TCE SET UG = 1, IE = 0, DEBIT = 1.00, CREDI = 0 "
                                   "WHERE BALCO = '111110210000000000';"));
    Roda(QStringLiteral("03"), {kVerificacao});
    EXPECT_TRUE(Escrito(kVerificacao).contains(
        QStringLiteral("<contaContabil>11111021000000000</contaContabil>\r\n<saldoAnteriorContaDevedora>1.00<"
                       "/saldoAnteriorContaDevedora>")))
        << Escrito(kVerificacao).toStdString();
    EXPECT_TRUE(Escrito(kVerificacao).contains(QStringLiteral("<numeroNivelConta>1</numeroNivelConta>")));
    EXPECT_EQ(Situacoes(), std::vector<std::string>{"BalanceteVerificacao.xml | i:1 | Mês 03 | i:8"});
}

// The revenue balance counts each budgeted deduction once, for the entity of
// the forecast line it names (every entity's at "14"), and takes a record's
// resource from the entity's newest line of its code; the year-end sums take
// a receipt or a commitment timed late on the year's last day into the
// period. The fixture's IPTU has two lines of the prefecture and one of the
// chamber, each with deductions of one kind; the IPTU debt a deduction of
// each entity, of two kinds; receipts and a commitment fall on 31 December at
// 23:30 (the other client's too).
TEST_F(Balancetes2026, BalancesKeepToTheEntityAndTheDay)
{
    struct Caso {
        const char* codigo;
        const char* registro; // the values that find the record, "element=value;..."
        int registros;        // records that hold them
        std::vector<std::pair<const char*, const char*>> valores;
    };
    const char* iptu = "idContaReceitaOrcamentaria=1112500100000000;tipoOperacaoReceita=101";
    const char* deducaoIptu = "idContaReceitaOrcamentaria=1112500100000000;tipoOperacaoReceita=103";
    const char* deducaoDivida = "idContaReceitaOrcamentaria=1112500201000000;tipoOperacaoReceita=103";
    const char* deducaoCamara = "idContaReceitaOrcamentaria=1112500201000000;tipoOperacaoReceita=105";
    const char* linha1 = "idUnidadeOrcamentaria=0201;idRubricaDespesa=3390300100000000";
    const Caso casos[] = {
        {"03", iptu, 1, {{"idRecursoVinculado", "16000001030001"}}},
        {"03", deducaoIptu, 1, {{"valorReceitaOrcadaInicial", "210.00"}}},
        {"13", iptu, 1,
         {{"valorReceitaOrcadaInicial", "1500.00"}, {"metaArrecadacaoBimestral", "1200.00"},
          {"valorReceitaRealizadaMensal", "1200.00"}, {"valorReceitaRealizadaAcumulada", "1200.00"},
          {"idRecursoVinculado", "16000001030001"}}},
        {"13", deducaoIptu, 1, {{"valorReceitaOrcadaInicial", "210.00"}, {"idRecursoVinculado", "16000001030001"}}},
        {"13", deducaoDivida, 1, {{"valorReceitaOrcadaInicial", "15.00"}}},
        {"13", deducaoCamara, 0, {}},
        {"14", iptu, 1,
         {{"valorReceitaOrcadaInicial", "2499.00"}, {"metaArrecadacaoBimestral", "2699.00"},
          {"valorReceitaRealizadaMensal", "2699.00"}, {"valorReceitaRealizadaAcumulada", "2699.00"},
          {"idRecursoVinculado", "16000001030001"}}},
        {"14", deducaoIptu, 1, {{"valorReceitaOrcadaInicial", "240.00"}}},
        {"14", deducaoDivida, 1, {{"valorReceitaOrcadaInicial", "15.00"}}},
        {"14", deducaoCamara, 1, {{"valorReceitaOrcadaInicial", "40.00"}}},
        {"13", linha1, 1, {{"valorEmpenhado", "2334.56"}}},
        {"14", linha1, 1, {{"valorEmpenhado", "2334.56"}}},
    };
    PreparaBalancos();
    for (const char* codigo : {"03", "13", "14"}) {
        Roda(QString::fromLatin1(codigo), {kReceita, kDespesa});
        ASSERT_FALSE(gerador->GetParar());
        for (const Caso& c : casos) {
            if (qstrcmp(c.codigo, codigo) != 0)
                continue;
            const QString registro = QString::fromLatin1(c.registro);
            const bool receita = registro.startsWith(QLatin1String("idConta"));
            SCOPED_TRACE(std::string(codigo) + ", " + c.registro);
            QStringList partes;
            for (const QString& parte : registro.split(QLatin1Char(';')))
                partes << QStringLiteral("<%1>%2<").arg(parte.section(QLatin1Char('='), 0, 0),
                                                        parte.section(QLatin1Char('='), 1));
            QStringList achados;
            const QString elemento = receita ? QStringLiteral("BalanceteReceita") : QStringLiteral("BalanceteDespesa");
            const QString xml = Escrito(receita ? kReceita : kDespesa);
            for (const QString& r : xml.split(QLatin1Char('<') + elemento + QLatin1Char('>'))) {
                bool todas = true;
                for (const QString& parte : partes)
                    todas = todas && r.contains(parte);
                if (todas)
                    achados << r;
            }
            ASSERT_EQ(achados.size(), c.registros);
            for (const auto& [nome, valor] : c.valores) {
                const QString abre = QStringLiteral("<%1>").arg(QLatin1String(nome));
                const QString achado = achados[0].section(abre, 1).section(QLatin1Char('<'), 0, 0);
                EXPECT_EQ(achado, QLatin1String(valor)) << nome;
            }
        }
    }
}

// The revenue balance's deduction records, one per account and operation
// kind of the entity's forecast deductions or of the lines its withheld
// entries were received on, the forecast and the realised columns alike of
// that kind alone (zero where it has none): the IPTU's "92" ("103") and,
// with the rows below, a "95" and a "97" ("105"); March's entries withheld
// from the IPTU on the fixture's "95" line, on a "92" line and on a "98"
// line, a kind no forecast names.
TEST_F(Balancetes2026, RevenueBalanceDeductionRecordsOneForEachKind)
{
    PreparaBalancos(QStringLiteral(
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
        "VALUES (1, 2, '1112.50.0.1.00.00.00.00', '9511.00.0.0.00.00.00.00', -5.00);"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
        "VALUES (1, 7011, '1112.50.0.1.00.00.00.00', '9711.00.0.0.00.00.00.00', -2.00);"
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 60, 1, '9211.25.0.1.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 61, 1, '9811.00.0.0.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (1, 360, 60, 2, 30.00, '2026-03-14');"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (1, 361, 61, 2, 4.00, '2026-03-15');"));
    Roda(QStringLiteral("03"), {kReceita});
    ASSERT_FALSE(gerador->GetParar());
    auto elemento = [](const QString& registro, const char* nome) {
        return registro.section(QStringLiteral("<%1>").arg(QLatin1String(nome)), 1).section(QLatin1Char('<'), 0, 0);
    };
    QStringList deducoes;
    const QStringList registros = Escrito(kReceita).split(QStringLiteral("<BalanceteReceita>")).mid(1);
    for (const QString& r : registros)
        if (elemento(r, "idContaReceitaOrcamentaria") == QLatin1String("1112500100000000") &&
            elemento(r, "tipoOperacaoReceita") != QLatin1String("101")) {
            QStringList valores{elemento(r, "tipoOperacaoReceita")};
            for (const char* nome : {"valorReceitaOrcadaInicial", "valorReceitaOrcadaAtualizada", "metaArrecadacaoBimestral",
                                     "valorReceitaRealizadaMensal", "valorReceitaRealizadaAcumulada"})
                valores << elemento(r, nome);
            deducoes << valores.join(QLatin1Char(' '));
        }
    deducoes.sort();
    EXPECT_EQ(deducoes, (QStringList{
                            QStringLiteral("103 210.00 210.00 -30.00 -30.00 -30.00"),
                            QStringLiteral("105 7.00 7.00 20.00 20.00 20.00"),
                            QStringLiteral("108 0.00 0.00 -4.00 -4.00 -4.00"),
                        }));
    EXPECT_EQ(SinteticaMenosAnaliticas(registros, QStringLiteral("111250"), "valorReceitaRealizadaAcumulada"), 0);
}

// The updated appropriation of a line whose key has an empty part still
// finds the line's own changes.
TEST_F(Balancetes2026, UpdatedAppropriationOfALineWithAnEmptyKeyPart)
{
    PreparaBalancos(QStringLiteral(
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, EXTRA, "
        "DOTAC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 20, 1, NULL, '02', '01', '04', '122', '0001', '2001', 'N', 80, '3', '3', '90', '30', '09', NULL, "
        "'500', NULL, '01', '0001');"
        "INSERT INTO DESALD (DB, NLANC, DECRETO, FICHA, IE, VALOR, DTLAN) VALUES (1, 20, 10, 20, 4, 7.00, '2026-03-05');"));
    Roda(QStringLiteral("03"), {kDespesa});
    std::vector<TValue> chave = {qint64(1), TValue(), QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("04"),
                                 QStringLiteral("122"), QStringLiteral("0001"), QStringLiteral("2001"), QStringLiteral("3"),
                                 QStringLiteral("3"), QStringLiteral("90"), QStringLiteral("30"), QStringLiteral("09"),
                                 TValue(), QStringLiteral("500"), QStringLiteral("0000"), QStringLiteral("01"),
                                 QStringLiteral("0001")};
    EXPECT_EQ(DumpValue(Gerador().CalculaDotacaoAtualizadaFonte(chave)), "c:87.0000");
    // A key that matches no line gives nothing, which the file writes as zero.
    chave[0] = qint64(9);
    EXPECT_TRUE(Gerador().CalculaDotacaoAtualizadaFonte(chave).isNull());
}

// A line whose resource code lacks a part keeps its figures but goes out
// without a resource: the problem names the line and the part, and stops the
// file from passing as sound.
TEST_F(Balancetes2026, LineWithAnIncompleteResourceCodeIsLogged)
{
    struct Caso {
        const char* foninduso;
        const char* fongrupo;
        const char* faltam;
    };
    const Caso casos[] = {
        {"NULL", "'500'", "FONINDUSO"},
        {"'1'", "NULL", "FONGRUPO"},
        {"NULL", "NULL", "FONINDUSO, FONGRUPO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.faltam);
        PreparaBalancos(QStringLiteral(
            "INSERT INTO DESDIS (DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
            "EXTRA, DOTAC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, "
            "VINCODIGO) VALUES (1, 20, 1, '1', '02', '01', '04', '122', '0001', '2001', 'N', 80, '3', '3', '90', '30', "
            "'09', %1, %2, NULL, '01', '0001');"
            "INSERT INTO DESALD (DB, NLANC, DECRETO, FICHA, IE, VALOR, DTLAN) "
            "VALUES (1, 20, 10, 20, 4, 7.00, '2026-03-05');")
                            .arg(QLatin1String(c.foninduso), QLatin1String(c.fongrupo)));
        Roda(QStringLiteral("03"), {kDespesa});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(CampoDosCasos(QStringLiteral("idRecursoVinculado")), QString());
        EXPECT_EQ(CampoDosCasos(QStringLiteral("dotacaoAtualizada")), QStringLiteral("87.00"));
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")),
                  std::vector<std::string>{std::string("'BalanceteDespesa.xml' | 'Impeditivo' | 'Recurso Vinculado da "
                                                       "Ficha 20 incompleto (") +
                                           c.faltam +
                                           " não informado)!!!' | 'Entre no Módulo Orçamento, altere a Ficha de "
                                           "Despesa e informe a Fonte de Recurso completa!'"});
        ASSERT_EQ(Situacoes().size(), 1u);
        EXPECT_EQ(Situacoes()[0].substr(0, 27), "BalanceteDespesa.xml | i:0 ");
        TearDown();
    }
}

// A group of lines whose numbers, listed, run longer than the column that
// names them in the problem's text still gives its record and its problem
// (the text names the group's first lines) instead of stopping the run with
// a database error.
TEST_F(Balancetes2026, GroupOfManyLinesWithAnIncompleteResourceCode)
{
    PreparaBalancos(QStringLiteral(
        "SET TERM ^ ;"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 300) DO BEGIN "
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
        "EXTRA, DOTAC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, "
        "VINCODIGO) VALUES (1, 10000 + :I, 1, '1', '02', '01', '04', '122', '0001', '2001', 'N', 80, '3', '3', '90', "
        "'30', '09', NULL, '500', NULL, '01', '0001'); I = I + 1; END END^"
        "SET TERM ; ^"));
    Roda(QStringLiteral("03"), {kDespesa});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(CampoDosCasos(QStringLiteral("dotacaoAtualizada")), QStringLiteral("24000.00"));
    const std::vector<std::string> log = LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
    ASSERT_EQ(log.size(), 1u);
    const std::string inicio = "'BalanceteDespesa.xml' | 'Impeditivo' | 'Recurso Vinculado da Ficha 10000, 10001, ";
    EXPECT_EQ(log[0].substr(0, inicio.size()), inicio);
    EXPECT_EQ(Situacoes()[0].substr(0, 27), "BalanceteDespesa.xml | i:0 ");
}

namespace {
// A chart deeper than the golden one and a journal over the whole year, on
// both clients: a branch of seven levels, accounts at levels 10 and 11, an
// account row listed twice, accounts without entries, opening entries of
// kinds 0 and 1, kinds 31 to 34 and a closing event, the chamber's entries
// and the other client's own chart and journal. Amounts of four places: a
// month's debits of two accounts of one parent each round to no cent, their
// sum to one.
const char* const kPlanoProfundo = R"SQL(
INSERT INTO CONPLA_TCE (DB, BALCO, TITCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, GRUPO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11)
SELECT C.DB, C.BALCO, C.TITCO, C.TIPO, C.D_C, C.ISF, C.GRUPO,
  C.N1, COALESCE(C.N2, C.BALCO), COALESCE(C.N3, C.BALCO), COALESCE(C.N4, C.BALCO), COALESCE(C.N5, C.BALCO),
  COALESCE(C.N6, C.BALCO), COALESCE(C.N7, C.BALCO), COALESCE(C.N8, C.BALCO), COALESCE(C.N9, C.BALCO),
  COALESCE(C.N10, C.BALCO), C.BALCO
FROM (
  SELECT D.DB, D.BALCO, D.TITCO, D.TIPO, D.D_C, D.ISF, D.GRUPO, D.N1, D.N2, D.N3, D.N4, D.N5, D.N6, D.N7,
    IIF(D.N10 IS NULL, NULL, D.N7) AS N8, IIF(D.N10 IS NULL, NULL, D.N7) AS N9, D.N10
  FROM (
    SELECT DB, CAST('30000000000000000' AS VARCHAR(20)) AS BALCO, CAST('VPD' AS VARCHAR(90)) AS TITCO,
      CAST('S' AS VARCHAR(1)) AS TIPO, CAST('D' AS VARCHAR(1)) AS D_C, CAST(NULL AS VARCHAR(1)) AS ISF,
      CAST(NULL AS VARCHAR(1)) AS GRUPO, CAST('30000000000000000' AS VARCHAR(20)) AS N1,
      CAST(NULL AS VARCHAR(20)) AS N2, CAST(NULL AS VARCHAR(20)) AS N3, CAST(NULL AS VARCHAR(20)) AS N4,
      CAST(NULL AS VARCHAR(20)) AS N5, CAST(NULL AS VARCHAR(20)) AS N6, CAST(NULL AS VARCHAR(20)) AS N7,
      CAST(NULL AS VARCHAR(20)) AS N10 FROM CADCLI
    UNION ALL SELECT DB, '31000000000000000', 'PESSOAL', 'S', 'D', NULL, NULL, '30000000000000000', '31000000000000000', NULL, NULL, NULL, NULL, NULL, NULL FROM CADCLI
    UNION ALL SELECT DB, '31100000000000000', 'REMUNERAÇÃO', 'S', 'D', NULL, NULL, '30000000000000000', '31000000000000000', '31100000000000000', NULL, NULL, NULL, NULL, NULL FROM CADCLI
    UNION ALL SELECT DB, '31110000000000000', 'PESSOAL CIVIL', 'S', 'D', NULL, NULL, '30000000000000000', '31000000000000000', '31100000000000000', '31110000000000000', NULL, NULL, NULL, NULL FROM CADCLI
    UNION ALL SELECT DB, '31111000000000000', 'VENCIMENTOS', 'S', 'D', NULL, NULL, '30000000000000000', '31000000000000000', '31100000000000000', '31110000000000000', '31111000000000000', NULL, NULL, NULL FROM CADCLI
    UNION ALL SELECT DB, '31111010000000000', 'SALÁRIOS', 'S', 'D', NULL, NULL, '30000000000000000', '31000000000000000', '31100000000000000', '31110000000000000', '31111000000000000', '31111010000000000', NULL, NULL FROM CADCLI
    UNION ALL SELECT DB, '31111010100000000', 'SALÁRIO BASE', 'A', 'D', 'N', 'P', '30000000000000000', '31000000000000000', '31100000000000000', '31110000000000000', '31111000000000000', '31111010000000000', '31111010100000000', NULL FROM CADCLI
    UNION ALL SELECT DB, '31111010200000000', 'HORAS EXTRAS', 'A', 'D', 'N', 'P', '30000000000000000', '31000000000000000', '31100000000000000', '31110000000000000', '31111000000000000', '31111010000000000', '31111010200000000', NULL FROM CADCLI
    UNION ALL SELECT DB, '31111020000000000', 'GRATIFICAÇÕES', 'A', 'D', 'N', 'P', '30000000000000000', '31000000000000000', '31100000000000000', '31110000000000000', '31111000000000000', '31111020000000000', NULL, NULL FROM CADCLI
    UNION ALL SELECT DB, '31112000000000000', 'SEM MOVIMENTO', 'A', 'D', 'N', 'P', '30000000000000000', '31000000000000000', '31100000000000000', '31110000000000000', '31112000000000000', NULL, NULL, NULL FROM CADCLI
    UNION ALL SELECT DB, '11111000000000020', 'CONTA DE NÍVEL DEZ', 'A', 'D', 'F', 'P', '10000000000000000', '11000000000000000', '11111000000000000', '11111000000000000', '11111000000000000', '11111000000000000', '11111000000000000', '11111000000000020' FROM CADCLI
  ) D
) C;
INSERT INTO CONPLA_TCE (DB, BALCO, TITCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, GRUPO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11)
SELECT DB, BALCO, TITCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, GRUPO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11
FROM CONPLA_TCE WHERE DB = 1 AND BALCO = '31111020000000000';
INSERT INTO CONPLA_TCE (DB, BALCO, TITCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, GRUPO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11)
SELECT 2, BALCO, TITCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, GRUPO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11
FROM CONPLA_TCE WHERE DB = 1 AND BALCO IN ('10000000000000000', '11000000000000000', '20000000000000000', '21000000000000000');
INSERT INTO CONDIA_TCE (SEQUENCIA, DB, BALCO, DATAE, UG, IE, EVENTO, DEBIT, CREDI)
SELECT 3000 + M.N * 20 + C.N * 4 + L.N, D.DB, L.BALCO, DATEADD(MONTH, M.N - 1, DATE '2026-01-05' + C.N),
  IIF(C.N = 3, 2, 1), IIF(M.N = 1 AND C.N = 0, L.N, IIF(M.N = 12, 31 + C.N, 10 + C.N)),
  IIF(M.N = 12 AND C.N = 2, '8.13-23', '1.3.1-01'),
  IIF(L.N = 1, 0, M.N * 10 + C.N + D.DB + IIF(L.N = 2, 0.0008, 0.0015)), IIF(L.N = 1, (M.N * 10 + C.N + D.DB) * 3 + 0.0045, 0)
FROM (SELECT DB FROM CADCLI) D
CROSS JOIN (SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE
            UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 12 FROM RDB$DATABASE) M
CROSS JOIN (SELECT 0 AS N FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE
            UNION ALL SELECT 3 FROM RDB$DATABASE) C
CROSS JOIN (SELECT 0 AS N, CAST('31111010100000000' AS VARCHAR(20)) AS BALCO FROM RDB$DATABASE
            UNION ALL SELECT 1, '21000000000000000' FROM RDB$DATABASE
            UNION ALL SELECT 2, '31111020000000000' FROM RDB$DATABASE
            UNION ALL SELECT 3, '11111000000000020' FROM RDB$DATABASE) L;
)SQL";

// The trial balance's statements read level by level, as the reference
// query gives them: pass, account columns and the six sums.
std::vector<std::string> LinhasPorNivel(TdmGerador2026& g, TDM& dm, bool anual)
{
    const char* const colunas[] = {"CODCONTABALANCETE", "DESCRICAO", "NUMNIVELCONTA", "TIPONIVELCONTA",
                                   "D_C", "IDENTIFICADOR_SUP_FINAN", "SISTEMACONTABIL"};
    const char* const somas[] = {"SALDOANTCONTADEVEDORA", "SALDOANTCONTACREDORA", "MOVCONTADEVEDORA",
                                 "MOVCONTACREDORA", "SALDOATUALCONTADEVEDORA", "SALDOATUALCONTACREDORA"};
    std::vector<std::string> linhas;
    for (int passe = 1; passe <= (anual ? 2 : 1); ++passe) {
        for (const TConsultaArquivo& c : g.ConsultasBalancetePorNivel(passe)) {
            TFDQuery q(&dm.Conexao);
            q.SetSQL(c.texto);
            for (const auto& [nome, valor] : c.params)
                q.ParamByName(nome).SetValue(valor);
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                std::string linha = std::to_string(passe);
                for (const char* nome : colunas)
                    linha += " | " + q.FieldByName(QString::fromLatin1(nome)).AsString().toStdString();
                bool zerado = true;
                for (const char* nome : somas) {
                    const Currency v = q.FieldByName(QString::fromLatin1(nome)).AsCurrency();
                    zerado = zerado && v == Currency();
                    linha += " | " + v.toString(4).toStdString();
                }
                if (!zerado)
                    linhas.push_back(linha);
            }
        }
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

std::vector<std::string> LinhasDeUmaLeitura(TdmGerador2026& g)
{
    std::vector<std::string> linhas;
    for (const TdmGerador2026::TLinhaBalancete& l : g.LinhasBalanceteVerificacao()) {
        std::string linha = std::to_string(l.passe);
        for (const TValue& v : l.conta)
            linha += " | " + v.toString().toStdString();
        for (Currency v : l.somas)
            linha += " | " + v.toString(4).toStdString();
        linhas.push_back(linha);
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}
} // namespace

class Balancetes2026UmaLeitura : public Balancetes2026, public ::testing::WithParamInterface<bool> {};

// The journal read once and rolled up the chart gives, for every code and
// each client, the very statements the level-by-level query gives: the same
// accounts at the same levels with the same sums.
TEST_P(Balancetes2026UmaLeitura, GivesTheStatementsOfTheLevelByLevelQuery)
{
    PreparaBalancos(QString::fromUtf8(kPlanoProfundo), GetParam());
    struct Caso {
        const char* codigo;
        int cliente;
    };
    const Caso casos[] = {{"01", 1}, {"03", 1}, {"12", 1}, {"13", 1}, {"14", 1}, {"03", 2}, {"13", 2}, {"14", 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " client " + std::to_string(c.cliente));
        dm->CadCli->refreshConnection(c.cliente);
        TdmGerador2026& g = Gerador();
        const QString codigo = QString::fromLatin1(c.codigo);
        g.SetReferencia(codigo);
        g.SetAno(QStringLiteral("2026"));
        g.SetEntidade(QStringLiteral("1"));
        g.definePeriodo(codigo);
        const bool anual = codigo.toInt() >= 13;
        const std::vector<std::string> esperadas = LinhasPorNivel(g, *dm, anual);
        const std::vector<std::string> lidas = LinhasDeUmaLeitura(g);
        EXPECT_EQ(lidas, esperadas);
        // Not a comparison of two empty lists: every level of the deep
        // branch is there, and the accounts of levels 10 and 11 (which reports 10).
        std::set<std::string> niveis;
        for (const std::string& l : lidas)
            niveis.insert(QString::fromStdString(l).section(QStringLiteral(" | "), 3, 3).toStdString());
        EXPECT_EQ(niveis, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7", "10"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Gerador, Balancetes2026UmaLeitura, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "ViaServidor" : "Embutido"; });

class Balancetes2026Demo : public GeradorFixture {
protected:
    Balancetes2026Demo() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/demo-data.sql") {}
};

// The demo database carries what these files need: a month and the first
// year-end remittance write each of them with records.
TEST_F(Balancetes2026Demo, WritesTheFiles)
{
    Prepara();
    for (const char* codigo : {"03", "13"}) {
        SCOPED_TRACE(codigo);
        Roda(QString::fromLatin1(codigo), kTodos);
        ASSERT_FALSE(gerador->GetParar());
        TClientDataSet& situacao = gerador->GetCdsGerando();
        ASSERT_EQ(situacao.RecordCount(), kTodos.size());
        for (situacao.First(); !situacao.Eof(); situacao.Next())
            EXPECT_GT(situacao.FieldByName(QStringLiteral("REGISTROS")).AsInteger(), 0)
                << situacao.FieldByName(QStringLiteral("ARQUIVO")).AsString().toStdString();
    }
}
