#include "EsperadosGerador.h"
#include "GeradorFixture.h"
#include "SinaisTermino.h"
#include "uDm_Gerador2026.h"

#include "Intercept.Tclientdataset.h"

#include <QCoreApplication>
#include <QDate>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

// SIGTERM or SIGINT while a run goes on: the run ends as the window's Cancel
// ends it, the program is asked to quit, and the database is left as a
// finished or cancelled run leaves it. The signals are real ones, sent to
// this process; the handlers are taken over from the database client after
// its first connection, as the program does.
namespace {
const QStringList kArquivos = {QStringLiteral("Funcao.xml"), QStringLiteral("InfoRemessa.xml"),
                               QStringLiteral("Orgao.xml"), QStringLiteral("Programa.xml"),
                               QStringLiteral("RubricaDespesa.xml")};

// The window's message pump: Qt's events run there, so that is where a Cancel
// click lands; `interrupcao` runs at the pump of file number `arquivo`.
class PortaInterrompida : public PortaGravada {
public:
    void ProcessaMensagens() override
    {
        PortaGravada::ProcessaMensagens();
        if (bombeios == arquivo && interrupcao)
            interrupcao();
        QCoreApplication::processEvents();
    }
    int arquivo = 0;
    std::function<void()> interrupcao;
};

// The quit requests made, by signal. The main thread takes the signals at its
// next pump, however long a loaded machine makes it wait for that.
struct PedidosTermino {
    std::vector<int> sinais;
    TSinaisTermino termino{[this](int s) { sinais.push_back(s); }, nullptr, std::chrono::minutes(10)};
};
} // namespace

class SinaisTerminoGerador : public GeradorFixture {
protected:
    SinaisTerminoGerador() : GeradorFixture(&TdmGerador2026::New, "2026", MIRVA_FIXTURES_DIR "/gerador2026/dados.sql") {}
    void TearDown() override
    {
        BaseDados::CancelaGeracao = false;
        GeradorFixture::TearDown();
    }

    QDate TravaDiario()
    {
        auto c = db->Connect();
        return c->ExecSQLScalar(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE DB = 1 AND EMPRESA = 1")).toDate();
    }
};

// A signal at the fifth file does what Cancel at the fifth file does: the
// four files before it stay, the fifth is neither written nor finished in the
// status grid, no closing message; the problems found so far are the log, and
// the status line says how far the run got. The signal also asks to quit.
TEST_F(SinaisTerminoGerador, SignalDuringARunCancelsItAsTheCancelButtonDoes)
{
    struct Caso {
        const char* nome;
        int sinal; // 0: the Cancel button
    };
    const Caso casos[] = {{"Cancel", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara();
        ui.boxes.clear();
        saida = tmp.filePath(QStringLiteral("saida-") + QString::fromLatin1(c.nome));
        EscreveArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"), "<old/>");
        PedidosTermino pedidos;
        PortaInterrompida bomba;
        bomba.arquivo = 5;
        bomba.interrupcao = [&c] {
            if (c.sinal)
                ::kill(::getpid(), c.sinal);
            else
                BaseDados::CancelaGeracao = true;
        };
        Roda(QStringLiteral("03"), kArquivos);
        QCoreApplication::processEvents();

        const QString pasta = saida + QStringLiteral("/MES032026/");
        EXPECT_EQ(bomba.ArquivosAbertos(), kArquivos);
        EXPECT_EQ(ArquivosEscritos(pasta), kArquivos.mid(0, 4));
        EXPECT_EQ(QDir(saida).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("MES032026")});
        EXPECT_EQ(Situacoes(), (std::vector<std::string>{"RubricaDespesa.xml | null | Relacional | null",
                                                         "Programa.xml | i:4 | Relacional | i:2",
                                                         "Orgao.xml | i:1 | Relacional | i:2",
                                                         "InfoRemessa.xml | i:1 | Relacional | i:1",
                                                         "Funcao.xml | i:1 | Relacional | i:3"}));
        EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")),
                  std::vector<std::string>{"'Programa.xml' | 'Indicativo' | 'Público Alvo do Programa 0002 vazio!!!' | "
                                           "'Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - Programas.'"});
        EXPECT_EQ(bomba.situacoes, QStringList{QStringLiteral("Geração cancelada: 4 de 5 arquivos gravados em ") + pasta});
        EXPECT_EQ(ui.texts(), QStringList());
        EXPECT_TRUE(bomba.relatorios.empty());
        EXPECT_FALSE(gerador->GetParar());
        EXPECT_EQ(pedidos.sinais, c.sinal ? std::vector<int>{c.sinal} : std::vector<int>{});
        // The database client did not take the signal to shut the connection.
        EXPECT_TRUE(dm->Conexao.Ping());
        EXPECT_EQ(TravaDiario(), QDate(2026, 2, 28));
        BaseDados::CancelaGeracao = false;
    }
}

