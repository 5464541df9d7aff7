#include "viewer/ppvzx/extragraph.h"

#include "platform/objectname.h"
#include "platform/paths.h"
#include "platform/printwindowimage.h"
#include "platform/screenmetrics.h"
#include "platform/ui.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/ppvzx/diagramview.h"
#include "viewer/ppvzx/extragraph_.h"
#include "viewer/ppvzx/paperdiagram.h"
#include "viewer/ppvzx/peaks.h"
#include "viewer/ppvzx/ppvzxfile.h"
#include "viewer/settings/dialogs/channelbox.h"
#include "viewer/settings/dialogs/windowframe.h"
#include "viewer/settings/dialogs/windowprinttexts.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/viewerhooks.h"
#include "viewer/session/viewersession.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

extraGraph::extraGraph()
{
    setObjectName(QStringLiteral("extraGraph"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The window's small type: the bottom row fits its smallest width, and a number fits below a tick.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setMinimumHeight(int(std::ceil(double(extraGraphMinHeight) / screenmetrics::twipsPerPixelY())));

    ppvzxFrame = named(new QGroupBox(QStringLiteral("PPV/ZX plot (DIN 4150)"), this), QStringLiteral("ppvzxFrame"));
    diagramView = new DiagramView(diagram, ppvzxFrame);
    sensFrame =
        named(new QGroupBox(QStringLiteral("Sensor test (not implemented yet)"), this), QStringLiteral("sensFrame"));
    sensFrame->setGeometry(8, 8, 161, 113);
    sens = named(new QFrame(sensFrame), QStringLiteral("sens"));
    sens->move(8, 16);
    sensFrame->hide();

    for (int ch = 0; ch < 4; ++ch) {
        channelOn[ch] =
            named(new ChannelBox(QStringLiteral("&%1 On").arg(ch + 1), this), QStringLiteral("channelOn(%1)").arg(ch));
        channelOn[ch]->setEnabled(false);  // which channels can be plotted is known once the peaks are collected
        connect(channelOn[ch], &QCheckBox::clicked, this, [this, ch] { channelOn_Click(ch); });
    }
    nPeaksLabel = named(new QLabel(QStringLiteral("nr of peaks"), this), QStringLiteral("nPeaksLabel"));
    nPeaks = named(new QComboBox(this), QStringLiteral("nPeaks"));
    nPeaks->addItems({QStringLiteral("16"), QStringLiteral("all")});
    lstandard = named(new QLabel(QStringLiteral("std"), this), QStringLiteral("lstandard"));
    ppvzxStandard = named(new QComboBox(this), QStringLiteral("ppvzxStandard"));
    ppvzxStandard->setPlaceholderText(QStringLiteral("select standard"));
    Command1 = named(new QPushButton(QStringLiteral("Dump to printer"), this), QStringLiteral("Command1"));
    ok = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("ok"));
    // No default button: Enter presses nothing, as the window's ways out are only OK and its close box.
    for (QPushButton* button : {ok, Command1})
        button->setAutoDefault(false);

    connect(ok, &QPushButton::clicked, this, &extraGraph::ok_Click);
    connect(Command1, &QPushButton::clicked, this, &extraGraph::Command1_Click);
    connect(nPeaks, &QComboBox::activated, this, &extraGraph::nPeaks_Click);
    connect(ppvzxStandard, &QComboBox::activated, this, &extraGraph::ppvzxStandard_Click);
    // The model follows the list's selection, whoever makes it: the diagram reads the selected standard there.
    connect(ppvzxStandard, &QComboBox::currentIndexChanged, this,
            [](int index) { extraGraph_::state().selectedStandard = index; });
}

void extraGraph::Form_Load()
{
    extraGraphLoading = true;
    {
        const ui::BusyPointer busy;
        peaksNotReady = true;
        extraGraph_::State& s = extraGraph_::state();
        s.extraGraphIniPath = paths::programFile(QStringLiteral("extraGraph.ini"));
        s.ppvzxIniPath = paths::programFile(QStringLiteral("PPVZX.ini"));
        language_::setExtraGraphTexts();
        fitMinimumWidth();  // before the stored size is applied
        extraGraph_::readPPVZXini();
        nPeaks->setCurrentIndex(0);
    }
    extraGraphLoading = false;
    ppvzxStandard_Click();
}

void extraGraph::Form_Activate()
{
    updateExtraGraph();
    ini::setIniReadFile(ini::state().languageFilePath);
    ini::setIniReadSection(QStringLiteral("extragraph"));
    for (int ch = 0; ch < 4; ++ch)
        channelOn[ch]->setText(QString::number(ch + 1 + 4 * (eventData.channelGroup - 1)) + QLatin1Char(' ') +
                               ini::languageText(QStringLiteral("on")));
    fitMinimumWidth();  // the boxes' new captions
}

void extraGraph::updateExtraGraph()
{
    // Velocity channels can be plotted: in the toolbox's result units while the toolbox shows, else as recorded.
    const std::array<int, 4> plotted = extraGraph_::plottedChannels();
    for (int ch = 0; ch < 4; ++ch) {
        channelOn[ch]->setEnabled(plotted[std::size_t(ch)] != 0);
        // Set silently: the redraw below comes once, and only when the collection runs.
        channelOn[ch]->setValue(plotted[std::size_t(ch)]);
    }
    const bool all = nPeaks->currentIndex() == nPeaks->count() - 1;
    if (!extraGraph_::collectPeaks(extraGraph_::PeakCount::fromEntry(nPeaks->currentText(), all)))
        return;
    peaksNotReady = false;
    Form_Resize();
}

int extraGraph::fitBottomRow()
{
    // Each control as large as its caption needs; the channel boxes alike, in a row of equal steps.
    int boxWidth = 0;
    for (ChannelBox* box : channelOn)
        boxWidth = std::max(boxWidth, box->sizeHint().width());
    for (ChannelBox* box : channelOn)
        box->resize(boxWidth, box->sizeHint().height());
    nPeaksLabel->resize(nPeaksLabel->sizeHint());
    lstandard->resize(lstandard->sizeHint());
    nPeaks->resize(std::max(48, nPeaks->sizeHint().width()), nPeaks->sizeHint().height());
    // The standard list as wide as its longest name with room for its arrow, within bounds.
    int longest = 0;
    const QFontMetrics metrics(ppvzxStandard->font());
    for (int i = 0; i < ppvzxStandard->count(); ++i)
        longest = std::max(longest, metrics.horizontalAdvance(ppvzxStandard->itemText(i)));
    ppvzxStandard->resize(std::clamp(longest + 36, 80, 130), ppvzxStandard->sizeHint().height());
    ok->resize(std::max(64, ok->sizeHint().width()), ok->sizeHint().height());
    Command1->resize(Command1->sizeHint());
    // The row's width in pixels with the gaps of the layout: the boxes and the peak choice from the left, the
    // print button after them, the standard and OK from the right.
    return 8 + 4 * boxWidth + 8 + nPeaksLabel->width() + nPeaks->width() + 15 + Command1->width() + 15 +
           lstandard->width() + 15 + ppvzxStandard->width() + 15 + ok->width() + 7;
}

void extraGraph::fitMinimumWidth()
{
    // Never narrower than the smallest size, nor than the bottom row, whose captions come from the language
    // file: nothing in the row covers anything else.
    setMinimumWidth(
        std::max(int(std::ceil(double(extraGraphMinWidth) / screenmetrics::twipsPerPixelX())), fitBottomRow()));
}

void extraGraph::Form_Resize()
{
    if (viewerSession().layoutHeld() || peaksNotReady)
        return;
    // A change of language may need a wider bottom row: a window that grows for it was laid out by its resize.
    const int before = QDialog::width();
    fitMinimumWidth();
    if (QDialog::width() != before)
        return;
    const double px = screenmetrics::twipsPerPixelX(), py = screenmetrics::twipsPerPixelY();
    // Lengths in twips, as the layout's numbers are; the controls stand on whole pixels.
    const auto left = [px](const QWidget* w) { return w->x() * px; };
    const auto top = [py](const QWidget* w) { return w->y() * py; };
    const auto width = [px](const QWidget* w) { return w->width() * px; };
    const auto height = [py](const QWidget* w) { return w->height() * py; };
    const auto place = [px, py](QWidget* w, double x, double y) {
        w->move(int(std::nearbyint(x / px)), int(std::nearbyint(y / py)));
    };
    const double W = QDialog::width() * px, H = QDialog::height() * py;

    place(ok, W - width(ok) - 7 * px, H - height(ok) - 7 * py);
    place(channelOn[0], 8 * px, H - height(channelOn[0]) - 8 * py);
    for (int i = 1; i < 4; ++i)
        place(channelOn[i], left(channelOn[0]) + i * width(channelOn[0]), top(channelOn[0]));
    place(nPeaksLabel, left(channelOn[3]) + width(channelOn[3]) + 8 * px, top(channelOn[0]) + 1 * py);
    place(nPeaks, left(nPeaksLabel) + width(nPeaksLabel), top(nPeaksLabel) - 3 * py);
    place(ppvzxStandard, left(ok) - 15 * px - width(ppvzxStandard), top(nPeaks));
    place(lstandard, left(ppvzxStandard) - width(lstandard) - 15 * px, top(ppvzxStandard));
    // The print button has its place in the row too: after the peak choice.
    place(Command1, left(nPeaks) + width(nPeaks) + 15 * px, top(ok));

    ppvzxFrame->setGeometry(8, 8, int(std::nearbyint((W - 24 * px) / px)),
                            int(std::nearbyint((H - height(ok) - 22 * py) / py)));
    sens->resize(sensFrame->width() - sens->x(), sensFrame->height() - sens->y());
    diagramView->setGeometry(ppvzxFrame->rect());
    diagram.ppvzxOuter = QRectF(120, 480, width(ppvzxFrame) - 16 * px, height(ppvzxFrame) - 480 - 15 * py);

    extraGraph_::drawPPVZX(false);
}

void extraGraph::channelOn_Click(int)
{
    Form_Resize();
}

void extraGraph::nPeaks_Click()
{
    if (peaksNotReady)
        return;
    const ui::BusyPointer busy;
    updateExtraGraph();
}

void extraGraph::ppvzxStandard_Click()
{
    if (extraGraphLoading)
        return;
    diagram.yUnit.text = extraGraph_::selectedStandard().unit;
    Form_Resize();
}

void extraGraph::ok_Click()
{
    extraGraph_::saveExtraGraphIni();
    peaksNotReady = true;
    hide();
}

void extraGraph::Command1_Click()
{
    const ui::BusyPointer busy;
    printWindowOnDefaultPrinter(*this, windowPrintTexts());
}

extraGraph_::DiagramSource extraGraph::diagramSource() const
{
    extraGraph_::DiagramSource source;
    for (int ch = 0; ch < 4; ++ch)
        source.channelOn[std::size_t(ch)] = channelOn[ch]->value();
    source.colour = extraGraph_::channelColours();
    source.px = screenmetrics::twipsPerPixelX();
    source.py = screenmetrics::twipsPerPixelY();
    // A label as large as its text in the diagram's type, on whole pixels.
    const QFontMetricsF metrics(diagramView->font());
    source.labelSize = [metrics, px = source.px, py = source.py](const QString& text) {
        return QSizeF(std::ceil(metrics.horizontalAdvance(text)) * px, std::ceil(metrics.height()) * py);
    };
    return source;
}

void extraGraph::diagramDrawn()
{
    diagramView->update();
}

void extraGraph::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Shown again after OK: where it was, unless that is now off the screens.
    if (!e->spontaneous())
        windowplace::keepWithinReach(*this);
    // Activation is each showing by the program. The window system's activations (after a message box of this
    // window closes, for one) are not: the slow-collection question would come back after its own answer.
    if (!e->spontaneous())
        Form_Activate();
}

void extraGraph::closeEvent(QCloseEvent* e)
{
    // No close handling of its own: the window goes, unsaved settings with it.
    e->accept();
    Form<extraGraph>::unloadLater();
}

void extraGraph::keyPressEvent(QKeyEvent* e)
{
    // Escape does not close the window: going without OK or the close box would leave it neither saved nor
    // unloaded.
    if (e->matches(QKeySequence::Cancel)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void extraGraph::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}
