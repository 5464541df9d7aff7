#include "viewer/settings/ini.h"

#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "platform/vberror.h"
#include "viewer/eventdata/global.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <vector>

namespace ini {

namespace {

constexpr int kReadBuffer = 1000;  // the read buffer; a value arrives cut at its first NUL, 999 at most

// The passes open now, innermost last.
struct OpenRead {
    QString file;
    std::optional<profile::ProfileIndex> index;  // parsed at the first read, dropped by a write
};
struct OpenWrite {
    QString file;
    std::vector<profile::Setting> settings;
};
struct Passes {
    std::vector<OpenRead> reads;
    std::vector<OpenWrite> writes;
};

Passes& passes()
{
    static Passes p;
    return p;
}

template <class Open>
typename std::vector<Open>::iterator innermost(std::vector<Open>& open, const QString& file)
{
    const auto it = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.file == file; });
    return it == open.rend() ? open.end() : std::prev(it.base());
}

// The file changes: the read passes over it parse it again at their next read.
void changed(const QString& file)
{
    for (OpenRead& r : passes().reads)
        if (r.file == file)
            r.index.reset();
}

// Writes what the write passes over the file gathered so far.
void flushWrites(const QString& file)
{
    for (OpenWrite& w : passes().writes) {
        if (w.file != file || w.settings.empty())
            continue;
        profile::writeValues(file, w.settings);
        w.settings.clear();
    }
}

// The file as a read sees it now: the parse of its innermost read pass, nullptr when it has none.
const profile::ProfileIndex* passIndex(const QString& file)
{
    flushWrites(file);
    auto& reads = passes().reads;
    const auto it = innermost(reads, file);
    if (it == reads.end())
        return nullptr;
    if (!it->index)
        it->index = profile::readIndex(file);
    return &*it->index;
}

}  // namespace

State& state()
{
    static State s;
    return s;
}

void setLanguageFile(const QString& name)
{
    state().languageFile = name;
    state().languageFilePath = languageFolder() + QLatin1Char('/') + name;
}

QString languageFolder()
{
    return paths::programFile(QStringLiteral("language"));
}

QString englishFilePath()
{
    return languageFolder() + QStringLiteral("/english.txt");
}

void setIniReadFile(const QString& file)
{
    state().iniReadFile = file;
}
void setIniReadSection(const QString& section)
{
    state().iniReadSection = section;
}
void setIniWriteFile(const QString& file)
{
    state().iniWriteFile = file;
}
void setIniWriteSection(const QString& section)
{
    state().iniWriteSection = section;
}

