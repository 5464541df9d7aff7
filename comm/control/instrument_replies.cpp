/*
 * Translates between the raw payload characters of the instrument protocol and the typed values
 * and display texts the program works with. Replies are cut by position, checked for length and
 * digits, then converted; a short or malformed one ends as an empty optional, on which
 * InstrumentSession reads again or leaves its display alone. Requests go the other way and begin
 * with "1", the mark for writing a setting. Nothing here keeps state, so the functions can be
 * called in any order.
 */
#include "comm/control/instrument_replies.h"

#include "comm/link/bytevector.h"
#include "platform/binaryfields.h"
#include "platform/hexfield.h"
#include "platform/vb.h"

#include <cmath>
#include <string>
#include <string_view>

namespace instrument_replies {

namespace {

// Checking every character first means the toInt calls on the slices can't meet a sign, a blank or
// a letter.
bool allDigits(const QByteArray& s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::optional<int> hexField(const QByteArray& payload, int position, int length)
{
    // Positions count from 1, as in the protocol, while mid counts from 0. Past the end mid
    // returns fewer characters, so the size test catches a short payload.
    const QByteArray field = payload.mid(position - 1, length);
    if (field.size() != length)
        return std::nullopt;
    return hexfield::checkedValue(field);
}

// A version part: numeric and, rounded to a whole number, within 16 bits.
std::optional<std::int16_t> versionPart(const QByteArray& text)
{
    const auto value = vb::cdbl(QString::fromLatin1(text));
    // Infinity and NaN have no whole-number value, so they are turned away before the rounding.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return vb::cint(*value);
}

}  // namespace

std::optional<QDateTime> clockReply(const QByteArray& payload)
{
    // Characters after the fourteenth are ignored; fewer than fourteen fail.
    const QByteArray digits = payload.left(14);
    if (digits.size() != 14 || !allDigits(digits))
        return std::nullopt;
    const QDate date(digits.mid(0, 4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    const QTime time(digits.mid(8, 2).toInt(), digits.mid(10, 2).toInt(), digits.mid(12, 2).toInt());
    // Digits alone don't make a date: month 13 or hour 24 passes allDigits and is stopped here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QDate> calibrationReply(const QByteArray& payload)
{
    const QByteArray digits = payload.left(8);
    if (digits.size() != 8 || !allDigits(digits))
        return std::nullopt;
    const QDate date(digits.mid(0, 4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QByteArray clockSetRequest(const QDateTime& pcTime)
{
    return "1" + vb::formatDateTime(pcTime, QStringLiteral("yyyymmdd")).toLatin1() +
           vb::formatDateTime(pcTime, QStringLiteral("hhmmss")).toLatin1();
}

QString dateText(const QDate& date)
{
    return vb::formatDateTime(QDateTime(date, QTime(0, 0)), QStringLiteral("ddd dd mmm yyyy"));
}

QString timeText(const QTime& time)
{
    // The date is only a carrier for the time. The leading blanks separate the time from the date
    // text that readClock puts before it.
    return vb::formatDateTime(QDateTime(QDate(2000, 1, 1), time), QStringLiteral("   hh:mm:ss"));
}

bool clockLocked(const QByteArray& payload)
{
    return payload.startsWith('1');
}

std::optional<int> batteryMillivolts(const QByteArray& payload)
{
    // For example, "0B54" at positions 3 to 6 gives 2900 mV.
    return hexField(payload, 3, 4);
}

QString batteryText(double volts)
{
    return vb::format(volts, QStringLiteral("0.00")) + QStringLiteral(" V");
}

int batteryBarValue(double volts)
{
    if (volts < 1.5)
        return BatteryBarEmpty;
    if (volts >= 3.0)
        return BatteryBarFull;
    // Rounds rather than truncates, since a product such as 100 x 2.3 can land just below the
    // whole number.
    return int(std::nearbyint(100.0 * volts));
}

Identification identification(const QByteArray& payload)
{
    Identification id;
    // Reads by position from 1 and gives a zero byte past the end, so a short payload needs no
    // case of its own: the loop below drops zero bytes.
    auto at = [&](int position) { return position <= payload.size() ? payload[position - 1] : '\0'; };
    int p = 1;
    while (at(p) == ' ' && p < 11)
        ++p;
    // The window is twenty positions, not twenty kept characters; dropped zero bytes still count,
    // so the text can be shorter.
    for (int k = p; k < p + 20; ++k)
        if (at(k) != '\0')
            id.text += at(k);

    const qsizetype first = id.text.indexOf('_');
    if (first < 0)
        return id;
    id.major = versionPart(id.text.left(first));
    if (!id.major)
        return id;
    // "1_2_5" gives 1, 2 and 5. "1_2" has no second "_", so only major is set and the 2 is not
    // read.
    const qsizetype second = id.text.indexOf('_', first + 1);
    if (second < 0)
        return id;
    id.minor = versionPart(id.text.mid(first + 1, second - first - 1));
    if (!id.minor)
        return id;
    id.revision = versionPart(id.text.mid(second + 1));
    return id;
}

bool versionAbove(int a, int b, int c, int major, int minor, int revision)
{
    const std::int32_t asked = a * 100 + b * 10 + c;
    const std::int32_t have = major * 100 + minor * 10 + revision;
    // Equal versions are not above: 1.2.5 against itself compares 125 with 125 and gives false,
    // while 1.3.0 gives 130 and true.
    return asked < have;
}

std::optional<RegistrationParams> registrationParamsReply(const QByteArray& payload, bool newerFirmware)
{
    const auto seconds = hexField(payload, 1, 2);
    const auto frequency = newerFirmware ? hexField(payload, 3, 4) : hexField(payload, 3, 2);
    if (!seconds || !frequency)
        return std::nullopt;
    RegistrationParams r;
    // "0A" is 10 s, list index 6. A length missing from the table is no failure and leaves index
    // 0.
    for (std::size_t i = 0; i < RegistrationSeconds.size(); ++i)
        if (RegistrationSeconds[i] == *seconds)
            r.lengthIndex = int(i);
    // The same index means different frequencies in the two lists: 2000 Hz is index 3 in the
    // first, 2 kHz index 1 in the second. An unlisted frequency leaves index 0.
    const std::array<int, 5> hz = {100, 500, 1000, 2000, 4000};
    const std::array<int, 3> khz = {1, 2, 4};
    if (newerFirmware) {
        for (std::size_t i = 0; i < hz.size(); ++i)
            if (hz[i] == *frequency)
                r.frequencyIndex = int(i);
    } else {
        for (std::size_t i = 0; i < khz.size(); ++i)
            if (khz[i] == *frequency)
                r.frequencyIndex = int(i);
    }
    return r;
}

QByteArray registrationParamsRequest(int lengthIndex, int frequencyIndex)
{
    // An index outside the table, such as -1 for no selection, sends 0 seconds.
    const int seconds = lengthIndex >= 0 && lengthIndex < int(RegistrationSeconds.size())
                            ? RegistrationSeconds[std::size_t(lengthIndex)]
                            : 0;
    // The instrument's codes for the frequency items; items without a code of their own send 1.
    int code = 1;
    if (frequencyIndex == 1)
        code = 2;
    else if (frequencyIndex == 3)
        code = 3;
    QByteArray secondsDigits, codeDigits;
    shared_global_utils::byte_to_hex(std::int16_t(seconds), secondsDigits);
    shared_global_utils::byte_to_hex(std::int16_t(code), codeDigits);
    return "1" + secondsDigits + codeDigits;
}

std::optional<std::array<float, 4>> thresholdsReply(const QByteArray& payload)
{
    const QByteArray digits = payload.left(32);
    // fromHex skips characters that aren't hex digits, so the check must come first; it guarantees
    // sixteen bytes, and each of the four reads below finds its value.
    if (digits.size() != 32 || !hexfield::isUpperDigits(digits))
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(digits);
    const auto b = binaryfields::asBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    std::array<float, 4> values{};
    for (std::size_t c = 0; c < 4; ++c)
        values[c] = *binaryfields::f32le(b, 4 * c);
    return values;
}

QByteArray thresholdsRequest(const std::array<float, 4>& thresholds)
{
    std::string bytes;
    for (float v : thresholds)
        binaryfields::putF32le(bytes, v);
    QByteArray payload = "1";
    for (const char b : bytes) {
        QByteArray digits;
        // Plain char may be signed; the cast keeps bytes from 0x80 up positive. A threshold of 1.0
        // goes out as "0000803F".
        shared_global_utils::byte_to_hex(std::uint8_t(b), digits);
        payload += digits;
    }
    return payload;
}

float storedThreshold(int channel, float value)
{
    // Channel 3 is the microphone, the one channel with an upper "off". On the others a large
    // value is kept as it is.
    if (channel == 3 && value > 1000.5f)
        return 1001.0f;
    return value > 0.5f ? value : 0.0f;
}

ShownThreshold shownThreshold(int channel, float value, const QString& offText, const QString& micOffText)
{
    const float stored = storedThreshold(channel, value);
    // Repeats the limits of storedThreshold, and the two must change together or the text would
    // disagree with the kept value. A microphone value of 1200 shows micOffText and keeps 1001;
    // 0.5 shows offText and keeps 0.
    if (channel == 3 && value > 1000.5f)
        return {micOffText, stored};
    if (value > 0.5f)
        return {vb::cstrSingle(value), stored};
    return {offText, stored};
}

}  // namespace instrument_replies
