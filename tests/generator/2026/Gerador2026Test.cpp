#include "Esperados2026.h"
#include "GeradorFixture.h"
#include "uDm_Gerador2026.h"

#include "Exceptions.h"
#include "IniFile.h"
#include "Intercept.Tclientdataset.h"

#include <QDate>
#include <QDateTime>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>

namespace {
const QStringList kCatalogo = {
    QStringLiteral("Funcao.xml"),           QStringLiteral("InfoRemessa.xml"),   QStringLiteral("Orgao.xml"),
    QStringLiteral("Programa.xml"),         QStringLiteral("AcaoOrcamentaria.xml"), QStringLiteral("RubricaDespesa.xml"),
    QStringLiteral("SubFuncao.xml"),        QStringLiteral("UnidadeOrcamentaria.xml"),
};

QStringList Boxes(const RecordingUi& ui)
{
    return ui.texts();
}


const std::string kCorrecaoUnidade = "'Entre no Módulo RER-UR, clique no botão \"Tipo Unid.Orçam.\" e efetue o acerto.'";
const std::string kCorrecaoPrograma = "'Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - Programas.'";
} // namespace

class Gerador2026Fixture : public GeradorFixture {
protected:
    Gerador2026Fixture() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}
    TdmGerador2026& Gerador() { return GeradorComo<TdmGerador2026>(); }
};

class Gerador2026Run : public Gerador2026Fixture, public ::testing::WithParamInterface<const char*> {};

// A whole run of each kind of remittance with every catalogue file chosen:
// the files as the court reads them, the status grid, the error log file and
// the closing message. Rows of the second client never appear.
TEST_P(Gerador2026Run, WritesTheCatalogueFiles)
{
    Prepara();
    const QString codigo = QString::fromLatin1(GetParam());
    Roda(codigo, kCatalogo);

    const QString pasta = codigo == QLatin1String("00") ? saida + QStringLiteral("/ORC_INICIAL/")
                                                        : saida + QStringLiteral("/MES") + codigo + QStringLiteral("2026/");
    EXPECT_EQ(gerador->GetPathXML(), pasta);
    QStringList esperados = kCatalogo;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(pasta), esperados);
    for (const QString& arquivo : kCatalogo) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(QString::fromLatin1(LeBytes(pasta + arquivo)), QString::fromLatin1(Esperado(codigo, arquivo)));
    }

    const std::string tipo = codigo.toInt() >= 13 ? codigo.toStdString() + "ª Remessa" : "Relacional";
    // Each file's row goes in above the one before, so the newest file is on top.
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{
                               "UnidadeOrcamentaria.xml | i:0 | " + tipo + " | i:3",
                               "SubFuncao.xml | i:1 | " + tipo + " | i:3",
                               "RubricaDespesa.xml | i:1 | " + tipo + " | i:2",
                               "AcaoOrcamentaria.xml | i:1 | " + tipo + (codigo == QLatin1String("00") ? " | i:3" : " | i:4"),
                               "Programa.xml | i:4 | " + tipo + (codigo == QLatin1String("00") ? " | i:3" : " | i:2"),
                               "Orgao.xml | i:1 | " + tipo + " | i:2",
                               "InfoRemessa.xml | i:1 | " + tipo + " | i:1",
                               "Funcao.xml | i:1 | " + tipo + (codigo == QLatin1String("00") ? " | i:2" : " | i:3"),
                           }));
    TClientDataSet& status = gerador->GetCdsGerando();
    status.First();
    EXPECT_EQ(status.FieldByName(QStringLiteral("DATA")).AsDate(), QDate::currentDate());
    EXPECT_TRUE(status.FieldByName(QStringLiteral("TAMANHO")).AsString().endsWith(QLatin1String(" Kb")));

    EXPECT_EQ(Gerador().ArquivoLog(), pastaExe + QStringLiteral("LOG_MIRVA.XML"));
    EXPECT_EQ(LogDoArquivo(Gerador().ArquivoLog()),
              (std::vector<std::string>{
                  "'Programa.xml' | 'Indicativo' | 'Público Alvo do Programa 0002 vazio!!!' | " + kCorrecaoPrograma,
                  "'UnidadeOrcamentaria.xml' | 'Impeditivo' | 'Identificador da Unidade Orçamentária 10301 deverá ser "
                  "informado!!!' | " + kCorrecaoUnidade,
              }));
    EXPECT_EQ(Boxes(ui), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
    ASSERT_EQ(porta.relatorios.size(), 1u);
    EXPECT_EQ(porta.relatorios[0].first, TRelatorioGeracao::LogErros);
    EXPECT_FALSE(gerador->GetParar());
    EXPECT_EQ(gerador->GetResultadoTempo(), QString());
    EXPECT_EQ(barra.partes, barra.total);
    EXPECT_EQ(porta.bombeios, kCatalogo.size());

    const TIniFile parametros(base + QStringLiteral("ARQ2026/MIRVAPARAM.INI"));
    EXPECT_EQ(parametros.ReadString(QStringLiteral("KIRVA"), QStringLiteral("CAMINHO"), {}), saida);
    // Entities of the client by name: CÂMARA, PREFEITURA.
    EXPECT_EQ(parametros.ReadString(QStringLiteral("KIRVA"), QStringLiteral("UNIDADE"), {}), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Gerador, Gerador2026Run, ::testing::Values("00", "03", "13", "14"));

class Gerador2026 : public Gerador2026Fixture {};

// The builders run in the fixed order of the code, whatever order the window
// passes the names in; files of builders this version lacks are passed over,
// and every file of the code counts for the progress bar.
TEST_F(Gerador2026, BuilderOrderAndProgressPerCode)
{
    Prepara();
    struct Caso {
        const char* codigo;
        int total;
        QStringList abertos;
    };
    const QStringList escolha = {QStringLiteral("UnidadeOrcamentaria.xml"), QStringLiteral("orgao.XML"),
                                 QStringLiteral("Funcao.xml"), QStringLiteral("Funcao.xml")};
    const QStringList ordem = {QStringLiteral("Funcao.xml"), QStringLiteral("Orgao.xml"),
                               QStringLiteral("UnidadeOrcamentaria.xml")};
    const Caso casos[] = {{"00", 17, ordem}, {"03", 30, ordem}, {"13", 24, ordem}, {"14", 21, ordem}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        porta.sql.clear();
        Roda(QString::fromLatin1(c.codigo), escolha);
        EXPECT_EQ(porta.ArquivosAbertos(), c.abertos);
        EXPECT_EQ(barra.total, c.total);
        EXPECT_EQ(barra.partes, c.total);
        EXPECT_EQ(gerador->GetCdsGerando().RecordCount(), 3);
    }
}

// A file that is not chosen stays out of the status table.
TEST_F(Gerador2026, AFileNotChosenStaysOutOfTheStatusTable)
{
    Prepara();
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml"), QStringLiteral("Programa.xml")});
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml")});
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"Orgao.xml | i:1 | Relacional | i:2"}));
}

