/*
 * Works on an ini file held as a list of lines, with a table beside it giving each section's
 * header line and the number of lines after it. Lines and sections count from 1, and an edit that
 * adds or removes lines corrects the counts and the starts of later sections in the same call.
 * Callers load a record, read or change keys by finding first the section and then the key, and
 * save the whole record. Edits stay in memory until WriteIniFile runs.
 */
#include "comm/instruments/clsinifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "comm/instruments/logging.h"
#include "platform/atomicfile.h"
#include "platform/textcodec.h"
#include "platform/ui.h"
#include "platform/vberror.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A text written into a line must not carry a line break: it would split the line and could forge a section.
QString singleLine(QString text)
{
    // The pair goes first, so that a CR LF becomes one blank and not two.
    text.replace(kCrLf, QStringLiteral(" "));
    text.replace(QChar(u'\r'), QChar(u' '));
    text.replace(QChar(u'\n'), QChar(u' '));
    return text;
}

QString upper(const QString& text)
{
    return text.toUpper();
}

// Returns a view into the caller's text, not a copy, so that text must outlive the result.
QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

// The two names are the same in upper case. Names are short: ASCII ones are compared in place, others as
// upper-case copies.
bool sameUpper(QStringView a, const QString& upperB)
{
    // Upper-casing can change the length (ß becomes SS), so texts of unequal length go to the full
    // comparison below. Only a is folded; upperB must already be in upper case.
    if (a.size() == upperB.size()) {
        bool ascii = true;
        for (qsizetype i = 0; i < a.size() && ascii; ++i) {
            const char16_t x = a[i].unicode();
            const char16_t y = upperB[i].unicode();
            ascii = x < 0x80 && y < 0x80;
            if (ascii && (x >= u'a' && x <= u'z' ? x - 32 : x) != y)
                return false;
        }
        if (ascii)
            return true;
    }
    return a.toString().toUpper() == upperB;
}

// Calls f(line) for each line of a decoded file. CR, CR LF and a lone LF each end a line (files edited on
// Linux end in LF only); a last line without an end still counts.
template <class F>
void forEachLine(QStringView text, F&& f)
{
    qsizetype begin = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        f(text.sliced(begin, i - begin));
        // Stepping over the LF keeps a CR LF from yielding an extra empty line: "a\r\nb" gives "a"
        // and "b".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    // After a final line end begin equals n, so "a\r\n" is one line; an empty text has none.
    if (begin < n)
        f(text.sliced(begin));
}

// The runtime error a failed file operation would have raised, from what is on disk.
int fileErrorNumber(const QString& path, bool writing, const QString& reason)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return vb::errPathNotFound;
    if (reason.contains(QLatin1String("No space"), Qt::CaseInsensitive))
        return vb::errDiskFull;
    if (info.isDir())
        return vb::errPathFileAccess;
    // A file that does not exist matches neither test and gets the general path error below.
    if (writing ? (info.exists() && !info.isWritable()) : (info.exists() && !info.isReadable()))
        return vb::errPermissionDenied;
    return vb::errPathFileAccess;
}

[[noreturn]] void throwFileError(const QString& path, bool writing, const QString& reason)
{
    qCWarning(lcInstruments).noquote() << (writing ? "cannot write" : "cannot read") << path << ":" << reason;
    throw vb::Error(fileErrorNumber(path, writing, reason));
}

QString errorHead(const vb::Error& e)
{
    return QStringLiteral("Error %1 (%2) occurred while ").arg(e.number()).arg(e.description());
}

}  // namespace

QString clsIniFile::trimBlanks(const QString& text)
{
    return trimmed(text).toString();
}

// Expects a trimmed line: a blank or other text after the "]" makes it an ordinary line.
bool clsIniFile::IsSectionLine(QStringView line)
{
    return line.startsWith(u'[') && line.endsWith(u']');
}

// Gives "[Main]" for "Main", " Main " and "[Main ", and "[]" for an empty name. A bracketed name
// on one line passes unchanged, so WriteTo can hand its bracketed name to AddSection, which
// brackets again.
void clsIniFile::BracketSection(QString& name)
{
    name = singleLine(name);
    if (!name.startsWith(u'['))
        name = QStringLiteral("[") + trimBlanks(name);
    if (!name.endsWith(u']'))
        name = trimBlanks(name) + QStringLiteral("]");
}

// Names are stored with their brackets, so the argument needs them too. Gives -1 when none
// matches.
std::int32_t clsIniFile::FindSection(const IniFileData& data, const QString& bracketedName)
{
    // The record's index holds the first section of each upper-case name: a database of thousands of
    // instruments is read and rebuilt without a walk over all sections per key.
    return data.Index.find(data.SectionNames, upper(bracketedName));
}

