// The expense and revenue balances of the 2025 layout on the fixture of two
// clients (rows of gerador2025/balancos.sql).
#include "Gerador2025Fixture.h"

#include "Exceptions.h"

namespace {
const QString kDespesa = QStringLiteral("BalanceteDespesa.xml");

// Whatever reaches a file, nothing of the other client does.
void SemOutroCliente(const QString& xml)
{
    for (const char* outro : {"99999", "999.00", "1998.", "2199."})
        EXPECT_FALSE(xml.contains(QLatin1String(outro))) << outro;
}

struct Remessa {
    const char* codigo;
    const char* situacao;
};
} // namespace

class Balancos2025 : public Gerador2025Fixture, public ::testing::WithParamInterface<Remessa> {
protected:
    std::vector<std::string> Log() { return LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")); }
    QString Escrito(const QString& arquivo) { return QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)); }
};

// May reports the month's changes, commitments, liquidations and payments
// and the appropriation updated to the month's end; the year-end remittances
// those of the year, a change timed on the evening of its last day included;
// "13" the chosen entity's lines, "14" every entity's. Lines with one
// classification and resource are one record; a line without appropriation
// is kept while a change up to the period's end names it; a special credit
// goes to its own columns; a commitment of kind RD never counts.
TEST_P(Balancos2025, ExpenseBalanceOfTheRemittance)
{
    const Remessa& r = GetParam();
    PreparaAreas({"balancos"});
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, {kDespesa});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{kDespesa});
    const QString xml = Escrito(kDespesa);
    EXPECT_EQ(xml, QString::fromLatin1(Esperado2025(codigo, kDespesa)));
    SemOutroCliente(xml);
    EXPECT_EQ(Situacoes(), std::vector<std::string>{r.situacao});
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Gerador, Balancos2025,
                         ::testing::Values(Remessa{"05", "BalanceteDespesa.xml | i:1 | Mês 05 | i:4"},
                                           Remessa{"13", "BalanceteDespesa.xml | i:1 | 13ª Remessa | i:4"},
                                           Remessa{"14", "BalanceteDespesa.xml | i:1 | 14ª Remessa | i:5"}),
                         [](const ::testing::TestParamInfo<Remessa>& info) {
                             return std::string("Codigo") + info.param.codigo;
                         });

// Every query of the two balances opens on the fixture for every remittance
// code they run for ("00" writes no balance) with the columns its builder reads, the entity's rows kept by the
// run's filter but at "14".
TEST_F(Balancos2025, QueriesOpenForEveryCode)
{
    PreparaAreas({"balancos"});
    TdmGerador2025& g = Gerador();
    g.SetAno(QStringLiteral("2025"));
    g.SetEntidade(QStringLiteral("1"));
    using Monta = std::vector<TConsultaArquivo> (TdmGerador2025::*)() const;
    struct Consulta {
        const char* nome;
        Monta monta;
        size_t quantas;
        QStringList colunas;
    };
    const Consulta consultas[] = {
        {"BalanceteDespesa", &TdmGerador2025::MontaSQLBalanceteDespesa, 1,
         {"CODORGAO", "PODER", "ORGAO", "UNIDADE", "CODFUNCAO", "CODSUBFUNCAO", "CODPROGRAMA", "CODPROJATIVIDADE",
          "CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "DESDOBRO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "VINGRUPO",
          "VINCODIGO", "CODRUBRICA", "CODRECVINCULADO", "DOTACAOINICIAL", "CSUPLREDDOTACAO", "CEXTRAORDINARIO",
          "REDDOTORCAMENTARIA", "SUPLRECVINCULADO", "REDRECVINCULADO", "AUMMOVORCAMENTOQDD", "REDMOVORCAMENTOQDD",
          "CRONODESENMENSAL1", "VALOREMPENHADO", "VALORLIQUIDADO", "VALORPAGO"}},
        {"BalanceteReceita", &TdmGerador2025::MontaSQLBalanceteReceita, 11,
         {"TIPO_CRITERIO", "CODRE_REF", "CODORGAO", "CODUNDORCAMENTARIA", "VINCULO", "CODCONTARECEITA", "ORC_INCIAL",
          "ORC_ATUAL", "BIMESTRE", "REALIZ_MENSAL", "BIM_ACUMULADO"}},
    };
    for (int n = 1; n <= 14; ++n) {
        const QString codigo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        g.SetReferencia(codigo);
        g.definePeriodo(codigo);
        g.FiltraEntidade = n != 14;
        for (const Consulta& consulta : consultas) {
            const std::vector<TConsultaArquivo> textos = (g.*consulta.monta)();
            ASSERT_EQ(textos.size(), consulta.quantas);
            for (const TConsultaArquivo& c : textos) {
                SCOPED_TRACE(codigo.toStdString() + " " + consulta.nome);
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
                for (const QString& coluna : consulta.colunas)
                    EXPECT_NE(q.FindField(coluna), nullptr) << coluna.toStdString();
                EXPECT_NE(q.FindField(QStringLiteral("EMPRESA")), nullptr);
                EXPECT_EQ(c.filtro, n != 14);
                q.Close();
            }
        }
    }
}

