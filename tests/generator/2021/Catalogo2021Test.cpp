// The catalogue, expense-item, resource, budget-law and planning files of the
// 2021 layout on the 2025 fixture moved to 2021, with the court's registry
// and resource codes of tests/fixtures/gerador2021/catalogo.sql.
#include "Gerador2021Fixture.h"
#include "Exceptions.h"
#include "MensagensGerador.h"

#include <tuple>

namespace {

using namespace MensagensGerador;
using namespace MensagensGerador::ArquivosCatalogo;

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

// The status rows of a run of the nine files, newest on top: the header goes
// last; the registry's six resources are the same at every code, and the
// row without type makes their file impeditive (status 0).
std::vector<std::string> SituacoesEsperadas(const Remessa& r)
{
    const std::tuple<const char*, int, int> arquivos[] = {{"RubricaDespesa.xml", 1, 11},
        {"RecursoVinculado.xml", 0, 6}, {"ProjetoAtividade.xml", 1, r.projetos}, {"Programa.xml", 4, r.programas},
        {"SubFuncao.xml", 1, r.subfuncoes}, {"Funcao.xml", 1, r.funcoes},
        {"UnidadeOrcamentaria.xml", 0, r.unidades}, {"Orgao.xml", 1, r.orgaos}};
    std::vector<std::string> linhas{"InfoRemessa.xml | i:1 | " + std::string(r.tipoInfo) + " | i:1"};
    for (const auto& [arquivo, status, registros] : arquivos)
        linhas.push_back(std::string(arquivo) + " | i:" + std::to_string(status) + " | " + r.tipo +
                         " | i:" + std::to_string(registros));
    return linhas;
}
} // namespace

class Catalogo2021 : public Gerador2021Fixture {};

// A run of the catalogue files at each kind of remittance of this generator:
// the files byte for byte, the status rows, the error log. The resource file
// is the court's registry of the exercise year with the synthetic resource,
// whatever the code and the entity; the other client's rows, the registry's
// rows of another year and the link codes of the suite never reach a file.
TEST_F(Catalogo2021, WritesTheCatalogueOfEveryCode)
{
    const Remessa remessas[] = {
        {"04", "Relacional", "04º Bimestre", 3, 1, 2, 3, 3, 2},
        {"07", "07ª Remessa", "07ª Remessa", 3, 1, 2, 3, 3, 2},
        // The last one: every entity's organs, units and projects.
        {"08", "08ª Remessa", "08ª Remessa", 3, 2, 2, 4, 3, 3},
    };
    const char* const alheios[] = {
        "DO OUTRO", "OUTRA PREFEITURA", "OUTRA FUNCAO", "OUTRO GRUPO", ">Outro<", "99999", "ANO ANTERIOR"};
    for (const Remessa& r : remessas) {
        SCOPED_TRACE(r.codigo);
        PreparaAreas({"catalogo"});
        const QString codigo = QString::fromLatin1(r.codigo);
        Roda(codigo, kCatalogo);
        ASSERT_FALSE(gerador->GetParar());
        for (const QString& arquivo : kCatalogo) {
            const QString xml = Escrito(arquivo);
            EXPECT_EQ(xml, QString::fromLatin1(Esperado(codigo, arquivo))) << arquivo.toStdString();
            for (const char* alheio : alheios)
                EXPECT_FALSE(xml.contains(QLatin1String(alheio), Qt::CaseInsensitive)) << alheio;
        }
        EXPECT_EQ(Situacoes(), SituacoesEsperadas(r));
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")),
            (std::vector<std::string>{kSemIdentificador, kSemObjetivo2, kSemPublico2, kSemFinalidade, kSemTipo}));
    }
}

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

// A database without the court's resource table, which only this layout
// reads: the run stops at the resource file with an error that names the
// table, and its log row says so in Portuguese, the engine's text as the
// detail; the files before it are written.
TEST_F(Catalogo2021, DatabaseWithoutTheResourceTableSaysWhichTable)
{
    PreparaAreas({"catalogo"}, QStringLiteral("DROP TABLE TCEAL_VINCULO;"));
    try {
        Roda(QStringLiteral("04"), {kOrgao, kRecurso});
        ADD_FAILURE() << "the run did not stop";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("TCEAL_VINCULO"))) << e.Message().toStdString();
    }
    const auto log = LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
    ASSERT_FALSE(log.empty());
    const std::string inicio = "'RecursoVinculado.xml' | 'Impeditivo' | 'A geração foi interrompida no arquivo "
                               "RecursoVinculado.xml: a tabela \"TCEAL_VINCULO\" não foi encontrada no banco de dados. "
                               "Detalhe: Dynamic SQL Error; ";
    EXPECT_EQ(log.back().substr(0, inicio.size()), inicio) << log.back();
    EXPECT_NE(log.back().find("Table unknown; TCEAL_VINCULO"), std::string::npos) << log.back();
    EXPECT_NE(log.back().find(" | 'Atualize a estrutura da base de dados (Módulo Principal, menu Utilitarios, "
                              "Atualização da Base de Dados) e gere os arquivos novamente.'"),
              std::string::npos)
        << log.back();
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{kOrgao});
}
