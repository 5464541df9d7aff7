/*
 * Decodes the instrument's binary registration records, formats them as list rows, and builds and
 * checks the payloads that fetch them. recordCount tells how many whole records a reply holds,
 * parseRecord turns one of them into an entry, and rowText makes its line. The decoded date stays
 * a string of digits that rowText cuts at fixed positions, so the two must change together.
 */
#include "comm/control/registrationlist.h"

#include "platform/binaryfields.h"
#include "platform/hexfield.h"
#include "platform/vb.h"

std::vector<RegistrationEntry> RegistrationList(1);

namespace registration_list {

namespace {

QByteArray twoDigits(int v)
{
    return QByteArray::number(v).rightJustified(2, '0');
}

}  // namespace

void reset()
{
    RegistrationList.assign(1, RegistrationEntry{});
}

std::optional<RegistrationEntry> parseRecord(const QByteArray& record)
{
    if (record.size() != RecordSize)
        return std::nullopt;
    // The size check above keeps the reads below in range, so their results are used unchecked;
    // the last maximum ends at 12 + 4 * 3 + 4 = 28.
    const auto b = binaryfields::asBytes(std::string_view(record.constData(), std::size_t(record.size())));
    // Counts positions from 1, whereas i16le and f32le take offsets from 0: byte(12) is offset 11.
    auto byte = [&](std::size_t position) { return *binaryfields::u8(b, position - 1); };
    RegistrationEntry e;
    e.status = byte(12);
    e.registrationIndex = *binaryfields::i16le(b, 0);
    e.eventNumber = *binaryfields::i16le(b, 2);
    const std::int16_t year = *binaryfields::i16le(b, 4);
    // Format(year, "0000"): a negative year keeps its sign.
    e.dateTime = vb::format(year, QStringLiteral("0000")).toLatin1();
    // Month, day, hour, minute and second follow the year: 5 March 2024, 07:08:09 becomes
    // "20240305070809".
    for (std::size_t p = 7; p <= 11; ++p)
        e.dateTime += twoDigits(byte(p));
    if (e.status == 0)
        for (std::size_t c = 0; c < 4; ++c)
            e.maxima[c] = *binaryfields::f32le(b, 12 + 4 * c);
    return e;
}

QString statusName(std::uint8_t status)
{
    switch (status) {
    case 1: return QStringLiteral("REG ON");
    case 2: return QStringLiteral("RESTART");
    case 17: return QStringLiteral("REG OFF");
    case 18: return QStringLiteral("OFF CR");
    case 19: return QStringLiteral("LOBAT");
    case 20: return QStringLiteral("HISTOGRAM");
    case 21: return QStringLiteral("DEAD TIME");
    default: return {};
    }
}

QString rowText(const RegistrationEntry& e)
{
    QString first = e.status == 0 ? QStringLiteral("   ") + QString::number(e.eventNumber) : statusName(e.status);
    // HISTOGRAM, DEAD TIME and three blanks with -32768 fill exactly nine characters, so the date
    // starts in the same column.
    QString row = first.leftJustified(9, QLatin1Char(' '));
    const QString d = QString::fromLatin1(e.dateTime);
    row += d.mid(0, 4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2) + QLatin1Char(' ') +
           d.mid(8, 2) + QLatin1Char(':') + d.mid(10, 2) + QLatin1Char(':') + d.mid(12, 2);
    if (e.status == 0) {
        const int widths[4] = {7, 8, 8, 7};
        for (int c = 0; c < 4; ++c)
            row += vb::formatSingle(e.maxima[std::size_t(c)], QStringLiteral("0.0"))
                       .rightJustified(widths[c], QLatin1Char(' '));
    }
    return row;
}

QByteArray firstRequest()
{
    return QByteArrayLiteral("FFF04");
}

QByteArray nextRequest(std::int16_t start)
{
    // A start of 10 gives "00A0A".
    return hexfield::upperDigits(std::uint16_t(start), 3) + "0A";
}

std::optional<int> recordCount(const QByteArray& payload)
{
    if (payload.size() < 2)
        return std::nullopt;
    const auto count = hexfield::checkedValue(QByteArrayView(payload).last(2));
    if (!count)
        return std::nullopt;
    // Two records need 28 * 2 + 2 = 58 bytes; a count of 0 passes with the two digits alone.
    const int n = *count;
    // Every record the count announces must be there: missing ones would list as zero "events".
    if (qsizetype(RecordSize) * n + 2 > payload.size())
        return std::nullopt;
    return n;
}

}  // namespace registration_list
