// The revenue files of the 2025 layout (the revenue account plan and the
// month's revenue) and the revenue-code routines, on the 2025 fixture with
// the revenue rows of receita.sql.
#include "Gerador2025Fixture.h"

#include "Exceptions.h"
#include "PlanoEra.h"

namespace {
const QString kConta = QStringLiteral("ContaReceitaOrcamentaria.xml");
const QString kReceita = QStringLiteral("Receita.xml");

const std::string kContaVazia =
    "'ContaReceitaOrcamentaria.xml' | 'Impeditivo' | 'Código da Receitas TRANSFERÊNCIAS CORRENTES não pode ser "
    "vazio!!!' | 'Acesse o Menu Parametros, Opção Receitas de Dedução e efetue o relacionamento.'";
std::string semRetencao(int lancamento)
{
    return "'Receita.xml' | 'Impeditivo' | 'Lançamento da Receita de Dedução com Problema, Nº Lanc. " +
           std::to_string(lancamento) +
           ", sem informação de Retenção da Ficha de Receita!!!' | 'Entre no Módulo Contas, clique no botão "
           "\"Receitas/Lançamento\" e efetue o acerto.'";
}
} // namespace

class Receita2025 : public Gerador2025Fixture {
protected:
    void PreparaReceita(const QString& extra = {}) { PreparaAreas({"receita"}, extra); }

    QString Escrito(const QString& arquivo) { return QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)); }
};

// Whole runs of both files for each kind of remittance: the plan of accounts
// in every remittance (the account of another entity's forecast deduction
// only in the last year-end one, where no entity is chosen), the month's
// revenue only in a monthly one; the status rows and the error log.
TEST_F(Receita2025, WholeRunsOfBothFilesPerRemittance)
{
    struct Caso {
        const char* codigo;
        std::vector<std::string> situacoes;
        std::vector<std::string> log;
    };
    const Caso casos[] = {
        {"00", {"ContaReceitaOrcamentaria.xml | i:0 | Relacional | i:14"}, {kContaVazia}},
        {"03",
         {"ContaReceitaOrcamentaria.xml | i:0 | Relacional | i:14", "Receita.xml | i:0 | Mês 03 | i:10"},
         {kContaVazia, semRetencao(3022)}},
        {"13", {"ContaReceitaOrcamentaria.xml | i:0 | 13ª Remessa | i:14"}, {kContaVazia}},
        {"14", {"ContaReceitaOrcamentaria.xml | i:0 | 14ª Remessa | i:15"}, {kContaVazia}},
    };
    PreparaReceita();
    for (const Caso& c : casos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        SCOPED_TRACE(c.codigo);
        ui.boxes.clear();
        Roda(codigo, {kConta, kReceita});
        ASSERT_FALSE(gerador->GetParar());
        const bool mensal = codigo == QLatin1String("03");
        const QStringList escritos = mensal ? QStringList{kConta, kReceita} : QStringList{kConta};
        EXPECT_EQ(ArquivosEscritos(PastaDoCodigo(codigo)), escritos);
        EXPECT_EQ(Escrito(kConta), QString::fromLatin1(Esperado2025(codigo, kConta)));
        if (mensal) {
            EXPECT_EQ(Escrito(kReceita), QString::fromLatin1(Esperado2025(codigo, kReceita)));
        }
        std::vector<std::string> situacoes = Situacoes();
        std::sort(situacoes.begin(), situacoes.end());
        EXPECT_EQ(situacoes, c.situacoes);
        EXPECT_EQ(LogDoArquivo(Gerador().ArquivoLog()), c.log);
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
    }
}

// The chamber's month: its own IPTU line, resource and deduction entry
// without its line; none of the prefecture's receipts, deductions or lines.
TEST_F(Receita2025, AnotherEntitysMonthKeepsToItsOwnLines)
{
    PreparaReceita();
    Roda(QStringLiteral("03"), {kReceita}, QStringLiteral("2"));
    ASSERT_FALSE(gerador->GetParar());
    const QString xml = Escrito(kReceita);
    const QStringList registros = xml.split(QStringLiteral("<Receita>")).mid(1);
    auto elemento = [](const QString& registro, const char* nome) {
        return registro.section(QStringLiteral("<%1>").arg(QLatin1String(nome)), 1).section(QLatin1Char('<'), 0, 0);
    };
    QStringList linhas;
    for (const QString& r : registros)
        linhas << elemento(r, "idOrgao") + QLatin1Char(' ') + elemento(r, "idContaReceitaOrcamentaria") + QLatin1Char(' ') +
                      elemento(r, "tipoOperacaoReceita") + QLatin1Char(' ') + elemento(r, "idRecursoVinculado") +
                      QLatin1Char(' ') + elemento(r, "realizadaMarco");
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("02 1000000000000000 101  999.00"),
                          QStringLiteral("02 1100000000000000 101  999.00"),
                          QStringLiteral("02 1110000000000000 101  999.00"),
                          QStringLiteral("02 1112000000000000 101  999.00"),
                          QStringLiteral("02 1112500000000000 101  999.00"),
                          QStringLiteral("02 1112500100000000 101 25000000000000 999.00"),
                      }));
    EXPECT_EQ(LogDoArquivo(Gerador().ArquivoLog()), std::vector<std::string>{semRetencao(3024)});
}

