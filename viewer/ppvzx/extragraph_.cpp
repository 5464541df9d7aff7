#include "viewer/ppvzx/extragraph_.h"

#include "platform/twips.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/eventdata/global.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/ppvzxfile.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/dialogs/windowframe.h"
#include "viewer/settings/windowplace.h"
#include "viewer/session/viewersession.h"

#include <QComboBox>
#include <cmath>
#include <optional>

namespace extraGraph_ {

namespace {

double numberOr(const QString& text, double defaultValue)
{
    const std::optional<double> v = vb::cdbl(text);
    return v && std::isfinite(*v) ? *v : defaultValue;
}

// The window's stored geometry, in twips. A value that is not a number within the screens' reach takes its
// default: a size that is not positive (one larger than the work area is fitted to it), an edge beyond the
// reach of window coordinates. An edge within reach but off the screens is the placing's to mend.
class StoredGeometry {
public:
    explicit StoredGeometry(const QString& file) : file_(file) {}
    double size(const QString& key, double defaultValue) const
    {
        const double v = number(key, defaultValue);
        return v > 0 ? v : defaultValue;
    }
    double edge(const QString& key, double defaultValue) const
    {
        const double v = number(key, defaultValue);
        return windowplace::withinReach(v) ? v : defaultValue;
    }

private:
    double number(const QString& key, double defaultValue) const
    {
        return numberOr(ini::iniReadFrom(file_, QStringLiteral("general"), key, vb::cstr(defaultValue)), defaultValue);
    }
    QString file_;
};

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

int readStandards()
{
    State& s = state();
    PpvzxFile file = readPpvzxFile(s.ppvzxIniPath);
    s.xLabelValues = std::move(file.xLabelValues);
    s.yLabelValues = std::move(file.yLabelValues);
    s.ppvzxStandards = std::move(file.ppvzxStandards);
    const QString stored = ini::iniReadFrom(s.extraGraphIniPath, QStringLiteral("general"), QStringLiteral("standard"),
                                            QStringLiteral("US"));
    return storedStandardIndex(s.ppvzxStandards, stored);
}

void readPPVZXini()
{
    State& s = state();
    extraGraph& w = Form<extraGraph>::get();
    ui::setBusy(true);
    const ini::ReadPass pass(s.extraGraphIniPath);

    // Window geometry from "extraGraph.ini", fitted to the screens. The edges are the frame's, as saved.
    const StoredGeometry geometry(s.extraGraphIniPath);
    const double width = geometry.size(QStringLiteral("sizeWidth"), 8600);
    const double height = geometry.size(QStringLiteral("sizeHeight"), 5780);
    {
        const ViewerSession::LayoutHold placing;
        const double left = geometry.edge(QStringLiteral("sizeLeft"), 120);
        const double top = geometry.edge(QStringLiteral("sizeTop"), 120);
        windowplace::placeStored(w, left, top, width, height);
    }

    // Axis labels and standards; the standard list shows the standards in file order.
    const int stored = readStandards();
    s.selectedStandard = -1;
    w.ppvzxStandard->clear();
    for (const PpvzxStandard& standard : s.ppvzxStandards)
        w.ppvzxStandard->addItem(standard.name);
    w.ppvzxStandard->setCurrentIndex(stored);
}

void saveExtraGraphIni()
{
    const State& s = state();
    const extraGraph& w = Form<extraGraph>::get();
    const QString general = QStringLiteral("general");
    const ini::WritePass pass(s.extraGraphIniPath);
    ini::setIniWriteFile(s.extraGraphIniPath);
    ini::setIniWriteSection(general);
    // With no standard in "PPVZX.ini" there is no name to store; the stored one stays.
    if (w.ppvzxStandard->currentIndex() >= 0)
        ini::iniWrite(QStringLiteral("standard"), w.ppvzxStandard->currentText());
    // The frame's position, which the next load restores: the window opens where it was.
    ini::iniWrite(QStringLiteral("sizeLeft"), w.x() * twips::perPixel);
    ini::iniWrite(QStringLiteral("sizeTop"), w.y() * twips::perPixel);
    ini::iniWrite(QStringLiteral("sizeWidth"), w.width() * twips::perPixel);
    ini::iniWrite(QStringLiteral("sizeHeight"), w.height() * twips::perPixel);
}

}  // namespace extraGraph_
