/*
 * Tests path resolution. RetornaCaminho turns a short code into a folder or database path, using
 * the [VELD] section of a VELD.INI file. RetornaCaminhoIni picks the folder that file is read
 * from, and smaller helpers give the installation root, the per-user folder, the executable name
 * and whether a path is absolute. Every call receives a PathContext holding the executable folder,
 * the workstation separator, an environment lookup and a folder-making function. Tests fake a
 * Windows workstation by recording folders instead of making them, and a Linux one by making them
 * on disk. After each test, the fixture resets the process-wide exception-handler installer and
 * the database-filter provider.
 */
#include "Exceptions.h"
#include "QtPrinters.h"
#include "IniFile.h"
#include "TrataErros.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Each test gets its own exe folder under a fresh temporary root, so settings files and created
// folders never carry over between tests.
class TrataErrosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        exeDir = tmp.path() + QStringLiteral("/exe/");
        ASSERT_TRUE(QDir().mkpath(exeDir));
    }

    void TearDown() override
    {
        // These hooks are set through free functions and stay set across tests, so they are
        // cleared after every test, including HooksForLaterParts.
        SetTratamentoExcecoesInstaller({});
        SetFiltroDBProvider({});
    }

    static void WriteFile(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        // Written in Windows-1252, so accented text decodes back the same way through ReadFile.
        file.write(Win1252::Encode(text));
    }

    static QString ReadFile(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file reads as an empty string.
        return file.open(QIODevice::ReadOnly) ? Win1252::Decode(file.readAll()) : QString();
    }

    void WriteIni(const QString& text, const QString& folder = {}) const
    {
        // Opening WriteOnly replaces the file, so each call must state the whole settings, always
        // under a fresh [VELD] header.
        WriteFile((folder.isEmpty() ? exeDir : folder) + QStringLiteral("VELD.INI"), QStringLiteral("[VELD]\n") + text);
    }

    // The workstation of a Windows installation: paths written with '\'; the
    // folders it would create are recorded instead.
    PathContext Windows()
    {
        // Folder creation is only recorded and reported as done, so each code's answer can be
        // checked against the folders it would make, without touching the disk.
        return PathContext{exeDir, QLatin1Char('\\'), [this](const QString& name) { return env.value(name); },
                           [this](const QString& folder) {
                               created.append(folder);
                               return true;
                           }};
    }

    // A Linux workstation: real folders.
    PathContext Linux()
    {
        // Folders are really made here, so a file in the way ends as an exception from
        // RetornaCaminho.
        return PathContext{exeDir, QLatin1Char('/'), [this](const QString& name) { return env.value(name); },
                           &ForceDirectories};
    }

    QTemporaryDir tmp;
    QString exeDir;
    QHash<QString, QString> env;
    QStringList created;
};

// One code with its answer in Windows form; created is left empty when the code makes no folder.
struct PathCase {
    const char* code;
    QString expected;
    QString created; // the folder the answer makes, if any
};

// Windows-form expectations turned into the Linux form: drive letters stand
// for the roots of the Linux settings, every '\' becomes '/'.
QString ToLinux(QString path, const QString& shareRoot, const QString& baseRoot)
{
    // Z: stands for shareRoot and C: for baseRoot, including a C: behind a server prefix:
    // 'srv/3050:C:\VELD_8\X\' with base '/srv/dados' becomes 'srv/3050:/srv/dados/VELD_8/X/'.
    if (path.startsWith(QLatin1String("Z:")))
        path = shareRoot + path.mid(2);
    else if (path.startsWith(QLatin1String("C:")))
        path = baseRoot + path.mid(2);
    else if (path.contains(QLatin1String(":C:")))
        path.replace(QLatin1String(":C:"), QLatin1Char(':') + baseRoot);
    // Backslashes are turned last, once the roots, which already use '/', are in place.
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}
} // namespace

