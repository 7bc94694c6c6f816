/*
 * Tests TIniFile, a reader and writer of sectioned key=value files, against the rules of the
 * Windows profile functions: names ignore case and are trimmed, the first match wins, and text is
 * Windows-1252. Each test writes its file into the fixture's own temporary folder, opens a
 * TIniFile on that path, and checks either the values read or the exact bytes left on disk. Writes
 * must change only their own line and leave every line ending in CRLF. Later tests cover finding
 * the file under any spelling of its name, and one parse shared by all readers of a path, counted
 * through IniFileReadCount.
 */
#include "IniFile.h"
#include "QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Each test gets a fresh, empty QTemporaryDir, removed together with the fixture, so no file
// carries over from one test to the next.
class IniFileTest : public ::testing::Test {
protected:
    // Path(other) lets a test keep a second file beside the default one.
    QString Path(const QString& name = QStringLiteral("VELD.INI")) const { return tmp.filePath(name); }

    // WriteOnly truncates, so each call replaces the whole file. A failed ASSERT here returns only
    // from this helper, not from the calling test.
    void WriteBytes(const QByteArray& bytes, const QString& name = QStringLiteral("VELD.INI")) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file yields an empty array, so a byte comparison against the expected content
    // fails visibly.
    QByteArray ReadBytes() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir tmp;
};
} // namespace

TEST_F(IniFileTest, ReadsLikeTheWindowsProfileFunctions)
{
    // The file mixes LF and CRLF, and has a key before any section, a repeated key, quoted and
    // half-quoted values, a line without '=', a second section named the same except for case, and
    // a last line with no line end.
    WriteBytes("Solto=antes de qualquer secao\n"
               "; comentario\n"
               "[VELD]\r\n"
               "Ano=2026\r\n"
               "  Servidor  =  srv/3050  \n"
               "Caminho_Base_Dados=\"C:\\VELD_8\\ \"\n"
               "Aspas='um'\n"
               "Meia=\"aberta\n"
               "Ano=1999\n"
               ";Comentado=sim\n"
               "Inline=valor ; nao e comentario\n"
               "Vazio=\n"
               "semigual\n"
               "[veld]\n"
               "Extra=segunda secao de mesmo nome\n"
               "[Outra]\n"
               "Ano=2000");
    const TIniFile ini(Path());
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    // This marker tells an absent key apart from an empty one: Vazio must come back as an empty
    // string, not as this default.
    const QString def = QStringLiteral("<padrão>");
    // Quotes are stripped only when the same quote mark opens and closes the value, so a lone
    // opening quote stays. A semicolon starts a comment only at the start of a line.
    const Case cases[] = {
        {"VELD", "Ano", QStringLiteral("2026")},            // first key of the name wins
        {"veld", "ANO", QStringLiteral("2026")},            // names ignore case
        {" Veld ", "servidor", QStringLiteral("srv/3050")}, // names and values trimmed
        {"VELD", "Caminho_Base_Dados", QStringLiteral("C:\\VELD_8\\ ")},
        {"VELD", "Aspas", QStringLiteral("um")},
        {"VELD", "Meia", QStringLiteral("\"aberta")},
        {"VELD", "Comentado", def},
        {";Comentado", "", def},
        {"VELD", "Inline", QStringLiteral("valor ; nao e comentario")},
        {"VELD", "Vazio", QString()},
        {"VELD", "semigual", def},
        {"VELD", "Extra", def}, // only the first section of a name is read
        {"VELD", "Solto", def},
        {"Outra", "Ano", QStringLiteral("2000")}, // last line without a line end
        {"Falta", "Ano", def},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), def), c.expected);
    }
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("outra")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Falta")));
    // An empty value still counts as present. A commented-out key does not.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("VELD"), QStringLiteral("vazio")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("VELD"), QStringLiteral("Comentado")));
    // Keys are listed once each, in file order and spelled as in the file. The repeated Ano, the
    // comment, the line without '=' and the second section of the same name are all left out.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("veld")),
              QStringList({QStringLiteral("Ano"), QStringLiteral("Servidor"), QStringLiteral("Caminho_Base_Dados"),
                           QStringLiteral("Aspas"), QStringLiteral("Meia"), QStringLiteral("Inline"),
                           QStringLiteral("Vazio")}));
    // Section names keep the spelling of their first appearance, and the later duplicate that
    // differs only in case is dropped.
    EXPECT_EQ(ini.ReadSections(), QStringList({QStringLiteral("VELD"), QStringLiteral("Outra")}));
}

