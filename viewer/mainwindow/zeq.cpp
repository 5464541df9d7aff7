/*
 * Builds the viewer's main window in code and runs its start, its close and its simpler menu and
 * button commands. The constructor only creates widgets and connections, leaving the start picture
 * as the one visible panel. Form_Load must follow: it reads the settings, sets the texts, runs the
 * one-time initialisation and may open an event named on the command line. Commands that need an
 * event stay disabled until enableAfterLoad. The panel toggles change a check mark and then call
 * Form_Resize, the one redraw routine. The Exit item and closing the window both end in
 * Form_Unload, which saves state before ending the program.
 */
#include "viewer/mainwindow/zeq.h"

#include "platform/objectname.h"
#include "platform/paths.h"
#include "platform/printwindowimage.h"
#include "platform/ui.h"
#include "viewer/analysis/frqform.h"
#include "viewer/analysis/frqpreform.h"
#include "viewer/analysis/toolbox.h"
#include "viewer/eventdata/channelscale.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/amplitudescale.h"
#include "viewer/mainwindow/channelstrip.h"
#include "viewer/mainwindow/textpanel.h"
#include "viewer/mainwindow/timescale.h"
#include "viewer/mainwindow/typedlengthlimit.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/ppvzx/extragraph.h"
#include "viewer/printing/preview.h"
#include "viewer/session/viewersession.h"
#include "viewer/settings/dialogs/about.h"
#include "viewer/settings/dialogs/options.h"
#include "viewer/settings/dialogs/windowprinttexts.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/ini.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/options_.h"
#include "viewer/settings/withorwithoutanalysis.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

#ifndef TELLURIX_DEBUG_MENU
// The build may define this as non-zero. It decides only whether Form_Load shows the debug menu;
// the menu and its handlers exist either way.
#define TELLURIX_DEBUG_MENU 0
#endif

Q_LOGGING_CATEGORY(lcMainWindow, "tellurix.viewer.mainwindow")

namespace {

// Holds the argument text outside any window object, because setCommandLine is static and is
// called before the window loads. The static is constructed on first use, so it does not depend on
// the order in which globals are initialised.
QString& commandLineText()
{
    static QString text;
    return text;
}

// The menu owns the action it returns. The text is read as UTF-8, and an "&" in it marks the
// access key.
QAction* item(QMenu* menu, const char* name, const char* text)
{
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QAction* separator(QMenu* menu, const char* name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// A check-mark item whose handler inverts the mark itself: Qt's own toggle on a click is undone first.
template <class F>
void onToggle(QAction* a, QObject* context, F handler)
{
    // Example: the mark is on and the user clicks. Qt turns it off, the first line turns it on
    // again and the handler turns it off, so one click is one change. A direct call of the handler
    // also makes exactly one change. setChecked emits toggled but not triggered, so this lambda
    // does not start itself again.
    QObject::connect(a, &QAction::triggered, context, [a, handler] {
        a->setChecked(!a->isChecked());
        handler();
    });
}

// The size is in pixels, not points, because the panels using it have fixed pixel geometry; a
// point size would grow with the screen's resolution and no longer fit the rows.
QFont panelFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(11);
    return f;
}

}  // namespace

zeq::zeq()
{
    setObjectName(QStringLiteral("zeq"));
    buildMenus();
    auto* inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("inner"));
    setCentralWidget(inner);
    buildPanels(inner);
    // Installed last: the filter runs Form_Resize on a resize of the inner area, and that must not
    // happen while panel pointers are still unset.
    inner->installEventFilter(this);
}

