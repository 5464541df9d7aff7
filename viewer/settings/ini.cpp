#include "viewer/settings/ini.h"

#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "platform/vberror.h"
#include "viewer/eventdata/global.h"

namespace ini {

namespace {
constexpr int kReadBuffer = 1000;  // the read buffer; a value arrives cut at its first NUL, 999 at most
}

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
    QString buffer = profile::readString(s.iniReadFile, s.iniReadSection, key, defaultValue).left(kReadBuffer - 1);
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
    QString listing;
    for (const QString& name : profile::sectionNames(state().iniReadFile)) {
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
    profile::writeString(state().iniWriteFile, state().iniWriteSection, key, value);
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
