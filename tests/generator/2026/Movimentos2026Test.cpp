// The month's revenue, extra-budget movements, transfers and accounting
// movements, on the fixture of two clients with the movement rows added.
#include "Esperados2026.h"
#include "Exceptions.h"
#include "GeradorFixture.h"
#include "uDm_Gerador2026.h"

#include "Intercept.Tclientdataset.h"

#include <QDate>

#include <functional>

namespace {
const QString kReceita = QStringLiteral("Receita.xml");
const QString kExtra = QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml");
const QString kTransferencia = QStringLiteral("Transferencia.xml");
const QString kMovimento = QStringLiteral("MovimentoContabil.xml");

QByteArray EsperadoMovimento(const QString& codigo, const QString& arquivo)
{
    return EsperadoEm(QStringList{codigo, QStringLiteral("mes")}, arquivo);
}


const std::string kSemRetencao =
    "'Receita.xml' | 'Impeditivo' | 'Lançamento da Receita de Dedução com Problema, Nº Lanc. 106, sem informação de "
    "Retenção da Ficha de Receita!!!' | 'Entre no Módulo Contas, clique no botão \"Receitas/Lançamento\" e efetue o "
    "acerto.'";
const std::string kSemRecurso =
    "'ReceitaDespesaExtraOrcamentaria.xml' | 'Impeditivo' | 'Recurso Vinculado da Movimentação Extraorçamentária "
    "Nº 503 (Pagamento de 07/03/2026, Conta 21881010100000000) não pode ser vazio!!!' | 'Entre no Módulo Contas, "
    "informe a Fonte de Recurso e o Código de Aplicação do empenho da despesa extraorçamentária e efetue o acerto.'";

// The wait windows a run shows, in order.
class PortaAguarde : public PortaGravada {
public:
    void MostraAguarde(const QString& texto, int tag, int maximo) override
    {
        janelas << QStringLiteral("%1|%2|%3").arg(texto).arg(tag).arg(maximo);
        if (aoMostrar)
            aoMostrar(texto);
    }
    // What else happens while a wait window shows (the database going away).
    std::function<void(const QString&)> aoMostrar;
    void PosicaoAguarde(int p) override { posicoes.push_back(p); }
    void FechaAguarde() override { janelas << QStringLiteral("fecha"); }
    QStringList janelas;
    std::vector<int> posicoes;
};
} // namespace

class Movimentos2026 : public GeradorFixture {
protected:
    Movimentos2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}

    TdmGerador2026& Gerador() { return GeradorComo<TdmGerador2026>(); }

    void PreparaMovimentos(const QString& extra = {})
    {
        Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/movimentos.sql")) + extra);
    }

    std::vector<std::string> Numeros()
    {
        return Coluna(QStringLiteral("SELECT DB, SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE ORDER BY DB, SEQUENCIA"));
    }

    // The journal of the fixture before any run: partition, line, number.
    const std::vector<std::string> kNumerosIniciais = {
        "i:1 | i:900 | i:100",  "i:1 | i:990 | i:555",   "i:1 | i:1001 | i:900",  "i:1 | i:1002 | i:900",
        "i:1 | i:1003 | null",  "i:1 | i:1004 | i:901",  "i:1 | i:1005 | i:902",  "i:1 | i:1006 | i:903",
        "i:1 | i:1007 | i:904", "i:1 | i:1008 | i:905",  "i:1 | i:1009 | null",   "i:1 | i:1101 | i:4000",
        "i:1 | i:1102 | i:4000", "i:2 | i:1001 | i:777",
    };
    const std::vector<std::string> kTravas = {"i:1 | i:1 | D:2026-12-31", "i:1 | i:2 | null", "i:2 | i:1 | D:2026-01-31"};
};

// A March remittance of the four files: the files as the court reads them,
// the status rows and the error log. Rows of February, of the chamber and of
// the other client never appear.
TEST_F(Movimentos2026, WritesTheMonthsFiles)
{
    PreparaMovimentos();
    const QStringList arquivos = {kReceita, kExtra, kTransferencia, kMovimento};
    Roda(QStringLiteral("03"), arquivos);
    ASSERT_FALSE(gerador->GetParar());

    QStringList esperados = arquivos;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)),
                  QString::fromLatin1(EsperadoMovimento(QStringLiteral("03"), arquivo)));
    }
    // Newest file on top.
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{
                               "Receita.xml | i:0 | Mês 03 | i:7",
                               "Transferencia.xml | i:1 | Mês 03 | i:4",
                               "ReceitaDespesaExtraOrcamentaria.xml | i:0 | Mês 03 | i:5",
                               "MovimentoContabil.xml | i:1 | Mês 03 | i:5",
                           }));
    EXPECT_EQ(LogDoArquivo(Gerador().ArquivoLog()), (std::vector<std::string>{kSemRecurso, kSemRetencao}));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
}

