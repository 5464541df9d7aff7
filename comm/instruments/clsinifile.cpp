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
    text.replace(kCrLf, QStringLiteral(" "));
    text.replace(QChar(u'\r'), QChar(u' '));
    text.replace(QChar(u'\n'), QChar(u' '));
    return text;
}

QString upper(const QString& text)
{
    return text.toUpper();
}

// Lines of a decoded file. CR, CR LF and a lone LF each end a line (files edited on Linux end in LF only);
// a last line without an end still counts.
std::vector<QString> splitLines(const QString& text)
{
    std::vector<QString> lines;
    qsizetype begin = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.push_back(text.mid(begin, i - begin));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        lines.push_back(text.mid(begin));
    return lines;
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
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool clsIniFile::IsSectionLine(const QString& line)
{
    return line.startsWith(u'[') && line.endsWith(u']');
}

void clsIniFile::BracketSection(QString& name)
{
    name = singleLine(name);
    if (!name.startsWith(u'['))
        name = QStringLiteral("[") + trimBlanks(name);
    if (!name.endsWith(u']'))
        name = trimBlanks(name) + QStringLiteral("]");
}

std::int32_t clsIniFile::FindSection(const IniFileData& data, const QString& bracketedName)
{
    const QString wanted = upper(bracketedName);
    for (std::int32_t k = 1; k <= data.SectionCount; ++k)
        if (upper(data.SectionNames[k]) == wanted)
            return k;
    return -1;
}

std::int32_t clsIniFile::FindKey(const IniFileData& data, std::int32_t section, const QString& key)
{
    const QString wanted = upper(key);
    const std::int32_t first = data.SectionStart[section] + 1;
    const std::int32_t last = data.SectionStart[section] + data.SectionLineCount[section];
    for (std::int32_t i = first; i <= last; ++i) {
        const QString& line = data.Lines[i];
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && upper(line.left(eq)) == wanted)
            return i;
    }
    return -1;
}

bool clsIniFile::FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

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
        const QString& text = data.Lines[line];
        return text.mid(text.indexOf(u'=') + 1);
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
            data.Lines[line] = newLine;  // the key takes the caller's case
            return;
        }
        std::int32_t position = data.SectionStart[k] + data.SectionLineCount[k] + 1;
        // A new key goes above a blank line that separates the section from the next one.
        if (data.Lines[position - 1].isEmpty())
            --position;
        data.Lines.insert(data.Lines.begin() + position, newLine);
        ++data.LineCount;
        ++data.SectionLineCount[k];
        for (std::int32_t later = k + 1; later <= data.SectionCount; ++later)
            ++data.SectionStart[later];
    } catch (const vb::Error& e) {
        reportError(errorHead(e) + QStringLiteral("writing a value to the data structure containing ") + data.FilePath +
                        QStringLiteral(".") + kCrLf + QStringLiteral("Ini Section Name = ") + section +
                        QStringLiteral(", Item Key = ") + key,
                    QStringLiteral("WriteTo"));
    }
}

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
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw vb::Error(vb::errDeviceIO);
        std::int32_t count = 0;
        for (const QString& raw : splitLines(textcodec::decodeText(bytes))) {
            ++count;
            QString line = trimBlanks(raw);
            if (IsSectionLine(line)) {
                ++data.SectionCount;
                data.SectionNames.push_back(line);
                data.SectionStart.push_back(count);
                data.SectionLineCount.push_back(0);
            } else if (data.SectionCount > 0) {
                ++data.SectionLineCount[data.SectionCount];
            }
            data.Lines.push_back(std::move(line));
        }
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
        for (std::int32_t i = 1; i <= data.LineCount; ++i)
            text += trimBlanks(data.Lines[i]) + kCrLf;
        QByteArray bytes = text.toUtf8();
        // The reader drops byte-order marks at the start of the file: a first line that begins with one
        // (the file held several) gets marks in front so it reads back the same.
        if (text.startsWith(QChar(0xFEFF))) {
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
    data.Lines.assign(1, QString());
    data.SectionNames.assign(1, QString());
    data.SectionStart.assign(1, 0);
    data.SectionLineCount.assign(1, 0);
    data.LineCount = 0;
    data.SectionCount = 0;
}

void clsIniFile::AddSection(IniFileData& data, QString& name)
{
    if (data.LineCount > 0 && !data.Lines[data.LineCount].isEmpty()) {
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
        data.Lines.erase(data.Lines.begin() + header, data.Lines.begin() + header + removed);
        data.LineCount -= removed;
        for (std::int32_t later = k + 1; later <= data.SectionCount; ++later)
            data.SectionStart[later] -= removed;
    } else {
        data.LineCount = header - 1;
        data.Lines.resize(data.LineCount + 1);
    }
    data.SectionNames.erase(data.SectionNames.begin() + k);
    data.SectionStart.erase(data.SectionStart.begin() + k);
    data.SectionLineCount.erase(data.SectionLineCount.begin() + k);
    --data.SectionCount;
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
    data.Lines.erase(data.Lines.begin() + line);
    --data.LineCount;
    --data.SectionLineCount[k];
    for (std::int32_t later = k + 1; later <= data.SectionCount; ++later)
        --data.SectionStart[later];
}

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