void zeq::buildMenus()
{
    QMenuBar* bar = menuBar();
    mFile = named(bar->addMenu(QStringLiteral("&File")), "mFile");
    mOpen = item(mFile, "mOpen", "&Open...");
    mOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mOpen, &QAction::triggered, this, &zeq::mOpen_Click);
    mSavePicture = item(mFile, "mSavePicture", "&Save whole sample as picture...");
    mSavePictureZoomed = item(mFile, "mSavePictureZoomed", "&Save zoomed part of sample as picture...");
    connect(mSavePicture, &QAction::triggered, this, &zeq::mSavePicture_Click);
    connect(mSavePictureZoomed, &QAction::triggered, this, &zeq::mSavePictureZoomed_Click);
    mSeparator1 = separator(mFile, "mSeparator1");
    mPrint = item(mFile, "mPrint", "&Print...");
    mPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mPrint->setEnabled(false);
    connect(mPrint, &QAction::triggered, this, &zeq::mPrint_Click);
    // The toolbox's print button offers the same command: it is enabled exactly when this item is.
    connect(mPrint, &QAction::enabledChanged, this, [](bool enabled) {
        if (toolbox* t = Form<toolbox>::ifLoaded())
            t->print->setEnabled(enabled);
    });
    mDumpToPrinter = item(mFile, "mDumpToPrinter", "&Dump window to printer");
    mDumpToPrinter->setVisible(false);  // nothing shows it; its handler prints the window all the same
    mDumpToPrinter->setEnabled(false);
    connect(mDumpToPrinter, &QAction::triggered, this, &zeq::mDumpToPrinter_Click);
    mSeparator2 = separator(mFile, "mSeparator2");
    mSeparator2->setVisible(false);
    mExit = item(mFile, "mExit", "E&xit");
    connect(mExit, &QAction::triggered, this, &zeq::mExit_Click);

    mView = named(bar->addMenu(QStringLiteral("&View")), "mView");
    mToolbar = item(mView, "mToolbar", "&Toolbar");
    mSampleInfo = item(mView, "mSampleInfo", "&Sample info");
    mChannelInfo = item(mView, "mChannelInfo", "&Channel info");
    // These three start checked. Setting the mark here runs no handler, since the handlers listen
    // to triggered, which setChecked does not emit.
    for (QAction* toggle : {mToolbar, mSampleInfo, mChannelInfo}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
    onToggle(mToolbar, this, [this] { mToolbar_Click(); });
    onToggle(mSampleInfo, this, [this] { mSampleInfo_Click(); });
    onToggle(mChannelInfo, this, [this] { mChannelInfo_Click(); });
    mCursor = item(mView, "mCursor", "C&ursor");
    mCursor->setCheckable(true);
    // The item stays disabled until enableAfterLoad, which also clears the mark for each newly
    // loaded event.
    mCursor->setEnabled(false);
    onToggle(mCursor, this, [this] { mCursor_Click(); });
    mSeparator3 = separator(mView, "mSeparator3");
    mOptions = item(mView, "mOptions", "&Options...");
    connect(mOptions, &QAction::triggered, this, &zeq::mOptions_Click);

    mRef = named(bar->addMenu(QStringLiteral("&Reference")), "mRef");
    mInsertRef = item(mRef, "mInsertRef", "&Insert ref. here");
    mInsertRef->setEnabled(false);
    connect(mInsertRef, &QAction::triggered, this, &zeq::mInsertRef_Click);
    mRemoveRef = item(mRef, "mRemoveRef", "&Remove ref.");
    mRemoveRef->setEnabled(false);
    connect(mRemoveRef, &QAction::triggered, this, &zeq::mRemoveRef_Click);

    mextra = named(bar->addMenu(QStringLiteral("&Extra")), "mextra");
    // Disabling the menu's own action greys out the whole menu on the bar, so the items in it need
    // no separate state. enableAfterLoad switches it on.
    mextra->menuAction()->setEnabled(false);
    mPlay = item(mextra, "mPlay", "Play");
    connect(mPlay, &QAction::triggered, this, &zeq::mPlay_Click);
    copy_to_clipboard = named(mextra->addMenu(QStringLiteral("Copy to clipboard")), "copy_to_clipboard");
    for (int i = 0; i < 4; ++i) {
        ch[i] = copy_to_clipboard->addAction(QStringLiteral("ch%1").arg(i));
        ch[i]->setObjectName(QStringLiteral("ch%1").arg(i));
    }
    connect(ch[0], &QAction::triggered, this, &zeq::ch0_Click);
    connect(ch[1], &QAction::triggered, this, &zeq::ch1_Click);
    connect(ch[2], &QAction::triggered, this, &zeq::ch2_Click);
    connect(ch[3], &QAction::triggered, this, &zeq::ch3_Click);

    mHelp = named(bar->addMenu(QStringLiteral("&Help")), "mHelp");
    mAbout = item(mHelp, "mAbout", "&About");
    connect(mAbout, &QAction::triggered, this, &zeq::mAbout_Click);

    debugmenu = named(bar->addMenu(QStringLiteral("debug")), "debugmenu");
    dbgmnu_print2ascii = item(debugmenu, "dbgmnu_print2ascii", "convert_to_ascii");
    dbgmnu_c2ascii = item(debugmenu, "dbgmnu_c2ascii", "read channel to ascii file");
    connect(dbgmnu_print2ascii, &QAction::triggered, this, &zeq::dbgmnu_print2ascii_Click);
    connect(dbgmnu_c2ascii, &QAction::triggered, this, &zeq::dbgmnu_c2ascii_Click);
}

