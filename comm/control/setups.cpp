/*
 * Runs the PC setup dialog, whose single instance outlives its showings and so holds the port,
 * modem and text choices between them. The first show event after a close runs Form_Load, which
 * copies the held values into the controls and rebuilds the lists. While it does so filling_ is
 * set, which keeps the list signals from being taken for the user's choices. After that each
 * handler puts a change straight into the held values, the shared modem variables or the settings
 * store, so there is no step that applies or cancels them together.
 */
#include "comm/control/setups.h"

#include "comm/control/mainform.h"
#include "comm/control/modemparms.h"
#include "comm/link/linkstate.h"
#include "comm/link/modem_discovery.h"
#include "comm/link/pathutil.h"
#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "platform/serialio.h"
#include "platform/settingsstore.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "platform/vberror.h"

#include <QApplication>
#include <QHideEvent>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

using shared_language_muck::get_language_text;
namespace modems = shared_modem_muck;

// mainform::save_settings does not write this one, so it is not carried over to the next run by
// it.
bool Setups::LowProtocolLevel = false;

namespace {

Setups* theInstance = nullptr;

QString text(const char* key, const char* defaultText)
{
    return get_language_text(QStringLiteral("GeneralSetup"), QLatin1String(key), QLatin1String(defaultText));
}

// The null-modem list entry: the port and the device it opens ("Direct to Com3 (/dev/ttyUSB0)").
QString portEntry(int port)
{
    return QStringLiteral("Direct to Com") + QString::number(port) + QStringLiteral(" (") + serialDeviceForPort(port) +
           QLatin1Char(')');
}

// The modem list entry: the model (cut in the middle when long) padded to 35 characters, then the port.
QString modemEntry(QString model, const QString& port)
{
    // 16 + 3 + 16 = 35: a shortened model fills its column exactly, and the port still starts at
    // character 36.
    if (model.size() > 35)
        model = model.left(16) + QStringLiteral("...") + model.right(16);
    // A device path says little in four characters; its name does.
    const QString shownPort = port.startsWith(QLatin1Char('/')) ? QFileInfo(port).fileName() : port.left(4);
    return model.leftJustified(35, QLatin1Char(' ')) + shownPort;
}

}  // namespace

// Creates the dialog on the first call, which may come long before it is shown:
// mainform::load_settings already stores the null-modem port here.
Setups& Setups::instance()
{
    if (!theInstance)
        theInstance = new Setups();
    return *theInstance;
}

// Lets a caller ask for the dialog without creating it, as instance() would.
bool Setups::exists()
{
    return theInstance != nullptr;
}

// Ends the life of the instance and of the choices held in it; references obtained from instance()
// are invalid afterwards. Clearing the pointer lets a later instance() build a new one, and a call
// without an instance does nothing.
void Setups::release()
{
    delete theInstance;
    theInstance = nullptr;
}

