/*
 * Builds the main window in code: menus, the clock, settings, registration and PC panels, the
 * debug boxes and their layout, then the link hooks and the signal connections. The constructor
 * runs these steps in a fixed order, because the later ones use controls and objects that the
 * earlier ones make. Most controls are created without text; load_language fills them in and can
 * run again after a change of language. The window is also the panel that the instrument session
 * works for, and the session's two timers tick through its handlers. The debug flag lives outside
 * the window object, so it can be set before a window exists.
 */
#include "comm/control/mainform.h"

#include "comm/control/about.h"
#include "comm/control/select_language.h"
#include "comm/control/setups.h"
#include "comm/link/debuglog.h"
#include "comm/link/linkstate.h"
#include "comm/link/modem_discovery.h"
#include "comm/link/prot.h"
#include "comm/transfer/transferstart.h"
#include "platform/foldertree.h"
#include "platform/objectname.h"
#include "platform/twips.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

using shared_language_muck::get_language_text;

// Static, so the setting outlasts any one window; fitHeight reads it while a new window is being
// built.
bool mainform::DebugSetting = false;

namespace {

// Set by the constructor and cleared by the destructor, so it is null whenever no window exists;
// the static methods test it before use.
mainform* theInstance = nullptr;

// Sizes are in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so 11850 by 8160
// twips comes to 790 by 544 pixels.
constexpr int WidthTwips = 11850;
constexpr int HeightTwips = 8160;
// 630 twips more than the normal height, or 42 pixels at 15 twips each, which makes room for the
// row of debug boxes.
constexpr int DebugHeightTwips = 8790;

// Character widths of the columns of the two lists' lines, under the heads Label1 and Label2 (SN, Event, Date
// and time, then the four maxima). A registration row starts with the event number: it has no serial column.
constexpr int registrationColumns[7] = {0, 9, 19, 7, 8, 8, 7};
// These add up to 60 characters, against 58 for a registration row. A change in how the lines are
// written needs the same change here, or the heads no longer stand over their columns.
constexpr int savedFileColumns[7] = {6, 5, 19, 8, 8, 7, 7};

// Looks a text up in the MainForm section, with the default passed along. Key and default are both
// read as Latin-1, so a default with UTF-8 characters outside ASCII would show wrong letters.
QString mainText(const char* key, const char* defaultText)
{
    return get_language_text(QStringLiteral("MainForm"), QLatin1String(key), QLatin1String(defaultText));
}

// The lists depend on a fixed pitch: their columns are made of character positions, and headRow
// measures one digit and multiplies. The style hint asks for another typewriter font where Courier
// New is not installed.
QFont listFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(10);
    return f;
}

// Column heads lined up over the characters of a list's lines.
QHBoxLayout* headRow(std::array<QLabel*, 7>& heads, const QString& prefix, const int (&columns)[7],
                     const QListWidget* list, QWidget* parent)
{
    // Created without a parent: the caller must add the row to a layout, which then owns it. The
    // labels belong to the parent widget from the start.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // The lines start after the list's frame and the item's margin.
    row->setContentsMargins(list->frameWidth() + 3, 0, 0, 0);
    // Measured with the list's font and not with the heads' own smaller one, since the widths must
    // match the lines below.
    const QFontMetrics fm(listFont());
    for (int i = 0; i < 7; ++i) {
        // A reference into the caller's array, so the label made here is the one load_language
        // later gives its text.
        QLabel*& head = heads[std::size_t(i)];
        head = named(new QLabel(parent), QStringLiteral("%1(%2)").arg(prefix).arg(i));
        // With a digit 6 pixels wide, for example, the 19 characters of date and time give a head
        // of 114 pixels.
        head->setFixedWidth(fm.horizontalAdvance(QLatin1Char('0')) * columns[i]);
        // A column of width 0 still gets its label, only hidden. That way load_language can set
        // the text of all seven heads in both lists without testing for a missing one.
        head->setVisible(columns[i] > 0);
        // Heads 3 to 6 stand over the four maxima and are right-aligned to end where their columns
        // end.
        if (i >= 3)
            head->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont small = head->font();
        small.setPixelSize(9);
        head->setFont(small);
        row->addWidget(head);
    }
    // Takes up the spare width, so the fixed-width heads stay packed to the left without gaps.
    row->addStretch();
    return row;
}

}  // namespace

// Null before the window is built and after it is destroyed, so callers must be ready for that.
mainform* mainform::instance()
{
    return theInstance;
}