// A run holds its output folder: a second run into it is refused before it
// writes anything, and the lock of a process that is gone does not block.
TEST_F(Gerador2026, SecondRunIntoTheSameFolderIsRefused)
{
    Prepara();
    const QString pasta = saida + QStringLiteral("/MES032026");
    ASSERT_TRUE(QDir().mkpath(saida));
    QLockFile outra(pasta + QStringLiteral(".lock"));
    ASSERT_TRUE(outra.tryLock(0));
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml")});
    ASSERT_EQ(Boxes(ui).size(), 1);
    EXPECT_TRUE(Boxes(ui)[0].startsWith(QStringLiteral("A pasta ") + pasta + QStringLiteral(" está sendo usada")))
        << Boxes(ui)[0].toStdString();
    EXPECT_EQ(ArquivosEscritos(pasta), QStringList());
    outra.unlock();

    // A lock file left by a process that no longer runs.
    QProcess morto;
    morto.start(QStringLiteral("true"));
    ASSERT_TRUE(morto.waitForStarted(5000));
    const qint64 pid = morto.processId();
    ASSERT_TRUE(morto.waitForFinished(5000));
    EscreveArquivo(pasta + QStringLiteral(".lock"),
                   QByteArray::number(pid) + "\nmirva\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    ui.boxes.clear();
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml")});
    EXPECT_EQ(Boxes(ui), QStringList{QStringLiteral("Arquivos gerados com sucesso!")});
    EXPECT_EQ(ArquivosEscritos(pasta), QStringList{QStringLiteral("Orgao.xml")});
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral(".lock")));
}

