// The trial balance, the cash accounts and the accounting movements of the
// 2025 layout, on the fixture of two clients with the rows of
// gerador2025/contabil.sql.
#include "ConsultasEra.h"
#include "Gerador2025Fixture.h"

#include "DataSetDump.h"

#include <QDir>

#include <set>
#include <string>
#include <vector>

namespace {
const QString kVerificacao = QStringLiteral("BalanceteVerificacao.xml");
const QString kDisponibilidade = QStringLiteral("ContaDisponibilidade.xml");
const QString kMovimento = QStringLiteral("MovimentoContabil.xml");
const QStringList kTodos = {kVerificacao, kDisponibilidade, kMovimento};

// The "3111" account without its court kind: written (its court account is
// in the trial balance) with both fields empty, each logged.
const std::string kCorrecaoTipo = " | 'Clique no botão \"Tipo Conta Banc.\" no Módulo Gerador e informe!!!'";
const std::vector<std::string> kLogDisponibilidade = {
    "'ContaDisponibilidade.xml' | 'Impeditivo' | 'Tipo (TCE) da Conta Bancária não Informado (Conta: 9002)'" +
        kCorrecaoTipo,
    "'ContaDisponibilidade.xml' | 'Impeditivo' | 'Classificação (TCE) da Conta Bancária não Informado (Conta: 9002)'" +
        kCorrecaoTipo,
};


// The locks before and after every run: by partition and entity.
const std::vector<std::string> kTravas = {"i:1 | i:1 | D:2025-12-31", "i:1 | i:2 | null", "i:2 | i:1 | D:2025-01-31"};

// The journal of the fixture before any run: partition, line, number.
const std::vector<std::string> kNumerosIniciais = {
    "i:1 | i:9001 | i:100", "i:1 | i:9002 | i:100", "i:1 | i:9003 | i:101", "i:1 | i:9004 | i:101",
    "i:1 | i:9005 | i:555", "i:1 | i:9006 | i:555", "i:1 | i:9007 | i:555", "i:1 | i:9008 | null",
    "i:1 | i:9009 | i:556", "i:1 | i:9010 | null",  "i:1 | i:9011 | null",  "i:2 | i:9001 | i:777",
};

// The port of the run, recording the wait windows shown and closed.
class PortaAguarde : public PortaGravada {
public:
    void MostraAguarde(const QString& texto, int tag, int) override
    {
        janelas << QStringLiteral("%1|%2").arg(texto).arg(tag);
    }
    void FechaAguarde() override { janelas << QStringLiteral("fecha"); }
    QStringList janelas;
};

struct Remessa {
    const char* codigo;
    std::vector<std::string> situacoes; // newest file on top
};
} // namespace

class Contabil2025 : public Gerador2025Fixture {
protected:
};

class Contabil2025Run : public Contabil2025, public ::testing::WithParamInterface<Remessa> {};

// A whole run of a month, "13" and "14" with the three files chosen: the
// files the code writes, byte for byte, their status rows and the error log.
// No row of the second client or, but at "14", of the chamber reaches a file.
TEST_P(Contabil2025Run, WritesTheFilesOfTheCode)
{
    const Remessa& r = GetParam();
    PreparaAreas({"contabil"});
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, kTodos);
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(gerador->GetPathXML(), PastaDoCodigo(codigo));

    const QStringList escritos = ArquivosEscritos(gerador->GetPathXML());
    for (const QString& arquivo : escritos) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(Escrito(arquivo), QString::fromLatin1(Esperado2025(codigo, arquivo)));
        EXPECT_FALSE(Escrito(arquivo).contains(QLatin1String("OUTRO"))) << "a row of client 2";
        EXPECT_FALSE(Escrito(arquivo).contains(QLatin1String("9999.00"))) << "a row of client 2";
    }
    QStringList esperados;
    for (const std::string& s : r.situacoes)
        esperados << QString::fromStdString(s.substr(0, s.find(" | ")));
    esperados.sort();
    EXPECT_EQ(escritos, esperados);
    EXPECT_EQ(Situacoes(), r.situacoes);
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), kLogDisponibilidade);
}