// Revenue of the chamber: its own receipts, none of the prefecture's.
TEST_F(Movimentos2026, RevenueOfAnotherEntityKeepsToItsLines)
{
    PreparaMovimentos();
    Roda(QStringLiteral("03"), {kReceita}, QStringLiteral("2"));
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kReceita));
    EXPECT_TRUE(xml.contains(QStringLiteral("<realizadaMarco>999.00</realizadaMarco>"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("1234.56")));
    // Its deduction receipt without the line it is withheld from is its own problem.
    const auto log = LogDoArquivo(Gerador().ArquivoLog());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Nº Lanc. 108,"), std::string::npos) << log[0];
}

// A revenue record takes its resource from the entity's own lines of the
// code, the newest (highest line number) first: the IPTU has two lines of the
// prefecture and one of the chamber, the IPTU fines one of each, the
// chamber's first; the IPTU's deduction record (of kind "105", forecast
// below, withheld on the fixture's "95" line) too. A receipt timed late on
// the month's last day is the month's.
TEST_F(Movimentos2026, RevenueRecordsTakeTheEntitysNewestLine)
{
    struct Caso {
        const char* entidade;
        const char* conta;
        const char* operacao;
        const char* marco;   // realizadaMarco
        const char* recurso; // idRecursoVinculado
    };
    const Caso casos[] = {
        {"1", "1112500100000000", "101", "1234.56", "16000001030001"},
        {"1", "1112500100000000", "105", "-100.00", "16000001030001"},
        {"1", "1112500300000000", "101", "60.00", "15000002000000"},
        {"2", "1112500100000000", "101", "999.00", "25000000000000"},
        {"2", "1112500300000000", "101", "45.00", "25000000000000"},
    };
    PreparaMovimentos(QStringLiteral("INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
                                     "VALUES (1, 2, '1112.50.0.1.00.00.00.00', '9511.00.0.0.00.00.00.00', -5.00);"));
    for (const char* entidade : {"1", "2"}) {
        Roda(QStringLiteral("03"), {kReceita}, QString::fromLatin1(entidade));
        ASSERT_FALSE(gerador->GetParar());
        const QStringList registros =
            QString::fromLatin1(LeBytes(gerador->GetPathXML() + kReceita)).split(QStringLiteral("<Receita>"));
        auto elemento = [](const QString& registro, const char* nome) {
            return registro.section(QStringLiteral("<%1>").arg(QLatin1String(nome)), 1).section(QLatin1Char('<'), 0, 0);
        };
        for (const Caso& c : casos) {
            if (qstrcmp(c.entidade, entidade) != 0)
                continue;
            SCOPED_TRACE(std::string("entity ") + entidade + ", " + c.conta + "/" + c.operacao);
            QStringList achados;
            for (const QString& r : registros)
                if (elemento(r, "idContaReceitaOrcamentaria") == QLatin1String(c.conta) &&
                    elemento(r, "tipoOperacaoReceita") == QLatin1String(c.operacao))
                    achados << r;
            ASSERT_EQ(achados.size(), 1);
            EXPECT_EQ(elemento(achados[0], "realizadaMarco"), QLatin1String(c.marco));
            EXPECT_EQ(elemento(achados[0], "idRecursoVinculado"), QLatin1String(c.recurso));
        }
    }
}