// A lock that another workstation stopped renewing long ago (switched off in
// the middle of a run) no longer holds the folder, and the run first sweeps
// away the hidden partial files that a run ended by force left there; files
// of the earlier run and the user's own stay.
TEST_F(Gerador2026, ARunTakesOverAStaleLockAndSweepsHiddenPartialFiles)
{
    Prepara();
    const QString pasta = saida + QStringLiteral("/MES032026");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString lock = pasta + QStringLiteral(".lock");
    EscreveArquivo(lock, "4242\nmirva\nestacao-7\n");
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    const QString parcial = Platform::NomeOcultoParcial(pasta + QStringLiteral("/Empenho.xml"), QStringLiteral("k3x9"));
    EscreveArquivo(parcial, QByteArray(4096, 'x'));
    EscreveArquivo(pasta + QStringLiteral("/Empenho.xml"), "<da remessa anterior/>");
    EscreveArquivo(pasta + QStringLiteral("/.anotacoes"), "do usuário");

    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml")});
    EXPECT_EQ(Boxes(ui), QStringList{QStringLiteral("Arquivos gerados com sucesso!")});
    EXPECT_EQ(ArquivosEscritos(pasta), (QStringList{QStringLiteral(".anotacoes"), QStringLiteral("Empenho.xml"),
                                                    QStringLiteral("Orgao.xml")}));
    EXPECT_FALSE(QFile::exists(lock));
}

// A settings file or error log that cannot be saved (here a folder stands in
// their way) is reported in a box, and the run still ends as a run.
TEST_F(Gerador2026, FailedSettingsAndLogSavesAreReported)
{
    Prepara();
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("ARQ2026/MIRVAPARAM.INI/x")));
    ASSERT_TRUE(QDir().mkpath(pastaExe + QStringLiteral("LOG_MIRVA.XML/x")));
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml"), QStringLiteral("UnidadeOrcamentaria.xml")});
    const QStringList caixas = Boxes(ui);
    ASSERT_EQ(caixas.size(), 3) << caixas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(caixas[0].startsWith(QStringLiteral("Não foi possível gravar as opções da geração: "))) << caixas[0].toStdString();
    EXPECT_TRUE(caixas[1].startsWith(QStringLiteral("Não foi possível gravar o log de erros ") + pastaExe +
                                     QStringLiteral("LOG_MIRVA.XML: ")))
        << caixas[1].toStdString();
    EXPECT_EQ(caixas[2], QStringLiteral("Arquivos gerados com erros Impeditivos!"));
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()),
              (QStringList{QStringLiteral("Orgao.xml"), QStringLiteral("UnidadeOrcamentaria.xml")}));
}

// Two runs on one generator: the second run's selection and log are its own.
TEST_F(Gerador2026, SecondRunStartsFromItsOwnSelection)
{
    Prepara();
    Roda(QStringLiteral("03"), {QStringLiteral("UnidadeOrcamentaria.xml"), QStringLiteral("Orgao.xml")});
    EXPECT_EQ(Boxes(ui), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});

    ui.boxes.clear();
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml")});
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"Orgao.xml | i:1 | Relacional | i:2"}));
    EXPECT_EQ(Boxes(ui), QStringList{QStringLiteral("Arquivos gerados com sucesso!")});
    // The log was opened by the first run: the second saves it empty.
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")), std::vector<std::string>{});
    // Files of the first run stay in the folder.
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()),
              (QStringList{QStringLiteral("Orgao.xml"), QStringLiteral("UnidadeOrcamentaria.xml")}));
}

// Only indicative problems: the indicative message, and the log is printed.
TEST_F(Gerador2026, IndicativeProblemsOnlyGiveTheIndicativeMessage)
{
    Prepara();
    Roda(QStringLiteral("03"), {QStringLiteral("Programa.xml"), QStringLiteral("Orgao.xml")});
    EXPECT_EQ(Boxes(ui), QStringList{QStringLiteral("Arquivos gerados com erros Indicativos!")});
    ASSERT_EQ(porta.relatorios.size(), 1u);
    EXPECT_EQ(porta.relatorios[0].first, TRelatorioGeracao::LogErros);
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"Programa.xml | i:4 | Relacional | i:2",
                                                     "Orgao.xml | i:1 | Relacional | i:2"}));
}

