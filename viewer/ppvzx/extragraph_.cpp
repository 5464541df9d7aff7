#include "viewer/ppvzx/extragraph_.h"

#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/eventdata/global.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/ppvzxfile.h"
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

double numberOr(const QString& text, double defaultValue)
{
    const std::optional<double> v = vb::cdbl(text);
    return v && std::isfinite(*v) ? *v : defaultValue;
}

int toPixels(double t)
{
    return int(std::nearbyint(t / twips::perPixel));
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
    const double width = numberOr(
        ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("sizeWidth"), QStringLiteral("8600")), 8600);
    const double height = numberOr(
        ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("sizeHeight"), QStringLiteral("5780")), 5780);
    mainGlobals.suspendResize = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const double areaWidth = double(area.width()) * twips::perPixel;
    const double areaHeight = double(area.height()) * twips::perPixel;
    double left = 0, top = 0, w2 = width, h2 = height;
    if (areaWidth < width)
        w2 = areaWidth;
    else
        left = numberOr(
            ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("sizeLeft"), QStringLiteral("120")), 120);
    if (areaHeight < height)
        h2 = areaHeight;
    else
        top = numberOr(ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("sizeTop"), QStringLiteral("120")),
                       120);
    w.setGeometry(toPixels(left), toPixels(top), toPixels(w2), toPixels(h2));
    mainGlobals.suspendResize = false;

    // Axis labels and standards; the standard list shows the standards in file order.
    PpvzxFile file = readPpvzxFile(s.ppvzxIniPath);
    s.xLabelValues = std::move(file.xLabelValues);
    s.yLabelValues = std::move(file.yLabelValues);
    s.ppvzxStandards = std::move(file.ppvzxStandards);
    s.selectedStandard = -1;
    w.ppvzxStandard->clear();
    for (const PpvzxStandard& standard : s.ppvzxStandards)
        w.ppvzxStandard->addItem(standard.name);
    const QString stored =
        ini::iniReadFrom(s.extraGraphIniPath, general, QStringLiteral("standard"), QStringLiteral("US"));
    w.ppvzxStandard->setCurrentIndex(storedStandardIndex(s.ppvzxStandards, stored));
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