// The month's deduction records: reported where a forecast deduction of the
// client names the code, whichever entity's, one per account and operation
// kind of the lines the chosen entity's withheld entries were received on,
// with those entries' sum; lines "90" and "99" are "099". With the rows
// below the IPTU's forecast names "103" (its "92"), "105" ("95", "97") and
// "099" ("90", "99"), and the prefecture withholds from it on its "95" line
// (100.00, the fixture's), a "92" line, a "90" line and a "98" line, a kind
// no forecast names; the IPTU debt's forecast names "103" (the
// prefecture's) and "105" (the chamber's only), and the prefecture
// withholds 9.00 from it on its "95" line. Every withheld amount is in one
// analytic record: the synthetic account above holds its accounts' revenue
// less their deduction records.
TEST_F(Movimentos2026, DeductionRecordsOneForEachKindWithItsOwnWithheldEntries)
{
    PreparaMovimentos(QStringLiteral(
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 60, 1, '9211.25.0.1.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 61, 1, '9011.00.0.0.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
        "INSERT INTO RECDIS (DB, FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
        "VALUES (1, 62, 1, '9811.00.0.0.00.00.00.00', 'N', '1', '500', '0000', '000', '000');"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
        "VALUES (1, 2, '1112.50.0.1.00.00.00.00', '9511.00.0.0.00.00.00.00', -5.00);"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
        "VALUES (1, 7011, '1112.50.0.1.00.00.00.00', '9711.00.0.0.00.00.00.00', -1.00);"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
        "VALUES (1, 2, '1112.50.0.1.00.00.00.00', '9011.00.0.0.00.00.00.00', -1.00);"
        "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
        "VALUES (1, 2, '1112.50.0.1.00.00.00.00', '9911.00.0.0.00.00.00.00', -1.00);"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
        "VALUES (1, 160, 60, 2, 30.00, '2026-03-22 11:00:00');"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
        "VALUES (1, 161, 61, 7011, 5.00, '2026-03-22 11:00:00');"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
        "VALUES (1, 162, 7, 1, 9.00, '2026-03-23 11:00:00');"
        "INSERT INTO RECEIT (DB, NLANC, FICHA, FICHADEDUZ, VAREC, DTLAN) "
        "VALUES (1, 163, 62, 2, 4.00, '2026-03-24 11:00:00');"));
    Roda(QStringLiteral("03"), {kReceita});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList registros = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kReceita)).split(QStringLiteral("<Receita>")).mid(1);
    EXPECT_EQ(DeducoesDe(registros, "realizadaMarco"), (QStringList{
                            QStringLiteral("1112500100000000 099 -5.00"),
                            QStringLiteral("1112500100000000 103 -30.00"),
                            QStringLiteral("1112500100000000 105 -100.00"),
                            QStringLiteral("1112500100000000 108 -4.00"),
                            QStringLiteral("1112500201000000 105 -9.00"),
                        }));
    EXPECT_EQ(SinteticaMenosAnaliticas(registros, QStringLiteral("111250"), "realizadaMarco"), 0);
}

