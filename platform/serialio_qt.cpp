#include "platform/serialio_qt.h"

#include "platform/ui.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <poll.h>

QtSerialIo::QtSerialIo() = default;

QtSerialIo::~QtSerialIo()
{
    close();
}

bool QtSerialIo::open(const QString& device, qint32 baudRate)
{
    close();
    device_ = device;
    failure_.clear();
    port_.clearError();
    port_.setPortName(device);
    if (!port_.open(QIODevice::ReadWrite))
        return false;
    if (!port_.setBaudRate(baudRate) || !port_.setDataBits(QSerialPort::Data8) ||
        !port_.setParity(QSerialPort::NoParity) || !port_.setStopBits(QSerialPort::OneStop) ||
        !port_.setFlowControl(QSerialPort::NoFlowControl)) {
        port_.close();
        return false;
    }
    return true;
}

void QtSerialIo::close()
{
    if (!port_.isOpen() || noteFailure())
        return;
    // Bytes written just before a close (the disconnect frame) must still reach the line.
    drainOutput(2000);
    port_.close();
}

bool QtSerialIo::isOpen() const
{
    return port_.isOpen();
}

QString QtSerialIo::portName() const
{
    return device_;
}

bool QtSerialIo::setBaudRate(qint32 baudRate)
{
    return port_.isOpen() && port_.setBaudRate(baudRate);
}

qint32 QtSerialIo::baudRate() const
{
    return port_.baudRate();
}

qint64 QtSerialIo::bytesAvailable()
{
    if (!port_.isOpen())
        return 0;
    // Pull whatever the driver holds into the port's buffer without waiting.
    port_.waitForReadyRead(0);
    const qint64 pending = port_.bytesAvailable();
    // A failed port is closed at once, and bytes it held unread go with it: the link ends on a failed port, so
    // no reply could use them.
    if (noteFailure())
        return 0;
    return pending;
}

QByteArray QtSerialIo::readAll()
{
    if (!port_.isOpen())
        return {};
    port_.waitForReadyRead(0);
    const QByteArray bytes = port_.readAll();
    noteFailure();
    return bytes;
}

bool QtSerialIo::write(const QByteArray& bytes)
{
    if (!port_.isOpen())
        return false;
    if (port_.write(bytes) != bytes.size()) {
        noteFailure();
        return false;
    }
    port_.flush();
    return drainOutput(5000);
}

bool QtSerialIo::drainOutput(int msecs)
{
    QDeadlineTimer deadline(msecs);
    while (port_.isOpen() && port_.bytesToWrite() > 0) {
        if (noteFailure() || deadline.hasExpired())
            return false;
        const qint64 queued = port_.bytesToWrite();
        port_.flush();
        if (port_.bytesToWrite() > 0 &&
            !port_.waitForBytesWritten(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))) &&
            port_.bytesToWrite() == queued && !noteFailure()) {
            // Nothing moved and nothing failed (a line held by flow control): nap instead of spinning.
            QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(deadline.remainingTime(), 1, 10)));
        }
    }
    return port_.isOpen() && !noteFailure();
}

bool QtSerialIo::waitForReadyRead(int msecs)
{
    if (!port_.isOpen())
        return false;
    if (port_.bytesAvailable() > 0)
        return true;
    const QDeadlineTimer deadline(msecs);
    if (port_.waitForReadyRead(msecs) || port_.bytesAvailable() > 0)
        return !noteFailure() || port_.bytesAvailable() > 0;
    if (noteFailure())
        return false;
    // Back early without input and without a failure: sleep out the rest in the event loop, where the port's
    // own notifier ends the sleep when input arrives.
    if (!deadline.hasExpired())
        ui::runEvents(static_cast<int>(deadline.remainingTime()));
    return port_.isOpen() && port_.bytesAvailable() > 0;
}

bool QtSerialIo::noteFailure()
{
    if (!failure_.isEmpty())
        return true;
    const QSerialPort::SerialPortError error = port_.error();
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError && error != QSerialPort::ResourceError)
        return false;  // a time-out, or an operation the device does not support, is no failure
    // A hang-up (the device unplugged, the other end of a pty closed) shows as an end of input, which the port
    // reports as a read error with whatever the last system error was: ask the line what happened.
    pollfd line{static_cast<int>(port_.handle()), POLLIN, 0};
    const bool hungUp = ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL));
    if (error == QSerialPort::ReadError && !hungUp) {
        port_.clearError();  // a read that found nothing on a line that is still there
        return false;
    }
    failure_ = hungUp ? QStringLiteral("The device hung up") : port_.errorString();
    if (failure_.isEmpty())
        failure_ = QStringLiteral("Input/output error");
    // The device is gone: nothing queued can reach it any more.
    port_.clear(QSerialPort::Output);
    port_.close();
    return true;
}

QString QtSerialIo::failure() const
{
    return failure_;
}

SerialIo::Line QtSerialIo::carrierDetect()
{
    if (!port_.isOpen())
        return Line::Off;
    const auto signals_ = port_.pinoutSignals();
    if (port_.error() == QSerialPort::UnsupportedOperationError) {
        port_.clearError();
        return Line::NotSupported;
    }
    return (signals_ & QSerialPort::DataCarrierDetectSignal) ? Line::On : Line::Off;
}

SerialIo::Line QtSerialIo::setDtr(bool on)
{
    if (!port_.isOpen())
        return Line::Off;
    if (!port_.setDataTerminalReady(on)) {
        if (port_.error() == QSerialPort::UnsupportedOperationError) {
            port_.clearError();
            return Line::NotSupported;
        }
        return Line::Off;
    }
    return on ? Line::On : Line::Off;
}

QString QtSerialIo::errorString() const
{
    return port_.errorString();
}

std::unique_ptr<SerialIo> makeSerialIo()
{
    return std::make_unique<QtSerialIo>();
}
