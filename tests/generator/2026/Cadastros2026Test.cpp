// The register, budget-law, multi-year plan, fiscal goals, agreement, debt
// and fixed assets files, on the fixture of two clients.
#include "Esperados2026.h"
#include "GeradorFixture.h"
#include "uDm_Gerador2026.h"

#include "DataPacket.h"
#include "Intercept.Tclientdataset.h"

#include <optional>

namespace {
const QString kContaReceita = QStringLiteral("ContaReceitaOrcamentaria.xml");
const QString kRecurso = QStringLiteral("RecursoVinculado.xml");
const QString kCredor = QStringLiteral("Credor.xml");
const QString kDepartamento = QStringLiteral("Departamento.xml");
const QString kLei = QStringLiteral("LeiOrcamentaria.xml");
const QString kLoaReceita = QStringLiteral("LoaReceita.xml");
const QString kLoaDespesa = QStringLiteral("LoaDespesa.xml");
const QString kPpa = QStringLiteral("Ppa.xml");
const QString kObjetivo = QStringLiteral("ObjetivoPPA.xml");
const QString kIndicadorPrevisto = QStringLiteral("IndicadorPrevistoPPA.xml");
const QString kMetasAlcancadas = QStringLiteral("MetasAlcancadasPPA.xml");
const QString kIndicadorAlcancado = QStringLiteral("IndicadorAlcancadoPPA.xml");
const QString kConvenio = QStringLiteral("Convenio.xml");
const QString kDivida = QStringLiteral("DividaConsolidada.xml");
const QString kPrecatorio = QStringLiteral("Precatorio.xml");
const QString kBens = QStringLiteral("BemAtivoImobilizado.xml");


// The records of a written file (each the text between its element's tags)
// that hold every one of `partes`.
QStringList Registros(const QString& xml, const QString& elemento, const QStringList& partes)
{
    QStringList achados;
    const QStringList registros = xml.split(QLatin1Char('<') + elemento + QLatin1Char('>'));
    for (qsizetype i = 1; i < registros.size(); ++i) {
        bool todas = true;
        for (const QString& parte : partes)
            todas = todas && registros[i].contains(parte);
        if (todas)
            achados << registros[i];
    }
    return achados;
}

const std::string kReceitaVazia =
    "'ContaReceitaOrcamentaria.xml' | 'Impeditivo' | 'Código da Receitas OUTRAS RECEITAS SEM ORIGEM não pode ser "
    "vazio!!!' | 'Acesse o Menu Parametros, Opção Receitas de Dedução e efetue o relacionamento.'";
const std::string kCorrecaoFornecedor =
    " | 'Entre no Módulo Contas, clique no menu Cadastros Auxiliares > 3 - \"Fornecedores\" e efetue o acerto.'";
const std::vector<std::string> kFornecedores = {
    "'Credor.xml' | 'Impeditivo' | 'CNPJ do Fornecedor PAPELARIA BETA (Cod:3) Inválido!!!'" + kCorrecaoFornecedor,
    "'Credor.xml' | 'Impeditivo' | 'CPF/CNPJ do Fornecedor FORNECEDOR SEM CNPJ (Cod:4) não pode ser vazio!!!'" +
        kCorrecaoFornecedor,
    "'Credor.xml' | 'Impeditivo' | 'CPF/CNPJ do Fornecedor OUTRO SEM CNPJ (Cod:5) não pode ser vazio!!!'" +
        kCorrecaoFornecedor,
    "'Credor.xml' | 'Impeditivo' | 'CPF do Fornecedor MARIA SOUZA (Cod:6) Inválido!!!'" + kCorrecaoFornecedor,
};
const std::string kCorrecaoLdo =
    " | 'Entre no Módulo PPA/LDO, em \"Programas LDO\" acesse \"Lei LDO\"> Preencha os Campo Necessários!'";
const std::string kCorrecaoPpa =
    " | 'Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse \"Lei do PPA\"> Preencha os Campo Necessários!'";
const std::string kPublicacaoLdo =
    "'LeiOrcamentaria.xml' | 'Impeditivo' | 'O Campo Data de Publicação LDO não foi preenchido corretamente!, "
    "Inválido!!!'" + kCorrecaoLdo;

// Units whose entity is missing or unknown: their assets are written, each
// unit with its problem.
const std::string kSemPoder =
    "'BemAtivoImobilizado.xml' | 'Impeditivo' | 'CAMPO PODER DA UNIDADE DO PATRIMONIO NÃO INFORMADO (UNIDADE: ";
const std::string kCorrecaoUnidade = " | 'CORRIJA NO MÓDULO PATRIMONIO, TABELAS, UNIDADES'";

struct Remessa {
    const char* codigo;
    QStringList arquivos;
    std::vector<std::string> situacoes; // newest file on top
    std::vector<std::string> log;
};

std::vector<std::string> Junta(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

// A generator of the 2026 layout on the fixture of two clients, or on the demo database.
class Fixture2026 : public GeradorFixture {
protected:
    explicit Fixture2026(const char* dados = MIRVA_FIXTURES_DIR "/gerador2026/dados.sql")
        : GeradorFixture(&TdmGerador2026::New, "2026", dados)
    {
    }
};

class Cadastros2026Run : public Fixture2026, public ::testing::WithParamInterface<Remessa> {};

// A whole run of each kind of remittance with the register and budget-law
// files of its code: the files byte for byte, the status rows and the error
// log. Rows of the second client never appear.
TEST_P(Cadastros2026Run, WritesTheFilesOfTheCode)
{
    const Remessa& r = GetParam();
    Prepara();
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, r.arquivos);
    ASSERT_FALSE(gerador->GetParar());

    QStringList esperados = r.arquivos;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    for (const QString& arquivo : r.arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)),
                  QString::fromLatin1(Esperado(codigo, arquivo)));
    }
    EXPECT_EQ(Situacoes(), r.situacoes);
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), r.log);
}