// A new generator whose run finds no problem leaves no log file, and an older
// file is gone as soon as a run starts.
TEST_F(Gerador2026, CleanRunLeavesNoLogFile)
{
    Prepara();
    EscreveArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"), "<old/>");
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml"), QStringLiteral("RubricaDespesa.xml")});
    EXPECT_FALSE(QFile::exists(pastaExe + QStringLiteral("LOG_MIRVA.XML")));
    EXPECT_EQ(Gerador().ArquivoLog(), QString());
    EXPECT_EQ(Boxes(ui), QStringList{QStringLiteral("Arquivos gerados com sucesso!")});
    EXPECT_TRUE(porta.relatorios.empty());
}

// Every failed pre-check stops the run with its message, writes no file,
// leaves the previous status rows and removes the previous log file.
TEST_F(Gerador2026, PreChecksStopTheRun)
{
    struct Caso {
        const char* nome;
        QString sql;     // what breaks the check
        QString codigo;
        QStringList mensagens;
        std::vector<TRelatorioGeracao> relatorios;
    };
    const Caso casos[] = {
        {"chart not updated", QStringLiteral("DELETE FROM CONPLA_TCE WHERE BALCO = '11214710000000000';"),
         QStringLiteral("03"),
         {QStringLiteral("Existem Atualizações do Plano de Contas que devem ser aplicadas, atualize o plano de contas "
                         "antes de continuar.")},
         {}},
        {"revenue unit missing", QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = NULL WHERE DB = 1 AND EMPRESA = 1;"),
         QStringLiteral("03"),
         {QStringLiteral("Parâmetros para Orgão/Unidade das Receitas Incorreto, Preencha em Parâmetros!")},
         {}},
        {"resource links differ",
         QStringLiteral("INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, "
                        "TPEM) VALUES (1, 2, 2, 11, 1, '01', '0002', 10.5, '2026-03-05', 'OR');"),
         QStringLiteral("03"),
         {QStringLiteral("Inconsistência encontrada, operação cancelada!")},
         {TRelatorioGeracao::ErroVinculo}},
        {"level 11 revenue",
         QStringLiteral("INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO, VALIDO) "
                        "VALUES (1, '1112.50.0.1.00.00.00.01', 'IPTU QUEBRADO', 11, 'A', 'S');"),
         QStringLiteral("00"),
         {QStringLiteral("Corrija antes de Continuar!")},
         {TRelatorioGeracao::ErroReceita}},
        {"unknown code", QString(), QStringLiteral("15"), {QStringLiteral("error")}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara(c.sql);
        EscreveArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"), "<old/>");
        Roda(c.codigo, kCatalogo);
        EXPECT_TRUE(gerador->GetParar());
        EXPECT_EQ(Boxes(ui), c.mensagens);
        std::vector<TRelatorioGeracao> relatorios;
        for (const auto& r : porta.relatorios)
            relatorios.push_back(r.first);
        EXPECT_EQ(relatorios, c.relatorios);
        EXPECT_FALSE(QDir(saida).exists());
        EXPECT_FALSE(gerador->GetCdsGerando().Active());
        EXPECT_FALSE(QFile::exists(pastaExe + QStringLiteral("LOG_MIRVA.XML")));
        TearDown();
        ui.boxes.clear();
        porta.relatorios.clear();
    }
}

// Another client's broken revenue code is not this client's to stop on.
TEST_F(Gerador2026, OtherClientsLevel11RevenueDoesNotStopTheRun)
{
    Prepara(QStringLiteral("INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO, VALIDO) "
                           "VALUES (2, '1112.50.0.1.00.00.00.01', 'IPTU DO OUTRO', 11, 'A', 'S');"));
    Roda(QStringLiteral("00"), {QStringLiteral("Orgao.xml")});
    EXPECT_FALSE(gerador->GetParar());
    EXPECT_TRUE(porta.relatorios.empty());
}

TEST_F(Gerador2026, ResourceLinkReportListsTheCommitment)
{
    Prepara(QStringLiteral("INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, "
                           "DATAE, TPEM) VALUES (1, 2, 2, 11, 1, '01', '0002', 10.5, '2026-03-05', 'OR');"
                           // the same mismatch for the other client and another entity: not this run's business
                           "INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, "
                           "DATAE, TPEM) VALUES (2, 3, 3, 12, 1, '01', '0002', 99, '2026-03-05', 'OR');"
                           "INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (2, '01', '0002', '1600000');"));
    Roda(QStringLiteral("03"), kCatalogo);
    ASSERT_EQ(porta.relatorios.size(), 1u);
    EXPECT_EQ(porta.relatorios[0].second,
              (std::vector<std::string>{"i:11 | '01' | '0002' | '1600000' | i:1 | '01' | '0001' | '1500000' | c:10.5000"}));
}

// Payment orders without a commitment only warn: the list is shown and the run goes on.
TEST_F(Gerador2026, PaymentOrdersWithoutCommitmentWarn)
{
    Prepara(QStringLiteral(
        "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) VALUES (1, 501, 501, 1, 'S', '2026-02-10', '2026-02-01');"
        "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) VALUES (1, 502, 502, 1, 'S', '2026-03-10', '2026-02-03');"
        "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) VALUES (1, 503, 503, 1, 'S', '2026-04-10', '2026-04-01');" // after the period
        "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) VALUES (1, 504, 504, 1, 'S', '2026-03-10', '2026-03-01');"
        "INSERT INTO RATEIO_PAGAMENTO (ID, DB, ORDPG) VALUES (1, 1, 504);"                                 // apportioned
        "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) VALUES (2, 601, 601, 1, 'S', '2026-03-10', '2026-03-01');")); // other client
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml")});
    ASSERT_EQ(porta.listas.size(), 1u);
    QStringList linhas = porta.listas[0];
    ASSERT_EQ(linhas.size(), 9);
    EXPECT_EQ(linhas[0], QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!"));
    EXPECT_EQ(linhas[2], QStringLiteral("Mês: 2"));
    EXPECT_EQ(linhas[3], QStringLiteral("Empresa: 1"));
    QStringList ordens = linhas[4].mid(QStringLiteral("Lista de Ordens de Pagamento: ").size()).split(QStringLiteral(" - "));
    ordens.sort();
    EXPECT_EQ(ordens, (QStringList{QStringLiteral("501"), QStringLiteral("502")}));
    EXPECT_FALSE(gerador->GetParar());
    EXPECT_TRUE(QFile::exists(gerador->GetPathXML() + QStringLiteral("Orgao.xml")));
}

// The repair of the 18-digit cash account, with the entity's journal lock
// lifted only on this client's row and given back.
TEST_F(Gerador2026, RepairKeepsTheJournalLockOfThisClientOnly)
{
    Prepara(QStringLiteral(
        "CREATE TABLE TRAVA_MUDANCAS (DB INTEGER, TRAVA DATE);"
        "SET TERM ^ ;"
        "CREATE TRIGGER TABEMPRESA_TRAVA FOR TABEMPRESA AFTER UPDATE AS BEGIN "
        "  IF (OLD.TRAVADIARIO IS DISTINCT FROM NEW.TRAVADIARIO) THEN "
        "    INSERT INTO TRAVA_MUDANCAS VALUES (NEW.DB, NEW.TRAVADIARIO); END^"
        // The suite refuses journal changes while the entity is locked.
        "CREATE EXCEPTION DIARIO_TRAVADO 'diario travado'^"
        "CREATE TRIGGER CONDIA_TRAVA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
        "  IF (EXISTS (SELECT 1 FROM TABEMPRESA E WHERE E.DB = NEW.DB AND E.EMPRESA = 1 "
        "      AND E.TRAVADIARIO >= NEW.DATAE)) THEN EXCEPTION DIARIO_TRAVADO; END^"
        "SET TERM ; ^"
        "INSERT INTO CONPLA_TCE (DB, BALCO, N1) VALUES (1, '11111021000000000', '111110210000000000');"));
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml")});
    EXPECT_FALSE(gerador->GetParar());

    auto c = db->Connect();
    auto coluna = [&](const QString& sql) {
        TFDQuery q(c.get());
        q.Open(sql);
        std::vector<std::string> v;
        for (; !q.Eof(); q.Next())
            v.push_back(DumpValue(q.Fields(0).Value()));
        return v;
    };
    EXPECT_EQ(coluna(QStringLiteral("SELECT BALCO FROM CONPLA_TCE WHERE BALCO STARTING WITH '1111102' ORDER BY N1")),
              (std::vector<std::string>{"'11111021000000000'", "'11111021000000000'"}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT N1 FROM CONPLA_TCE WHERE BALCO = '11111021000000000'")),
              (std::vector<std::string>{"'11111021000000000'", "'11111021000000000'"}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT BALCO_TCE FROM DESCON WHERE BALCO IS NOT NULL")),
              std::vector<std::string>{"'11111021000000000'"});
    EXPECT_EQ(coluna(QStringLiteral("SELECT BALCO FROM CONDIA_TCE")), std::vector<std::string>{"'11111021000000000'"});
    EXPECT_EQ(coluna(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA ORDER BY DB, EMPRESA")),
              (std::vector<std::string>{"D:2026-02-28", "null", "D:2026-01-31"}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT DB FROM TRAVA_MUDANCAS")), (std::vector<std::string>{"i:1", "i:1"}));
}

// A repair that fails undoes all of it: the lock stays as it was and the
// error reaches the caller.
TEST_F(Gerador2026, FailedRepairRestoresTheLock)
{
    Prepara(QStringLiteral("CREATE EXCEPTION DESCON_FALHA 'descon falhou';"
                           "SET TERM ^ ;"
                           "CREATE TRIGGER DESCON_FALHA FOR DESCON BEFORE UPDATE AS BEGIN EXCEPTION DESCON_FALHA; END^"
                           "SET TERM ; ^"));
    EXPECT_THROW(Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml")}), EDatabaseError);
    EXPECT_FALSE(dm->Conexao.InTransaction());

    auto c = db->Connect();
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE DB = 1 AND EMPRESA = 1")).toDate(),
              QDate(2026, 2, 28));
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT BALCO FROM CONPLA_TCE WHERE BALCO STARTING WITH '1111102'")).toString(),
              QStringLiteral("111110210000000000"));
    EXPECT_FALSE(QDir(saida).exists());
    EXPECT_TRUE(ui.boxes.empty());
}

// A file that cannot be written leaves no file, shows the writer's message
// and marks its status row and the log as impeditive; the run goes on.
TEST_F(Gerador2026, UnwritableFileIsImpeditive)
{
    Prepara();
    ASSERT_TRUE(QDir().mkpath(saida + QStringLiteral("/MES032026/Orgao.xml")));
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml"), QStringLiteral("RubricaDespesa.xml")});
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"RubricaDespesa.xml | i:1 | Relacional | i:2",
                                                     "Orgao.xml | i:0 | Relacional | i:2"}));
    const QStringList boxes = Boxes(ui);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para Orgao!\rErro: ")));
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("\rArquivo será ignorado!")));
    EXPECT_EQ(boxes[1], QStringLiteral("Arquivos gerados com erros Impeditivos!"));
    const auto log = LogDoArquivo(Gerador().ArquivoLog());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, 58), "'Orgao.xml' | 'Impeditivo' | 'O arquivo Orgao.xml não foi");
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{QStringLiteral("RubricaDespesa.xml")});
}

