// fuzz-libs: tlx_comm_control
// The main window's reply decoders on any payload: nothing crashes, and what decodes survives the request
// the program would build from it (clock, thresholds), or lies in the range the window shows.
#include "comm/control/instrument_replies.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_instrument_replies: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace instrument_replies;
    // Every decoder below gets this same payload, whatever kind of reply it resembles; a decoder
    // that finds nothing is a valid outcome.
    const QByteArray payload(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto clock = clockReply(payload)) {
        check(clock->isValid(), "clock reply gave an invalid time");
        // The request's first character is dropped, because the decoder expects only what follows
        // it.
        const auto again = clockReply(clockSetRequest(*clock).mid(1));
        check(again && *again == *clock, "clock does not survive its set request");
        (void)dateText(clock->date());
        (void)timeText(clock->time());
    }
    if (const auto date = calibrationReply(payload))
        check(date->isValid(), "calibration reply gave an invalid date");

    (void)clockLocked(payload);
    if (const auto mv = batteryMillivolts(payload)) {
        // The largest value, FFFF, is 65535 mV.
        check(*mv >= 0 && *mv <= 0xFFFF, "battery beyond four hex digits");
        // The bar takes volts, so even 65.535 V must end within 150 to 300.
        const int bar = batteryBarValue(*mv / 1000.0);
        check(bar >= 150 && bar <= 300, "battery bar out of range");
        (void)batteryText(*mv / 1000.0);
    }

    const Identification id = identification(payload);
    check(id.text.size() <= 20, "identification longer than twenty characters");
    // The three version parts are optional values and may be read only once complete() holds.
    if (id.complete())
        (void)versionAbove(1, 2, 5, *id.major, *id.minor, *id.revision);

    // The payload does not tell which setting applies, so it is decoded under both.
    for (const bool newer : {false, true})
        if (const auto params = registrationParamsReply(payload, newer)) {
            check(params->lengthIndex >= 0 && params->lengthIndex < int(RegistrationSeconds.size()),
                  "registration length index out of the list");
            // The frequency index has no range check of its own; an index that upsets the
            // request's fixed length shows here.
            check(registrationParamsRequest(params->lengthIndex, params->frequencyIndex).size() == 5,
                  "registration request is not five characters");
        }

    if (const auto thresholds = thresholdsReply(payload)) {
        const QByteArray request = thresholdsRequest(*thresholds);
        // The comparison is byte for byte over the first 32 characters, so an accepted payload
        // must already be spelled as the request writes it; anything after them is ignored.
        check(request.mid(1) == payload.left(32), "thresholds do not survive their set request");
        for (int c = 0; c < 4; ++c) {
            const ShownThreshold shown =
                shownThreshold(c, (*thresholds)[std::size_t(c)], QStringLiteral("Off"), QStringLiteral("Mic off"));
            // Each of the four channels must show some text, including when a threshold is
            // switched off.
            check(!shown.text.isEmpty(), "threshold shown as nothing");
        }
    }
    return 0;
}