void mainform::centreDialog(QWidget& dialog)
{
    // A maximised, minimised or full-screen dialog has its place set by that state, so it is not
    // moved.
    if (dialog.windowState() != Qt::WindowNoState)
        return;
    QRect area;
    // The main window serves as the reference only while it is visible and in its normal state;
    // otherwise the dialog is centred on the free area of its own screen.
    if (theInstance && theInstance->isVisible() && theInstance->windowState() == Qt::WindowNoState)
        area = theInstance->frameGeometry();
    else if (dialog.screen())
        area = dialog.screen()->availableGeometry();
    // An area that was never set is invalid and leaves the dialog where it is. For an area
    // starting at 100 and 790 wide, a dialog 400 wide goes to 100 + 390 / 2 = 295. A dialog larger
    // than the area extends beyond it on both sides.
    if (area.isValid())
        dialog.move(area.left() + (area.width() - dialog.width()) / 2,
                    area.top() + (area.height() - dialog.height()) / 2);
}

mainform::mainform(QWidget* parent) : QMainWindow(parent)
{
    // From here on instance() returns this window, although its controls do not exist yet.
    theInstance = this;
    setObjectName(QStringLiteral("mainform"));
    // The session gets the window twice, as the panel it reports to and as its QObject parent. As
    // a child object it is deleted only after the destructor's body has run, so that body can
    // still use it.
    session_ = new InstrumentSession(*this, this);
    heldClickTimer_ = new QTimer(this);

    buildMenus();
    auto* central = new QWidget(this);
    setCentralWidget(central);
    buildClockPanel(central);
    buildSettingsPanel(central);
    contact_butt = named(new QPushButton(central), "contact_butt");
    contact_butt->setMinimumHeight(40);
    lblVersion = named(new QLabel(central), "lblVersion");
    buildRegistrationPanel(central);
    buildPcPanel(central);
    buildDebugBoxes(central);
    // Comes after all the build methods, because it places the frames and boxes they have made.
    layOutPanels(central);

    // The PC side works over the controls above; it connects them itself.
    savedFiles = std::make_unique<SavedFileList>(SavedFileList::Controls{Dir1, file_event_list, Label2, filename_text,
                                                                         ascii_butt, print_list_butt, cboInstruments,
                                                                         btnEditInstruments},
                                                 static_cast<SavedFileHost&>(*this));
    // Keeps to this order because it is given a reference to the saved-file list, which must exist
    // first. The window is also its QObject parent, but the destructor deletes it earlier through
    // the unique pointer, which takes it off the parent's list of children.
    transfer = std::make_unique<TransferStart>(static_cast<TransferHost&>(*this), *savedFiles, this);

    // The hooks write into the debug boxes, so those must have been built by now.
    installLinkHooks();
    connectHandlers();
    fitHeight();
}

mainform::~mainform()
{
    // They hold on to this window's controls and to the window as their host.
    transfer.reset();
    // Goes after the transfer object, which was constructed with a reference to this list.
    savedFiles.reset();
    // The hooks capture this window and must not outlive it. They are cleared only if the frame
    // layer still uses this session's port, so hooks belonging to another port stay in place.
    if (prot::port() == session_->MSComm1.get())
        prot::setHooks({});
    // If another window has taken over the pointer in the meantime, it keeps it.
    if (theInstance == this)
        theInstance = nullptr;
}

// The entries start with empty texts, and load_language names them. The menus and actions are kept
// in members because it needs them again at every change of language.
void mainform::buildMenus()
{
    mfile = named(menuBar()->addMenu(QString()), "mfile");
    mNewSoftware = named(mfile->addAction(QString()), "mNewSoftware");
    mExit = named(mfile->addAction(QString()), "mExit");
    moptions = named(menuBar()->addMenu(QString()), "moptions");
    mGeneralSetup = named(moptions->addAction(QString()), "mGeneralSetup");
    mlanguage = named(moptions->addAction(QString()), "mlanguage");
    mHelp = named(menuBar()->addMenu(QString()), "mHelp");
    mabout = named(mHelp->addAction(QString()), "mabout");
    // The entry stays hidden, though its text is still set and its handler connected like the
    // others.
    mNewSoftware->setVisible(false);
}