INSTANTIATE_TEST_SUITE_P(
    Gerador, Cadastros2026Run,
    ::testing::Values(
        Remessa{"00",
                {kContaReceita, kRecurso, kLei, kLoaReceita, kLoaDespesa, kPpa, kObjetivo, kIndicadorPrevisto},
                {"IndicadorPrevistoPPA.xml | i:1 | Orçamento | i:1", "ObjetivoPPA.xml | i:4 | Orçamento | i:3",
                 "Ppa.xml | i:0 | Orçamento | i:2", "LoaDespesa.xml | i:1 | Orçamento | i:2", "LoaReceita.xml | i:1 | Orçamento | i:8",
                 "LeiOrcamentaria.xml | i:0 | Orçamento | i:1", "RecursoVinculado.xml | i:1 | Relacional | i:7",
                 "ContaReceitaOrcamentaria.xml | i:0 | Relacional | i:8"},
                {kReceitaVazia, kPublicacaoLdo,
                 "'Ppa.xml' | 'Impeditivo' | 'Programa: 0004 ProjetoAtiv: 3001 - Se o Campo \"Meta\" para o Ano 2 for "
                 "Igual a Zero ou Vázio, Não poderá haver Valor no Campo \"Valor\" para o ano 2!, Inválido!!!' | 'Entre no "
                 "Módulo PPA/LDO, em \"Programas PPA\" acesse \"Programas\"> Preencha os Campo Necessários!'",
                 "'ObjetivoPPA.xml' | 'Indicativo' | 'Objetivo do Programa 0002 vazio!!!' | 'Entre no Módulo PPA/LDO, "
                 "clique no Menu Tabelas Auxiliares > 05 - Programas.'"}},
        Remessa{"03",
                {kContaReceita, kRecurso, kCredor, kConvenio, kDivida, kPrecatorio},
                {"Credor.xml | i:0 | Mês 03 | i:5", "Precatorio.xml | i:1 | Mês 03 | i:2",
                 "DividaConsolidada.xml | i:1 | Mês 03 | i:2", "Convenio.xml | i:1 | Mês 03 | i:3",
                 "RecursoVinculado.xml | i:1 | Relacional | i:5",
                 "ContaReceitaOrcamentaria.xml | i:0 | Relacional | i:8"},
                Junta({kReceitaVazia}, kFornecedores)},
        Remessa{"13",
                {kContaReceita, kRecurso, kCredor, kDepartamento, kMetasAlcancadas, kConvenio, kBens},
                {"MetasAlcancadasPPA.xml | i:1 | 13ª Remessa | i:3", "BemAtivoImobilizado.xml | i:1 | 13ª Remessa | i:2", "Departamento.xml | i:1 | 13ª Remessa | i:1",
                 "Credor.xml | i:0 | 13ª Remessa | i:6", "Convenio.xml | i:1 | 13ª Remessa | i:1",
                 "RecursoVinculado.xml | i:1 | 13ª Remessa | i:8", "ContaReceitaOrcamentaria.xml | i:0 | 13ª Remessa | i:8"},
                Junta({kReceitaVazia}, kFornecedores)},
        Remessa{"14",
                {kContaReceita, kRecurso, kCredor, kDepartamento, kMetasAlcancadas, kIndicadorAlcancado, kBens},
                {"IndicadorAlcancadoPPA.xml | i:1 | 14ª Remessa | i:1", "MetasAlcancadasPPA.xml | i:1 | 14ª Remessa | i:3",
                 "BemAtivoImobilizado.xml | i:0 | 14ª Remessa | i:5",
                 "Departamento.xml | i:1 | 14ª Remessa | i:4", "Credor.xml | i:0 | 14ª Remessa | i:7",
                 "RecursoVinculado.xml | i:1 | 14ª Remessa | i:11",
                 "ContaReceitaOrcamentaria.xml | i:0 | 14ª Remessa | i:8"},
                Junta(Junta({kReceitaVazia}, kFornecedores),
                      {kSemPoder + "8000)'" + kCorrecaoUnidade,
                       "'BemAtivoImobilizado.xml' | 'Impeditivo' | 'CAMPO ORGÃO/UNIDADE DA UNIDADE DO PATRIMONIO NÃO "
                       "INFORMADO (UNIDADE: 2)'" + kCorrecaoUnidade,
                       kSemPoder + "8001)'" + kCorrecaoUnidade})}),
    [](const ::testing::TestParamInfo<Remessa>& info) { return std::string("Codigo") + info.param.codigo; });

