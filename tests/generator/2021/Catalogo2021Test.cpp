// The catalogue, expense-item, resource, budget-law and planning files of the
// 2021 layout on the 2025 fixture moved to 2021, with the court's registry
// and resource codes of tests/fixtures/gerador2021/catalogo.sql.
#include "Gerador2021Fixture.h"
#include "MensagensGerador.h"

namespace {

using namespace MensagensGerador;
using namespace MensagensGerador::ArquivosCatalogo;

const QString kLei = QStringLiteral("LeiOrcamentaria.xml");
const QString kLoaReceita = QStringLiteral("LoaReceita.xml");
const QString kLoaDespesa = QStringLiteral("LoaDespesa.xml");
const QString kMetas = QStringLiteral("MetaFiscalAnexoI.xml");
const QString kPpa = QStringLiteral("Ppa.xml");

const std::string kCorrecaoVinculo = " | 'Clique no botão Cadatro de Vinculos e efetue o acerto.'";
// The registry rows without purpose (indicative) and without type (impeditive).
const std::string kSemFinalidade =
    "'RecursoVinculado.xml' | 'Indicativo' | 'Finalidade do Vinculo do RER-UR (020000000) vazio!!!'" + kCorrecaoVinculo;
const std::string kSemTipo =
    "'RecursoVinculado.xml' | 'Impeditivo' | 'Tipo do Vinculo do RER-UR (030000000) não pode ser vazio!!!'" +
    kCorrecaoVinculo;

struct Remessa {
    const char* codigo;
    const char* tipo;     // the label of the catalogue files
    const char* tipoInfo; // the label of the header, written after the label changed
    int funcoes, orgaos, programas, projetos, subfuncoes, unidades;
};

void PrintTo(const Remessa& r, std::ostream* os) { *os << r.codigo; }

// The status rows of a run of the nine files, newest on top: the header goes
// last; the registry's resources are the same six at every code.
std::vector<std::string> SituacoesEsperadas(const Remessa& r)
{
    auto linha = [&](const char* arquivo, int status, const char* tipo, int registros) {
        return std::string(arquivo) + " | i:" + std::to_string(status) + " | " + tipo +
            " | i:" + std::to_string(registros);
    };
    return {linha("InfoRemessa.xml", 1, r.tipoInfo, 1), linha("RubricaDespesa.xml", 1, r.tipo, 11),
        linha("RecursoVinculado.xml", 0, r.tipo, 6), linha("ProjetoAtividade.xml", 1, r.tipo, r.projetos),
        linha("Programa.xml", 4, r.tipo, r.programas), linha("SubFuncao.xml", 1, r.tipo, r.subfuncoes),
        linha("Funcao.xml", 1, r.tipo, r.funcoes), linha("UnidadeOrcamentaria.xml", 0, r.tipo, r.unidades),
        linha("Orgao.xml", 1, r.tipo, r.orgaos)};
}
} // namespace

class Catalogo2021 : public Gerador2021Fixture {
protected:
    std::vector<std::string> Log() { return LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")); }
};

class Catalogo2021Run : public Catalogo2021, public ::testing::WithParamInterface<Remessa> {};

// A run of the catalogue files at each kind of remittance of this generator:
// the files byte for byte, the status rows, the error log. The resource file
// is the court's registry of the exercise year with the synthetic resource,
// whatever the code and the entity; the other client's rows, the registry's
// rows of another year and the link codes of the suite never reach a file.
TEST_P(Catalogo2021Run, WritesTheCatalogueOfTheCode)
{
    const Remessa& r = GetParam();
    PreparaAreas({"catalogo"});
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, kCatalogo);
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(gerador->GetPathXML(), PastaDoCodigo(codigo));
    for (const QString& arquivo : kCatalogo) {
        SCOPED_TRACE(arquivo.toStdString());
        const QString xml = Escrito(arquivo);
        EXPECT_EQ(xml, QString::fromLatin1(Esperado(codigo, arquivo)));
        for (const char* outro : {"DO OUTRO", "OUTRA PREFEITURA", "OUTRA FUNCAO", "OUTRO GRUPO", ">Outro<", "99999",
                                  "ANO ANTERIOR"})
            EXPECT_FALSE(xml.contains(QLatin1String(outro), Qt::CaseInsensitive)) << outro;
    }
    EXPECT_EQ(Situacoes(), SituacoesEsperadas(r));
    EXPECT_EQ(Log(), (std::vector<std::string>{kSemIdentificador, kSemObjetivo2, kSemPublico2, kSemFinalidade, kSemTipo}));
}

