// The time cursor, the reference mark and their readouts. Rows are pixel rows of the (zoomed) strips, one
// decimated display row each; the readouts show the decimated row under the cursor.
#include "viewer/mainwindow/zeq.h"

#include "platform/vb.h"
#include "platform/vbinput.h"
#include "viewer/eventdata/channelscale.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/timescale.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/render/axis.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/options_.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <cmath>

namespace {

// The readouts index both arrays by channel and row, so each must hold four channels of nPoints
// rows: 500 points need at least 2000 values. nPoints is tested first, since a negative count
// would turn into a huge size in the cast.
bool rowsPresent()
{
    return eventData.dataLoaded && eventData.nPoints > 0 &&
           eventData.rsMin.size() >= 4 * std::size_t(eventData.nPoints) &&
           eventData.rsMax.size() >= 4 * std::size_t(eventData.nPoints);
}

}  // namespace

// The right button opens the reference menu at the pointer; the left one shows the cursor and
// moves it here.
void zeq::graph_MouseDown(int index, int button, int shift, double x, double y)
{
    if (!rowsPresent())
        return;
    if (button == vbbutton::Right) {
        mRef->popup(QCursor::pos());
        return;
    }
    if (button != vbbutton::Left)
        return;
    mInsertRef->setEnabled(true);
    mCursor->setEnabled(true);
    mCursor->setChecked(true);
    // Shown before it is moved, because moveCursor keeps each line's visible flag as it finds it.
    updateCursorLabels(true);
    graph_MouseMove(index, button, shift, x, y);
}

void zeq::graph_MouseMove(int index, int button, int, double, double y)
{
    if (button != vbbutton::Left || !rowsPresent() || index < 0 || index > 3)
        return;
    // A call that arrives while an earlier one is still moving the cursor is dropped.
    if (mouseMoveBusy_)
        return;
    mouseMoveBusy_ = true;
    // y counts from the top of the strip, whose own position turns negative when the view is
    // scrolled down. With the strip at -300, y = 350 lies at 50 and is accepted, while y = 250
    // lies at -50, out of view, and is ignored.
    const double visibleAt = graph[std::size_t(index)]->y() + y;
    if (visibleAt >= 0 && visibleAt < Win->height())
        moveCursor(index, y);
    mouseMoveBusy_ = false;
}

// Moves the cursor lines of the active channels to y and renews the readouts. It makes no check of
// its own: callers must have passed rowsPresent, since the clamp needs at least one row and the
// arrays are read at the row it gives.
void zeq::moveCursor(int, double y)
{
    const std::int32_t row = std::clamp<std::int32_t>(std::int32_t(std::nearbyint(y)), 0, eventData.nPoints - 1);
    const double t = axis::timeOfRow(row, eventData.pretrig, eventData.rsDt);
    ViewerSession& session = viewerSession();
    const double delta = t - session.view().refTime;
    QString text;
    // isVisibleTo asks whether the label is shown within scaleWin, even if the window itself is
    // not on screen. While the reference is shown the readout is the time from it, otherwise the
    // cursor's own time.
    if (refLabel->isVisibleTo(scaleWin)) {
        text = vb::format(delta, QStringLiteral("0.000"));
        // Zero is caught before the division. A distance of 0.02 s reads 50 Hz, and a cursor
        // before the reference gives a negative figure.
        deltaLabel->setText(delta == 0 ? QStringLiteral("1/delta = inf")
                                       : QStringLiteral("1/delta = ") + zeq_::threeSignificant(1 / delta) +
                                             QStringLiteral(" [Hz]"));
    } else {
        text = vb::format(t, QStringLiteral("#0.000"));
    }
    xLabel->move(0, int(std::nearbyint(y - xLabel->height() / 2.0)));
    xLabel->setText(text);

    const OptionSettings& store = options_::settings();
    for (int ch = 0; ch < 4; ++ch) {
        if (store.channelOnValue(ch) == 0)
            continue;
        ChannelStrip* strip = graph[std::size_t(ch)];
        const int w = strip->width();
        // Time runs down the strip, so xCursor is a horizontal line across it and yCursor a
        // vertical one at the value's column.
        strip->setLine(strip->xCursor, QLineF(0, y, w - 1, y), strip->xCursor.visible);
        // A display row stands for a range of samples; the readout takes whichever of its minimum
        // and maximum lies farther from zero.
        const float v = Global::largerMagnitude(eventData.rowMin(ch, row), eventData.rowMax(ch, row));
        const float x = axis::cursorColumn(v, w, store.manualScaleValue(ch));
        strip->setLine(strip->yCursor, QLineF(x, 0, x, strip->height() - 1), strip->yCursor.visible);

        QLabel* label = strip->yLabel;
        label->setText(zeq_::threeSignificant(v));
        label->resize(label->fontMetrics().horizontalAdvance(label->text()) + 6, label->height());
        // Centred on the value line but kept inside the strip. In a strip 200 wide, a label of 40
        // at x = 190 would end at 210, so it starts at 160; at x = 10 it would start at -10 and is
        // put at 0.
        const double left = x - label->width() / 2.0;
        int at = int(std::nearbyint(left));
        if (left < 0)
            at = 0;
        else if (left + label->width() >= w)
            at = w - label->width();
        // Subtracting the strip's position keeps the label at the bottom of the visible area: with
        // Win 400 high, a label of 15 and the strip at -300, it goes to 685 within the strip.
        label->move(at, Win->height() - label->height() - strip->y());
    }
    cursorY_ = y;
    session.setCursor(session.view().cursorShown, axis::timeOfRow(y, eventData.pretrig, eventData.rsDt));
}