// A run that an error ends half-way still leaves its log: what the files
// before found, and the error with the file it stopped at. The error goes on
// to the caller; the files written before it stay.
TEST_F(Gerador2026, RunEndedByAnErrorStillSavesItsLog)
{
    Prepara(QStringLiteral("DROP TABLE TABSUBFUNCAO;"));
    EscreveArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"), "<old/>");
    EXPECT_THROW(Roda(QStringLiteral("03"), {QStringLiteral("Programa.xml"), QStringLiteral("SubFuncao.xml")}),
                 EDatabaseError);
    const auto log = LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front().substr(0, 31), "'Programa.xml' | 'Indicativo' |");
    EXPECT_EQ(log.back().rfind("'SubFuncao.xml' | 'Impeditivo' | 'A geração foi interrompida no arquivo SubFuncao.xml: ",
                               0),
              0u)
        << log.back();
    // A table the database lacks is named in Portuguese, with how to put it back.
    EXPECT_NE(log.back().find("a tabela \"TABSUBFUNCAO\" não foi encontrada no banco de dados. Detalhe: "),
              std::string::npos)
        << log.back();
    EXPECT_NE(log.back().find(" | 'Atualize a estrutura da base de dados (Módulo Principal, menu Utilitarios, Atualização "
                              "da Base de Dados) e gere os arquivos novamente.'"),
              std::string::npos);
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{QStringLiteral("Programa.xml")});
    EXPECT_TRUE(ui.boxes.empty());
}