// A signal while the journal lock is lifted for the repair before the files:
// the repair ends and gives the lock back, then no file is started.
TEST_F(SinaisTerminoGerador, SignalWhileTheJournalLockIsLiftedGivesItBack)
{
    // The lift of the lock marks the repair as under way and holds it until
    // the signal has been taken; both through transactions of their own, so
    // that another connection sees the mark and the release reaches it.
    Prepara(QStringLiteral(
        "CREATE TABLE REPARO_EM_CURSO (N INTEGER);"
        "CREATE TABLE SINAL_TOMADO (N INTEGER);"
        "SET TERM ^ ;"
        "CREATE TRIGGER TABEMPRESA_SEGURA FOR TABEMPRESA AFTER UPDATE AS "
        "DECLARE tomado INTEGER = 0; DECLARE voltas INTEGER = 0; BEGIN "
        "  IF (OLD.TRAVADIARIO IS NOT NULL AND NEW.TRAVADIARIO IS NULL) THEN BEGIN "
        "    IN AUTONOMOUS TRANSACTION DO INSERT INTO REPARO_EM_CURSO VALUES (1); "
        "    WHILE (tomado = 0 AND voltas < 2000000) DO BEGIN "
        "      IN AUTONOMOUS TRANSACTION DO SELECT COUNT(*) FROM SINAL_TOMADO INTO :tomado; "
        "      voltas = voltas + 1; "
        "    END "
        "  END "
        "END^"
        "SET TERM ; ^"));
    PedidosTermino pedidos;
    PortaInterrompida bomba;
    const pthread_t principal = ::pthread_self();
    std::atomic<bool> entregue{false};
    std::thread ajudante([&] {
        auto c = db->Connect();
        using namespace std::chrono_literals;
        const auto limite = std::chrono::steady_clock::now() + 60s;
        while (c->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM REPARO_EM_CURSO")).toInt64() == 0 &&
               std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(5ms);
        // Into the thread that waits in the database call.
        ::pthread_kill(principal, SIGTERM);
        while (TSinaisTermino::SinalRecebido() == 0 && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(1ms);
        entregue = TSinaisTermino::SinalRecebido() == SIGTERM;
        c->ExecSQL(QStringLiteral("INSERT INTO SINAL_TOMADO VALUES (1)"));
    });
    Roda(QStringLiteral("03"), kArquivos);
    ajudante.join();
    QCoreApplication::processEvents();

    EXPECT_TRUE(entregue);
    EXPECT_EQ(pedidos.sinais, std::vector<int>{SIGTERM});
    EXPECT_EQ(TravaDiario(), QDate(2026, 2, 28));
    EXPECT_FALSE(dm->Conexao.InTransaction());
    EXPECT_TRUE(dm->Conexao.Ping());
    EXPECT_EQ(bomba.ArquivosAbertos(), QStringList());
    EXPECT_EQ(ArquivosEscritos(saida + QStringLiteral("/MES032026/")), QStringList());
    EXPECT_EQ(Situacoes(), std::vector<std::string>{});
    EXPECT_EQ(ui.texts(), QStringList());
    EXPECT_EQ(bomba.situacoes,
              QStringList{QStringLiteral("Geração cancelada: 0 de 5 arquivos gravados em ") + saida +
                          QStringLiteral("/MES032026/")});
}
