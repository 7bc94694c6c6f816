// The expense balance, the trial balance, the cash accounts and the
// accounting movements of the oldest layout, on the single-client database
// of 2019 with the rows of gerador2021/balancos.sql and
// geradorantigo/balancos.sql.
#include "GeradorAntigoFixture.h"

#include "../2021/LinhasBalancete.h"
#include "UDMAcp.h"

#include <cstring>

namespace {
const QString kDespesa = QStringLiteral("BalanceteDespesa.xml");
const QString kVerificacao = QStringLiteral("BalanceteVerificacao.xml");
const QString kDisponibilidade = QStringLiteral("ContaDisponibilidade.xml");
const QString kMovimento = QStringLiteral("MovimentoContabil.xml");

QString Junta(const QStringList& l) { return l.join(QLatin1Char('\n')); }

// The element names of a record table of the layout.
QStringList Elementos(const char* tabela)
{
    QStringList nomes;
    for (const TTabelaLayout& t : TACP::Layouts())
        if (std::strcmp(t.table, tabela) == 0)
            for (const TCampoLayout& c : t.fields)
                nomes << QString::fromUtf8(c.element);
    return nomes;
}
} // namespace

// The expense balance's 32 fields (no extraordinary-credit breakdown, no
// updated appropriation) and the movements' seven, `historico` last.
TEST(LayoutAntigo, BalanceAndMovementFields)
{
    const QStringList despesa = Elementos("BalanceteDespesa");
    EXPECT_EQ(despesa.size(), 32);
    for (const char* ausente : {"creditoExtraordinarioSuperavitFinanceiro", "creditoExtraordinarioExcessoArrecadacao",
                                "creditoExtraordinarioAnulacaoDotacao", "creditoExtraordinarioOperacaoCredito",
                                "dotacaoAtualizada"})
        EXPECT_FALSE(despesa.contains(QLatin1String(ausente))) << ausente;
    EXPECT_EQ(despesa.mid(20, 2), (QStringList{QStringLiteral("suplementaRecursoVinculado"),
                                               QStringLiteral("reducaoRecursoVinculado")}));
    EXPECT_EQ(Elementos("MovimentoContabil"),
              (QStringList{QStringLiteral("numeroRegistro"), QStringLiteral("numeroLancamento"),
                           QStringLiteral("contaContabil"), QStringLiteral("identificador"),
                           QStringLiteral("dataLancamento"), QStringLiteral("valor"), QStringLiteral("historico")}));
}

class BalancosAntigo : public GeradorAntigoFixture {};

