#pragma once
// The profile (ini) engine: GetPrivateProfileString / WritePrivateProfileString semantics over our own parser.
// Rules: sections and keys match without regard to case, first match wins, blanks around keys and values are
// trimmed, a value enclosed in matching quotes comes back without them, ';' lines are comments, a missing
// file/section/key gives the caller's default, CRLF and LF both end a line, values have no length limit.
// Files are read as UTF-8 when valid, else Windows-1252, and written as UTF-8 through the atomic writer.
//
// A file is held as its decoded text, never as a string per line: a damaged file of millions of short or empty
// lines costs a few times its size. Every operation is one pass over the text; a reader that looks up many
// keys parses the file once into a ProfileIndex, and a writer that sets many keys changes them in one pass
// (ProfileText::setValues, writeValues) and writes the file once.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/foldednames.h"

namespace profile {

// One value to write: key = value in section.
struct Setting {
    QString section;
    QString key;
    QString value;
};

// In-memory form of one profile file: its lines, kept exactly so a write changes only the lines it must.
class ProfileText {
public:
    ProfileText() = default;
    static ProfileText fromBytes(const QByteArray& bytes);  // decodes UTF-8 / Windows-1252
    QByteArray toBytes() const;                             // UTF-8, lines joined with CR LF

    // nullopt-like: `found` tells whether the key exists (an empty value is found and empty).
    QString value(const QString& section, const QString& key, const QString& defaultValue, bool* found = nullptr) const;
    QStringList sectionNames() const;                    // in file order, as written (duplicates listed once)
    QStringList keyNames(const QString& section) const;  // keys of the first matching section, in file order
    // Replaces the first matching key's value, or appends the key at the end of its section, or appends the
    // section at the end of the file. Line breaks inside a name or value are never written raw: CR LF, CR and
    // LF each become a single blank.
    void setValue(const QString& section, const QString& key, const QString& value);
    // setValue for each in turn, in one pass over the file (a key set twice keeps the last value).
    void setValues(const std::vector<Setting>& settings);
    void removeKey(const QString& section, const QString& key);
    void removeSection(const QString& section);

    // The lines, each followed by a line feed (a CR before the feed is not part of its line).
    const QString& text() const { return text_; }

private:
    QString text_;
};

// One profile file parsed once for many look-ups: each section's keys in a table, so that reading every key of
// a file of thousands of sections stays linear in its length. Answers as ProfileText does.
class ProfileIndex {
public:
    ProfileIndex() = default;
    explicit ProfileIndex(const ProfileText& text);
    QString value(const QString& section, const QString& key, const QString& defaultValue, bool* found = nullptr) const;
    QStringList sectionNames() const;

private:
    QString text_;                 // the file's text, which the tables point into
    foldednames::Table sections_;  // the first section of each name (group 0), in file order
    std::vector<bool> listed_;     // per section: its name is listed (an empty one is not)
    foldednames::Table keys_;      // the first line of each key of a first section (group: the section)
};

// File-level calls, re-reading the file each time (edits made by others count at the next read).
QString readString(const QString& file, const QString& section, const QString& key, const QString& defaultValue);
bool hasKey(const QString& file, const QString& section, const QString& key);
QStringList sectionNames(const QString& file);  // a missing file gives an empty list
QStringList keyNames(const QString& file, const QString& section);
// The file parsed once for many look-ups; a missing or unreadable file gives an empty index.
ProfileIndex readIndex(const QString& file);
// Each write re-reads the file, changes one value and writes it back atomically. Returns false (and leaves the
// old file untouched) when the file cannot be written; *error then says why.
bool writeString(const QString& file, const QString& section, const QString& key, const QString& value,
                 QString* error = nullptr);
// Several values in one pass and one atomic write. Fails like writeString.
bool writeValues(const QString& file, const std::vector<Setting>& settings, QString* error = nullptr);
bool removeKey(const QString& file, const QString& section, const QString& key, QString* error = nullptr);
// Several changes in one write: the file is read, change edits it, and it is written back atomically once, so
// no reader ever sees part of the changes. Fails like writeString.
bool writeChanges(const QString& file, const std::function<void(ProfileText&)>& change, QString* error = nullptr);
bool removeSection(const QString& file, const QString& section, QString* error = nullptr);

}  // namespace profile
