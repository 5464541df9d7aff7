/*
 * Keeps one log file behind a function-local pointer and mirrors its state in
 * prot::state.DebugFileOpen, which open sets and close clears. Lines go through writeLine to
 * writeRaw, which drops the bytes unless both the flag and the file say open.
 */
#include "comm/link/debuglog.h"

#include "comm/link/linkstate.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QFile>
#include <QTime>
#include <memory>

namespace debuglog {
namespace {
std::unique_ptr<QFile>& file()
{
    static std::unique_ptr<QFile> f;
    return f;
}
}  // namespace

QString fileName()
{
    return paths::programFile(QStringLiteral("debug.tmp"));
}

bool open()
{
    // Closing first releases the old handle before the same name is truncated, and leaves the flag
    // false if the new file cannot be opened.
    close();
    auto f = std::make_unique<QFile>(fileName());
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file() = std::move(f);
    prot::state.DebugFileOpen = true;
    return true;
}

void close()
{
    if (file()) {
        file()->close();
        file().reset();
    }
    prot::state.DebugFileOpen = false;
}

bool isOpen()
{
    return file() && file()->isOpen();
}

bool enabled()
{
    return prot::state.DebugMode && prot::state.DebugFileOpen;
}

void writeRaw(const QByteArray& bytes)
{
    if (!prot::state.DebugFileOpen || !isOpen())
        return;
    file()->write(bytes);
    file()->flush();
}

void writeLine(const QByteArray& text)
{
    writeRaw(timeText() + text + "\r\n");
}

QByteArray timeText()
{
    return vb::timeText(QTime::currentTime()).toLatin1();
}

QByteArray number(double value)
{
    return vb::printNumber(value).toLatin1();
}

}  // namespace debuglog