class Cadastros2026 : public Fixture2026 {};

class Demo2026 : public Fixture2026 {
protected:
    Demo2026() : Fixture2026(MIRVA_FIXTURES_DIR "/demo-data.sql") {}
};

// The account of revenue from earlier years is added only for an entity that
// collects revenue and only when the client's plan lacks it.
TEST_F(Cadastros2026, AccountOfEarlierYearsRevenue)
{
    struct Caso {
        const char* nome;
        QString sql;
        bool acrescenta;
    };
    const Caso casos[] = {
        {"plan without it", QString(), true},
        {"entity of kind 2", QStringLiteral("UPDATE TABEMPRESA SET TIPO = 2 WHERE DB = 1 AND EMPRESA = 1;"), false},
        {"plan with it", QStringLiteral("INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO, VALIDO) "
                                        "VALUES (1, '9900.00.0.0.00.00.00.00', 'ANTERIORES', 2, 'S', 'N');"),
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara(c.sql);
        Roda(QStringLiteral("03"), {kContaReceita});
        const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kContaReceita));
        EXPECT_EQ(xml.contains(QStringLiteral("<idContaReceitaOrcamentaria>9900000000000000<")), c.acrescenta);
        TearDown();
    }
}

// Without a plan law the record is still written, with its law fields empty
// and a problem for each missing date.
TEST_F(Cadastros2026, BudgetLawsWithoutAPlanLaw)
{
    Prepara(QStringLiteral("DELETE FROM PPA_CADASTRO WHERE DB = 1 AND MODULO = 'PPA';"
                           "UPDATE PARAMORC SET DTPUBLICACAO = NULL WHERE DB = 1;"));
    Roda(QStringLiteral("00"), {kLei});
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kLei));
    for (const char* vazio : {"<numeroLeiPpa></numeroLeiPpa>", "<dataLeiPpa></dataLeiPpa>",
                              "<dataPublicacaoLoa></dataPublicacaoLoa>", "<dataPublicacaoLeiPpa></dataPublicacaoLeiPpa>"})
        EXPECT_TRUE(xml.contains(QLatin1String(vazio))) << vazio;
    const std::string loa =
        " | 'Entre no Módulo Orçamento, em \"Parâmetros\" acesse \"Orçamentário\"> Preencha os Campo Necessários!'";
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")),
              (std::vector<std::string>{
                  "'LeiOrcamentaria.xml' | 'Impeditivo' | 'O Campo Data Lei PPA não foi preenchido corretamente!, "
                  "Inválido!!!'" + kCorrecaoPpa,
                  kPublicacaoLdo,
                  "'LeiOrcamentaria.xml' | 'Impeditivo' | 'O Campo Data de Publicação LOA não foi preenchido "
                  "corretamente!, Inválido!!!'" + loa,
                  "'LeiOrcamentaria.xml' | 'Impeditivo' | 'O Campo Data de Publicação da Lei PPA não foi preenchido "
                  "corretamente!, Inválido!!!'" + kCorrecaoPpa,
              }));
}

