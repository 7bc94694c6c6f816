// Database failures told by the server's codes and the names that go with
// them: a table, column or procedure the database lacks, a read-only
// database with what it refused to write, another transaction in the way, a
// lost or unreachable server, memory or space the engine did not get. Every
// error here comes from a real statement on a real database, but for those
// the engine cannot be made to give in a test, built as the server sends them.
#include "Exceptions.h"
#include "FalhaBanco.h"
#include "Intercept.FireDAC.h"
#include "ServidoresMudos.h"
#include "TestDatabase.h"

#include <QFileInfo>

#include <csignal>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {
std::optional<EDatabaseError> Falha(const std::function<void()>& comando)
{
    try {
        comando();
    } catch (const EDatabaseError& e) {
        return e;
    }
    return std::nullopt;
}

struct Caso {
    const char* nome;
    std::function<void(TFDConnection&)> comando;
    TFalhaBanco::Tipo tipo;
    const char* texto; // UTF-8; empty for Tipo::Outra
    const char* doMotor; // a part of the engine's own text, kept as the detail
};

void Confere(TFDConnection& c, const Caso& k)
{
    SCOPED_TRACE(k.nome);
    const auto erro = Falha([&] { k.comando(c); });
    ASSERT_TRUE(erro);
    const TFalhaBanco falha = ClassificaFalhaBanco(*erro);
    EXPECT_EQ(falha.tipo, k.tipo);
    EXPECT_EQ(falha.Texto(), QString::fromUtf8(k.texto));
    EXPECT_TRUE(erro->Message().contains(QString::fromUtf8(k.doMotor))) << erro->Message().toStdString();
}
} // namespace

TEST(FalhaBanco, MissingTableColumnOrProcedureIsNamed)
{
    TestDatabase db(QStringLiteral("INSERT INTO TABDB (DB) VALUES (1);"));
    auto c = db.Connect();
    using T = TFalhaBanco::Tipo;
    const Caso casos[] = {
        {"table", [](TFDConnection& c) { c.ExecSQL(QStringLiteral("SELECT A.ANO FROM TCEAL_VINCULOS A")); },
         T::TabelaAusente, "A tabela \"TCEAL_VINCULOS\" não foi encontrada no banco de dados.", "Table unknown"},
        {"table of a query",
         [](TFDConnection& c) {
             TFDQuery q(&c);
             q.Open(QStringLiteral("select v.vincodigo from vincodigo v join tcealvinculo t on t.vinculo_tce = v.vinculo_tce"));
         },
         T::TabelaAusente, "A tabela \"TCEALVINCULO\" não foi encontrada no banco de dados.", "TCEALVINCULO"},
        {"table of a change of structure",
         [](TFDConnection& c) { c.ExecSQL(QStringLiteral("ALTER TABLE NAO_HA ADD X INTEGER")); }, T::TabelaAusente,
         "A tabela \"NAO_HA\" não foi encontrada no banco de dados.", "NAO_HA"},
        // The alias is the table's, the one it stands for is named.
        {"column by its alias",
         [](TFDConnection& c) {
             c.ExecSQL(QStringLiteral("SELECT Z.NEMPG FROM DESPES Z JOIN VINCODIGO W ON W.VINCODIGO = Z.VINCODIGO "
                                      "WHERE EXTRACT(YEAR FROM Z.DATAE) = 2026 AND W.VINCULO_TCEX <> ''"));
         },
         T::ColunaAusente, "O campo \"VINCULO_TCEX\" não foi encontrado na tabela \"VINCODIGO\" do banco de dados.",
         "W.VINCULO_TCEX"},
        {"column of the one table", [](TFDConnection& c) { c.ExecSQL(QStringLiteral("select clnt1, mexerx from cadcli")); },
         T::ColunaAusente, "O campo \"MEXERX\" não foi encontrado na tabela \"CADCLI\" do banco de dados.", "MEXERX"},
        {"column of an update", [](TFDConnection& c) { c.ExecSQL(QStringLiteral("UPDATE TCEAL_VINCULO SET ANOS = 1")); },
         T::ColunaAusente, "O campo \"ANOS\" não foi encontrado na tabela \"TCEAL_VINCULO\" do banco de dados.", "ANOS"},
        // Two tables and no alias: the statement does not tell whose it is.
        {"column of one of two tables",
         [](TFDConnection& c) { c.ExecSQL(QStringLiteral("SELECT NADA FROM CADCLI A JOIN TABDB B ON B.DB = A.DB")); },
         T::ColunaAusente, "O campo \"NADA\" não foi encontrado no banco de dados.", "NADA"},
        {"procedure",
         [](TFDConnection& c) { c.ExecSQL(QStringLiteral("EXECUTE PROCEDURE DIVIDA_PARCELA_RESUMOS 1")); },
         T::ProcedimentoAusente, "O procedimento \"DIVIDA_PARCELA_RESUMOS\" não foi encontrado no banco de dados.",
         "Procedure unknown"},
        {"any other error", [](TFDConnection& c) { c.ExecSQL(QStringLiteral("SELEC 1 FROM RDB$DATABASE")); }, T::Outra, "",
         "Token unknown"},
    };
    for (const Caso& k : casos)
        Confere(*c, k);
}