QGroupBox* mainform::buildClockPanel(QWidget* parent)
{
    clock_frame = named(new QGroupBox(parent), "clock_frame");
    pc_clock_label = named(new QLabel(clock_frame), "pc_clock_label");
    pc_time = named(new QLineEdit(clock_frame), "pc_time");
    inst_clock_label = named(new QLabel(clock_frame), "inst_clock_label");
    instrument_time = named(new QLineEdit(clock_frame), "instrument_time");
    time_read_butt = named(new QPushButton(clock_frame), "time_read_butt");
    time_sync_butt = named(new QPushButton(clock_frame), "time_sync_butt");
    // Both boxes are for display only; changing the instrument's clock goes through the
    // synchronize button.
    pc_time->setReadOnly(true);
    instrument_time->setReadOnly(true);
    // Wide enough for a date and a time: "Wed 30 Sep 2026   12:00:00".
    const int clockWidth = pc_time->fontMetrics().horizontalAdvance(QStringLiteral("Wed 30 Sep 2026   12:00:00")) + 12;
    // A minimum and not a fixed width: the sample text plus 12 pixels to spare, and the layout may
    // still make the boxes wider.
    pc_time->setMinimumWidth(clockWidth);
    instrument_time->setMinimumWidth(clockWidth);
    auto* clocks = new QGridLayout(clock_frame);
    clocks->addWidget(pc_clock_label, 0, 0);
    clocks->addWidget(pc_time, 0, 1);
    clocks->addWidget(inst_clock_label, 1, 0);
    clocks->addWidget(instrument_time, 1, 1);
    clocks->addWidget(time_read_butt, 2, 0);
    clocks->addWidget(time_sync_butt, 2, 1);
    return clock_frame;
}

