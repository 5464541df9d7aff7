#pragma once
// Text encodings of the files we read: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
// Event-file text fields are Windows-1252 bytes, one byte per character.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace textcodec {

bool isValidUtf8(QByteArrayView bytes);
QString fromCp1252(QByteArrayView bytes);
// Characters with no Windows-1252 byte become '?'.
QByteArray toCp1252(const QString& text);
// UTF-8 when valid, else Windows-1252. A UTF-8 byte-order mark is dropped.
QString decodeText(const QByteArray& bytes);

}  // namespace textcodec
