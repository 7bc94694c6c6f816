// Every query of every builder, for every remittance code, opens against the
// fixture database, and every plain column of a file is a column its query
// gives: a column or table the schema lacks fails here, not in a run.
#include "Exceptions.h"
#include "GeradorFixture.h"
#include "PlanoEra.h"
#include "uDm_Gerador2026.h"

namespace {
class Consultas2026 : public GeradorFixture {
protected:
    Consultas2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}
};
} // namespace

TEST_F(Consultas2026, EveryBuildersQueriesOpenForEveryCode)
{
    Prepara();
    TdmGerador2026& g = GeradorComo<TdmGerador2026>();
    const TGeradorBase& base = g;
    g.SetAno(QStringLiteral("2026"));
    g.SetEntidade(QStringLiteral("1"));
    g.EmpresaReceita = QStringLiteral("1");
    g.UnidadeReceita = QStringLiteral("0100");
    QStringList semConsulta;
    int abertas = 0;
    for (int n = 0; n <= 14; ++n) {
        const QString codigo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        g.SetReferencia(codigo);
        if (n > 0)
            g.definePeriodo(codigo);
        g.FiltraEntidade = n != 14;
        for (const TArquivoPlano* a : ArquivosDoCodigo(TdmGerador2026::GruposPlano(), n)) {
            SCOPED_TRACE(codigo.toStdString() + " " + a->metodo);
            if (!a->consultas) {
                if (!semConsulta.contains(QLatin1String(a->metodo)))
                    semConsulta << QString::fromLatin1(a->metodo);
                continue;
            }
            const std::vector<TConsultaArquivo> consultas = (base.*a->consultas)();
            EXPECT_FALSE(consultas.empty());
            for (const TConsultaArquivo& c : consultas) {
                TFDQuery q(&dm->Conexao);
                q.SetSQL(c.texto);
                for (const auto& [nome, valor] : c.params)
                    q.ParamByName(nome).SetValue(valor);
                q.SetFetchOnDemand(true);
                try {
                    q.Open();
                } catch (const EDatabaseError& e) {
                    ADD_FAILURE() << e.Message().toStdString() << "\n" << c.texto.toStdString();
                    continue;
                }
                ++abertas;
                for (const TColunaArquivo& coluna : a->colunas)
                    EXPECT_NE(q.FindField(QString::fromLatin1(coluna.coluna)), nullptr) << coluna.coluna;
                if (c.filtro) {
                    EXPECT_NE(q.FindField(QStringLiteral("EMPRESA")), nullptr) << "a query kept to the entity needs EMPRESA";
                }
                q.Close();
            }
        }
    }
    EXPECT_GT(abertas, 300);
    // The fiscal goals read a file, not a query.
    EXPECT_EQ(semConsulta, (QStringList{QStringLiteral("MetasFiscaisAnexoI")}));
}
