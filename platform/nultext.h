#pragma once
// Texts that come out of fixed C buffers (file fields, the profile functions' result buffers): what counts is what
// stands before the first NUL.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace nultext {

// The text before the first NUL; all of it when it holds none.
QByteArray beforeNul(QByteArrayView bytes);
QString beforeNul(QStringView text);
// Cuts the text before its first NUL, in place; false, and the text unchanged, when it holds none.
bool cutAtNul(QByteArray& bytes);
bool cutAtNul(QString& text);

}  // namespace nultext
