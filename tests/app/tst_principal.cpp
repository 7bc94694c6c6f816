#include "MirvaApplication.h"
#include "Programa.h"
#include "QtUserInterface.h"
#include "RecordingUi.h"
#include "ServidoresMudos.h"
#include "IniFile.h"
#include "Platform.h"
#include "Settings.h"
#include "TestInstalacao.h"
#include "UAguardeVista.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <cmath>
#include <optional>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

#include <functional>

namespace {
const char* kCliente =
    "INSERT INTO VERSAO (NROSCRIPT) VALUES (16000);"
    "INSERT INTO TABDB (DB) VALUES (1);"
    "INSERT INTO TABDB (DB) VALUES (2);"
    "INSERT INTO CADCLI (DB, MEXER, CLNT1) VALUES (1, '2026', 'MUNICÍPIO DE SÃO VALÉRIO');"
    "INSERT INTO CADCLI (DB, MEXER, CLNT1) VALUES (2, '2026', 'OUTRO CLIENTE');"
    "INSERT INTO TCEAL_VINCULO (VINCULO_TCE, DB, ANO) VALUES ('1', 1, 2025);"
    "INSERT INTO TCEAL_VINCULO (VINCULO_TCE, DB, ANO) VALUES ('2', 2, 2025);"
    "INSERT INTO TCEAL_VINCULO (VINCULO_TCE, DB, ANO) VALUES ('3', 1, NULL);";

// The year of one link; -1 when it has none.
int anoVinculo(const TestInstalacao& inst, int vinculo)
{
    TFDConnection c;
    c.Params().SetDatabase(inst.dbPath);
    c.Params().SetValue(QStringLiteral("User_Name"), Settings::DatabaseUser());
    c.Open();
    const TValue ano = c.ExecSQLScalar(QStringLiteral("SELECT ANO FROM TCEAL_VINCULO WHERE VINCULO_TCE = :V"),
                                       {{QStringLiteral("V"), QString::number(vinculo)}});
    return ano.isNull() ? -1 : int(ano.toInt64());
}

// The suite's main module, played by the stand-in over the real socket.
struct Standin {
    QTemporaryDir runtime;
    QProcess proc;
    QByteArray antigo = qgetenv("XDG_RUNTIME_DIR");
    explicit Standin(const QStringList& args)
    {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        proc.setProgram(QStringLiteral(MIRVA_STANDIN_MAIN));
        proc.setArguments(args);
        proc.start();
        proc.waitForStarted(5000);
        QByteArray out;
        while (!out.contains("PRONTO") && proc.waitForReadyRead(5000))
            out += proc.readAllStandardOutput();
    }
    ~Standin()
    {
        proc.kill();
        proc.waitForFinished(5000);
        if (antigo.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", antigo);
    }
};
// The program, copied beside the installation's settings as the suite
// installs it, run unattended (boxes go to the error output) in the
// developer mode, which needs no main module.
struct Execucao {
    bool terminou = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int codigo = -1;
    QString erros;
};

QString CopiaPrograma(const TestInstalacao& inst)
{
    const QString programa = inst.exeDir + QStringLiteral("mirva");
    if (!QFile::exists(programa)) {
        QFile::copy(QStringLiteral(MIRVA_PROGRAMA), programa);
        QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return programa;
}

// `durante` runs once the program has started; `ambiente` adds variables,
// `noFilho` runs in the child before the program does; `semVariaveis` are
// left out of the program's environment.
Execucao RodaDesacompanhado(const TestInstalacao& inst, const std::function<void(QProcess&)>& durante = {},
                            const QProcessEnvironment& ambiente = {}, const std::function<void()>& noFilho = {},
                            const QStringList& semVariaveis = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MIRVA_CAIXAS_AUTOMATICAS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(ambiente);
    for (const QString& v : semVariaveis)
        env.remove(v);
    QProcess p;
    p.setProgram(CopiaPrograma(inst));
    p.setArguments({QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
    p.setProcessEnvironment(env);
    if (noFilho)
        p.setChildProcessModifier(noFilho);
    p.start();
    Execucao r;
    if (!p.waitForStarted(10000))
        return r;
    if (durante)
        durante(p);
    // Generous: it bounds a hang of minutes, it is not a speed goal.
    r.terminou = p.waitForFinished(60000);
    if (!r.terminou) {
        p.kill();
        p.waitForFinished(10000);
    }
    r.status = p.exitStatus();
    r.codigo = p.exitCode();
    r.erros = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The unattended boxes in the error output, each as its first line
// "[caption] text".
QStringList Caixas(const QString& erros)
{
    QStringList caixas;
    static const QRegularExpression caixa(QStringLiteral("^\\[[^\\]\\n]*\\] .*$"), QRegularExpression::MultilineOption);
    for (auto it = caixa.globalMatch(erros); it.hasNext();)
        caixas << it.next().captured(0);
    return caixas;
}
} // namespace

class TstPrincipal : public QObject {
    Q_OBJECT
private slots:
    // This program opens the installations' databases too, as the program does.
    void initTestCase() { Platform::CaracteresEmUtf8(); }

    void cleanup()
    {
        Settings::ResetDeveloperFlagsForTests();
        TFrmPrincipalMIRVA::LimpaRegistros();
        TFrmPrincipalMIRVA::MostraLogErros = nullptr;
        TFrmPrincipalMIRVA::CaminhoLogMirva = nullptr;
    }

    void developerModeStartsOnTheFirstPartition()
    {
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
        TestInstalacao inst;
        inst.Exec(QString::fromUtf8(kCliente));
        RecordingUi ui;
        TPrograma p;
        QVERIFY(p.Inicia());
        QCOMPARE(p.principal->windowTitle(), QStringLiteral(" (Debug)"));
        QCOMPARE(p.principal->Exerc->text(), QStringLiteral("Ex: 2026"));
        QCOMPARE(p.principal->Scliente->text(), QStringLiteral("MUNICÍPIO DE SÃO VALÉRIO"));
        QVERIFY(p.principal->VRS->text().startsWith(QStringLiteral("Vrs: ")));
        QCOMPARE(p.principal->RzMarqueeStatus1->MarqueeText(), QStringLiteral("Tribunal de Contas do Estado do Radororaz"));
        // The marquee steps every 50 ms, as the suite's own does.
        const auto* passo = p.principal->RzMarqueeStatus1->findChild<QTimer*>();
        QVERIFY(passo && passo->isActive());
        QCOMPARE(passo->interval(), 50);
        QCOMPARE(BaseDados::SessaoNomeUsuario, QStringLiteral("MASTER"));
        QVERIFY(ui.boxes.empty());
        p.dmFD.FDCnx.Close();
        p.dm.Conexao.Close();
        // Only this client's rows that hold another year take the exercise
        // year; a link without a year is left alone.
        QCOMPARE(anoVinculo(inst, 1), 2026);
        QCOMPARE(anoVinculo(inst, 2), 2025);
        QCOMPARE(anoVinculo(inst, 3), -1);
    }

    void handOffAcceptedThroughTheMainModule()
    {
        TestInstalacao inst;
        inst.Exec(QString::fromUtf8(kCliente));
        Standin main({QStringLiteral("--db"), QStringLiteral("2"), QStringLiteral("--usuario"), QStringLiteral("JOANA")});
        RecordingUi ui;
        TPrograma p;
        QVERIFY(p.Inicia());
        QCOMPARE(BaseDados::SessaoNomeUsuario, QStringLiteral("JOANA"));
        QCOMPARE(p.principal->Scliente->text(), QStringLiteral("OUTRO CLIENTE"));
        QCOMPARE(p.principal->windowTitle(), QString());
        p.dmFD.FDCnx.Close();
        p.dm.Conexao.Close();
        QCOMPARE(anoVinculo(inst, 2), 2026);
        QCOMPARE(anoVinculo(inst, 1), 2025);
    }

    void refusedHandOffChangesNothing()
    {
        TestInstalacao inst;
        inst.Exec(QString::fromUtf8(kCliente));
        Standin main({QStringLiteral("--permissao"), QStringLiteral("F")});
        RecordingUi ui;
        {
            TPrograma p;
            QVERIFY(!p.Inicia());
            QVERIFY(!ui.boxes.empty());
            QVERIFY(!p.dmFD.FDCnx.Connected());
        }
        QCOMPARE(anoVinculo(inst, 1), 2025);
        QCOMPARE(anoVinculo(inst, 2), 2025);
    }

    // SIGTERM ends the program as a process, whether it waits in its main
    // window or in a start-up box, instead of leaving it up with its
    // connections shut; and a start-up that fails is not a success.
    void terminationSignalEndsTheProgram()
    {
        TestInstalacao inst;
        inst.Exec(QString::fromUtf8(kCliente));
        const QString programa = inst.exeDir + QStringLiteral("mirva");
        QVERIFY(QFile::copy(QStringLiteral(MIRVA_PROGRAMA), programa));
        QVERIFY(QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        for (const bool comModulo : {true, false}) {
            std::optional<Standin> main;
            QTemporaryDir vazio;
            if (comModulo)
                main.emplace(QStringList{QStringLiteral("--db"), QStringLiteral("2"), QStringLiteral("--usuario"),
                                         QStringLiteral("JOANA")});
            else
                qputenv("XDG_RUNTIME_DIR", vazio.path().toLocal8Bit());
            QProcess p;
            p.setProgram(programa);
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start();
            QVERIFY(p.waitForStarted(10000));
            if (comModulo) {
                QByteArray saida;
                while (!saida.contains("PEDIDO") && main->proc.waitForReadyRead(30000))
                    saida += main->proc.readAllStandardOutput();
                QVERIFY2(saida.contains("PEDIDO"), saida.constData());
            }
            // Time to open the window, or the refusal box.
            QTest::qWait(3000);
            QCOMPARE(p.state(), QProcess::Running);
            ::kill(pid_t(p.processId()), SIGTERM);
            // Generous: it is a bound on hanging, not a speed goal.
            QVERIFY2(p.waitForFinished(60000), comModulo ? "with the main module" : "without it");
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 128 + SIGTERM);
            if (!comModulo)
                qunsetenv("XDG_RUNTIME_DIR");
        }
    }

    // A server that takes the connection and never answers: start-up waits
    // on it once. The handler's reconnect, the session module's second try
    // of the main connection and the session connection fail at once.
    void silentServerIsTriedOncePerStartUp()
    {
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
        ServidorMudo mudo;
        TestInstalacao inst(mudo.servidor());
        TIniFile(inst.exeDir + QStringLiteral("VELD.INI")).WriteString(QStringLiteral("VELD"), QStringLiteral("Conexao_Timeout"), QStringLiteral("1"));
        RecordingUi ui;
        {
            TPrograma p;
            QVERIFY(!p.Inicia());
        }
        // The main connection's failure in the client's words, then the end.
        const QStringList caixas = ui.texts();
        QCOMPARE(caixas.size(), 2);
        QCOMPARE(caixas[1], QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!"));
        QCOMPARE(mudo.pedidos(), 1);
    }

    // An exercise whose database file is not there: one box in the user's
    // words that names the file, the engine's English text only as its
    // detail, and the end of start-up. Through a server the file cannot be
    // looked for here: the box says it could not be opened.
    void missingDatabaseFileIsOneBoxNamingIt()
    {
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
        const QString servidor = qEnvironmentVariable("MIRVA_TEST_FB_SERVER");
        QVERIFY2(!servidor.isEmpty(), "MIRVA_TEST_FB_SERVER is not set");
        for (const bool viaServidor : {false, true}) {
            TestInstalacao inst(viaServidor ? servidor : QString());
            QVERIFY(QFile::remove(inst.dbPath));
            RecordingUi ui;
            {
                TPrograma p;
                QVERIFY(!p.Inicia());
                QVERIFY(!p.dmFD.FDCnx.Connected());
            }
            const QString base = viaServidor ? servidor + QLatin1Char(':') + inst.dbPath : inst.dbPath;
            const QString motivo = viaServidor ? QStringLiteral("não pôde ser aberto") : QStringLiteral("não foi encontrado");
            const QString ano = viaServidor ? QStringLiteral("pode não ter base de dados no servidor")
                                            : QStringLiteral("não tem base de dados nesse local");
            QCOMPARE(ui.boxes.size(), size_t(1));
            const TMessageBox& caixa = ui.boxes.front();
            QCOMPARE(caixa.Text, QStringLiteral("Erro ao Conectar com a Base de Dados!\rO arquivo da base de dados %1:\r%2\r"
                                                "Verifique a chave Ano da seção [VELD] do arquivo %3VELD.INI: o exercício "
                                                "2026 que ela indica %4.\rO Módulo será Finalizado!!")
                                     .arg(motivo, base, inst.exeDir, ano));
            QCOMPARE(caixa.Caption, QStringLiteral("Erro"));
            QCOMPARE(caixa.Type, TMsgDlgType::mtError);
            QVERIFY2(caixa.Detalhe.contains(inst.dbPath) && caixa.Detalhe.contains(QStringLiteral("open")),
                     qPrintable(caixa.Detalhe));
        }
    }

    // Settings that do not lead to the exercise's database: no VELD.INI
    // beside the program, no year in it, or a year without a database. One
    // box names what to correct and where, and start-up ends there, without
    // a second box from the session connection that would fail on it again.
    void settingsWithoutTheExerciseAreOneBoxNamingThem()
    {
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
        const QString fim = QStringLiteral("\rO Módulo será Finalizado!!");
        const QString semAno = QStringLiteral("A chave Ano da seção [VELD] do arquivo %1 não está preenchida: informe nela "
                                              "o exercício que o módulo deve abrir (por exemplo, Ano=2026).") + fim;
        const QString anoSemBase = QStringLiteral("Erro ao Conectar com a Base de Dados!\rO arquivo da base de dados não foi "
                                                  "encontrado:\r%2ARQ%3/VELD%3.FDB\rVerifique a chave Ano da seção [VELD] do "
                                                  "arquivo %1: o exercício %3 que ela indica não tem base de dados nesse "
                                                  "local.") + fim;
        struct Caso {
            const char* nome;
            std::optional<QString> ano; // none: VELD.INI without the key
            bool semIni;
            QString texto; // %1 the settings file, %2 the database folder, %3 the year
        };
        const Caso casos[] = {
            {"no VELD.INI", QStringLiteral("2026"), true,
             QStringLiteral("O arquivo de configuração VELD.INI não foi encontrado na pasta do programa:\r%1") + fim},
            {"no key Ano", std::nullopt, false, semAno},
            {"key Ano empty", QString(), false, semAno},
            {"a year without a database", QStringLiteral("2031"), false, anoSemBase},
            {"a year that is no year", QStringLiteral("20x6"), false, anoSemBase},
        };
        for (const Caso& c : casos) {
            TestInstalacao inst;
            inst.Exec(QString::fromUtf8(kCliente));
            const QString ini = inst.exeDir + QStringLiteral("VELD.INI");
            if (c.semIni) {
                QVERIFY(QFile::remove(ini));
            } else if (!c.ano) {
                QFile f(ini);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
                f.close();
                QCOMPARE(linhas.removeIf([](const QString& l) { return l.startsWith(QLatin1String("Ano=")); }), 1);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(linhas.join(QStringLiteral("\r\n")).toLatin1());
            } else {
                TIniFile(ini).WriteString(QStringLiteral("VELD"), QStringLiteral("Ano"), *c.ano);
            }
            RecordingUi ui;
            {
                TPrograma p;
                QVERIFY2(!p.Inicia(), c.nome);
                QVERIFY2(!p.dmFD.FDCnx.Connected(), c.nome);
            }
            const QString pastaBases = QFileInfo(inst.dbPath).absolutePath().chopped(QStringLiteral("ARQ2026").size());
            const QString esperado = QString(c.texto)
                                         .replace(QStringLiteral("%1"), ini)
                                         .replace(QStringLiteral("%2"), pastaBases)
                                         .replace(QStringLiteral("%3"), c.ano.value_or(QString()));
            QVERIFY2(ui.boxes.size() == 1, qPrintable(QString::fromLatin1(c.nome) + QStringLiteral(": ") +
                                                      ui.texts().join(QStringLiteral(" | "))));
            const TMessageBox& caixa = ui.boxes.front();
            QCOMPARE(caixa.Text, esperado);
            QCOMPARE(caixa.Caption, QStringLiteral("Erro"));
            QCOMPARE(caixa.Type, TMsgDlgType::mtError);
        }
    }

    // An unreachable server as a process, with a 3-second Conexao_Timeout:
    // the first box comes at the deadline, the connection is not tried again,
    // and the program ends with 1 instead of waiting minutes per step. One
    // server drops the connection attempts (the client library's own connect
    // would retry them for minutes), the other takes them and never answers.
    void unreachableServerEndsStartUpAtTheDeadline()
    {
        const QString falha = QStringLiteral("[Atenção] FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"127.0.0.1\".");
        const QString fim = QStringLiteral("[Erro] Erro ao Conectar com a Base de Dados!");
        for (const bool derruba : {true, false}) {
            std::optional<ServidorSurdo> surdo;
            std::optional<ServidorMudo> mudo;
            if (derruba) {
                surdo.emplace();
                QVERIFY(surdo->Ocupado());
            } else {
                mudo.emplace();
            }
            TestInstalacao inst(derruba ? surdo->servidor() : mudo->servidor());
            inst.Exec(QString::fromUtf8(kCliente));
            TIniFile(inst.exeDir + QStringLiteral("VELD.INI")).WriteString(QStringLiteral("VELD"), QStringLiteral("Conexao_Timeout"), QStringLiteral("3"));
            const Execucao r = RodaDesacompanhado(inst);
            QVERIFY2(r.terminou, qPrintable(r.erros));
            QCOMPARE(r.status, QProcess::NormalExit);
            QCOMPARE(r.codigo, 1);
            const QStringList caixas = Caixas(r.erros);
            QCOMPARE(caixas.size(), 2);
            QCOMPARE(caixas[1], fim);
            if (derruba) {
                // The program's own deadline, not the client library's.
                QVERIFY2(caixas[0] == falha, qPrintable(r.erros));
                QVERIFY2(r.erros.contains(QStringLiteral("-O servidor 127.0.0.1 (porta %1) não respondeu em 3 segundos.")
                                              .arg(surdo->porta())),
                         qPrintable(r.erros));
            } else {
                QCOMPARE(mudo->pedidos(), 1);
            }
        }
    }

    // SIGTERM or SIGINT while the start-up connection waits on the server,
    // where the database client's handlers stand: the program ends with 128
    // plus the signal once the attempt returns, without a box.
    void terminationSignalDuringTheStartUpConnect()
    {
        for (const int sinal : {SIGTERM, SIGINT}) {
            ServidorMudo mudo;
            TestInstalacao inst(mudo.servidor());
            TIniFile(inst.exeDir + QStringLiteral("VELD.INI")).WriteString(QStringLiteral("VELD"), QStringLiteral("Conexao_Timeout"), QStringLiteral("3"));
            bool noMeio = false;
            const Execucao r = RodaDesacompanhado(inst, [&](QProcess& p) {
                // The client has asked for the attachment: it waits for the answer.
                noMeio = mudo.AguardaPedidos(1, std::chrono::seconds(60)) && p.state() == QProcess::Running;
                ::kill(pid_t(p.processId()), sinal);
            });
            QVERIFY(noMeio);
            QVERIFY2(r.terminou, qPrintable(r.erros));
            QCOMPARE(r.status, QProcess::NormalExit);
            QCOMPARE(r.codigo, 128 + sinal);
            QVERIFY2(Caixas(r.erros).isEmpty(), qPrintable(r.erros));
            QCOMPARE(mudo.pedidos(), 1);
        }
    }

    // A database in a folder whose name has accents (a Brazilian desktop is
    // "Área de Trabalho") opens whatever locale the program was started in:
    // without one the database client could not read its file name.
    void accentedFolderOpensWithoutALocale()
    {
        TestInstalacao inst({}, QStringLiteral("2026"), QStringLiteral("Área de Trabalho/rerur demo"));
        inst.Exec(QString::fromUtf8(kCliente));
        QStringList locale{QStringLiteral("LANG"), QStringLiteral("LANGUAGE"), QStringLiteral("LC_ALL")};
        for (const QString& v : QProcessEnvironment::systemEnvironment().keys())
            if (v.startsWith(QLatin1String("LC_")))
                locale << v;
        bool aberto = false;
        const Execucao r = RodaDesacompanhado(
            inst,
            [&](QProcess& p) {
                // Time to open the database and the window, or to end with a box.
                p.waitForFinished(3000);
                aberto = p.state() == QProcess::Running;
                if (aberto)
                    ::kill(pid_t(p.processId()), SIGTERM);
            },
            {}, {}, locale);
        QVERIFY2(aberto, qPrintable(r.erros));
        QVERIFY2(Caixas(r.erros).isEmpty(), qPrintable(r.erros));
        QCOMPARE(r.codigo, 128 + SIGTERM);
    }

    // A file-size limit below the database's size: the embedded engine's
    // writes past it are refused, start-up says so and ends with 1,
    // instead of the kernel ending the program with SIGXFSZ before a word.
    void fileSizeLimitBelowTheDatabaseDoesNotKillTheProgram()
    {
        TestInstalacao inst;
        inst.Exec(QString::fromUtf8(kCliente));
        // The engine's lock files take 1 MB each: they fit, the database does not.
        const rlim_t limite = rlim_t(1) << 20;
        const qint64 tamanho = QFileInfo(inst.dbPath).size();
        QVERIFY(tamanho > qint64(limite));
        // Lock files of this test's own, made anew under the limit.
        QTemporaryDir travas;
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
        const Execucao r = RodaDesacompanhado(inst, {}, ambiente, [limite] {
            // As a shell starts it: this test program may ignore the signal,
            // and an ignored signal would pass on to the child.
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit l{limite, limite};
            ::setrlimit(RLIMIT_FSIZE, &l);
        });
        QVERIFY2(r.terminou, qPrintable(r.erros));
        QVERIFY2(r.status == QProcess::NormalExit, qPrintable(r.erros));
        QCOMPARE(r.codigo, 1);
        const QStringList caixas = Caixas(r.erros);
        QVERIFY2(!caixas.isEmpty() && caixas[0].contains(QStringLiteral("I/O error during \"write\" operation")),
                 qPrintable(r.erros));
        QCOMPARE(QFileInfo(inst.dbPath).size(), tamanho);
    }

    // A start-up that fails ends the process with code 1. Run unattended, so
    // that no box waits for a person: each box goes to the error output.
    void failedStartUpExitsWithOneUnattended()
    {
        const QString conexao = QStringLiteral("Erro ao Conectar com a Base de Dados!\nO Módulo será Finalizado!!");
        const QString semArquivo =
            QStringLiteral("[Erro] Erro ao Conectar com a Base de Dados!\nO arquivo da base de dados não foi encontrado:\n");
        const QString semModulo =
            QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\nOperação Cancelada!!!");
        const QString semPermissao = QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
        struct Caso {
            const char* nome;
            std::optional<QStringList> modulo; // the main module's arguments; none: not running
            bool semBase;
            QString caminhoBase; // a Caminho_Base_Dados of its own
            QStringList mensagens; // in the order shown
            QString ausente;       // a message that must not come
        };
        const Caso casos[] = {
            {"no database file", QStringList{QStringLiteral("--db"), QStringLiteral("1"), QStringLiteral("--usuario"),
                                             QStringLiteral("JOANA")},
             true, {}, {semArquivo, QStringLiteral("ARQ2026/VELD2026.FDB\nVerifique a chave Ano"), QStringLiteral("\nO Módulo será Finalizado!!")}, {}},
            {"relative database folder", QStringList{QStringLiteral("--db"), QStringLiteral("1")}, false,
             QStringLiteral("dados/"),
             {QStringLiteral("A pasta \"dados/ARQ2026/\" não é um caminho completo: defina a chave Caminho_Base_Dados"),
              QStringLiteral("\nO Módulo será Finalizado!!")},
             conexao},
            {"hand-off refused", QStringList{QStringLiteral("--permissao"), QStringLiteral("F")}, false, {},
             {semPermissao}, conexao},
            {"no main module", std::nullopt, false, {}, {semModulo, semPermissao}, conexao},
        };
        for (const Caso& c : casos) {
            TestInstalacao inst;
            inst.Exec(QString::fromUtf8(kCliente));
            if (c.semBase)
                QVERIFY(QFile::remove(inst.dbPath));
            if (!c.caminhoBase.isEmpty())
                TIniFile(inst.exeDir + QStringLiteral("VELD.INI"))
                    .WriteString(QStringLiteral("VELD"), QStringLiteral("Caminho_Base_Dados"), c.caminhoBase);
            const QString programa = inst.exeDir + QStringLiteral("mirva");
            QVERIFY(QFile::copy(QStringLiteral(MIRVA_PROGRAMA), programa));
            QVERIFY(QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            std::optional<Standin> main;
            QTemporaryDir vazio;
            if (c.modulo)
                main.emplace(*c.modulo);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("MIRVA_CAIXAS_AUTOMATICAS"), QStringLiteral("1"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            if (!c.modulo)
                env.insert(QStringLiteral("XDG_RUNTIME_DIR"), vazio.path());
            QProcess p;
            p.setProgram(programa);
            p.setProcessEnvironment(env);
            p.start();
            QVERIFY2(p.waitForStarted(10000), c.nome);
            // Generous: it is a bound on hanging, not a speed goal.
            const bool terminou = p.waitForFinished(60000);
            if (!terminou)
                p.kill();
            const QString erros = QString::fromLocal8Bit(p.readAllStandardError());
            QVERIFY2(terminou, qPrintable(QString::fromLatin1(c.nome) + QStringLiteral(": ") + erros));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 1);
            qsizetype desde = 0;
            for (const QString& m : c.mensagens) {
                const qsizetype em = erros.indexOf(m, desde);
                QVERIFY2(em >= 0, qPrintable(QString::fromLatin1(c.nome) + QStringLiteral(": ") + m + QStringLiteral(" in ") + erros));
                desde = em + m.size();
            }
            if (!c.ausente.isEmpty())
                QVERIFY2(!erros.contains(c.ausente), qPrintable(erros));
            // Without its database, or settings that lead to it, the program
            // says so once, not in the engine's words first.
            if (c.semBase || !c.caminhoBase.isEmpty())
                QVERIFY2(Caixas(erros).size() == 1, qPrintable(erros));
        }
    }

    // Unattended boxes are asked for by exactly "1": any other value, or
    // none, keeps the boxes a person answers. Unattended, a box takes its
    // default button, or its first one, and shows no window.
    void unattendedBoxesOnlyWhenAskedAndAnswerTheDefault()
    {
        const QByteArray antigo = qgetenv("MIRVA_CAIXAS_AUTOMATICAS");
        const std::pair<const char*, bool> valores[] = {{nullptr, false}, {"1", true},  {"0", false},  {"", false},
                                                        {"true", false},  {" 1", false}, {"yes", false}};
        for (const auto& [valor, pedido] : valores) {
            if (valor)
                qputenv("MIRVA_CAIXAS_AUTOMATICAS", valor);
            else
                qunsetenv("MIRVA_CAIXAS_AUTOMATICAS");
            QCOMPARE(TQtUserInterface::CaixasAutomaticasPedidas(), pedido);
        }
        if (antigo.isNull())
            qunsetenv("MIRVA_CAIXAS_AUTOMATICAS");
        else
            qputenv("MIRVA_CAIXAS_AUTOMATICAS", antigo);

        // A window shown by a box would be found, and answered, by this.
        bool janela = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&janela] {
            if (auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                janela = true;
                mb->button(QMessageBox::No) ? mb->button(QMessageBox::No)->click() : mb->defaultButton()->click();
            }
        });
        vigia.start(20);
        struct Caso {
            unsigned botoes;
            unsigned padrao;
            TModalResult resposta;
        };
        const Caso casos[] = {
            {mbYes | mbNo, mbNo, TModalResult::mrNo},           {mbYes | mbNo, 0, TModalResult::mrYes},
            {mbOK, 0, TModalResult::mrOk},                      {mbOK | mbCancel, mbCancel, TModalResult::mrCancel},
            {mbOK | mbCancel, 0, TModalResult::mrOk},           {mbOK, mbNo, TModalResult::mrOk},
            {0, 0, TModalResult::mrOk},
        };
        TQtUserInterface automaticas(true);
        for (const Caso& c : casos) {
            TMessageBox box;
            box.Text = QStringLiteral("Deseja Finalizar o Módulo RER-UR?");
            box.Buttons = c.botoes;
            box.DefaultButton = c.padrao;
            QCOMPARE(automaticas.MessageBox(box), c.resposta);
        }
        QVERIFY(!janela);
        // The same box in a normal run waits for a person.
        TQtUserInterface pessoa;
        TMessageBox box;
        box.Text = QStringLiteral("Deseja Finalizar o Módulo RER-UR?");
        box.Buttons = mbYes | mbNo;
        box.DefaultButton = mbYes;
        QCOMPARE(pessoa.MessageBox(box), TModalResult::mrNo);
        QVERIFY(janela);
    }

    // Qt's own dialogs and the buttons of the program's boxes speak Portuguese.
    void qtDialogsInPortuguese()
    {
        QVERIFY(TMirvaApplication::InstalaTraducoesQt());
        QStringList botoes;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&botoes] {
            if (auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                for (QAbstractButton* b : mb->buttons())
                    botoes << b->text();
                mb->button(QMessageBox::No)->click();
            }
        });
        vigia.start(20);
        TQtUserInterface pessoa;
        TMessageBox box;
        box.Text = QStringLiteral("Deseja Finalizar o Módulo RER-UR?");
        box.Buttons = mbYes | mbNo;
        QCOMPARE(pessoa.MessageBox(box), TModalResult::mrNo);
        botoes.sort();
        QCOMPARE(botoes, (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim")}));

        QFileDialog arquivo;
        arquivo.setOption(QFileDialog::DontUseNativeDialog);
        QStringList rotulos;
        for (const QLabel* l : arquivo.findChildren<QLabel*>())
            rotulos << l->text();
        QVERIFY2(!rotulos.contains(QStringLiteral("Look in:")), qPrintable(rotulos.join(QLatin1Char('|'))));
        QVERIFY2(!rotulos.contains(QStringLiteral("File &name:")), qPrintable(rotulos.join(QLatin1Char('|'))));
        QVERIFY2(rotulos.contains(QStringLiteral("Procurar em:")), qPrintable(rotulos.join(QLatin1Char('|'))));
    }

    // Whatever the system's locale (C.UTF-8 where the tests run), the
    // program's is Brazilian Portuguese, and the list of Qt's file dialog
    // (the generator's folder dialog) gives types, sizes and dates in it.
    void fileDialogListInPortugueseWhateverTheSystemLocale()
    {
        TMirvaApplication::AdotaPortugues();
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        QCOMPARE(QLocale(), br);
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
                 QStringLiteral("Pasta"));

        QTemporaryDir pasta;
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("sub")));
        QFile arquivo(pasta.filePath(QStringLiteral("a.txt")));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(QByteArray(2000, 'x'));
        QVERIFY(arquivo.flush());
        QVERIFY(arquivo.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(9, 30)), QFileDevice::FileModificationTime));
        arquivo.close();
        QFileDialog dialogo(nullptr, QStringLiteral("Selecione onde o Arquivo será Gerado"), pasta.path());
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setViewMode(QFileDialog::Detail);
        dialogo.show();
        auto* detalhes = dialogo.findChild<QTreeView*>();
        QVERIFY(detalhes);
        QTRY_COMPARE(detalhes->model()->rowCount(detalhes->rootIndex()), 2);
        QMap<QString, QStringList> linhas;
        for (int r = 0; r < 2; ++r) {
            QStringList colunas;
            for (int c = 0; c < 4; ++c)
                colunas << detalhes->model()->index(r, c, detalhes->rootIndex()).data().toString();
            linhas.insert(colunas.front(), colunas);
        }
        QCOMPARE(linhas.value(QStringLiteral("sub")).value(2), QStringLiteral("Pasta"));
        QCOMPARE(linhas.value(QStringLiteral("a.txt")).value(1), QStringLiteral("1,95 KiB"));
        QCOMPARE(linhas.value(QStringLiteral("a.txt")).value(3), QStringLiteral("16/12/2026 09:30"));
        QCOMPARE(detalhes->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Data de modificação"));
    }