INSTANTIATE_TEST_SUITE_P(
    Gerador, Contabil2025Run,
    ::testing::Values(Remessa{"05",
                              {"ContaDisponibilidade.xml | i:0 | Mês 05 | i:2",
                               "BalanceteVerificacao.xml | i:1 | Mês 05 | i:4",
                               "MovimentoContabil.xml | i:1 | Mês 05 | i:5"}},
                      Remessa{"13",
                              {"ContaDisponibilidade.xml | i:0 | 13ª Remessa | i:2",
                               "BalanceteVerificacao.xml | i:1 | 13ª Remessa | i:8",
                               "MovimentoContabil.xml | i:1 | 13ª Remessa | i:9"}},
                      Remessa{"14",
                              {"ContaDisponibilidade.xml | i:0 | 14ª Remessa | i:3",
                               "BalanceteVerificacao.xml | i:1 | 14ª Remessa | i:8"}}),
    [](const ::testing::TestParamInfo<Remessa>& info) { return std::string("Codigo") + info.param.codigo; });

// The cash accounts chosen without the trial balance: the account list is
// worked out all the same, so the "3111" account without amounts is written
// as in a run of both files.
TEST_F(Contabil2025, CashAccountsWithoutTheTrialBalance)
{
    for (const char* codigo : {"05", "14"}) {
        SCOPED_TRACE(codigo);
        PreparaAreas({"contabil"});
        Roda(QString::fromLatin1(codigo), {kDisponibilidade});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{kDisponibilidade});
        EXPECT_EQ(Escrito(kDisponibilidade),
                  QString::fromLatin1(Esperado2025(QString::fromLatin1(codigo), kDisponibilidade)));
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), kLogDisponibilidade);
        TearDown();
    }
}

// May's lines of the client are numbered afresh by kind, date, event and key
// (the chamber's line shares the number of the entity's line of its entry),
// the line on an account outside the chart loses its number and is written
// with "0"; earlier months and the other client keep theirs; every lock is
// back on its own entity of its own partition.
TEST_F(Contabil2025, TheMonthsJournalIsRenumberedUnderItsLocks)
{
    PreparaAreas({"contabil"}, DiarioTravado());
    ASSERT_EQ(Numeros(), kNumerosIniciais);
    Roda(QStringLiteral("05"), {kMovimento});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Escrito(kMovimento), QString::fromLatin1(Esperado2025(QStringLiteral("05"), kMovimento)));
    std::vector<std::string> esperados = kNumerosIniciais;
    esperados[4] = "i:1 | i:9005 | i:9001";
    esperados[5] = "i:1 | i:9006 | i:9001";
    esperados[6] = "i:1 | i:9007 | i:9002";
    esperados[7] = "i:1 | i:9008 | i:9002";
    esperados[8] = "i:1 | i:9009 | null";
    EXPECT_EQ(Numeros(), esperados);
    EXPECT_EQ(Travas(), kTravas);
    EXPECT_FALSE(dm->Conexao.InTransaction());

    // A second run gives the same lines fresh numbers, in the same grouping.
    Roda(QStringLiteral("05"), {kMovimento});
    esperados[4] = "i:1 | i:9005 | i:9003";
    esperados[5] = "i:1 | i:9006 | i:9003";
    esperados[6] = "i:1 | i:9007 | i:9004";
    esperados[7] = "i:1 | i:9008 | i:9004";
    EXPECT_EQ(Numeros(), esperados);
    EXPECT_EQ(Travas(), kTravas);
}

// "13" numbers the closing kinds and the lines never numbered of the year and
// keeps every other number.
TEST_F(Contabil2025, TheClosingRemittanceNumbersWhatHasNoNumber)
{
    PreparaAreas({"contabil"}, DiarioTravado());
    Roda(QStringLiteral("13"), {kMovimento});
    ASSERT_FALSE(gerador->GetParar());
    std::vector<std::string> esperados = kNumerosIniciais;
    // The shared fixture's line without kind or key takes 9001.
    esperados[7] = "i:1 | i:9008 | i:9002";
    esperados[9] = "i:1 | i:9010 | i:9003";
    esperados[10] = "i:1 | i:9011 | i:9003";
    EXPECT_EQ(Numeros(), esperados);
    EXPECT_EQ(Travas(), kTravas);
}

