// The saved-file list: which files a folder scan lists and with which lines, sorting by every column head,
// a folder change during a scan, opening a file, the path box, and the instrument choice.
#include "comm/transfer/eventformat/file_operations.h"
#include "eventfixtures.h"
#include "platform/settingsstore.h"
#include "platform/shell.h"
#include "savedlistfixture.h"

#include <QFile>
#include <QTest>

namespace {

struct EventFile {
    const char* name;
    std::int16_t serial;
    std::int32_t eventId;
    std::array<int, 6> when;  // year, month, day, hour, minute, second
    std::array<std::int16_t, 4> peakCodes;
};

EventHeader headerOf(const EventFile& e, std::int32_t n)
{
    EventHeader h = fixtures::sampleHeader(n);  // sensitivities V 0.5/20, L 0.25/10, T 2/8, A 1.5/50
    h.instrumentSerialNo = e.serial;
    h.eventId = e.eventId;
    h.eventYear = std::int16_t(e.when[0]);
    h.eventMonth = std::uint8_t(e.when[1]);
    h.eventDay = std::uint8_t(e.when[2]);
    h.eventHour = std::uint8_t(e.when[3]);
    h.eventMinute = std::uint8_t(e.when[4]);
    h.eventSecond = std::uint8_t(e.when[5]);
    h.peakCodes = e.peakCodes;
    return h;
}

}  // namespace

class SavedFiles : public SavedListHome {
protected:
    void TearDown() override
    {
        shell::setLauncher({});
        SavedListHome::TearDown();
    }

    void writeEvent(const QString& folder, const EventFile& e)
    {
        const std::vector<std::int16_t> codes(8, 0);
        ASSERT_EQ(File_operations::writeEventFile(headerOf(e, 2), codes, folder + "/" + e.name), 1);
    }
    void writeHistogram(const QString& folder, const EventFile& e)
    {
        const std::vector<std::int16_t> codes(8, 100);
        ASSERT_EQ(File_operations::writeHistogramFile(headerOf(e, 2), codes, folder + "/" + e.name), 1);
    }

    // A folder of every kind of file: two event files (one under another extension), a histogram, and files
    // the list must pass over.
    void fillFolder(const QString& folder)
    {
        writeEvent(folder,
                   {"117_0012_0904010805.tellurix", 117, 12, {2009, 4, 1, 8, 5, 9}, {1000, -2000, 3000, 32767}});
        writeHistogram(folder, {"117_0013.histogram", 117, 13, {2009, 4, 2, 10, 0, 0}, {}});
        writeEvent(folder, {"other.dat", 99, 3, {2010, 1, 2, 0, 0, 0}, {10, 20, 30, 40}});
        writeEvent(folder, {"big.tellurix", 117, 40000, {2009, 4, 1, 8, 5, 9}, {1, 1, 1, 1}});
        EventHeader zero = headerOf({"", 117, 14, {2009, 4, 1, 8, 5, 9}, {1, 1, 1, 1}}, 2);
        zero.sensorSensitivity[2] = 0;
        ASSERT_EQ(File_operations::writeEventFile(zero, std::vector<std::int16_t>(8, 0), folder + "/zero.tellurix"), 1);
        writeFile(folder + "/short.tellurix", "TELLURIX  short");
        writeFile(folder + "/notes.txt", "not an event");
        QFile::copy(folder + "/117_0013.histogram", folder + "/x.HISTOGRAM");
        writeFile(folder + "/bad.histogram", "File ID : \tTELLURIX\r\n");
    }

    QStringList lines() const
    {
        QStringList out;
        for (int r = 0; r < panel.controls.file_event_list->count(); ++r)
            out << panel.controls.file_event_list->item(r)->text();
        return out;
    }
};

namespace {

const QString eventLine = "117   12   2009-04-01 08:05:09    25.0   -50.0  750.0  983.0";
const QString histogramLine = "117   13   2009-04-02 10:00:00    Histogram";
const QString otherLine = "99    3    2010-01-02 00:00:00     0.3     0.5    7.5    1.2";

}  // namespace

