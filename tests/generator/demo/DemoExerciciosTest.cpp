// A newcomer's first runs of the demo: each exercise the demo offers, loaded
// as demo.sh loads it (its database's rows, the fiscal goals' file it puts
// into the exercise's data folder and the court's revenue codes it puts into
// the table-definitions folder), runs the budget remittance, a period and
// a year end with every file of the layout chosen. Each run ends with
// "Arquivos gerados com sucesso!" and nothing in the error log, and the cash
// file lists the bank account and the cash account, which both moved in March.
// The revenue-deductions window reads its deductions and its codes.
#include "DemoSh.h"
#include "EraSicap.h"
#include "EsperadosGerador.h"
#include "GeradorFixture.h"
#include "GeradoresEra.h"
#include "LogMirva.h"
#include "MensagensGerador.h"
#include "PastaProtegida.h"
#include "uDm_ReceitaDed.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {
struct ExercicioDemo {
    const char* ano;
    // The budget remittance, a period after March and a year end; the 2021
    // exercise also a bimester of the oldest layout.
    std::vector<const char*> codigos;
};

void PrintTo(const ExercicioDemo& e, std::ostream* os) { *os << e.ano; }
} // namespace

class DemoExercicio : public GeradorFixture, public ::testing::WithParamInterface<ExercicioDemo> {
protected:
    DemoExercicio()
        : GeradorFixture(FabricaDaEra(EraSicap(QString::fromLatin1(GetParam().ano).toInt(), 0)), GetParam().ano, "")
    {
    }

    QString Ano() const { return QString::fromLatin1(GetParam().ano); }

    // The demo's database of the exercise, and the files demo.sh puts beside it.
    void PreparaDemo()
    {
        const QString linhas = LinhasDaDemo(Ano());
        ASSERT_FALSE(linhas.isEmpty());
        PreparaScript(linhas);
        EscreveArquivo(base + QStringLiteral("ARQ%1/LDOMETAS.XML").arg(Ano()),
                       LeBytes(QStringLiteral(MIRVA_FIXTURES_DIR "/demo-ldometas.xml")));
        EscreveArquivo(base + QStringLiteral("DAVADI/MIRVA_RECEITAS_2013.XML"),
                       LeBytes(QStringLiteral(MIRVA_FIXTURES_DIR "/demo-receitas.xml")));
    }

    // A run of a reference with every file of its layout, by the generator of
    // that layout (the 2021 exercise has two); its era.
    QString RodaComTodos(const QString& codigo)
    {
        const QString era = EraSicap(Ano().toInt(), codigo.toInt());
        if (era != m_era) {
            gerador.reset(FabricaDaEra(era)(*dm));
            m_era = era;
        }
        ui.boxes.clear();
        porta.listas.clear();
        Roda(codigo, ArquivosSicap(era));
        return era;
    }

private:
    QString m_era = EraSicap(Ano().toInt(), 0);
};

TEST_P(DemoExercicio, EndsEachRunWithoutProblems)
{
    PreparaDemo();
    for (const char* c : GetParam().codigos) {
        const QString codigo = QString::fromLatin1(c);
        SCOPED_TRACE(c);
        const QString era = RodaComTodos(codigo);
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), std::vector<std::string>{});
        EXPECT_EQ(ui.texts(), QStringList{MensagensGerador::kSucesso});
        EXPECT_TRUE(porta.listas.empty());
        if (codigo == QLatin1String("00")) {
            // The goals come from the file demo.sh ships.
            EXPECT_EQ(Valores(Escrito(QStringLiteral("MetaFiscalAnexoI.xml")), QStringLiteral("MetaFiscalAnexoI"),
                              QStringLiteral("metaReceitaAnual")),
                      QStringList{QStringLiteral("6090000.00")});
            continue;
        }
        const QString caixa = era == QLatin1String("2026") ? QStringLiteral("AtivoFinanceiro")
                                                           : QStringLiteral("ContaDisponibilidade");
        QStringList contas = Valores(Escrito(caixa + QStringLiteral(".xml")), caixa, QStringLiteral("numeroContaCorrente"));
        contas.sort();
        EXPECT_EQ(contas, (QStringList{QStringLiteral("12345-6"), QStringLiteral("CAIXA")}));
    }
}