// From level 8 on the deductions are taken off the code's own budget only:
// a sibling that shares the first fifteen characters keeps its deductions.
TEST_F(Cadastros2026, BudgetedRevenueDeductsEachCodesOwnDeductions)
{
    Prepara(QStringLiteral(
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO, VALIDO, IMPORTADO, CODRE_ORIGEM) "
        "VALUES (1, '1112.50.0.2.01.01.00.00', 'IPTU DA SEDE', 9, 'A', 'S', 'N', '1112.50.0.0.00.00.00.00');"
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO, VALIDO, IMPORTADO, CODRE_ORIGEM) "
        "VALUES (1, '1112.50.0.2.01.02.00.00', 'IPTU DOS DISTRITOS', 9, 'A', 'S', 'N', '1112.50.0.0.00.00.00.00');"
        "INSERT INTO RECORC (DB, FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 9, 1, '1112.50.0.2.01.01.00.00', 300.00);"
        "INSERT INTO RECORC (DB, FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 10, 1, '1112.50.0.2.01.02.00.00', 400.00);"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
        "VALUES (1, 10, '1112.50.0.2.01.02.00.00', '9511.00.0.0.00.00.00.00', -40.00);"));
    Roda(QStringLiteral("00"), {kLoaReceita});
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kLoaReceita));
    // The budgeted value of the record of that account and operation.
    auto valor = [&](const char* conta, const char* operacao) {
        const QStringList r = Registros(
            xml, QStringLiteral("LoaReceita"),
            {QStringLiteral("<idContaReceitaOrcamentaria>%1<").arg(QLatin1String(conta)),
             QStringLiteral("<tipoOperacaoReceita>%1<").arg(QLatin1String(operacao))});
        if (r.size() != 1)
            return QStringLiteral("%1 records").arg(r.size());
        return r[0].section(QStringLiteral("<valorReceitaOrcada>"), 1).section(QLatin1Char('<'), 0, 0);
    };
    EXPECT_EQ(valor("1112500201010000", "101"), QStringLiteral("300.00"));
    EXPECT_EQ(valor("1112500201020000", "101"), QStringLiteral("440.00"));
    EXPECT_EQ(valor("1112500201020000", "105"), QStringLiteral("40.00"));
}