// A read-only database refuses the first write: the message says so and
// names what was being written, by the statement that was refused.
TEST(FalhaBanco, ReadOnlyDatabaseNamesWhatWasBeingWritten)
{
    TestDatabase db(QStringLiteral("INSERT INTO TABDB (DB) VALUES (1);"
                                   "INSERT INTO TCEAL_VINCULO (DB, ANO, VINCULO_TCE) VALUES (1, 2025, '1');"));
    db.SetReadOnly(true);
    auto c = db.Connect();
    // Reading works; a write that changes nothing is no write.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM TCEAL_VINCULO")).toInt64(), 1);
    EXPECT_EQ(c->ExecSQL(QStringLiteral("UPDATE TCEAL_VINCULO SET ANO = 2026 WHERE ANO = 1900")), 0);
    using T = TFalhaBanco::Tipo;
    const Caso casos[] = {
        {"update",
         [](TFDConnection& c) {
             c.ExecSQL(QStringLiteral("UPDATE TCEAL_VINCULO SET ANO = :ANO WHERE ANO <> :ANO"),
                       {{QStringLiteral("ANO"), TValue(qint64(2026))}});
         },
         T::SomenteLeitura,
         "O banco de dados está somente para leitura: não foi possível atualizar a tabela \"TCEAL_VINCULO\".",
         "read-only database"},
        {"insert through a query",
         [](TFDConnection& c) {
             TFDQuery q(&c);
             q.SetSQL(QStringLiteral("insert into tabdb (db) values (:db)"));
             q.ParamByName(QStringLiteral("DB")).SetAsInteger(2);
             q.ExecSQL();
         },
         T::SomenteLeitura,
         "O banco de dados está somente para leitura: não foi possível incluir registros na tabela \"TABDB\".",
         "read-only database"},
        {"delete after a comment",
            [](TFDConnection& c) {
                c.ExecSQL(QStringLiteral("/* limpeza */ DELETE FROM TCEAL_VINCULO WHERE ANO = 2025"));
            },
            T::SomenteLeitura,
            "O banco de dados está somente para leitura: não foi possível excluir registros da tabela "
            "\"TCEAL_VINCULO\".",
            "read-only database"},
        {"change of structure",
         [](TFDConnection& c) { c.ExecSQL(QStringLiteral("ALTER TABLE CADCLI ADD NOVA_COLUNA INTEGER")); },
         T::SomenteLeitura,
         "O banco de dados está somente para leitura: não foi possível alterar a estrutura da tabela \"CADCLI\".",
         "read-only database"},
        {"inside a transaction of the caller's",
         [](TFDConnection& c) {
             c.StartTransaction();
             struct Desfaz {
                 TFDConnection& c;
                 ~Desfaz() { c.Rollback(); }
             } desfaz{c};
             c.ExecSQL(QStringLiteral("UPDATE OR INSERT INTO TABDB (DB) VALUES (3) MATCHING (DB)"));
         },
         T::SomenteLeitura, "O banco de dados está somente para leitura: não foi possível gravar na tabela \"TABDB\".",
         "read-only database"},
    };
    for (const Caso& k : casos)
        Confere(*c, k);
    c->Close();
    db.SetReadOnly(false);
    EXPECT_EQ(db.Connect()->ExecSQL(QStringLiteral("DELETE FROM TCEAL_VINCULO")), 1);
}

