// The catalogue files of the 2025 layout (organs, budget units, functions,
// sub-functions, programmes, projects, remittance header, expense items and
// linked resources) on the fixture of two clients.
#include "Gerador2025Fixture.h"

#include "Exceptions.h"
#include "MensagensGerador.h"
#include "PlanoEra.h"

namespace {

using namespace MensagensGerador;
using namespace MensagensGerador::ArquivosCatalogo;

const std::string kSemCnpj =
    "'InfoRemessa.xml' | 'Impeditivo' | 'O Campo CNPJ não foi encontrado!, Inválido!!!' | 'Entre no Módulo Contas, em "
    "\"Paramêtros\", \"Sistema\" acesse \"Informações da Entidade\"> Clique em Alterar e Selecione o Campo \"Minha "
    "Entidade é\"!'";

struct Remessa {
    const char* codigo;
    const char* tipo; // the file-kind label of the catalogue files
    // Records of Funcao, Orgao, Programa, ProjetoAtividade, RecursoVinculado,
    // SubFuncao and UnidadeOrcamentaria.
    int funcoes, orgaos, programas, projetos, recursos, subfuncoes, unidades;
    std::vector<std::string> log;
};

void PrintTo(const Remessa& r, std::ostream* os) { *os << r.codigo; }

// The status rows of a run of the nine files, newest on top.
std::vector<std::string> SituacoesEsperadas(const Remessa& r)
{
    const std::string t = std::string(" | ") + r.tipo + " | i:";
    auto linha = [&](const char* arquivo, int status, int registros) {
        return std::string(arquivo) + " | i:" + std::to_string(status) + t + std::to_string(registros);
    };
    return {linha("UnidadeOrcamentaria.xml", 0, r.unidades), linha("SubFuncao.xml", 1, r.subfuncoes),
        linha("RubricaDespesa.xml", 1, 11), linha("RecursoVinculado.xml", 1, r.recursos),
        linha("ProjetoAtividade.xml", 1, r.projetos), linha("Programa.xml", 4, r.programas),
        linha("Orgao.xml", 1, r.orgaos), linha("InfoRemessa.xml", 1, 1), linha("Funcao.xml", 1, r.funcoes)};
}
} // namespace

class Catalogo2025 : public Gerador2025Fixture {
protected:
    std::vector<std::string> Log() { return LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")); }
    QString Escrito(const QString& arquivo) { return QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)); }
};

class Catalogo2025Run : public Catalogo2025, public ::testing::WithParamInterface<Remessa> {};

// A whole run of the catalogue files of each kind of remittance: the files
// byte for byte, the status rows, the error log and the final message. The
// rows of the second client never reach a file.
TEST_P(Catalogo2025Run, WritesTheCatalogueOfTheCode)
{
    const Remessa& r = GetParam();
    PreparaAreas({"catalogo"});
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, kCatalogo);
    ASSERT_FALSE(gerador->GetParar());

    QStringList esperados = kCatalogo;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    for (const QString& arquivo : kCatalogo) {
        SCOPED_TRACE(arquivo.toStdString());
        const QString xml = Escrito(arquivo);
        EXPECT_EQ(xml, QString::fromLatin1(Esperado2025(codigo, arquivo)));
        for (const char* outro :
            {"DO OUTRO", "OUTRA PREFEITURA", "OUTRA FUNCAO", "OUTRO GRUPO", ">Outro<", "99999", "1599", "1799"})
            EXPECT_FALSE(xml.contains(QLatin1String(outro), Qt::CaseInsensitive)) << outro;
    }
    EXPECT_EQ(Situacoes(), SituacoesEsperadas(r));
    EXPECT_EQ(Log(), r.log);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
}