    void noMainModuleEndsTheProgram()
    {
        TestInstalacao inst;
        inst.Exec(QString::fromUtf8(kCliente));
        QTemporaryDir empty;
        qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
        RecordingUi ui;
        TPrograma p;
        QVERIFY(!p.Inicia());
        QVERIFY(!ui.boxes.empty());
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void exitClosesTheChildFirstThenAsks()
    {
        TFrmPrincipalMIRVA w;
        w.show();
        RecordingUi ui;
        auto* child = new QWidget;
        w.ABRE(child);
        QVERIFY(w.ActiveChild() == child);
        QVERIFY(!w.PCenter->isVisible());
        QPointer<QWidget> watch(child);
        w.SpeedButton1Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch.isNull());
        QVERIFY(ui.boxes.empty());
        QVERIFY(w.isVisible());

        ui.answers = {TModalResult::mrNo};
        w.SpeedButton1Click();
        QCOMPARE(ui.boxes.size(), size_t(1));
        QCOMPARE(ui.boxes[0].Text, QStringLiteral("Deseja Finalizar o Módulo RER-UR?"));
        QCOMPARE(ui.boxes[0].Caption, QStringLiteral("Atenção"));
        QCOMPARE(ui.boxes[0].DefaultButton, unsigned(mbNo));
        QVERIFY(w.isVisible());

        ui.answers = {TModalResult::mrYes};
        w.SpeedButton1Click();
        QVERIFY(!w.isVisible());
    }