namespace {
// The accounting movements' builder refused memory after the renumbering,
// as under an address-space limit.
class TGeradorSemMemoria final : public TdmGerador2026 {
public:
    using TdmGerador2026::TdmGerador2026;
    std::vector<TConsultaArquivo> MontaSQLMovimentoContabil() const override { throw std::bad_alloc(); }
};

class Gerador2026SemMemoria : public GeradorFixture {
protected:
    Gerador2026SemMemoria()
        : GeradorFixture([](TDM& dm) -> IDmGerador* { return new TGeradorSemMemoria(dm); }, "2026",
                         MIRVA_FIXTURES_DIR "/gerador2026/dados.sql")
    {
    }
};
} // namespace

// Memory refused while a file is written ends the run with the file named in
// Portuguese, in the log row and in what the user is shown; the files before
// it stay, and the library's name of the error appears nowhere.
TEST_F(Gerador2026SemMemoria, MemoryRefusedNamesTheFileInPortuguese)
{
    Prepara();
    QString mensagem;
    try {
        Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml"), QStringLiteral("MovimentoContabil.xml")});
        ADD_FAILURE() << "the run did not end";
    } catch (const std::bad_alloc& e) {
        // Still memory refused to whoever catches that, now with its words.
        mensagem = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(mensagem, QStringLiteral("Memória insuficiente para gravar o arquivo MovimentoContabil.xml: a geração foi "
                                       "interrompida.\rFeche outros programas para liberar memória e gere os arquivos "
                                       "novamente."));
    const auto log = LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "'MovimentoContabil.xml' | 'Impeditivo' | 'A geração foi interrompida no arquivo "
                          "MovimentoContabil.xml: memória insuficiente para gravar o arquivo.' | 'Feche outros programas "
                          "para liberar memória e gere os arquivos novamente.'");
    for (const std::string& linha : log)
        EXPECT_EQ(linha.find("bad_alloc"), std::string::npos) << linha;
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{QStringLiteral("Orgao.xml")});
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Gerador2026, FolderThatCannotBeCreatedStopsTheRun)
{
    Prepara();
    EscreveArquivo(tmp.filePath(QStringLiteral("arquivo")), "x");
    saida = tmp.filePath(QStringLiteral("arquivo/saida"));
    Roda(QStringLiteral("03"), {QStringLiteral("Orgao.xml")});
    EXPECT_TRUE(gerador->GetParar());
    EXPECT_EQ(Boxes(ui), QStringList{QStringLiteral("Não é possível criar o diretório: ") + saida +
                                     QStringLiteral("/MES032026/")});
    EXPECT_EQ(Gerador().AcpAtual(), nullptr);
}

