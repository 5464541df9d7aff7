// The saved-file list model: each column's order with its tie rule, the exact list lines, and the row/record
// translation.
#include "comm/transfer/listdb.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stands in for the list control: get_string_list here needs only clear() and addItem(). The
// starting line "untouched" tells a fill that cleared the list from a call that left it alone.
struct FakeList {
    QStringList lines{"untouched"};
    void clear() { lines.clear(); }
    void addItem(const QString& line) { lines << line; }
};

// Values in the order AddItem takes them, so T comes before L although the printed line shows L
// first. Date and time are decimal digits: 20230415 and 93005 print as 2023-04-15 09:30:05.
struct Record {
    const char* serial;
    const char* event;
    int date, time;
    double v, t, l, mic;
    bool isEvent;
};

// r0 and r2 share serial 99; r0 and r1 share event 5, date and time, and peak Mic.
const Record records[] = {
    {"99", "5", 20230101, 100000, 1.0, 5.0, 2.0, 0.5, true},
    {"1234", "5", 20230101, 100000, 3.0, 1.0, 4.0, 0.5, true},
    {"99", "12", 20240101, 0, 2.0, 3.0, 1.0, 7.0, true},
    {"500", "3", 20220505, 120000, 0, 0, 0, 0, false},
};

listdb filled()
{
    listdb db;
    for (const Record& r : records) {
        // AddItem pads its text arguments in place, so it needs named strings rather than
        // temporaries.
        QString serial = r.serial, event = r.event;
        EXPECT_TRUE(db.AddItem(serial, event, r.date, r.time, r.v, r.t, r.l, r.mic, r.isEvent));
    }
    return db;
}

}  // namespace

TEST(ListDb, EveryColumnSortsLargestFirstWithItsTieRule)
{
    const struct {
        int column;
        std::vector<int> records;
        const char* why;
    } cases[] = {
        {0, {1, 3, 0, 2}, "serial numbers as numbers (1234 above 99); equal ones in the order added"},
        {1, {2, 0, 1, 3}, "event numbers; equal ones in the order added"},
        {2, {2, 1, 0, 3}, "date and time; of equal ones the later added stands above"},
        {3, {1, 2, 0, 3}, "peak V; the histogram's 0 last"},
        {4, {1, 0, 2, 3}, "second peak column shows L and sorts by L"},
        {5, {0, 2, 1, 3}, "third peak column shows T and sorts by T"},
        {6, {2, 1, 0, 3}, "peak Mic; of equal ones the later added stands above"},
    };
    // One model serves all columns, so ties must not depend on the previous fill: column 0 leaves
    // record 1 above record 0, yet column 1 must put 0 above 1 again.
    listdb db = filled();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FakeList list;
        // The fill also sets the row order that list_index and inv_list_index read, so it must
        // come before them.
        db.get_string_list(c.column, list);
        ASSERT_EQ(list.lines.size(), 4);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(db.list_index(p), c.records[std::size_t(p)]) << "row " << p;
            EXPECT_EQ(db.inv_list_index(db.list_index(p)), p);
            // string_list1_entry takes a record's index in the order added, not a row.
            EXPECT_EQ(list.lines[p], db.string_list1_entry(c.records[std::size_t(p)]));
        }
        // The numbers shown under a peak column go down the list.
        if (c.column >= 3) {
            // Offsets where the V, L, T and Mic fields begin in a line, plus the end of the last:
            // V is characters 30 to 37, Mic 53 to 59.
            const int starts[] = {30, 38, 46, 53, 60};
            const int k = c.column - 3;
            double previous = 1e300;
            for (const QString& line : list.lines) {
                const QString field = line.mid(starts[k], starts[k + 1] - starts[k]);
                const double shown = line.contains("Histogram") ? 0 : field.toDouble();
                // Equal neighbours are allowed, as records 0 and 1 both show a Mic of 0.5.
                EXPECT_LE(shown, previous) << line.toStdString();
                previous = shown;
            }
        }
    }
}