TEST_F(IniFileTest, ReadIntegerTakesDecimalOrHexAndElseTheDefault)
{
    // Spaces around -7 are trimmed. 0x1F is hex, 1×16+15 = 31. Trailing letters, an empty value
    // and a missing key all give the default.
    WriteBytes("[S]\nA=42\nB= -7 \nC=0x1F\nD=12abc\nE=\n");
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("A"), 0), 42);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("B"), 0), -7);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("C"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("D"), 5), 5);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("E"), 5), 5);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("F"), 5), 5);
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndAWriteCreatesIt)
{
    // Opening a path whose file does not exist creates nothing. The first write creates the file
    // with the section header and CRLF line ends.
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("VELD"), QStringLiteral("Ano"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("VELD")));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("VELD")), QStringList());
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Ano"), QStringLiteral("2026"));
    EXPECT_EQ(ReadBytes(), QByteArray("[VELD]\r\nAno=2026\r\n"));
}

TEST_F(IniFileTest, WritingChangesOnlyItsOwnLine)
{
    WriteBytes("; configuracao da suite\n"
               "[VELD]\n"
               "Ano=2025\n"
               "; servidor de banco\n"
               "Servidor=srv\n"
               "\n"
               "[analytics]\r\n"
               "cidade=Palmas\r\n");
    TIniFile ini(Path());
    // The section and key match regardless of case, and the existing line keeps the file's
    // spelling of both names.
    ini.WriteString(QStringLiteral("veld"), QStringLiteral("ANO"), QStringLiteral("2026"));
    // A new key goes right after the last key of its section, ahead of the blank line that
    // separates sections.
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Tipo"), QStringLiteral("1"));
    ini.WriteInteger(QStringLiteral("ANALYTICS"), QStringLiteral("first_open"), 1);
    // A section not in the file is appended at the end, after a blank separating line.
    ini.WriteString(QStringLiteral("Nova"), QStringLiteral("Chave"), QStringLiteral("v"));
    EXPECT_EQ(ReadBytes(), QByteArray("; configuracao da suite\r\n"
                                      "[VELD]\r\n"
                                      "Ano=2026\r\n"
                                      "; servidor de banco\r\n"
                                      "Servidor=srv\r\n"
                                      "Tipo=1\r\n"
                                      "\r\n"
                                      "[analytics]\r\n"
                                      "cidade=Palmas\r\n"
                                      "first_open=1\r\n"
                                      "\r\n"
                                      "[Nova]\r\n"
                                      "Chave=v\r\n"));
    // The same object reads back its own write.
    EXPECT_EQ(ini.ReadString(QStringLiteral("VELD"), QStringLiteral("Ano"), QString()), QStringLiteral("2026"));
}

TEST_F(IniFileTest, TextIsWindows1252BothWays)
{
    // ç ã € “ ” and the undefined 0x81, which Windows maps to U+0081.
    WriteBytes("[VELD]\nCidade=S\xC3O JO\xC3O DA CONCEI\xC7\xC3O\nSinais=\x80\x93x\x94\x81\n");
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("VELD"), QStringLiteral("Cidade"), QString()),
              QStringLiteral("SÃO JOÃO DA CONCEIÇÃO"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("VELD"), QStringLiteral("Sinais"), QString()),
              QStringLiteral("€“x”") + QChar(0x81));

    // Ω has no Windows-1252 byte, so it is written as '?'.
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Nome"), QStringLiteral("Ação € Ω"));
    EXPECT_EQ(ReadBytes(),
              QByteArray("[VELD]\r\nCidade=S\xC3O JO\xC3O DA CONCEI\xC7\xC3O\r\nSinais=\x80\x93x\x94\x81\r\n"
                         "Nome=A\xE7\xE3o \x80 ?\r\n"));
}

