#include "platform/profile.h"

#include "platform/atomicfile.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QStringDecoder>

namespace profile {

namespace {

constexpr QChar kBom(0xFEFF);
constexpr QLatin1Char kFeed('\n');

using foldednames::hashOf;

// Calls f(line, begin) for each line of text (every line is followed by a feed), as long as f returns true.
template <class F>
void forEachLine(QStringView text, F&& f)
{
    for (qsizetype begin = 0; begin < text.size();) {
        qsizetype end = text.indexOf(kFeed, begin);
        if (end < 0)
            end = text.size();
        if (!f(text.sliced(begin, end - begin), begin))
            return;
        begin = end + 1;
    }
}

// Where a view into text starts (an empty view may point anywhere: it is put at the start).
qsizetype offsetIn(QStringView text, QStringView part)
{
    return part.isEmpty() ? 0 : qsizetype(part.data() - text.data());
}

// A line that opens a section: '[' first (after blanks) and a ']' somewhere after it. The name is what lies
// between the '[' and the last ']', trimmed.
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

// Never let a raw line break reach the file: each CR LF, CR or LF becomes one blank.
QString oneLine(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// The line before the text's final feed is blank (or there is none).
bool lastLineBlank(const QString& text)
{
    const qsizetype end = text.size() - 1;
    const qsizetype begin = end > 0 ? text.lastIndexOf(kFeed, end - 1) + 1 : 0;
    return QStringView(text).sliced(begin, end - begin).trimmed().isEmpty();
}

// Where the first section of a name starts (its header line) and ends (the next header or the end), or
// begin = -1 when the text has none.
struct Span {
    qsizetype begin = -1;
    qsizetype end = -1;
};

Span sectionSpan(QStringView text, QStringView wanted)
{
    Span span;
    forEachLine(text, [&](QStringView line, qsizetype begin) {
        QStringView name;
        if (!sectionHeader(line, &name))
            return true;
        if (span.begin >= 0) {
            span.end = begin;
            return false;
        }
        if (foldednames::same(name, wanted))
            span.begin = begin;
        return true;
    });
    if (span.begin >= 0 && span.end < 0)
        span.end = text.size();
    return span;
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

// The settings of one write, grouped by section in the order they were first set, each key once with the
// last value given. Names are matched as the caller gives them (a lone CR may stand inside a line of the
// file), and a new line gets them with their line breaks made blanks. The names are kept in a text of their
// own, so the pass finds them in tables.
class Pending {
public:
    explicit Pending(const std::vector<Setting>& settings)
    {
        for (const Setting& s : settings) {
            const qsizetype group = add(sections_, 0, QStringView(s.section).trimmed());
            if (group == qsizetype(groups_.size()))
                groups_.push_back({oneLine(s.section).trimmed(), {}, false});
            const qsizetype key = add(keys_, quint32(group), QStringView(s.key).trimmed());
            if (key == qsizetype(values_.size())) {
                keyLines_.push_back(oneLine(s.key).trimmed());
                values_.push_back({});
                written_.push_back(false);
                groups_[std::size_t(group)].keys.push_back(key);
            }
            values_[std::size_t(key)] = oneLine(s.value);
        }
    }

    qsizetype section(QStringView name) const { return sections_.find(names_, 0, name, hashOf(name)); }
    // The key of group, if it waits to be written: it is written now, as it stands in the file.
    bool replaces(qsizetype group, QStringView key, QString& out)
    {
        const qsizetype k = keys_.find(names_, quint32(group), key, hashOf(key));
        if (k == foldednames::Table::npos || written_[std::size_t(k)])
            return false;
        out += key;
        out += QLatin1Char('=');
        out += values_[std::size_t(k)];
        out += kFeed;
        written_[std::size_t(k)] = true;
        return true;
    }
    // The keys of group not written yet, in the order they were first set.
    void appendRest(qsizetype group, QString& out)
    {
        for (const qsizetype k : groups_[std::size_t(group)].keys) {
            if (written_[std::size_t(k)])
                continue;
            out += keyLines_[std::size_t(k)];
            out += QLatin1Char('=');
            out += values_[std::size_t(k)];
            out += kFeed;
            written_[std::size_t(k)] = true;
        }
    }
    // Marks the group's section as met in the file; false when it was met before (a later section of the
    // same name, which no lookup reaches).
    bool meet(qsizetype group)
    {
        bool& met = groups_[std::size_t(group)].met;
        const bool first = !met;
        met = true;
        return first;
    }
    // The sections not in the file, appended in the order they were first set.
    void appendNewSections(QString& out)
    {
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            if (groups_[g].met)
                continue;
            if (!out.isEmpty() && !lastLineBlank(out))
                out += kFeed;
            out += QLatin1Char('[');
            out += groups_[g].header;
            out += QLatin1Char(']');
            out += kFeed;
            appendRest(qsizetype(g), out);
        }
    }

private:
    struct Group {
        QString header;  // the name a new header line gets
        std::vector<qsizetype> keys;
        bool met = false;
    };
    qsizetype add(foldednames::Table& table, quint32 group, QStringView name)
    {
        const qsizetype at = names_.size();
        const std::size_t hash = hashOf(name);
        const qsizetype found = table.find(names_, group, name, hash);
        if (found != foldednames::Table::npos)
            return found;
        names_ += name;
        return table.add(names_, group, at, name.size(), hash);
    }

    QString names_;
    foldednames::Table sections_;  // group 0
    foldednames::Table keys_;      // group: the section's number
    std::vector<Group> groups_;
    std::vector<QString> keyLines_;  // the name a new key line gets
    std::vector<QString> values_;
    std::vector<bool> written_;
};

}  // namespace

ProfileText ProfileText::fromBytes(const QByteArray& bytes)
{
    ProfileText text;
    // One decision for the whole file. A leading byte-order mark goes, also from a file that a later edit left
    // with a Windows-1252 byte; further marks are characters like any other and stay.
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    if (textcodec::isValidUtf8(rest)) {
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        text.text_ = utf8(rest);
    } else {
        text.text_ = textcodec::fromCp1252(rest);
    }
    // A line ends at a feed; a CR before it is no part of the line (dropped in one pass: replacing each pair
    // moves the rest of the text for every line). The last line gets a feed of its own.
    QChar* chars = text.text_.data();
    const qsizetype n = text.text_.size();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (chars[i] != QLatin1Char('\r') || i + 1 == n || chars[i + 1] != kFeed)
            chars[kept++] = chars[i];
    text.text_.truncate(kept);
    if (!text.text_.isEmpty() && !text.text_.endsWith(kFeed)) {
        if (text.text_.endsWith(QLatin1Char('\r')))
            text.text_.chop(1);
        text.text_.append(kFeed);
    }
    return text;
}

QByteArray ProfileText::toBytes() const
{
    const QByteArray utf8 = text_.toUtf8();
    QByteArray out;
    out.reserve(3 + utf8.size() + utf8.count('\n'));
    // A first line that starts with a byte-order mark keeps it: the reader drops one leading mark.
    if (text_.startsWith(kBom))
        out.append("\xEF\xBB\xBF");
    // Each line followed by CR LF, in one pass.
    for (qsizetype begin = 0; begin < utf8.size();) {
        qsizetype end = utf8.indexOf('\n', begin);
        if (end < 0)
            end = utf8.size();
        out.append(utf8.constData() + begin, end - begin);
        out.append("\r\n", 2);
        begin = end + 1;
    }
    return out;
}

QString ProfileText::value(const QString& section, const QString& key, const QString& defaultValue, bool* found) const
{
    if (found)
        *found = false;
    const Span span = sectionSpan(text_, QStringView(section).trimmed());
    if (span.begin < 0)
        return defaultValue;
    const QStringView wanted = QStringView(key).trimmed();
    QString result = defaultValue;
    forEachLine(QStringView(text_).sliced(span.begin, span.end - span.begin), [&](QStringView line, qsizetype) {
        QStringView k, v;
        if (!keyLine(line, &k, &v) || !foldednames::same(k, wanted))
            return true;
        if (found)
            *found = true;
        result = unquote(v);
        return false;
    });
    return result;
}

QStringList ProfileText::sectionNames() const
{
    QStringList names;
    foldednames::Table seen;
    const QStringView all(text_);
    forEachLine(all, [&](QStringView line, qsizetype) {
        QStringView name;
        const qsizetype before = seen.size();
        // An empty name would end a NUL-separated listing early, so it is not listed.
        if (sectionHeader(line, &name) && seen.add(all, 0, offsetIn(all, name), name.size(), hashOf(name)) == before &&
            !name.isEmpty())
            names.append(name.toString());
        return true;
    });
    return names;
}

QStringList ProfileText::keyNames(const QString& section) const
{
    QStringList names;
    const Span span = sectionSpan(text_, QStringView(section).trimmed());
    if (span.begin < 0)
        return names;
    foldednames::Table seen;
    const QStringView all(text_);
    forEachLine(all.sliced(span.begin, span.end - span.begin), [&](QStringView line, qsizetype) {
        QStringView k;
        const qsizetype before = seen.size();
        if (keyLine(line, &k, nullptr) && !k.isEmpty() &&
            seen.add(all, 0, offsetIn(all, k), k.size(), hashOf(k)) == before)
            names.append(k.toString());
        return true;
    });
    return names;
}

void ProfileText::setValue(const QString& section, const QString& key, const QString& value)
{
    setValues({{section, key, value}});
}

void ProfileText::setValues(const std::vector<Setting>& settings)
{
    if (settings.empty())
        return;
    Pending pending(settings);
    const QStringView all(text_);
    QString out;
    out.reserve(text_.size() + 64 * qsizetype(settings.size()));
    qsizetype current = -1;     // the group whose section the lines belong to, if this is its first section
    qsizetype blanksFrom = -1;  // blank lines held back inside that section: new keys go above them
    const auto endSection = [&](qsizetype at) {
        if (current < 0)
            return;
        pending.appendRest(current, out);
        if (blanksFrom >= 0)
            out += all.sliced(blanksFrom, at - blanksFrom);
        current = blanksFrom = -1;
    };
    forEachLine(all, [&](QStringView line, qsizetype begin) {
        const QStringView whole = all.sliced(begin, line.size() + 1);  // with its feed
        QStringView name;
        if (sectionHeader(line, &name)) {
            endSection(begin);
            const qsizetype group = pending.section(name);
            if (group >= 0 && pending.meet(group))
                current = group;
            out += whole;
            return true;
        }
        if (current >= 0) {
            if (line.trimmed().isEmpty()) {
                if (blanksFrom < 0)
                    blanksFrom = begin;
                return true;
            }
            if (blanksFrom >= 0) {
                out += all.sliced(blanksFrom, begin - blanksFrom);
                blanksFrom = -1;
            }
            QStringView k;
            // The key keeps its spelling in the file.
            if (keyLine(line, &k, nullptr) && pending.replaces(current, k, out))
                return true;
        }
        out += whole;
        return true;
    });
    endSection(all.size());
    pending.appendNewSections(out);
    text_ = std::move(out);
}

void ProfileText::removeKey(const QString& section, const QString& key)
{
    const Span span = sectionSpan(text_, QStringView(section).trimmed());
    if (span.begin < 0)
        return;
    const QStringView wanted = QStringView(key).trimmed();
    qsizetype from = -1, length = 0;
    forEachLine(QStringView(text_).sliced(span.begin, span.end - span.begin), [&](QStringView line, qsizetype begin) {
        QStringView k;
        if (!keyLine(line, &k, nullptr) || !foldednames::same(k, wanted))
            return true;
        from = span.begin + begin;
        length = line.size() + 1;
        return false;
    });
    if (from >= 0)
        text_.remove(from, length);
}

void ProfileText::removeSection(const QString& section)
{
    const Span span = sectionSpan(text_, QStringView(section).trimmed());
    if (span.begin >= 0)
        text_.remove(span.begin, span.end - span.begin);
}

ProfileIndex::ProfileIndex(const ProfileText& text) : text_(text.text())
{
    const QStringView all(text_);
    qsizetype current = -1;  // the section the lines belong to, if it is the first of its name
    forEachLine(all, [&](QStringView line, qsizetype begin) {
        QStringView name, key;
        if (sectionHeader(line, &name)) {
            const qsizetype before = sections_.size();
            current = sections_.add(all, 0, offsetIn(all, name), name.size(), hashOf(name));
            if (current == before)
                listed_.push_back(!name.isEmpty());  // as sectionNames(): an empty name is not listed
            else
                current = -1;
        } else if (current >= 0 && keyLine(line, &key, nullptr)) {
            // The first line of a key counts. An empty key stands at its "=": the value is found from there.
            const qsizetype at = key.isEmpty() ? begin + line.indexOf(QLatin1Char('=')) : offsetIn(all, key);
            keys_.add(all, quint32(current), at, key.size(), hashOf(key));
        }
        return true;
    });
}

QString ProfileIndex::value(const QString& section, const QString& key, const QString& defaultValue, bool* found) const
{
    if (found)
        *found = false;
    const QStringView all(text_);
    const QStringView s = QStringView(section).trimmed();
    const qsizetype sec = sections_.find(all, 0, s, hashOf(s));
    if (sec == foldednames::Table::npos)
        return defaultValue;
    const QStringView k = QStringView(key).trimmed();
    const qsizetype entry = keys_.find(all, quint32(sec), k, hashOf(k));
    if (entry == foldednames::Table::npos)
        return defaultValue;
    if (found)
        *found = true;
    // The value: behind the first "=" from the key on (the key holds none) to the end of its line.
    const qsizetype eq = all.indexOf(QLatin1Char('='), keys_.at(entry));
    qsizetype end = all.indexOf(kFeed, eq);
    if (end < 0)
        end = all.size();
    return unquote(all.sliced(eq + 1, end - eq - 1).trimmed());
}

QStringList ProfileIndex::sectionNames() const
{
    QStringList names;
    for (qsizetype s = 0; s < sections_.size(); ++s)
        if (listed_[std::size_t(s)])
            names.append(QStringView(text_).sliced(sections_.at(s), sections_.length(s)).toString());
    return names;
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

ProfileIndex readIndex(const QString& file)
{
    return ProfileIndex(load(file));
}

bool writeString(const QString& file, const QString& section, const QString& key, const QString& value, QString* error)
{
    return rewrite(file, error, [&](ProfileText& t) { t.setValue(section, key, value); });
}

bool writeValues(const QString& file, const std::vector<Setting>& settings, QString* error)
{
    return rewrite(file, error, [&](ProfileText& t) { t.setValues(settings); });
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
