#include "platform/serialio_qt.h"

#include <QDeadlineTimer>

QtSerialIo::QtSerialIo() = default;

QtSerialIo::~QtSerialIo()
{
    close();
}

bool QtSerialIo::open(const QString& device, qint32 baudRate)
{
    close();
    device_ = device;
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
    if (!port_.isOpen())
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
    return port_.bytesAvailable();
}

QByteArray QtSerialIo::readAll()
{
    if (!port_.isOpen())
        return {};
    port_.waitForReadyRead(0);
    return port_.readAll();
}

bool QtSerialIo::write(const QByteArray& bytes)
{
    if (!port_.isOpen())
        return false;
    if (port_.write(bytes) != bytes.size())
        return false;
    port_.flush();
    return drainOutput(5000);
}

bool QtSerialIo::drainOutput(int msecs)
{
    QDeadlineTimer deadline(msecs);
    while (port_.bytesToWrite() > 0) {
        if (deadline.hasExpired())
            return false;
        port_.flush();
        if (port_.bytesToWrite() > 0)
            port_.waitForBytesWritten(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    return true;
}

bool QtSerialIo::waitForReadyRead(int msecs)
{
    if (!port_.isOpen())
        return false;
    if (port_.bytesAvailable() > 0)
        return true;
    return port_.waitForReadyRead(msecs) || port_.bytesAvailable() > 0;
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