QGroupBox* mainform::buildSettingsPanel(QWidget* parent)
{
    // Registration parameters, thresholds, and what the instrument says of itself.
    instrument_settings_frame = named(new QGroupBox(parent), "instrument_settings_frame");
    reg_par_frame = named(new QGroupBox(instrument_settings_frame), "reg_par_frame");
    regr_time_label = named(new QLabel(reg_par_frame), "regr_time_label");
    reg_time_combo = named(new QComboBox(reg_par_frame), "reg_time_combo");
    samp_freq_label = named(new QLabel(reg_par_frame), "samp_freq_label");
    samp_freq_combo = named(new QComboBox(reg_par_frame), "samp_freq_combo");
    lblHertz = named(new QLabel(QStringLiteral("Hz"), reg_par_frame), "lblHertz");
    // Combo boxes with a text part: the panel shows "---" in them while no instrument is connected.
    reg_time_combo->setEditable(true);
    samp_freq_combo->setEditable(true);
    // Without this, pressing Enter in the text part would add the typed text to the list of
    // choices.
    reg_time_combo->setInsertPolicy(QComboBox::NoInsert);
    samp_freq_combo->setInsertPolicy(QComboBox::NoInsert);
    reg_time_combo->addItems({"Auto", "1 s", "2 s", "3 s", "4 s", "5 s", "10 s", "20 s", "30 s", "40 s", "50 s", "60 s",
                              "70 s", "80 s", "90 s", "100 s"});
    samp_freq_combo->addItems({"1 kHz", "2 kHz", "4 kHz"});
    // Both boxes start disabled, since no instrument is connected when the window is built.
    reg_time_combo->setEnabled(false);
    samp_freq_combo->setEnabled(false);
    reg_time_combo->setFixedWidth(64);
    samp_freq_combo->setFixedWidth(64);
    // Each label above its box.
    auto* regPar = new QGridLayout(reg_par_frame);
    regPar->setVerticalSpacing(2);
    regPar->addWidget(regr_time_label, 0, 0, 1, 2);
    regPar->addWidget(reg_time_combo, 1, 0);
    regPar->addWidget(samp_freq_label, 2, 0, 1, 2);
    regPar->addWidget(samp_freq_combo, 3, 0);
    regPar->addWidget(lblHertz, 3, 1);
    regPar->setColumnStretch(1, 1);

    threshold_frame = named(new QGroupBox(instrument_settings_frame), "threshold_frame");
    auto* thresholds = new QGridLayout(threshold_frame);
    thresholds->setHorizontalSpacing(2);
    velocity_unit = named(new QLabel(threshold_frame), "velocity_unit");
    pressure_unit = named(new QLabel(threshold_frame), "pressure_unit");
    for (int i = 0; i < 4; ++i) {
        // Labels count from 1 while boxes and arrows count from 0, so threshold 0 has
        // channel_label(1) and threshold 3 has channel_label(4). Element 0 of the label array is
        // not filled here.
        QLabel*& label = channel_label[std::size_t(i + 1)];
        QLineEdit*& box = trigg_level[std::size_t(i)];
        QScrollBar*& arrows = trigg_level_updown[std::size_t(i)];
        label = named(new QLabel(threshold_frame), QStringLiteral("channel_label(%1)").arg(i + 1));
        box = named(new QLineEdit(QStringLiteral("---"), threshold_frame), QStringLiteral("trigg_level(%1)").arg(i));
        arrows = named(new QScrollBar(Qt::Vertical, threshold_frame), QStringLiteral("trigg_level_updown(%1)").arg(i));
        box->setFixedWidth(56);
        box->setEnabled(false);
        // The bar is as tall as one text box and serves as a pair of up and down arrows beside it,
        // not for scrolling.
        arrows->setFixedSize(14, box->sizeHint().height());
        arrows->setEnabled(false);
        thresholds->addWidget(label, i, 0);
        thresholds->addWidget(box, i, 1);
        thresholds->addWidget(arrows, i, 2);
    }
    // The velocity unit spans rows 0 to 2, which are V, T and L; the pressure unit stands beside
    // row 3, the microphone.
    thresholds->addWidget(velocity_unit, 0, 3, 3, 1);
    thresholds->addWidget(pressure_unit, 3, 3);

    monitor_butt = named(new QPushButton(instrument_settings_frame), "monitor_butt");
    monitor_butt->setCheckable(true);
    trigg_butt = named(new QPushButton(instrument_settings_frame), "trigg_butt");
    cal_date_label = named(new QLabel(instrument_settings_frame), "cal_date_label");
    cal_date = named(new QLabel(instrument_settings_frame), "cal_date");
    battery_volt_label = named(new QLabel(instrument_settings_frame), "battery_volt_label");
    batt_volt = named(new QLabel(instrument_settings_frame), "batt_volt");
    battery_bar = named(new QProgressBar(instrument_settings_frame), "battery_bar");
    // The range must be set before the value: a progress bar ignores a value that lies outside its
    // current range.
    battery_bar->setRange(instrument_replies::BatteryBarEmpty, instrument_replies::BatteryBarFull);
    battery_bar->setValue(instrument_replies::BatteryBarEmpty);
    battery_bar->setTextVisible(false);
    battery_bar->setFixedHeight(10);
    prog_version_label = named(new QLabel(instrument_settings_frame), "prog_version_label");
    prog_version = named(new QLabel(instrument_settings_frame), "prog_version");
    // What the instrument says of itself, each value under or beside its label.
    auto* info = new QVBoxLayout;
    info->setSpacing(2);
    info->addWidget(cal_date_label);
    info->addWidget(cal_date);
    auto* battery = new QHBoxLayout;
    battery->addWidget(battery_volt_label);
    battery->addWidget(batt_volt, 1);
    info->addLayout(battery);
    info->addWidget(battery_bar);
    info->addWidget(prog_version_label);
    info->addWidget(prog_version);
    info->addStretch();
    cal_date->setIndent(12);
    prog_version->setIndent(12);
    auto* settings = new QGridLayout(instrument_settings_frame);
    settings->setContentsMargins(4, 4, 4, 4);
    settings->addWidget(reg_par_frame, 0, 0);
    settings->addWidget(monitor_butt, 1, 0);
    settings->addWidget(trigg_butt, 2, 0);
    // Thresholds and instrument information each span the three rows that the registration
    // parameters and the two buttons fill in column 0. Any spare width goes to the information in
    // column 2.
    settings->addWidget(threshold_frame, 0, 1, 3, 1);
    settings->addLayout(info, 0, 2, 3, 1);
    settings->setColumnStretch(2, 1);
    return instrument_settings_frame;
}

