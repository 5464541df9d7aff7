#pragma once
// The debug log "debug.tmp" in the program folder. The connection dialog opens it when debug mode is on,
// the end of a connection and switching debug mode off close it. Every line starts with the time as text
// ("hh:mm:ss") and ends with a line break; lines are flushed at once so a crash keeps them.
#include <QByteArray>
#include <QString>

namespace debuglog {

QString fileName();                      // programFolder + "/debug.tmp"
bool open();                             // a new file; sets DebugFileOpen; false when it cannot be created
void close();                            // clears DebugFileOpen
bool isOpen();                           // the file is really open
bool enabled();                          // DebugMode and DebugFileOpen: the condition of most debug lines
void writeRaw(const QByteArray& bytes);  // exactly these bytes (when the file is open)
void writeLine(const QByteArray& text);  // time + text + line break (when the file is open)
QByteArray timeText();                   // the current time as the log writes it
QByteArray number(double value);         // " 5 ", "-5 ": a number as a print statement writes it

}  // namespace debuglog
