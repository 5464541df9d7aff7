#include "viewer/ppvzx/paperdiagram.h"

#include "platform/paths.h"
#include "platform/screenmetrics.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/ppvzx/drawppvzx.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/peaks.h"
#include "viewer/ppvzx/ppvzxfile.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/viewerhooks.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

namespace extraGraph_ {

namespace {

PpvzxDiagram& lastPrinted()
{
    static PpvzxDiagram d;
    return d;
}

// The model as the window reads it when it loads: the standards and axis labels of "PPVZX.ini" and the
// standard stored in "extraGraph.ini".
void readModel()
{
    State& s = state();
    s.extraGraphIniPath = paths::programFile(QStringLiteral("extraGraph.ini"));
    s.ppvzxIniPath = paths::programFile(QStringLiteral("PPVZX.ini"));
    s.selectedStandard = readStandards();
}

// The axis titles in the language file's words and the unit of the selected standard.
void setTitles(PpvzxDiagram& d)
{
    const auto text = [](const char* key) {
        return ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("extragraph"),
                                     QString::fromLatin1(key));
    };
    d.yUnitLabel.text = text("velocity");
    d.yUnitLabel.tag = text("velocityShort");
    d.xUnitLabel.text = text("frequency");
    d.xUnitLabel.tag = text("frequencyShort");
    d.yUnit.text = selectedStandard().unit;
}

// What a pass reads besides the model, without a window: the plotted channels and the screen's pixel. The
// labels' screen sizes place nothing on paper.
DiagramSource paperSource()
{
    DiagramSource source;
    source.channelOn = plottedChannels();
    source.colour = channelColours();
    source.px = screenmetrics::twipsPerPixelX();
    source.py = screenmetrics::twipsPerPixelY();
    source.labelSize = [metrics = QFontMetricsF(QFont()), px = source.px, py = source.py](const QString& text) {
        return QSizeF(std::ceil(metrics.horizontalAdvance(text)) * px, std::ceil(metrics.height()) * py);
    };
    return source;
}

// The plot area's size in the model is the window's: a pass on paper leaves it as it found it.
class WindowPlotSize {
public:
    WindowPlotSize() : width_(state().innerWidth), height_(state().innerHeight) {}
    ~WindowPlotSize()
    {
        state().innerWidth = width_;
        state().innerHeight = height_;
    }
    WindowPlotSize(const WindowPlotSize&) = delete;
    WindowPlotSize& operator=(const WindowPlotSize&) = delete;

private:
    double width_, height_;
};

}  // namespace

std::array<int, 4> plottedChannels()
{
    const bool toolboxResult = viewerhooks::toolboxVisible();
    const EventData& event = viewerSession().event();
    const OptionSettings& options = options_::settings();
    std::array<int, 4> channels{};
    for (std::size_t ch = 0; ch < 4; ++ch) {
        const int unit = toolboxResult ? viewerSession().analysis().toolboxUnit[ch] : event.chInfo[ch].unit;
        const bool plottable = unit == unitMmPerS || unit == unitIps;
        channels[ch] = !plottable ? 0 : options.channel[ch].on == 1 ? 1 : 2;
    }
    return channels;
}

std::array<int, 4> channelColours()
{
    std::array<int, 4> colours{};
    for (std::size_t ch = 0; ch < 4; ++ch)
        colours[ch] = options_::settings().channel[ch].sampleColor;
    return colours;
}

void printDiagram(PrintDevice& target, const QRectF& area, const DiagramPaper& paper)
{
    PpvzxDiagram& d = lastPrinted();
    d = PpvzxDiagram();
    DiagramSource source;
    if (extraGraph* window = Form<extraGraph>::ifLoaded()) {
        window->updateExtraGraph();
        source = window->diagramSource();
        d.xUnitLabel = window->diagram.xUnitLabel;
        d.xUnit = window->diagram.xUnit;
        d.yUnitLabel = window->diagram.yUnitLabel;
        d.yUnit = window->diagram.yUnit;
    } else {
        readModel();
        setTitles(d);
        source = paperSource();
        collectPeaks(PeakCount::count(16));  // the window's first choice, which it opens with
    }
    d.ppvzxOuter = area;
    PassMessages messages;
    {
        const WindowPlotSize keep;
        drawDiagram(d, source, &target, paper, messages);
    }
    messages.show();
}

const PpvzxDiagram& printedDiagram()
{
    return lastPrinted();
}

}  // namespace extraGraph_
