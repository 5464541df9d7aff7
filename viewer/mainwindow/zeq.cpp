#include "viewer/mainwindow/zeq.h"

#include "platform/paths.h"
#include "platform/ui.h"
#include "viewer/analysis/frqform.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"
#include "viewer/mainwindow/zeq_.h"
#include "viewer/printing/preview.h"
#include "viewer/settings/about.h"
#include "viewer/settings/forms.h"
#include "viewer/settings/language_.h"
#include "viewer/settings/options.h"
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

#ifndef TELLURIX_DEBUG_MENU
#define TELLURIX_DEBUG_MENU 0
#endif

Q_LOGGING_CATEGORY(lcMainWindow, "tellurix.viewer.mainwindow")

namespace {

QString& commandLineText()
{
    static QString text;
    return text;
}

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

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

}  // namespace

zeq::zeq()
{
    setObjectName(QStringLiteral("zeq"));
    buildMenus();
    auto* inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("inner"));
    setCentralWidget(inner);
    buildPanels(inner);
    inner->installEventFilter(this);
}

void zeq::buildMenus()
{
    QMenuBar* bar = menuBar();
    mFile = named(bar->addMenu(QStringLiteral("&File")), "mFile");
    mOpen = item(mFile, "mOpen", "&Open...");
    mOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mOpen->setEnabled(false);  // opening an event comes with the event loader
    mSavePicture = item(mFile, "mSavePicture", "&Save whole sample as picture...");
    mSavePictureZoomed = item(mFile, "mSavePictureZoomed", "&Save zoomed part of sample as picture...");
    mSeparator1 = separator(mFile, "mSeparator1");
    mPrint = item(mFile, "mPrint", "&Print...");
    mPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mPrint->setEnabled(false);
    mDumpToPrinter = item(mFile, "mDumpToPrinter", "&Dump window to printer");
    mDumpToPrinter->setVisible(false);
    mSeparator2 = separator(mFile, "mSeparator2");
    mSeparator2->setVisible(false);
    mExit = item(mFile, "mExit", "E&xit");
    connect(mExit, &QAction::triggered, this, &zeq::mExit_Click);

    mView = named(bar->addMenu(QStringLiteral("&View")), "mView");
    mToolbar = item(mView, "mToolbar", "&Toolbar");
    mSampleInfo = item(mView, "mSampleInfo", "&Sample info");
    mChannelInfo = item(mView, "mChannelInfo", "&Channel info");
    for (QAction* toggle : {mToolbar, mSampleInfo, mChannelInfo}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
    mCursor = item(mView, "mCursor", "C&ursor");
    mCursor->setCheckable(true);
    mCursor->setEnabled(false);
    mSeparator3 = separator(mView, "mSeparator3");
    mOptions = item(mView, "mOptions", "&Options...");
    connect(mOptions, &QAction::triggered, this, &zeq::mOptions_Click);

    mRef = named(bar->addMenu(QStringLiteral("&Reference")), "mRef");
    mInsertRef = item(mRef, "mInsertRef", "&Insert ref. here");
    mInsertRef->setEnabled(false);
    mRemoveRef = item(mRef, "mRemoveRef", "&Remove ref.");
    mRemoveRef->setEnabled(false);

    mextra = named(bar->addMenu(QStringLiteral("&Extra")), "mextra");
    mextra->setEnabled(false);
    mextra->menuAction()->setEnabled(false);
    mPlay = item(mextra, "mPlay", "Play");
    copy_to_clipboard = named(mextra->addMenu(QStringLiteral("Copy to clipboard")), "copy_to_clipboard");
    for (int i = 0; i < 4; ++i) {
        ch[i] = copy_to_clipboard->addAction(QStringLiteral("ch%1").arg(i));
        ch[i]->setObjectName(QStringLiteral("ch%1").arg(i));
    }

    mHelp = named(bar->addMenu(QStringLiteral("&Help")), "mHelp");
    mAbout = item(mHelp, "mAbout", "&About");
    connect(mAbout, &QAction::triggered, this, &zeq::mAbout_Click);

    debugmenu = named(bar->addMenu(QStringLiteral("debug")), "debugmenu");
    dbgmnu_print2ascii = item(debugmenu, "dbgmnu_print2ascii", "convert_to_ascii");
    dbgmnu_c2ascii = item(debugmenu, "dbgmnu_c2ascii", "read channel to ascii file");
    dbgmnu_print2ascii->setEnabled(false);  // the debug converters come with the picture export
    dbgmnu_c2ascii->setEnabled(false);
}

void zeq::buildPanels(QWidget* inner)
{
    // Toolbar row: 525 twips high, buttons 1320 x 375 at fixed left edges.
    toolbar = named(new QFrame(inner), "toolbar");
    toolbar->setGeometry(0, 0, 800, 35);
    zoomLabel = named(new QLabel(QStringLiteral("Zoom"), toolbar), "zoomLabel");
    zoomLabel->setGeometry(8, 9, 40, 17);
    zoomfaktorCombo = named(new QComboBox(toolbar), "zoomfaktorCombo");
    zoomfaktorCombo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                               QStringLiteral("16")});
    zoomfaktorCombo->setGeometry(50, 5, 60, 25);
    connect(zoomfaktorCombo, &QComboBox::activated, this, &zeq::zoomfaktorCombo_Click);
    scaleLabel = named(new QLabel(QStringLiteral("Timescale"), toolbar), "scaleLabel");
    scaleLabel->setGeometry(120, 9, 80, 17);
    deltaLabel = named(new QLabel(toolbar), "deltaLabel");
    deltaLabel->setGeometry(200, 9, 90, 17);
    deltaLabel->hide();
    viewXgraphButton = named(new QPushButton(QStringLiteral("PPV/ZX, sensortest"), toolbar), "viewXgraphButton");
    toolboxButton = named(new QPushButton(QStringLiteral("Toolbox"), toolbar), "toolboxButton");
    frqButt = named(new QPushButton(QStringLiteral("FRQ"), toolbar), "frqButt");
    print_butt = named(new QPushButton(QStringLiteral("Print"), toolbar), "print_butt");
    const int lefts[] = {4395, 5775, 7170, 8550};
    QPushButton* buttons[] = {viewXgraphButton, toolboxButton, frqButt, print_butt};
    for (int i = 0; i < 4; ++i)
        buttons[i]->setGeometry(lefts[i] / 15, 5, 88, 25);
    // These reach the PPV/ZX diagram, the toolbox and the spectra, which come with the analysis windows.
    viewXgraphButton->setEnabled(false);
    toolboxButton->setEnabled(false);
    frqButt->setEnabled(false);
    print_butt->setEnabled(false);
    print_butt->hide();

    userInfo = named(new QFrame(inner), "userInfo");
    userInfo->setGeometry(337, 35, 463, 85);
    QLabel** labels[] = {&clientLabel, &operationLabel, &locationLabel, &operatorLabel, &notesLabel};
    QLineEdit** boxes[] = {&client, &operation, &location, &operator_, &notes};
    const char* labelNames[] = {"clientLabel", "operationLabel", "locationLabel", "operatorLabel", "notesLabel"};
    const char* boxNames[] = {"client", "operation", "location", "operator", "notes"};
    for (int i = 0; i < 5; ++i) {
        *labels[i] = named(new QLabel(userInfo), labelNames[i]);
        (*labels[i])->setGeometry(2, 1 + 16 * i, 78, 16);
        *boxes[i] = named(new QLineEdit(userInfo), boxNames[i]);
        (*boxes[i])->setGeometry(80, 1 + 16 * i, 300, 16);
    }
    more_client_info_button = named(new QPushButton(QStringLiteral("more..."), userInfo), "more_client_info_button");
    more_client_info_button->setGeometry(385, 65, 45, 17);
    more_client_info_button->setEnabled(false);  // the extra information dialog comes with the event loader

    refLabel = named(new QLabel(inner), "refLabel");
    refLabel->hide();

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
        label->adjustSize();
    }
    loadingLabel->hide();
    startPicture->raise();
}

