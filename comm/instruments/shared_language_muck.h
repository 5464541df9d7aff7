#pragma once
// Language texts of TellurixPC. Every text a window shows is looked up by section, key and an English default
// in the current language file; change_language switches the file and reloads every live window.
#include <QString>

namespace shared_language_muck {

// Full path of the language file in use; empty until the first change_language.
const QString& languageFilePath();

// The text under section/key in the current language file, or `defaultText` when the file, the section or the
// key is missing. Profile rules: names match in any case, the first match wins, surrounding blanks and one pair
// of enclosing quotes are removed, a present but empty value is an empty text. At most 499 characters.
QString get_language_text(const QString& section, const QString& key, const QString& defaultText);

// Makes `path` the current language file and reloads every window. Returns false when `path` cannot be opened
// for reading as a file (missing, a folder, empty, no access); the program's "language/english.txt" is then
// used in its place (not tested again: when it is missing too, every lookup gives its default).
bool change_language(const QString& path);

// Cuts `text` before its first NUL and returns true; returns false when it holds none.
bool cut_at_nul(QString& text);

// The window contract: every window of the program derives from this and fetches its texts in
// load_language(). Windows register on construction and leave on destruction; change_language reloads them in
// creation order, hidden ones included, and repaints those that are widgets.
class LanguageAware {
public:
    LanguageAware();
    virtual ~LanguageAware();
    LanguageAware(const LanguageAware&) = delete;
    LanguageAware& operator=(const LanguageAware&) = delete;

    virtual void load_language() = 0;
};

// The English file in the program folder, the fallback of change_language.
QString englishFilePath();

}  // namespace shared_language_muck
