#pragma once
// Edits one ini-format text file as a whole, in memory. The file is read into an IniFileData record; values
// are read from and written to its lines; sections and keys are added and deleted; and the whole record is
// written back. Every line that no operation touches keeps its place and its text.
//
// A key line is any line of a section holding "=": its key is the text before the first "=" (not trimmed),
// its value everything after it. Sections and keys match without regard to case. ReadFrom, WriteTo,
// LoadIniFile and WriteIniFile show their own error box and return; the other operations throw vb::Error.
#include <QString>
#include <cstdint>

#include "comm/instruments/inifiledata.h"

class clsIniFile {
public:
    QString ReadFrom(IniFileData& data, QString section, const QString& key, const QString& defaultValue);
    void WriteTo(IniFileData& data, QString section, const QString& key, const QString& value);
    // Reads FilePath into the record; a missing file is created empty. Lines end at CR, CR LF or LF.
    void LoadIniFile(IniFileData& data);
    // Replaces FilePath with the record's lines, each trimmed and ended by CR LF. The write is atomic: when
    // it fails, the file on disk stays as it was.
    void WriteIniFile(IniFileData& data);
    void Clear(IniFileData& data);
    // These three bracket the caller's own string in place.
    void AddSection(IniFileData& data, QString& name);
    void DeleteSection(IniFileData& data, QString& name);
    void DeleteKey(IniFileData& data, QString& section, const QString& key);

    const QString& lastError() const { return lastError_; }

    // The rules the operations share, public so callers and tests can use the same ones.
    static bool IsSectionLine(QStringView line);
    static void BracketSection(QString& name);
    static std::int32_t FindSection(const IniFileData& data, const QString& bracketedName);
    static std::int32_t FindKey(const IniFileData& data, std::int32_t section, const QString& key);
    static QString trimBlanks(const QString& text);  // spaces only; tabs stay

private:
    static bool FileExists(const QString& path);
    void ShowIniError(const QString& message, const QString& procedure);
    void reportError(const QString& message, const QString& procedure);

    QString lastError_;
};