void zeq::setCommandLine(const QString& text)
{
    commandLineText() = text;
}

void zeq::Form_Load()
{
    // The one-time initialisation also fills the About box and disables the picture items of this window.
    Global::windowSteps = [] {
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

    preview& printOptions = Form<preview>::get();
    savedPrinterDevice = printOptions.vp.deviceName();
    savedPrinterSetting = printOptions.vp.secondText();

    const QString name = zeq_::commandLineFileName(commandLineText());
    if (!name.isEmpty() && QFileInfo(name).isFile()) {
        commandLineFile = name;
        qCInfo(lcMainWindow) << "event file on the command line, to be opened by the event loader:" << name;
    }
}

void zeq::Form_Unload()
{
    if (preview* printOptions = Form<preview>::ifLoaded()) {
        printOptions->vp.setDeviceName(savedPrinterDevice);
        printOptions->vp.setSecondText(savedPrinterSetting);
    }
    if (frqFormOpen)
        Form<frqForm>::get().update_fft_init_data();
    // The user information of the shown event is stored here once events can be opened.
    zeq_::writeIniFile();
    ui::terminate(0);
}

void zeq::Form_Resize()
{
    if (mainGlobals.suspendResize)
        return;
    if (isMinimized()) {
        mainGlobals.suspendResize = false;
        return;
    }
    if (mainGlobals.eventFilePath.isEmpty()) {
        zeq_::layoutStartScreen();
        return;
    }
}

void zeq::zoomfaktorCombo_Click()
{
    mainGlobals.zoomFactor = zoomfaktorCombo->currentText().toInt();
    Form_Resize();
}

void zeq::mExit_Click()
{
    Form_Unload();
}

void zeq::mOptions_Click()
{
    options& o = Form<options>::get();
    o.show();
    o.raise();
    o.activateWindow();
}

void zeq::mAbout_Click()
{
    Form<About>::get().exec();
}

void zeq::closeEvent(QCloseEvent* event)
{
    event->accept();
    Form_Unload();
}

bool zeq::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}