// A database server: the remote form.
TEST_F(TrataErrosTest, RemoteCodesInBothSeparatorStyles)
{
    // Year 2026, with separate servers for data and for photos; both settings forms below share
    // these keys.
    const QString ano = QStringLiteral("Ano=2026\nServidor=srv/3050\nServidorFOTOS=fotos/3050\n");
    // Codes ignore case ('D' and 'd', 'ba3'). A trailing A counts years back and S or P forward,
    // so DA2 is ARQ2024 and DS2 is ARQ2028. A digit between B and A also counts back, so B4A gives
    // ARQ2022. D codes use Diretorio_Servidor, B codes prefix the server to Caminho_Base_Dados,
    // and BK codes give that base path without the prefix. Unknown and empty codes answer an empty
    // string.
    const PathCase cases[] = {
        {"D", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\"), {}},
        {"d", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\"), {}},
        {"DF", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\FOTOS\\"), {}},
        {"B", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2026\\"), {}},
        {"b", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2026\\"), {}},
        {"BF", QStringLiteral("fotos/3050:C:\\FOTOS\\FOTOS\\VELDFOTOS.FDB"), {}},
        {"DA", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2025\\"), {}},
        {"DA2", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2024\\"), {}},
        {"DS", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2027\\"), {}},
        {"DS2", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2028\\"), {}},
        {"BA", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2025\\"), {}},
        {"ba3", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2023\\"), {}},
        {"BP", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2027\\"), {}},
        {"BP2", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2028\\"), {}},
        {"BS", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2027\\"), {}},
        {"B2A", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2024\\"), {}},
        {"B3AX", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2023\\"), {}},
        {"B4A", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2022\\"), {}},
        {"B5A", QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2021\\"), {}},
        {"TD", QStringLiteral("Z:\\VELD_8\\DAVADI\\"), QStringLiteral("Z:\\VELD_8\\DAVADI\\")},
        {"TB", QStringLiteral("srv/3050:C:\\VELD_8\\DAVADI\\"), {}},
        {"BK", QStringLiteral("C:\\VELD_8\\CIDADES\\X\\ARQ2026\\"), {}},
        {"BKF", QStringLiteral("C:\\FOTOS\\FOTOS\\VELDFOTOS.FDB"), {}},
        {"BKA", QStringLiteral("C:\\VELD_8\\CIDADES\\X\\ARQ2025\\"), {}},
        {"BKT", QStringLiteral("C:\\VELD_8\\CIDADES\\X\\ARQ2026\\TEMP\\"), {}},
        {"BKAD", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\BCK\\"),
         QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\BCK\\")},
        {"BKAB", QStringLiteral("C:\\VELD_8\\CIDADES\\X\\ARQ2026\\BCK\\"),
         QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\BCK\\")},
        {"AP", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\"), {}},
        {"TPD", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\TEMP\\"),
         QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\TEMP\\")},
        {"TPB", QStringLiteral("C:\\VELD_8\\CIDADES\\X\\ARQ2026\\TEMP\\"),
         QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\TEMP\\")},
        {"DE", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\EXPORTA\\"),
         QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\EXPORTA\\")},
        {"DI", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\IMPORTA\\"),
         QStringLiteral("Z:\\veld_8\\CIDADES\\X\\ARQ2026\\IMPORTA\\")},
        {"RTM", QStringLiteral("Z:\\veld_8\\CIDADES\\X\\RTM\\"), QStringLiteral("Z:\\veld_8\\CIDADES\\X\\RTM\\")},
        {"EXE", QStringLiteral("Z:\\VELD_8\\"), {}},
        {"XYZ", QString(), {}},
        {"", QString(), {}},
    };

    // Windows workstation, Windows server.
    WriteIni(ano + QStringLiteral("Caminho_Base_Dados=C:\\VELD_8\\CIDADES\\X\\\n"
                                  "Caminho_Base_Fotos=C:\\FOTOS\\\n"
                                  "Diretorio_Servidor=Z:\\veld_8\\CIDADES\\X\\\n"));
    // The record is emptied before each code, so created lists only the folders that code made.
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.code);
        created.clear();
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.code), Windows()), c.expected);
        EXPECT_EQ(created, c.created.isEmpty() ? QStringList() : QStringList{c.created});
    }

    // Linux workstation, Linux server, folders really made.
    const QString share = tmp.path() + QStringLiteral("/share");
    const QString base = QStringLiteral("/srv/dados");
    // The same codes with a Linux server: the expected answers are the Windows ones mapped by
    // ToLinux, with share standing for Z: and /srv/dados for C:.
    WriteIni(ano + QStringLiteral("SO_Servidor=LINUX\n"
                                  "Caminho_Base_Dados=/srv/dados/VELD_8/CIDADES/X/\n"
                                  "Caminho_Base_Fotos=/srv/dados/FOTOS/\n"
                                  "Diretorio_Servidor=%1/veld_8/CIDADES/X/\n")
                     .arg(share));
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.code);
        const QString expected = ToLinux(c.expected, share, base);
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.code), Linux()), expected);
        // Only Z:-side folders ever appear in created, so only those are checked on disk, under
        // share.
        if (!c.created.isEmpty()) {
            EXPECT_TRUE(QFileInfo(ToLinux(c.created, share, base)).isDir());
        }
    }
    // DF answers a FOTOS folder beside the year folders and makes none, and no code makes one
    // under the year folder either.
    EXPECT_FALSE(QFileInfo::exists(share + QStringLiteral("/veld_8/CIDADES/X/ARQ2026/FOTOS")));
}

// A Windows workstation with the databases on a Linux server: the server
// side takes '/', the workstation side keeps '\'.
TEST_F(TrataErrosTest, RemoteLinuxServerFromAWindowsWorkstation)
{
    // SO_Servidor LINUX makes the server side use '/', while the workstation's Diretorio_Servidor
    // keeps '\'.
    WriteIni(QStringLiteral("Ano=2026\nServidor=10.0.0.5/3050\nSO_Servidor=LINUX\n"
                            "Caminho_Base_Dados=/opt/veld_8/x/\nDiretorio_Servidor=\\\\SRV\\VELD_8\\X\\\n"));
    // TB takes the installation root of the base path, so /opt/veld_8/x/ becomes
    // /opt/VELD_8/DAVADI/. BKAB joins the Linux base path with '\' backup levels and makes its
    // folder on the workstation's share.
    const PathCase cases[] = {
        {"B", QStringLiteral("10.0.0.5/3050:/opt/veld_8/x/ARQ2026/"), {}},
        {"D", QStringLiteral("\\\\SRV\\VELD_8\\X\\ARQ2026\\"), {}},
        {"TB", QStringLiteral("10.0.0.5/3050:/opt/VELD_8/DAVADI/"), {}},
        {"BKT", QStringLiteral("/opt/veld_8/x/ARQ2026/TEMP/"), {}},
        {"BKAB", QStringLiteral("/opt/veld_8/x/ARQ2026\\BCK\\"), QStringLiteral("\\\\SRV\\VELD_8\\X\\ARQ2026\\BCK\\")},
        {"TD", QStringLiteral("\\\\SRV\\VELD_8\\DAVADI\\"), QStringLiteral("\\\\SRV\\VELD_8\\DAVADI\\")},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.code);
        created.clear();
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.code), Windows()), c.expected);
        EXPECT_EQ(created, c.created.isEmpty() ? QStringList() : QStringList{c.created});
    }
}

// The keys that fall back to others when empty, set on their own.
TEST_F(TrataErrosTest, RemoteSeparateTableDefinitionAndPhotoSettings)
{
    // BF takes ServidorFOTOS and a photo setting that names a file, used as given but trimmed of
    // its trailing space. TB takes ServidorDAVADI and adds the missing separator after E:\DEF. TD
    // and DF take the DAVADI and FOTOS folder settings, with the root upper-cased to VELD_8.
    WriteIni(QStringLiteral("Ano=2026\nServidor=srv\nServidorFOTOS=fot\nServidorDAVADI=dav/3050\n"
                            "Caminho_Base_Dados=C:\\VELD_8\\X\\\nDiretorio_Servidor=Z:\\VELD_8\\X\\\n"
                            "Caminho_Base_Fotos=E:\\IMG\\VELDFOTOS.fdb \n"
                            "Caminho_Base_Dados_DAVADI=E:\\DEF\nDiretorio_Servidor_DAVADI=\\\\DAV\\Veld_8\\q\\\n"
                            "Diretorio_Servidor_FOTOS=\\\\FOT\\\n"));
    const PathCase cases[] = {
        {"BF", QStringLiteral("fot:E:\\IMG\\VELDFOTOS.fdb"), {}},
        {"BKF", QStringLiteral("E:\\IMG\\VELDFOTOS.fdb"), {}},
        {"TB", QStringLiteral("dav/3050:E:\\DEF\\DAVADI\\"), {}},
        {"TD", QStringLiteral("\\\\DAV\\VELD_8\\DAVADI\\"), QStringLiteral("\\\\DAV\\VELD_8\\DAVADI\\")},
        {"DF", QStringLiteral("\\\\FOT\\FOTOS\\"), {}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.code);
        created.clear();
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.code), Windows()), c.expected);
        EXPECT_EQ(created, c.created.isEmpty() ? QStringList() : QStringList{c.created});
    }
}

// No server: data and database share one folder, and every answer takes the
// server's separator.
TEST_F(TrataErrosTest, LocalCodesInBothSeparatorStyles)
{
    // Without Servidor, B, D and BK all answer the same data folder, and Diretorio_Servidor is
    // ignored.
    const PathCase cases[] = {
        {"B", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\"), {}},
        {"D", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\"), {}},
        {"bk", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\"), {}},
        {"BA", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2025\\"), {}},
        {"DA3", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2023\\"), {}},
        {"B2A", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2024\\"), {}},
        {"B3AX", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2023\\"), {}},
        {"B4A", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2022\\"), {}},
        {"AP", QStringLiteral("C:\\veld_8\\cidades\\x\\"), {}},
        {"BKAD", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\BCK\\"),
         QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\BCK\\")},
        {"BKAB", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\BCK\\"),
         QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\BCK\\")},
        {"TPB", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\TEMP\\"),
         QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\TEMP\\")},
        {"TPD", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\TEMP\\"),
         QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\TEMP\\")},
        {"DE", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\EXPORTA\\"),
         QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\EXPORTA\\")},
        {"DI", QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\IMPORTA\\"),
         QStringLiteral("C:\\veld_8\\cidades\\x\\ARQ2026\\IMPORTA\\")},
        {"RTM", QStringLiteral("C:\\veld_8\\cidades\\x\\RTM\\"), QStringLiteral("C:\\veld_8\\cidades\\x\\RTM\\")},
        {"EXE", QStringLiteral("C:\\VELD_8\\"), {}},
    };
    // With no server, every one of these codes, even the unknown XYZ, answers the DAVADI folder
    // under the installation root and makes nothing.
    const char* davadiCodes[] = {"TD", "TB", "DF", "BF", "DS", "BP", "BS", "B5A", "BKF", "BKA", "BKT", "XYZ"};

    WriteIni(QStringLiteral("Ano=2026\nCaminho_Base_Dados=C:\\veld_8\\cidades\\x\\\n"
                            "Diretorio_Servidor=Z:\\nao\\usado\\\n"));
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.code);
        created.clear();
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.code), Windows()), c.expected);
        EXPECT_EQ(created, c.created.isEmpty() ? QStringList() : QStringList{c.created});
    }
    for (const char* code : davadiCodes) {
        SCOPED_TRACE(code);
        created.clear();
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(code), Windows()), QStringLiteral("C:\\VELD_8\\DAVADI\\"));
        EXPECT_EQ(created, QStringList());
    }

    // SO_Servidor LINUX: '/' in every answer, whatever the workstation uses.
    const QString base = tmp.path() + QStringLiteral("/base");
    // The base is a real temporary folder, so the folders these codes make can be checked on disk
    // afterwards.
    WriteIni(QStringLiteral("Ano=2026\nSO_Servidor=LINUX\nCaminho_Base_Dados=%1/veld_8/cidades/x/\n").arg(base));
    // Linux() runs first and really makes the folders, which the check after the loops needs;
    // Windows() only records, yet answers with '/' as well.
    for (const PathContext& context : {Linux(), Windows()}) {
        for (const PathCase& c : cases) {
            SCOPED_TRACE(c.code);
            EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.code), context), ToLinux(c.expected, {}, base));
        }
    }
    for (const PathCase& c : cases) {
        if (!c.created.isEmpty()) {
            EXPECT_TRUE(QFileInfo(ToLinux(c.created, {}, base)).isDir()) << c.code;
        }
    }
    for (const char* code : davadiCodes)
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(code), Linux()), base + QStringLiteral("/VELD_8/DAVADI/"));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/VELD_8/DAVADI")));
}

TEST_F(TrataErrosTest, DatabaseFileOfTheExercise)
{
    // B plus the year's file name gives the full database path, led by 'srv/3050:' only when a
    // server is set.
    WriteIni(QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=C:\\VELD_8\\CIDADES\\X\\\n"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B"), Windows()) + QStringLiteral("VELD2026.FDB"),
              QStringLiteral("srv/3050:C:\\VELD_8\\CIDADES\\X\\ARQ2026\\VELD2026.FDB"));
    WriteIni(QStringLiteral("Ano=2026\nCaminho_Base_Dados=C:\\VELD_8\\CIDADES\\X\\\n"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B"), Windows()) + QStringLiteral("VELD2026.FDB"),
              QStringLiteral("C:\\VELD_8\\CIDADES\\X\\ARQ2026\\VELD2026.FDB"));
}

TEST_F(TrataErrosTest, InstallationRoot)
{
    // A level named veld_8 in any case, or starting with it as veld_8_old, becomes VELD_8, and the
    // path is cut after it without a trailing separator. With two such levels the first counts. A
    // path without one comes back unchanged, and an empty one stays empty.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("c:\\veld_8\\cidades\\x\\"), QStringLiteral("c:\\VELD_8")},
        {QStringLiteral("\\\\srv\\Veld_8\\Veld_8\\"), QStringLiteral("\\\\srv\\VELD_8")},
        {QStringLiteral("/srv/veld_8_old/x/"), QStringLiteral("/srv/VELD_8")},
        {QStringLiteral("D:\\DADOS\\X\\"), QStringLiteral("D:\\DADOS\\X\\")},
        {QString(), QString()},
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(RaizInstalacao(path), root) << path.toStdString();
}

TEST_F(TrataErrosTest, FolderThatCannotBeCreatedRaises)
{
    // A regular file where a folder level should be.
    const QString blocker = tmp.path() + QStringLiteral("/arquivo");
    // A regular file stands where a folder level should be, so each case below must fail to create
    // its folder.
    WriteFile(blocker, QStringLiteral("x"));
    struct Case {
        QString ini;
        const char* code;
        QString folder;
    };
    // One case each through Diretorio_Servidor, Diretorio_Servidor_DAVADI and a local Linux base;
    // the message names the full folder that could not be made.
    const Case cases[] = {
        {QStringLiteral("Ano=2026\nServidor=s\nDiretorio_Servidor=%1/X/\n").arg(blocker), "DE",
         blocker + QStringLiteral("/X/ARQ2026/EXPORTA/")},
        {QStringLiteral("Ano=2026\nServidor=s\nDiretorio_Servidor_DAVADI=%1/VELD_8/X/\n").arg(blocker), "TD",
         blocker + QStringLiteral("/VELD_8/DAVADI/")},
        {QStringLiteral("Ano=2026\nSO_Servidor=LINUX\nCaminho_Base_Dados=%1/\n").arg(blocker), "RTM",
         blocker + QStringLiteral("/RTM/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        WriteIni(c.ini);
        try {
            RetornaCaminho(QString::fromLatin1(c.code), Linux());
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Não é possível criar o diretório: ") + c.folder);
        }
    }
}

TEST_F(TrataErrosTest, YearArithmeticNeedsIntegers)
{
    WriteIni(QStringLiteral("Ano=20x6\nServidor=s\nDiretorio_Servidor=Z:\\X\\\n"));
    // D only pastes Ano in, so 20x6 still answers; codes that count years must convert it and
    // raise EConvertError.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("D"), Windows()), QStringLiteral("Z:\\X\\ARQ20x6\\"));
    EXPECT_THROW(RetornaCaminho(QStringLiteral("DA"), Windows()), EConvertError);
    EXPECT_THROW(RetornaCaminho(QStringLiteral("B2A"), Windows()), EConvertError);

    WriteIni(QStringLiteral("Ano=2026\nServidor=s\nDiretorio_Servidor=Z:\\X\\\n"));
    // Text after the year count must convert too: in BA1A the part after BA, '1A', is what fails,
    // and the message quotes it.
    EXPECT_THROW(RetornaCaminho(QStringLiteral("DAX"), Windows()), EConvertError);
    try {
        RetornaCaminho(QStringLiteral("BA1A"), Windows());
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'1A' is not a valid integer value"));
    }

    WriteIni(QStringLiteral("Servidor=s\n")); // no year at all
    // With no Ano at all, BKA has no year to count from and raises.
    EXPECT_THROW(RetornaCaminho(QStringLiteral("BKA"), Windows()), EConvertError);
}

TEST_F(TrataErrosTest, MissingSettingsFileReadsAsDefaults)
{
    EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, Linux()), exeDir);
    EXPECT_EQ(RetornaCaminho(QStringLiteral("TD"), Windows()), QStringLiteral("\\DAVADI\\"));
}

// A folder setting left out must stop with the key's name, not hand back a
// path relative to whatever the current folder is.
TEST_F(TrataErrosTest, FolderWithoutItsSettingNamesTheMissingKey)
{
    struct Case {
        QString ini;
        const char* code;
        const char* key; // empty: the answer is complete
    };
    // Each case either answers, with key left empty, or raises EInOutError naming the key that is
    // missing or holds a relative path.
    const Case cases[] = {
        {QString(), "B", "Caminho_Base_Dados"},
        {QStringLiteral("Ano=2026\n"), "D", "Caminho_Base_Dados"},
        {QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=/srv/veld/\n"), "D", "Diretorio_Servidor"},
        {QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=/srv/veld/\n"), "DA", "Diretorio_Servidor"},
        // The database location is the server's business, not a folder here.
        {QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=/srv/veld/\n"), "B", ""},
        {QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=/srv/veld/\nDiretorio_Servidor=/mnt/veld/\n"),
         "D", ""},
        // A relative value is reported under the key it was read from.
        {QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=/srv/veld/\nDiretorio_Servidor=veld/\n"), "D",
         "Diretorio_Servidor"},
        {QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=/srv/veld/\nDiretorio_Servidor=veld/\n"), "DA",
         "Diretorio_Servidor"},
        {QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=srv/veld/\nDiretorio_Servidor=/mnt/veld/\n"),
         "BK", "Caminho_Base_Dados"},
        {QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=/srv/veld/\nDiretorio_Servidor=/mnt/veld/\n"
                        "Diretorio_Servidor_FOTOS=fotos/\n"),
         "DF", "Diretorio_Servidor_FOTOS"},
        {QStringLiteral("Ano=2026\nServidor=srv/3050\nCaminho_Base_Dados=/srv/veld/\nDiretorio_Servidor=veld/\n"), "DF",
         "Diretorio_Servidor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.ini.toStdString());
        WriteIni(c.ini);
        try {
            const QString path = RetornaCaminho(QString::fromLatin1(c.code), Linux());
            EXPECT_STREQ(c.key, "") << "answered " << path.toStdString();
        } catch (const EInOutError& e) {
            // The space after the key name stops Diretorio_Servidor from also matching inside
            // Diretorio_Servidor_FOTOS.
            EXPECT_TRUE(*c.key && e.Message().contains(QStringLiteral("chave %1 ").arg(QString::fromLatin1(c.key))))
                << e.Message().toStdString();
        }
    }
    // Absolute means a leading '/', a leading '\\', or a drive letter followed by either
    // separator; 'C:x' has no separator after the drive and counts as relative.
    for (const char* path : {"/x", "\\\\srv\\x", "C:\\x", "c:/x"})
        EXPECT_TRUE(CaminhoAbsoluto(QString::fromLatin1(path))) << path;
    for (const char* path : {"", "x/", "ARQ2026\\", "C:x"})
        EXPECT_FALSE(CaminhoAbsoluto(QString::fromLatin1(path))) << path;
}

TEST_F(TrataErrosTest, SettingsFolderOutsideTerminalModeIsTheExecutables)
{
    // APPDATA is set so any per-user copy would show. N, SIM, empty and even lower-case s leave
    // terminal mode off, while ' S ' in the next test turns it on, so only an upper-case S counts,
    // once trimmed.
    env[QStringLiteral("APPDATA")] = tmp.path() + QStringLiteral("/appdata");
    for (const char* flag : {"N", "s", "SIM", ""}) {
        SCOPED_TRACE(flag);
        WriteIni(QStringLiteral("TERMINAL_SERVICES=%1\n").arg(QLatin1String(flag)));
        EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, Linux()), exeDir);
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/appdata")));
}

TEST_F(TrataErrosTest, TerminalModeCopiesTheSettingsOnceIntoTheUsersFolder)
{
    // The per-user folder: APPDATA, then the fixed vendor level, then VELD_8.
    const QString userDir = tmp.path() + QStringLiteral("/appdata/Tavernel/VELD_8/");
    env[QStringLiteral("APPDATA")] = tmp.path() + QStringLiteral("/appdata");
    WriteIni(QStringLiteral("TERMINAL_SERVICES= S \nAno=2025\nCaminho_Base_Dados=C:\\VELD\\\n"));

    // The first call copies the shared file into the per-user folder and answers that folder.
    EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, Linux()), userDir);
    EXPECT_EQ(ReadFile(userDir + QStringLiteral("VELD.INI")), ReadFile(exeDir + QStringLiteral("VELD.INI")));

    // The shared file changes later: the private copy stays as it is.
    WriteIni(QStringLiteral("TERMINAL_SERVICES=S\nAno=2026\n"));
    EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, Linux()), userDir);
    EXPECT_EQ(TIniFile(userDir + QStringLiteral("VELD.INI")).ReadString(QStringLiteral("VELD"), QStringLiteral("Ano"), {}),
              QStringLiteral("2025"));
    // RetornaCaminho now reads the private copy, so D gives ARQ2025 under its base path.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("D"), Linux()), QStringLiteral("C:\\VELD\\ARQ2025\\"));

    // Forcing the copy refreshes it.
    EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), true, Linux()), userDir);
    EXPECT_EQ(ReadFile(userDir + QStringLiteral("VELD.INI")), ReadFile(exeDir + QStringLiteral("VELD.INI")));
}

TEST_F(TrataErrosTest, TerminalModeFallsBackToTheExecutablesFolder)
{
    WriteIni(QStringLiteral("TERMINAL_SERVICES=S\n"));
    const QString blocker = tmp.path() + QStringLiteral("/arquivo");
    WriteFile(blocker, QStringLiteral("x"));
    // An empty APPDATA, a blank one, or one under a regular file gives no usable per-user folder,
    // and each falls back to the executable folder.
    const QString cases[] = {QString(), QStringLiteral("   "), blocker + QStringLiteral("/appdata")};
    for (const QString& appData : cases) {
        SCOPED_TRACE(appData.toStdString());
        env[QStringLiteral("APPDATA")] = appData;
        EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, Linux()), exeDir);
    }

    // A per-user folder the system refuses (a drive name as a folder level on Windows).
    env[QStringLiteral("APPDATA")] = tmp.path() + QStringLiteral("/appdata");
    PathContext refusing = Linux();
    // A creator that reports failure also falls back, and since it makes nothing, no APPDATA
    // folder appears.
    refusing.forceDirectories = [](const QString&) { return false; };
    EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, refusing), exeDir);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/appdata")));
}