// The budgeted revenue of one entity: each deduction is of the entity of the
// forecast line it names and counts once, whichever entities and lines
// budget its code; a record's resource is the entity's newest line of its
// code. The fixture's IPTU has two lines of the prefecture and one of the
// chamber, each with deductions; the IPTU debt a chamber's line with a
// deduction of a kind of its own; the IPTU fines a line of each entity, the
// chamber's first; client 2 repeats the IPTU with larger values.
TEST_F(Cadastros2026, BudgetedRevenueKeepsToTheEntitysForecastLines)
{
    struct Caso {
        const char* entidade;
        const char* conta;
        const char* operacao;
        const char* valor;   // valorReceitaOrcada, or "0 records"
        const char* recurso; // idRecursoVinculado
    };
    const Caso casos[] = {
        {"1", "1112500100000000", "101", "1500.00", "16000001030001"},
        {"1", "1112500100000000", "103", "210.00", "16000001030001"},
        {"1", "1112500201000000", "101", "115.00", "15000002000000"},
        {"1", "1112500201000000", "103", "15.00", "15000002000000"},
        {"1", "1112500201000000", "105", "0 records", ""},
        {"1", "1112500300000000", "104", "50.00", "15000002000000"},
        {"2", "1112500100000000", "101", "999.00", "25000000000000"},
        {"2", "1112500100000000", "103", "30.00", "25000000000000"},
        {"2", "1112500201000000", "101", "540.00", "25000000000000"},
        {"2", "1112500201000000", "103", "0 records", ""},
        {"2", "1112500201000000", "105", "40.00", "25000000000000"},
    };
    Prepara();
    for (const char* entidade : {"1", "2"}) {
        Roda(QStringLiteral("00"), {kLoaReceita}, QString::fromLatin1(entidade));
        ASSERT_FALSE(gerador->GetParar());
        const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kLoaReceita));
        for (const Caso& c : casos) {
            if (qstrcmp(c.entidade, entidade) != 0)
                continue;
            SCOPED_TRACE(std::string("entity ") + entidade + ", " + c.conta + "/" + c.operacao);
            const QStringList r = Registros(
                xml, QStringLiteral("LoaReceita"),
                {QStringLiteral("<idContaReceitaOrcamentaria>%1<").arg(QLatin1String(c.conta)),
                 QStringLiteral("<tipoOperacaoReceita>%1<").arg(QLatin1String(c.operacao))});
            if (r.size() != 1) {
                EXPECT_EQ(QStringLiteral("%1 records").arg(r.size()), QLatin1String(c.valor));
                continue;
            }
            EXPECT_EQ(r[0].section(QStringLiteral("<valorReceitaOrcada>"), 1).section(QLatin1Char('<'), 0, 0),
                      QLatin1String(c.valor));
            EXPECT_EQ(r[0].section(QStringLiteral("<idRecursoVinculado>"), 1).section(QLatin1Char('<'), 0, 0),
                      QLatin1String(c.recurso));
        }
    }
}

// The budget law's number, dates and percentage come from one parameter row:
// the newest law and, of two of one date, the highest number, whichever was
// typed first. The fixture's law is "1.450" of 2025-12-15.
TEST_F(Cadastros2026, BudgetLawIsOneParameterRow)
{
    struct Caso {
        const char* nome;
        const char* linha; // the second row's LEI, DTLEI, DTPUBLICACAO, PERCE
        QStringList lei;   // numeroLoa, dataLoa, dataPublicacaoLoa, percentualCreditoAdicional
    };
    const Caso casos[] = {
        {"same date, higher number", "'1.460', '2025-12-15', '2025-12-28', 30.00",
         {"1.460", "2025-12-15", "2025-12-28", "0030"}},
        {"same date, lower number", "'1.440', '2025-12-15', '2025-12-10', 10.00",
         {"1.450", "2025-12-15", "2025-12-20", "0020"}},
        {"newer date, lower number", "'1.300', '2025-12-18', NULL, 15.00", {"1.300", "2025-12-18", "", "0015"}},
        {"older date, higher number", "'1.900', '2025-11-30', '2025-12-01', 40.00",
         {"1.450", "2025-12-15", "2025-12-20", "0020"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara(QStringLiteral("INSERT INTO PARAMORC (DB, LEI, DTLEI, DTPUBLICACAO, PERCE) VALUES (1, %1);")
                    .arg(QLatin1String(c.linha)));
        Roda(QStringLiteral("00"), {kLei});
        const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kLei));
        QStringList lei;
        for (const char* elemento : {"numeroLoa", "dataLoa", "dataPublicacaoLoa", "percentualCreditoAdicional"})
            lei += Valores(xml, QStringLiteral("LeiOrcamentaria"), QLatin1String(elemento));
        EXPECT_EQ(lei, c.lei);
        TearDown();
    }
}

