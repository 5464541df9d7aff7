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
#include "viewer/settings/options_.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

PrintView zeq::printView() const
{
    PrintView v;
    v.sampleText = sampleText->text();
    v.userLabels = {clientLabel->text(), operationLabel->text(), locationLabel->text(), operatorLabel->text(),
                    notesLabel->text()};
    v.userTexts = {client->text(), operation->text(), location->text(), operator_->text(), notes->text()};
    for (std::size_t ch = 0; ch < 4; ++ch) {
        v.channelText[ch] = channelText[ch]->text();
        v.channelTextValue[ch] = channelTextValue[ch]->text();
    }

    v.zoomFactor = vb::val(zoomfaktorCombo->currentText());
    const int scrollRange = VScroll1->maximum() + VScroll1->pageStep();
    v.viewStart = scrollRange > 0 ? double(VScroll1->value()) / scrollRange : 0;
    const double stripHeight = scaleWin->height();
    if (stripHeight > 0) {
        v.visibleFrom = -scaleWin->y() / stripHeight;
        v.visibleTo = (-scaleWin->y() + Win->height()) / stripHeight;
    }

    v.deltaShown = !deltaLabel->isHidden();
    v.deltaText = deltaLabel->text();
    v.refShown = !refLabel->isHidden();
    v.refText = refLabel->text();
    v.cursorShown = mCursor->isChecked();
    v.cursorText = xLabel->text();

    // Every strip has the same rows and width: the lines of the first one on screen stand for all, and each
    // channel's value line is where the screen puts it, also for a channel printed but not on screen.
    const OptionSettings& store = options_::settings();
    const ChannelStrip* strip = graph[std::size_t(graph::firstactivechannel(store))];
    if (strip->height() > 0) {
        v.refAt = strip->refCursor.line.y1() / strip->height();
        v.cursorAt = strip->xCursor.line.y1() / strip->height();
    }
    const std::int32_t rows = eventData.nPoints;
    const bool rowsPresent =
        rows > 0 && eventData.rsMin.size() >= 4 * std::size_t(rows) && eventData.rsMax.size() >= 4 * std::size_t(rows);
    if (rowsPresent && strip->width() > 0) {
        const std::int32_t row =
            std::clamp<std::int32_t>(std::int32_t(std::nearbyint(strip->xCursor.line.y1())), 0, rows - 1);
        for (int ch = 0; ch < 4; ++ch) {
            const float value = Global::largerMagnitude(eventData.rowMin(ch, row), eventData.rowMax(ch, row));
            const int width = strip->width();
            v.cursorColumn[std::size_t(ch)] =
                axis::cursorColumn(value, width, store.manualScaleValue(ch)) / double(width);
            v.cursorValueText[std::size_t(ch)] = zeq_::threeSignificant(value);
        }
    }
    return v;
}
