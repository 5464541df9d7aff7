// Reading the event file: values, texts, units, and every way a broken file is refused with the previous
// event left whole.
#include <gtest/gtest.h>

#include "filebuilders.h"
#include "common/eventdatahome.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/readdatafile.h"

namespace {

using fixtures::EventFileSpec;
using graph::ReadOutcome;

// Writes built or damaged event files to disk and loads them through graph::readDatafile. The
// values land in the global eventData, while the ReadResult carries the outcome and the texts, and
// script collects the messages shown. The tests on broken files call loadPrevious() first and then
// compare the whole of eventData with previous_, so a read that fails halfway may not leave a
// single field changed.
class EventFileRead : public EventDataHome {
protected:
    graph::ReadResult read(const QByteArray& bytes, const QString& name = "ev.tellurix")
    {
        writeFile(path(name), bytes);
        return graph::readDatafile(path(name));
    }
    // A loaded event that a failed read must leave exactly as it is.
    void loadPrevious()
    {
        EventFileSpec s;
        // Three frames and other units than the default spec has, so a value leaking in from the
        // next file would show in the comparison.
        s.frames = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
        s.units = {2, 2, 6, 6};
        ASSERT_TRUE(read(fixtures::eventFile(s), "previous.tellurix").loaded());
        eventData.nPoints = 3;  // derived values belong to the event too
        // Cleared after the load, so that a later message count covers the failing read alone.
        script->messages.clear();
        previous_ = eventData;
    }
    EventData previous_;
};

TEST_F(EventFileRead, ReadsHeaderSamplesUnitsAndTexts)
{
    EventFileSpec s;
    // The explicit length keeps the bytes behind the NUL in the field; from a plain literal the
    // array would end at ABC and leave no tail to cut off.
    s.info[0] = QByteArray("ABC\0XYZ", 7);
    s.info[1] = QByteArray(30, 'O');         // no NUL: all 30 characters
    s.info[2] = QByteArray(29, 'L') + '\0';  // 29 characters and the NUL the viewer writes
    s.info[3] = QByteArray("\0junk", 5);     // NUL first: empty
    s.info[5] = "Co";
    // Two rules meet here: the text ends at the first NUL, and a tilde before it becomes a CR LF
    // pair.
    s.info[7] = QByteArray("one~two\0~stale~bytes", 20);
    const graph::ReadResult r = read(fixtures::eventFile(s));
    ASSERT_TRUE(r.loaded());
    EXPECT_TRUE(script->messages.isEmpty());
    const EventData& ev = eventData;
    EXPECT_EQ(ev.fileType, 7);
    EXPECT_TRUE(ev.dataLoaded);
    EXPECT_EQ(ev.channelGroup, 1);
    EXPECT_EQ(ev.nSamplesPerChannel, 4);
    EXPECT_FLOAT_EQ(ev.nSecPerChannel, 4.0f / 2000);
    EXPECT_DOUBLE_EQ(ev.frq, 2000);
    EXPECT_DOUBLE_EQ(ev.dt, 1.0 / 2000);
    EXPECT_DOUBLE_EQ(ev.pretrig, 2.0 / 2000);
    EXPECT_EQ(ev.serialNo, 1234);
    EXPECT_EQ(ev.eventNo, 2346);  // 12345 mod 9999
    // The year is stored as century and remainder, 2009 as 20 and 9. Element 3 has to equal the
    // value in saved_ rather than anything from the file.
    EXPECT_EQ(ev.eventDateTime, (std::array<std::uint8_t, 8>{20, 9, 4, saved_.eventDateTime[3], 1, 8, 5, 9}));

    // mm/s as stored; ips converted (code 1000 -> 39.37); factor 0.5; Pa with sensor 4 mV/Pa.
    EXPECT_EQ(ev.chInfo[0].unit, 2);
    EXPECT_EQ(ev.chInfo[1].unit, 3);
    EXPECT_EQ(ev.chInfo[3].unit, 6);
    // A sample is code x channel sensitivity / sensor sensitivity x unit factor. Channel 2 gives
    // -1000 x 0.5 / 1 = -500, channel 3 gives 500 x 2 / 4 = 250.
    EXPECT_EQ(ev.sample(0, 0), 1000.0f);
    // Compared exactly, so rounding to float at another point of the calculation can break this.
    EXPECT_EQ(ev.sample(1, 0), float(1000 * 0.03937));
    EXPECT_EQ(ev.sample(1, 0), 39.37f);
    EXPECT_EQ(ev.sample(2, 1), -500.0f);
    EXPECT_EQ(ev.sample(3, 3), 250.0f);
    // Thresholds get the unit factor but not the sensitivities: channel 3 keeps its 10, where 2 /
    // 4 would have made it 5.
    EXPECT_DOUBLE_EQ(ev.chInfo[1].threshold, double(0.5f) * 0.03937);
    EXPECT_DOUBLE_EQ(ev.chInfo[3].threshold, 10);
    // Unit rules: mm/s -> micrometre / m/s2; ips -> in / g; Pa -> Pas / Pa/s.
    EXPECT_EQ(ev.chInfo[0].intUnit, 0);
    EXPECT_EQ(ev.chInfo[0].diffUnit, 4);
    EXPECT_EQ(ev.chInfo[1].intUnit, 18);
    EXPECT_EQ(ev.chInfo[1].diffUnit, 5);
    EXPECT_DOUBLE_EQ(ev.chInfo[1].diffFactor, 1 / 386.09);
    EXPECT_EQ(ev.chInfo[3].intUnit, 16);
    EXPECT_EQ(ev.chInfo[3].diffUnit, 17);
    // Extremes are found as part of the load.
    EXPECT_EQ(ev.chMax[0], 1000.0f);
    // The lowest code, -1000, stands in the second frame, hence index 1.
    EXPECT_EQ(ev.chMinIndex[0], 1);

    ASSERT_TRUE(r.userInfo);
    const graph::UserInfoTexts& t = *r.userInfo;
    EXPECT_EQ(t[graph::infoClient], "ABC");
    EXPECT_EQ(t[graph::infoOperation], QByteArray(30, 'O'));
    EXPECT_EQ(t[graph::infoLocation], QByteArray(29, 'L'));
    EXPECT_EQ(t[graph::infoOperator], "");
    EXPECT_EQ(t[graph::infoNotes], "");
    EXPECT_EQ(t[graph::infoCompany], "Co");
    EXPECT_EQ(t[graph::infoFree], "one\r\ntwo");
}

TEST_F(EventFileRead, HeaderRulesAndChannelStates)
{
    struct Case {
        const char* what;
        std::function<void(EventFileSpec&)> change;
        std::function<void(const EventData&)> check;
    };
    // Each case changes one aspect of the default spec, and its check looks at what that change
    // affects in eventData.
    const Case cases[] = {
        {"format bytes 0: count from seconds x frequency, position 167 ignored",
         [](EventFileSpec& s) {
             s.format = {0, 1};
             // 2 s x 2 Hz gives four samples although five frames are supplied, so a count of 5
             // would mean the frames were counted some other way.
             s.seconds = 2;
             s.frq = 2;
             s.frames.assign(5, {1, 1, 1, 1});
         },
         [](const EventData& ev) {
             EXPECT_EQ(ev.nSamplesPerChannel, 4);
             EXPECT_EQ(ev.nSecPerChannel, 2.0f);
         }},
        {"year 2051", [](EventFileSpec& s) { s.year = 2051; },
         [](const EventData& ev) {
             // The split is by hundreds, without a two-digit year window: 2051 gives 20 and 51,
             // and 2000 gives 20 and 0.
             EXPECT_EQ(ev.eventDateTime[0], 20);
             EXPECT_EQ(ev.eventDateTime[1], 51);
         }},
        {"year 2000", [](EventFileSpec& s) { s.year = 2000; },
         [](const EventData& ev) {
             EXPECT_EQ(ev.eventDateTime[0], 20);
             EXPECT_EQ(ev.eventDateTime[1], 0);
         }},
        {"event 9999", [](EventFileSpec& s) { s.eventId = 9999; },
         [](const EventData& ev) { EXPECT_EQ(ev.eventNo, 0); }},
        {"event -10000", [](EventFileSpec& s) { s.eventId = -10000; },
         [](const EventData& ev) { EXPECT_EQ(ev.eventNo, -1); }},
        {"psi",
         [](EventFileSpec& s) {
             // With sensor sensitivity 1 the sample is 1000 x 2 = 2000 before the psi factor.
             s.units[3] = 9;
             s.sensorSens[3] = 1;
         },
         [](const EventData& ev) {
             EXPECT_EQ(ev.chInfo[3].unit, 9);
             EXPECT_FLOAT_EQ(ev.sample(3, 0), float(2000 * 0.00014502));
         }},
        {"unknown unit becomes undef, samples unscaled", [](EventFileSpec& s) { s.units[0] = 4; },
         [](const EventData& ev) {
             // Code 4 is a unit the program uses itself, as the derivative of mm/s, yet it is not
             // accepted as a file's channel unit.
             EXPECT_EQ(ev.chInfo[0].unit, 19);
             EXPECT_EQ(ev.sample(0, 0), 1000.0f);
         }},
        {"channel without sensor: read, off, undef",
         [](EventFileSpec& s) {
             s.kinds[2] = 0;
             s.kinds[3] = 7;
         },
         [](const EventData& ev) {
             // Sensor kind 0 switches the channel off but its samples are still scaled, 1000 x 0.5
             // = 500. A kind outside the known ones, here 7, is kept as it is and the channel
             // stays on.
             EXPECT_TRUE(ev.channelOff[2]);
             EXPECT_EQ(ev.chInfo[2].unit, 19);
             EXPECT_EQ(ev.sample(2, 0), 500.0f);
             EXPECT_EQ(channelBoxValue(2), 2);
             EXPECT_EQ(channelBoxValue(3), 1);
             EXPECT_EQ(ev.chInfo[3].sensorKind, 7);
             EXPECT_FALSE(ev.channelOff[3]);
         }},
        {"one sample",
         [](EventFileSpec& s) {
             // Both ends of the 16-bit range; -32768 has no positive counterpart in 16 bits and
             // must keep its sign.
             s.frames = {{-32768, 32767, 0, 1}};
         },
         [](const EventData& ev) {
             EXPECT_EQ(ev.nSamplesPerChannel, 1);
             EXPECT_EQ(ev.sample(0, 0), -32768.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventFileSpec s;
        c.change(s);
        eventData.chInfo[0].unit = 6;  // a previous event's unit must not survive
        ASSERT_TRUE(read(fixtures::eventFile(s)).loaded());
        c.check(eventData);
    }
}

TEST_F(EventFileRead, OffsetsFromTheHeaderAreHonoured)
{
    // Samples and texts somewhere else than the writer puts them.
    EventFileSpec s;
    s.info[0] = "Moved";
    QByteArray f = fixtures::eventFile(s);
    const QByteArray body = f.mid(170);
    // The filler moves samples and texts 30 bytes back. A reader that assumed samples at 170 would
    // get 0x5555 = 21845 instead of -1000.
    f = f.left(170) + QByteArray(30, '\x55') + body;
    fixtures::putI32(f, 158, 200);
    // The texts follow the four frames of 8 bytes each, so 200 + 32.
    fixtures::putI32(f, 162, 200 + 32);
    const graph::ReadResult r = read(f);
    ASSERT_TRUE(r.loaded());
    EXPECT_EQ(eventData.sample(0, 1), -1000.0f);
    EXPECT_EQ((*r.userInfo)[graph::infoClient], "Moved");
}

TEST_F(EventFileRead, KindDecisionByTheFirstEightBytes)
{
    loadPrevious();
    QByteArray flac = fixtures::eventFile({});
    // This signature is refused without a message; any other unknown one is refused with a message
    // quoting the bytes.
    flac.replace(0, 8, "fLaCxxxx");
    graph::ReadResult r = read(flac);
    EXPECT_EQ(r.outcome, ReadOutcome::refused);
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_EQ(eventData, previous_);

    QByteArray lower = fixtures::eventFile({});
    // Only the case of the letters differs, so the signature must be compared case-sensitively.
    lower.replace(0, 8, "Tellurix");
    r = read(lower);
    EXPECT_EQ(r.outcome, ReadOutcome::refused);
    EXPECT_TRUE(r.reported);
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text, "bad filetype: Tellurix");
    EXPECT_EQ(eventData, previous_);
}

// The checks run in layers. A wrong or short signature is refused as an unknown type; after that a
// broken header, offset or count fails with a numbered error. In both cases exactly one message
// appears and the earlier event stays equal in every compared field.
TEST_F(EventFileRead, HostileFilesFailCleanlyAndKeepThePreviousEvent)
{
    const QByteArray good = fixtures::eventFile({});
    auto with = [&](auto change) {
        QByteArray f = good;
        change(f);
        return f;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;  // empty: refused as an unknown file type
    };
    const QString pastEnd = "readdatafile 62\r\nInput past end of file";
    const QString corrupt = "readdatafile 4711\r\nfile corrupt";
    // The default file has 170 header bytes, 32 sample bytes and 410 text bytes. Cutting at 170 +
    // 20 stops inside the third frame, and a text offset of size - 409 leaves the block one byte
    // short. A count of 2^31 - 1 would need about 17 GB, so the size must be worked out in more
    // than 32 bits. Event id 40000 overflows although its remainder by 9999 is only 4: the range
    // check comes before the remainder.
    const Case cases[] = {
        {"empty", QByteArray(), "bad filetype: "},
        {"7 bytes", QByteArray("TELLURI"), "bad filetype: TELLURI"},
        {"8 bytes", QByteArray("TELLURIX"), pastEnd},
        {"truncated header", good.left(120), pastEnd},
        {"header only", good.left(170), pastEnd},
        {"truncated samples", good.left(170 + 20), pastEnd},
        {"text block cut short", good.left(good.size() - 1), pastEnd},
        {"data offset past the end", with([](QByteArray& f) { fixtures::putI32(f, 158, 1 << 30); }), pastEnd},
        {"negative data offset", with([](QByteArray& f) { fixtures::putI32(f, 158, -8); }), pastEnd},
        {"text offset past the end", with([](QByteArray& f) { fixtures::putI32(f, 162, f.size() - 409); }), pastEnd},
        {"negative text offset", with([](QByteArray& f) { fixtures::putI32(f, 162, -1); }), pastEnd},
        {"count 2^31 - 1", with([](QByteArray& f) { fixtures::putI32(f, 166, 0x7FFFFFFF); }), pastEnd},
        {"count -2^31", with([](QByteArray& f) { fixtures::putI32(f, 166, std::int32_t(0x80000000u)); }), corrupt},
        {"count 0", with([](QByteArray& f) { fixtures::putI32(f, 166, 0); }), corrupt},
        {"frequency 0", with([](QByteArray& f) { fixtures::putI16(f, 38, 0); }), "readdatafile 11\r\nDivision by zero"},
        {"sensor sensitivity 0", with([](QByteArray& f) { fixtures::putF32(f, 78 + 8, 0); }),
         "readdatafile 11\r\nDivision by zero"},
        {"event id beyond 16 bits", with([](QByteArray& f) { fixtures::putI32(f, 26, 40000); }),
         "readdatafile 6\r\nOverflow"},
        {"infinite scale", with([](QByteArray& f) {
             // 3e38 fits in a float, but divided by 1e-3 it gives 3e41, beyond the largest float
             // of about 3.4e38. Both fields are valid alone; their quotient overflows.
             fixtures::putF32(f, 62, 3e38f);
             fixtures::putF32(f, 78, 1e-3f);
         }),
         "readdatafile 6\r\nOverflow"},
        {"wrong signature", with([](QByteArray& f) { f[7] = 'Y'; }), "bad filetype: TELLURIY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for each case, so one case cannot hide or cause a difference in the next.
        loadPrevious();
        const graph::ReadResult r = read(c.bytes);
        EXPECT_FALSE(r.loaded());
        EXPECT_TRUE(r.reported);
        // The expected outcome follows from the message: an unknown type is refused, anything
        // later in the file is a failure.
        EXPECT_EQ(r.outcome, c.message.startsWith("bad filetype") ? ReadOutcome::refused : ReadOutcome::failed);
        ASSERT_EQ(script->messages.size(), 1);
        EXPECT_EQ(script->messages[0].text, c.message);
        EXPECT_EQ(eventData, previous_);
    }
}

TEST_F(EventFileRead, MissingFileFailsWithoutTouchingTheEvent)
{
    loadPrevious();
    const graph::ReadResult r = graph::readDatafile(path("nothing.tellurix"));
    EXPECT_EQ(r.outcome, ReadOutcome::failed);
    // Unlike the broken files above, a missing one shows no message itself; the caller gets error
    // 53 with reported false.
    EXPECT_FALSE(r.reported);
    EXPECT_EQ(r.errorNumber, 53);
    EXPECT_EQ(eventData, previous_);
}

}  // namespace