// The month's deduction records: reported where a forecast deduction of the
// client names the code, whichever entity's forecast it is, one per account
// and operation kind of the lines the chosen entity's withheld entries were
// received on, with those entries' sum; lines "90" and "99" are "099". The
// IPTU's forecast names "103" (its "92"), "099" ("90", "99"), "104" (the
// chamber's "93", with no entry: no record) and, with the rows below, "105"
// ("95" and "97"); the prefecture withholds from it on its "95" line
// (120.00, the fixture's), a "92" line, a "90" line and a "98" line, a kind
// no forecast names. The ITBI fines have only the chamber's forecast
// deduction ("96"), and the prefecture withholds 9.00 from its own line of
// them on a "96" line. Every withheld amount is in one analytic record: the
// synthetic account above holds its accounts' revenue less their deduction
// records.
TEST_F(Receita2025, DeductionRecordsOneForEachKindWithItsOwnWithheldEntries)
{
    PreparaReceita(QStringLiteral(
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 3040, 1, '9211.25.0.1.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 3041, 1, '9011.00.0.0.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 3042, 1, '9611.00.0.0.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 3043, 1, '1112.53.0.2.00.00.00.00', 'N', '1', '500', '0005', '000', '000');"
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 3044, 1, '9811.00.0.0.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
        "VALUES (1, 3001, '1112.50.0.1.00.00.00.00', '9511.00.0.0.00.00.00.00', -30.00);"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
        "VALUES (1, 3001, '1112.50.0.1.00.00.00.00', '9711.00.0.0.00.00.00.00', -6.00);"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
        "VALUES (1, 3040, 3040, 3001, 40.00, '2025-03-23 08:00:00');"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
        "VALUES (1, 3041, 3041, 3001, 3.00, '2025-03-23 08:00:00');"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
        "VALUES (1, 3042, 3041, 3002, 2.00, '2025-03-24 08:00:00');"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
        "VALUES (1, 3043, 3042, 3043, 9.00, '2025-03-25 08:00:00');"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
        "VALUES (1, 3044, 3044, 3001, 4.00, '2025-03-26 08:00:00');"
        // The journal takes the month's new receipts in.
        "INSERT INTO CONDIA_TCE (DB, BALCO, DATAE, UG, IE, DEBIT, CREDI) "
        "VALUES (1, '62120000000000000', '2025-03-31', 1, 1, 0, 58.00);"));
    Roda(QStringLiteral("03"), {kReceita});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList registros = Escrito(kReceita).split(QStringLiteral("<Receita>")).mid(1);
    EXPECT_EQ(DeducoesDe(registros, "realizadaMarco"), (QStringList{
                            QStringLiteral("1112500100000000 099 -5.00"),
                            QStringLiteral("1112500100000000 103 -40.00"),
                            QStringLiteral("1112500100000000 105 -120.00"),
                            QStringLiteral("1112500100000000 108 -4.00"),
                            QStringLiteral("1112530200000000 106 -9.00"),
                        }));
    EXPECT_EQ(SinteticaMenosAnaliticas(registros, QStringLiteral("111250"), "realizadaMarco"), 0);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
}

