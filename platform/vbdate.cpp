// Date and time texts of VB's Format, Date$ and Time$. Names of days and months are English, whatever the
// desktop's language: these texts are shown next to the instrument's own English texts.
#include "platform/vb.h"

namespace vb {

namespace {

// Monday comes first because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday; dayName
// subtracts 1 to get the index.
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// An invalid date has month 0, which would index before the table, so it gives an empty text.
QString monthName(const QDate& d)
{
    return d.isValid() ? QLatin1String(kMonths[d.month() - 1]) : QString();
}

QString dayName(const QDate& d)
{
    return d.isValid() ? QLatin1String(kDays[d.dayOfWeek() - 1]) : QString();
}

// Pads but never cuts: 7 gives "07", 123 stays "123".
QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Walks the picture in runs of one repeated letter, ignoring case; the letter picks the field and
// the run's length its form. In "yyyy-mm-dd hh:mm" the first "mm" is the month and the second,
// coming after the hour, the minutes.
QString formatDateTime(const QDateTime& when, const QString& picture)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
    bool afterHour = false;  // "m" right after an hour means minutes
    qsizetype i = 0;
    while (i < picture.size()) {
        const QChar c = picture[i];
        const QChar lower = c.toLower();
        qsizetype run = 1;
        while (i + run < picture.size() && picture[i + run].toLower() == lower)
            ++run;
        // A character outside ASCII becomes '\0' and is copied by the default case; plain
        // narrowing could turn it into one of the code letters.
        const char k = lower.unicode() < 128 ? char(lower.unicode()) : '\0';
        switch (k) {
        case 'y':
            // Three or more letters give the full year, one or two its last two digits: 2005 is
            // "2005" or "05".
            out += run >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                            : twoDigits(date.year() % 100);
            afterHour = false;
            break;
        case 'm':
            // Only one or two letters can mean minutes; "mmm" and longer name the month even after
            // an hour.
            if (afterHour && run <= 2) {
                out += run == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            } else if (run >= 4) {
                out += monthName(date);
            } else if (run == 3) {
                out += monthName(date).left(3);
            } else {
                out += run == 2 ? twoDigits(date.month()) : QString::number(date.month());
            }
            // The hour's effect is used up by one run: in "hh:mm mm" the second "mm" is the month
            // again.
            afterHour = false;
            break;
        case 'd':
            if (run >= 4)
                out += dayName(date);
            else if (run == 3)
                out += dayName(date).left(3);
            else
                out += run == 2 ? twoDigits(date.day()) : QString::number(date.day());
            afterHour = false;
            break;
        case 'h':
            // Hours run from 0 to 23; the picture has no code for a 12-hour clock.
            out += run >= 2 ? twoDigits(time.hour()) : QString::number(time.hour());
            afterHour = true;
            break;
        case 'n':
            out += run >= 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            afterHour = false;
            break;
        case 's':
            out += run >= 2 ? twoDigits(time.second()) : QString::number(time.second());
            afterHour = false;
            break;
        // The run is cut from the picture itself, so its letter case is kept.
        default:
            // Separators keep the "minutes after hour" reading alive: "hh:mm".
            out += picture.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

QString dateText(const QDate& date)
{
    // Midnight is only a filler, since the picture has no time field.
    return formatDateTime(QDateTime(date, QTime(0, 0)), QStringLiteral("mm-dd-yyyy"));
}

QString timeText(const QTime& time)
{
    // The date is only a filler. "mm" gives minutes here because "hh" comes before it and the
    // colon leaves afterHour set.
    return formatDateTime(QDateTime(QDate(2000, 1, 1), time), QStringLiteral("hh:mm:ss"));
}

}  // namespace vb
