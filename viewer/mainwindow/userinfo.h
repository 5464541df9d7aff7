#pragma once
// The user information of an event on disk: the text block inside an event file, rewritten in place, and the
// ".userinfo" file beside a raw instrument file. Texts are QString in the program; on disk one byte per
// character (Windows-1252), line breaks of the free text as "~".
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/vberror.h"
#include "viewer/session/userinfo.h"

namespace userinfo {

using Texts = UserInfo;

// Every line break (CR LF, a lone LF as a Qt text field gives it, a lone CR) becomes "~".
QString linesToTilde(const QString& text);
// Every "~" becomes CR LF.
QString tildeToLines(const QString& text);

// A field as stored: the text's bytes and a NUL, cut to the field's width.
QByteArray fieldBytes(const QString& text, int width);
// The free text's field: line breaks to "~" first, then the NUL, then cut to 200 bytes, so no character that
// fits is lost to a line break.
QByteArray freeTextBytes(const QString& text);

// Writes the eight fields into the text block of an existing event file. The block's offset is taken from the
// header and must put the whole block inside the file after the header. The file is never created and the
// block is written in one piece (and only when a byte changes). Returns the error on failure.
std::optional<vb::Error> writeEventFileBlock(const QString& eventFile, const Texts& texts);

QString sidecarPath(const QString& eventFile);  // the event file's name followed by ".userinfo"
void writeSidecar(const QString& sidecar, const Texts& texts);
Texts readSidecar(const QString& sidecar);  // missing keys read as empty texts

}  // namespace userinfo
