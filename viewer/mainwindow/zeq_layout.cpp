// The one redraw routine of the main window: panels stacked from the top, the strips sized for the channels
// switched on and the zoom, then the decimation and the drawing. The zoom box and the scroll bar.
#include "viewer/mainwindow/zeq.h"

#include "platform/colour.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/eventdata/channelscale.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/eventdata/sampledata.h"
#include "viewer/mainwindow/amplitudescale.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/graphdraw.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/timescale.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/render/axis.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/options_.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

int nearest(double v)
{
    return int(std::nearbyint(v));
}

void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

// A caption longer than its fixed-size button is shown in a smaller font rather than cut. The caption is
// measured again only when it, the button's width, the base font or the button's font changed since.
void fitCaption(QPushButton* button, const QFont& base)
{
    const auto fitting = [&](const QFont& shown) {
        return QStringList{button->text(), QString::number(button->width()), base.toString(), shown.toString()};
    };
    const char* const fittedFor = "fittedCaption";
    if (button->property(fittedFor).toStringList() == fitting(button->font()))
        return;
    QFont f = base;
    const int room = button->width() - 8;
    while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(button->text()) > room)
        f.setPixelSize(f.pixelSize() - 1);
    button->setFont(f);
    button->setProperty(fittedFor, fitting(button->font()));
}

}  // namespace

void zeq::Form_Resize()
{
    if (viewerSession().layoutHeld() || isMinimized())
        return;
    if (mainGlobals.eventFilePath.isEmpty()) {
        zeq_::layoutStartScreen();
        return;
    }
    // Below the minimum the window is enlarged; the new size brings the layout back here.
    if (width() < minimumWidth || height() < minimumHeight) {
        if (width() < minimumWidth)
            resize(minimumWidth, height());
        else
            resize(width(), minimumHeight);
        return;
    }
    const ViewerSession::LayoutHold laying;  // what the layout itself resizes is not laid out again
    ui::setBusy(true);
    layoutPanels();
    if (eventData.dataLoaded) {
        rescaleView();
        applyLook();
        redraw();
    }
    ui::setBusy(false);
}

void zeq::layoutPanels()
{
    const int innerWidth = centralWidget()->width();
    const int innerHeight = centralWidget()->height();
    const bool toolbarShown = mToolbar->isChecked();
    const bool sampleShown = mSampleInfo->isChecked();
    const bool channelsShown = mChannelInfo->isChecked();
    const int T = toolbarShown ? toolbar->height() : 0;
    const int S = sampleShown ? sampleText->height() : 0;
    const int C = channelsShown ? channelTxtBg->height() : 0;
    const std::int32_t zoom = viewerSession().view().zoomFactor;
    const int V = zoom > 1 ? VScroll1->width() : 0;

    toolbar->setGeometry(0, 0, innerWidth, toolbar->height());
    toolbar->setVisible(toolbarShown);
    for (QPushButton* button : {viewXgraphButton, toolboxButton, frqButt, print_butt})
        fitCaption(button, toolbar->font());
    if (sampleShown)
        layoutSampleRow(T, innerWidth);
    else
        for (QWidget* w : std::initializer_list<QWidget*>{sampleText, sampleTextValue, userInfo})
            w->hide();
    if (channelsShown)
        channelTxtBg->setGeometry(0, T + S, innerWidth - V, channelTxtBg->height());
    channelTxtBg->setVisible(channelsShown);
    Win->setGeometry(0, T + S + C, innerWidth - V, innerHeight - (T + S + C));
    Win->show();

    // The pending window events run here, paints among them. During a load the paints
    // show the loading screen. The window's updates stay on during this pass. Qt drops a paint that runs while
    // they are off but keeps the widgets it owed marked dirty, and it asks for no paint for them after that. The
    // window would then keep its old picture, or a closed box's, until it is resized.
    ui::doEvents();

    layoutStrips(zoom, innerWidth);
    layoutChannelBand(channelsShown);
    secondText->move((scaleWin->width() - secondText->width()) / 2, channelTxtBg->height() - secondText->height());
    xLabel->resize(scaleWin->width(), xLabel->height());
    refLabel->resize(scaleWin->width(), refLabel->height());
    placeMoreButton();
    noteVisiblePart();
}