TEST_F(SavedFiles, AScanListsEventAndHistogramFilesWithTheirLines)
{
    fillFolder(data.path());
    list->set_dir_path(data.path());

    EXPECT_EQ(lines(), QStringList({eventLine, histogramLine, otherLine}));
    EXPECT_EQ(list->SavedFileCount, 3);
    EXPECT_EQ(list->RefreshState, 0);
    ASSERT_EQ(list->SavedFileKeys.size(), 4u);
    EXPECT_EQ(list->SavedFileKeys[1].eventNo, 12);
    EXPECT_EQ(list->SavedFileKeys[1].serialNo, 117);
    EXPECT_EQ(list->SavedFileKeys[1].dateTime, "20090401080509");
    EXPECT_EQ(list->SavedFileKeys[2].dateTime, "20090402100000");
    EXPECT_EQ(list->SavedFileKeys[3].eventNo, 3);
    EXPECT_EQ(list->SavedFilePaths[2], data.filePath("other.dat"));
    // Only the broken histogram says something; the other refused files are passed over quietly.
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages[0].text.startsWith("Error reading histogram file. "));
    EXPECT_EQ(SettingsStore().get("DataPath", {}), data.path());

    // The last row is selected; the export follows the kind of the selected file.
    QListWidget* rows = panel.controls.file_event_list;
    EXPECT_EQ(rows->currentRow(), 2);
    EXPECT_TRUE(panel.controls.ascii_butt->isEnabled());
    EXPECT_TRUE(panel.controls.print_list_butt->isEnabled());
    rows->setCurrentRow(1);
    EXPECT_FALSE(panel.controls.ascii_butt->isEnabled()) << "a histogram";

    // A folder without event files: empty list, both buttons off.
    QTemporaryDir empty;
    writeFile(empty.filePath("notes.txt"), "x");
    list->set_dir_path(empty.path());
    EXPECT_EQ(rows->count(), 0);
    EXPECT_FALSE(panel.controls.ascii_butt->isEnabled());
    EXPECT_FALSE(panel.controls.print_list_butt->isEnabled());
    EXPECT_EQ(list->SavedFileKeys.size(), 1u);
}

TEST_F(SavedFiles, EveryColumnHeadSortsAndKeepsTheSelectedFile)
{
    fillFolder(data.path());
    list->set_dir_path(data.path());
    QListWidget* rows = panel.controls.file_event_list;
    const QString byRecord[3] = {eventLine, histogramLine, otherLine};
    const struct {
        int head;
        std::array<int, 3> records;  // top to bottom
    } cases[] = {
        {0, {0, 1, 2}},  // serial number, largest first; equal ones as found
        {1, {1, 0, 2}},  // event number
        {2, {2, 1, 0}},  // date and time, latest first
        {3, {0, 2, 1}},  // V
        {4, {2, 1, 0}},  // L, the numbers under this head
        {5, {0, 2, 1}},  // T
        {6, {0, 2, 1}},  // Mic
    };
    rows->setCurrentRow(1);  // the histogram
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        QTest::mouseClick(panel.controls.Label2[std::size_t(c.head)], Qt::LeftButton);
        EXPECT_EQ(lines(), QStringList({byRecord[c.records[0]], byRecord[c.records[1]], byRecord[c.records[2]]}));
        EXPECT_EQ(rows->currentItem()->text(), histogramLine) << "the same file stays selected";
        EXPECT_EQ(list->SortColumn, c.head);
    }
    // With nothing selected, nothing is selected after sorting.
    rows->setCurrentRow(-1);
    QTest::mouseClick(panel.controls.Label2[0], Qt::LeftButton);
    EXPECT_EQ(rows->currentRow(), -1);
    // The next scan keeps the column.
    QTest::mouseClick(panel.controls.Label2[2], Qt::LeftButton);
    list->refresh_file_list();
    EXPECT_EQ(lines().first(), otherLine);
    EXPECT_EQ(rows->currentItem()->text(), eventLine) << "the last row";
}

TEST_F(SavedFiles, AFolderChangeDuringAScanRestartsIt)
{
    fillFolder(data.path());
    QTemporaryDir other;
    writeEvent(other.path(), {"7_0001_2401010000.tellurix", 7, 1, {2024, 1, 1, 0, 0, 0}, {0, 0, 0, 0}});
    list->set_dir_path(data.path());
    ASSERT_EQ(list->SavedFileCount, 3);

    // A scan started directly (start-up, end of a transfer), and the folder changes while it runs.
    int changes = 0;
    QTimer::singleShot(0, [&] {
        ++changes;
        list->set_dir_path(other.path());
        EXPECT_EQ(list->RefreshState, 2) << "a restart, not a second scan";
    });
    list->refresh_file_list();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lines(), QStringList{"7     1    2024-01-01 00:00:00     0.0     0.0    0.0    0.0"});
    EXPECT_EQ(list->SavedFileCount, 1);
    EXPECT_EQ(list->SavedFilePaths[0], other.filePath("7_0001_2401010000.tellurix"));
    EXPECT_EQ(list->RefreshState, 0);
    EXPECT_EQ(SettingsStore().get("DataPath", {}), data.path()) << "the folder of the interrupted scan";
}

