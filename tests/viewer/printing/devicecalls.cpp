/*
 * Turns the text log that a print device writes into calls a test can query. The constructor
 * points the device at a log file in its own temporary folder. Each query reads and parses that
 * file anew, and the filters start from all(), so calls keep the order in which they were logged.
 */
#include "devicecalls.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

DeviceCall parse(const QString& line)
{
    DeviceCall call;
    call.line = line;
    qsizetype i = line.indexOf(u' ');
    call.name = line.left(i < 0 ? line.size() : i);
    if (i < 0)
        return call;
    QString rest = line.mid(i + 1);
    // A quoted argument comes first and may hold blanks, so it is read before the split: TextBox
    // "a \"b\"" 10 20 right gives the text a "b", the numbers 10 and 20 and the flag right.
    if (rest.startsWith(u'"')) {
        qsizetype k = 1;
        for (; k < rest.size() && rest.at(k) != u'"'; ++k) {
            if (rest.at(k) == u'\\' && k + 1 < rest.size()) {
                const QChar c = rest.at(++k);
                call.text += c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c;
            } else {
                call.text += rest.at(k);
            }
        }
        // Here k stands on the closing quote; if that is missing, k is the size and nothing is
        // left to split.
        rest = rest.mid(k + 1);
    }
    for (const QString& token : rest.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = token.toDouble(&ok);
        if (ok)
            call.numbers.push_back(v);
        else if (token != u'=')
            call.flags << token;
    }
    return call;
}

bool isMeasure(const QString& name)
{
    return name == "TextWidth" || name == "TextHeight" || name == "TextHei" || name == "CalcText";
}

}  // namespace

LoggedDevice::LoggedDevice() : file_(dir_.filePath("calls.log"))
{
    // The variable is changed only while the device is constructed, so devices made later
    // elsewhere do not log into this file.
    const QByteArray old = qgetenv("TELLURIX_DEVICE_LOG");
    qputenv("TELLURIX_DEVICE_LOG", file_.toLocal8Bit());
    device_ = std::make_unique<PrintDevice>();
    if (old.isEmpty())
        qunsetenv("TELLURIX_DEVICE_LOG");
    else
        qputenv("TELLURIX_DEVICE_LOG", old);
}

std::vector<DeviceCall> LoggedDevice::all() const
{
    QFile f(file_);
    std::vector<DeviceCall> calls;
    if (!f.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            calls.push_back(parse(QString::fromUtf8(line)));
    return calls;
}

std::vector<DeviceCall> LoggedDevice::drawing() const
{
    std::vector<DeviceCall> calls;
    // The list from all() lives until the loop ends, so its elements can be moved out.
    for (DeviceCall& c : all())
        if (!isMeasure(c.name))
            calls.push_back(std::move(c));
    return calls;
}

std::vector<DeviceCall> LoggedDevice::named(const QString& name) const
{
    std::vector<DeviceCall> calls;
    for (DeviceCall& c : all())
        if (c.name == name)
            calls.push_back(std::move(c));
    return calls;
}

std::vector<DeviceCall> LoggedDevice::textBoxes(const QString& text) const
{
    std::vector<DeviceCall> calls;
    for (DeviceCall& c : named("TextBox"))
        if (c.text == text)
            calls.push_back(std::move(c));
    return calls;
}

void LoggedDevice::clear()
{
    QFile f(file_);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}