void zeq::layoutSampleRow(int top, int innerWidth)
{
    sampleText->move(0, top);
    sampleTextValue->move(sampleTextValue->x(), sampleText->y() + 1);
    userInfo->setGeometry(sampleText->width(), sampleText->y(), innerWidth - sampleText->width(), userInfo->height());
    const int widest = client->fontMetrics().horizontalAdvance(QString(31, QLatin1Char('W')));
    const int boxWidth = Global::vmin(userInfo->width() - client->x(), widest);
    for (QLineEdit* box : {client, operation, location, operator_, notes})
        box->resize(boxWidth, box->height());
    for (QWidget* w : std::initializer_list<QWidget*>{sampleText, sampleTextValue, userInfo})
        w->show();
    sampleTextValue->raise();
}

void zeq::layoutStrips(std::int32_t zoom, int innerWidth)
{
    const OptionSettings& store = options_::settings();
    const int stripHeight = Win->height() * zoom;
    scaleWin->setGeometry(0, scaleWin->y(), scaleWin->fontMetrics().horizontalAdvance(QStringLiteral("+2.455")),
                          stripHeight);
    const int active = std::max(1, graph::nactivechannels(store));
    const int stripWidth = nearest(nearest(Win->width() - scaleWin->width()) / double(active));
    MainView view = viewerSession().view();
    for (int ch = 0; ch < 4; ++ch) {
        ChannelStrip* strip = graph[std::size_t(ch)];
        if (store.channelOnValue(ch) != 0) {
            strip->setGeometry(scaleWin->width() + graph::activeChannelsBefore(ch, store) * stripWidth, strip->y(),
                               stripWidth, stripHeight);
            strip->show();
        } else {
            strip->resize(10, 10);
            strip->hide();
        }
        view.stripWidth[std::size_t(ch)] = strip->width();
        // Every reference line spans its strip, on or off, event loaded or not.
        const double y = strip->refCursor.line.y1();
        strip->refCursor.line = QLineF(0, y, strip->width() - 1, y);
    }
    viewerSession().setView(view);
    if (zoom > 1) {
        VScroll1->setGeometry(innerWidth - VScroll1->width(), Win->y(), VScroll1->width(), Win->height());
        VScroll1->show();
    } else {
        VScroll1->hide();
    }
}

void zeq::layoutChannelBand(bool shown)
{
    const OptionSettings& store = options_::settings();
    for (int ch = 0; ch < 4; ++ch) {
        const std::size_t c = std::size_t(ch);
        const bool on = store.channelOnValue(ch) != 0 && shown;
        if (on) {
            const ChannelStrip* strip = graph[c];
            channelText[c]->setGeometry(strip->x(), 0, strip->width(), channelText[c]->height());
            const int half = channelText[c]->width() / 2;
            channelTextValue[c]->setGeometry(channelText[c]->x() + half, channelText[c]->y() + 1, half - 1,
                                             channelText[c]->height() - 2);
            chTxtScale[c]->setGeometry(channelText[c]->x(), channelText[c]->height(), strip->width(),
                                       channelTxtBg->height() - channelText[c]->height());
        }
        channelText[c]->setVisible(on);
        channelTextValue[c]->setVisible(on);
        chTxtScale[c]->setVisible(on);
        channelTextValue[c]->raise();
    }
}

void zeq::rescaleView()
{
    OptionSettings& settings = options_::settings();
    const AnalysisState& analysis = viewerSession().analysis();
    std::array<std::uint8_t, 4> units{};
    for (int ch = 0; ch < 4; ++ch)
        units[std::size_t(ch)] =
            analysis.showToolboxResult ? analysis.toolboxUnit[std::size_t(ch)] : eventData.chInfo[std::size_t(ch)].unit;
    for (int ch = 0; ch < 4; ++ch)
        if (settings.channelOnValue(ch) != 0)
            graph::computeAutoScales(ch, settings, units);
    // A record decimated for the first time keeps the marks' rows; they then stand for those rows' times in it.
    const bool firstDecimation = eventData.previousNPoints == 0;
    sampleData::reSample(Win->height() * viewerSession().view().zoomFactor);
    placeMarks(firstDecimation);
}

void zeq::placeMarks(bool firstDecimation)
{
    const OptionSettings& settings = options_::settings();
    MainView view = viewerSession().view();
    view.rows = eventData.nPoints;
    // Cursor and reference keep their times: their rows follow from them in the new rows.
    if (firstDecimation) {
        cursorY_ = nearest(cursorY_);
        refY_ = nearest(refY_);
        view.cursorTime = axis::timeOfRow(cursorY_, eventData.pretrig, eventData.rsDt);
        view.refTime = axis::timeOfRow(refY_, eventData.pretrig, eventData.rsDt);
    } else {
        cursorY_ = wholeRowOfTime(view.cursorTime, eventData.pretrig, eventData.rsDt);
        refY_ = wholeRowOfTime(view.refTime, eventData.pretrig, eventData.rsDt);
    }
    viewerSession().setView(view);
    refLabel->move(0, nearest(refY_ - refLabel->height() / 2.0));
    // The cursor goes back to its time even where that is outside the visible part (after a zoom), so its
    // lines never stay at a row that now means another time.
    if (view.cursorShown) {
        mInsertRef->setEnabled(true);
        updateCursorLabels(true);
        moveCursor(graph::firstactivechannel(settings), cursorY_);
    }
    for (int ch = 0; ch < 4; ++ch) {
        ChannelStrip* strip = graph[std::size_t(ch)];
        if (settings.channelOnValue(ch) != 0 && view.refShown)
            strip->setLine(strip->refCursor, QLineF(0, refY_, strip->width() - 1, refY_), true);
    }
}