// The instalment summary is that of the newest day on or before the day
// asked: a period starting or ending between two summaries of a debt reads
// the earlier one, a period before the first reads none, one after the last
// reads the last.
TEST_F(Cadastros2026, DebtSummaryIsTheNewestOnOrBeforeTheDay)
{
    struct Caso {
        const char* codigo;
        const char* nome;
        const char* registro; // saldoInicial/valorAmortizado/saldoAtual, empty: no record
    };
    const Caso casos[] = {
        {"02", "before the first summary", ""},
        {"03", "from the first summary's day to a day between the two", "100000.00/0.00/100000.00"},
        {"04", "wholly between the two summaries", "100000.00/0.00/100000.00"},
        {"05", "from a day between the two to the last summary's day", "100000.00/10000.00/90000.00"},
        {"07", "after the last summary", "90000.00/10000.00/90000.00"},
    };
    Prepara(QStringLiteral(
        "DELETE FROM DIVIDA_PARCELA_RESUMO_LINHAS;\n"
        "INSERT INTO DIVIDA_PARCELA_RESUMO_LINHAS VALUES ('2026-03-01', 1, 1, 100000.00, 0, 0, 0, 0);\n"
        "INSERT INTO DIVIDA_PARCELA_RESUMO_LINHAS VALUES ('2026-05-31', 1, 1, 90000.00, 0, 10000.00, 0, 0);\n"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + ": " + c.nome);
        Roda(QString::fromLatin1(c.codigo), {kDivida});
        ASSERT_FALSE(gerador->GetParar());
        const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kDivida));
        QStringList registros;
        for (const QString& r : Registros(xml, QStringLiteral("DividaConsolidada"), {})) {
            QStringList valores;
            for (const char* e : {"saldoInicial", "valorAmortizado", "saldoAtual"})
                valores << r.section(QStringLiteral("<%1>").arg(QLatin1String(e)), 1).section(QLatin1Char('<'), 0, 0);
            registros << valores.join(QLatin1Char('/'));
        }
        EXPECT_EQ(registros.join(QLatin1Char(' ')).toStdString(), c.registro);
    }
}

// The suite's instalment summary takes the day as the text "dd.mm.yyyy". A
// summary declared with a text argument, which reads the day from that text,
// gives the same debt files as the one declared with a date.
TEST_F(Cadastros2026, DebtSummaryTakesTheDayAsText)
{
    Prepara(QStringLiteral(
        "\nCREATE EXCEPTION DIA_COMO_TEXTO 'day';\n"
        "SET TERM ^ ;\n"
        "CREATE OR ALTER PROCEDURE DIVIDA_PARCELA_RESUMO (DATA VARCHAR(10))\n"
        "RETURNS (PKDIV INTEGER, DB INTEGER, SALDO_ATUAL NUMERIC(15,2), VLR_PRINC NUMERIC(15,2),\n"
        "  VLR_PRINC_PAGO NUMERIC(15,2), VLR_PRINC_CANC NUMERIC(15,2), VLR_PRINC_APAGAR NUMERIC(15,2))\n"
        "AS\n"
        "DECLARE DIA DATE;\n"
        "BEGIN\n"
        "  IF (NOT :DATA SIMILAR TO '[0-9]{2}.[0-9]{2}.[0-9]{4}') THEN\n"
        "    EXCEPTION DIA_COMO_TEXTO 'not dd.mm.yyyy: ' || :DATA;\n"
        "  DIA = CAST(SUBSTRING(:DATA FROM 7 FOR 4) || '-' || SUBSTRING(:DATA FROM 4 FOR 2) || '-' ||\n"
        "    SUBSTRING(:DATA FROM 1 FOR 2) AS DATE);\n"
        "  FOR SELECT PKDIV, DB, SALDO_ATUAL, VLR_PRINC, VLR_PRINC_PAGO, VLR_PRINC_CANC, VLR_PRINC_APAGAR\n"
        "      FROM (SELECT DB, PKDIV, SALDO_ATUAL, VLR_PRINC, VLR_PRINC_PAGO, VLR_PRINC_CANC, VLR_PRINC_APAGAR, DATA,\n"
        "        MAX(DATA) OVER (PARTITION BY DB, PKDIV) AS ULTIMA\n"
        "        FROM DIVIDA_PARCELA_RESUMO_LINHAS WHERE DATA <= :DIA) R\n"
        "      WHERE R.DATA = R.ULTIMA\n"
        "      INTO :PKDIV, :DB, :SALDO_ATUAL, :VLR_PRINC, :VLR_PRINC_PAGO, :VLR_PRINC_CANC, :VLR_PRINC_APAGAR\n"
        "  DO SUSPEND;\n"
        "END^\n"
        "SET TERM ; ^\n"));
    Roda(QStringLiteral("03"), {kDivida, kPrecatorio});
    ASSERT_FALSE(gerador->GetParar());
    for (const QString& arquivo : {kDivida, kPrecatorio}) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)),
                  QString::fromLatin1(Esperado(QStringLiteral("03"), arquivo)));
    }
}

