#pragma once
// The ASCII export of an event file: a tab-separated text file with one line per header field, the eight
// user-information texts, then every sample in the channel's data unit and as a raw code. Lines end in CR LF;
// numbers use the decimal separator of the default QLocale (the user's regional settings); the file is UTF-8,
// the event file's texts read as Windows-1252 bytes.
#include <QString>
#include <QStringList>

// The names the export writes for the header's code bytes, indexed by code: the main window's tables. A code
// beyond its table stops the export.
struct AsciiNameTables {
    QStringList unitName;        // "µm", "mm", "mm/s", ... "undef"
    QStringList sensorKindName;  // "Off", "Geo", "CCS", "GeoDC", "AC"
    QStringList standardName;    // "US", "SE", "NO", "DIN", "INTNTL"
};

namespace asciiexport {

// The fixed tables the main window loads with its texts.
AsciiNameTables nameTables();

// The event file's name with its ".tellurix" extension (any case) replaced by ".txt", or with ".txt"
// appended when it has none.
QString proposedName(const QString& eventPath);

// Writes the export of the event file at eventPath to exportPath. Returns an empty text when done, else the
// description of the failure ("Division by zero", "Input past end of file", ...). Written whole or not at
// all: after a failure nothing new is on disk and a file already at exportPath is unchanged. An exportPath
// that is the event file itself is refused before anything is read.
QString exportEventFile(const QString& eventPath, const QString& exportPath, const AsciiNameTables& names);

}  // namespace asciiexport