// The entity reaches SQL as a number or not at all.
TEST_F(Gerador2026, EntityMustBeANumber)
{
    Prepara();
    struct Caso {
        const char* texto;
        const char* guardado; // nullptr: refused
    };
    const Caso casos[] = {{"1", "1"},     {"007", "7"},   {" 2 ", "2"},       {"", ""},
                          {"1 OR 1=1", nullptr}, {"-1", nullptr}, {"1'--", nullptr}, {"99999999999", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.guardado) {
            gerador->SetEntidade(QString::fromLatin1(c.texto));
            EXPECT_EQ(Gerador().Entidade, QString::fromLatin1(c.guardado));
        } else {
            EXPECT_THROW(gerador->SetEntidade(QString::fromLatin1(c.texto)), EConvertError);
        }
    }
}

TEST_F(Gerador2026, SelectionNeedsItsListFirst)
{
    Prepara();
    EXPECT_THROW(gerador->SetArquivosSelecionados(QStringLiteral("ORGAO.XML")), EProgrammingError);
    EXPECT_THROW(gerador->Gerar(), EProgrammingError);
}

// An entity without CNPJ still gets its header record, with an impeditive log row.
TEST_F(Gerador2026, HeaderWithoutCnpj)
{
    Prepara(QStringLiteral("UPDATE TABEMPRESA SET CGC = NULL WHERE DB = 1 AND EMPRESA = 1;"));
    Roda(QStringLiteral("03"), {QStringLiteral("InfoRemessa.xml")});
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + QStringLiteral("InfoRemessa.xml")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<idUnidadeGestora>0</idUnidadeGestora>"))) << xml.toStdString();
    EXPECT_EQ(Situacoes(), std::vector<std::string>{"InfoRemessa.xml | i:0 | Relacional | i:1"});
}