// The revenue balance, level by level in account order: a month's revenue of
// its month alone under both period elements, the year's at "13" and "14";
// the chosen entity's forecast, changes, receipts and resource (its newest
// line) but at "14"; the deduction row of the account with the entity's own
// forecast deductions, each once however many forecast lines the entity has,
// its resource and operation type those of its reference; the level number
// without a leading zero.
TEST_P(Balancos2025, RevenueBalanceOfTheRemittance)
{
    const Remessa& r = GetParam();
    PreparaAreas({"balancos"});
    const QString codigo = QString::fromLatin1(r.codigo);
    const QString arq = QStringLiteral("BalanceteReceita.xml");
    Roda(codigo, {arq});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{arq});
    const QString xml = Escrito(arq);
    EXPECT_EQ(xml, QString::fromLatin1(Esperado2025(codigo, arq)));
    SemOutroCliente(xml);
    std::string situacao = r.situacao;
    situacao.replace(0, kDespesa.size(), arq.toStdString());
    situacao.replace(situacao.rfind(':') + 1, std::string::npos, "3");
    EXPECT_EQ(Situacoes(), std::vector<std::string>{situacao});
    EXPECT_EQ(Log(), std::vector<std::string>{});
    ASSERT_FALSE(ui.texts().isEmpty());
    EXPECT_EQ(ui.texts().back(), QStringLiteral("Arquivos gerados com sucesso!"));
}

// The revenue balance's deduction records, one per account and operation
// kind of the entity's forecast deductions or of the lines its withheld
// entries were received on, the forecast and the realised columns alike of
// that kind alone (zero where it has none): the IPTU's "95" and, with the
// rows below, a "97" (both "105") and a "91" ("102"); May's entries withheld
// from the IPTU on a "95" line, a "91" line and a "98" line, a kind no
// forecast names.
TEST_F(Balancos2025, RevenueBalanceDeductionRecordsOneForEachKind)
{
    PreparaAreas({"balancos"},
        QStringLiteral(
            "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
            "VALUES (1, 8002, '1112.50.0.1.00.00.00.00', '9711.00.0.0.00.00.00.00', -7.00);"
            "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
            "VALUES (1, 8001, '1112.50.0.1.00.00.00.00', '9111.00.0.0.00.00.00.00', -20.00);"
            "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (1, 8010, 1, '9511.00.0.0.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
            "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (1, 8011, 1, '9111.00.0.0.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
            "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (1, 8012, 1, '9811.00.0.0.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
            "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
            "VALUES (1, 8010, 8010, 8001, 30.00, '2025-05-12 09:00:00');"
            "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
            "VALUES (1, 8011, 8011, 8002, 10.00, '2025-05-13 09:00:00');"
            "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
            "VALUES (1, 8012, 8012, 8001, 5.00, '2025-05-14 09:00:00');"));
    const QString arq = QStringLiteral("BalanceteReceita.xml");
    Roda(QStringLiteral("05"), {arq});
    ASSERT_FALSE(gerador->GetParar());
    auto elemento = [](const QString& registro, const char* nome) {
        return registro.section(QStringLiteral("<%1>").arg(QLatin1String(nome)), 1).section(QLatin1Char('<'), 0, 0);
    };
    QStringList deducoes;
    for (const QString& r : Escrito(arq).split(QStringLiteral("<BalanceteReceita>")).mid(1))
        if (elemento(r, "tipoOperacaoReceita") != QLatin1String("101")) {
            QStringList valores{elemento(r, "idContaReceitaOrcamentaria"), elemento(r, "tipoOperacaoReceita")};
            for (const char* nome : {"valorReceitaOrcadaInicial", "valorReceitaOrcadaAtualizada", "metaArrecadacaoBimestral",
                                     "valorReceitaRealizadaBimestral", "valorReceitaRealizadaAcumulada"})
                valores << elemento(r, nome);
            deducoes << valores.join(QLatin1Char(' '));
        }
    deducoes.sort();
    EXPECT_EQ(deducoes, (QStringList{
                            QStringLiteral("1112500100000000 102 20.00 20.00 -10.00 -10.00 -10.00"),
                            QStringLiteral("1112500100000000 105 107.00 107.00 -30.00 -30.00 -30.00"),
                            QStringLiteral("1112500100000000 108 0.00 0.00 -5.00 -5.00 -5.00"),
                        }));
}