// Creates the panels as children of the inner area at their designed pixel places. Among siblings,
// a widget created later lies above an earlier one, so the order of creation matters wherever two
// overlap.
void zeq::buildPanels(QWidget* inner)
{
    // Toolbar row: 525 twips high, buttons 1320 x 375 twips at fixed left edges; the small font keeps the longest
    // caption inside its button.
    toolbar = named(new QFrame(inner), "toolbar");
    toolbar->setGeometry(0, 0, minimumWidth, toolbarHeight);
    toolbar->setFont(panelFont(font()));
    zoomLabel = named(new QLabel(QStringLiteral("Zoom"), toolbar), "zoomLabel");
    zoomLabel->setGeometry(8, 9, 32, 17);
    zoomfaktorCombo = named(new QComboBox(toolbar), "zoomfaktorCombo");
    zoomfaktorCombo->addItems(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("16")});
    zoomfaktorCombo->setGeometry(40, 5, 52, 25);
    // activated comes only from a choice by the user, not from setCurrentIndex. Code that sets the
    // entry must therefore call zoomfaktorCombo_Click itself, as Form_Load does.
    connect(zoomfaktorCombo, &QComboBox::activated, this, &zeq::zoomfaktorCombo_Click);
    scaleLabel = named(new QLabel(QStringLiteral("Timescale"), toolbar), "scaleLabel");
    scaleLabel->setGeometry(100, 9, 58, 17);
    deltaLabel = named(new QLabel(toolbar), "deltaLabel");
    deltaLabel->setGeometry(160, 9, 130, 17);
    deltaLabel->hide();
    viewXgraphButton = named(new QPushButton(QStringLiteral("PPV/ZX, sensortest"), toolbar), "viewXgraphButton");
    toolboxButton = named(new QPushButton(QStringLiteral("Toolbox"), toolbar), "toolboxButton");
    frqButt = named(new QPushButton(QStringLiteral("FRQ"), toolbar), "frqButt");
    print_butt = named(new QPushButton(QStringLiteral("Print"), toolbar), "print_butt");
    // Left edges in twips, 15 to a pixel: 4395, 5775, 7170 and 8550 give 293, 385, 478 and 570.
    // With a width of 88 the first button ends at 381, four pixels before the second. Both arrays
    // must keep the same order.
    const int lefts[] = {4395, 5775, 7170, 8550};
    QPushButton* buttons[] = {viewXgraphButton, toolboxButton, frqButt, print_butt};
    for (int i = 0; i < 4; ++i)
        buttons[i]->setGeometry(lefts[i] / 15, 5, 88, 25);
    print_butt->setEnabled(false);
    print_butt->hide();  // every load enables it, but nothing shows it
    connect(viewXgraphButton, &QPushButton::clicked, this, &zeq::viewXgraphButton_Click);
    connect(toolboxButton, &QPushButton::clicked, this, &zeq::toolboxButton_Click);
    connect(frqButt, &QPushButton::clicked, this, &zeq::frqButt_Click);
    connect(print_butt, &QPushButton::clicked, this, &zeq::print_butt_Click);

    // buildStripArea has to come last of these three, because it also hides panels that the
    // earlier steps create.
    buildSampleRow(inner);
    buildChannelBand(inner);
    buildStripArea(inner);

    startPicture = named(new QFrame(inner), "startPicture");
    startPicture->setAutoFillBackground(true);
    QPalette p = startPicture->palette();
    p.setColor(QPalette::Window, QColor(0x24, 0x3b, 0x55));
    p.setColor(QPalette::WindowText, Qt::white);
    startPicture->setPalette(p);
    welcomeLabel = named(new QLabel(QStringLiteral("Welcome"), startPicture), "welcomeLabel");
    loadingLabel = named(new QLabel(QStringLiteral("Loading, please wait..."), startPicture), "loadingLabel");
    for (QLabel* label : {welcomeLabel, loadingLabel}) {
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 1.8);
        f.setBold(true);
        label->setFont(f);
        label->setAlignment(Qt::AlignCenter);
        // The labels are in no layout, so they must be sized by hand, and only after the larger
        // bold font is set, since the size follows from it.
        label->adjustSize();
    }
    loadingLabel->hide();
    // Lifts the start picture above the other panels of the inner area, whatever order they were
    // created in.
    startPicture->raise();
}