Setups::Setups()
{
    setObjectName(QStringLiteral("Setups"));
    setModal(true);
    NullFrame = new QGroupBox(this);
    NullSelList = new QComboBox(NullFrame);
    NullDeviceLabel = new QLabel(NullFrame);
    NullDevice = new QComboBox(NullFrame);
    ModemFrame = new QGroupBox(this);
    ModemSel = new QComboBox(ModemFrame);
    ModParms = new QPushButton(ModemFrame);
    Frame3 = new QGroupBox(this);
    Label3 = new QLabel(Frame3);
    Text4 = new QLineEdit(Frame3);
    Label2 = new QLabel(Frame3);
    Text6 = new QLineEdit(Frame3);
    Label1 = new QLabel(Frame3);
    Text1 = new QLineEdit(Frame3);
    LowProtoButton = new QCheckBox(Frame3);
    DebugButton = new QCheckBox(Frame3);
    chkPathWarning = new QCheckBox(QStringLiteral("Do &not show application path warning"), Frame3);
    SetupExit = new QPushButton(this);
    // Enter in one of the text boxes must not press Close.
    SetupExit->setAutoDefault(false);

    // The port list has the object name NullSel, while the member NullSel is the chosen port
    // number.
    const struct {
        QObject* o;
        const char* name;
    } names[] = {{NullFrame, "NullFrame"},
                 {NullSelList, "NullSel"},
                 {NullDeviceLabel, "NullDeviceLabel"},
                 {NullDevice, "NullDevice"},
                 {ModemFrame, "ModemFrame"},
                 {ModemSel, "ModemSel"},
                 {ModParms, "ModParms"},
                 {Frame3, "Frame3"},
                 {Label3, "Label3"},
                 {Text4, "Text4"},
                 {Label2, "Label2"},
                 {Text6, "Text6"},
                 {Label1, "Label1"},
                 {Text1, "Text1"},
                 {LowProtoButton, "LowProtoButton"},
                 {DebugButton, "DebugButton"},
                 {chkPathWarning, "chkPathWarning"},
                 {SetupExit, "SetupExit"}};
    for (const auto& n : names)
        n.o->setObjectName(QLatin1String(n.name));

    auto* nullLayout = new QGridLayout(NullFrame);
    nullLayout->addWidget(NullSelList, 0, 0, 1, 2);
    nullLayout->addWidget(NullDeviceLabel, 1, 0);
    nullLayout->addWidget(NullDevice, 1, 1);
    nullLayout->setColumnStretch(1, 1);
    auto* modemLayout = new QHBoxLayout(ModemFrame);
    modemLayout->addWidget(ModemSel, 1);
    modemLayout->addWidget(ModParms);
    // modemEntry lines up its columns with blanks, which works only in a fixed-pitch font. The 40
    // characters asked for below cover the 35 of the model and the first five of the port.
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    ModemSel->setFont(fixed);
    ModemSel->setMinimumContentsLength(40);
    auto* options = new QGridLayout(Frame3);
    options->addWidget(Label3, 0, 0);
    options->addWidget(Text4, 0, 1);
    options->addWidget(Label2, 1, 0);
    options->addWidget(Text6, 1, 1);
    options->addWidget(Label1, 2, 0);
    options->addWidget(Text1, 2, 1);
    options->addWidget(LowProtoButton, 3, 0, 1, 2);
    options->addWidget(DebugButton, 4, 0, 1, 2);
    options->addWidget(chkPathWarning, 5, 0, 1, 2);
    options->setColumnStretch(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(SetupExit);
    auto* all = new QVBoxLayout(this);
    all->addWidget(NullFrame);
    all->addWidget(ModemFrame);
    all->addWidget(Frame3);
    all->addLayout(bottom);

    // Clearing and filling a combo box also emits this signal. Without the filling_ test, clear()
    // would report row -1 and NullSel_Click would set the port to 0.
    connect(NullSelList, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            NullSel_Click();
    });
    connect(NullDevice, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            NullDevice_Click();
    });
    connect(ModemSel, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            ModemSel_Click();
    });
    connect(ModParms, &QPushButton::clicked, this, [this] { ModParms_Click(); });
    // The text boxes need no filling_ test: when Form_Load sets them, the handlers store the same
    // text again. The check boxes report clicked, which setChecked does not emit.
    connect(Text4, &QLineEdit::textChanged, this, [this] { Text4_Change(); });
    connect(Text6, &QLineEdit::textChanged, this, [this] { Text6_Change(); });
    connect(LowProtoButton, &QCheckBox::clicked, this, [this] { LowProtoButton_Click(); });
    connect(DebugButton, &QCheckBox::clicked, this, [this] { DebugButton_Click(); });
    connect(chkPathWarning, &QCheckBox::clicked, this, [this] { chkPathWarning_Click(); });
    connect(SetupExit, &QPushButton::clicked, this, [this] { SetupExit_Click(); });
    // The baud rate is checked when the box loses the focus, not at each keystroke: a 96 on the
    // way to 9600 would be cleared at once.
    Text1->installEventFilter(this);
    load_language();  // so the first layout is made with the texts
    adjustSize();     // its own size before the first showing, which centres it by that size
}