// The chamber's lines by remittance. The bimester's credits go by their
// months (the rows of 2021 count in the 2019 database, which is the
// exercise's), its commitments by the exercise's year too. A credit by
// excess of revenue on a line with an appropriation and no kind is
// supplementary, and at the year end special as well; an extraordinary
// credit on a line with an appropriation counts only at the year end; every
// positive movement of a resource whose court code is not "0010..." is a
// linked-resource increase; the detailed budget's fields are zero.
TEST_F(BalancosAntigo, ExpenseBalanceByRemittance)
{
    struct Caso {
        const char* codigo;
        QStringList registros;
    };
    // element, resource, appropriation, credit by cancellation, supplementary
    // and special excess of revenue, extraordinary, reduction, the two
    // linked-resource changes, committed, the detailed budget's two fields.
    const Caso casos[] = {
        {"05",
         {QStringLiteral("3390300000000000 1600000 200.00 0.00 0.00 0.00 0.00 0.00 50.00 0.00 0.00 0.00 0.00"),
          QStringLiteral("3390390000000000 001000000 150.00 0.00 0.00 0.00 0.00 10.00 0.00 0.00 30.00 0.00 0.00"),
          QStringLiteral("3390390000000000 1500000 300.00 15.00 120.00 0.00 0.00 0.00 135.00 0.00 0.00 0.00 0.00"),
          QStringLiteral("3390390000000000 1600000 0.00 0.00 0.00 0.00 0.00 0.00 48.00 0.00 0.00 0.00 0.00")}},
        {"07",
         {QStringLiteral("3390300000000000 1600000 200.00 0.00 0.00 0.00 25.00 0.00 25.00 0.00 0.00 0.00 0.00"),
          QStringLiteral("3390390000000000 001000000 150.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 30.00 0.00 0.00"),
          QStringLiteral("3390390000000000 1500000 300.00 0.00 60.00 60.00 0.00 0.00 60.00 0.00 0.00 0.00 0.00"),
          QStringLiteral("3390390000000000 1600000 0.00 0.00 0.00 0.00 0.00 0.00 8.00 0.00 0.00 0.00 0.00")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Prepara();
        Roda(QString::fromLatin1(c.codigo), {kDespesa}, QStringLiteral("2"));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'|').toStdString();
        const QString xml = Escrito(kDespesa);
        const QStringList linhas = Linhas(
            xml, QStringLiteral("BalanceteDespesa"),
            {"idProjetoAtividade", "idRubricaDespesa", "idRecursoVinculado", "dotacaoInicial",
             "creditoSuplementarReducaoDotacao", "creditoSuplementarExcessoArrecadacao",
             "creditoEspecialExcessoArrecadacao", "creditoExtraordinario", "reducaoDotacaoOrcamentaria",
             "suplementaRecursoVinculado", "reducaoRecursoVinculado", "valorEmpenhado", "aumentoMovimentoOrcamentoQdd",
             "reducaoMovimentoOrcamentoQdd"});
        QStringList nossas;
        for (const QString& l : QueComecam(linhas, QStringLiteral("2021 ")))
            nossas << l.mid(5);
        EXPECT_EQ(Junta(nossas), Junta(c.registros));
        EXPECT_FALSE(xml.contains(QLatin1String("dotacaoAtualizada")));
    }
}

// A link whose court code is stored empty reads as "001000000" here too: its
// line (80.00, with an excess of revenue of 5.00) joins that record, and its
// change is no linked-resource increase.
TEST_F(BalancosAntigo, AnEmptyCourtCodeJoinsTheFreeResource)
{
    const QString linha = QStringLiteral(
        "INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '02', '0010', '');\n"
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
        "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, EXTRA, DOTAC, CREDITO) VALUES (1, 2106, "
        "2, '02', '01', '01', '01', '031', '0001', '2021', '3', '3', '90', '39', '00', '02', '0010', 'N', 80, 'OR');\n"
        "INSERT INTO DESALD (DB, NLANC, DECRETO, FICHA, IE, VALOR, DTLAN) VALUES (1, 2114, 2111, 2106, 2, 5.00, "
        "'2019-09-14');\n");
    struct Caso {
        const char* codigo;
        const char* livre; // the "001000000" record
    };
    // appropriation, supplementary excess of revenue, reduction, the two
    // linked-resource changes, committed.
    const Caso casos[] = {{"05", "3390390000000000 001000000 230.00 5.00 10.00 0.00 0.00 30.00"},
                          {"07", "3390390000000000 001000000 230.00 5.00 0.00 0.00 0.00 30.00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Prepara(linha);
        Roda(QString::fromLatin1(c.codigo), {kDespesa}, QStringLiteral("2"));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'|').toStdString();
        const QString xml = Escrito(kDespesa);
        const QStringList linhas = Linhas(
            xml, QStringLiteral("BalanceteDespesa"),
            {"idProjetoAtividade", "idRubricaDespesa", "idRecursoVinculado", "dotacaoInicial",
             "creditoSuplementarExcessoArrecadacao", "reducaoDotacaoOrcamentaria", "suplementaRecursoVinculado",
             "reducaoRecursoVinculado", "valorEmpenhado"});
        EXPECT_EQ(QueComecam(linhas, QStringLiteral("2021 3390390000000000 001")),
                  QStringList{QStringLiteral("2021 ") + QLatin1String(c.livre)});
        EXPECT_EQ(QueComecam(linhas, QStringLiteral("2021 ")).size(), 4);
        EXPECT_FALSE(Valores(xml, QStringLiteral("BalanceteDespesa"), QStringLiteral("idRecursoVinculado"))
                         .contains(QString()));
    }
}

// A commitment of the exercise whose link is missing from VINCODIGO is
// counted in no record: the figures stay, and the file fails with one
// impeditive problem naming it. Without it, no problem.
TEST_F(BalancosAntigo, ACommitmentNoRecordCountsIsReported)
{
    const QString semVinculo = QStringLiteral(
        "INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, TPEM, CODIF) "
        "VALUES (1, 2112, 2112, 2112, 2103, '02', '0099', 33.00, '2019-09-21', 'OR', 1);\n");
    const std::vector<std::string> problema{
        "'BalanceteDespesa.xml' | 'Impeditivo' | 'Empenho 2112 de 21/09/2019 (Ficha 2103, Vinculo 02.0099, Valor "
        "33.00) não consta em nenhum registro do BalanceteDespesa.xml!!!' | 'Entre no Módulo "
        "RER-UR, clique no botão \"Classif.Vinculo\" e informe no Vinculo 02.0099 o vinculo do RER-UR de uma Ficha de "
        "Despesa com dotação da mesma classificação da Ficha 2103.'"};
    for (const bool comEle : {false, true}) {
        SCOPED_TRACE(comEle);
        Prepara(comEle ? semVinculo : QString());
        Roda(QStringLiteral("05"), {kDespesa}, QStringLiteral("2"));
        ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'|').toStdString();
        const QStringList linhas = Linhas(Escrito(kDespesa), QStringLiteral("BalanceteDespesa"),
                                          {"idProjetoAtividade", "idRecursoVinculado", "valorEmpenhado"});
        EXPECT_EQ(QueComecam(linhas, QStringLiteral("2021 ")),
                  (QStringList{QStringLiteral("2021 1600000 0.00"), QStringLiteral("2021 001000000 30.00"),
                               QStringLiteral("2021 1500000 0.00"), QStringLiteral("2021 1600000 0.00")}));
        EXPECT_EQ(LogDoArquivo(Gerador().ArquivoLog()), comEle ? problema : std::vector<std::string>{});
        ASSERT_EQ(Situacoes().size(), 1u);
        EXPECT_EQ(Situacoes()[0].rfind(comEle ? "BalanceteDespesa.xml | i:0 | " : "BalanceteDespesa.xml | i:1 | ", 0),
                  0u)
            << Situacoes()[0];
    }
}