void zeq::buildSampleRow(QWidget* inner)
{
    const QFont small = panelFont(font());
    sampleText = named(new TextPanel(inner), "sampleText");
    sampleText->setFont(small);
    sampleText->setGeometry(0, toolbarHeight, sampleTextWidth, sampleTextHeight);
    sampleTextValue = named(new TextPanel(inner), "sampleTextValue");
    sampleTextValue->setFont(small);
    // The values lie on top of the label panel: they start 100 pixels in, leaving the label column
    // visible, and stay one pixel inside its edges. The width 337 - 101 = 236 ends at 336, and the
    // height is 85 - 2 = 83.
    sampleTextValue->setGeometry(100, toolbarHeight + 1, sampleTextWidth - 101, sampleTextHeight - 2);

    userInfo = named(new QFrame(inner), "userInfo");
    userInfo->setFrameShape(QFrame::NoFrame);
    userInfo->setGeometry(sampleTextWidth, toolbarHeight, minimumWidth - sampleTextWidth, sampleTextHeight);
    // Addresses of the member pointers, so that the loop can fill the members. The four arrays run
    // in parallel: the same position must mean the same field in each, or a box gets another
    // field's name.
    QLabel** labels[] = {&clientLabel, &operationLabel, &locationLabel, &operatorLabel, &notesLabel};
    QLineEdit** boxes[] = {&client, &operation, &location, &operator_, &notes};
    const char* labelNames[] = {"clientLabel", "operationLabel", "locationLabel", "operatorLabel", "notesLabel"};
    const char* boxNames[] = {"client", "operation", "location", "operator", "notes"};
    // 85 / 5 = 17 pixels a row. The boxes are one pixel lower than that, which leaves a gap
    // between them, and they end at 80 + 180 = 260, inside the frame's 600 - 337 = 263.
    constexpr int rowHeight = sampleTextHeight / 5;
    for (int i = 0; i < 5; ++i) {
        *labels[i] = named(new QLabel(userInfo), labelNames[i]);
        (*labels[i])->setFont(small);
        (*labels[i])->setGeometry(0, rowHeight * i, 80, rowHeight);
        *boxes[i] = named(new QLineEdit(userInfo), boxNames[i]);
        QLineEdit* box = *boxes[i];
        box->setFont(small);
        box->setTextMargins(1, 0, 1, 0);
        box->setValidator(new TypedLengthLimit(box, 30));
        box->setGeometry(80, rowHeight * i, 180, rowHeight - 1);
    }
    more_client_info_button = named(new QPushButton(QStringLiteral("more..."), userInfo), "more_client_info_button");
    more_client_info_button->setFont(small);
    // Here the button covers x 200 to 245 of the last row, over the notes box that spans 80 to
    // 260. It is created after the box and therefore lies above it.
    more_client_info_button->setGeometry(200, rowHeight * 4, 45, 17);
    connect(more_client_info_button, &QPushButton::clicked, this, &zeq::more_client_info_button_Click);
}