QGroupBox* mainform::buildRegistrationPanel(QWidget* parent)
{
    // Registrations in the instrument.
    instrument_registration_frame = named(new QGroupBox(parent), "instrument_registration_frame");
    inst_event_list = named(new QListWidget(instrument_registration_frame), "inst_event_list");
    inst_event_list->setFont(listFont());
    // Several rows can be selected at once, with Ctrl or Shift, as the button for the marked
    // registrations calls for.
    inst_event_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < 3; ++i)
        transfer_butt[std::size_t(i)] =
            named(new QPushButton(instrument_registration_frame), QStringLiteral("transfer_butt(%1)").arg(i));
    refresh_inst_list = named(new QPushButton(instrument_registration_frame), "refresh_inst_list");
    auto* regs = new QVBoxLayout(instrument_registration_frame);
    regs->setContentsMargins(4, 4, 4, 4);
    // The list has to exist by now, because headRow reads its frame width to find where the lines
    // begin.
    regs->addLayout(
        headRow(Label1, QStringLiteral("Label1"), registrationColumns, inst_event_list, instrument_registration_frame));
    regs->addWidget(inst_event_list, 1);
    auto* regButtons = new QHBoxLayout;
    for (auto* b : transfer_butt)
        regButtons->addWidget(b);
    regButtons->addWidget(refresh_inst_list);
    regs->addLayout(regButtons);
    return instrument_registration_frame;
}

QGroupBox* mainform::buildPcPanel(QWidget* parent)
{
    // Saved files on the PC.
    pc_frame = named(new QGroupBox(parent), "pc_frame");
    cboInstruments = named(new QComboBox(pc_frame), "cboInstruments");
    btnEditInstruments = named(new QPushButton(QStringLiteral("..."), pc_frame), "btnEditInstruments");
    btnEditInstruments->setFixedWidth(32);
    Dir1 = named(new QTreeView(pc_frame), "Dir1");
    showFolders(*Dir1);
    // With the folder tree fixed at this height, the rest of the panel's height goes to the file
    // list, which has the stretch.
    Dir1->setFixedHeight(70);
    file_event_list = named(new QListWidget(pc_frame), "file_event_list");
    file_event_list->setFont(listFont());
    filename_text = named(new QLineEdit(pc_frame), "filename_text");
    // Hidden and placed in no layout, but still needed: it is one of the controls handed to
    // SavedFileList.
    filename_text->setVisible(false);
    ascii_butt = named(new QPushButton(pc_frame), "ascii_butt");
    print_list_butt = named(new QPushButton(pc_frame), "print_list_butt");
    auto* pc = new QVBoxLayout(pc_frame);
    pc->setContentsMargins(4, 4, 4, 4);
    auto* choice = new QHBoxLayout;
    choice->addWidget(cboInstruments, 1);
    choice->addWidget(btnEditInstruments);
    pc->addLayout(choice);
    pc->addWidget(Dir1);
    pc->addLayout(headRow(Label2, QStringLiteral("Label2"), savedFileColumns, file_event_list, pc_frame));
    pc->addWidget(file_event_list, 1);
    auto* pcButtons = new QHBoxLayout;
    pcButtons->addWidget(ascii_butt);
    pcButtons->addWidget(print_list_butt);
    pcButtons->addStretch();
    pc->addLayout(pcButtons);
    return pc_frame;
}

void mainform::buildDebugBoxes(QWidget* parent)
{
    // The last frame sent and the last reply or status text, shown in debug mode.
    debug_text1 = named(new QLineEdit(parent), "debug_text1");
    debug_text2 = named(new QLineEdit(parent), "debug_text2");
    for (QLineEdit* box : {debug_text1, debug_text2}) {
        box->setReadOnly(true);
        // Hidden until set_debug shows them. The link hooks write their texts regardless, so the
        // last frame and reply are already there when debug mode is turned on.
        box->setVisible(false);
    }
}

void mainform::layOutPanels(QWidget* central)
{
    // Top: the connect button, clocks and settings; below: the instrument's registrations beside the PC's files.
    auto* left = new QVBoxLayout;
    left->addWidget(contact_butt);
    left->addWidget(clock_frame);
    left->addWidget(lblVersion);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(instrument_settings_frame, 1);
    auto* lists = new QHBoxLayout;
    lists->setSpacing(4);
    lists->addWidget(instrument_registration_frame, 1);
    lists->addWidget(pc_frame, 1);
    auto* debug = new QHBoxLayout;
    debug->addWidget(debug_text1);
    debug->addWidget(debug_text2);
    auto* all = new QVBoxLayout(central);
    all->setContentsMargins(4, 4, 4, 4);
    all->addLayout(top);
    // The lists take all the height that the top row leaves. Hidden debug boxes take no room in
    // the layout, so outside debug mode the lists reach down to the window's edge.
    all->addLayout(lists, 1);
    all->addLayout(debug);
}