// A failure in the middle of the renumbering changes nothing: the numbers and
// the locks are as they were, no file of that name is left in the folder, the
// file's status is 0 and the failure is logged.
TEST_F(Contabil2025, AFailedRenumberingChangesNothing)
{
    PreparaAreas({"contabil"}, DiarioTravado() +
                                   QStringLiteral("CREATE EXCEPTION NUMERO_RECUSADO 'numero recusado';"
                                                  "SET TERM ^ ;"
                                                  "CREATE TRIGGER CONDIA_RECUSA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
                                                  "  IF (NEW.DB = 1 AND NEW.SEQUENCIA = 9007 AND NEW.SEQ_SAGRES IS NOT NULL) "
                                                  "  THEN EXCEPTION NUMERO_RECUSADO; END^"
                                                  "SET TERM ; ^"));
    ASSERT_TRUE(QDir().mkpath(PastaDoCodigo(QStringLiteral("05"))));
    EscreveArquivo(PastaDoCodigo(QStringLiteral("05")) + kMovimento, "<antigo/>");
    Roda(QStringLiteral("05"), {kMovimento, kVerificacao});
    ASSERT_FALSE(gerador->GetParar());

    EXPECT_EQ(Numeros(), kNumerosIniciais);
    EXPECT_EQ(Travas(), kTravas);
    EXPECT_FALSE(dm->Conexao.InTransaction());
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{kVerificacao});
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"BalanceteVerificacao.xml | i:1 | Mês 05 | i:4",
                                                     "MovimentoContabil.xml | i:0 | Mês 05 | i:0"}));
    const auto log = LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("'MovimentoContabil.xml' | 'Impeditivo' | 'O arquivo MovimentoContabil.xml não foi gerado: ",
                           0),
              0u)
        << log[0];
    EXPECT_NE(log[0].find("numero recusado"), std::string::npos) << log[0];
}

// The three files show their wait windows while their queries run and close
// each before the next file.
TEST_F(Contabil2025, TheWaitWindowsOfTheThreeFiles)
{
    PreparaAreas({"contabil"});
    {
        PortaAguarde aguarde;
        Roda(QStringLiteral("05"), kTodos);
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(aguarde.janelas,
                  (QStringList{QStringLiteral("Aguarde\rPreparando Movimento...|0"), QStringLiteral("fecha"),
                               QStringLiteral("Aguarde, Atualizando Sequência para o XML...|99"), QStringLiteral("fecha"),
                               QStringLiteral("Aguarde\rPode Demorar!|0"), QStringLiteral("fecha"),
                               QStringLiteral("Aguarde...|99"), QStringLiteral("fecha")}));
    }
    SetPortaGeracao(&porta);
}

// The plan rows of these files agree with the 2025 layout, and every query of
// these files, for every remittance code, opens against the fixture.
TEST_F(Contabil2025, PlanRowsAgreeWithTheLayoutAndEveryQueryOpens)
{
    PreparaAreas({"contabil"});
    const std::set<std::string> meus = {"BalanceteVerificacao", "ContaDisponibilidade", "MovimentoContabil"};
    const auto plano = TdmGerador2025::GruposPlano();
    std::vector<std::vector<TArquivoPlano>> arquivos(plano.size());
    std::vector<TGrupoPlano> grupos;
    for (size_t i = 0; i < plano.size(); ++i) {
        for (const TArquivoPlano& a : plano[i].arquivos)
            if (meus.contains(a.metodo)) {
                ASSERT_NE(a.construtor, nullptr) << a.metodo;
                arquivos[i].push_back(a);
            }
        grupos.push_back({.codigos = plano[i].codigos, .mudaTipo = plano[i].mudaTipo, .arquivos = arquivos[i]});
    }
    QStringList problemas = ConfereEra(grupos, TACP2021::Layouts(), kTodos);
    problemas.removeIf([](const QString& p) { return p.endsWith(QLatin1String(" of the layout is in no plan row")); });
    EXPECT_EQ(problemas, QStringList());

    TdmGerador2025& g = Gerador();
    g.SetAno(QStringLiteral("2025"));
    g.SetEntidade(QStringLiteral("1"));
    QStringList semConsulta;
    // The trial balance reads the chart and the journal once, whatever its
    // passes: four queries a month, four at "13" and three at "14".
    EXPECT_EQ(AbreConsultasDoPlano(g, *dm, grupos, semConsulta), 12 * 4 + 4 + 3);
    EXPECT_TRUE(semConsulta.isEmpty()) << semConsulta.join(u' ').toStdString();
}
