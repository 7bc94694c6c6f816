#pragma once
// Every query of an era's builders, for every remittance code, opened against
// the era's fixture database, and every plain column of a file checked to be
// a column its query gives: a column or table the schema lacks fails here,
// not in a run.
#include "BaseDados.h"
#include "Exceptions.h"
#include "GeradorEra.h"
#include "PlanoEra.h"

#include <gtest/gtest.h>

// Opens the queries of every written file of `grupos` for the codes 00 to 14
// on `g` (an era's generator whose entity and year are set); answers how many
// opened, and fills `semConsulta` with the builders that have none.
inline int AbreConsultasDoPlano(TGeradorEra& g, TDM& dm, std::span<const TGrupoPlano> grupos, QStringList& semConsulta)
{
    const TGeradorBase& base = g;
    int abertas = 0;
    for (int n = 0; n <= 14; ++n) {
        const QString codigo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        g.SetReferencia(codigo);
        if (n > 0)
            g.definePeriodo(codigo);
        g.FiltraEntidade = n != 14;
        for (const TArquivoPlano* a : ArquivosDoCodigo(grupos, n)) {
            SCOPED_TRACE(codigo.toStdString() + " " + a->metodo);
            if (!a->construtor)
                continue;
            if (!a->consultas) {
                if (!semConsulta.contains(QLatin1String(a->metodo)))
                    semConsulta << QString::fromLatin1(a->metodo);
                continue;
            }
            const std::vector<TConsultaArquivo> consultas = (base.*a->consultas)();
            EXPECT_FALSE(consultas.empty());
            for (const TConsultaArquivo& c : consultas) {
                TFDQuery q(&dm.Conexao);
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
    return abertas;
}
