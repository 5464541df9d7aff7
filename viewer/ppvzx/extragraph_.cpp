#include "viewer/ppvzx/extragraph_.h"

#include "platform/profile.h"
#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/eventdata/global.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/mainglobals.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <optional>

namespace extraGraph_ {

namespace {

constexpr double inchToMm = 25.4;

double numberOr(const QString& text, double defaultValue)
{
    const std::optional<double> v = vb::cdbl(text);
    return v && std::isfinite(*v) ? *v : defaultValue;
}

int toPixels(double t)
{
    return int(std::nearbyint(t / twips::perPixel));
}

std::vector<PpvzxPoint> limitLine(QString rest, bool inMillimetres)
{
    std::vector<PpvzxPoint> line;
    QString element;
    while (extractCommaElem(rest, element)) {
        PpvzxPoint p;
        p.x = vb::val(element);
        extractCommaElem(rest, element);
        p.y = vb::val(element);
        if (!inMillimetres)
            p.y *= inchToMm;
        line.push_back(p);
    }
    return line;
}

}  // namespace

State& state()
{
    static State s;
    return s;
}

std::vector<double> commaListNumbers(QString list)
{
    std::vector<double> values;
    QString element;
    extractCommaElem(list, element);
    values.push_back(vb::val(element));
    while (extractCommaElem(list, element))
        values.push_back(vb::val(element));
    return values;
}

void readPPVZXini()
{
    State& s = state();
    extraGraph& w = Form<extraGraph>::get();
    ui::setBusy(true);

    // Window geometry from "extraGraph.ini", fitted to the work area.
    const QString general = QStringLiteral("general");
    const double width = numberOr(ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("sizeWidth"), QStringLiteral("8600")), 8600);
    const double height = numberOr(ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("sizeHeight"), QStringLiteral("5780")), 5780);
    mainGlobals.suspendResize = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const double areaWidth = double(area.width()) * twips::perPixel;
    const double areaHeight = double(area.height()) * twips::perPixel;
    double left = 0, top = 0, w2 = width, h2 = height;
    if (areaWidth < width)
        w2 = areaWidth;
    else
        left = numberOr(ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("sizeLeft"), QStringLiteral("120")), 120);
    if (areaHeight < height)
        h2 = areaHeight;
    else
        top = numberOr(ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("sizeTop"), QStringLiteral("120")), 120);
    w.setGeometry(toPixels(left), toPixels(top), toPixels(w2), toPixels(h2));
    mainGlobals.suspendResize = false;

    // Axis labels.
    ini::setIniReadFile(s.ppvzxIniPath);
    ini::setIniReadSection(general);
    s.xLabelValues = commaListNumbers(ini::iniRead(QStringLiteral("xLabels"), QStringLiteral("1,100")));
    s.yLabelValues = commaListNumbers(ini::iniRead(QStringLiteral("yLabels"), QStringLiteral("1,100")));

    // Standards: every section but "general" (compared exactly), in file order.
    s.ppvzxStandards.clear();
    w.ppvzxStandard->clear();
    QString listing = ini::iniSectionNames();
    QString name;
    while (ini::popNullToken(listing, name)) {
        if (name == general)
            continue;
        PpvzxStandard standard;
        standard.name = name;
        s.ppvzxStandards.push_back(standard);
        w.ppvzxStandard->addItem(name);
    }
    const QString saved = ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("standard"), QStringLiteral("US"));
    w.ppvzxStandard->setCurrentIndex(w.ppvzxStandard->count() > 0 ? 0 : -1);
    for (int k = 0; k < w.ppvzxStandard->count(); ++k)
        if (w.ppvzxStandard->itemText(k) == saved) {
            w.ppvzxStandard->setCurrentIndex(k);
            break;
        }

    for (PpvzxStandard& standard : s.ppvzxStandards) {
        ini::setIniReadSection(standard.name);
        standard.unit = ini::iniRead(QStringLiteral("unit"), QStringLiteral("mm/s"));
        standard.xLogScale = Global::sameTextIgnoreCase(ini::iniRead(QStringLiteral("xScale"), QStringLiteral("log")), QStringLiteral("log"));
        standard.yLogScale = Global::sameTextIgnoreCase(ini::iniRead(QStringLiteral("yScale"), QStringLiteral("log")), QStringLiteral("log"));
        const bool inMillimetres = standard.unit == QLatin1String("mm/s");
        for (int j = 0; j <= 99; ++j) {
            // Read past the ini layer: no check for its error text here, an empty value ends the lines.
            const QString key = QStringLiteral("line%1").arg(j, 2, 10, QLatin1Char('0'));
            const QString value = profile::readString(s.ppvzxIniPath, standard.name, key, QString()).left(999);
            if (value.isEmpty())
                break;
            standard.limitLines.push_back(limitLine(value, inMillimetres));
        }
    }
}

void saveExtraGraphIni()
{
    const State& s = state();
    const extraGraph& w = Form<extraGraph>::get();
    const QString general = QStringLiteral("general");
    ini::setIniWriteFile(s.extraGraphIniPath);
    ini::setIniWriteSection(general);
    // With no standard in "PPVZX.ini" there is no name to store; the stored one stays.
    if (w.ppvzxStandard->currentIndex() >= 0)
        ini::iniWrite(QStringLiteral("standard"), w.ppvzxStandard->currentText());
    const QRect g = w.geometry();
    ini::iniWrite(QStringLiteral("sizeLeft"), g.x() * twips::perPixel);
    ini::iniWrite(QStringLiteral("sizeTop"), g.y() * twips::perPixel);
    ini::iniWrite(QStringLiteral("sizeWidth"), g.width() * twips::perPixel);
    ini::iniWrite(QStringLiteral("sizeHeight"), g.height() * twips::perPixel);
}

}  // namespace extraGraph_
