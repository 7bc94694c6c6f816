#include "IniFile.h"

#include "Platform.h"
#include "Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {
struct Entry {
    int line;
    QString key;
    QString value;
};

struct Section {
    int headerLine;
    QString name;
    QList<Entry> entries;
    int lastContentLine; // last non-blank line of the section
};

QStringList ReadLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = Win1252::Decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line end does not start another line
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

QString Unquote(QString value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QList<Section> Parse(const QStringList& lines)
{
    QList<Section> sections;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            qsizetype close = line.indexOf(QLatin1Char(']'));
            QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            sections.append(Section{i, name, {}, i});
            continue;
        }
        if (sections.isEmpty() || line.isEmpty())
            continue;
        sections.last().lastContentLine = i;
        if (line.startsWith(QLatin1Char(';')))
            continue;
        qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        sections.last().entries.append(Entry{i, line.left(eq).trimmed(), Unquote(line.mid(eq + 1).trimmed())});
    }
    return sections;
}

const Section* FindSection(const QList<Section>& sections, const QString& name)
{
    for (const Section& s : sections)
        if (s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const Entry* FindEntry(const Section& section, const QString& key)
{
    for (const Entry& e : section.entries)
        if (e.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}
} // namespace

// The file as last read, and the stamp it had then.
struct TIniFile::Cache {
    bool read = false;
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    QStringList lines;
    QList<Section> sections;
};

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName)), m_cache(std::make_shared<Cache>()) {}

// A settings file can be large and a caller reads many keys: it is parsed once
// and read again only when its size or time stamp says another program changed it.
const TIniFile::Cache& TIniFile::Current() const
{
    const QFileInfo info(m_fileName);
    const bool exists = info.exists();
    const qint64 size = exists ? info.size() : -1;
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    Cache& c = *m_cache;
    if (!c.read || c.exists != exists || c.size != size || c.modified != modified) {
        c.lines = ReadLines(m_fileName);
        c.sections = Parse(c.lines);
        c.exists = exists;
        c.size = size;
        c.modified = modified;
        c.read = true;
    }
    return c;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QList<Section>& sections = Current().sections;
    const Section* s = FindSection(sections, section);
    const Entry* e = s ? FindEntry(*s, key) : nullptr;
    return e ? e->value : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    int value = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(Current().sections, section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const QList<Section>& sections = Current().sections;
    const Section* s = FindSection(sections, section);
    return s && FindEntry(*s, key);
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    const QList<Section>& sections = Current().sections;
    const Section* s = FindSection(sections, section);
    QStringList keys;
    if (!s)
        return keys;
    for (const Entry& e : s->entries)
        if (!keys.contains(e.key, Qt::CaseInsensitive))
            keys.append(e.key);
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (const Section& s : Current().sections)
        if (!names.contains(s.name, Qt::CaseInsensitive))
            names.append(s.name);
    return names;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QStringList lines = ReadLines(m_fileName);
    const QList<Section> sections = Parse(lines);
    const Section* s = FindSection(sections, section);
    const Entry* e = s ? FindEntry(*s, key) : nullptr;
    if (e) {
        lines[e->line] = e->key + QLatin1Char('=') + value;
    } else if (s) {
        lines.insert(s->lastContentLine + 1, key.trimmed() + QLatin1Char('=') + value);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        lines.append(key.trimmed() + QLatin1Char('=') + value);
    }

    QByteArray bytes;
    for (const QString& line : std::as_const(lines))
        bytes += Win1252::Encode(line) + "\r\n";
    // Whatever happened, the next read looks at the file again.
    m_cache->read = false;
    if (!Platform::GravaArquivo(m_fileName, bytes))
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(m_fileName));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

QStringList DefaultIniFileNames()
{
    return {QStringLiteral("VELD.INI"), QStringLiteral("veld.ini"), QStringLiteral("Veld.ini")};
}

std::optional<QString> LocateFile(const QString& folder, const QStringList& names)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        for (const QString& entry : entries)
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
    return std::nullopt;
}

QString FindIniFile(const QString& folder, const QStringList& names)
{
    if (std::optional<QString> found = LocateFile(folder, names))
        return *found;
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(names.value(0));
}