void zeq::applyLook()
{
    const OptionSettings& settings = options_::settings();
    for (int ch = 0; ch < 4; ++ch) {
        const std::size_t c = std::size_t(ch);
        if (settings.channelOnValue(ch) == 0)
            continue;
        ChannelStrip* strip = graph[c];
        strip->setBackground(colour::fromBgr(settings.channel[c].bkColor));
        const QColor cursorColour = colour::fromBgr(settings.channel[c].cursorColor);
        strip->xCursor.colour = strip->yCursor.colour = cursorColour;
        strip->refCursor.colour = colour::fromBgr(settings.channel[c].refColor);
        setBackground(strip->yLabel, cursorColour);
    }
    setBackground(xLabel, colour::fromBgr(settings.channel[0].cursorColor));
    setBackground(refLabel, colour::fromBgr(settings.channel[0].refColor));
    setBackground(Win, graph[std::size_t(graph::firstactivechannel(settings))]->background());
}

void zeq::redraw()
{
    MainView view = viewerSession().view();
    graph::drawGraphScales(*this, view);
    viewerSession().setView(view);
    graph::drawWaveforms(*this, view);
    emit redrawn();
}

void zeq::placeMoreButton()
{
    const int buttonLeft = Global::vmin(notes->x() + notes->width() + more_client_info_button->width(),
                                        userInfo->width() - more_client_info_button->width());
    more_client_info_button->move(buttonLeft, notes->y());
    if (notes->x() + notes->width() > buttonLeft)
        notes->resize(buttonLeft - notes->x(), notes->height());
}

void zeq::zoomfaktorCombo_Click()
{
    const std::int32_t zoom = vb::clng(vb::val(zoomfaktorCombo->currentText())).value_or(1);
    viewerSession().setZoom(zoom);
    if (zoom > 1) {
        const std::int16_t positions = std::int16_t(VScroll1->maximum() + 1);
        VScroll1->setPageStep(vb::cint(double(positions) / (zoom - 1)).value_or(1));
    }
    VScroll1->setValue(0);
    noteVisiblePart();
    Form_Resize();
}

void zeq::VScroll1_Change()
{
    const double hidden = scaleWin->height() - Win->height();
    const int top = nearest(-double(std::int16_t(VScroll1->value())) / std::int16_t(VScroll1->maximum() + 1) * hidden);
    scaleWin->move(scaleWin->x(), top);
    placeStripsForScroll();
    noteVisiblePart();
}

void zeq::noteVisiblePart()
{
    MainView view = viewerSession().view();
    const int scrollRange = VScroll1->maximum() + VScroll1->pageStep();
    view.viewStart = scrollRange > 0 ? double(VScroll1->value()) / scrollRange : 0;
    const double stripHeight = scaleWin->height();
    view.visibleFrom = stripHeight > 0 ? -scaleWin->y() / stripHeight : 0;
    view.visibleTo = stripHeight > 0 ? (-scaleWin->y() + Win->height()) / stripHeight : 1;
    viewerSession().setView(view);
}

void zeq::placeStripsForScroll()
{
    // The strips move as finished pictures: nothing is decimated or drawn again.
    for (ChannelStrip* strip : graph) {
        strip->move(strip->x(), scaleWin->y());
        strip->yLabel->move(strip->yLabel->x(), Win->height() - strip->yLabel->height() - strip->y());
    }
}

void zeq::wheelOverStrips(int angle)
{
    // Every notch of the wheel is one small step of the scroll bar, as its arrows move it; a finer wheel adds
    // up to notches. Turning it away from the user goes towards the start of the record.
    if (VScroll1->isHidden())
        return;
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    wheelTurned_ += angle;
    const int notches = wheelTurned_ / notch;
    wheelTurned_ -= notches * notch;
    if (notches != 0)
        VScroll1->setValue(VScroll1->value() - notches * VScroll1->singleStep());
}
