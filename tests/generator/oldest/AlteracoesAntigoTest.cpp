// The budget-change files of the oldest layout on a single-client database of
// 2019 (the decree of gerador2021/registros.sql moved into 2019).
#include "GeradorAntigoFixture.h"
#include "../2022/Linhas2022.h"

namespace {
const QString kLei = QStringLiteral("AlteracaoLei.xml");
const QString kDecreto = QStringLiteral("DecretoAlteracaoOrcamentaria.xml");
} // namespace

class AlteracoesAntigo : public GeradorAntigoFixture {};

// The layout's own kinds of change, tested in order: an extraordinary credit
// line is 11 whatever the movement; a positive movement of kind 1 is 03 on
// any line but an "ES" one (a line without credit kind, stated or
// not, is ordinary), 07 on that one even with an appropriation; the kind 3 is
// 01 or 05 by the appropriation alone. The resource is the court's code as
// stored, and no sign is written.
TEST_F(AlteracoesAntigo, KindsOfChangeInTheLayoutsOrder)
{
    Prepara();
    Roda(QStringLiteral("05"), {kDecreto});
    ASSERT_FALSE(gerador->GetParar());
    const QString xml = Escrito(kDecreto);
    QStringList linhas = Linhas(xml, QStringLiteral("DecretoAlteracaoOrcamentaria"),
                                {"numeroAlteracao", "tipoAlteracao", "idRecursoVinculado", "valorAlteracao"});
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("6101 03 1.0010 100.00"),
                          QStringLiteral("6102 03 001000000 200.00"),
                          QStringLiteral("6103 11 001000000 300.00"),
                          QStringLiteral("6104 11 001000000 50.00"),
                          QStringLiteral("6105 07 001000000 400.00"),
                          QStringLiteral("6106 07 001000000 500.00"),
                          QStringLiteral("6107 01 001000000 60.00"),
                          QStringLiteral("6108 05 001000000 70.00"),
                          QStringLiteral("6109 09 001000000 80.00"),
                          QStringLiteral("6110 03 001000000 90.00"),
                          QStringLiteral("6112 13 001000000 5.00"),
                          QStringLiteral("6113  001000000 6.00"),
                      }));
    EXPECT_FALSE(xml.contains(QStringLiteral("<sinal>")));
    EXPECT_EQ(Valores(xml, QStringLiteral("DecretoAlteracaoOrcamentaria"), QStringLiteral("idUnidadeOrcamentaria"))
                  .first(),
              QStringLiteral("0201"));
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"DecretoAlteracaoOrcamentaria.xml | i:1 | 05º Bimestre | i:12"}));
}

// The law file has no percentage: the element repeats the kind of law, "03"
// for a law of decrees, "01" for a plan change; no sign is written.
TEST_F(AlteracoesAntigo, LawFileRepeatsTheKindOfLaw)
{
    struct Caso {
        const char* codigo;
        QStringList leis; // "law kind percentage" of each record
    };
    const Caso casos[] = {
        {"03", {QStringLiteral("1.234/2019 03 03"), QStringLiteral("6.100/2019 01 01")}},
        // Every entity's laws, a law that changed two entities' lines once.
        {"08", {QStringLiteral("7.100/2021 03 03"), QStringLiteral("6.100/2019 01 01"),
                QStringLiteral("6.200/2019 01 01")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        PreparaAreas({"registros"});
        Roda(QString::fromLatin1(c.codigo), {kLei});
        ASSERT_FALSE(gerador->GetParar());
        const QString xml = Escrito(kLei);
        const QStringList linhas = Linhas(xml, QStringLiteral("AlteracaoLei"),
                                          {"numeroLeiAlteracao", "lei", "percentualCreditoAdicional"});
        for (const QString& l : c.leis)
            EXPECT_EQ(linhas.count(l), 1) << l.toStdString() << " in " << linhas.join(u'|').toStdString();
        for (const QString& l : linhas)
            EXPECT_EQ(l.section(u' ', -2, -2), l.section(u' ', -1)) << l.toStdString();
        EXPECT_FALSE(xml.contains(QStringLiteral("<sinal>")));
    }
}