// References of one operation kind are one deduction record: with a "97"
// beside the chamber's "95" on the IPTU debt (both "105") the record carries
// their sum, and its bimonthly goals are a sixth of the sum.
TEST_F(Cadastros2026, BudgetedDeductionReferencesOfOneKindAreOneRecord)
{
    Prepara(QStringLiteral("INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
                           "VALUES (1, 7010, '1112.50.0.2.01.00.00.00', '9711.00.0.0.00.00.00.00', -7.00);"));
    Roda(QStringLiteral("00"), {kLoaReceita}, QStringLiteral("2"));
    ASSERT_FALSE(gerador->GetParar());
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kLoaReceita));
    const QStringList r =
        Registros(xml, QStringLiteral("LoaReceita"),
                  {QStringLiteral("<idContaReceitaOrcamentaria>1112500201000000<"), QStringLiteral("<tipoOperacaoReceita>105<")});
    ASSERT_EQ(r.size(), 1);
    auto elemento = [&](const QString& nome) {
        return r[0].section(QLatin1Char('<') + nome + QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
    };
    EXPECT_EQ(elemento(QStringLiteral("valorReceitaOrcada")), QStringLiteral("47.00"));
    for (int b = 1; b <= 6; ++b)
        EXPECT_EQ(elemento(QStringLiteral("metaArrecadacao%1Bimestre").arg(b)), QStringLiteral("7.83")) << b;
}

// The additional-credit percentage of the budget law is written by its whole
// part, never rounded up.
TEST_F(Cadastros2026, BudgetLawPercentageIsItsWholePart)
{
    const std::pair<const char*, const char*> casos[] = {
        {"20.60", "0020"}, {"20.00", "0020"}, {"7.99", "0007"}, {"99.50", "0099"}, {"0.40", "0000"}};
    for (const auto& [perce, esperado] : casos) {
        SCOPED_TRACE(perce);
        Prepara(QStringLiteral("UPDATE PARAMORC SET PERCE = %1 WHERE DB = 1;").arg(QLatin1String(perce)));
        Roda(QStringLiteral("00"), {kLei});
        const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kLei));
        EXPECT_TRUE(xml.contains(QStringLiteral("<percentualCreditoAdicional>%1</percentualCreditoAdicional>")
                                     .arg(QLatin1String(esperado))))
            << xml.toStdString();
        TearDown();
    }
}

// The demo database carries what these files need: a run on it writes each
// of them with records.
TEST_F(Demo2026, WritesTheFiles)
{
    Prepara();
    const std::pair<const char*, QStringList> remessas[] = {
        {"00",
         {kContaReceita, kRecurso, kLei, kLoaReceita, kLoaDespesa, QStringLiteral("MetaFiscalAnexoI.xml"), kPpa,
          kObjetivo, kIndicadorPrevisto}},
        {"03", {kConvenio, kDivida, kPrecatorio}},
        {"14", {kCredor, kDepartamento, kMetasAlcancadas, kIndicadorAlcancado, kBens}},
    };
    for (const auto& [codigo, arquivos] : remessas) {
        SCOPED_TRACE(codigo);
        Roda(QString::fromLatin1(codigo), arquivos);
        ASSERT_FALSE(gerador->GetParar());
        TClientDataSet& situacao = gerador->GetCdsGerando();
        ASSERT_EQ(situacao.RecordCount(), arquivos.size());
        for (situacao.First(); !situacao.Eof(); situacao.Next())
            EXPECT_GT(situacao.FieldByName(QStringLiteral("REGISTROS")).AsInteger(), 0)
                << situacao.FieldByName(QStringLiteral("ARQUIVO")).AsString().toStdString();
    }
}

