#pragma once
// Module ini: the viewer's only way into ini-format files (settings files, sidecar files, macro files and the
// language files). A caller names a current file and section once, then reads or writes key after key.
// ini::languageText looks a key up in the chosen language file, falling back key by key to english.txt.
// Comma lists within values are split by extraGraph_::extractCommaElem.
#include <QString>
#include <cstdint>
#include <type_traits>

namespace ini {

// Shared by every window: the current read and write file and section, and the chosen language file.
struct State {
    QString iniReadFile;
    QString iniReadSection;
    QString iniWriteFile;
    QString iniWriteSection;
    QString languageFile;      // e.g. "english.txt"
    QString languageFilePath;  // program folder + "/language/" + languageFile
};
State& state();

// What a read yields when english.txt lacks a key; any value equal to it (ignoring case) raises the prompt.
inline const QString sentinel = QStringLiteral("error reading inifile");

// languageFile and languageFilePath are always written together.
void setLanguageFile(const QString& name);
QString languageFolder();   // program folder + "/language"
QString englishFilePath();  // program folder + "/language/english.txt"

void setIniReadFile(const QString& file);
void setIniReadSection(const QString& section);
void setIniWriteFile(const QString& file);
void setIniWriteSection(const QString& section);

// Value of key in the current read file and section, default when the file, section or key is missing.
// At most 999 characters arrive. A value equal to the sentinel asks "Continue anyway?": No ends the
// program at once, Yes hands the text on.
QString iniRead(const QString& key, const QString& defaultValue);
// iniRead on the given file and section; the current read file and section are left as they were.
QString iniReadFrom(const QString& file, const QString& section, const QString& key, const QString& defaultValue);

// Language text of key in the current read section, iniReadFile being the chosen language file.
QString languageText(const QString& key);
// languageText with the given file and section; the current read file and section are left as they were.
QString languageTextFrom(const QString& file, const QString& section, const QString& key);

// All section names of iniReadFile, each followed by a NUL, one more NUL after the last, then filler, so a
// walk with popNullToken ends at the empty element after the last name.
QString iniSectionNames();
// Splits the first element off a NUL-separated listing; true when the element is not empty. A list without
// NUL throws error 5 and changes neither text.
bool popNullToken(QString& list, QString& element);

// key = value into the current write file and section. Failed writes are not reported.
void iniWrite(const QString& key, const QString& value);
inline void iniWrite(const QString& key, const char* value)
{
    iniWrite(key, QString::fromUtf8(value));
}
void iniWrite(const QString& key, bool value);    // "True" / "False"
void iniWrite(const QString& key, double value);  // decimal text, "." as separator
template <class N>
requires(std::is_integral_v<N> && !std::is_same_v<N, bool>) void iniWrite(const QString& key, N value)
{
    iniWrite(key, QString::number(value));
}
// iniWrite on the given file and section; the current write file and section are left as they were.
void iniWriteTo(const QString& file, const QString& section, const QString& key, const QString& value);

// A reader that looks up many keys of one file holds a ReadPass for it: while the pass lives, the reads of that
// file (iniRead, iniReadFrom, iniSectionNames, the language lookups) are answered from one parse of it, taken
// at the first read and again after a write through this layer changed the file. What the reads answer is what
// they answer without the pass.
class ReadPass {
public:
    explicit ReadPass(const QString& file);
    ~ReadPass();
    ReadPass(const ReadPass&) = delete;
    ReadPass& operator=(const ReadPass&) = delete;

private:
    QString file_;
};

// A writer that saves many keys of one file holds a WritePass for it: while the pass lives, iniWrite and
// iniWriteTo into that file are gathered, and the file is written once, atomically, when the pass ends (before
// that when the file is read meanwhile, so a read sees every value written before it). The file then holds
// what the writes one by one would have left. A pass left by an exception writes nothing: the save did not
// finish. A failed write is not reported, as none is.
class WritePass {
public:
    explicit WritePass(const QString& file);
    ~WritePass();
    WritePass(const WritePass&) = delete;
    WritePass& operator=(const WritePass&) = delete;

private:
    QString file_;
    int exceptions_;
};

}  // namespace ini

// Comma lists in ini values: the PPV/ZX standards' lines and the macro files share the splitter.
namespace extraGraph_ {

// Splits the first element off a comma list; true when that element is not empty.
bool extractCommaElem(QString& rest, QString& element);

}  // namespace extraGraph_