void zeq::buildChannelBand(QWidget* inner)
{
    const QFont small = panelFont(font());
    channelTxtBg = named(new QFrame(inner), "channelTxtBg");
    channelTxtBg->setGeometry(0, toolbarHeight + sampleTextHeight, minimumWidth, channelBandHeight);
    for (int i = 0; i < 4; ++i) {
        channelText[i] = new TextPanel(channelTxtBg);
        channelText[i]->setObjectName(QStringLiteral("channelText(%1)").arg(i));
        channelText[i]->setFont(small);
        channelText[i]->setGeometry(0, 0, 100, channelTextHeight);
        channelTextValue[i] = new TextPanel(channelTxtBg);
        channelTextValue[i]->setObjectName(QStringLiteral("channelTextValue(%1)").arg(i));
        channelTextValue[i]->setFont(small);
        chTxtScale[i] = new AmplitudeScale(i, channelTxtBg);
        chTxtScale[i]->setFont(small);
        // The scale takes what the text leaves of the band: 126 - 107 = 19 pixels, directly below
        // it.
        chTxtScale[i]->setGeometry(0, channelTextHeight, 100, channelBandHeight - channelTextHeight);
        // Each part is hidden by itself, because showing the band later would otherwise show the
        // parts of all four channels at once.
        for (QWidget* w : std::initializer_list<QWidget*>{channelText[i], channelTextValue[i], chTxtScale[i]})
            w->hide();
    }
    secondText = named(new QLabel(QStringLiteral("[s]"), channelTxtBg), "secondText");
    secondText->setFont(small);
    secondText->adjustSize();
}

void zeq::buildStripArea(QWidget* inner)
{
    Win = named(new QWidget(inner), "Win");
    Win->setAutoFillBackground(true);
    scaleWin = new TimeScale(Win);
    scaleWin->setFont(panelFont(font()));
    xLabel = named(new QLabel(scaleWin), "xLabel");
    refLabel = named(new QLabel(scaleWin), "refLabel");
    for (QLabel* label : {xLabel, refLabel}) {
        // The labels lie on the time scale, so they need a filled background to keep the axis from
        // showing through the text.
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(scaleWin->font());
        // The height is taken from the label's font, so the font must be set first. The same holds
        // for the strips' yLabel below.
        label->setFixedHeight(label->fontMetrics().height() + 2);
        label->hide();
    }
    for (int i = 0; i < 4; ++i) {
        graph[i] = new ChannelStrip(i, Win);
        graph[i]->yLabel->setFont(scaleWin->font());
        graph[i]->yLabel->setFixedHeight(graph[i]->yLabel->fontMetrics().height() + 2);
        // Each strip hands its own index to the window, so one handler serves all four. The
        // callbacks hold this window's pointer and must not be called after the window is gone.
        graph[i]->mouseDown = [this](int index, int button, int shift, double x, double y) {
            graph_MouseDown(index, button, shift, x, y);
        };
        graph[i]->mouseMove = [this](int index, int button, int shift, double x, double y) {
            graph_MouseMove(index, button, shift, x, y);
        };
        graph[i]->keyDown = [this](int index, int keyCode, int shift) { graph_KeyDown(index, keyCode, shift); };
        graph[i]->hide();
    }
    VScroll1 = named(new QScrollBar(Qt::Vertical, inner), "VScroll1");
    VScroll1->setGeometry(0, 0, scrollBarWidth, 100);
    // The bar works in thousandths of the scroll range, not in pixels. An arrow click moves 10,
    // about one percent, and a page moves 333, about a third.
    VScroll1->setRange(0, 999);
    VScroll1->setSingleStep(10);
    VScroll1->setPageStep(333);
    VScroll1->hide();
    connect(VScroll1, &QScrollBar::valueChanged, this, &zeq::VScroll1_Change);
    // The wheel over the strips and the time scale scrolls the zoomed view.
    for (ChannelStrip* strip : graph)
        strip->wheel = [this](int angle) { wheelOverStrips(angle); };
    scaleWin->wheel = [this](int angle) { wheelOverStrips(angle); };
    // From here to the end the panels are hidden, so that only the start picture remains visible
    // until an event is shown.
    Win->hide();
    channelTxtBg->hide();
    sampleText->hide();
    sampleTextValue->hide();
    userInfo->hide();
    toolbar->hide();
}