TEST(ListDb, ListLinesAreExact)
{
    // Beyond plain padding, the cases pin halves rounding up (0.25 prints 0.3), a value too wide
    // for its field printing uncut (1234567.0), and impossible dates rolling over: month 13 of
    // 2023 becomes 2024-01-01, 30 February becomes 2 March.
    const struct {
        Record r;
        const char* line;
    } cases[] = {
        {{"1234", "7", 20230415, 93005, 12.3, 0.8, 4.5, 101.2, true},
         "1234  7    2023-04-15 09:30:05    12.3     4.5    0.8  101.2"},
        {{"12345", "1234", 20230415, 235959, 0.25, 0.05, 1234567.0, 0, true},
         "12345 1234 2023-04-15 23:59:59     0.31234567.0    0.1    0.0"},
        {{"7", "65000", 20231301, 0, 0, 0, 0, 0, false}, "7     65000 2024-01-01 00:00:00    Histogram"},
        {{"7", "1", 20230230, 10000, 0, 0, 0, 0, true}, "7     1    2023-03-02 01:00:00     0.0     0.0    0.0    0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        listdb db;
        QString serial = c.r.serial, event = c.r.event;
        ASSERT_TRUE(db.AddItem(serial, event, c.r.date, c.r.time, c.r.v, c.r.t, c.r.l, c.r.mic, c.r.isEvent));
        EXPECT_EQ(db.string_list1_entry(0), c.line);
        // The padding is written back into the caller's texts.
        EXPECT_GE(serial.size(), 5);
        EXPECT_GE(event.size(), 4);
    }
}

TEST(ListDb, OutOfRangeAndRefusedInputChangeNothing)
{
    listdb empty;
    FakeList list;
    // Filling from an empty model still clears the list.
    empty.get_string_list(0, list);
    EXPECT_TRUE(list.lines.isEmpty());
    EXPECT_EQ(empty.list_index(0), -1);
    EXPECT_FALSE(empty.IsFileTellurix(0));
    EXPECT_EQ(empty.string_list1_entry(0), "");

    listdb db = filled();
    FakeList sorted;
    // Sorting by event puts record 2 on top, so an order reset to the order added would show up
    // below as 0.
    db.get_string_list(1, sorted);
    // The nearest values outside the valid columns 0 to 6.
    for (int column : {-1, 7}) {
        FakeList untouched;
        db.get_string_list(column, untouched);
        EXPECT_EQ(untouched.lines, QStringList{"untouched"});
        EXPECT_EQ(db.list_index(0), 2) << "the order of the last fill stays";
    }
    EXPECT_TRUE(db.IsFileTellurix(0));
    EXPECT_FALSE(db.IsFileTellurix(3)) << "a histogram";
    EXPECT_FALSE(db.IsFileTellurix(4));
    EXPECT_EQ(db.inv_list_index(-1), -1);

    // Texts that are no whole number are refused before anything changes.
    for (const char* bad : {"abc", "", "1.5", "99999999999"}) {
        QString serial = bad, event = "1";
        EXPECT_FALSE(db.AddItem(serial, event, 20230101, 0, 1, 1, 1, 1, true)) << bad;
        // A refused serial comes back without padding.
        EXPECT_EQ(serial, QString(bad));
        QString serial2 = "5", event2 = bad;
        EXPECT_FALSE(db.AddItem(serial2, event2, 20230101, 0, 1, 1, 1, 1, true)) << bad;
    }
    EXPECT_EQ(db.count(), 4);

    // Event numbers beyond 16 bits still sort as numbers.
    QString serial = "1", event = "40000";
    // Read as a signed 16-bit number, 40000 would be -25536 and sort last; it must stand on top,
    // as record 4.
    ASSERT_TRUE(db.AddItem(serial, event, 20230101, 0, 0, 0, 0, 0, true));
    FakeList byEvent;
    db.get_string_list(1, byEvent);
    EXPECT_EQ(db.list_index(0), 4);
}

// NaN compares false with everything, so a plain "greater than" gives a sort no consistent order;
// the model has to rank it explicitly, below even -1.
TEST(ListDb, APeakThatIsNoNumberSortsLowest)
{
    // Peak V of each record in the order added.
    const double peaks[] = {2, std::nan(""), 5, std::nan(""), -1, 3};
    listdb db;
    for (double v : peaks) {
        QString serial = "1", event = "1";
        ASSERT_TRUE(db.AddItem(serial, event, 20230101, 0, v, 1, 1, 1, true));
    }
    FakeList list;
    db.get_string_list(3, list);
    const int expected[] = {2, 5, 0, 4, 3, 1};  // of the two without a number, the later added stands above
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(db.list_index(p), expected[p]) << "row " << p;
}