TEST_F(Movimentos2026, ThePeriodsJournalIsRenumberedAndWrittenWithTheNewNumbers)
{
    PreparaMovimentos(DiarioTravado());
    PortaAguarde aguarde;
    Roda(QStringLiteral("03"), {kMovimento});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(QString::fromLatin1(LeBytes(gerador->GetPathXML() + kMovimento)),
              QString::fromLatin1(EsperadoMovimento(QStringLiteral("03"), kMovimento)));

    // March of client 1, the chamber's line too, numbered by kind, date, event
    // and key; February, the closing lines and the other client's keep theirs.
    EXPECT_EQ(Numeros(), (std::vector<std::string>{
                             "i:1 | i:900 | i:100",   "i:1 | i:990 | i:555",   "i:1 | i:1001 | i:5003",
                             "i:1 | i:1002 | i:5003", "i:1 | i:1003 | i:5004", "i:1 | i:1004 | i:5002",
                             "i:1 | i:1005 | i:5001", "i:1 | i:1006 | i:5006", "i:1 | i:1007 | i:5007",
                             "i:1 | i:1008 | i:5005", "i:1 | i:1009 | i:5004", "i:1 | i:1101 | i:4000",
                             "i:1 | i:1102 | i:4000", "i:2 | i:1001 | i:777",
                         }));
    EXPECT_EQ(Travas(), kTravas);
    EXPECT_EQ(aguarde.janelas, (QStringList{QStringLiteral("Aguarde\rPreparando Movimento...|0|0"), QStringLiteral("fecha"),
                                            QStringLiteral("Aguarde, Atualizando Sequência para o XML...|99|9"),
                                            QStringLiteral("fecha")}));
    EXPECT_EQ(aguarde.posicoes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The renumbering is kept out of the audit, and the audit is back afterwards.
    const auto contexto = Coluna(QStringLiteral("SELECT VALOR FROM CONTEXTO_CHAMADAS "
                                                "WHERE VARIAVEL = 'SESSION_EXCEPT_TABLES' ORDER BY SEQ"));
    // The pre-check's repair comes first; then the clearing and the writing of the numbers.
    ASSERT_GE(contexto.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(contexto.end() - 4, contexto.end()),
              (std::vector<std::string>{"'Condia_TCE'", "''", "'Condia_TCE'", "''"}));

    // A second run gives the same lines fresh numbers, in the same grouping.
    Roda(QStringLiteral("03"), {kMovimento});
    const auto numeros = Numeros();
    EXPECT_EQ(numeros[2], "i:1 | i:1001 | i:5010");
    EXPECT_EQ(numeros[3], "i:1 | i:1002 | i:5010");
}

// The closing remittance renumbers the closing entries and the lines never
// numbered, keeps every other number, and writes the whole year.
TEST_F(Movimentos2026, ClosingRemittanceRenumbersTheClosingEntries)
{
    PreparaMovimentos(DiarioTravado());
    Roda(QStringLiteral("13"), {kMovimento});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(QString::fromLatin1(LeBytes(gerador->GetPathXML() + kMovimento)),
              QString::fromLatin1(EsperadoMovimento(QStringLiteral("13"), kMovimento)));
    std::vector<std::string> esperados = kNumerosIniciais;
    esperados[4] = "i:1 | i:1003 | i:5001";
    esperados[10] = "i:1 | i:1009 | i:5001";
    esperados[11] = "i:1 | i:1101 | i:5002";
    esperados[12] = "i:1 | i:1102 | i:5002";
    EXPECT_EQ(Numeros(), esperados);
    EXPECT_EQ(Travas(), kTravas);
    EXPECT_EQ(Situacoes(), std::vector<std::string>{"MovimentoContabil.xml | i:1 | 13ª Remessa | i:9"});
}

// Journal lines without their key get no entry number and all meet at the head
// of the file; among them the file still keeps one order, debits first, then
// by account and date, whatever order the lines were stored in.
TEST_F(Movimentos2026, LinesWithoutKeyKeepAStableOrder)
{
    QString linhas;
    for (const char* valores : {"'11111000000000000', '2026-03-15', 0, 50.50", "'11311000000000000', '2026-03-15', 50.50, 0",
                                "'11111000000000011', '2026-03-20', 10.00, 0", "'21000000000000000', '2026-03-20', 0, 10.00",
                                "'11111000000000000', '2026-03-02', 0, 7.00"})
        linhas += QStringLiteral("INSERT INTO CONDIA_TCE (DB, UG, BALCO, DATAE, DEBIT, CREDI, IE, EVENTO) VALUES (1, 1, %1, 10, "
                                 "'1.3.1-01');")
                      .arg(QLatin1String(valores));
    PreparaMovimentos(linhas);
    Roda(QStringLiteral("03"), {kMovimento});
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kMovimento));
    QStringList semChave;
    for (const QString& registro : xml.split(QStringLiteral("<MovimentoContabil>")).mid(1)) {
        auto elemento = [&](const char* nome) {
            const QString abre = QStringLiteral("<%1>").arg(QLatin1String(nome));
            return registro.mid(registro.indexOf(abre) + abre.size()).section(QLatin1Char('<'), 0, 0);
        };
        if (elemento("numeroRegistro") == QLatin1String("0"))
            semChave << elemento("identificador") + QLatin1Char(' ') + elemento("contaContabil") + QLatin1Char(' ') +
                            elemento("dataLancamento") + QLatin1Char(' ') + elemento("valor");
    }
    EXPECT_EQ(semChave, (QStringList{
                            QStringLiteral("D 11111000000000011 2026-03-20 10.00"),
                            QStringLiteral("D 11311000000000000 2026-03-15 50.50"),
                            QStringLiteral("C 11111000000000000 2026-03-02 7.00"),
                            QStringLiteral("C 11111000000000000 2026-03-15 50.50"),
                            QStringLiteral("C 21000000000000000 2026-03-20 10.00"),
                        }));
}