// An entity that collects no revenue (kind 2) gets no account of earlier-year
// resources, and neither does a client whose plan has one.
TEST_F(Receita2025, EarlierYearsAccountOnlyWhenTheEntityCollectsAndThePlanLacksIt)
{
    struct Caso {
        const char* extra;
        bool conta9900;
    };
    const Caso casos[] = {
        {"", true},
        {"UPDATE TABEMPRESA SET TIPO = 2 WHERE DB = 1 AND EMPRESA = 1;", false},
        {"INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO, VALIDO, IMPORTADO, CODRE_ORIGEM) VALUES "
         "(1, '9900.00.0.0.00.00.00.00', 'EXERCICIOS ANTERIORES', 2, 'S', 'S', 'S', '9900.00.0.0.00.00.00.00');",
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.extra);
        PreparaReceita(QString::fromLatin1(c.extra));
        Roda(QStringLiteral("00"), {kConta});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(Escrito(kConta).contains(QStringLiteral("<idContaReceitaOrcamentaria>9900000000000000<")), c.conta9900);
    }
}

// The lookups of the revenue codes keep to the client's partition: a code
// only client 2 has is not found, and client 2's analytic twin of a client 1
// synthetic code neither changes its kind nor gives it analytic children.
TEST_F(Receita2025, RevenueCodeRoutinesKeepToTheClient)
{
    PreparaReceita();
    TdmGerador2025& g = Gerador();
    struct Caso {
        const char* conta;
        const char* tipo;
        const char* nome;
    };
    const Caso casos[] = {
        {"1990.00.0.0.00.00.00.00", "S", "OUTRAS RECEITAS"},
        {"1990.99.0.1.00.00.00.00", "A", "OUTRAS RECEITAS - INVALIDA"},
        {"1112.50.0.9.00.00.00.00", "S", "NÃO ENCONTRADO"},
        {"1112.50.0.1.00.00.00.09", "A", "IPTU"}, // the 23rd character takes no part
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        EXPECT_EQ(g.RETORNA_TIPO_RECEITA(QString::fromLatin1(c.conta)), QString::fromLatin1(c.tipo));
        EXPECT_EQ(g.RETORNA_NOME_RECEITA(QString::fromLatin1(c.conta)), QString::fromUtf8(c.nome));
    }

    g.CarregaContasReceita();
    struct Filhos {
        const char* conta;
        const char* nivel;
        bool tem;
    };
    const Filhos filhos[] = {
        {"1990.00.0.0.00.00.00.00", "03", false}, // its only child is invalid; client 2's does not count
        {"1112.50.0.0.00.00.00.00", "05", true},
        {"1112.53.0.0.00.00.00.00", "05", true},
        {"1400.00.0.0.00.00.00.00", "02", false},
        {"1400.00.0.0.00.00.00.00", "12", true}, // no such level: any analytic code
    };
    for (const Filhos& f : filhos) {
        SCOPED_TRACE(std::string(f.conta) + " " + f.nivel);
        EXPECT_EQ(g.SINTETICA_COM_FILHOS(QString::fromLatin1(f.conta), QString::fromLatin1(f.nivel)), f.tem);
    }
    EXPECT_THROW(g.SINTETICA_COM_FILHOS(QStringLiteral("1000.00.0.0.00.00.00.00"), QStringLiteral("x")), EConvertError);
}

// Both builders' queries open for every remittance code that runs them.
TEST_F(Receita2025, QueriesOpenForEveryCode)
{
    PreparaReceita();
    TdmGerador2025& g = Gerador();
    const TGeradorBase& base = g;
    g.SetAno(QStringLiteral("2025"));
    g.SetEntidade(QStringLiteral("1"));
    g.EmpresaReceita = QStringLiteral("1");
    g.UnidadeReceita = QStringLiteral("0100");
    int abertas = 0;
    for (int n = 0; n <= 14; ++n) {
        const QString codigo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        g.SetReferencia(codigo);
        if (n > 0)
            g.definePeriodo(codigo);
        for (const TArquivoPlano* a : ArquivosDoCodigo(TdmGerador2025::GruposPlano(), n)) {
            if (qstrcmp(a->metodo, "ContaReceita") != 0 && qstrcmp(a->metodo, "Receita") != 0)
                continue;
            SCOPED_TRACE(codigo.toStdString() + " " + a->metodo);
            ASSERT_NE(a->consultas, nullptr);
            const std::vector<TConsultaArquivo> consultas = (base.*a->consultas)();
            EXPECT_EQ(consultas.size(), 11u);
            for (const TConsultaArquivo& c : consultas) {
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
                ++abertas;
                if (c.filtro) {
                    EXPECT_NE(q.FindField(QStringLiteral("EMPRESA")), nullptr);
                }
                q.Close();
            }
        }
    }
    // The plan of accounts in all fifteen codes, the revenue in twelve.
    EXPECT_EQ(abertas, 11 * (15 + 12));
}