TEST_F(IniFileTest, WriteToAnUnwritablePlaceRaises)
{
    // The parent folders do not exist. Construction succeeds, and only the write raises
    // EIniFileException.
    TIniFile ini(tmp.filePath(QStringLiteral("nao/existe/VELD.INI")));
    EXPECT_THROW(ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Ano"), QStringLiteral("1")),
                 EIniFileException);
}

TEST_F(IniFileTest, FindIniFileFindsAnySpellingOfTheName)
{
    const QString onDisk[] = {QStringLiteral("VELD.INI"), QStringLiteral("veld.ini"), QStringLiteral("Veld.ini"),
                              QStringLiteral("vElD.InI")};
    for (const QString& name : onDisk) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[VELD]\nAno=2026\n");
        file.close();
        // The folder is accepted with or without a trailing slash, and the result is the name as
        // spelled on disk.
        EXPECT_EQ(FindIniFile(dir.path() + QLatin1Char('/')), dir.filePath(name));
        EXPECT_EQ(TIniFile(FindIniFile(dir.path())).ReadString(QStringLiteral("VELD"), QStringLiteral("Ano"), {}),
                  QStringLiteral("2026"));
    }
    QTemporaryDir empty;
    // A directory with the file's name is not matched. FindIniFile then falls back to the
    // upper-case default name inside the folder.
    QDir(empty.path()).mkdir(QStringLiteral("veld.ini")); // a folder of that name is no settings file
    EXPECT_EQ(LocateFile(empty.path(), DefaultIniFileNames()), std::nullopt);
    EXPECT_EQ(FindIniFile(empty.path()), empty.filePath(QStringLiteral("VELD.INI")));
}

// Every reader of one file name shares one parse: many readers read the file
// once, and a change of the file (rewritten in place, renamed over, removed)
// is seen by all of them, the readers opened before it included.
TEST_F(IniFileTest, ReadersOfOneFileShareOneParseUntilTheFileChanges)
{
    WriteBytes("[VELD]\r\nAno=2026\r\n");
    const auto ano = [](const TIniFile& ini) { return ini.ReadString(QStringLiteral("VELD"), QStringLiteral("Ano"), QStringLiteral("x")); };
    // The counter is process-wide, so only differences from its value here are checked.
    const int antes = IniFileReadCount();
    const TIniFile primeiro(Path());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ano(TIniFile(Path())), QStringLiteral("2026"));
    EXPECT_EQ(ano(primeiro), QStringLiteral("2026"));
    // One file read served the first reader, the ten short-lived ones and the first reader again.
    EXPECT_EQ(IniFileReadCount() - antes, 1);
    // Another file is another parse.
    WriteBytes("[VELD]\r\nAno=1999\r\n", QStringLiteral("OUTRO.INI"));
    EXPECT_EQ(ano(TIniFile(Path(QStringLiteral("OUTRO.INI")))), QStringLiteral("1999"));
    EXPECT_EQ(IniFileReadCount() - antes, 2);

    // Rewriting the file in place invalidates the shared parse: the reader opened earlier sees the
    // new value, and this costs exactly one more read.
    WriteBytes("[VELD]\r\nAno=20277\r\n");
    EXPECT_EQ(ano(primeiro), QStringLiteral("20277"));
    EXPECT_EQ(ano(TIniFile(Path())), QStringLiteral("20277"));
    EXPECT_EQ(IniFileReadCount() - antes, 3);

    // A write made through a temporary object is seen by the reader opened before it.
    TIniFile(Path()).WriteString(QStringLiteral("VELD"), QStringLiteral("Ano"), QStringLiteral("2028"));
    EXPECT_EQ(ano(primeiro), QStringLiteral("2028"));
    QFile::remove(Path());
    // Once the file is removed, every read falls back to the default.
    EXPECT_EQ(ano(primeiro), QStringLiteral("x"));
}
