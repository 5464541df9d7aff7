/*
 * Plays a serial port from memory: input waits in a queue of chunks, filled by feed() or by the
 * responder's answer to a write, and a read takes the front one. The open flag gates reads, writes
 * and rate changes, while queued input survives a close and a reopen.
 */
#include "platform/serialio_fake.h"

#include "platform/ui.h"

bool FakeSerialIo::open(const QString& device, qint32 baudRate)
{
    if (failOpen)
        return false;
    device_ = device;
    baud_ = baudRate;
    rates.append(baudRate);
    open_ = true;
    return true;
}

void FakeSerialIo::close()
{
    // Closing a port that is already closed is not counted.
    if (open_)
        ++closeCount;
    open_ = false;
}

bool FakeSerialIo::setBaudRate(qint32 baudRate)
{
    if (!open_)
        return false;
    baud_ = baudRate;
    rates.append(baudRate);
    return true;
}

qint64 FakeSerialIo::bytesAvailable()
{
    if (!open_ || input_.empty())
        return 0;
    // Only the front chunk counts: with chunks of 3 and 5 bytes queued this gives 3, the size the
    // next readAll() returns.
    return input_.front().size();
}

QByteArray FakeSerialIo::readAll()
{
    if (!open_ || input_.empty())
        return {};
    QByteArray chunk = input_.front();
    input_.pop_front();
    return chunk;
}

bool FakeSerialIo::write(const QByteArray& bytes)
{
    if (!open_)
        return false;
    written.append(bytes);
    if (responder) {
        const QByteArray reply = responder(bytes);
        if (!reply.isEmpty())
            input_.push_back(reply);
    }
    return true;
}

bool FakeSerialIo::waitForReadyRead(int msecs)
{
    // Input only comes from feed() or a responder, so the wait sleeps in the event loop, where a timer
    // that feeds the port can run.
    if (bytesAvailable() == 0 && msecs > 0) {
        if (whileWaiting)
            whileWaiting(msecs);
        else
            ui::runEvents(msecs);
    }
    return bytesAvailable() > 0;
}

SerialIo::Line FakeSerialIo::setDtr(bool on)
{
    if (dtrSupport == Line::NotSupported)
        return Line::NotSupported;
    dtr = on;
    return on ? Line::On : Line::Off;
}