    // The banner's "Sair" keeps its white caption readable at rest, under
    // the mouse and pressed: what stands behind it stays dark.
    void exitButtonStaysReadableUnderTheMouse()
    {
        TFrmPrincipalMIRVA w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QToolButton* sair = w.SpeedButton1;
        // The white text's contrast with the button's background, read at its
        // left edge, where neither the picture nor the caption stands.
        auto contraste = [sair] {
            const QImage imagem = sair->parentWidget()->grab(sair->geometry()).toImage();
            double luz = 0;
            int pontos = 0;
            for (int y = imagem.height() / 4; y < imagem.height() * 3 / 4; ++y)
                for (int x = 2; x <= 4; ++x, ++pontos) {
                    const QColor cor = imagem.pixelColor(x, y);
                    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
                    luz += 0.2126 * linear(cor.redF()) + 0.7152 * linear(cor.greenF()) + 0.0722 * linear(cor.blueF());
                }
            return 1.05 / (luz / pontos + 0.05);
        };
        QVERIFY2(contraste() >= 4.5, qPrintable(QString::number(contraste())));
        QTest::mouseMove(sair);
        QTRY_VERIFY(sair->underMouse());
        QVERIFY2(contraste() >= 4.5, qPrintable(QString::number(contraste())));
        sair->setDown(true);
        QVERIFY2(contraste() >= 4.5, qPrintable(QString::number(contraste())));
        sair->setDown(false);
    }