void Setups::load_language()
{
    NullFrame->setTitle(text("fNullmodem", "Nullmodem"));
    NullDeviceLabel->setText(text("lDevice", "Device"));
    ModemFrame->setTitle(text("fModem", "Modem"));
    ModParms->setText(text("bModemParameters", "Adv. Info"));
    Frame3->setTitle(text("fOptions", "Options"));
    Label3->setText(text("lDialPrefix", "Dialing Prefix"));
    Label2->setText(text("lAltModIni", "Alt. Modem Init"));
    Label1->setText(text("lMaxBaud", "Max Baud Rate"));
    LowProtoButton->setText(text("lLowProto", "Low ProtocolLevel"));
    DebugButton->setText(text("lDebugMode", "Debug Mode"));
    SetupExit->setText(text("bClose", "Close"));
    setWindowTitle(text("caption", "PC Setup"));
    // The message texts are kept in fields because Form_Load shows them later, after the modem
    // search.
    NoModemText1 = text("eNoModem1", "No modem installed in system.");
    NoModemText2 = text("eNoModem2", "To use other than Nullmodem, please install a modem.");
    ModemNotFoundText = text("eModemNotFound", "Modem specified in setup not found, please re-select modem.");
}

void Setups::showModal()
{
    exec();
}

void Setups::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored after being minimised also gets a show event. hideEvent left loaded_ set
    // in that case, so the lists are not rebuilt.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    Form_Activate();
}

void Setups::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Close, the close box and Escape all unload the form: the next display loads it afresh.
    if (event->spontaneous())
        return;
    Form_Unload();
    loaded_ = false;
}

bool Setups::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut)
        Text1_LostFocus();
    // The event goes on to the base class, so the text box still handles its loss of focus itself.
    return QDialog::eventFilter(watched, event);
}

void Setups::centre()
{
    mainform::centreDialog(*this);
}

