#include "viewer/ppvzx/ppvzxfile.h"

#include "platform/nultext.h"
#include "platform/profile.h"
#include "platform/vb.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/ini.h"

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

// A value as the ini layer hands it over, looked up in the parsed file: at most 999 characters, up to a NUL.
// The layer's error text is left to the layer, which asks whether to go on (the current read file is the
// parsed one).
QString iniValue(const profile::ProfileIndex& text, const QString& section, const QString& key,
                 const QString& defaultValue)
{
    constexpr qsizetype iniLayerLength = 999;
    const QString value = nultext::beforeNul(QStringView(text.value(section, key, defaultValue)).left(iniLayerLength));
    if (Global::sameTextIgnoreCase(value, ini::sentinel)) {
        ini::setIniReadSection(section);
        return ini::iniRead(key, defaultValue);
    }
    return value;
}

// The standards' names: the section names in file order, as the ini layer lists them (split at a NUL, and
// ending at an empty name), but "general" (compared exactly).
QStringList standardNames(const profile::ProfileIndex& text)
{
    QStringList names;
    for (const QString& section : text.sectionNames()) {
        for (const QStringView name : QStringView(section).split(QChar(0))) {
            if (name.isEmpty())
                return names;
            if (name != QLatin1String("general"))
                names.append(name.toString());
        }
    }
    return names;
}

}  // namespace

PpvzxFile readPpvzxFile(const QString& path)
{
    PpvzxFile file;
    const QString general = QStringLiteral("general");
    // The file parsed once: each key is looked up in it, however many standards it holds.
    const profile::ProfileIndex text = profile::readIndex(path);
    ini::setIniReadFile(path);
    ini::setIniReadSection(general);
    file.xLabelValues = commaListNumbers(iniValue(text, general, QStringLiteral("xLabels"), QStringLiteral("1,100")));
    file.yLabelValues = commaListNumbers(iniValue(text, general, QStringLiteral("yLabels"), QStringLiteral("1,100")));

    for (const QString& name : standardNames(text)) {
        PpvzxStandard standard;
        standard.name = name;
        standard.unit = iniValue(text, name, QStringLiteral("unit"), QStringLiteral("mm/s"));
        standard.xLogScale = Global::sameTextIgnoreCase(
            iniValue(text, name, QStringLiteral("xScale"), QStringLiteral("log")), QStringLiteral("log"));
        standard.yLogScale = Global::sameTextIgnoreCase(
            iniValue(text, name, QStringLiteral("yScale"), QStringLiteral("log")), QStringLiteral("log"));
        const bool inMillimetres = standard.unit == QLatin1String("mm/s");
        for (int j = 0; j < maxLimitLines; ++j) {
            // Past the ini layer: no check for its error text, no cut at its buffer length (a cut would change
            // the last point silently); an absent or empty key ends the lines.
            const QString key = QStringLiteral("line%1").arg(j, 2, 10, QLatin1Char('0'));
            // The profile function hands over a C string.
            const QString value = nultext::beforeNul(text.value(name, key, QString()));
            if (value.isEmpty())
                break;
            standard.limitLines.push_back(limitLine(value, inMillimetres));
        }
        file.ppvzxStandards.push_back(std::move(standard));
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
