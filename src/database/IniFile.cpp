/*
 * Reads and writes settings files made of sections of key=value lines. Reads go through Current,
 * which compares the file's stamp with the one kept in a per-name Cache. It reparses into an
 * immutable Contents only when they differ, so every TIniFile on one file name shares one parse
 * and its hash lookups. Writes take another path: they reread the raw lines, edit one line in
 * place, rewrite the whole file and mark the shared cache unread. Parse keeps line numbers in
 * Section and Entry so that a write can touch only its own line.
 */
#include "IniFile.h"

#include "Platform.h"
#include "Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <mutex>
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

// A file that cannot be opened gives no lines; a missing file therefore reads as all defaults, and
// a write to it starts from an empty file.
QStringList ReadLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = Win1252::Decode(file.readAll());
    // CRLF is folded first so the split on LF alone works; a stray CR still left at a line's end
    // is chopped below.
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

// Lines before the first header are ignored, as are blank lines, ';' comments and lines with no
// key before '='. A header without ']' takes the rest of the line as its name. lastContentLine
// moves on every non-blank line, comments included, so a key added later lands after a trailing
// comment of its section.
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
        // eq <= 0 skips both lines without '=' and lines such as "=x", which would give an empty
        // key.
        if (eq <= 0)
            continue;
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        sections.last().entries.append(Entry{i, line.left(eq).trimmed(), Unquote(line.mid(eq + 1).trimmed())});
    }
    return sections;
}

// A linear search where the first match wins. WriteString uses these on a fresh parse, not the
// cached Contents, so the line numbers match the lines it is about to edit.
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

// One parse of the file: its sections, and for lookups by name the first
// section of each name and the first entry of each key (names case-folded).
struct TIniFile::Contents {
    QList<Section> sections;
    QHash<QString, qsizetype> sectionByName;
    QList<QHash<QString, qsizetype>> entryByKey; // per section

    // Only the first index of each case-folded name is stored, so a duplicate later in the file
    // stays in sections but is never found by name.
    explicit Contents(QList<Section> parsed) : sections(std::move(parsed))
    {
        entryByKey.resize(sections.size());
        for (qsizetype i = 0; i < sections.size(); ++i) {
            const QString name = sections[i].name.toCaseFolded();
            if (!sectionByName.contains(name))
                sectionByName.insert(name, i);
            QHash<QString, qsizetype>& keys = entryByKey[i];
            keys.reserve(sections[i].entries.size());
            for (qsizetype j = 0; j < sections[i].entries.size(); ++j) {
                const QString key = sections[i].entries[j].key.toCaseFolded();
                if (!keys.contains(key))
                    keys.insert(key, j);
            }
        }
    }

    const Section* FindSection(const QString& name) const
    {
        const auto it = sectionByName.constFind(name.trimmed().toCaseFolded());
        return it == sectionByName.cend() ? nullptr : &sections[*it];
    }

    const Entry* FindEntry(const Section& section, const QString& key) const
    {
        // The section's index is recovered from its address, so `section` must be an element of
        // this Contents' own sections list, as FindSection returns.
        const QHash<QString, qsizetype>& keys = entryByKey[&section - sections.constData()];
        const auto it = keys.constFind(key.trimmed().toCaseFolded());
        return it == keys.cend() ? nullptr : &section.entries[*it];
    }
};

// The file as last read, and the stamp it had then; one per file name.
struct TIniFile::Cache {
    std::mutex m;
    // False until the first parse and again after every write, which makes Current reparse even
    // when the stamp is unchanged.
    bool read = false;
    Platform::TCarimboArquivo stamp;
    std::shared_ptr<const Contents> contents;
};

namespace {
std::atomic<int> g_reads{0};
} // namespace

// The cache of a file name, made on first use and kept for the program's life.
std::shared_ptr<TIniFile::Cache> TIniFile::SharedCache(const QString& fileName)
{
    static std::mutex m;
    static QHash<QString, std::shared_ptr<TIniFile::Cache>> caches;
    // Keyed by absolute path, so a relative and an absolute spelling of one file share one cache.
    QString key = QFileInfo(fileName).absoluteFilePath();
#ifdef Q_OS_WIN
    key = key.toCaseFolded(); // one file whatever the spelling
#endif
    // This lock covers only finding or making the entry; each Cache then guards its own contents
    // with its own mutex.
    std::lock_guard lock(m);
    std::shared_ptr<TIniFile::Cache>& cache = caches[key];
    if (!cache)
        cache = std::make_shared<TIniFile::Cache>();
    return cache;
}

int IniFileReadCount()
{
    return g_reads;
}

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName)), m_cache(SharedCache(m_fileName)) {}

// A settings file can be large and the program looks it up many times (each
// folder lookup opens it anew): it is parsed once per file name and read again
// only when its size or time stamp says another program changed it.
std::shared_ptr<const TIniFile::Contents> TIniFile::Current() const
{
    // The stamp is taken outside the lock. If the file changes between stamp and read, the cached
    // stamp is the older one, so the next call sees a difference and reads again.
    const Platform::TCarimboArquivo stamp = Platform::CarimboArquivo(m_fileName);
    Cache& c = *m_cache;
    std::lock_guard lock(c.m);
    if (!c.read || c.stamp != stamp) {
        c.contents = std::make_shared<const Contents>(Parse(ReadLines(m_fileName)));
        ++g_reads;
        c.stamp = stamp;
        c.read = true;
    }
    // The returned shared_ptr keeps this parse alive for the caller even if another thread
    // replaces c.contents meanwhile.
    return c.contents;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto contents = Current();
    const Section* s = contents->FindSection(section);
    const Entry* e = s ? contents->FindEntry(*s, key) : nullptr;
    return e ? e->value : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    // Empty and missing values both give the default; "0x1F" reads as 31, and text such as "12abc"
    // fails toInt and gives the default.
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
    return Current()->FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const auto contents = Current();
    const Section* s = contents->FindSection(section);
    return s && contents->FindEntry(*s, key);
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    const auto contents = Current();
    const Section* s = contents->FindSection(section);
    QStringList keys;
    if (!s)
        return keys;
    // A key that appears twice is listed once, spelled as at its first occurrence.
    for (const Entry& e : s->entries)
        if (!keys.contains(e.key, Qt::CaseInsensitive))
            keys.append(e.key);
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    const auto contents = Current();
    for (const Section& s : contents->sections)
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
        // The existing key keeps its spelling; the value is written as given, with no quotes and
        // no spaces around '='.
        lines[e->line] = e->key + QLatin1Char('=') + value;
    } else if (s) {
        // The line goes right after the section's last non-blank line, so blank lines separating
        // it from the next section stay below the new key.
        lines.insert(s->lastContentLine + 1, key.trimmed() + QLatin1Char('=') + value);
    } else {
        // A blank line separates the new section from the text before it, unless the file already
        // ends in one or is empty.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        lines.append(key.trimmed() + QLatin1Char('=') + value);
    }

    // The whole file is rebuilt from the edited lines, with CRLF after every line, the last
    // included.
    QByteArray bytes;
    for (const QString& line : std::as_const(lines))
        bytes += Win1252::Encode(line) + "\r\n";
    // Whatever happened, every reader of the file looks at it again.
    {
        std::lock_guard lock(m_cache->m);
        m_cache->read = false;
    }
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

// The exact names are tried first, in their given order. Only when none exists is the folder
// listed; then the first of `names` matching any entry without regard to case wins. An empty
// folder means the current directory.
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
    // The path is built from the first name even though no such file exists yet.
    return QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(names.value(0));
}