void zeq::setCommandLine(const QString& text)
{
    // Must be called before Form_Load, which reads the text once; a later change has no effect on
    // the open window.
    commandLineText() = text;
}

void zeq::Form_Load()
{
    // The windows' caption routines and the hooks the windows below this one call, before anything uses them.
    zeq_::registerWindows();
    // The one-time initialisation also fills the About box and disables the picture items of this window.
    Global::windowSteps = [] {
        // These steps are only stored here, which must happen before globalInit is called below.
        // They fetch the windows through Form because the lambda captures nothing. The version is
        // appended to the label's existing text, so a second run would add it twice.
        About& about = Form<About>::get();
        about.versionLabel->setText(about.versionLabel->text() + Global::versionText);
        about.compiledate->setText(Global::compileDate);
        zeq& main = Form<zeq>::get();
        main.mSavePicture->setEnabled(false);
        main.mSavePictureZoomed->setEnabled(false);
    };

    eventData.fileType = fileNone;
    debugmenu->menuAction()->setVisible(TELLURIX_DEBUG_MENU != 0);
    frqFormOpen = false;
    oldClient = oldOperation = oldLocation = oldOperator = oldNotes = oldCompany = oldSupplement = oldFree = QString();
    ui::setBusy(true);
    // readIniFile gets no path as an argument, so the path is put into mainGlobals before the
    // call.
    mainGlobals.mainIniPath = paths::programFile(QStringLiteral("zeqz.ini"));
    zeq_::readIniFile();
    WithOrWithoutAnalysis::applyEditionTitle();
    language_::setMainTexts();
    zeq_::layoutStartScreen();
    eventData.dataLoaded = false;
    zoomfaktorCombo->setCurrentIndex(0);
    zoomfaktorCombo_Click();  // selecting the entry runs its handler, also when it was selected already
    Global::globalInit();
    mainGlobals.ampDivisions = 7;
    ui::setBusy(false);

    // The printer settings are read before an event can be opened, so that Form_Unload puts back
    // the values from before any work in this session. Fetching the form here also loads it.
    preview& printOptions = Form<preview>::get();
    savedPrinterDevice = printOptions.vp.deviceName();
    savedPrinterSetting = printOptions.vp.secondText();

    const QString name = zeq_::commandLineFileName(commandLineText());
    // An empty name, a missing file or a folder is passed over without a message, and the start
    // picture stays. This comes last in the start sequence because loading needs the settings,
    // texts and initial state set above.
    if (!name.isEmpty() && QFileInfo(name).isFile()) {
        commandLineFile = name;
        qCInfo(lcMainWindow) << "opening the event file named on the command line:" << name;
        loadEventFile(name);
    }
}

// Reached from mExit_Click and from closeEvent. Everything to be kept must be saved before
// ui::terminate, so new steps belong above that call.
void zeq::Form_Unload()
{
    // ifLoaded is used instead of get so that closing does not create the print form just to
    // restore its settings.
    if (preview* printOptions = Form<preview>::ifLoaded()) {
        printOptions->vp.setDeviceName(savedPrinterDevice);
        printOptions->vp.setSecondText(savedPrinterSetting);
    }
    // The flag is tested first because get would load the spectrum window if it had never been
    // opened.
    if (frqFormOpen)
        Form<frqForm>::get().update_fft_init_data();
    zeq_::saveExtraInfo();
    zeq_::writeIniFile();
    ui::terminate(0);
}

// Reverses the disabled states set by the constructor and Form_Load. The two reference items are
// not touched here.
void zeq::enableAfterLoad()
{
    mSavePicture->setEnabled(true);
    mSavePictureZoomed->setEnabled(true);
    mCursor->setEnabled(true);
    mCursor->setChecked(false);
    // Only the visibility changes: the view's present cursor time is passed back in. Mark and
    // session are reset together so that the menu does not disagree with the view.
    viewerSession().setCursor(false, viewerSession().view().cursorTime);
    // When this changes the item's state, enabledChanged also enables the print button of a loaded
    // toolbox.
    mPrint->setEnabled(true);
    mextra->menuAction()->setEnabled(true);
    mDumpToPrinter->setEnabled(true);
    print_butt->setEnabled(true);
}

