// The two raw instrument layouts: field decoding, the channel-group choice, and broken files.
#include <gtest/gtest.h>

#include "filebuilders.h"
#include "common/eventdatahome.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/rawfile.h"
#include "viewer/eventdata/readdatafile.h"

namespace {

using graph::ReadOutcome;

TEST(RawFields, SensitivityDecoding)
{
    // An empty sens means the word must be rejected, which is a different result from a decoded
    // sensitivity of 0.
    struct Case {
        std::uint16_t word;
        std::optional<double> sens;
    };
    // The top digit is a power of ten and the lower three are the mantissa, scaled as mantissa *
    // 10^(digit - 3): 0x2500 gives 500 / 10 = 50, 0x0123 gives 123 / 1000, and 0x9999 gives 999 *
    // 10^6. A digit above 9 in either part, as in 0x1A00 or 0x000F, gives no value.
    const Case cases[] = {
        {0x2500, 50}, {0x1200, 2}, {0x3010, 10},           {0x0123, 0.123},        {0x9999, 999e6},
        {0x0000, 0},  {0x1000, 0}, {0x1A00, std::nullopt}, {0x000F, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        const auto s = graph::sensitivityFromBcd(c.word);
        // Both sides must agree on having a value before either is dereferenced below.
        ASSERT_EQ(s.has_value(), c.sens.has_value());
        if (s) {
            EXPECT_DOUBLE_EQ(*s, *c.sens);
        }
    }
    EXPECT_EQ(graph::bcdValue(0x1234), 1234);
}

TEST(RawFields, ZeroOffset)
{
    // Expands runs of {count, value} into the 16 words of a zero block. The counts must not add up
    // to more than 16, because k indexes the array unchecked; words not covered stay 0.
    auto offset = [](std::initializer_list<std::pair<int, int>> runs) {
        std::array<std::int16_t, 16> z{};
        int k = 0;
        for (auto [count, value] : runs)
            for (int i = 0; i < count; ++i)
                z[std::size_t(k++)] = std::int16_t(value);
        return graph::zeroOffset(z);
    };
    // Each word counts as its distance from 1038, and the result is the mean distance plus 1,
    // rounded half to even. Here 16 * 3 = 48, the mean is 3 and the offset 4.
    EXPECT_EQ(offset({{16, 1041}}), 4);                               // sum 48 -> 4
    // Each word adds 42: 15 of them make 630, the 16th makes 672, and a sum beyond 640 gives
    // offset 0 instead of a mean.
    EXPECT_EQ(offset({{16, 1080}}), 0);                               // passes 640 at the 16th value
    EXPECT_EQ(offset({{8, 1040}, {8, 1041}}), 4);                     // 3.5 -> 4
    EXPECT_EQ(offset({{8, 1039}, {8, 1040}}), 2);                     // 2.5 -> 2
    EXPECT_EQ(offset({{16, 1000}}), int(std::nearbyint(-38 + 1.0)));  // the walk only stops upwards
}

TEST(RawFields, SerialFromFileName)
{
    // The serial is the three digits just before the extension, so 12345 gives 345. Letters there,
    // or a name too short to hold them, must throw instead of giving some number.
    EXPECT_EQ(graph::serialFromFileName("/data/ZEQ00123.001"), 123);
    EXPECT_EQ(graph::serialFromFileName("ZEQ12345.ABC"), 345);
    EXPECT_THROW(graph::serialFromFileName("/data/ZEQ0ABC.001"), vb::Error);
    EXPECT_THROW(graph::serialFromFileName("a.b"), vb::Error);
}

class RawFileRead : public EventDataHome {
protected:
    // Without a chooser the overload with one argument is called, so the reader's own default
    // choice is exercised as well.
    graph::ReadResult read(const QByteArray& bytes, const QString& name, graph::ChannelGroupChooser chooser = {})
    {
        writeFile(path(name), bytes);
        return chooser ? graph::readDatafile(path(name), chooser) : graph::readDatafile(path(name));
    }
    void loadPrevious()
    {
        ASSERT_TRUE(read(fixtures::kind5File({}), "ZEQ00567.001").loaded());
        // The file itself gives 500 here. The hand-set 123 makes the event differ from anything a
        // read of these bytes produces, so a failed read that touched the event shows up in the
        // comparison with previous_.
        eventData.chInfo[1].sens = 123;
        previous_ = eventData;
        // Tests that follow count messages, so they must start from an empty list.
        script->messages.clear();
    }
    EventData previous_;
};

TEST_F(RawFileRead, Kind5)
{
    // Starts from the other group, so the 1 expected below can only come from the read.
    eventData.channelGroup = 2;
    const graph::ReadResult r = read(fixtures::kind5File({}), "ZEQ00567.001");
    ASSERT_TRUE(r.loaded());
    EXPECT_FALSE(r.userInfo);
    EXPECT_TRUE(script->messages.isEmpty());
    const EventData& ev = eventData;
    EXPECT_EQ(ev.fileType, 5);
    EXPECT_EQ(ev.channelGroup, 1);
    EXPECT_EQ(ev.eventDateTime, (std::array<std::uint8_t, 8>{20, 9, 4, 0, 1, 8, 5, 9}));
    EXPECT_EQ(ev.eventNo, 1234);
    EXPECT_EQ(ev.serialNo, 567);
    EXPECT_EQ(ev.nSamplesPerChannel, 2000);
    EXPECT_DOUBLE_EQ(ev.frq, 2000);
    EXPECT_DOUBLE_EQ(ev.pretrig, 0.1);
    EXPECT_DOUBLE_EQ(ev.dt, 1.0 / 2000);
    EXPECT_EQ(ev.nSecPerChannelIndex, 0);
    // 0x2500 with range flag 1 -> 50, with range flag 0 -> 500; 0x3010 -> 10.
    EXPECT_DOUBLE_EQ(ev.chInfo[0].sens, 50);
    EXPECT_DOUBLE_EQ(ev.chInfo[1].sens, 500);
    EXPECT_DOUBLE_EQ(ev.chInfo[3].sens, 10);
    EXPECT_EQ(ev.chInfo[1].loHi, 0);
    EXPECT_DOUBLE_EQ(ev.chInfo[0].threshold, 2);
    EXPECT_DOUBLE_EQ(ev.chInfo[3].threshold, 5);
    EXPECT_EQ(ev.chInfo[3].unit, 6);
    EXPECT_EQ(ev.chInfo[3].intUnit, 16);
    EXPECT_EQ(ev.chInfo[2].unit, 19);  // no sensor
    EXPECT_TRUE(ev.channelOff[2]);
    EXPECT_EQ(ev.sample(0, 0), 10.0f);
    EXPECT_EQ(ev.sample(1, 1), 2.0f);
    // A channel without a sensor is still decoded and scaled: code 7 at sensitivity 50.
    EXPECT_EQ(ev.sample(2, 0), float(7 / 50.0));
    EXPECT_EQ(ev.sample(3, 0), -25.0f);
    EXPECT_EQ(ev.sample(3, 1), 10.0f);
    EXPECT_EQ(ev.sample(0, 1999), 0.0f);
}

TEST_F(RawFileRead, Kind5UnitAndSensorBytesOutsideTheTables)
{
    // A unit byte outside the table falls back to 19, the unit of a channel without a sensor,
    // while an unknown sensor kind is kept and shown as its number. Index 4 stands for 16 seconds
    // in 8000 samples, a step of 0.002 s.
    fixtures::Kind5Spec s;
    s.channels[0].unit = 200;
    s.channels[1].kind = 9;
    s.index = 4;
    ASSERT_TRUE(read(fixtures::kind5File(s), "ZEQ00567.001").loaded());
    EXPECT_EQ(eventData.chInfo[0].unit, 19);
    EXPECT_EQ(eventData.chInfo[1].sensorKind, 9);
    EXPECT_EQ(Global::sensorKindText(eventData.chInfo[1].sensorKind), "9");
    EXPECT_EQ(eventData.nSamplesPerChannel, 8000);
    EXPECT_DOUBLE_EQ(eventData.dt, 16.0 / 8000);
}

TEST_F(RawFileRead, Kind6ChannelGroupsComeFromTheChooser)
{
    const fixtures::Kind6Spec s;
    const QByteArray file = fixtures::kind6File(s);
    for (const int group : {1, 2}) {
        SCOPED_TRACE(group);
        int asked = 0;
        // The group in force is the opposite of the one to be chosen (3 - 1 = 2, 3 - 2 = 1). This
        // shows that the chooser is handed the old group and that its answer replaces it.
        eventData.channelGroup = 3 - group;
        const graph::ReadResult r = read(file, "ZEQ00123.001", [&](int current) {
            ++asked;
            EXPECT_EQ(current, 3 - group);
            return group;
        });
        ASSERT_TRUE(r.loaded());
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(script->busy());
        const EventData& ev = eventData;
        EXPECT_EQ(ev.fileType, 6);
        EXPECT_EQ(ev.channelGroup, group);
        EXPECT_EQ(ev.serialNo, 123);
        EXPECT_EQ(ev.eventNo, 42);
        EXPECT_EQ(ev.nSamplesPerChannel, 5000);
        EXPECT_DOUBLE_EQ(ev.pretrig, 0.2);
        // Group 1: 0x1200 -> 2, range flag 0 doubles it. Group 2: 0x2500 -> 50, range flag 1 divides by 5.
        const double sens = group == 1 ? 4 : 10;
        for (int ch = 0; ch < 4; ++ch) {
            // The event has four channels and the file eight: channel 0 of group 2 is file channel
            // 4.
            const int j = 4 * (group - 1) + ch;
            EXPECT_DOUBLE_EQ(ev.chInfo[ch].sens, sens);
            // The same raw threshold gives 100 in group 1 and 40 in group 2, because it is divided
            // by the final sensitivity, after the range flag is applied.
            EXPECT_DOUBLE_EQ(ev.chInfo[ch].threshold, 400 / sens);
            EXPECT_EQ(ev.chInfo[ch].unit, 2);
            // Zero offset 4 from the 1041 blocks.
            for (const int i : {0, 1, 2, 4999})
                EXPECT_EQ(ev.sample(ch, i), float(((fixtures::kind6Code(s, j, i) - 1038) - 4) / sens))
                    << ch << " " << i;
        }
    }
}

TEST_F(RawFileRead, Kind6ChooserClosedKeepsGroupAndDefaultChooser)
{
    const QByteArray file = fixtures::kind6File({});
    eventData.channelGroup = 2;
    ASSERT_TRUE(read(file, "ZEQ00123.001", [](int current) { return current; }).loaded());
    EXPECT_EQ(eventData.channelGroup, 2);
    // Only 1 and 2 are groups; any other answer must not reach the event or the choice of data
    // block.
    ASSERT_TRUE(read(file, "ZEQ00123.001", [](int) { return 7; }).loaded());  // nonsense: keep
    EXPECT_EQ(eventData.channelGroup, 2);
    eventData.channelGroup = 1;
    ASSERT_TRUE(read(file, "ZEQ00123.001").loaded());
    EXPECT_EQ(eventData.channelGroup, 1);
}

TEST_F(RawFileRead, Kind6DataStartCountsActiveChannels)
{
    // Index 1, all eight active: channels 1-4 start at offset 512 + 8 * 2048, blocks of 20480 bytes.
    fixtures::Kind6Spec s;
    s.index = 1;
    QByteArray f = fixtures::kind6File(s);
    // A reader that kept the block size of index 0, or miscounted the zero blocks, would land on
    // another sample and miss this value.
    fixtures::putI16(f, 512 + 8 * 2048 + 2 * 20480, 1038 + 4 + 8);  // channel 2, sample 0
    ASSERT_TRUE(read(f, "ZEQ00123.001", [](int) { return 1; }).loaded());
    EXPECT_EQ(eventData.sample(2, 0), 2.0f);  // ((1050 - 1038) - 4) / 4
}

TEST_F(RawFileRead, Kind6GroupTwoWithTwoActiveChannels)
{
    // Index 0, channels 5-8, only channels 1 and 5 active: data start 512 + 2 * 2048 + 4 * 10240 = 45568.
    fixtures::Kind6Spec s;
    // Zero blocks exist only for active channels, but sample blocks are counted for all of
    // channels 1-4, active or not. That is why the start has 2 * 2048 but 4 * 10240.
    s.kinds = {1, 0, 0, 0, 1, 0, 0, 0};
    QByteArray f = fixtures::kind6File(s);
    // Channel 5 must have all its 5000 two-byte samples in the file; otherwise the read would fail
    // for length and the patch below could fall outside the array.
    ASSERT_GE(f.size(), 45568 + 2 * 5000);
    fixtures::putI16(f, 45568, 2000);
    ASSERT_TRUE(read(f, "ZEQ00123.001", [](int) { return 2; }).loaded());
    EXPECT_FALSE(eventData.channelOff[0]);
    EXPECT_TRUE(eventData.channelOff[1]);
    EXPECT_EQ(eventData.chInfo[1].unit, 19);
    // Channel 5's zero block at 8704 lies inside the sample data here; whatever it holds, sample 0 is
    // (2000 - 1038 - offset) / 10.
    EXPECT_GT(eventData.sample(0, 0), 90.0f);
    EXPECT_LT(eventData.sample(0, 0), 96.3f);
}

TEST_F(RawFileRead, BadRegistrationLengthShowsOneMessage)
{
    loadPrevious();
    QByteArray f = fixtures::kind5File({});
    // Byte 44 is the registration length index, and 5 is the first value past the valid ones. This
    // failure shows its own message, so reported is set and the loader need not add another.
    f[44] = 5;
    const graph::ReadResult r = read(f, "ZEQ00567.002");
    EXPECT_EQ(r.outcome, ReadOutcome::failed);
    EXPECT_TRUE(r.reported);
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text, "readDatafile: no such nSecPerChannelIndex");
    EXPECT_EQ(eventData, previous_);
}

TEST_F(RawFileRead, HostileFilesFailForTheLoaderAndKeepThePreviousEvent)
{
    const QByteArray k5 = fixtures::kind5File({});
    const QByteArray k6 = fixtures::kind6File({});
    // Takes the file by value, so each change is made to a copy and k5 and k6 stay intact for the
    // other cases.
    auto with = [](QByteArray f, auto change) {
        change(f);
        return f;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* name;
        int error;
    };
    // The cuts are as tight as possible: one byte short of the last kind 5 sample, and one byte
    // short of the 5000th sample of the fourth channel in kind 6. Error numbers other than 4711
    // are kept apart on purpose: 11 for a zero sensitivity, 6 for the overflow, 13 for the name.
    const Case cases[] = {
        {"7 bytes of kind 5", QByteArray("ABCD5XY"), "ZEQ00567.001", 4711},
        {"kind 5 header cut", k5.left(100), "ZEQ00567.001", 4711},
        {"kind 5 samples cut", k5.left(k5.size() - 1), "ZEQ00567.001", 4711},
        {"kind 5 sensitivity with digit A", with(k5, [](QByteArray& f) { fixtures::putU16(f, 66, 0x1A00); }),
         "ZEQ00567.001", 4711},
        {"kind 5 sensitivity 0", with(k5, [](QByteArray& f) { fixtures::putU16(f, 66 + 12, 0x1000); }), "ZEQ00567.001",
         11},
        {"kind 5 date byte with digit F", with(k5, [](QByteArray& f) { f[34] = char(0x1F); }), "ZEQ00567.001", 4711},
        {"kind 6 samples cut", k6.left(512 + 8 * 2048 + 3 * 10240 + 2 * 5000 - 1), "ZEQ00123.001", 4711},
        {"kind 6 header only", k6.left(512), "ZEQ00123.001", 4711},
        {"kind 6 threshold overflow", with(k6, [](QByteArray& f) { fixtures::putI16(f, 68, 8192); }), "ZEQ00123.001",
         6},
        {"kind 6 name without serial", k6, "ZEQ00ABC.001", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloaded for every case, so damage done by one case cannot hide or cause a failure in
        // the next.
        loadPrevious();
        const graph::ReadResult r = read(c.bytes, c.name, [](int) { return 1; });
        EXPECT_EQ(r.outcome, ReadOutcome::failed);
        EXPECT_FALSE(r.reported);  // the loader says "file corrupt"
        EXPECT_EQ(r.errorNumber, c.error);
        EXPECT_TRUE(script->messages.isEmpty());
        EXPECT_EQ(eventData, previous_);
    }
}

}  // namespace
