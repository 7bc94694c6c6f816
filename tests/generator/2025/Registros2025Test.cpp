// The agreement, debt, fixed asset, department and budget change files of the
// 2025 layout, on the fixture of two clients with the rows of
// gerador2025/registros.sql.
#include "ConsultasEra.h"
#include "Gerador2025Fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {
const QString kConvenio = QStringLiteral("Convenio.xml");
const QString kDivida = QStringLiteral("DividaConsolidada.xml");
const QString kPrecatorio = QStringLiteral("Precatorio.xml");
const QString kLei = QStringLiteral("AlteracaoLei.xml");
const QString kAlteracao = QStringLiteral("AlteracaoOrcamentaria.xml");
const QString kDepartamento = QStringLiteral("Departamento.xml");
const QString kBens = QStringLiteral("BemAtivoImobilizado.xml");
const QStringList kTodos = {kConvenio, kDivida, kPrecatorio, kLei, kAlteracao, kDepartamento, kBens};

const std::string kCorrecaoLei = " | 'Entre no Módulo Contas, em \"Despesa\" acesse \"Manutenção de Dotação\" sub-item "
                                 "\"Suplementação/Remanejamento\"> Preencha os Campo Necessários!'";
// The decree that names no law: its record is written, with both problems.
const std::vector<std::string> kLeiVazia = {
    "'AlteracaoLei.xml' | 'Impeditivo' | 'Lei de Alteração Orçamentária Não Preenchida!'" + kCorrecaoLei,
    "'AlteracaoLei.xml' | 'Impeditivo' | 'Data da Lei de Alteração Orçamentária Não Preenchida!'" + kCorrecaoLei,
};
// The budget line without resource parts.
const std::string kSemVinculo = "'AlteracaoOrcamentaria.xml' | 'Impeditivo' | 'Vinculo . sem informação do vinculo do "
                                "RER-UR!!!' | 'Entre no Módulo RER-UR, clique no botão \"Classif.Vinculo\" e efetue o acerto.'";
const std::string kCorrecaoUnidade = " | 'CORRIJA NO MÓDULO PATRIMONIO, TABELAS, UNIDADES'";

struct Remessa {
    const char* codigo;
    std::vector<std::string> situacoes; // newest file on top
    std::vector<std::string> log;
};

std::vector<std::string> Junta(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

class Registros2025Run : public Gerador2025Fixture, public ::testing::WithParamInterface<Remessa> {};

// A whole run of a month, "13" and "14" with every one of these files chosen:
// the files the code writes, byte for byte, their status rows and the error
// log. No row of the second client reaches a file.
TEST_P(Registros2025Run, WritesTheFilesOfTheCode)
{
    const Remessa& r = GetParam();
    PreparaAreas({"registros"});
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, kTodos);
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(gerador->GetPathXML(), PastaDoCodigo(codigo));

    QStringList escritos = ArquivosEscritos(gerador->GetPathXML());
    for (const QString& arquivo : escritos) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)),
                  QString::fromLatin1(Esperado2025(codigo, arquivo)));
    }
    QStringList esperados;
    for (const std::string& s : r.situacoes)
        esperados << QString::fromStdString(s.substr(0, s.find(" | ")));
    esperados.sort();
    EXPECT_EQ(escritos, esperados);
    EXPECT_EQ(Situacoes(), r.situacoes);
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), r.log);
}