// The achieved indicator goes into the plan year that is the exercise, and
// nowhere when the newest cycle does not hold the exercise.
TEST_F(Cadastros2026, AchievedIndicatorGoesIntoTheExercisesPlanYear)
{
    Prepara(QStringLiteral("DELETE FROM PLA_CICLOPPA WHERE DB = 1 AND ANO1 = 2024;"));
    Roda(QStringLiteral("14"), {kIndicadorAlcancado});
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kIndicadorAlcancado));
    EXPECT_EQ(xml.count(QStringLiteral(">0.00</IndicadorAlcancado")), 4) << xml.toStdString();
}

// The fiscal goals come from the goals file of the data folder; a missing,
// unreadable or wrong file still gives the court its record, and the log says why.
TEST_F(Cadastros2026, FiscalGoalsFromTheGoalsFile)
{
    struct Caso {
        const char* nome;
        std::optional<QByteArray> arquivo;
        int zeros; // elements written "0.00"
        const char* status;
        std::vector<std::string> log; // empty: the unreadable-file row, whose reason is the reader's
    };
    const QString correcao = QStringLiteral(" | 'Gere novamente o arquivo LDOMETAS.XML das metas fiscais da LDO no Módulo "
                                            "PPA/LDO e gere os arquivos outra vez.'");
    Prepara();
    const QString caminho = base + QStringLiteral("ARQ2026/LDOMETAS.XML");
    const std::string c = correcao.toStdString();
    const std::string p = caminho.toStdString();
    const Caso casos[] = {
        {"missing file", std::nullopt, 8, "4",
         {"'MetaFiscalAnexoI.xml' | 'Indicativo' | 'Arquivo " + p +
          " não encontrado: as metas fiscais foram geradas com valores zerados.'" + c}},
        {"value that is no number", PacoteMetas({{"3", "1.234,00"}, {"4", "10"}}), 7, "0",
         {"'MetaFiscalAnexoI.xml' | 'Impeditivo' | 'A meta fiscal 3 do arquivo LDOMETAS.XML não é um número: 1.234,00'" + c}},
        {"not a data packet", QByteArray("<DATAPACKET><METADATA>"), 8, "0", {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        QFile::remove(caminho);
        if (k.arquivo)
            EscreveArquivo(caminho, *k.arquivo);
        Roda(QStringLiteral("00"), {QStringLiteral("MetaFiscalAnexoI.xml")});
        EXPECT_EQ(Situacoes(),
                  std::vector<std::string>{"MetaFiscalAnexoI.xml | i:" + std::string(k.status) + " | Orçamento | i:1"});
        const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + QStringLiteral("MetaFiscalAnexoI.xml")));
        EXPECT_EQ(xml.count(QStringLiteral(">0.00</")), k.zeros);
        const std::vector<std::string> log = LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
        if (k.log.empty()) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].rfind("'MetaFiscalAnexoI.xml' | 'Impeditivo' | 'Arquivo " + p + " não pôde ser lido: ", 0), 0u)
                << log[0];
        } else {
            EXPECT_EQ(log, k.log);
        }
    }

    // The goals of numbers 1 to 8, the first row of a number counting, in the
    // machine's decimal format or as plain numbers.
    EscreveArquivo(caminho, PacoteMetas({{"7", "2500,5"}, {"1", "1500000"}, {"9", "77"}, {"1", "999"}}));
    Roda(QStringLiteral("00"), {QStringLiteral("MetaFiscalAnexoI.xml")});
    EXPECT_EQ(QString::fromLatin1(LeBytes(gerador->GetPathXML() + QStringLiteral("MetaFiscalAnexoI.xml"))),
              QString::fromLatin1(Esperado(QStringLiteral("00"), QStringLiteral("MetaFiscalAnexoI.xml"))));
    EXPECT_EQ(Situacoes(), std::vector<std::string>{"MetaFiscalAnexoI.xml | i:1 | Orçamento | i:1"});
    EXPECT_TRUE(porta.sql.contains(QStringLiteral("ARQUIVO: ") + caminho));
}
