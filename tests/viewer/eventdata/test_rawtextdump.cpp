// The raw-file text dump: the decoding steps and channel 1's samples of a four-channel raw file, refusals with
// their one message, broken files as "file corrupt", and nothing written unless the whole dump is.
#include <gtest/gtest.h>

#include "filebuilders.h"
#include "common/testhome.h"
#include "platform/atomicfile.h"
#include "platform/textcodec.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/rawtextdump.h"
#include "viewer/eventdata/readdatafile.h"

namespace {

// The bytes are passed as a view, not copied, so f must live until the call returns. The C locale
// as default keeps the expected texts independent of the machine's settings.
graph::RawFileText dump(const QByteArray& f, const QLocale& locale = QLocale::c())
{
    return graph::rawFileText({reinterpret_cast<const std::uint8_t*>(f.constData()), std::size_t(f.size())},
                              vb::RegionalNumbers(locale));
}

// Gives the number of the error thrown, or 0 if the dump came back normally, with or without a
// refusal. Exceptions of other types pass through and fail the test.
int corruptionNumber(const QByteArray& f)
{
    try {
        dump(f);
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(RawTextDump, DecodingStepsThenOneLinePerSample)
{
    // Channel 1: sensitivity word 0x2500 with range flag 1, index 0.
    const graph::RawFileText t = dump(fixtures::kind5File({}));
    // A refused file has no lines, so this must hold before lines are indexed.
    ASSERT_TRUE(t.refusal.isEmpty());
    const QStringList head = {"7500-file",
                              "sens exp = 2",
                              "sens man = 500",
                              "sens = 50",
                              "loHi = 1",
                              "scale = 1/real_sens = 0.02",
                              "regLengthIndex = 0",
                              "pretrig = 0.1",
                              "nSecPerChannel = 1",
                              "nSamplesPerChannel = 2000",
                              "frq = 2000",
                              "nSecPerChannel = 1",
                              "",
                              "time\tint\tscaled"};
    // The head has 14 lines, so sample i stands at index 14 + i.
    ASSERT_EQ(t.lines.size(), head.size() + 2000);
    EXPECT_EQ(t.lines.mid(0, head.size()), head);
    // Time starts at minus the pretrigger and grows by 1 / 2000 s per line; the last column is the
    // code times the scale, 500 * 0.02 = 10.
    EXPECT_EQ(t.lines[14], "-0.10000\t500\t10.0000");
    EXPECT_EQ(t.lines[15], "-0.09950\t-100\t-2.0000");
    EXPECT_EQ(t.lines[16], "-0.09900\t0\t0.0000");
    EXPECT_EQ(t.lines[14 + 200], "0.00000\t0\t0.0000");  // the running sum lands on the trigger
    // The 2000th sample lies 1999 steps after the start: -0.1 + 1999 * 0.0005 = 0.8995.
    EXPECT_EQ(t.lines.last(), "0.89950\t0\t0.0000");
}

TEST(RawTextDump, RangeFlagZeroMultipliesTheSensitivity)
{
    fixtures::Kind5Spec s;
    s.channels[0].loHi = 0;
    s.index = 3;
    const graph::RawFileText t = dump(fixtures::kind5File(s));
    ASSERT_TRUE(t.refusal.isEmpty());
    // Range flag 0 adds the real_sens line, which makes the head 15 lines long and moves the first
    // sample to index 15. The scale follows from the multiplied value: 1 / 500 = 0.002.
    EXPECT_EQ(t.lines.mid(4, 4), (QStringList{"loHi = 0", "real_sens = sens*10 = 500", "scale = 1/real_sens = 0.002",
                                              "regLengthIndex = 3"}));
    EXPECT_EQ(t.lines.mid(8, 5), (QStringList{"pretrig = 0.5", "nSecPerChannel = 8", "nSamplesPerChannel = 8000",
                                              "frq = 1000", "nSecPerChannel = 8"}));
    // With 8000 samples in 8 s the step is 0.001 s, and 500 * 0.002 = 1.
    EXPECT_EQ(t.lines[15], "-0.50000\t500\t1.0000");
    EXPECT_EQ(t.lines[16], "-0.49900\t-100\t-0.2000");
    EXPECT_EQ(t.lines.size(), 15 + 8000);
}

TEST(RawTextDump, NumbersInTheRegionalForm)
{
    fixtures::Kind5Spec s;
    s.index = 4;
    s.channels[0].sensWord = 0x0001;  // 1 / 10^3
    // The second code is the lowest a 16-bit sample can hold, so its sign and full size must
    // survive the scaling by 1000.
    s.frames = {{1234, 0, 0, 0}, {-32768, 0, 0, 0}};
    const graph::RawFileText t = dump(fixtures::kind5File(s), QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(t.refusal.isEmpty());
    EXPECT_EQ(t.lines[3], "sens = 0,001");
    // Thousands are grouped only in the scaled column. The scale here and the integer codes below
    // stay without separators, even in a locale that groups.
    EXPECT_EQ(t.lines[5], "scale = 1/real_sens = 1000");
    EXPECT_EQ(t.lines[7], "pretrig = 0,5");
    EXPECT_EQ(t.lines[14], "-0,50000\t1234\t1.234.000,0000");
    EXPECT_EQ(t.lines[15], "-0,49800\t-32768\t-32.768.000,0000");
}

TEST(RawTextDump, RefusedFilesGiveTheirMessage)
{
    QByteArray badIndex = fixtures::kind5File({});
    badIndex[44] = 5;
    QByteArray kind6 = fixtures::kind6File({});
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* refusal;
    };
    // The type is settled before anything else is read, so eight bytes of kind 6 are refused by
    // type and not reported as cut. The type text is taken from the start of the file with NULs
    // left out, and an empty file gives an empty one. The explicit length 4 is needed because a
    // plain literal would end at its NUL.
    const Case cases[] = {
        {"kind 6", kind6, "function not yet implemented for 7608-files"},
        {"kind 6 header alone", kind6.left(8), "function not yet implemented for 7608-files"},
        {"an event file", QByteArray("TELLURIX  ") + QByteArray(600, '\1'), "bad filetype: TELLURIX"},
        {"short and with NULs", QByteArray("AB\0D", 4), "bad filetype: ABD"},
        {"empty", QByteArray(), "bad filetype: "},
        {"registration length 5", badIndex, "readDatafile: no such reglength"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const graph::RawFileText t = dump(c.bytes);
        EXPECT_EQ(t.refusal, QString::fromLatin1(c.refusal));
        // A refusal and lines exclude each other: the caller gets a message or a dump, not both.
        EXPECT_TRUE(t.lines.isEmpty());
    }
}

TEST(RawTextDump, BrokenFilesAreCorrupt)
{
    const QByteArray k5 = fixtures::kind5File({});
    auto with = [&k5](auto change) {
        QByteArray f = k5;
        change(f);
        return f;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Each cut ends right before a field the decoder needs: the sensitivity word at 66, the range
    // flag at 74, the samples at 512. A sensitivity of 0 would make the scale 1 / 0, and
    // multiplying by 10 for range flag 0 does not help. Here it counts as corruption, 4711,
    // whereas the event reader gives 11.
    const Case cases[] = {
        {"five bytes", QByteArray("ABCD5")},
        {"cut before the sensitivity", k5.left(66)},
        {"cut before the range flag", k5.left(74)},
        {"cut before the samples", k5.left(512)},
        {"the last sample cut", k5.left(k5.size() - 1)},
        {"sensitivity with digit A", with([](QByteArray& f) { fixtures::putU16(f, 66, 0x1A00); })},
        {"sensitivity 0", with([](QByteArray& f) { fixtures::putU16(f, 66, 0x0000); })},
        {"mantissa 0, range flag 0", with([](QByteArray& f) {
             fixtures::putU16(f, 66, 0x3000);
             f[74] = 0;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(corruptionNumber(c.bytes), 4711);
    }
}

// Runs the conversion from file to file. The loaded event, the default locale and the write
// failure injector are shared by the whole process, so the fixture puts them back after each test.
class GetFileText : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        Global::globalInit();
        saved_ = eventData;
        savedLocale_ = QLocale();
        // Makes the written numbers comparable with dump(), which formats in the C locale.
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        // Also runs after a failed assertion, so an injected failure cannot leak into later tests.
        atomicfile::setFailureInjector({});
        QLocale::setDefault(savedLocale_);
        eventData = saved_;
        TestHome::TearDown();
    }
    QString convert(const QByteArray& bytes)
    {
        const QString name = path("ZEQ00567.001");
        writeFile(name, bytes);
        // The qualification is needed: inside this class the plain name means the fixture and not
        // the function.
        graph::GetFileText(name);
        return name;
    }
    QStringList messages()
    {
        QStringList texts;
        for (const auto& m : script->messages)
            texts << m.text;
        return texts;
    }
    EventData saved_;
    QLocale savedLocale_;
};

TEST_F(GetFileText, WritesTheDumpAndLeavesTheLoadedEventAlone)
{
    // The loaded event comes from a kind 6 file and group 2, so it differs clearly from the kind 5
    // file converted next. If the conversion decoded into eventData, the comparison at the end
    // would fail.
    writeFile(path("ZEQ00123.001"), fixtures::kind6File({}));
    ASSERT_TRUE(graph::readDatafile(path("ZEQ00123.001"), [](int) { return 2; }).loaded());
    const EventData before = eventData;

    convert(fixtures::kind5File({}));
    EXPECT_EQ(messages(), QStringList{"converting channel 1, (channel 2-4 not implemented yet.)"});
    const QByteArray written = readFile(graph::rawTextDumpPath());
    EXPECT_EQ(graph::rawTextDumpPath(), path("debug_ch2ascii_data.txt"));
    const graph::RawFileText expected = dump(fixtures::kind5File({}));
    // Lines are separated by CR LF and the last one is ended by it too; the text is stored in code
    // page 1252.
    EXPECT_EQ(written, textcodec::toCp1252(expected.lines.join("\r\n") + "\r\n"));
    EXPECT_TRUE(written.startsWith("7500-file\r\nsens exp = 2\r\n"));
    EXPECT_EQ(eventData, before);
}

TEST_F(GetFileText, RefusedAndBrokenFilesLeaveTheOldDump)
{
    // A known old content shows whether a failing conversion truncated, replaced or removed the
    // file.
    writeFile(graph::rawTextDumpPath(), "old dump\r\n");
    QByteArray badIndex = fixtures::kind5File({});
    badIndex[44] = 9;
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList messages;
        int error;
    };
    const QString converting = "converting channel 1, (channel 2-4 not implemented yet.)";
    // The order of the checks shows in the messages: a wrong type is refused before the converting
    // message, a bad length only after it. An error of 0 means nothing was thrown, because the
    // user has already been told; the corrupt files throw 4711 and leave the report to the caller.
    // With 600 bytes the header is complete and the samples are cut.
    const Case cases[] = {
        {"kind 6", fixtures::kind6File({}), {"function not yet implemented for 7608-files"}, 0},
        {"other", QByteArray("ABCDEFGH"), {"bad filetype: ABCDEFGH"}, 0},
        // One message for the bad length, no second report after it.
        {"bad length", badIndex, {converting, "readDatafile: no such reglength"}, 0},
        {"short", fixtures::kind5File({}).left(600), {converting}, 4711},
        {"zero sensitivity",
         [] {
             QByteArray f = fixtures::kind5File({});
             fixtures::putU16(f, 66, 0);
             return f;
         }(),
         {converting},
         4711},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the messages and the error number start fresh, so each case is judged by itself.
        script->messages.clear();
        int error = 0;
        try {
            convert(c.bytes);
        } catch (const vb::Error& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(readFile(graph::rawTextDumpPath()), "old dump\r\n");
    }
}

TEST_F(GetFileText, AFailedWriteReachesTheCallerWithItsReason)
{
    writeFile(graph::rawTextDumpPath(), "old dump\r\n");
    // Only writes to the dump's own path fail, so convert() can still write its input file.
    atomicfile::setFailureInjector([](const QString& p) { return p.endsWith("debug_ch2ascii_data.txt"); });
    try {
        convert(fixtures::kind5File({}));
        // Reached only if the conversion returned normally, which would mean the failed write was
        // swallowed.
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        // The input is intact, so the number must not be the one for a corrupt file; the
        // description has to carry the cause of the write failure.
        EXPECT_NE(e.number(), 4711);
        EXPECT_TRUE(e.description().contains("injected write failure")) << e.description().toStdString();
    }
    EXPECT_EQ(readFile(graph::rawTextDumpPath()), "old dump\r\n");
}

}  // namespace
