#include "platform/profile.h"

#include "platform/atomicfile.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace profile {

namespace {

constexpr QChar kBom(0xFEFF);

// A line that opens a section: '[' first (after blanks) and a ']' somewhere after it. The name is what lies
// between the '[' and the last ']', trimmed. Views, not copies: every lookup walks every line.
bool sectionHeader(QStringView line, QStringView* name)
{
    const QStringView t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    if (close < 1)
        return false;
    if (name)
        *name = t.sliced(1, close - 1).trimmed();
    return true;
}

// A key line: not a comment, not a header, with an '='. Key and value are trimmed.
bool keyLine(QStringView line, QStringView* key, QStringView* value)
{
    const QStringView t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    if (key)
        *key = t.first(eq).trimmed();
    if (value)
        *value = t.sliced(eq + 1).trimmed();
    return true;
}

QString unquote(QStringView value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.sliced(1, value.size() - 2).toString();
    }
    return value.toString();
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name as the case-insensitive comparison sees it: each character (a surrogate pair as one) folded alone.
QString folded(QStringView name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        for (const QChar part : QChar::fromUcs4(QChar::toCaseFolded(c)))
            out.append(part);
    }
    return out;
}

// Never let a raw line break reach the file: each CR LF, CR or LF becomes one blank.
QString oneLine(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

bool readFile(const QString& file, ProfileText* text, QString* error)
{
    QFile f(file);
    if (!f.exists()) {
        *text = ProfileText();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    *text = ProfileText::fromBytes(f.readAll());
    return true;
}

ProfileText load(const QString& file)
{
    ProfileText text;
    readFile(file, &text, nullptr);
    return text;
}

template <typename Change>
bool rewrite(const QString& file, QString* error, Change change)
{
    ProfileText text;
    // A file that exists but cannot be read is never replaced by a file holding only the new value.
    if (!readFile(file, &text, error))
        return false;
    change(text);
    return atomicfile::write(file, text.toBytes(), error);
}

}  // namespace

ProfileText ProfileText::fromBytes(const QByteArray& bytes)
{
    ProfileText text;
    // One decision for the whole file, then each line decoded on its own (no second copy of the whole text).
    // A leading byte-order mark goes, also from a file that a later edit left with a Windows-1252 byte.
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    const bool utf8 = textcodec::isValidUtf8(rest);
    text.lines_.reserve(rest.count('\n') + 1);
    // QString::fromUtf8 would drop a byte-order mark at the start of every line; past the file's start it is
    // a character like any other and stays.
    QStringDecoder utf8Line(QStringDecoder::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        text.lines_.append(utf8 ? QString(utf8Line(line)) : textcodec::fromCp1252(line));
    }
    return text;
}

QByteArray ProfileText::toBytes() const
{
    QByteArray out;
    // A first line that starts with a byte-order mark keeps it: the reader drops one leading mark.
    if (!lines_.isEmpty() && lines_.front().startsWith(kBom))
        out.append("\xEF\xBB\xBF");
    for (const QString& line : lines_) {
        out.append(line.toUtf8());
        out.append("\r\n");
    }
    return out;
}

int ProfileText::findSection(const QString& section) const
{
    const QStringView wanted = QStringView(section).trimmed();
    QStringView name;
    for (int i = 0; i < lines_.size(); ++i)
        if (sectionHeader(lines_[i], &name) && sameName(name, wanted))
            return i;
    return -1;
}

int ProfileText::sectionEnd(int header) const
{
    int end = header + 1;
    while (end < lines_.size() && !sectionHeader(lines_[end], nullptr))
        ++end;
    // Blank lines before the next section belong to the gap, not to this section.
    while (end > header + 1 && lines_[end - 1].trimmed().isEmpty())
        --end;
    return end;
}

QString ProfileText::value(const QString& section, const QString& key, const QString& defaultValue, bool* found) const
{
    if (found)
        *found = false;
    const int header = findSection(section);
    if (header < 0)
        return defaultValue;
    const QStringView wanted = QStringView(key).trimmed();
    QStringView k, v;
    for (int i = header + 1; i < lines_.size() && !sectionHeader(lines_[i], nullptr); ++i) {
        if (keyLine(lines_[i], &k, &v) && sameName(k, wanted)) {
            if (found)
                *found = true;
            return unquote(v);
        }
    }
    return defaultValue;
}

QStringList ProfileText::sectionNames() const
{
    QStringList names;
    QStringView name;
    for (const QString& line : lines_) {
        // An empty name would end a NUL-separated listing early, so it is not listed.
        if (sectionHeader(line, &name) && !name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names.append(name.toString());
    }
    return names;
}

QStringList ProfileText::keyNames(const QString& section) const
{
    QStringList names;
    const int header = findSection(section);
    if (header < 0)
        return names;
    QStringView k;
    for (int i = header + 1; i < lines_.size() && !sectionHeader(lines_[i], nullptr); ++i)
        if (keyLine(lines_[i], &k, nullptr) && !k.isEmpty() && !names.contains(k, Qt::CaseInsensitive))
            names.append(k.toString());
    return names;
}

void ProfileText::setValue(const QString& section, const QString& key, const QString& value)
{
    // Names are matched as given; only a header or key line that is new gets its line breaks made blanks.
    const QString sectionName = oneLine(section).trimmed();
    const QString keyName = oneLine(key).trimmed();
    const QString text = oneLine(value);
    const int header = findSection(section);
    if (header < 0) {
        if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + sectionName + QLatin1Char(']'));
        lines_.append(keyName + QLatin1Char('=') + text);
        return;
    }
    const QStringView wanted = QStringView(key).trimmed();
    QStringView k;
    for (int i = header + 1; i < lines_.size() && !sectionHeader(lines_[i], nullptr); ++i) {
        if (keyLine(lines_[i], &k, nullptr) && sameName(k, wanted)) {
            lines_[i] = k.toString() + QLatin1Char('=') + text;  // the key keeps its spelling in the file
            return;
        }
    }
    lines_.insert(sectionEnd(header), keyName + QLatin1Char('=') + text);
}

void ProfileText::removeKey(const QString& section, const QString& key)
{
    const int header = findSection(section);
    if (header < 0)
        return;
    const QStringView wanted = QStringView(key).trimmed();
    QStringView k;
    for (int i = header + 1; i < lines_.size() && !sectionHeader(lines_[i], nullptr); ++i) {
        if (keyLine(lines_[i], &k, nullptr) && sameName(k, wanted)) {
            lines_.removeAt(i);
            return;
        }
    }
}

void ProfileText::removeSection(const QString& section)
{
    const int header = findSection(section);
    if (header < 0)
        return;
    int end = header + 1;
    while (end < lines_.size() && !sectionHeader(lines_[end], nullptr))
        ++end;
    lines_.remove(header, end - header);
}

ProfileIndex::ProfileIndex(const ProfileText& text)
{
    QHash<QString, QString>* keys = nullptr;  // the section the lines belong to, if it is a first one
    QStringView name, key, value;
    for (const QString& line : text.lines()) {
        if (sectionHeader(line, &name)) {
            const QString id = folded(name);
            keys = nullptr;
            if (sections_.contains(id))
                continue;
            keys = &sections_[id];
            if (!name.isEmpty())  // as sectionNames(): an empty name is not listed
                names_.append(name.toString());
        } else if (keys && keyLine(line, &key, &value)) {
            const QString id = folded(key);
            if (!keys->contains(id))  // the first line of a key counts
                keys->insert(id, unquote(value));
        }
    }
}

QString ProfileIndex::value(const QString& section, const QString& key, const QString& defaultValue, bool* found) const
{
    if (found)
        *found = false;
    const auto s = sections_.constFind(folded(QStringView(section).trimmed()));
    if (s == sections_.cend())
        return defaultValue;
    const auto k = s->constFind(folded(QStringView(key).trimmed()));
    if (k == s->cend())
        return defaultValue;
    if (found)
        *found = true;
    return *k;
}

QString readString(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    return load(file).value(section, key, defaultValue);
}

bool hasKey(const QString& file, const QString& section, const QString& key)
{
    bool found = false;
    load(file).value(section, key, QString(), &found);
    return found;
}

QStringList sectionNames(const QString& file)
{
    return load(file).sectionNames();
}

QStringList keyNames(const QString& file, const QString& section)
{
    return load(file).keyNames(section);
}

bool writeString(const QString& file, const QString& section, const QString& key, const QString& value, QString* error)
{
    return rewrite(file, error, [&](ProfileText& t) { t.setValue(section, key, value); });
}

bool removeKey(const QString& file, const QString& section, const QString& key, QString* error)
{
    return rewrite(file, error, [&](ProfileText& t) { t.removeKey(section, key); });
}

bool writeChanges(const QString& file, const std::function<void(ProfileText&)>& change, QString* error)
{
    return rewrite(file, error, change);
}

bool removeSection(const QString& file, const QString& section, QString* error)
{
    return rewrite(file, error, [&](ProfileText& t) { t.removeSection(section); });
}

}  // namespace profile