INSTANTIATE_TEST_SUITE_P(Gerador, Catalogo2021Run,
    ::testing::Values(Remessa{"04", "Relacional", "04º Bimestre", 3, 1, 2, 3, 3, 2},
        Remessa{"07", "07ª Remessa", "07ª Remessa", 3, 1, 2, 3, 3, 2},
        // The last one: every entity's organs, units and projects.
        Remessa{"08", "08ª Remessa", "08ª Remessa", 3, 2, 2, 4, 3, 3}),
    [](const ::testing::TestParamInfo<Remessa>& info) { return std::string("Codigo") + info.param.codigo; });

// The registry's code is read as a number up to the exercise 2021 (padded to
// nine digits, cut to nine) and as its digits after it; the items' eighth
// group is a level of its own whatever the exercise.
TEST_F(Catalogo2021, ResourceCodeAndItemLevelsByTheClientsExercise)
{
    struct Caso {
        const char* exercicio;
        QStringList recursos;
    };
    const Caso casos[] = {
        {"2021", {"000000000", "001000000", "020000000", "030000000", "010010001", "150000001"}},
        {"2024", {"000000000", "001000000", "020000000", "030000000", "10010001", "150000001"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exercicio);
        PreparaAreas({"catalogo"}, QStringLiteral("UPDATE CADCLI SET MEXER = '%1' WHERE DB = 1;")
                                       .arg(QLatin1String(c.exercicio)));
        Roda(QStringLiteral("04"), {kRecurso, kRubrica});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(Valores(Escrito(kRecurso), QStringLiteral("RecursoVinculado"), QStringLiteral("idRecursoVinculado")),
            c.recursos);
        EXPECT_EQ(Escrito(kRubrica),
            QString::fromLatin1(EsperadoEm(QStringLiteral("gerador2022"), {QStringLiteral("comum")}, kRubrica)));
    }
}

// The initial budget: every file byte for byte, the status rows and the log.
// The appropriations are grouped by the court's code of their link (two
// links of one code make one record; a link row without code takes the
// ordinary resource; a line whose link has no row is left out); the revenue
// forecast is not reduced by its deductions, which stay records of their
// own, and takes the resource of the account's newest line of any entity;
// the plan counts only the changes in force before the exercise's first day.
TEST_F(Catalogo2021, InitialBudgetRun)
{
    PreparaAreas({"leis"});
    EscreveMetas({{"1", "1500000.00"}, {"2", "1400000"}, {"3", "1450000.10"}, {"4", "1300000"}, {"5", "100000"},
        {"6", "-50000"}, {"7", "800000"}});
    const QStringList arquivos{kLei, kLoaReceita, kLoaDespesa, kMetas, kPpa};
    Roda(QStringLiteral("00"), arquivos);
    ASSERT_FALSE(gerador->GetParar());
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        const QString xml = Escrito(arquivo);
        EXPECT_EQ(xml, QString::fromLatin1(Esperado(QStringLiteral("00"), arquivo)));
        for (const char* alheio : {"OUTR", "7777", "999"})
            EXPECT_FALSE(xml.contains(QLatin1String(alheio))) << alheio;
    }
    EXPECT_EQ(Situacoes(),
        (std::vector<std::string>{
            "MetaFiscalAnexoI.xml | i:1 | Relacional | i:1",
            "LoaDespesa.xml | i:1 | Relacional | i:5",
            "LoaReceita.xml | i:1 | Relacional | i:8",
            "Ppa.xml | i:0 | Relacional | i:3",
            "LeiOrcamentaria.xml | i:0 | Relacional | i:1",
        }));
}
