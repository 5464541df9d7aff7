// The ASCII export of an event file: the exact text of a small event against a committed copy, the sample
// count rules, the user's decimal separator, the proposed name, and every way it refuses, which leaves the
// disk as it was.
#include "comm/transfer/asciiexport.h"
#include "comm/transfer/eventformat/file_operations.h"
#include "platform/atomicfile.h"
#include "platform/binaryfields.h"
#include "platform/qtprint.h"
#include "platform/vb.h"
#include "savedlistfixture.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// The path starts at the source folder given at build time, so the golden copy is found whatever
// the working directory of the test run.
const QString goldenFile = QStringLiteral(TELLURIX_SOURCE_DIR "/tests/comm/transfer/golden/ascii-export.txt");

// The field is cleared first, so a short text is followed by NULs, and a text of N bytes or more
// fills it with no terminator. Bytes beyond N are dropped without an error.
template <std::size_t N>
void setText(std::array<char, N>& field, const char* bytes, std::size_t size)
{
    field.fill('\0');
    std::memcpy(field.data(), bytes, std::min(size, N));
}

// M counts the terminator the compiler adds, so M - 1 is every byte written in the literal. The
// client text below is 29 characters and a written NUL: M is 31 and 30 bytes are copied.
template <std::size_t N, std::size_t M>
void setText(std::array<char, N>& field, const char (&bytes)[M])
{
    setText(field, bytes, M - 1);  // the literal's own NULs count, its terminator not
}

// Three samples per channel with a value of every sign in every number form, the micro unit, and texts that
// end at a NUL, fill their field, hold "~", or carry Windows-1252 letters.
EventHeader goldenHeader()
{
    EventHeader h = fixtures::sampleHeader(3);
    h.eventId = 12;
    h.channelStd = {0, 1, 3, 4};
    h.dataUnit = {2, 0, 2, 6};  // mm/s, µm, mm/s, Pa
    // A code becomes a value as code x channel sensitivity / sensor sensitivity. These two lines
    // give the factors 0.025, 0.025, 0.5 and 0.03, so the peak codes 1000, -2000, 0 and 32767
    // become 25, -50, 0 and 983.01.
    h.channelSensitivity = {0.5f, 0.25f, 1.0f, 1.5f};
    h.sensorSensitivity = {20.0f, 10.0f, 2.0f, 50.0f};
    h.peakCodes = {1000, -2000, 0, 32767};
    // Printed as they stand, without the factors above.
    h.threshold = {0.5f, 0.0f, -3.0f, 100.0f};
    setText(h.userInfo.client, "NUL in the 30th byte, cut off\0");  // 29 characters and the NUL
    setText(h.userInfo.operation, "Operation ~ keeps its tilde");
    setText(h.userInfo.location, "A site that fills the field   ");  // 30 characters, no NUL
    // The hex escape ends at the "l" because that is no hex digit. A letter from a to f in its
    // place would be read as part of the escape.
    setText(h.userInfo.operator_, "M\xFCller");
    setText(h.userInfo.company, "Tellurix AB");
    // The bytes after the NUL are really stored in the field, so an export that reads on past the
    // NUL would show them.
    setText(h.userInfo.supplement, "cut here\0old bytes");
    // Two tildes stand before the NUL and give two line breaks; those after it must give none.
    setText(h.userInfo.free, "First line~second line~\0left~over~from an old text");
    return h;
}

// The codes are interleaved, one value for each of the four channels per sample, so each group of
// four is one row of the export. The first group, 0, 1, -32768, 32767, reads 0, 0.025, -16384,
// 983.01.
const std::vector<std::int16_t> goldenCodes{0, 1, -32768, 32767, -1, 2, 100, -5, 12345, -32768, 1, 0};