INSTANTIATE_TEST_SUITE_P(Gerador, Catalogo2025Run,
    ::testing::Values(
        // The initial budget: the entity's budget and the plan actions that
        // are new or included by the exercise's first day.
        Remessa{
            "00", "Relacional", 4, 1, 4, 4, 3, 4, 3, {kSemObjetivo2, kSemPublico2, kSemObjetivo3, kSemIdentificador}},
        // A month: the codes of every entity's budget lines, the entity's
        // units, projects and resources.
        Remessa{"05", "Relacional", 3, 1, 2, 3, 5, 3, 2, {kSemObjetivo2, kSemPublico2, kSemIdentificador}},
        Remessa{"13", "13ª Remessa", 3, 1, 2, 3, 6, 3, 2, {kSemObjetivo2, kSemPublico2, kSemIdentificador}},
        // The last one: every entity's organs, units, projects and resources.
        Remessa{"14", "14ª Remessa", 3, 2, 2, 4, 9, 3, 3, {kSemObjetivo2, kSemPublico2, kSemIdentificador}}),
    [](const ::testing::TestParamInfo<Remessa>& info) { return std::string("Codigo") + info.param.codigo; });

// January adds the units of commitments carried from earlier years, by the
// location they had then: a commitment of an earlier year, of an
// extra-budget line of another power, with a value, that neither is nor
// comes from a cancellation ("RD").
TEST_F(Catalogo2025, JanuaryAddsTheUnitsOfCarriedCommitments)
{
    struct Caso {
        const char* nome;
        const char* sql;
        bool acrescenta;
    };
    const Caso casos[] = {
        {"carried commitment", "", true},
        {"dated in the exercise", "UPDATE DESPES SET DATAE = '2025-01-05' WHERE DB = 1 AND PKEMP = 100;", false},
        {"without value", "UPDATE DESPES SET VADEM = 0 WHERE DB = 1 AND PKEMP = 100;", false},
        {"negative value", "UPDATE DESPES SET VADEM = -10 WHERE DB = 1 AND PKEMP = 100;", true},
        {"a cancellation", "UPDATE DESPES SET TPEM = 'RD' WHERE DB = 1 AND PKEMP = 100;", false},
        {"from a cancellation",
            "INSERT INTO DESPES (DB, PKEMP, PKEMPA, FICHA, VADEM, DATAE, TPEM) VALUES (1, 1100, 1100, 4, 10, "
            "'2024-01-01', 'RD');"
            "UPDATE DESPES SET PKEMPA = 1100 WHERE DB = 1 AND PKEMP = 100;",
            false},
        {"a cancellation of the other client",
            "INSERT INTO DESPES (DB, PKEMP, PKEMPA, FICHA, VADEM, DATAE, TPEM) VALUES (2, 100, 100, 1, 10, "
            "'2024-01-01', 'RD');",
            true},
        {"not carried over", "UPDATE DESPES SET ANO_RESTO = NULL WHERE DB = 1 AND PKEMP = 100;", false},
        {"of a budget line", "UPDATE DESDIS SET EXTRA = 'N' WHERE DB = 1 AND FICHA = 4;", false},
        {"of the same power", "UPDATE TABUNIDADE SET PODER = '01' WHERE DB = 1 AND PK_TABUNIDADE = 13;", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PreparaAreas({"catalogo"}, QString::fromLatin1(c.sql));
        Roda(QStringLiteral("01"), {kUnidade});
        ASSERT_FALSE(gerador->GetParar());
        const QString xml = Escrito(kUnidade);
        if (c.acrescenta)
            EXPECT_EQ(xml, QString::fromLatin1(Esperado2025(QStringLiteral("01"), kUnidade)));
        else
            EXPECT_EQ(xml, QString::fromLatin1(Esperado2025(QStringLiteral("05"), kUnidade)));
        EXPECT_EQ(Log(), std::vector<std::string>{kSemIdentificador});
        TearDown();
    }
}

// The header is written whether or not the entity has a CNPJ; without one it
// carries "0" and the file is impeditive.
TEST_F(Catalogo2025, RemittanceHeaderWithoutCnpj)
{
    for (const char* cgc : {"NULL", "'   '"}) {
        SCOPED_TRACE(cgc);
        PreparaAreas({"catalogo"},
            QStringLiteral("UPDATE TABEMPRESA SET CGC = %1 WHERE DB = 1 AND EMPRESA = 1;").arg(QLatin1String(cgc)));
        Roda(QStringLiteral("13"), {kInfo});
        EXPECT_EQ(Escrito(kInfo),
            QString::fromLatin1(Esperado2025(QStringLiteral("13"), kInfo))
                .replace(QStringLiteral(">01612092000123<"), QStringLiteral(">0<")));
        EXPECT_EQ(Situacoes(), std::vector<std::string>{"InfoRemessa.xml | i:0 | 13ª Remessa | i:1"});
        EXPECT_EQ(Log(), std::vector<std::string>{kSemCnpj});
        TearDown();
    }
}

// An entity of type 8 (the chamber) writes its projects with identifier
// "01"; its programmes, functions and sub-functions are those of every
// entity's budget lines, as for any entity.
TEST_F(Catalogo2025, ChamberRunsUnderItsOwnEntity)
{
    PreparaAreas({"catalogo"});
    Roda(QStringLiteral("05"), {kOrgao, kProjeto, kFuncao}, QStringLiteral("2"));
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Escrito(kProjeto),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n"
                       "<ProjetoAtividade>\r\n<idProjetoAtividade>2002</idProjetoAtividade>\r\n"
                       "<identificador>01</identificador>\r\n<nome>MANUTENCAO DA CAMARA</nome>\r\n"
                       "</ProjetoAtividade>\r\n</Sicap>\r\n"));
    EXPECT_TRUE(
        Escrito(kOrgao).contains(QStringLiteral("<idOrgao>02</idOrgao>\r\n<nome>CAMARA MUNICIPAL DE PALMAS</nome>")));
    EXPECT_FALSE(Escrito(kOrgao).contains(QStringLiteral("PREFEITURA")));
    EXPECT_EQ(Escrito(kFuncao), QString::fromLatin1(Esperado2025(QStringLiteral("05"), kFuncao)));
}