// The section must be a number from 1 to SectionCount. The result is an index into Lines, or -1,
// and goes stale once an edit inserts or removes lines above it.
std::int32_t clsIniFile::FindKey(const IniFileData& data, std::int32_t section, const QString& key)
{
    const QString wanted = upper(key);
    const std::int32_t first = data.SectionStart[section] + 1;
    const std::int32_t last = data.SectionStart[section] + data.SectionLineCount[section];
    for (std::int32_t i = first; i <= last; ++i) {
        const QStringView line = data.Lines.view(std::size_t(i));
        const qsizetype eq = line.indexOf(u'=');
        // The line "Port =3" has the key "Port " with its blank, so a search for "Port" passes it
        // by. If a key stands twice, the first line wins.
        if (eq >= 0 && sameUpper(line.first(eq), wanted))
            return i;
    }
    return -1;
}

bool clsIniFile::FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A missing section or key gives the default. A key with nothing after "=" gives an empty text
// instead, and so does a trapped error.
QString clsIniFile::ReadFrom(IniFileData& data, QString section, const QString& key, const QString& defaultValue)
{
    try {
        BracketSection(section);
        const std::int32_t k = FindSection(data, section);
        if (k < 0)
            return defaultValue;
        const std::int32_t line = FindKey(data, k, key);
        if (line < 0)
            return defaultValue;
        // FindKey returns only lines with "=", so indexOf finds one. Cutting at the first leaves
        // later ones in the value: "a=b=c" gives "b=c".
        const QStringView text = data.Lines.view(std::size_t(line));
        return text.sliced(text.indexOf(u'=') + 1).toString();
    } catch (const vb::Error& e) {
        reportError(errorHead(e) + QStringLiteral("reading a value from the data structure containing ") +
                        data.FilePath + QStringLiteral(".") + kCrLf + QStringLiteral("Ini Section Name = ") + section +
                        QStringLiteral(", Item Key = ") + key,
                    QStringLiteral("ReadFrom"));
        return {};
    }
}

void clsIniFile::WriteTo(IniFileData& data, QString section, const QString& key, const QString& value)
{
    try {
        const QString newLine = singleLine(key) + QStringLiteral("=") + trimBlanks(singleLine(value));
        BracketSection(section);
        const std::int32_t k = FindSection(data, section);
        // The new section is the last one, so its key line can go at the very end and no later
        // start needs moving.
        if (k < 0) {
            QString name = section;
            AddSection(data, name);
            data.Lines.push_back(newLine);
            ++data.LineCount;
            data.SectionLineCount[data.SectionCount] = 1;
            return;
        }
        const std::int32_t line = FindKey(data, k, key);
        if (line >= 0) {
            data.Lines.set(std::size_t(line), newLine);  // the key takes the caller's case
            return;
        }
        std::int32_t position = data.SectionStart[k] + data.SectionLineCount[k] + 1;
        // A new key goes above a blank line that separates the section from the next one.
        if (data.Lines.view(std::size_t(position - 1)).isEmpty())
            --position;
        data.Lines.insert(std::size_t(position), newLine);
        ++data.LineCount;
        ++data.SectionLineCount[k];
        // Later headers have moved down one line; with stale starts, FindKey would search the
        // wrong lines.
        for (std::int32_t later = k + 1; later <= data.SectionCount; ++later)
            ++data.SectionStart[later];
    } catch (const vb::Error& e) {
        reportError(errorHead(e) + QStringLiteral("writing a value to the data structure containing ") + data.FilePath +
                        QStringLiteral(".") + kCrLf + QStringLiteral("Ini Section Name = ") + section +
                        QStringLiteral(", Item Key = ") + key,
                    QStringLiteral("WriteTo"));
    }
}

// Clears first, so a file that cannot be opened or read leaves an empty record, not the previous
// content. FilePath is kept.
void clsIniFile::LoadIniFile(IniFileData& data)
{
    try {
        Clear(data);
        if (!FileExists(data.FilePath)) {
            QString reason;
            if (!atomicfile::write(data.FilePath, QByteArray(), &reason))
                throwFileError(data.FilePath, true, reason);
            return;
        }
        QFile file(data.FilePath);
        if (!file.open(QIODevice::ReadOnly))
            throwFileError(data.FilePath, false, file.errorString());
        QString text;
        {
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                throw vb::Error(vb::errDeviceIO);
            text = textcodec::decodeText(bytes);
        }
        // The first pass only counts, so that room for the lines is reserved before the second
        // pass stores them.
        std::size_t lines = 0;
        forEachLine(text, [&](QStringView) { ++lines; });
        data.Lines.reserve(lines);
        std::int32_t count = 0;
        forEachLine(text, [&](QStringView raw) {
            // Raised before the line is stored, so count equals the line's index in Lines, where
            // index 0 is a placeholder.
            ++count;
            const QStringView line = trimmed(raw);
            if (IsSectionLine(line)) {
                ++data.SectionCount;
                data.SectionNames.push_back(line);
                data.SectionStart.push_back(count);
                data.SectionLineCount.push_back(0);
                // The index reads the name from SectionNames, so it must be stored there first.
                data.Index.add(data.SectionNames, data.SectionCount);
            } else if (data.SectionCount > 0) {
                // Lines above the first header belong to no section: key searches do not reach
                // them, but they are written back.
                ++data.SectionLineCount[data.SectionCount];
            }
            data.Lines.push_back(line);
        });
        data.LineCount = count;
    } catch (const vb::Error& e) {
        reportError(errorHead(e) + QStringLiteral("reading ") + data.FilePath + QStringLiteral(" from disk."),
                    QStringLiteral("LoadIniFile"));
    }
}