// Copies the held values into the controls, rebuilds the port, device and modem lists, and ends by
// loading the variables of the modem that is selected. The order matters: the port is brought into
// range before it is used as a row, and the lists are complete before filling_ is cleared.
void Setups::Form_Load()
{
    load_language();
    QString step = QStringLiteral("Initiating");
    // Each step runs on after an error, as the dialog has always done, so one unreadable modem does not
    // keep the dialog from opening.
    auto run = [&](const QString& stepText, const std::function<void()>& work) {
        // The text outlives the step, so the search log below can name the step that ran last.
        step = stepText;
        // Only vb::Error is reported and passed over; another kind of exception leaves Form_Load.
        try {
            work();
        } catch (const vb::Error& e) {
            ui::message(QStringLiteral("Error # ") + QString::number(e.number()) + QStringLiteral(" while: ") + step +
                            QLatin1Char('\r') + e.description(),
                        QCoreApplication::applicationName());
        }
    };
    ui::setBusy(false);

    filling_ = true;
    run(QStringLiteral("Initiating"), [&] {
        Text4->setText(DialPrefixText);
        Text6->setText(AltModemInitText);
        Text1->setText(MaxBaudText);
        LowProtoButton->setChecked(LowProtocolLevel);
        DebugButton->setChecked(mainform::DebugSetting);
        chkPathWarning->setChecked(GLOBAL::DontShowAppPathWarning);
    });
    run(QStringLiteral("Moving window"), [&] { centre(); });
    run(QStringLiteral("Clearing Combos"), [&] {
        NullSelList->clear();
        NullDevice->clear();
        ModemSel->clear();
        // load_settings accepts any 16-bit number. A stored 12 becomes 9 and a 0 becomes 1, so
        // NullSel - 1 is a row of the nine-entry list.
        NullSel = std::clamp<std::int16_t>(NullSel, 1, 9);
    });
    run(QStringLiteral("setting up nullmodem combo"), [&] {
        for (int i = 1; i <= 9; ++i)
            NullSelList->addItem(portEntry(i), i);
        NullSelList->setCurrentIndex(NullSel - 1);
        fillDevices();
    });
    if (modems::search.ModemSearchLog)
        atomicfile::write(modems::searchLogFile(),
                          (QStringLiteral("Reg search log file ") + vb::dateText(QDate::currentDate()) +
                           QLatin1Char(' ') + vb::timeText(QTime::currentTime()) + QStringLiteral("\r\n"))
                              .toUtf8());

    // No work here: the call only sets the step text, which the first search-log line of the loop
    // then shows.
    run(QStringLiteral("setting up modems"), [&] {});
    ModemIndex = 0;
    bool selected = false;
    int added = 0;
    QString name;
    // Going through the modems overwrites the shared modem variables with each one in turn; the
    // ModemSel_Click at the end loads those of the selected modem again.
    while (modems::enum_modems(ModemIndex, name) == 1) {
        modems::modem.ModemNumber = name;
        // 99 fails the test for 1 to 3 below. If reading the variables breaks off before the type
        // is set, the modem is left out instead of being listed with the type of the one before
        // it.
        modems::modem.ModemDeviceType = 99;
        modems::writeSearchLog(QStringLiteral("setup-form -> ") + step);
        run(QStringLiteral("initModemVars") + modems::modem.ModemNumber, [&] { modems::InitModemVariables(); });
        const std::uint8_t type = modems::modem.ModemDeviceType;
        if (type >= 1 && type <= 3) {
            QString entry;
            run(QStringLiteral("building combo entry ") + modems::modem.ModemModel,
                [&] { entry = modemEntry(modems::modem.ModemModel, modems::modem.ModemPort); });
            run(QStringLiteral("adding modem to modem-combo") + modems::modem.ModemModel, [&] {
                // The entry carries the modem's number, because modems left out of the list make
                // its rows differ from ModemIndex. "0003" is kept as 3, and ModemSel_Click makes
                // "0003" of it again.
                ModemSel->addItem(entry, int(vb::val(modems::modem.ModemNumber)));
                ++added;
            });
            run(QStringLiteral("setting preselected modem") + modems::modem.ModemModel, [&] {
                if (int(vb::val(modems::modem.ModemNumber)) == SelectedModem) {
                    // The entry just added is the last row, so after the third one the row is 2.
                    ModemSel->setCurrentIndex(added - 1);
                    selected = true;
                }
            });
        }
        ++ModemIndex;
    }
    // A combo box selects its first entry by itself when it is filled. Taking that back keeps a
    // modem nobody chose from looking chosen.
    if (!selected)
        ModemSel->setCurrentIndex(-1);
    run(QStringLiteral("checking for no modem in system"), [&] {
        if (added == 0) {
            ui::message(NoModemText1 + QLatin1Char('\r') + NoModemText2, QCoreApplication::applicationName());
            NoModem_ = true;
        } else {
            NoModem_ = false;
        }
    });
    run(QStringLiteral("checking for selected modem not found"), [&] {
        // The remembered modem is no longer among those listed. After the message the last one
        // listed is preselected, and the ModemSel_Click below makes it the selected modem.
        if (added > 0 && !selected) {
            ui::message(ModemNotFoundText, QCoreApplication::applicationName());
            ModemSel->setCurrentIndex(added - 1);
        }
    });
    filling_ = false;
    // Called directly, because the selections made above were ignored while filling_ was set. With
    // an empty list it returns at once and SelectedModem keeps its number.
    run(QStringLiteral("updating modem-combo"), [&] { ModemSel_Click(); });
}

void Setups::Form_Activate()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ModemSel, Frame3, LowProtoButton, DebugButton, Text4, Text6,
                                                      Text1, Label1, Label2, Label3})
        w->setEnabled(true);
}

void Setups::Form_Unload()
{
    ui::setBusy(false);
}

void Setups::NullSel_Click()
{
    // Row 0 is port 1. The device box then has to follow, as it shows the device of the chosen
    // port.
    NullSel = std::int16_t(NullSelList->currentIndex() + 1);
    showPortDevice();
}

void Setups::fillDevices()
{
    // Form_Load calls this with filling_ already set. Restoring the earlier value, rather than
    // clearing it, keeps the guard up for the rest of the loading.
    const bool wasFilling = filling_;
    filling_ = true;
    NullDevice->clear();
    // The devices the system reports, then those named for a port (a setting or the environment) that it
    // does not report, such as a pseudo-terminal; the default /dev/ttyS<N-1> of a port only when chosen.
    for (const SerialDevice& d : systemSerialDevices())
        NullDevice->addItem(d.description.isEmpty() ? d.device : d.device + QStringLiteral("  ") + d.description,
                            d.device);
    for (int port = 1; port <= 9; ++port) {
        const QString device = serialDeviceForPort(port);
        const bool named = device != QStringLiteral("/dev/ttyS%1").arg(port - 1);
        // For port 3 the default is /dev/ttyS2. The search by data keeps a device that was
        // reported by the system, or is shared by two ports, from being listed twice.
        if ((named || port == NullSel) && NullDevice->findData(device) < 0)
            NullDevice->addItem(device, device);
    }
    filling_ = wasFilling;
    showPortDevice();
}