QString iniRead(const QString& key, const QString& defaultValue)
{
    const State& s = state();
    const profile::ProfileIndex* index = passIndex(s.iniReadFile);
    QString buffer = (index ? index->value(s.iniReadSection, key, defaultValue)
                            : profile::readString(s.iniReadFile, s.iniReadSection, key, defaultValue))
                         .left(kReadBuffer - 1);
    buffer.append(QChar(0));
    Global::trimAtNul(buffer);
    if (Global::sameTextIgnoreCase(buffer, sentinel)) {
        const QString crlf = QStringLiteral("\r\n");
        const QString text = sentinel + crlf + QStringLiteral("file: ") + s.iniReadFile + crlf +
                             QStringLiteral("section: ") + s.iniReadSection + crlf + QStringLiteral("variable: ") +
                             key + crlf + QStringLiteral("default value: ") + defaultValue + crlf + crlf +
                             QStringLiteral("Continue anyway?");
        if (ui::ask(text, {}, ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::No)
            ui::terminate(1);
    }
    return buffer;
}

QString iniReadFrom(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    State& s = state();
    const QString oldFile = s.iniReadFile;
    const QString oldSection = s.iniReadSection;
    s.iniReadFile = file;
    s.iniReadSection = section;
    QString value;
    try {
        value = iniRead(key, defaultValue);
    } catch (...) {
        s.iniReadFile = oldFile;
        s.iniReadSection = oldSection;
        throw;
    }
    s.iniReadFile = oldFile;
    s.iniReadSection = oldSection;
    return value;
}

QString languageText(const QString& key)
{
    return languageTextFrom(state().iniReadFile, state().iniReadSection, key);
}

QString languageTextFrom(const QString& file, const QString& section, const QString& key)
{
    const QString english = iniReadFrom(englishFilePath(), section, key, sentinel);
    return iniReadFrom(file, section, key, english);
}

QString iniSectionNames()
{
    // Every name is listed, also beyond the 1000 characters of the original buffer: cutting the list there
    // silently dropped the last sections (PPV/ZX standards).
    const QString& file = state().iniReadFile;
    const profile::ProfileIndex* index = passIndex(file);
    QString listing;
    for (const QString& name : index ? index->sectionNames() : profile::sectionNames(file)) {
        listing += name;
        listing += QChar(0);
    }
    listing += QChar(0);
    if (listing.size() < kReadBuffer)
        listing += QString(kReadBuffer - listing.size(), QLatin1Char('x'));
    return listing;
}

bool popNullToken(QString& list, QString& element)
{
    const qsizetype p = list.indexOf(QChar(0));
    if (p < 0)
        throw vb::Error(vb::errInvalidCall);
    element = list.left(p);
    list = list.mid(p + 1);
    return !element.isEmpty();
}

void iniWrite(const QString& key, const QString& value)
{
    // The profile writer turns line breaks into blanks, so a value from a multi-line text field never
    // splits its line in the file.
    const State& s = state();
    auto& writes = passes().writes;
    if (const auto pass = innermost(writes, s.iniWriteFile); pass != writes.end())
        pass->settings.push_back({s.iniWriteSection, key, value});
    else
        profile::writeString(s.iniWriteFile, s.iniWriteSection, key, value);
    changed(s.iniWriteFile);
}

void iniWrite(const QString& key, bool value)
{
    iniWrite(key, vb::boolText(value));
}

void iniWrite(const QString& key, double value)
{
    iniWrite(key, vb::cstr(value));
}

void iniWriteTo(const QString& file, const QString& section, const QString& key, const QString& value)
{
    State& s = state();
    const QString oldFile = s.iniWriteFile;
    const QString oldSection = s.iniWriteSection;
    s.iniWriteFile = file;
    s.iniWriteSection = section;
    iniWrite(key, value);
    s.iniWriteFile = oldFile;
    s.iniWriteSection = oldSection;
}

ReadPass::ReadPass(const QString& file) : file_(file)
{
    passes().reads.push_back({file, std::nullopt});
}

ReadPass::~ReadPass()
{
    auto& reads = passes().reads;
    if (const auto it = innermost(reads, file_); it != reads.end())
        reads.erase(it);
}

WritePass::WritePass(const QString& file) : file_(file), exceptions_(std::uncaught_exceptions())
{
    // What an enclosing pass over the file gathered is written first, so the later values win.
    flushWrites(file);
    passes().writes.push_back({file, {}});
}

WritePass::~WritePass()
{
    auto& writes = passes().writes;
    const auto it = innermost(writes, file_);
    if (it == writes.end())
        return;
    const std::vector<profile::Setting> settings = std::move(it->settings);
    writes.erase(it);
    if (!settings.empty() && std::uncaught_exceptions() <= exceptions_)
        profile::writeValues(file_, settings);
}

}  // namespace ini

namespace extraGraph_ {

bool extractCommaElem(QString& rest, QString& element)
{
    // One pass over the list: only the element is copied. Taking the front off the rest moves the start of its
    // text and copies nothing (the text is the caller's own after the first element), so a whole list of n
    // characters splits in time proportional to n, not n squared.
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        element = rest.left(comma);
        rest.remove(0, comma + 1);
    } else {
        element = rest;
        rest.clear();
    }
    return !element.isEmpty();
}

}  // namespace extraGraph_
