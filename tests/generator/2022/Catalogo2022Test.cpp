// The catalogue files of the 2022 layout on the 2025 fixture moved to 2023:
// the bimonthly header, the older item levels, the year-end resources.
#include "Gerador2022Fixture.h"
#include "MensagensGerador.h"

namespace {

using namespace MensagensGerador;
using namespace MensagensGerador::ArquivosCatalogo;

struct Remessa {
    const char* codigo;
    const char* tipo; // the label of the catalogue files
    const char* tipoInfo; // the label of the header, written after the label changed
    int funcoes, orgaos, programas, projetos, recursos, subfuncoes, unidades;
    std::vector<std::string> log;
};

void PrintTo(const Remessa& r, std::ostream* os) { *os << r.codigo; }

// The status rows of a run of the nine files, newest on top: the header
// goes last.
std::vector<std::string> SituacoesEsperadas(const Remessa& r)
{
    auto linha = [&](const char* arquivo, int status, const char* tipo, int registros) {
        return std::string(arquivo) + " | i:" + std::to_string(status) + " | " + tipo +
            " | i:" + std::to_string(registros);
    };
    return {linha("InfoRemessa.xml", 1, r.tipoInfo, 1), linha("RubricaDespesa.xml", 1, r.tipo, 11),
        linha("RecursoVinculado.xml", 1, r.tipo, r.recursos), linha("ProjetoAtividade.xml", 1, r.tipo, r.projetos),
        linha("Programa.xml", 4, r.tipo, r.programas), linha("SubFuncao.xml", 1, r.tipo, r.subfuncoes),
        linha("Funcao.xml", 1, r.tipo, r.funcoes), linha("UnidadeOrcamentaria.xml", 0, r.tipo, r.unidades),
        linha("Orgao.xml", 1, r.tipo, r.orgaos)};
}
} // namespace

class Catalogo2022 : public Gerador2022Fixture {
protected:
    std::vector<std::string> Log() { return LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")); }
};

class Catalogo2022Run : public Catalogo2022, public ::testing::WithParamInterface<Remessa> {};

// A run of the catalogue files of each kind of remittance: the files byte for
// byte, the status rows in call order with their labels, the error log. The
// second client's rows never reach a file.
TEST_P(Catalogo2022Run, WritesTheCatalogueOfTheCode)
{
    const Remessa& r = GetParam();
    PreparaAreas({"catalogo"});
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, kCatalogo);
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(gerador->GetPathXML(), PastaDoCodigo(codigo));
    QStringList esperados = kCatalogo;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    for (const QString& arquivo : kCatalogo) {
        SCOPED_TRACE(arquivo.toStdString());
        const QString xml = Escrito(arquivo);
        EXPECT_EQ(xml, QString::fromLatin1(Esperado(codigo, arquivo)));
        for (const char* outro : {"DO OUTRO", "OUTRA PREFEITURA", "OUTRA FUNCAO", "OUTRO GRUPO", ">Outro<", "99999"})
            EXPECT_FALSE(xml.contains(QLatin1String(outro), Qt::CaseInsensitive)) << outro;
    }
    EXPECT_EQ(Situacoes(), SituacoesEsperadas(r));
    EXPECT_EQ(Log(), r.log);
    // Each file's trace line, in this layout's form.
    EXPECT_TRUE(porta.sql.contains(QStringLiteral("***** InfoRemessa.xml *****")));
    EXPECT_FALSE(porta.sql.contains(QStringLiteral("--***** InfoRemessa.xml *****")));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
}

INSTANTIATE_TEST_SUITE_P(Gerador, Catalogo2022Run,
    ::testing::Values(Remessa{"00", "Relacional", "Orçamento", 4, 1, 4, 4, 3, 4, 3,
                          {kSemIdentificador, kSemObjetivo2, kSemPublico2, kSemObjetivo3}},
        // The first bimester adds the units of the commitments carried from
        // earlier years; it ends on 28 February.
        Remessa{
            "01", "Relacional", "01º Bimestre", 3, 1, 2, 3, 5, 3, 3, {kSemIdentificador, kSemObjetivo2, kSemPublico2}},
        // A later bimester: the entity's units, projects, bank accounts' and
        // commitments' resources.
        Remessa{
            "03", "Relacional", "03º Bimestre", 3, 1, 2, 3, 5, 3, 2, {kSemIdentificador, kSemObjetivo2, kSemPublico2}},
        Remessa{
            "07", "07ª Remessa", "07ª Remessa", 3, 1, 2, 3, 6, 3, 2, {kSemIdentificador, kSemObjetivo2, kSemPublico2}},
        // The last one: every entity's organs, units, projects and resources,
        // the chamber's expense lines among them.
        Remessa{"08", "08ª Remessa", "08ª Remessa", 3, 2, 2, 4, 10, 3, 3,
            {kSemIdentificador, kSemObjetivo2, kSemPublico2}}),
    [](const ::testing::TestParamInfo<Remessa>& info) { return std::string("Codigo") + info.param.codigo; });

class Catalogo2024 : public Gerador2022Fixture {
protected:
    Catalogo2024() : Gerador2022Fixture(2024) {}
};

// The exercise 2024 reads the item table of nine groups as 2025 does, and its
// first bimester ends on the leap day.
TEST_F(Catalogo2024, ItemLevelsAsIn2025AndTheLeapDay)
{
    PreparaAreas({"catalogo"});
    Roda(QStringLiteral("01"), {kRubrica, kInfo});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(gerador->GetPathXML(), PastaDoCodigo(QStringLiteral("01")));
    EXPECT_EQ(Escrito(kRubrica),
        QString::fromLatin1(EsperadoEm(QStringLiteral("gerador2025"), {QStringLiteral("comum")}, kRubrica)));
    const QString info = Escrito(kInfo);
    EXPECT_TRUE(info.contains(QStringLiteral("<bimestre>1</bimestre>\r\n<exercicio>2024</exercicio>\r\n"
                                             "<dataInicio>2024-01-01</dataInicio>\r\n<dataFim>2024-02-29</dataFim>")))
        << info.toStdString();
    EXPECT_EQ(Situacoes(),
        (std::vector<std::string>{
            "InfoRemessa.xml | i:1 | 01º Bimestre | i:1", "RubricaDespesa.xml | i:1 | Relacional | i:11"}));
}

// The items' levels follow the client's own exercise, not the window's.
TEST_F(Catalogo2022, ItemLevelsFollowTheClientsExercise)
{
    PreparaAreas({"catalogo"}, QStringLiteral("UPDATE CADCLI SET MEXER = '2024' WHERE DB = 1;"));
    Roda(QStringLiteral("03"), {kRubrica});
    EXPECT_EQ(Escrito(kRubrica),
        QString::fromLatin1(EsperadoEm(QStringLiteral("gerador2025"), {QStringLiteral("comum")}, kRubrica)));
}