TEST(FalhaBanco, TableExistsAsksTheCatalogue)
{
    TestDatabase db(QStringLiteral("DROP TABLE TCEAL_VINCULO;"));
    auto c = db.Connect();
    EXPECT_FALSE(c->TableExists(QStringLiteral("TCEAL_VINCULO")));
    EXPECT_TRUE(c->TableExists(QStringLiteral("VINCODIGO")));
    // A name is a value, never SQL.
    EXPECT_FALSE(c->TableExists(QStringLiteral("X' OR '1' = '1")));
}

TEST(FalhaBanco, EngineTextOnOneLine)
{
    EXPECT_EQ(TextoDoMotorEmUmaLinha(QStringLiteral("Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-VINCODIGO\n"
                                                    "-At line 1, column 15")),
              QStringLiteral("Dynamic SQL Error; SQL error code = -204; Table unknown; VINCODIGO; At line 1, column 15"));
}

// Another transaction holding the rows, the server cutting the attachment, a
// server nobody listens for: each found by its codes, the engine's text kept.
TEST(FalhaBanco, ConflictsAndLostConnectionsAreToldByTheirCodes)
{
    TestDatabase db(QStringLiteral("INSERT INTO TABDB (DB) VALUES (1);"
                                   "INSERT INTO TCEAL_VINCULO (DB, ANO, VINCULO_TCE) VALUES (1, 2025, '1');"));
    using T = TFalhaBanco::Tipo;
    const char* kConflito = "Outro usuário alterava os mesmos registros ao mesmo tempo.";
    const char* kPerdida = "A conexão com o banco de dados caiu ou não pôde ser aberta.";

    // Two users changing one row: the second is refused at once.
    auto primeiro = db.Connect();
    auto segundo = db.Connect();
    primeiro->StartTransaction();
    primeiro->ExecSQL(QStringLiteral("UPDATE TCEAL_VINCULO SET ANO = 2026"));
    Confere(*segundo,
        {"update conflict", [](TFDConnection& c) { c.ExecSQL(QStringLiteral("UPDATE TCEAL_VINCULO SET ANO = 2027")); },
            T::Conflito, kConflito, "concurrent"});
    primeiro->Rollback();
    // The server cannot open a file this process's engine holds.
    primeiro.reset();
    segundo.reset();

    // The server cuts the attachment (as a lost link does) under an open connection.
    auto remota = db.Connect(/*viaServer=*/true);
    const qint64 id = remota->ExecSQLScalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt64();
    db.Connect(/*viaServer=*/true)
        ->ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));
    Confere(*remota,
        {"attachment cut", [](TFDConnection& c) { c.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM TCEAL_VINCULO")); },
            T::ConexaoPerdida, kPerdida, "shutdown"});

    // A port nobody listens on: the server cannot be reached.
    int porta = 0;
    ::close(servidores_mudos::EscutaLoopback(1, porta));
    TFDConnection semServidor(QStringLiteral("SemServidor"));
    Confere(semServidor,
        {"server unreachable",
            [&](TFDConnection& c) {
                db.Configure(c, /*viaServer=*/true);
                c.Params().SetDatabase(QStringLiteral("127.0.0.1/%1:").arg(porta) + db.Path());
                c.Open();
            },
            T::ConexaoPerdida, kPerdida, "127.0.0.1"});
}

