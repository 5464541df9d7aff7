// What a printout shows of the main window, as data for the page renderer.
#include "viewer/mainwindow/zeq.h"

#include "platform/vb.h"
#include "viewer/eventdata/channelscale.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/timescale.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/render/axis.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/options_.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

PrintView zeq::printView() const
{
    PrintView v;
    v.sampleText = sampleText->text();
    v.userLabels = {clientLabel->text(), operationLabel->text(), locationLabel->text(), operatorLabel->text(),
                    notesLabel->text()};
    // The boxes, not the session's user information: they hold what the user typed since the last load.
    v.userTexts = {client->text(), operation->text(), location->text(), operator_->text(), notes->text()};
    for (std::size_t ch = 0; ch < 4; ++ch) {
        v.channelText[ch] = channelText[ch]->text();
        v.channelTextValue[ch] = channelTextValue[ch]->text();
    }

    const MainView& view = viewerSession().view();
    v.zoomFactor = view.zoomFactor;
    v.viewStart = view.viewStart;
    v.visibleFrom = view.visibleFrom;
    v.visibleTo = view.visibleTo;

    v.deltaShown = !deltaLabel->isHidden();
    v.deltaText = deltaLabel->text();
    v.refShown = view.refShown;
    v.refText = refLabel->text();
    v.cursorShown = view.cursorShown;
    v.cursorText = xLabel->text();

    // The marks on the screen's rows, as parts of the strip; each channel's value line where the screen puts
    // it, also for a channel printed but not on screen. Every strip is as wide as the first one on screen.
    const OptionSettings& store = options_::settings();
    const std::int32_t rows = view.rows;
    if (rows <= 0)
        return v;
    const EventData& event = viewerSession().event();
    auto rowOf = [&event](double t) { return wholeRowOfTime(t, event.pretrig, event.rsDt); };
    v.refAt = rowOf(view.refTime) / double(rows);
    v.cursorAt = rowOf(view.cursorTime) / double(rows);
    const int width = view.stripWidth[std::size_t(graph::firstactivechannel(store))];
    const bool rowsPresent = rows == event.nPoints && event.rsMin.size() >= 4 * std::size_t(rows) &&
                             event.rsMax.size() >= 4 * std::size_t(rows);
    if (rowsPresent && width > 0) {
        const std::int32_t row = std::clamp<std::int32_t>(rowOf(view.cursorTime), 0, rows - 1);
        for (int ch = 0; ch < 4; ++ch) {
            const float value = Global::largerMagnitude(event.rowMin(ch, row), event.rowMax(ch, row));
            v.cursorColumn[std::size_t(ch)] =
                axis::cursorColumn(value, width, store.manualScaleValue(ch)) / double(width);
            v.cursorValueText[std::size_t(ch)] = zeq_::threeSignificant(value);
        }
    }
    return v;
}