void zeq::mExit_Click()
{
    // Runs the close sequence directly and not through close(), so this path does not depend on
    // closeEvent.
    Form_Unload();
}

void zeq::mPrint_Click()
{
    Form<preview>::get().call_non_fft_print();
}

void zeq::print_butt_Click()
{
    mPrint_Click();
}

void zeq::mDumpToPrinter_Click()
{
    // The object must have a name: it then lives until the handler returns and covers the whole
    // print, while an unnamed temporary would be destroyed at the end of this line.
    const ui::BusyPointer busy;
    printWindowOnDefaultPrinter(*this, windowPrintTexts());
}

void zeq::mToolbar_Click()
{
    mToolbar->setChecked(!mToolbar->isChecked());
    // Goes back to the top before the layout changes. If the view was scrolled, this already runs
    // VScroll1_Change; at 0 the bar emits nothing, so Form_Resize is called explicitly to apply
    // the new mark in both cases.
    VScroll1->setValue(0);
    Form_Resize();
}

void zeq::mSampleInfo_Click()
{
    mSampleInfo->setChecked(!mSampleInfo->isChecked());
    VScroll1->setValue(0);
    Form_Resize();
}

void zeq::mChannelInfo_Click()
{
    mChannelInfo->setChecked(!mChannelInfo->isChecked());
    VScroll1->setValue(0);
    Form_Resize();
}

void zeq::mOptions_Click()
{
    options& o = Form<options>::get();
    // The options open without blocking this window. If they are already open behind it, raise and
    // activateWindow bring the same window forward.
    o.show();
    o.raise();
    o.activateWindow();
}

void zeq::mAbout_Click()
{
    // exec blocks this window until the box is closed, unlike the options, which stay open beside
    // it.
    Form<About>::get().exec();
}

void zeq::viewXgraphButton_Click()
{
    Form<extraGraph>::get().exec();
}

void zeq::toolboxButton_Click()
{
    // languageText takes only a key and reads from the file and section set last, so both are set
    // first. They stay set afterwards, so other code must not count on its own earlier setting
    // surviving this click.
    ini::setIniReadFile(ini::state().languageFilePath);
    ini::setIniReadSection(QStringLiteral("zeq"));
    toolboxButton->setText(ini::languageText(QStringLiteral("toolboxopen")));
    toolbox& t = Form<toolbox>::get();
    t.show();
    t.raise();
}

void zeq::frqButt_Click()
{
    // Before "::" the compiler looks only for namespaces and types, so this finds the namespace
    // graph although the member array has the same name. The result indexes the array without a
    // check and must be 0 to 3.
    const int f = graph::firstactivechannel(options_::settings());
    ChannelStrip* strip = graph[std::size_t(f)];
    // The first active strip stands for all of them. Both marks must be visible on it; with either
    // one missing, the code falls through to the message at the end.
    if (strip->xCursor.visible && strip->refCursor.visible) {
        // Asking whether the spectrum window is visible loads it, hidden, when it was not loaded.
        frqForm& spectra = Form<frqForm>::get();
        if (spectra.isVisible()) {
            spectra.show();
            spectra.raise();
            spectra.activateWindow();
        } else {
            // With no spectrum window on screen, the setup window comes first.
            frqPreForm& setup = Form<frqPreForm>::get();
            setup.show();
            setup.raise();
        }
        return;
    }
    ui::message(ini::languageTextFrom(ini::state().languageFilePath, QStringLiteral("zeq"), QStringLiteral("frqerr")),
                WithOrWithoutAnalysis::editionTitle());
}

void zeq::closeEvent(QCloseEvent* event)
{
    // The event is accepted first, so the window may close if the close sequence returns.
    event->accept();
    Form_Unload();
}

bool zeq::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the inner area and not the window itself, since that is the space the panels share,
    // and it can change without the window, for example when the menu bar wraps. The new size is
    // already in force when the event arrives. The event is still passed on, so the widget handles
    // it as usual.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}