// The control accounts of bimester "03": a synthetic account of level 3
// whose balances net to nothing is never written, even over an analytic
// account with a balance; level 4 still is. Every account sends its own
// accounting system, empty where the chart leaves it empty. The cash
// accounts of the same run read the bank accounts as the 2021 layout does.
TEST_F(BalancosAntigo, TrialBalanceAndCashAccounts)
{
    Prepara();
    Roda(QStringLiteral("03"), {kVerificacao, kDisponibilidade});
    ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'|').toStdString();
    const QStringList linhas = LinhasBalanceteVerificacao(Escrito(kVerificacao));
    EXPECT_EQ(Junta(QueComecam(linhas, QStringLiteral("3"))),
              Junta({QStringLiteral("35120000000000000 0.00 0.00 0.00 0.00 0.00 0.00 N 4 "),
                     QStringLiteral("35121000000000000 500.00 0.00 0.00 0.00 500.00 0.00 S 5 C"),
                     QStringLiteral("35122000000000000 0.00 500.00 0.00 0.00 0.00 500.00 S 5 C")}));
    EXPECT_EQ(Junta(Linhas(Escrito(kDisponibilidade), QStringLiteral("ContaDisponibilidade"),
                           {"numeroContaCorrente", "idRecursoVinculado", "tipo", "saldoFonteInicial", "saldoFonteFinal"})),
              Junta({QStringLiteral("210202 001000000  30.00 30.00"), QStringLiteral("210101 1500000 1 1100.00 1100.00")}));
}

// The movements of bimester "04" on the database without partition:
// August's entry numbered and written in seven elements, without a type.
// The file reads the bimester's months, so the 2021 line of August (never
// renumbered, being outside the period's dates) goes with its own number.
TEST_F(BalancosAntigo, MovementsWithoutType)
{
    Prepara();
    Roda(QStringLiteral("04"), {kMovimento});
    ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'|').toStdString();
    const QString xml = Escrito(kMovimento);
    EXPECT_EQ(Linhas(xml, QStringLiteral("MovimentoContabil"),
                     {"numeroRegistro", "contaContabil", "identificador", "dataLancamento", "valor", "historico"}),
              (QStringList{QStringLiteral("0000000021901 35121000000000000 D 2019-08-10 7.00 Lancamento de agosto"),
                           QStringLiteral("0000000021902 35122000000000000 C 2019-08-10 7.00 Lancamento de agosto"),
                           QStringLiteral("0000000021012 11111000000000000 C 2021-08-05 40.00 Saque de agosto")}));
    EXPECT_FALSE(xml.contains(QLatin1String("<tipo>")));
    const QStringList numeros = Valores(xml, QStringLiteral("MovimentoContabil"), QStringLiteral("numeroLancamento"));
    ASSERT_EQ(numeros.size(), 3);
    EXPECT_EQ(numeros[0], numeros[1]);
    EXPECT_NE(numeros[0].toLongLong(), 0);
    EXPECT_EQ(numeros[2], QStringLiteral("0000000002102"));
}