// What the engine says when memory, temporary space or the disk give out,
// as its status vectors carry it: codes, and the system's error number of a
// refused write. A write refused for another reason is no lack of space.
TEST(FalhaBanco, MemoryAndSpaceTheEngineDidNotGet)
{
    using T = TFalhaBanco::Tipo;
    struct Sistema {
        bool windows;
        int codigo;
    };
    struct CasoStatus {
        const char* nome;
        std::vector<int> codigos;
        std::vector<Sistema> sistema;
        T tipo;
    };
    constexpr int virmemexh = 335544430, sort_err = 335544675, sort_mem_err = 335544676, out_of_temp_space = 335544985,
                  io_error = 335544344, io_write_err = 335544737, io_open_err = 335544734, net_read_err = 335544726,
                  random = 335544382;
    const CasoStatus casos[] = {
        {"engine memory", {virmemexh}, {}, T::SemMemoria},
        {"sort memory", {sort_err, sort_mem_err}, {}, T::SemMemoria},
        {"temporary space", {out_of_temp_space, io_error, io_write_err}, {{false, 27}}, T::SemEspaco},
        {"database file too large", {io_error, io_write_err}, {{false, 27}}, T::SemEspaco},
        {"disk full", {io_error, io_write_err}, {{false, 28}}, T::SemEspaco},
        {"disk full on a Windows server", {io_error, io_write_err}, {{true, 112}}, T::SemEspaco},
        {"file refused for want of rights", {io_error, io_open_err}, {{false, 13}}, T::Outra},
        {"read cut in the middle", {net_read_err}, {}, T::ConexaoPerdida},
        {"an exception of the database's own", {random}, {}, T::Outra},
    };
    for (const CasoStatus& k : casos) {
        SCOPED_TRACE(k.nome);
        EDatabaseError erro(QStringLiteral("texto do motor"), k.codigos.front(), {}, k.codigos);
        for (const Sistema& s : k.sistema)
            erro.AddSystemError(s.windows, s.codigo);
        const TFalhaBanco falha = ClassificaFalhaBanco(erro);
        EXPECT_EQ(falha.tipo, k.tipo);
        EXPECT_EQ(falha.Texto().isEmpty(), k.tipo == T::Outra);
    }
}

// The database file reaching the size the system allows: the engine's write
// is refused with "File too large", which only the system's error number tells.
TEST(FalhaBanco, DatabaseFileAtTheSizeLimitIsALackOfSpace)
{
    TestDatabase db(QStringLiteral("CREATE TABLE CRESCE (TEXTO VARCHAR(8000));"));
    auto c = db.Connect();
    // A write past the limit fails instead of ending the process.
    const auto sinalAntes = std::signal(SIGXFSZ, SIG_IGN);
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    rlimit limite = antes;
    limite.rlim_cur = rlim_t(QFileInfo(db.Path()).size() + 256 * 1024);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const auto erro = Falha([&] {
        for (int i = 0; i < 100; ++i) {
            c->StartTransaction();
            c->ExecSQL(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20) DO BEGIN "
                "INSERT INTO CRESCE VALUES (RPAD('', 8000, UUID_TO_CHAR(GEN_UUID()))); I = I + 1; END END"));
            c->Commit();
        }
    });
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinalAntes);
    ASSERT_TRUE(erro);
    EXPECT_EQ(ClassificaFalhaBanco(*erro).tipo, TFalhaBanco::Tipo::SemEspaco) << erro->Message().toStdString();
    EXPECT_TRUE(erro->Message().contains(QStringLiteral("File too large"))) << erro->Message().toStdString();
}