void clsIniFile::WriteIniFile(IniFileData& data)
{
    try {
        QString text;
        // Starts at 1 to skip the placeholder. The trimming matters for keys that WriteTo stored
        // with leading blanks.
        for (std::int32_t i = 1; i <= data.LineCount; ++i) {
            text += trimmed(data.Lines.view(std::size_t(i)));
            text += kCrLf;
        }
        QByteArray bytes = text.toUtf8();
        // The reader drops byte-order marks at the start of the file: a first line that begins with one
        // (the file held several) gets marks in front so it reads back the same.
        if (text.startsWith(QChar(0xFEFF))) {
            // Each pass adds one mark and decodes again, stopping once the text comes back
            // unchanged or after three marks.
            for (int i = 0; i < 3 && textcodec::decodeText(bytes) != text; ++i)
                bytes.prepend("\xEF\xBB\xBF");
        }
        // Written to a temporary file and renamed over the old one: a failed write never costs the old file.
        QString reason;
        if (!atomicfile::write(data.FilePath, bytes, &reason))
            throwFileError(data.FilePath, true, reason);
    } catch (const vb::Error& e) {
        reportError(errorHead(e) + QStringLiteral("writing ") + data.FilePath + QStringLiteral(" to disk."),
                    QStringLiteral("WriteIniFile"));
    }
}

void clsIniFile::Clear(IniFileData& data)
{
    data.Lines.clear();
    data.SectionNames.clear();
    // Entry 0 of both tables is a dummy, so section numbers can index them directly.
    data.SectionStart.assign(1, 0);
    data.SectionLineCount.assign(1, 0);
    data.Index.clear();
    data.LineCount = 0;
    data.SectionCount = 0;
}

// Does not look for an existing section of that name; with a duplicate, the index keeps pointing
// to the first.
void clsIniFile::AddSection(IniFileData& data, QString& name)
{
    if (data.LineCount > 0 && !data.Lines.view(std::size_t(data.LineCount)).isEmpty()) {
        data.Lines.push_back(QString());
        ++data.LineCount;
        if (data.SectionCount > 0)
            ++data.SectionLineCount[data.SectionCount];
    }
    BracketSection(name);
    data.Lines.push_back(name);
    ++data.LineCount;
    ++data.SectionCount;
    data.SectionNames.push_back(name);
    data.SectionStart.push_back(data.LineCount);
    data.SectionLineCount.push_back(0);
    data.Index.add(data.SectionNames, data.SectionCount);
}

void clsIniFile::DeleteSection(IniFileData& data, QString& name)
{
    BracketSection(name);
    const std::int32_t k = FindSection(data, name);
    if (k < 0)
        return;
    if (data.SectionCount == 1) {
        Clear(data);  // lines before the only section go too
        return;
    }
    const std::int32_t removed = data.SectionLineCount[k] + 1;
    const std::int32_t header = data.SectionStart[k];
    if (k < data.SectionCount) {
        data.Lines.erase(std::size_t(header), std::size_t(header + removed));
        data.LineCount -= removed;
        for (std::int32_t later = k + 1; later <= data.SectionCount; ++later)
            data.SectionStart[later] -= removed;
    } else {
        // Nothing follows the last section, so cutting the tail is enough. The added 1 keeps the
        // placeholder at index 0.
        data.LineCount = header - 1;
        data.Lines.truncate(std::size_t(data.LineCount + 1));
    }
    // Entry k leaves the tables only now, because the loop above still uses the old section
    // numbers.
    data.SectionNames.erase(std::size_t(k), std::size_t(k + 1));
    data.SectionStart.erase(data.SectionStart.begin() + k);
    data.SectionLineCount.erase(data.SectionLineCount.begin() + k);
    --data.SectionCount;
    // The sections behind moved up, and a later section of the same name may now be the first.
    data.Index.rebuild(data.SectionNames, data.SectionCount);
}

void clsIniFile::DeleteKey(IniFileData& data, QString& section, const QString& key)
{
    BracketSection(section);
    const std::int32_t k = FindSection(data, section);
    if (k < 0)
        return;
    const std::int32_t line = FindKey(data, k, key);
    if (line < 0)
        return;
    // Only the first line with this key goes. Section numbers stay the same, so the index needs no
    // rebuild.
    data.Lines.erase(std::size_t(line), std::size_t(line + 1));
    --data.LineCount;
    --data.SectionLineCount[k];
    for (std::int32_t later = k + 1; later <= data.SectionCount; ++later)
        --data.SectionStart[later];
}

// A later success does not clear the stored text, so it tells of the last failure, not of the last
// call.
void clsIniFile::reportError(const QString& message, const QString& procedure)
{
    lastError_ = message;
    ShowIniError(message, procedure);
}

void clsIniFile::ShowIniError(const QString& message, const QString& procedure)
{
    ui::message(message, QStringLiteral(".Ini Error in Procedure '") + procedure + QStringLiteral("'"),
                ui::Icon::Critical);
}