// The hidden "Receitas Deduç." window opens on the demo without a box: its
// deductions, the codes its picker offers and the check of a stored code all
// come from the codes file demo.sh ships.
TEST_P(DemoExercicio, DeductionsWindowReadsTheRevenueCodes)
{
    PreparaDemo();
    TdmReceitaDed deducoes(dm->Conexao, dm->CadCli.get());
    ASSERT_NO_THROW(deducoes.iniciaFormRec());
    QStringList receitas;
    for (deducoes.CdsRec.First(); !deducoes.CdsRec.Eof(); deducoes.CdsRec.Next())
        receitas << deducoes.CdsRec.FieldByName(QStringLiteral("CODRE")).AsString();
    EXPECT_EQ(receitas, (QStringList{QStringLiteral("1112.50.0.1.00.00.00.00"), QStringLiteral("1711.51.0.1.01.00.00.00")}));

    ASSERT_NO_THROW(deducoes.iniciaFormRecLista());
    QStringList oferecidos;
    for (deducoes.CdsLista.First(); !deducoes.CdsLista.Eof(); deducoes.CdsLista.Next())
        oferecidos << deducoes.CdsLista.FieldByName(QStringLiteral("CODIGO")).AsString() + QLatin1Char(' ') +
                          deducoes.CdsLista.FieldByName(QStringLiteral("TIPO")).AsString();
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("91700000000 S"), QStringLiteral("91711510000 S"),
                                       QStringLiteral("91711510101 A"), QStringLiteral("91711520101 A")}));
    // A stored code is checked by its digits against the analytic codes.
    EXPECT_TRUE(deducoes.CodigoValido(QStringLiteral("9.1.7.1.1.5.1.0.1.0.1")));
    EXPECT_FALSE(deducoes.CodigoValido(QStringLiteral("91711510000")));
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoExercicio,
    ::testing::Values(ExercicioDemo{"2026", {"00", "03", "13"}}, ExercicioDemo{"2025", {"00", "03", "13"}},
        ExercicioDemo{"2023", {"00", "03", "07"}}, ExercicioDemo{"2021", {"00", "02", "04", "07"}},
        ExercicioDemo{"2019", {"00", "03", "07"}}),
    [](const ::testing::TestParamInfo<ExercicioDemo>& i) { return std::string("Exercicio") + i.param.ano; });

// The demo's older layouts run by a program installed in a folder its user
// cannot write (a system-wide installation): they end as they end elsewhere,
// and what a run keeps beside the program (the list of revenue accounts
// beginning with "9") goes to the user's data folder.
class DemoPastaProtegida : public DemoExercicio {};

TEST_P(DemoPastaProtegida, OlderLayoutsEndWithoutProblemsInAProgramFolderTheUserCannotWrite)
{
    PreparaDemo();
    QTemporaryDir dados;
    ASSERT_TRUE(dados.isValid());
    const DadosDoUsuario usuario(dados.path());
    const QString lista = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                              .filePath(QStringLiteral("RECEITAS_9_TO.XML"));

    PastaProtegida protegida(pastaExe);
    if (!protegida.motivo.isEmpty())
        GTEST_SKIP() << protegida.motivo.toStdString();
    for (const char* c : GetParam().codigos) {
        SCOPED_TRACE(c);
        QFile::remove(lista);
        RodaComTodos(QString::fromLatin1(c));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();
        EXPECT_EQ(ui.texts(), QStringList{MensagensGerador::kSucesso});
        EXPECT_EQ(LogDoArquivo(CaminhoLogMirva(pastaExe)), std::vector<std::string>{});
        EXPECT_TRUE(QFile::exists(lista));
        EXPECT_FALSE(QFile::exists(pastaExe + QStringLiteral("RECEITAS_9_TO.XML")));
    }
}

// The 2021 exercise's bimesters in both of its layouts, and an exercise of the oldest one.
INSTANTIATE_TEST_SUITE_P(Demo, DemoPastaProtegida,
    ::testing::Values(ExercicioDemo{"2021", {"02", "04"}}, ExercicioDemo{"2019", {"03"}}),
    [](const ::testing::TestParamInfo<ExercicioDemo>& i) { return std::string("Exercicio") + i.param.ano; });
