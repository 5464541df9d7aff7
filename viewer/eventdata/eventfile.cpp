/*
 * Turns the bytes of an event file into a header, channel-major samples, their measures and the
 * user texts. The header comes first, because its sample count, factors and offsets size the
 * sample array and locate the other two blocks. All results are built in local objects and every
 * failure leaves as an exception, so a caller gets either a whole event or nothing.
 */
#include "viewer/eventdata/eventfile.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "formats/eventlayout.h"
#include "platform/binaryfields.h"
#include "platform/nultext.h"
#include "platform/vberror.h"
#include "viewer/eventdata/global.h"

namespace graph {

namespace {

namespace L = eventlayout;
// The length ratio also serves for velocity, since the seconds cancel: 25.4 mm/s * 0.03937 gives
// 1.000 ips.
constexpr double mmToInch = 0.03937;
constexpr double paToPsi = 0.00014502;

[[noreturn]] void pastEnd()
{
    throw vb::Error(vb::errInputPastEnd);
}

// Unwraps one field read; an empty result becomes the past-end error, so the parsing below needs
// no test per field.
template <class T>
T need(std::optional<T> v)
{
    if (!v)
        pastEnd();
    return *v;
}

}  // namespace

TellurixLayout parseTellurixHeader(std::span<const std::uint8_t> b, std::int64_t fileSize,
                                   const EventHeaderValues& current)
{
    using namespace binaryfields;
    // Both sizes are tested because b may hold only the front of a longer file, whose real length
    // is fileSize.
    if (b.size() < L::headerSize || fileSize < std::int64_t(L::headerSize))
        pastEnd();
    TellurixLayout out;
    EventHeaderValues& h = out.header;
    // Fields not assigned below, such as nSecPerChannelIndex and each channel's sens, keep their
    // current values.
    h = current;
    h.channelGroup = 1;

    const std::uint8_t formatA = need(u8(b, L::fileFormat.offset));
    const std::uint8_t formatB = need(u8(b, L::fileFormat.offset + 1));

    const std::int16_t year = need(i16le(b, L::eventYear.offset));
    // The century must fit one byte: 2024 splits into 20 and 24, while 25600 and later overflow.
    if (year < 0 || year / 100 > 255)
        throw vb::Error(vb::errOverflow);
    h.eventDateTime[dtCentury] = std::uint8_t(year / 100);
    h.eventDateTime[dtYear] = std::uint8_t(year % 100);
    h.eventDateTime[dtMonth] = need(u8(b, L::eventMonth.offset));
    h.eventDateTime[dtDay] = need(u8(b, L::eventDay.offset));
    h.eventDateTime[dtHour] = need(u8(b, L::eventHour.offset));
    h.eventDateTime[dtMinute] = need(u8(b, L::eventMinute.offset));
    h.eventDateTime[dtSecond] = need(u8(b, L::eventSecond.offset));

    // The event number is shown as a 16-bit value modulo 9999.
    const std::int32_t id = need(i32le(b, L::eventId.offset));
    // The range is tested before the remainder is taken, so 40000 is refused, while 10000 gives
    // event number 1.
    if (id < std::numeric_limits<std::int16_t>::min() || id > std::numeric_limits<std::int16_t>::max())
        throw vb::Error(vb::errOverflow);
    h.eventNo = std::int16_t(id % 9999);
    h.serialNo = need(i16le(b, L::instrumentSerialNo.offset));

    const std::int16_t frq = need(i16le(b, L::sampleFrequency.offset));
    // Must precede the divisions by h.frq below.
    if (frq == 0)
        throw vb::Error(vb::errDivisionByZero);
    h.frq = frq;
    h.nSecPerChannel = need(i16le(b, L::sampleDuration.offset));
    // Without a stored count, 5 s at 1000 Hz gives 5000 samples. When both format bytes are at
    // least 1, the stored count wins and the duration follows from it: 4096 samples at 1024 Hz
    // last 4 s.
    std::int64_t n = std::int64_t(std::nearbyint(double(h.nSecPerChannel) * h.frq));
    if (formatA >= 1 && formatB >= 1) {
        n = need(i32le(b, L::samplesPerChannel.offset));
        h.nSecPerChannel = float(double(n) / h.frq);
    }
    h.pretrig = double(need(i16le(b, L::pretrigSamples.offset))) / h.frq;
    h.dt = 1 / h.frq;

    out.dataOffset = need(i32le(b, L::dataOffset.offset));
    out.textOffset = need(i32le(b, L::userInfoOffset.offset));
    // A recording without samples cannot be shown; the offsets must put samples and texts inside the file.
    if (n <= 0)
        throw vb::Error(4711, QStringLiteral("file corrupt"));
    if (out.dataOffset < 0 || out.dataOffset + std::int64_t(L::bytesPerSample) * n > fileSize || out.textOffset < 0 ||
        out.textOffset + std::int64_t(L::userInfoSize) > fileSize)
        pastEnd();
    // The narrowing loses nothing: n is a 32-bit field or the product of two 16-bit ones, at most
    // 2^30.
    h.nSamplesPerChannel = std::int32_t(n);

    for (int ch = 0; ch < 4; ++ch) {
        ChannelInfo& c = h.chInfo[ch];
        double& factor = out.factor[ch];
        c.threshold = need(f32le(b, L::threshold.at(std::size_t(ch))));
        const double channelSens = need(f32le(b, L::channelSensitivity.at(std::size_t(ch))));
        const double sensorSens = need(f32le(b, L::sensorSensitivity.at(std::size_t(ch))));
        if (sensorSens == 0)
            throw vb::Error(vb::errDivisionByZero);
        // Physical units per code, in the file's base unit until the switch converts it. The limit
        // after the switch uses 32768, the largest magnitude of a 16-bit code.
        factor = channelSens / sensorSens;
        const std::uint8_t u = need(u8(b, L::presentationUnit.at(std::size_t(ch))));
        // Factor and threshold are scaled together, so the trigger level stays in the unit of the
        // samples.
        switch (u) {
        case 2:
        case 6: c.unit = u; break;
        case 3:
            factor *= mmToInch;
            c.threshold *= mmToInch;
            c.unit = 3;
            break;
        case 9:
            factor *= paToPsi;
            c.threshold *= paToPsi;
            c.unit = 9;
            break;
        default:
            // A unit this program does not convert: say so rather than keep the previous event's unit.
            c.unit = Global::unitUndef;
            break;
        }
        // Every code must give a finite single-precision value.
        if (!std::isfinite(factor) || std::fabs(factor) * 32768.0 > double(FLT_MAX))
            throw vb::Error(vb::errOverflow);
        // Has to follow the switch, as the derived units and factors depend on c.unit.
        applyChannelUnitRules(c);
        c.sensorKind = need(u8(b, L::channelSetup.at(std::size_t(ch))));
    }
    return out;
}

UserInfoTexts parseUserInfo(std::span<const std::uint8_t, tellurixTextBlockSize> t)
{
    UserInfoTexts out;
    auto text = [&t](L::Field f) { return nultext::beforeNul(QByteArrayView(t.subspan(f.offset, f.size))); };
    for (std::size_t k = 0; k < L::textFieldCount; ++k)
        out[k] = text(L::textField(k));
    // A tilde stands for a line break in the free text: "a~b" becomes two lines.
    QByteArray free = text(L::freeText);
    free.replace('~', "\r\n");
    out[infoFree] = free;
    return out;
}

// Passing b.size() as the file size makes the header's offset checks cover this very span, which
// the pointer and subspan arithmetic below relies on.
ParsedEvent parseTellurixFile(std::span<const std::uint8_t> b, const EventHeaderValues& current)
{
    const TellurixLayout layout = parseTellurixHeader(b, std::int64_t(b.size()), current);
    ParsedEvent out;
    out.header = layout.header;
    const std::size_t n = std::size_t(layout.header.nSamplesPerChannel);
    out.samples = newSampleArray(4 * n);
    // The producer writes through this raw pointer, so out.samples must not be resized before
    // finish().
    SampleProducer producer(layout.factor, n, out.samples.data());
    producer.convert(b.data() + layout.dataOffset, n);
    out.measured = producer.finish();
    out.userInfo = parseUserInfo(b.subspan(std::size_t(layout.textOffset)).first<tellurixTextBlockSize>());
    return out;
}

}  // namespace graph