    void openingAChildReplacesTheOpenOne()
    {
        TFrmPrincipalMIRVA w;
        w.show();
        QPointer<QWidget> first(new QWidget);
        w.ABRE(first);
        auto* second = new QWidget;
        w.ABRE(second);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QCOMPARE(w.MdiArea->subWindowList().size(), 1);
        QVERIFY(w.ActiveChild() == second);

        // The wait window stands while the child is made, and goes afterwards,
        // also when making the child fails.
        bool aguardeVisivel = false;
        w.ABRE([&]() -> QWidget* {
            aguardeVisivel = frmAguardeVista && frmAguardeVista->isVisible();
            return new QWidget;
        });
        QVERIFY(aguardeVisivel);
        QCOMPARE(frmAguardeVista, nullptr);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        bool falhou = false;
        try {
            w.ABRE([]() -> QWidget* { throw std::runtime_error("falha ao abrir"); });
        } catch (const std::runtime_error&) {
            falhou = true;
        }
        QVERIFY(falhou);
        QCOMPARE(frmAguardeVista, nullptr);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void errorLogWithAndWithoutASavedLog()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LOG_MIRVA.XML"));
        TFrmPrincipalMIRVA::CaminhoLogMirva = [&] { return path; };
        QString shown;
        TFrmPrincipalMIRVA::MostraLogErros = [&](const QString& p, QWidget*) { shown = p; };
        TFrmPrincipalMIRVA w;
        RecordingUi ui;
        w.SpeedButton7Click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Não há registros de Log!")});
        QVERIFY(shown.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<DATAPACKET/>");
        f.close();
        w.SpeedButton7Click();
        QCOMPARE(shown, path);
        QCOMPARE(ui.boxes.size(), size_t(1));
    }

    void sideBandIsCentredIn1024Pixels()
    {
        TFrmPrincipalMIRVA w;
        w.resize(1224, 700);
        w.show();
        QTRY_COMPARE(w.PLeft->width(), 100);
        QCOMPARE(w.PRight->width(), 100);
        w.resize(1000, 700);
        QTRY_COMPARE(w.PLeft->width(), 0);
    }

    void commandsWithoutAWindowCannotBePressed()
    {
        TFrmPrincipalMIRVA w;
        auto* gerador = w.findChild<QToolButton*>(QStringLiteral("SpeedButton3"));
        QVERIFY(gerador);
        QVERIFY(!gerador->isEnabled());
        FrmPrincipalMIRVA = &w;
        TFrmPrincipalMIRVA::RegistraJanela(QStringLiteral("SpeedButton3"), [](QWidget*) { return new QWidget; });
        QVERIFY(gerador->isEnabled());
        FrmPrincipalMIRVA = nullptr;
        QVERIFY(w.findChild<QToolButton*>(QStringLiteral("SpeedButton7"))->isEnabled());
        QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("spDeducao"))->isVisibleTo(&w));
    }
};

QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