void zeq::graph_KeyDown(int index, int keyCode, int shift)
{
    if (!rowsPresent() || index < 0 || index > 3)
        return;
    const ChannelStrip* strip = graph[std::size_t(index)];
    switch (keyCode) {
    case vbkey::Insert:
    case vbkey::Numpad0:
        // Without a cursor on show there is no position to take the reference from.
        if (!xLabel->isHidden())
            setReference();
        return;
    case vbkey::Delete:
    case vbkey::NumpadDecimal: {
        // The reference goes first, because moveCursor picks the kind of readout by whether
        // refLabel is shown. Calling moveCursor directly passes by the test in graph_MouseMove for
        // a row in view.
        hideReference();
        // The readout turns back into the cursor's time, wherever the view is scrolled to.
        const int first = graph::firstactivechannel(options_::settings());
        moveCursor(first, graph[std::size_t(first)]->xCursor.line.y1());
        return;
    }
    case vbkey::Up:
        // One pixel row up, sent as a left-button move because graph_MouseMove ignores other
        // buttons. Its visibility test therefore stops the arrow keys at the edge of the view.
        graph_MouseMove(index, vbbutton::Left, shift, strip->yCursor.line.x1(), strip->xCursor.line.y1() - 1);
        return;
    case vbkey::Down:
        graph_MouseMove(index, vbbutton::Left, shift, strip->yCursor.line.x1(), strip->xCursor.line.y1() + 1);
        return;
    case vbkey::PageUp: stepView(-1); return;
    case vbkey::PageDown: stepView(1); return;
    default: return;
    }
}

// Scrolls by one page and stops at the ends: from 250 with a page of 100 and a maximum of 300 it
// goes to 300. A hidden scroll bar means no step.
void zeq::stepView(int direction)
{
    if (VScroll1->isHidden())
        return;
    const int value = VScroll1->value();
    const int large = VScroll1->pageStep();
    if (direction < 0)
        VScroll1->setValue(value >= large ? value - large : VScroll1->minimum());
    else
        VScroll1->setValue(value + large <= VScroll1->maximum() ? value + large : VScroll1->maximum());
}

// Puts the reference where the cursor stands. moveCursor gives the active channels the same y, so
// the first of them speaks for all. The distance is then zero, which is why the readouts are set
// to "0" and "inf" directly.
void zeq::setReference()
{
    mRemoveRef->setEnabled(true);
    const OptionSettings& store = options_::settings();
    const int c = graph::firstactivechannel(store);
    const double y = graph[std::size_t(c)]->xCursor.line.y1();
    refLabel->move(0, int(std::nearbyint(y - refLabel->height() / 2.0)));
    refLabel->show();
    deltaLabel->setText(QStringLiteral("1/delta = inf"));
    deltaLabel->show();
    for (int ch = 0; ch < 4; ++ch) {
        ChannelStrip* strip = graph[std::size_t(ch)];
        if (store.channelOnValue(ch) != 0)
            strip->setLine(strip->refCursor, QLineF(0, y, strip->width() - 1, y), true);
        else
            strip->setLineVisible(strip->refCursor, false);
    }
    viewerSession().setReference(true, axis::timeOfRow(y, eventData.pretrig, eventData.rsDt));
    xLabel->setText(QStringLiteral("0"));
    refY_ = y;
}

// Leaves xLabel showing the distance; graph_KeyDown follows up with moveCursor to turn it back
// into a time.
void zeq::hideReference()
{
    mRemoveRef->setEnabled(false);
    refLabel->hide();
    deltaLabel->hide();
    for (ChannelStrip* strip : graph)
        strip->setLineVisible(strip->refCursor, false);
    // The time stays: it is read only while a reference is set.
    viewerSession().setReference(false, viewerSession().view().refTime);
}

void zeq::mCursor_Click()
{
    mCursor->setChecked(!mCursor->isChecked());
    updateCursorLabels(mCursor->isChecked());
    if (mCursor->isChecked()) {
        const int first = graph::firstactivechannel(options_::settings());
        // A hidden line keeps its coordinates, so the cursor comes back at its last row. Going
        // through graph_MouseDown also enables the reference entry and renews the readouts,
        // provided that rows are present.
        graph_MouseDown(first, vbbutton::Left, 0, 0, graph[std::size_t(first)]->xCursor.line.y1());
    }
}

void zeq::mInsertRef_Click()
{
    // Goes through the key handler for its check on the data. The 0 merely passes the range test:
    // setting and removing the reference work from the first active channel.
    graph_KeyDown(0, vbkey::Insert, 0);
}

void zeq::mRemoveRef_Click()
{
    graph_KeyDown(0, vbkey::Delete, 0);
}

void zeq::updateCursorLabels(bool visible)
{
    const OptionSettings& store = options_::settings();
    for (int ch = 0; ch < 4; ++ch) {
        if (store.channelOnValue(ch) == 0)
            continue;
        ChannelStrip* strip = graph[std::size_t(ch)];
        strip->setLineVisible(strip->xCursor, visible);
        // A channel can be switched on in the options while the event has it marked off. It then
        // shows the time line but neither a value line nor a value.
        const bool withSensor = !eventData.channelOff[std::size_t(ch)];
        strip->setLineVisible(strip->yCursor, visible && withSensor);
        strip->yLabel->setVisible(visible && withSensor);
    }
    xLabel->setVisible(visible);
    mCursor->setChecked(visible);
    // Changes whether the cursor is shown and hands the stored time back unchanged.
    viewerSession().setCursor(visible, viewerSession().view().cursorTime);
}
