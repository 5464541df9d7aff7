#include "comm/transfer/listdb.h"

#include "platform/vb.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Whole numbers only, blanks around them ignored; wider than the 16 bits the files carry, so an event
// number above 32767 sorts rather than failing.
std::optional<std::int64_t> wholeNumber(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return v;
}

// Date and time of the keys as the calendar makes them: a month or day out of range rolls over.
QString dateText(std::int32_t key)
{
    int year = key / 10000;
    const int month = (key - year * 10000) / 100;
    const int day = key - year * 10000 - month * 100;
    if (year >= 0 && year < 100)
        year += year < 30 ? 2000 : 1900;  // two-digit years, as the calendar functions read them
    const QDate d = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString timeText(std::int32_t key)
{
    const int hour = key / 10000;
    const int minute = (key - hour * 10000) / 100;
    const int second = key - hour * 10000 - minute * 100;
    int total = (hour * 3600 + minute * 60 + second) % 86400;
    if (total < 0)
        total += 86400;
    return QTime(0, 0).addSecs(total).toString(QStringLiteral(" hh:mm:ss"));
}

QString peak(double value, int width)
{
    return vb::format(value, QStringLiteral("#0.0")).rightJustified(width, QLatin1Char(' '));
}

}  // namespace

listdb::listdb()
{
    clear();
}

void listdb::clear()
{
    entries_.clear();
    serialValue_.clear();
    eventValue_.clear();
    for (auto& column : sortIndex_)
        column.clear();
    listIndex_.clear();
    invListIndex_.clear();
}

bool listdb::IsFileTellurix(std::int32_t index) const
{
    return index >= 0 && index < count() && entries_[std::size_t(index)].kind == 0;
}

double listdb::key(int record, int column) const
{
    const FileListEntry& e = entries_[std::size_t(record)];
    double k = 0;
    switch (column) {
    case 2: k = e.sortKey; break;
    case 3: k = e.peakV; break;
    case 4: k = e.peakL; break;  // the second peak column shows L, so its head sorts by L
    case 5: k = e.peakT; break;
    default: k = e.peakMic; break;
    }
    // A peak that is no number sorts as the lowest: compared as it is, it would stand first and stop the
    // placing of every later record at it.
    return std::isnan(k) ? -std::numeric_limits<double>::infinity() : k;
}

bool listdb::AddItem(QString& serial, QString& event, std::int32_t dateKey, std::int32_t timeKey, double peakV,
                     double peakT, double peakL, double peakMic, bool isEvent)
{
    const auto serialValue = wholeNumber(serial);
    const auto eventValue = wholeNumber(event);
    if (!serialValue || !eventValue)
        return false;

    while (serial.size() < 5)
        serial += QLatin1Char(' ');
    while (event.size() < 4)
        event += QLatin1Char(' ');

    const int n = count();
    FileListEntry e;
    e.serialText = serial;
    e.eventText = event;
    e.dateKey = dateKey;
    e.timeKey = timeKey;
    e.sortKey = double(dateKey) * 1000000.0 + double(timeKey);
    e.peakV = peakV;
    e.peakT = peakT;
    e.peakL = peakL;
    e.peakMic = peakMic;
    e.kind = isEvent ? 0 : 1;
    entries_.push_back(e);
    serialValue_.push_back(*serialValue);
    eventValue_.push_back(*eventValue);
    listIndex_.push_back(n);
    invListIndex_.push_back(n);

    for (int c = 0; c < ColumnCount; ++c) {
        std::vector<int>& order = sortIndex_[std::size_t(c)];
        std::size_t p = 0;
        if (c < 2) {
            // Equal numbers are passed over: a new record lands after them.
            const auto& values = c == 0 ? serialValue_ : eventValue_;
            while (p < order.size() && values[std::size_t(order[p])] >= values[std::size_t(n)])
                ++p;
        } else {
            // The scan stops at the first equal key: a new record lands before them.
            const double k = key(n, c);
            while (p < order.size() && key(order[p], c) > k)
                ++p;
        }
        order.insert(order.begin() + std::ptrdiff_t(p), n);
    }
    return true;
}

QString listdb::string_list1_entry(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const FileListEntry& e = entries_[std::size_t(index)];
    QString line =
        e.serialText + QLatin1Char(' ') + e.eventText + QLatin1Char(' ') + dateText(e.dateKey) + timeText(e.timeKey);
    if (e.kind == 0)
        line += peak(e.peakV, 8) + peak(e.peakL, 8) + peak(e.peakT, 7) + peak(e.peakMic, 7);
    else
        line += QStringLiteral("    Histogram");
    return line;
}

QStringList listdb::orderBy(int column)
{
    QStringList lines;
    const std::vector<int>& order = sortIndex_[std::size_t(column)];
    for (std::size_t p = 0; p < order.size(); ++p) {
        const int r = order[p];
        listIndex_[p] = r;
        invListIndex_[std::size_t(r)] = int(p);
        lines << string_list1_entry(r);
    }
    return lines;
}

int listdb::list_index(int position) const
{
    return position >= 0 && position < count() ? listIndex_[std::size_t(position)] : -1;
}

int listdb::inv_list_index(int index) const
{
    return index >= 0 && index < count() ? invListIndex_[std::size_t(index)] : -1;
}