// January carries the units of commitments from earlier years: a commitment
// counts by the year of its date, so one dated in the exercise brings no unit
// even when it is marked as carried.
TEST_F(Gerador2026, JanuaryAddsUnitsOfCarriedCommitments)
{
    const QString unidadeExtinta = QStringLiteral("<idUnidadeOrcamentaria>0501</idUnidadeOrcamentaria>\r\n<idOrgao>01</idOrgao>\r\n"
                                                  "<nome>UNIDADE EXTINTA</nome>\r\n<identificador>01</identificador>");
    struct Caso {
        const char* nome;
        QString sql;
        bool traz;
    };
    const Caso casos[] = {
        {"dated in an earlier year", QString(), true},
        {"dated in the exercise", QStringLiteral("UPDATE DESPES SET DATAE = '2026-01-02' WHERE PKEMP = 100;"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara(c.sql);
        Roda(QStringLiteral("01"), {QStringLiteral("UnidadeOrcamentaria.xml")});
        const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + QStringLiteral("UnidadeOrcamentaria.xml")));
        EXPECT_EQ(xml.contains(unidadeExtinta), c.traz) << xml.toStdString();
        TearDown();
    }
}

// A plan action brings its own entity to the budget units of the initial
// budget; the unit is reached by its key alone.
TEST_F(Gerador2026, PlanActionUnitsGoUnderTheActionsEntity)
{
    Prepara(QStringLiteral("UPDATE PLA_PPAACOES SET EMPRESA = 2 WHERE PK_PLA_PPAACOES = 1;"));
    Roda(QStringLiteral("00"), {QStringLiteral("UnidadeOrcamentaria.xml")});
    const QByteArray xml = LeBytes(saida + QStringLiteral("/ORC_INICIAL/UnidadeOrcamentaria.xml"));
    EXPECT_TRUE(xml.contains("<idUnidadeOrcamentaria>0201</idUnidadeOrcamentaria>\r\n<idOrgao>02</idOrgao>\r\n"
                             "<nome>SECRETARIA DE ADMINISTRACAO</nome>\r\n<identificador>02</identificador>\r\n"
                             "<cnpj>25053083000108</cnpj>"))
        << xml.constData();
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"UnidadeOrcamentaria.xml | i:0 | Relacional | i:4"}));
}

// The revenue codes list never picks up another client's codes, neither as
// rows nor through the codes a row is resolved to.
TEST_F(Gerador2026, RevenueCodesListKeepsToThisClient)
{
    Prepara(QStringLiteral(
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO, VALIDO, IMPORTADO, CODRE_ORIGEM) VALUES "
        "(1, '1700.00.0.0.00.00.00.00', 'IMPORTADA', 'S', 'S', 'S', '1700.00.0.0.00.00.00.00');"
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO, VALIDO, IMPORTADO, CODRE_ORIGEM) VALUES "
        "(1, '1711.01.0.0.00.00.00.00', 'LOCAL', 'A', 'S', 'N', '1700.00.0.0.00.00.00.00');"
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO, VALIDO, IMPORTADO, CODRE_ORIGEM) VALUES "
        "(1, '1711.02.0.0.00.00.00.00', 'LOCAL', 'A', 'S', 'N', '1700.00.0.0.00.00.00.00');"
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO, VALIDO, IMPORTADO, CODRE_ORIGEM) VALUES "
        "(1, '1711.02.0.0.00.00.00.00', 'LOCAL', 'A', 'S', 'N', '1999.99.0.0.00.00.00.00');"
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO, VALIDO, IMPORTADO, CODRE_ORIGEM) VALUES "
        "(2, '1999.99.0.0.00.00.00.00', 'DO OUTRO', 'A', 'S', 'N', NULL);"
        "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO, VALIDO, IMPORTADO, CODRE_ORIGEM) VALUES "
        "(2, '1711.01.0.0.00.00.00.00', 'DO OUTRO', 'A', 'S', 'N', '1999.99.0.0.00.00.00.00');"));
    Gerador().CarregaContasReceita();
    // The codes of this case (the fixture's own revenue plan aside).
    std::vector<std::string> linhas;
    for (const std::string& linha : DumpRows(Gerador().qryVer))
        if (linha.rfind("'17", 0) == 0 || linha.rfind("'19", 0) == 0)
            linhas.push_back(linha);
    std::sort(linhas.begin(), linhas.end());
    EXPECT_EQ(linhas, (std::vector<std::string>{"'1700.00.0.0.00.00.00.00' | 'S'", "'1711.01.0.0.00.00.00.00' | 'A'",
                                                "'1711.02.0.0.00.00.00.00' | 'A'"}));
}