TEST_F(SavedFiles, DoubleClickOpensAndAPressShowsThePath)
{
    fillFolder(data.path());
    list->set_dir_path(data.path());
    QList<QUrl> opened;
    shell::setLauncher({[](const QString&, const QStringList&) { return true; },
                        [&](const QUrl& url) {
                            opened << url;
                            return true;
                        }});
    panel.show();
    QCoreApplication::processEvents();
    QListWidget* rows = panel.controls.file_event_list;
    const QRect first = rows->visualItemRect(rows->item(0));
    const auto doubleClick = [&] {
        QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, first.center());
    };
    doubleClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(data.filePath("117_0012_0904010805.tellurix")));

    // A press shows the file's path under the pointer, shortened from the front to fit; release hides it.
    QLineEdit* box = panel.controls.filename_text;
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().endsWith("117_0012_0904010805.tellurix"));
    EXPECT_TRUE(box->text() == data.filePath("117_0012_0904010805.tellurix") || box->text().startsWith("/..."));
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_FALSE(box->isVisible());

    // A file gone since the scan: nothing opens.
    QFile::remove(data.filePath("117_0012_0904010805.tellurix"));
    doubleClick();
    EXPECT_EQ(opened.size(), 1);
}

TEST(SavedFilePathBox, ShorteningDropsFoldersFromTheFront)
{
    const QString path = "C:\\ProjectData\\123\\123_0007.tellurix";
    const struct {
        int room;  // characters that fit
        const char* shown;
    } cases[] = {
        {60, "C:\\ProjectData\\123\\123_0007.tellurix"},
        {30, "C:\\...\\123\\123_0007.tellurix"},
        {25, "C:\\...\\123_0007.tellurix"},
        {10, "C:\\...123_0007.tellurix"},
    };
    for (const auto& c : cases) {
        const auto fits = [&](const QString& t) { return t.size() <= c.room; };
        EXPECT_EQ(SavedFileList::shortenPath(path, fits, QLatin1Char('\\')), c.shown) << c.room;
    }
    EXPECT_EQ(SavedFileList::shortenPath("/nofolders", [](const QString&) { return false; }), "/nofolders");
}

TEST_F(SavedFiles, TheInstrumentChoiceMovesTheFolderExceptWhileConnected)
{
    QTemporaryDir other;
    writeEvent(other.path(), {"7_0001_2401010000.tellurix", 7, 1, {2024, 1, 1, 0, 0, 0}, {0, 0, 0, 0}});
    host.instruments = {{7, other.path()}, {1234, data.path()}};
    host.current = 2;
    list->set_dir_path(data.path());
    QComboBox* choice = panel.controls.cboInstruments;

    // The database dialog: the choice is filled anew and the current instrument's folder opens.
    panel.controls.btnEditInstruments->click();
    EXPECT_EQ(host.databaseDialogs, 1);
    EXPECT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->currentIndex(), 1);
    EXPECT_EQ(host.serial, "1234");

    choice->setCurrentIndex(0);
    emit choice->activated(0);
    EXPECT_EQ(host.serial, "007") << "three digits at least";
    EXPECT_EQ(list->Dir1Path(), other.path());
    EXPECT_EQ(panel.controls.file_event_list->count(), 1);

    // Connected: neither the folder nor the instrument can change.
    prot::state.Connected = true;
    list->setConnected(true);
    EXPECT_FALSE(panel.controls.btnEditInstruments->isEnabled());
    EXPECT_FALSE(panel.controls.cboInstruments->isEnabled());
    EXPECT_FALSE(panel.controls.Dir1->isEnabled());
    list->btnEditInstruments_Click();
    EXPECT_EQ(host.databaseDialogs, 1);
    prot::state.Connected = false;
    list->setConnected(false);
    EXPECT_TRUE(panel.controls.btnEditInstruments->isEnabled());
}
