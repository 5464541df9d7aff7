#include "viewer/ppvzx/ppvzxfile.h"

#include "platform/nultext.h"
#include "platform/profile.h"
#include "platform/vb.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/ini.h"

#include <QFile>

namespace extraGraph_ {

namespace {

constexpr double inchToMm = 25.4;
constexpr int maxLimitLines = 100;  // keys line00 to line99

// x1,y1,x2,y2,...: points while an x element is not empty; the y after it is taken whatever it is (a missing
// one reads 0). y is in the standard's unit, held in mm/s. The elements are those extractCommaElem splits off
// one by one, found in one walk: a line may hold thousands of points, and splitting off one element at a time
// copies the rest of the line for each.
std::vector<PpvzxPoint> limitLine(const QString& value, bool inMillimetres)
{
    const QList<QStringView> elements = QStringView(value).split(QLatin1Char(','));
    std::vector<PpvzxPoint> line;
    for (qsizetype k = 0; k < elements.size() && !elements[k].isEmpty(); k += 2) {
        PpvzxPoint p;
        p.x = vb::val(elements[k].toString());
        p.y = k + 1 < elements.size() ? vb::val(elements[k + 1].toString()) : 0.0;
        if (!inMillimetres)
            p.y *= inchToMm;
        line.push_back(p);
    }
    return line;
}

// The file's text, read once for the limit lines: a standard may hold a hundred of them.
profile::ProfileText profileText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return profile::ProfileText::fromBytes(f.readAll());
}

}  // namespace

PpvzxFile readPpvzxFile(const QString& path)
{
    PpvzxFile file;
    const QString general = QStringLiteral("general");
    ini::setIniReadFile(path);
    ini::setIniReadSection(general);
    file.xLabelValues = commaListNumbers(ini::iniRead(QStringLiteral("xLabels"), QStringLiteral("1,100")));
    file.yLabelValues = commaListNumbers(ini::iniRead(QStringLiteral("yLabels"), QStringLiteral("1,100")));

    // Every section but "general" (compared exactly) is a standard, in file order.
    QString listing = ini::iniSectionNames();
    QString name;
    while (ini::popNullToken(listing, name)) {
        if (name == general)
            continue;
        PpvzxStandard standard;
        standard.name = name;
        file.ppvzxStandards.push_back(standard);
    }

    const profile::ProfileText text = profileText(path);
    for (PpvzxStandard& standard : file.ppvzxStandards) {
        ini::setIniReadSection(standard.name);
        standard.unit = ini::iniRead(QStringLiteral("unit"), QStringLiteral("mm/s"));
        standard.xLogScale = Global::sameTextIgnoreCase(ini::iniRead(QStringLiteral("xScale"), QStringLiteral("log")),
                                                        QStringLiteral("log"));
        standard.yLogScale = Global::sameTextIgnoreCase(ini::iniRead(QStringLiteral("yScale"), QStringLiteral("log")),
                                                        QStringLiteral("log"));
        const bool inMillimetres = standard.unit == QLatin1String("mm/s");
        for (int j = 0; j < maxLimitLines; ++j) {
            // Past the ini layer: no check for its error text, no cut at its buffer length (a cut would change
            // the last point silently); an absent or empty key ends the lines.
            const QString key = QStringLiteral("line%1").arg(j, 2, 10, QLatin1Char('0'));
            // The profile function hands over a C string.
            const QString value = nultext::beforeNul(text.value(standard.name, key, QString()));
            if (value.isEmpty())
                break;
            standard.limitLines.push_back(limitLine(value, inMillimetres));
        }
    }
    return file;
}

int storedStandardIndex(const std::vector<PpvzxStandard>& standards, const QString& stored)
{
    if (standards.empty())
        return -1;
    for (std::size_t k = 0; k < standards.size(); ++k)
        if (standards[k].name == stored)
            return int(k);
    return 0;
}

const PpvzxStandard& neutralStandard()
{
    static const PpvzxStandard neutral;
    return neutral;
}

const PpvzxStandard& selectedStandard()
{
    const State& s = state();
    if (s.selectedStandard < 0 || std::size_t(s.selectedStandard) >= s.ppvzxStandards.size())
        return neutralStandard();
    return s.ppvzxStandards[std::size_t(s.selectedStandard)];
}

}  // namespace extraGraph_