INSTANTIATE_TEST_SUITE_P(
    Gerador, Registros2025Run,
    ::testing::Values(
        Remessa{"05",
                {"AlteracaoOrcamentaria.xml | i:0 | Mês 05 | i:12", "AlteracaoLei.xml | i:0 | Mês 05 | i:5",
                 "Precatorio.xml | i:1 | Mês 05 | i:2", "DividaConsolidada.xml | i:1 | Mês 05 | i:3",
                 "Convenio.xml | i:1 | Mês 05 | i:3"},
                Junta(kLeiVazia, {kSemVinculo})},
        Remessa{"13",
                {"BemAtivoImobilizado.xml | i:1 | 13ª Remessa | i:3", "Departamento.xml | i:1 | 13ª Remessa | i:2",
                 "AlteracaoOrcamentaria.xml | i:0 | 13ª Remessa | i:18", "AlteracaoLei.xml | i:0 | 13ª Remessa | i:8",
                 "Precatorio.xml | i:1 | 13ª Remessa | i:2", "DividaConsolidada.xml | i:1 | 13ª Remessa | i:3",
                 "Convenio.xml | i:1 | 13ª Remessa | i:1"},
                Junta(kLeiVazia, {kSemVinculo})},
        // Every entity: a law that changed lines of two entities is one law;
        // the asset units without an entity keep their assets and are logged.
        Remessa{"14",
                {"BemAtivoImobilizado.xml | i:0 | 14ª Remessa | i:6", "Departamento.xml | i:1 | 14ª Remessa | i:5",
                 "AlteracaoOrcamentaria.xml | i:0 | 14ª Remessa | i:20", "AlteracaoLei.xml | i:0 | 14ª Remessa | i:9"},
                Junta(kLeiVazia,
                      {kSemVinculo,
                       "'BemAtivoImobilizado.xml' | 'Impeditivo' | 'CAMPO PODER DA UNIDADE DO PATRIMONIO NÃO INFORMADO "
                       "(UNIDADE: 6003)'" + kCorrecaoUnidade,
                       "'BemAtivoImobilizado.xml' | 'Impeditivo' | 'CAMPO PODER DA UNIDADE DO PATRIMONIO NÃO INFORMADO "
                       "(UNIDADE: 6004)'" + kCorrecaoUnidade,
                       "'BemAtivoImobilizado.xml' | 'Impeditivo' | 'CAMPO ORGÃO/UNIDADE DA UNIDADE DO PATRIMONIO NÃO "
                       "INFORMADO (UNIDADE: 6004)'" + kCorrecaoUnidade})}),
    [](const ::testing::TestParamInfo<Remessa>& info) { return std::string("Codigo") + info.param.codigo; });

class Registros2025 : public Gerador2025Fixture {};

// The plan rows of these files agree with the 2025 layout (every element a
// column fills is in its record, wide enough), and every query of these
// files, for every remittance code, opens against the fixture and gives the
// columns its file reads.
TEST_F(Registros2025, PlanRowsAgreeWithTheLayoutAndEveryQueryOpens)
{
    PreparaAreas({"registros"});
    const std::set<std::string> meus = {"Convenio", "DividaConsolidada", "Precatorio", "AlteracoesLeis",
                                        "DecretoAlteracaoOrcamentaria", "Departamento", "BemAtivoImobilizado2023"};
    // The era's plan with these files only.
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
    // Five files each month, seven at "13", four at "14".
    EXPECT_EQ(AbreConsultasDoPlano(g, *dm, grupos, semConsulta), 12 * 5 + 7 + 4);
    EXPECT_TRUE(semConsulta.isEmpty()) << semConsulta.join(u' ').toStdString();
}

// On a database without partitions (an older one, whose tables have no
// partition column) the department key numbers the one client "00"; the
// partitioned database numbers it by its partition.
TEST_F(Registros2025, DepartmentKeyOnBothDatabaseForms)
{
    for (const bool particionada : {true, false}) {
        SCOPED_TRACE(particionada ? "partitioned" : "without partitions");
        PreparaAreas({"registros"},
                     particionada ? QString()
                                  : QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 15000;\n"
                                                   "DELETE FROM CADCLI WHERE DB = 2;\n"
                                                   "DELETE FROM TABEMPRESA WHERE DB = 2;\n"
                                                   "DELETE FROM PT_MOVBEM WHERE DB = 2;\n"
                                                   "DELETE FROM PT_CADPAT WHERE DB = 2;\n"
                                                   "DELETE FROM PT_CADPATS WHERE DB = 2;\n"
                                                   "DELETE FROM PT_CADPATD WHERE DB = 2;\n"
                                                   "ALTER TABLE PT_MOVBEM DROP DB;\n"));
        TdmGerador2025& g = Gerador();
        g.SetAno(QStringLiteral("2025"));
        g.SetReferencia(QStringLiteral("14"));
        g.definePeriodo(QStringLiteral("14"));
        g.FiltraEntidade = false;
        const QString prefixo = particionada ? QStringLiteral("01") : QStringLiteral("00");
        QStringList esperadas;
        for (const char* setor : {"6001", "6002", "6003", "6004", "6005"})
            esperadas << prefixo + QLatin1String(setor);
        for (const auto& consulta : {g.MontaSQLDepartamento().front(), g.MontaSQLBemAtivoImobilizado2023().front()}) {
            TFDQuery q(&dm->Conexao);
            q.SetSQL(consulta.texto);
            for (const auto& [nome, valor] : consulta.params)
                q.ParamByName(nome).SetValue(valor);
            q.Open();
            std::set<QString> chaves;
            for (q.First(); !q.Eof(); q.Next())
                chaves.insert(q.FieldByName(QStringLiteral("CHAVE_SETOR")).AsString());
            EXPECT_EQ(QStringList(chaves.begin(), chaves.end()), esperadas);
        }
        TearDown();
    }
}
