// fuzz-libs: tlx_comm_control
// A reply of the registration list on any bytes: the count is believed only when the payload holds that many
// records, every record decodes to an entry whose row shows its date and time, and the next request is
// always a well-formed payload.
#include "comm/control/registrationlist.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_registrations: %s\n", what);
        std::abort();
    }
}

// yyyy-mm-dd hh:mm:ss from the 14 digits of a date-time whose every part has its width.
QString expectedDateTime(const QByteArray& dt)
{
    return QString::fromLatin1(dt.left(4) + '-' + dt.mid(4, 2) + '-' + dt.mid(6, 2) + ' ' + dt.mid(8, 2) + ':' +
                               dt.mid(10, 2) + ':' + dt.mid(12, 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace registration_list;
    const QByteArray payload(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<int> n = recordCount(payload);
    if (!n)
        return 0;
    check(*n >= 0 && *n <= 255 && qsizetype(RecordSize) * *n + 2 <= payload.size(), "count beyond the payload");
    for (int i = 0; i < *n; ++i) {
        const std::optional<RegistrationEntry> e = parseRecord(payload.mid(qsizetype(RecordSize) * i, RecordSize));
        check(e.has_value(), "a whole record did not decode");
        if (e->status != 0)
            for (const float m : e->maxima)
                check(m == 0, "a status entry has maxima");
        const QString row = rowText(*e);
        if (e->dateTime.size() == 14 && e->dateTime[0] != '-')
            check(row.mid(9).startsWith(expectedDateTime(e->dateTime)), "row without its date and time");
        check(row.startsWith(e->status == 0 ? QStringLiteral("   ") + QString::number(e->eventNumber)
                                            : statusName(e->status)),
              "row without its first column");
        const QByteArray next = nextRequest(e->registrationIndex);
        check(next.size() >= 5 && next.endsWith("0A"), "malformed next request");
    }
    return 0;
}