// December also writes the year-end adjustment events whatever their kind;
// other months and other events keep to kinds 2 to 30.
TEST_F(Movimentos2026, DecemberWritesTheYearEndAdjustmentsOfAnyKind)
{
    const QString linhas = QStringLiteral(
        "INSERT INTO CONDIA_TCE (DB, SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, DISCRI, IE, EVENTO) "
        "VALUES (1, 1201, 1, '62213010000000000', '2026-12-15', 33.00, 0, 'Ajuste anual', 0, '8.13-23');"
        "INSERT INTO CONDIA_TCE (DB, SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, DISCRI, IE, EVENTO) "
        "VALUES (1, 1202, 1, '62213010000000000', '2026-12-15', 44.00, 0, 'Abertura', 0, '5.1-01');"
        "INSERT INTO CONDIA_TCE (DB, SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, DISCRI, IE, EVENTO) "
        "VALUES (1, 1203, 1, '62213010000000000', '2026-11-15', 55.00, 0, 'Ajuste de novembro', 0, '8.13-22');");
    struct Caso {
        const char* codigo;
        QStringList registros; // numeroRegistro of the lines written
    };
    const Caso casos[] = {
        // The closing lines of December (kinds 33 and 34) belong to the closing remittance.
        {"12", {QStringLiteral("0000000001201")}},
        {"11", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        PreparaMovimentos(linhas);
        Roda(QString::fromLatin1(c.codigo), {kMovimento});
        const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kMovimento));
        QStringList registros;
        for (const QString& parte : xml.split(QStringLiteral("<numeroRegistro>")).mid(1))
            registros << parte.left(13);
        registros.sort();
        QStringList esperados = c.registros;
        esperados.sort();
        EXPECT_EQ(registros, esperados) << xml.toStdString();
        TearDown();
    }
}

// A failure in the middle of the renumbering changes nothing: the numbers and
// the locks are as they were, no file goes out and the file is impeditive.
TEST_F(Movimentos2026, FailedRenumberingChangesNothing)
{
    PreparaMovimentos(DiarioTravado() +
                      QStringLiteral("CREATE EXCEPTION NUMERO_RECUSADO 'numero recusado';"
                                     "SET TERM ^ ;"
                                     "CREATE TRIGGER CONDIA_RECUSA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
                                     "  IF (NEW.SEQUENCIA = 1009 AND NEW.SEQ_SAGRES IS NOT NULL) THEN "
                                     "    EXCEPTION NUMERO_RECUSADO; END^"
                                     "SET TERM ; ^"));
    // A file of an earlier run must not pass for this run's.
    ASSERT_TRUE(QDir().mkpath(saida + QStringLiteral("/MES032026")));
    EscreveArquivo(saida + QStringLiteral("/MES032026/") + kMovimento, "<antigo/>");
    PortaAguarde aguarde;
    Roda(QStringLiteral("03"), {kMovimento, kTransferencia});
    ASSERT_FALSE(gerador->GetParar());

    EXPECT_EQ(Numeros(), kNumerosIniciais);
    EXPECT_EQ(Travas(), kTravas);
    EXPECT_FALSE(dm->Conexao.InTransaction());
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{kTransferencia});
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"Transferencia.xml | i:1 | Mês 03 | i:4",
                                                     "MovimentoContabil.xml | i:0 | Mês 03 | i:0"}));
    const auto log = LogDoArquivo(Gerador().ArquivoLog());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("'MovimentoContabil.xml' | 'Impeditivo' | 'O arquivo MovimentoContabil.xml não foi gerado: "
                           "a numeração dos lançamentos contábeis falhou e nada foi alterado (",
                           0),
              0u)
        << log[0];
    EXPECT_NE(log[0].find("numero recusado"), std::string::npos) << log[0];
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
    // The wait window does not stay up.
    ASSERT_FALSE(aguarde.janelas.isEmpty());
    EXPECT_EQ(aguarde.janelas.back(), QStringLiteral("fecha"));
}