// Every query of these files, for every remittance code, opens against the
// fixture, and every plain column of a file is a column its query gives.
TEST_F(Catalogo2025, EveryQueryOpensForEveryCode)
{
    PreparaAreas({"catalogo"});
    TdmGerador2025& g = Gerador();
    const TGeradorBase& base = g;
    g.SetAno(QStringLiteral("2025"));
    g.SetEntidade(QStringLiteral("1"));
    const QStringList nossos = {QStringLiteral("Orgao"), QStringLiteral("Unidade"), QStringLiteral("Funcao"),
        QStringLiteral("SubFuncao"), QStringLiteral("Programa"), QStringLiteral("ProjAtiv"),
        QStringLiteral("InfoRemessa"), QStringLiteral("RubricaDespesa"), QStringLiteral("RecursoVinculado")};
    QStringList vistos;
    for (int n = 0; n <= 14; ++n) {
        const QString codigo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        g.SetReferencia(codigo);
        if (n > 0)
            g.definePeriodo(codigo);
        g.FiltraEntidade = n != 14;
        for (const TArquivoPlano* a : ArquivosDoCodigo(TdmGerador2025::GruposPlano(), n)) {
            if (!nossos.contains(QLatin1String(a->metodo)))
                continue;
            SCOPED_TRACE(codigo.toStdString() + " " + a->metodo);
            ASSERT_NE(a->consultas, nullptr);
            vistos << QString::fromLatin1(a->metodo);
            for (const TConsultaArquivo& c : (base.*a->consultas)()) {
                TFDQuery q(&dm->Conexao);
                q.SetSQL(c.texto);
                for (const auto& [nome, valor] : c.params)
                    q.ParamByName(nome).SetValue(valor);
                try {
                    q.Open();
                } catch (const EDatabaseError& e) {
                    ADD_FAILURE() << e.Message().toStdString() << "\n" << c.texto.toStdString();
                    continue;
                }
                for (const TColunaArquivo& coluna : a->colunas)
                    EXPECT_NE(q.FindField(QString::fromLatin1(coluna.coluna)), nullptr) << coluna.coluna;
                if (c.filtro) {
                    EXPECT_NE(q.FindField(QStringLiteral("EMPRESA")), nullptr);
                }
                q.Close();
            }
        }
    }
    vistos.removeDuplicates();
    EXPECT_EQ(vistos.size(), nossos.size());
}
