#pragma once
// The model behind the list of saved files: one record per event or histogram file of the data folder, in the
// order the scan found them, and for each list column the records in that column's order (largest first).
// It writes each record as one fixed-layout line and translates list rows to records and back.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

struct FileListEntry {
    QString serialText;        // serial number, blank-padded on the right to at least 5 characters
    QString eventText;         // event number, blank-padded on the right to at least 4 characters
    std::int32_t dateKey = 0;  // year * 10000 + month * 100 + day
    std::int32_t timeKey = 0;  // hour * 10000 + minute * 100 + second
    double peakV = 0, peakT = 0, peakL = 0, peakMic = 0;  // physical units; 0 for a histogram
    std::int32_t kind = 0;                                // 0 event file, 1 histogram file
    double sortKey = 0;                                   // dateKey * 1000000 + timeKey
};

class listdb {
public:
    static constexpr int ColumnCount = 7;  // serial, event, date and time, V, L, T, Mic: as the heads read

    listdb();

    // True for an event file; false for a histogram and for an index outside the records.
    bool IsFileTellurix(std::int32_t index) const;
    // Appends a record and places it in every column's order. serial and event get their padding blanks
    // written back. A serial or event text that is not a whole number is refused: false, nothing changes.
    bool AddItem(QString& serial, QString& event, std::int32_t dateKey, std::int32_t timeKey, double peakV,
                 double peakT, double peakL, double peakMic, bool isEvent);
    void clear();
    int count() const { return int(entries_.size()); }

    // The list line of a record (not a row); "" outside the records.
    QString string_list1_entry(int index) const;
    // Fills a list (anything with clear() and addItem(QString)) in the order of a column, 0..6, and remembers
    // that order for list_index / inv_list_index. Any other column leaves the list and the order as they were.
    template <class List>
    void get_string_list(int column, List& list)
    {
        if (column < 0 || column >= ColumnCount)
            return;
        list.clear();
        for (const QString& line : orderBy(column))
            list.addItem(line);
    }
    int list_index(int position) const;   // record shown at a row, -1 outside
    int inv_list_index(int index) const;  // row showing a record, -1 outside

private:
    QStringList orderBy(int column);
    double key(int record, int column) const;

    std::vector<FileListEntry> entries_;
    std::vector<std::int64_t> serialValue_, eventValue_;
    std::array<std::vector<int>, ColumnCount> sortIndex_;
    std::vector<int> listIndex_, invListIndex_;
};