void Setups::showPortDevice()
{
    const bool wasFilling = filling_;
    filling_ = true;
    const QString device = serialDeviceForPort(NullSel);
    // After a change of port its device may not be in the list yet; adding it first means the
    // search below finds a row.
    if (NullDevice->findData(device) < 0)
        NullDevice->addItem(device, device);
    NullDevice->setCurrentIndex(NullDevice->findData(device));
    filling_ = wasFilling;
}

void Setups::NullDevice_Click()
{
    const QString device = NullDevice->currentData().toString();
    // The data is empty when no row is current. A device the port already has needs no writing.
    if (device.isEmpty() || device == serialDeviceForPort(NullSel))
        return;
    if (!setSerialDeviceForPort(NullSel, device)) {
        ui::message(QStringLiteral("The settings could not be written: ") + SettingsStore().fileName(),
                    QCoreApplication::applicationName());
        // Puts the box back to the device the port really uses, so it does not show a choice that
        // was not stored.
        showPortDevice();
        return;
    }
    // The port entry contains the device name, so it is written anew. The current row stays the
    // same, and NullSel_Click does not run.
    NullSelList->setItemText(NullSel - 1, portEntry(NullSel));
}

void Setups::ModemSel_Click()
{
    if (ModemSel->count() == 0 || ModemSel->currentIndex() < 0)
        return;
    const int number = ModemSel->currentData().toInt();
    // Back to the four-digit form: 3 becomes "0003". The number must be set before
    // InitModemVariables, which fills in the rest for that modem.
    modems::modem.ModemNumber = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    SelectedModem = std::int16_t(number);
    modems::InitModemVariables();
}

// Made on first use and then kept. The dialog is its parent and deletes it along with itself.
ModemParms& Setups::modemParmsWindow()
{
    if (!modemParms_)
        modemParms_ = new ModemParms(this);
    return *modemParms_;
}

void Setups::ModParms_Click()
{
    modemParmsWindow().view_info();
}

void Setups::Text4_Change()
{
    DialPrefixText = Text4->text();
}

void Setups::Text6_Change()
{
    AltModemInitText = Text6->text();
}

// Keeps a rate of at least 1200 that is a multiple of 1200, and empties both the box and the held
// text for anything else. 9600 and 115200 stay; 5000 leaves a remainder of 200 and is cleared, as
// is an empty box, which counts as 0. What is held is the text as typed, not the number.
void Setups::Text1_LostFocus()
{
    const double v = vb::val(Text1->text());
    if (v < 1200 || (std::fmod(v, 1200.0) != 0 && std::fmod(v, 14400.0) != 0)) {
        Text1->clear();
        MaxBaudText.clear();
    } else {
        MaxBaudText = Text1->text();
    }
}

void Setups::LowProtoButton_Click()
{
    LowProtocolLevel = LowProtoButton->isChecked();
}

void Setups::DebugButton_Click()
{
    const bool on = DebugButton->isChecked();
    // Switching on starts with an empty last frame and status text, so nothing from before the
    // switch is left in them.
    if (on) {
        prot::state.LastFrameSent.clear();
        prot::state.ProtStatusText.clear();
    }
    mainform::set_debug_everywhere(on);
}

void Setups::chkPathWarning_Click()
{
    GLOBAL::DontShowAppPathWarning = chkPathWarning->isChecked();
    // Written at once, because mainform::save_settings does not store this key when the program
    // ends.
    SettingsStore store;
    store.set(QStringLiteral("DontShowAppPathWarning"), vb::boolText(GLOBAL::DontShowAppPathWarning));
    store.sync();
}

void Setups::SetupExit_Click()
{
    // Closing hides the dialog, and hideEvent does the unloading; the instance and its values
    // remain.
    close();
}