// An event file's bytes as the layout puts them, for files the writer refuses to make.
QByteArray eventBytes(const EventHeader& h, const std::vector<std::int16_t>& codes)
{
    // The count in the header is not compared with the number of codes, so a header can claim more
    // or fewer samples than follow it.
    std::string bytes = eventfile::packHeader(h);
    for (std::int16_t c : codes)
        binaryfields::putI16le(bytes, c);
    bytes += eventfile::packUserInfo(h.userInfo);
    return QByteArray::fromStdString(bytes);
}

// Splits an export into lines without their ends. A lone CR or LF stays inside its line, where a
// comparison will show it. An empty text passes the check below and gives an empty list.
QStringList exportLines(const QByteArray& text)
{
    // A text that ends in CR LF splits into one empty piece after the last separator; that piece
    // is taken off and checked.
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()) << "every line ends in CR LF";
    return lines;
}

// Sets the default locale for a scope.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(previous_); }

private:
    // Members are initialised before the constructor's body runs, so this holds the default as it
    // was before the change. Nested scopes must end in reverse order, as local objects do, for the
    // first default to come back.
    QLocale previous_;
};

}  // namespace

class AsciiExport : public SavedListHome {
protected:
    void TearDown() override
    {
        atomicfile::setFailureInjector({});
        SavedListHome::TearDown();
    }

    QString writeGolden(const QString& name = QStringLiteral("117_0012.tellurix"))
    {
        const QString file = data.filePath(name);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a QString.
        EXPECT_EQ(File_operations::writeEventFile(goldenHeader(), goldenCodes, file), 1);
        return file;
    }

    // Lists the data folder and selects the row of `file`.
    void select(const QString& file)
    {
        // The folder is set before the refresh, and the file must already be in it to get a row. A
        // list row is not an index into SavedFilePaths; list_index translates it.
        list->set_dir_path(data.path());
        list->refresh_file_list();
        for (int row = 0; row < panel.controls.file_event_list->count(); ++row)
            if (list->SavedFilePaths[std::size_t(list->db.list_index(row))] == file)
                panel.controls.file_event_list->setCurrentRow(row);
        // A failure here leaves only this helper, and the calling test goes on. The check matters
        // because click() on a disabled button does nothing, so a later export would be skipped
        // silently.
        ASSERT_TRUE(panel.controls.ascii_butt->isEnabled());
    }

    // A click on the export button with the save dialog answered by `target` (empty: Cancel).
    void exportTo(const QString& target)
    {
        // The script answers the dialog from this list, so it must be filled before the click.
        script->files = target.isEmpty() ? QStringList() : QStringList{target};
        panel.controls.ascii_butt->click();
    }

    QStringList messages()
    {
        QStringList texts;
        for (const ui::Message& m : script->messages)
            texts << m.text;
        return texts;
    }