TEST_F(TrataErrosTest, TerminalModeClientFolderLevel)
{
    // The executable sits in EXES under 'CIDADE X'; that parent level of the exe folder becomes
    // the client level, with '_' for the space.
    exeDir = tmp.path() + QStringLiteral("/VELD_8/CIDADE X/EXES/");
    ASSERT_TRUE(QDir().mkpath(exeDir));
    const QString appData = tmp.path() + QStringLiteral("/appdata");
    env[QStringLiteral("APPDATA")] = appData;

    // The install switch set to an upper-case S adds the client level.
    WriteIni(QStringLiteral("TERMINAL_SERVICES=S\nTERMINAL_SERVICES_INSTALL_TAVERNEL_CIDADE_VELD_EXES=S\n"));
    EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, Linux()),
              appData + QStringLiteral("/Tavernel/CIDADE_X/VELD_8/"));

    // The maker's own domain has the level as well, without the switch.
    WriteIni(QStringLiteral("TERMINAL_SERVICES=S\nTERMINAL_SERVICES_INSTALL_TAVERNEL_CIDADE_VELD_EXES=s\n"));
    // A lower-case switch and another domain leave the level out; the domain is compared after
    // trimming and without regard to case, as ' tavernel ' then shows.
    env[QStringLiteral("USERDOMAIN")] = QStringLiteral(" outro ");
    EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, Linux()),
              appData + QStringLiteral("/Tavernel/VELD_8/"));
    env[QStringLiteral("USERDOMAIN")] = QStringLiteral(" tavernel ");
    EXPECT_EQ(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, Linux()),
              appData + QStringLiteral("/Tavernel/CIDADE_X/VELD_8/"));
}