void mainform::installLinkHooks()
{
    // The hooks are matched by position: frame sent, reply or status text, redraw, modem down,
    // port failure. Latin-1 turns every byte value into one character, so bytes above 127 cannot
    // upset the decoding.
    prot::setHooks({[this](const QByteArray& frame) { debug_text1->setText(QString::fromLatin1(frame)); },
                    [this](const QByteArray& text) { debug_text2->setText(QString::fromLatin1(text)); },
                    [this] { update(); }, [this] { modemDown(); },
                    [this](const QString& reason) { portFailed(reason); }});
}

void mainform::connectHandlers()
{
    connect(mabout, &QAction::triggered, this, [this] { mabout_Click(); });
    connect(mGeneralSetup, &QAction::triggered, this, [this] { mGeneralSetup_Click(); });
    connect(mlanguage, &QAction::triggered, this, [this] { mlanguage_Click(); });
    connect(mExit, &QAction::triggered, this, [this] { mExit_Click(); });
    connect(mNewSoftware, &QAction::triggered, this, [this] { mNewSoftware_Click(); });
    connect(contact_butt, &QPushButton::clicked, this, [this] { contact_butt_Click(); });
    connect(time_read_butt, &QPushButton::clicked, this, [this] { time_read_butt_Click(); });
    connect(time_sync_butt, &QPushButton::clicked, this, [this] { time_sync_butt_Click(); });
    connect(refresh_inst_list, &QPushButton::clicked, this, [this] { refresh_inst_list_Click(); });
    connect(inst_event_list, &QListWidget::itemSelectionChanged, this, [this] { inst_event_list_Click(); });
    // The index is captured by value; a reference would point to a loop variable that is gone by
    // the time of the click.
    for (int i = 0; i < 3; ++i)
        connect(transfer_butt[std::size_t(i)], &QPushButton::clicked, this, [this, i] { transfer_butt_Click(i); });
    // The timers belong to the session, but their timeouts arrive at the window's handlers. Both
    // must exist here, which is why the constructor makes the session first.
    connect(session_->Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(session_->Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    connect(heldClickTimer_, &QTimer::timeout, this, [this] { runHeldClick(); });
    // Only the user's edits count as changes, not the values the worker shows.
    connect(reg_time_combo, &QComboBox::activated, this, [this] { reg_time_combo_Change(); });
    // Setting the text from code does not send textEdited. If it did, a value shown by a settings
    // read would count as an edit and be written back to the instrument.
    connect(reg_time_combo->lineEdit(), &QLineEdit::textEdited, this, [this] { reg_time_combo_Change(); });
    connect(samp_freq_combo, &QComboBox::activated, this, [this] { samp_freq_combo_Change(); });
    connect(samp_freq_combo->lineEdit(), &QLineEdit::textEdited, this, [this] { samp_freq_combo_Change(); });
    reg_time_combo->lineEdit()->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        // Events of the four threshold boxes pass through the window's event filter first, like
        // those of the registration time's text part above.
        trigg_level[std::size_t(i)]->installEventFilter(this);
        // The up arrow of the vertical bar steps the value up.
        connect(trigg_level_updown[std::size_t(i)], &QScrollBar::actionTriggered, this, [this, i](int action) {
            // Only the two single-step actions count. Page steps and dragging are ignored, and the
            // bar's own value is not used.
            if (action == QAbstractSlider::SliderSingleStepSub)
                trigg_level_updown_UpClick(i);
            else if (action == QAbstractSlider::SliderSingleStepAdd)
                trigg_level_updown_DownClick(i);
        });
    }
}

// The fixed size also keeps the user from resizing the window, so every change of height has to
// come through here. DebugSetting must already hold its new value when this is called.
void mainform::fitHeight()
{
    setFixedSize(twips::toPixels(WidthTwips), twips::toPixels(DebugSetting ? DebugHeightTwips : HeightTwips));
}

// Sets every text that depends on the language, on controls as well as in members kept for later
// messages. The controls and the session must exist, so it can run only after the constructor. It
// may be called while connected.
void mainform::load_language()
{
    ModemDownText = get_language_text(QStringLiteral("Dialing"), QStringLiteral("eModemIsDown"),
                                      QStringLiteral("Modem has shut down!"));
    eComPort1 = get_language_text(QStringLiteral("Dialing"), QStringLiteral("eComPort1"), QStringLiteral("ComPort"));
    eComPortFailed = get_language_text(QStringLiteral("Dialing"), QStringLiteral("eComPortFailed"),
                                       QStringLiteral("stopped working, the connection is ended."));
    eInstListRead =
        mainText("eInstListRead", "Error reading file list. To view the complete list click the refresh button.");
    CaptionConnected = mainText("CaptionConnected", "Tellurix-PC: connected to instrument");
    CaptionNotConnected = mainText("CaptionNotConnected", "Tellurix-PC: not connected");
    lLoadNewSofware =
        mainText("lLoadNewSofware", "Are you sure you want to load new software into the connected instrument?");

    mGeneralSetup->setText(mainText("mGeneralSetup", "&General"));
    transfer_butt[0]->setText(mainText("bTransferAll", "All to PC"));
    transfer_butt[1]->setText(mainText("bTransferNew", "New to PC"));
    transfer_butt[2]->setText(mainText("bTransferMarked", "Marked to PC"));
    mfile->setTitle(mainText("mFile", "&File"));
    mNewSoftware->setText(mainText("mLoadSoftware", "Load new software into instrument"));
    mExit->setText(mainText("mExit", "E&xit"));
    moptions->setTitle(mainText("mOptions", "&Options"));
    mlanguage->setText(mainText("mLanguage", "&Language"));
    mHelp->setTitle(mainText("mHelp", "&Help"));
    mabout->setText(mainText("mAbout", "&About Tellurix-PC"));
    ascii_butt->setText(mainText("bExportAscii", "Export to ASCII"));
    print_list_butt->setText(mainText("bPrintList", "Print list"));

    bConnect = mainText("bConnect", "Connect");
    bDisConnect = mainText("bDisConnect", "Disconnect");
    lSaveEvent =
        get_language_text(QStringLiteral("SaveAs"), QStringLiteral("lSaveEvent"), QStringLiteral("Save event"));
    lAs = get_language_text(QStringLiteral("SaveEvent"), QStringLiteral("lAs"), QStringLiteral("as"));

    // The button and the caption depend on the connection, so a change of language during a
    // connection must not put back the texts for the unconnected state.
    if (session_->ConnectedState) {
        contact_butt->setText(bDisConnect);
        showConnectedCaption();
    } else {
        contact_butt->setText(bConnect);
        setWindowTitle(CaptionNotConnected);
    }

    auto modemText = [](const char* key, const char* defaultText) {
        return get_language_text(QStringLiteral("ModemInit"), QLatin1String(key), QLatin1String(defaultText));
    };
    // The modem search is shared and holds its own message texts, so they are replaced here along
    // with the window's.
    auto& search = shared_modem_muck::search;
    search.eVersionExDontExist =
        modemText("eVersionExDontExist", "GetVersionEx doesn't exist, assuming you don't use either win95 or winNT");
    search.eModemFind = modemText("eModemFind", "modem find error");
    search.eOSUnknown = modemText("eOSUnknown", "unknown OS");
    search.eCantFindModem = modemText("eModemFind", "Can't find modem:") + QLatin1Char(' ');
    search.eKeyOpen = modemText("eKeyOpen", "Can't open key:");

    lOff = mainText("lOff", "OFF");
    lMicOff = mainText("lMicOff", "MIC OFF");

    pc_clock_label->setText(mainText("lPC", "PC"));
    inst_clock_label->setText(mainText("lInstrument", "Instrument"));
    time_read_butt->setText(mainText("bTimeRead", "Read"));
    time_sync_butt->setText(mainText("bTimeSync", "Synchronize"));
    clock_frame->setTitle(mainText("fClocks", "Clocks"));
    instrument_settings_frame->setTitle(mainText("fInstrumentSettings", "Instrument settings"));
    pc_frame->setTitle(mainText("fPC", "PC"));
    instrument_registration_frame->setTitle(mainText("fInstrumentRegistrations", "Instrument registrations"));
    reg_par_frame->setTitle(mainText("fRegParameters", "Registration parameters"));
    threshold_frame->setTitle(mainText("fThreshold", "Thresholds"));
    monitor_butt->setText(mainText("bMonitoring", "Monitoring"));
    trigg_butt->setText(mainText("bManuellTrigg", "Manuell trigger"));
    velocity_unit->setText(mainText("uMms", "mm/s"));
    pressure_unit->setText(mainText("uPa", "Pa"));
    // Threshold labels in the instrument's threshold order V, T, L, MIC.
    const char* thresholdNames[4] = {"V", "T", "L", "MIC"};
    // The byte array behind constData() is a temporary that lives until the end of the whole
    // statement, so the key is valid during the lookup. Stored in a pointer first, it would
    // dangle.
    for (int i = 1; i <= 4; ++i)
        channel_label[std::size_t(i)]->setText(
            mainText(QStringLiteral("fChannel%1").arg(i).toLatin1().constData(), thresholdNames[i - 1]) +
            QStringLiteral(" :"));
    regr_time_label->setText(mainText("lRegTimeSetting", "Reg. length"));
    samp_freq_label->setText(mainText("lSampFreq", "Sampl. freq."));
    cal_date_label->setText(mainText("lCalibrationDate", "Calibration date"));
    battery_volt_label->setText(mainText("lBattVoltage", "Battery voltage"));
    prog_version_label->setText(mainText("lProgVersion", "Program version"));
    // Column heads in the order of the list lines: V, L, T, MIC.
    const char* columnNames[4] = {"V", "L", "T", "MIC"};
    // Looked up once, outside the loop, because both lists use the same heads.
    const QString sn = mainText("lEventSN", "SN");
    const QString event = mainText("lEventEvent", "Event");
    const QString dateTime = mainText("lEventDateTime", "Date and time");
    for (auto* heads : {&Label1, &Label2}) {
        (*heads)[0]->setText(sn);
        (*heads)[1]->setText(event);
        (*heads)[2]->setText(dateTime);
        // Heads 0 to 2 are set above, so number i goes to head i + 2: 1 fills head 3 and 4 fills
        // head 6, the last.
        for (int i = 1; i <= 4; ++i)
            (*heads)[std::size_t(i + 2)]->setText(
                mainText("lEventChannelMax", "max") + QLatin1Char(' ') +
                mainText(QStringLiteral("fChannel%1").arg(i).toLatin1().constData(), columnNames[i - 1]));
    }
    refresh_inst_list->setText(mainText("bRefresh", "Refresh"));

    const AsciiNameTables names = asciiexport::nameTables();
    unitName = names.unitName;
    sensorKindName = names.sensorKindName;
    standardName = names.standardName;
}

// Switches debug mode for the whole program and for this window. The three flags must stay equal,
// and set_debug_everywhere sets the same three when there is no window.
void mainform::set_debug(bool flag)
{
    prot::state.DebugMode = flag;
    DebugSetting = flag;
    shared_modem_muck::search.ModemSearchLog = flag;
    debug_text1->setVisible(flag);
    debug_text2->setVisible(flag);
    // Turning debug mode off closes a log file that is open; turning it on opens none here.
    if (!flag && prot::state.DebugFileOpen)
        debuglog::close();
    // Must follow the assignment of DebugSetting, from which the height is chosen.
    fitHeight();
    update();
}

// Works with or without a window. With one, set_debug does everything, including the boxes and the
// height; without one, only the flags and the log file are handled, and a window built later takes
// its height from the flag.
void mainform::set_debug_everywhere(bool flag)
{
    if (theInstance) {
        theInstance->set_debug(flag);
        return;
    }
    prot::state.DebugMode = flag;
    DebugSetting = flag;
    shared_modem_muck::search.ModemSearchLog = flag;
    if (!flag && prot::state.DebugFileOpen)
        debuglog::close();
}

void mainform::mabout_Click()
{
    if (busy())
        return;
    // Must be a named local, so that it lasts until the dialog has closed and the method returns;
    // an unnamed temporary would be gone before the dialog opened. Timers keep firing while exec
    // runs its own event loop.
    const Hourglass hourglass(*this);
    About(this).exec();
}

void mainform::mGeneralSetup_Click()
{
    // Refused while the link is connected too, unlike About and Language, so the general setup
    // cannot be opened during a connection.
    if (busy() || prot::state.Connected)
        return;
    const Hourglass hourglass(*this);
    // Uses the one shared setup dialog, whereas About and the language choice build a new dialog
    // each time.
    Setups::instance().showModal();
}

void mainform::mlanguage_Click()
{
    if (busy())
        return;
    const Hourglass hourglass(*this);
    select_language(this).exec();
}

// Does not test busy(), unlike About, General and Language, so Exit reaches Form_Terminate even
// while other work is under way.
void mainform::mExit_Click()
{
    Form_Terminate();
}

void mainform::mNewSoftware_Click()
{
    // The question changes nothing: loading new software is not offered.
    ui::ask(lLoadNewSofware, QCoreApplication::applicationName(), ui::Buttons::YesNo, ui::Icon::None);
}