// A renumbering that fails says why, by what the database said: another
// user's change keeps the advice to look for that user, a connection lost
// on the way says so and what to check. Either way nothing was changed and no
// file goes out.
TEST_F(Movimentos2026, FailedRenumberingSaysWhyByWhatTheDatabaseSaid)
{
    const std::string inicio = "'MovimentoContabil.xml' | 'Impeditivo' | 'O arquivo MovimentoContabil.xml não foi "
                               "gerado: a numeração dos lançamentos contábeis falhou e nada foi alterado: ";
    {
        SCOPED_TRACE("another user's change");
        PreparaMovimentos();
        // Another user holds a March line, changed and not yet saved.
        auto outro = db->Connect();
        outro->StartTransaction();
        outro->ExecSQL(QStringLiteral("UPDATE CONDIA_TCE SET DISCRI = 'outro usuário' WHERE SEQUENCIA = 1009"));
        Roda(QStringLiteral("03"), {kMovimento});
        outro->Rollback();
        ASSERT_FALSE(gerador->GetParar());
        const auto log = LogDoArquivo(Gerador().ArquivoLog());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind(inicio +
                          "outro usuário alterava os mesmos registros ao mesmo tempo. Detalhe: "
                          "deadlock; update conflicts with concurrent update",
                      0),
            0u)
            << log[0];
        EXPECT_NE(log[0].find("'Verifique se outro usuário está alterando os lançamentos contábeis do período e gere "
                              "o arquivo novamente.'"),
            std::string::npos)
            << log[0];
        EXPECT_EQ(Numeros(), kNumerosIniciais);
        EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{});
        TearDown();
    }
    {
        SCOPED_TRACE("connection lost");
        Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/movimentos.sql")), /*viaServidor=*/true);
        const qint64 conexao =
            dm->Conexao.ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt64();
        auto administrador = db->Connect(/*viaServer=*/true);
        PortaAguarde aguarde;
        // The server cuts the run's connection in the middle of the renumbering.
        aguarde.aoMostrar = [&](const QString& texto) {
            if (texto.startsWith(QStringLiteral("Aguarde, Atualizando")))
                administrador->ExecSQL(
                    QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(conexao));
        };
        Roda(QStringLiteral("03"), {kMovimento});
        const auto log = LogDoArquivo(Gerador().ArquivoLog());
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0].rfind(inicio + "a conexão com o banco de dados caiu ou não pôde ser aberta. Detalhe: ", 0), 0u)
            << log[0];
        EXPECT_NE(log[0].find("'Verifique a conexão de rede com o servidor do banco de dados e se ele está em "
                              "funcionamento e gere o arquivo novamente.'"),
            std::string::npos)
            << log[0];
        EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{});
        // The server holds the file: the numbers are read through it.
        QStringList iniciais;
        for (const std::string& n : kNumerosIniciais)
            iniciais << QString::fromStdString(n)
                            .remove(QStringLiteral("i:"))
                            .replace(QStringLiteral(" | "), QStringLiteral("|"))
                            .remove(QStringLiteral("null"));
        EXPECT_EQ(Linhas(*administrador,
                      QStringLiteral("SELECT DB, SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE ORDER BY DB, SEQUENCIA")),
            iniciais);
    }
}

// A run the server cuts off in the middle of a file says so in Portuguese,
// with what to check and the engine's text as the detail.
TEST_F(Movimentos2026, ARunCutOffByTheServerSaysSo)
{
    Prepara(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/movimentos.sql")), /*viaServidor=*/true);
    const qint64 conexao =
        dm->Conexao.ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt64();
    auto administrador = db->Connect(/*viaServer=*/true);
    struct PortaQueCorta : PortaGravada {
        std::function<void(const QStringList&)> aoAcrescentar;
        void AcrescentaSQL(const QStringList& linhas) override
        {
            PortaGravada::AcrescentaSQL(linhas);
            aoAcrescentar(linhas);
        }
    } corta;
    // Cut as the transfers' file begins.
    corta.aoAcrescentar = [&](const QStringList& linhas) {
        if (linhas.join(QString()).contains(QStringLiteral("--***** Transferencia.xml")))
            administrador->ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(conexao));
    };
    // The error goes on to the program's handler, which offers to reconnect.
    EXPECT_THROW(Roda(QStringLiteral("03"), {kTransferencia}), EDatabaseError);
    const auto log = LogDoArquivo(Gerador().ArquivoLog());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0],
              "'Transferencia.xml' | 'Impeditivo' | 'A geração foi interrompida no arquivo Transferencia.xml: a conexão "
              "com o banco de dados caiu ou não pôde ser aberta. Detalhe: connection shutdown' | 'Verifique a conexão "
              "de rede com o servidor do banco de dados e se ele está em funcionamento e gere os arquivos novamente.'");
}