TEST_F(TrataErrosTest, PerUserFolderName)
{
    struct Case {
        QString appData;
        QString exeDir;
        QChar separator;
        bool clientFolder;
        QString expected;
    };
    const QString roaming = QStringLiteral("C:\\Users\\ana\\AppData\\Roaming");
    const QChar win = QLatin1Char('\\');
    // An APPDATA written with '/' gets '/' levels even with '\' as separator. An exe folder right
    // under the drive takes C: as its client level, and one at the drive root gets no level. A
    // blank APPDATA gives an empty answer.
    const Case cases[] = {
        {roaming, QStringLiteral("C:\\VELD_8\\CIDADE X\\EXES\\"), win, false,
         roaming + QStringLiteral("\\Tavernel\\VELD_8\\")},
        {roaming, QStringLiteral("C:\\VELD_8\\CIDADE X\\EXES\\"), win, true,
         roaming + QStringLiteral("\\Tavernel\\CIDADE_X\\VELD_8\\")},
        // An executable in a first-level folder: the drive is taken as the
        // client folder, which Windows then refuses to create.
        {roaming, QStringLiteral("C:\\PROGRAMA\\"), win, true, roaming + QStringLiteral("\\Tavernel\\C:\\VELD_8\\")},
        {roaming, QStringLiteral("C:\\"), win, true, roaming + QStringLiteral("\\Tavernel\\VELD_8\\")},
        {QStringLiteral("C:/Users/ana"), QStringLiteral("C:\\A\\B\\"), win, false,
         QStringLiteral("C:/Users/ana/Tavernel/VELD_8/")},
        {QStringLiteral("/home/ana/.config"), QStringLiteral("/opt/veld/cidade/exes/"), QLatin1Char('/'), true,
         QStringLiteral("/home/ana/.config/Tavernel/cidade/VELD_8/")},
        {QStringLiteral("  "), QStringLiteral("C:\\A\\B\\"), win, true, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PastaIniUsuario(c.appData, c.exeDir, c.separator, c.clientFolder), c.expected)
            << c.exeDir.toStdString();
}

TEST_F(TrataErrosTest, ExecutableName)
{
    // The name is the file name trimmed and lower-cased with every '.exe' removed whatever its
    // case, while other dots stay: 'a.exe.tool.EXE' gives 'a.tool', and a dot in a folder name
    // does not matter.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("C:\\X\\Program.exe"), QStringLiteral("program")},
        {QStringLiteral("C:\\X.Y\\RERUR"), QStringLiteral("rerur")},
        {QStringLiteral("/opt/rer-ur/bin/RER-UR"), QStringLiteral("rer-ur")},
        {QStringLiteral("C:\\X\\a.exe.tool.EXE"), QStringLiteral("a.tool")},
        {QStringLiteral("C:\\X\\ Prog .exe"), QStringLiteral("prog")},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(RetornaNomeExe(path), name) << path.toStdString();
    // Without an argument, the running test binary's own name is used.
    EXPECT_EQ(RetornaNomeExe(), QStringLiteral("test_session"));
}

TEST_F(TrataErrosTest, HooksForLaterParts)
{
    // With no provider set, the filter is an empty string.
    EXPECT_EQ(RetornaFiltroDB(QStringLiteral("A"), QStringLiteral("AND")), QString());
    SetFiltroDBProvider([](const QString& alias, const QString& connective) {
        return QStringLiteral(" %1 %2.DB = 3").arg(connective, alias);
    });
    // The provider receives the alias and the connective and its text is returned as is.
    EXPECT_EQ(RetornaFiltroDB(QStringLiteral("A"), QStringLiteral("AND")), QStringLiteral(" AND A.DB = 3"));

    AtivaTratamentoExcecoes(); // nothing registered: nothing happens
    int installs = 0;
    SetTratamentoExcecoesInstaller([&installs] { ++installs; });
    WriteIni(QStringLiteral("Ano=2026\nCaminho_Base_Dados=/veld/\n"));
    RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, Linux());
    RetornaCaminho(QStringLiteral("B"), Linux());
    // RetornaCaminhoIni and RetornaCaminho each run the registered installer, one install per call
    // here.
    EXPECT_EQ(installs, 2);
}

TEST_F(TrataErrosTest, EnvironmentVariable)
{
    qputenv("MIRVA_TRATAERROS_TEST", "abc");
    EXPECT_EQ(RetornaVariavelAmbiente(QStringLiteral("MIRVA_TRATAERROS_TEST")), QStringLiteral("abc"));
    // A variable that is not set reads as an empty string.
    qunsetenv("MIRVA_TRATAERROS_TEST");
    EXPECT_EQ(RetornaVariavelAmbiente(QStringLiteral("MIRVA_TRATAERROS_TEST")), QString());
}