    // Set before SetUp runs and kept until the fixture is destroyed, so the expected decimal
    // points do not depend on the machine's own locale.
    ScopedLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

TEST_F(AsciiExport, ASmallEventGivesTheCommittedTextByteForByte)
{
    const QString event = writeGolden();
    select(event);
    const QString target = data.filePath("export.txt");
    exportTo(target);
    EXPECT_TRUE(script->messages.isEmpty()) << messages().join('\n').toStdString();

    const QByteArray text = readFile(target);
    // When a screenshot folder is set, the export is also kept there. This comes before the
    // comparison, so the text is at hand when the comparison fails.
    if (const QString folder = screenshotFolder(); !folder.isEmpty())
        atomicfile::write(folder + "/ascii-export.txt", text);
    const QByteArray golden = readFile(goldenFile);
    // An empty golden copy would equal an empty export, so it ends the test here.
    ASSERT_FALSE(golden.isEmpty()) << goldenFile.toStdString();
    EXPECT_EQ(text.toStdString(), golden.toStdString());

    // What the copy shows, spelled out where a slip is easy to miss.
    const QStringList lines = exportLines(text);
    // 38 header and text lines, 2 more from the free text, then two tables of 3 lines each, each
    // with three lines ahead of it: 52 in all.
    EXPECT_EQ(lines.size(), 38 + 2 + 6 + 2 * 3) << "each of the free text's two line breaks adds a line";
    EXPECT_EQ(lines[8], "Temperature [C]:\t21.5");
    EXPECT_EQ(lines[22], QString("Data unit ch V,L,T,Mic:\tmm/s\t") + QChar(0xB5) + "m\tmm/s\tPa");
    // Numbers carry a leading space or a minus sign, and a trailing space.
    EXPECT_EQ(lines[27], "Peak ch V,L,T,Mic [data units]:\t 25 \t-50 \t 0 \t 983.01 ");
    EXPECT_EQ(lines[29], "Threshold ch V,L,T,Mic  [UNIT ???? data or presentation]:\t 0.5 \t 0 \t-3 \t 100 ");
    EXPECT_EQ(lines[30], "Extrainfo client: \tNUL in the 30th byte, cut off");
    EXPECT_EQ(lines[33], QString("Extrainfo operator: \tM") + QChar(0xFC) + "ller");
    EXPECT_EQ(lines[36], "Extrainfo Supplement: \tcut here");
    EXPECT_EQ(lines[37], "Extrainfo Free: \tFirst line");
    EXPECT_EQ(lines[38], "second line");
    EXPECT_EQ(lines[39], "") << "the tilde at the free text's end, and nothing after its NUL";
    // The free text moves everything after it down by two, so the first row is at 38 + 2 + 3 = 43.
    EXPECT_EQ(lines[43], " 0 \t 0.025 \t-16384 \t 983.01 ");
}

TEST_F(AsciiExport, SampleCountsAndTexts)
{
    // No samples (the writer makes no such file): the 38 header and text lines only; a fresh transfer's texts
    // are all NUL, so each text line is its label and a TAB.
    EventHeader empty = fixtures::sampleHeader(0);
    empty.channelStd = {0, 0, 0, 0};
    const QString none = data.filePath("none.tellurix");
    writeFile(none, eventBytes(empty, {}));
    ASSERT_EQ(asciiexport::exportEventFile(none, data.filePath("none.txt"), host.names), QString());
    const QStringList lines = exportLines(readFile(data.filePath("none.txt")));
    ASSERT_EQ(lines.size(), 38);
    // The two spaces that pad the ID to ten characters are kept.
    EXPECT_EQ(lines[0], "FILE ID:\tTELLURIX  ");
    EXPECT_EQ(lines[1], "File format version:\t1.1");
    EXPECT_EQ(lines[30], "Extrainfo client: \t");
    EXPECT_EQ(lines[37], "Extrainfo Free: \t");

    // Format 1.0 takes the count from frequency times length (here 2 x 1) and not from the header's count.
    EventHeader old = fixtures::sampleHeader(2);
    old.channelStd = {0, 0, 0, 0};
    old.fileFormat = {1, 0};
    old.sampleFrequency = 2;
    old.sampleDuration = 1;
    // Were this count used, 7 samples would need 56 bytes where only 16 are written.
    old.samplesPerChannel = 7;
    const QString oldFile = data.filePath("old.tellurix");
    writeFile(oldFile, eventBytes(old, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(asciiexport::exportEventFile(oldFile, data.filePath("old.txt"), host.names), QString());
    const QStringList oldLines = exportLines(readFile(data.filePath("old.txt")));
    ASSERT_EQ(oldLines.size(), 38 + 6 + 2 * 2);
    EXPECT_EQ(oldLines[1], "File format version:\t1.0");
    // The last table holds the raw codes, without the padding the scaled values have.
    EXPECT_EQ(oldLines.mid(oldLines.size() - 2), QStringList({"1\t2\t3\t4", "5\t6\t7\t8"}));
}

TEST_F(AsciiExport, NumbersTakeTheUsersDecimalSeparator)
{
    const QString event = writeGolden();
    // Lies inside the fixture's English locale and ends first, at the end of the test body. The
    // event file is written before it.
    ScopedLocale swedish{QLocale(QLocale::Swedish, QLocale::Sweden)};
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    ASSERT_EQ(asciiexport::exportEventFile(event, data.filePath("comma.txt"), host.names), QString());
    const QStringList lines = exportLines(readFile(data.filePath("comma.txt")));
    EXPECT_EQ(lines[1], "File format version:\t1.1") << "a version, not a number";
    EXPECT_EQ(lines[8], "Temperature [C]:\t21,5");
    EXPECT_EQ(lines[24], "Channel sens [mV/code] ch V,L,T,Mic:\t 0,5 \t 0,25 \t 1 \t 1,5 ");
    EXPECT_EQ(lines[43], " 0 \t 0,025 \t-16384 \t 983,01 ");
    // The second sample, codes -1, 2, 100 and -5, times 0.025, 0.025, 0.5 and 0.03.
    EXPECT_EQ(lines[44], "-0,025 \t 0,05 \t 50 \t-0,15 ");
}

// The sample table is written without the general helper, for speed: every value must still read as the
// helper writes it, in plain and in exponent notation.
TEST_F(AsciiExport, SampleValuesReadAsThePrintStatementWritesThem)
{
    const int n = 4000;
    EventHeader h = fixtures::sampleHeader(n);
    h.channelStd = {0, 0, 0, 0};
    // With the next line this gives factors of about 0.04, 3.3e-10, 7.8e10 and -0.33, so tiny,
    // huge and ordinary values all occur.
    h.channelSensitivity = {0.3f, 1e-9f, 7.0e8f, 1.0f};
    h.sensorSensitivity = {7.1f, 3.0f, 0.009f, -3.0f};
    std::vector<std::int16_t> codes(4 * n);
    // A fixed seed gives the same codes in every run, so a failure can be repeated. The upper
    // bound below is exclusive, which makes the range exactly that of a 16-bit code.
    QRandomGenerator random(2024);
    for (std::int16_t& c : codes)
        c = std::int16_t(random.bounded(-32768, 32768));
    codes[0] = 0;  // zero, with a negative factor on the last channel: " 0 ", never "-0"
    // 0 x 1 / -3 is minus zero in floating point.
    codes[3] = 0;
    const QString event = data.filePath("many.tellurix");
    ASSERT_EQ(File_operations::writeEventFile(h, codes, event), 1);
    ASSERT_EQ(asciiexport::exportEventFile(event, data.filePath("many.txt"), host.names), QString());

    const QStringList lines = exportLines(readFile(data.filePath("many.txt")));
    ASSERT_EQ(lines.size(), 38 + 6 + 2 * n);
    int exponents = 0;
    for (int i = 0; i < n; ++i) {
        const QStringList values = lines[41 + i].split('\t');
        ASSERT_EQ(values.size(), 4);
        for (int c = 0; c < 4; ++c) {
            // Multiplied first and then divided, all in double. A factor worked out beforehand can
            // round differently in the last digit, and the texts are compared exactly.
            const double v = double(codes[std::size_t(4 * i + c)]) * double(h.channelSensitivity[std::size_t(c)]) /
                             double(h.sensorSensitivity[std::size_t(c)]);
            ASSERT_EQ(values[c], vb::printNumber(v)) << "sample " << i << " channel " << c;
            exponents += values[c].contains('E');
        }
    }
    // Channel 1 alone can give at most n exponents, so passing takes some from another channel
    // too.
    EXPECT_GT(exponents, n) << "both notations were tried";
}

TEST(AsciiExportName, TheEventExtensionBecomesTxt)
{
    // The extension is matched in any case and replaced; another extension stays and gets .txt
    // added. A name that is nothing but the extension is kept whole.
    const struct {
        const char* event;
        const char* proposed;
    } cases[] = {
        {"/data/117/117_0012.tellurix", "/data/117/117_0012.txt"},
        {"/data/117/117_0012.TELLURIX", "/data/117/117_0012.txt"},
        {"/data/117/117_0012.dat", "/data/117/117_0012.dat.txt"},
        {"/data/a.tel", "/data/a.tel.txt"},  // shorter than the extension
        {".tellurix", ".tellurix.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(asciiexport::proposedName(c.event), c.proposed) << c.event;
}

TEST_F(AsciiExport, TheSaveDialogProposesTheNameAndCancelWritesNothing)
{
    const QString event = writeGolden("117_0012.TELLURIX");
    select(event);
    exportTo({});
    ASSERT_EQ(script->fileDialogs.size(), 1);
    const ui::FileDialog& dialog = script->fileDialogs[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.caption, "Convert tellurix file to:");
    // Despite its name, this field carries the full proposed path, file name included.
    EXPECT_EQ(dialog.folder, data.filePath("117_0012.txt"));
    EXPECT_EQ(dialog.filter, "Ascii File (*.txt);;All Files (*)");
    EXPECT_EQ(fixtures::entries(data.path()), QStringList{"117_0012.TELLURIX"});
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(AsciiExport, NothingHappensWhileBusyWithoutARowOrWithoutTheFile)
{
    const QString event = writeGolden();
    select(event);
    const QString target = data.filePath("export.txt");
    // The order matters: the last case deletes the event file, which the others need. The first
    // two are undone by the loop, which selects row 0 again and clears busy.
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"busy", [&] { host.busy = true; }},
        {"no row", [&] { panel.controls.file_event_list->setCurrentRow(-1); }},
        {"file gone", [&] { QFile::remove(event); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel.controls.file_event_list->setCurrentRow(0);
        c.arrange();
        list->ascii_butt_Click();  // the button itself may be disabled by then
        EXPECT_TRUE(script->fileDialogs.isEmpty());
        EXPECT_TRUE(script->messages.isEmpty());
        EXPECT_FALSE(QFile::exists(target));
        host.busy = false;
    }
}

// A file changed since the list was made: each fault stops the export with its description, and nothing is
// written, neither a new file nor over an existing one.
TEST_F(AsciiExport, ABrokenEventFileGivesConvertErrorAndNoFile)
{
    const QString event = writeGolden();
    select(event);
    const QByteArray good = readFile(event);
    const QString existing = data.filePath("existing.txt");
    writeFile(existing, "an older export\r\n");
    const QString fresh = data.filePath("fresh.txt");

    // Changes the header only; the samples and texts stay those of the golden event, so each case
    // has a single fault.
    const auto headerWith = [](const std::function<void(EventHeader&)>& change) {
        EventHeader h = goldenHeader();
        change(h);
        return eventBytes(h, goldenCodes);
    };
    // The descriptions are Visual Basic's run-time error texts. The first cut leaves 170 + 24 - 1
    // bytes, one short of the last sample. For "4n beyond 32 bits", 4 x 0x20000000 is 2147483648,
    // one more than a signed 32-bit number holds.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* description;
    } cases[] = {
        {"unit code 20", headerWith([](EventHeader& h) { h.dataUnit[3] = 20; }), "Subscript out of range"},
        {"kind code 5", headerWith([](EventHeader& h) { h.channelSetup[0] = 5; }), "Subscript out of range"},
        {"standard code 5", headerWith([](EventHeader& h) { h.channelStd[2] = 5; }), "Subscript out of range"},
        {"presentation unit 255", headerWith([](EventHeader& h) { h.presentationUnit[1] = 255; }),
         "Subscript out of range"},
        {"sensor sensitivity 0", headerWith([](EventHeader& h) { h.sensorSensitivity[2] = 0; }), "Division by zero"},
        {"samples cut short", good.left(170 + 8 * 3 - 1), "Input past end of file"},
        {"texts cut short", good.left(good.size() - 1), "Input past end of file"},
        {"header cut short", good.left(100), "Input past end of file"},
        {"n past the end", headerWith([](EventHeader& h) { h.samplesPerChannel = 100; }), "Input past end of file"},
        {"texts past the end", headerWith([](EventHeader& h) { h.userInfoOffset += 1; }), "Input past end of file"},
        {"texts before the start", headerWith([](EventHeader& h) { h.userInfoOffset = -1; }), "Bad record number"},
        {"negative n", headerWith([](EventHeader& h) { h.samplesPerChannel = -1; }), "Subscript out of range"},
        {"4n beyond 32 bits", headerWith([](EventHeader& h) { h.samplesPerChannel = 0x20000000; }), "Overflow"},
        {"format 1.0, frequency x length negative", headerWith([](EventHeader& h) {
             // Only format 1.0 multiplies frequency by length, so the negative frequency needs
             // this format to reach the count.
             h.fileFormat = {1, 0};
             h.sampleFrequency = -4;
         }),
         "Subscript out of range"},
        {"an infinite sensitivity",
         headerWith([](EventHeader& h) { h.channelSensitivity[0] = std::numeric_limits<float>::infinity(); }),
         "Overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewrites the file under the selected row without refreshing the list, so the click still
        // leads to this path.
        writeFile(event, c.bytes);
        // The fresh target shows that no file is created, the existing one that an older export
        // survives.
        for (const QString& target : {fresh, existing}) {
            script->messages.clear();
            exportTo(target);
            EXPECT_EQ(messages(), QStringList{QString("Convert error ") + c.description});
            ASSERT_EQ(script->messages.size(), 1);
            EXPECT_EQ(script->messages[0].buttons, ui::Buttons::Ok);
        }
        EXPECT_EQ(readFile(existing), "an older export\r\n");
        // The whole folder is compared, so a leftover temporary file would fail too.
        EXPECT_EQ(fixtures::entries(data.path()), QStringList({"117_0012.tellurix", "existing.txt"}));
    }
}

TEST_F(AsciiExport, AFailedWriteOrTheEventFileAsTargetLeavesEveryFileAsItWas)
{
    const QString event = writeGolden();
    select(event);
    const QByteArray eventBefore = readFile(event);
    const QString existing = data.filePath("existing.txt");
    writeFile(existing, "an older export\r\n");
    writeFile(data.filePath("regular"), "a file, not a folder");
    // The link and the "/./" spelling differ from the event's path as text, so comparing names
    // would not show that they lead to the same file.
    QFile::link(event, data.filePath("link.tellurix"));
    const QStringList entriesBefore = fixtures::entries(data.path());

    const struct {
        const char* what;
        QString target;
        bool diskFull = false;
    } cases[] = {
        {"folder is a regular file", data.filePath("regular/out.txt")},
        {"a device", QStringLiteral("/dev/full")},
        {"disk full", existing, true},
        {"the event file itself", event},
        {"the event file through a link", data.filePath("link.tellurix")},
        {"the event file by another spelling", data.path() + "/./117_0012.tellurix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script->messages.clear();
        {
            // The limit ends with this block, before the checks below read the files.
            std::optional<FileSizeLimit> limit;
            if (c.diskFull)
                limit.emplace(1000);
            exportTo(c.target);
        }
        ASSERT_EQ(script->messages.size(), 1);
        // Only the start is compared, since the reason differs from case to case.
        EXPECT_TRUE(script->messages[0].text.startsWith("Convert error ")) << script->messages[0].text.toStdString();
        EXPECT_EQ(readFile(event), eventBefore);
        EXPECT_EQ(readFile(existing), "an older export\r\n");
        EXPECT_EQ(fixtures::entries(data.path()), entriesBefore);
    }
    // Writing to /dev/full fails with "no space left", but putting a finished file in its place
    // would turn the device into a regular file; this checks that it is still a device.
    EXPECT_TRUE(QFileInfo("/dev/full").exists() && !QFileInfo("/dev/full").isFile());
}