// What the engine gives when memory or space run out, as its status vectors
// carry it: the renumbering's row names the cause and its own correction;
// another user's change, or an error of no known kind, keep the advice to
// look for another user's change.
TEST(FalhaDaNumeracao, CauseAndCorrectionByTheDatabasesCodes)
{
    struct Caso {
        const char* nome;
        std::vector<int> codigos;
        const char* texto;
        const char* problema; // after "... nada foi alterado"
        const char* correcao;
    };
    const char* kOutroUsuario =
        "Verifique se outro usuário está alterando os lançamentos contábeis do período e gere o arquivo novamente.";
    const Caso casos[] = {
        {"engine memory", {335544430}, "unable to allocate memory from operating system",
         ": faltou memória ao banco de dados. Detalhe: unable to allocate memory from operating system",
         "Feche outros programas para liberar memória neste computador e, se o banco de dados estiver em um servidor, "
         "peça ao seu responsável que verifique a memória do servidor e gere o arquivo novamente."},
        {"sort memory", {335544675, 335544676}, "sort error\n-sort error: not enough memory",
         ": faltou memória ao banco de dados. Detalhe: sort error; sort error: not enough memory",
         "Feche outros programas para liberar memória neste computador e, se o banco de dados estiver em um servidor, "
         "peça ao seu responsável que verifique a memória do servidor e gere o arquivo novamente."},
        {"temporary space", {335544985}, "No free space found in temporary directories\n-File too large",
         ": o banco de dados ficou sem espaço em disco ou atingiu o tamanho máximo de arquivo. Detalhe: No free space "
         "found in temporary directories; File too large",
         "Libere espaço no disco do banco de dados e na sua pasta de arquivos temporários (ou peça ao responsável pelo "
         "servidor que o faça, ou que aumente o tamanho máximo de arquivo permitido) e gere o arquivo novamente."},
        {"read cut", {335544726}, "Error reading data from the connection.",
         ": a conexão com o banco de dados caiu ou não pôde ser aberta. Detalhe: Error reading data from the connection.",
         "Verifique a conexão de rede com o servidor do banco de dados e se ele está em funcionamento e gere o arquivo "
         "novamente."},
        {"lock conflict", {335544345, 335544336, 335544451}, "lock conflict on no wait transaction",
         ": outro usuário alterava os mesmos registros ao mesmo tempo. Detalhe: lock conflict on no wait transaction",
         kOutroUsuario},
        {"trigger's exception", {335544517, 335544382}, "exception 1\n-NUMERO_RECUSADO",
         " (exception 1\n-NUMERO_RECUSADO).", kOutroUsuario},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const EDatabaseError erro(QString::fromUtf8(k.texto), k.codigos.front(), {}, k.codigos);
        const auto [problema, correcao] = FalhaDaNumeracao(QStringLiteral("MovimentoContabil.xml"), erro);
        EXPECT_EQ(problema, QStringLiteral("O arquivo MovimentoContabil.xml não foi gerado: a numeração dos lançamentos "
                                           "contábeis falhou e nada foi alterado") +
                                QString::fromUtf8(k.problema));
        EXPECT_EQ(correcao, QString::fromUtf8(k.correcao));
    }
}

class DemoMovimentos2026 : public GeradorFixture {
protected:
    DemoMovimentos2026() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/demo-data.sql") {}
};

// The demo database has March movements for each of the four files.
TEST_F(DemoMovimentos2026, WritesTheMonthsFiles)
{
    Prepara();
    const QStringList arquivos = {kReceita, kExtra, kTransferencia, kMovimento};
    Roda(QStringLiteral("03"), arquivos);
    ASSERT_FALSE(gerador->GetParar());
    TClientDataSet& situacao = gerador->GetCdsGerando();
    ASSERT_EQ(situacao.RecordCount(), arquivos.size());
    for (situacao.First(); !situacao.Eof(); situacao.Next()) {
        const std::string arquivo = situacao.FieldByName(QStringLiteral("ARQUIVO")).AsString().toStdString();
        EXPECT_GT(situacao.FieldByName(QStringLiteral("REGISTROS")).AsInteger(), 0) << arquivo;
        EXPECT_EQ(situacao.FieldByName(QStringLiteral("STATUS")).AsInteger(), 1) << arquivo;
    }
    // The two entries of the journal got a number each.
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kMovimento));
    EXPECT_EQ(xml.count(QStringLiteral("<numeroLancamento>0000000000001</numeroLancamento>")), 2) << xml.toStdString();
}
