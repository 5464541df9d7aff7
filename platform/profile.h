#pragma once
// The profile (ini) engine: GetPrivateProfileString / WritePrivateProfileString semantics over our own parser.
// Rules: sections and keys match without regard to case, first match wins, blanks around keys and values are
// trimmed, a value enclosed in matching quotes comes back without them, ';' lines are comments, a missing
// file/section/key gives the caller's default, CRLF and LF both end a line, values have no length limit.
// Files are read as UTF-8 when valid, else Windows-1252, and written as UTF-8 through the atomic writer.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace profile {

// In-memory form of one profile file: its lines, kept exactly so a write changes only the line it must.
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
    // section at the end of the file. Line breaks inside a value are never written raw: CR LF, CR and LF
    // each become a single blank.
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeKey(const QString& section, const QString& key);
    void removeSection(const QString& section);

    const QStringList& lines() const { return lines_; }

private:
    int findSection(const QString& section) const;  // index of the header line, or -1
    int sectionEnd(int header) const;               // index after the section's last line
    QStringList lines_;
};

// One profile file parsed once for many look-ups: each section's keys in a table, so that reading every key of
// a file of thousands of sections stays linear in its length. Answers as ProfileText does.
class ProfileIndex {
public:
    ProfileIndex() = default;
    explicit ProfileIndex(const ProfileText& text);
    QString value(const QString& section, const QString& key, const QString& defaultValue, bool* found = nullptr) const;
    const QStringList& sectionNames() const { return names_; }

private:
    QStringList names_;
    // Names case-folded; the first section of a name with the first line of each of its keys, values unquoted.
    QHash<QString, QHash<QString, QString>> sections_;
};

// File-level calls, re-reading the file each time (edits made by others count at the next read).
QString readString(const QString& file, const QString& section, const QString& key, const QString& defaultValue);
bool hasKey(const QString& file, const QString& section, const QString& key);
QStringList sectionNames(const QString& file);  // a missing file gives an empty list
QStringList keyNames(const QString& file, const QString& section);
// Each write re-reads the file, changes one value and writes it back atomically. Returns false (and leaves the
// old file untouched) when the file cannot be written; *error then says why.
bool writeString(const QString& file, const QString& section, const QString& key, const QString& value,
                 QString* error = nullptr);
bool removeKey(const QString& file, const QString& section, const QString& key, QString* error = nullptr);
// Several changes in one write: the file is read, change edits it, and it is written back atomically once, so
// no reader ever sees part of the changes. Fails like writeString.
bool writeChanges(const QString& file, const std::function<void(ProfileText&)>& change, QString* error = nullptr);
bool removeSection(const QString& file, const QString& section, QString* error = nullptr);

}  // namespace profile
