#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

// A write to a settings file that could not be done.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// A settings file read and written the way the Windows profile functions do it,
// because the suite's other programs share these files with us:
// - section and key names compare without regard to case; the first section and
//   the first key of a name win;
// - values are text, trimmed, and lose one pair of enclosing quotes;
// - lines starting with ';' are comments; text after '=' is the value as a whole;
// - the file is parsed once and read again whenever its size or time stamp
//   changed (another program may have changed it); every reader of one file
//   name shares that parse, so a file that many lookups open is read once;
//   a missing file reads as all defaults;
// - a write changes only its own line: comments, order and other sections stay;
//   a new key goes after the last entry of its section, a new section at the end;
// - the files are ANSI (Windows-1252); line ends CRLF or LF are read, CRLF written.
class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x"; anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The key names of a section, in file order, each once.
    QStringList ReadSection(const QString& section) const;
    QStringList ReadSections() const;

    // Raises EIniFileException when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);

private:
    struct Cache;
    struct Contents;
    std::shared_ptr<const Contents> Current() const;
    static std::shared_ptr<Cache> SharedCache(const QString& fileName);

    QString m_fileName;
    std::shared_ptr<Cache> m_cache; // shared by every reader of the file name
};

// How many times settings files have been read from disk by this program.
int IniFileReadCount();

// The suite opens its settings file under these spellings of one name.
QStringList DefaultIniFileNames();

// The path of the existing file among `names` in `folder`. A case-sensitive
// file system may hold the file under any spelling, so after the names
// themselves the folder is scanned without regard to case.
std::optional<QString> LocateFile(const QString& folder, const QStringList& names);

// As LocateFile; when no such file exists, the folder joined with the first name,
// so that a TIniFile on it reads defaults and a write creates it.
QString FindIniFile(const QString& folder, const QStringList& names = DefaultIniFileNames());
