// Start-up, shut-down, the settings kept between runs, the fixed window size and the folder of the PC side.
#include "comm/control/instrdbase.h"
#include "comm/control/mainform.h"
#include "comm/control/setups.h"
#include "comm/link/debuglog.h"
#include "comm/link/fill_event_header.h"
#include "comm/link/linkstate.h"
#include "comm/link/modem_discovery.h"
#include "comm/link/pathutil.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/ui.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// A Boolean setting ("True", "False" or a number); anything else is the default.
bool storedBool(const SettingsStore& store, const QString& key)
{
    return vb::cbool(store.get(key, QStringLiteral("False"))).value_or(false);
}

}  // namespace

void mainform::load_settings()
{
    SettingsStore store;
    GLOBAL::DontShowAppPathWarning = storedBool(store, QStringLiteral("DontShowAppPathWarning"));
    const auto port = vb::cdbl(store.get(QStringLiteral("NullSel"), QStringLiteral("1")));
    Setups::instance().NullSel = (port ? vb::cint(*port) : std::nullopt).value_or(std::int16_t(1));
    const bool debug = storedBool(store, QStringLiteral("Debug"));
    DebugSetting = debug;
    set_debug(debug);
    shared_modem_muck::search.ModemSearchLog = false;
}

void mainform::save_settings()
{
    SettingsStore store;
    store.set(QStringLiteral("Debug"), vb::boolText(DebugSetting));
    store.set(QStringLiteral("DBsettings"), InstrDBase::instance().CurrRec());
    store.set(QStringLiteral("NullSel"), QString::number(Setups::instance().NullSel));
    store.set(QStringLiteral("LanguageFile"), shared_language_muck::languageFilePath());
    store.sync();
}

void mainform::Form_Load()
{
    LoadInProgress = true;
    SettingsStore store;
    load_settings();  // the path warning, the null-modem port and debug mode
    GLOBAL::LargeRegistration = false;
    const QString languageFile = store.get(QStringLiteral("LanguageFile"), shared_language_muck::englishFilePath());

    InstrumentSession& instrument = *session_;
    instrument.Thresholds = {37, 132, 92, 401};
    instrument.ClockReadRequest = instrument.ClockSyncRequest = instrument.StatusRefreshRequest = false;
    instrument.ThresholdsChanged = instrument.RegParamsChanged = false;
    instrument.ConnectRequest = false;
    prot::state.DisconnectRequest = false;
    instrument.TickInterval = 1000;
    prot::state.CrStr = "\r";
    prot::state.LfStr = "\n";
    mNewSoftware->setVisible(false);

    // The instrument choice: the database's instruments, the remembered one selected.
    InstrDBase& db = InstrDBase::instance();
    cboInstruments->clear();
    db.FillList(cboInstruments, true);
    db.setCurrRec(store.get(QStringLiteral("DBsettings"), QStringLiteral("2")));
    const std::int32_t current = db.IndexOfCurrent();
    if (current != -1)
        cboInstruments->setCurrentIndex(current - 1);

    shared_modem_muck::init_modem_messages();
    shared_language_muck::change_language(languageFile);
    FolderEventsHeld = true;

    connection(false);
    savedFiles->SortColumn = 0;
    savedFiles->db.clear();
    clear_instrument_panel();
    file_event_list->clear();
    print_list_butt->setEnabled(false);
    ascii_butt->setEnabled(false);
    savedFiles->SavedFileKeys.assign(1, SavedFileKey{});

    // The data folder: the stored one, else the default, created when missing. A default that cannot be
    // created is said so, and the home folder is listed instead.
    QString path = store.get(QStringLiteral("DataPath"), paths::defaultDataFolder());
    if (!folderExists(path)) {
        path = paths::defaultDataFolder();
        if (!folderExists(path) && !QDir().mkpath(path)) {
            ui::message(QStringLiteral("Data folder could not be created: ") + path + QStringLiteral(". ") +
                            QStringLiteral("The home folder is used instead."),
                        QCoreApplication::applicationName(), ui::Icon::Exclamation);
            path = QDir::homePath();
        }
    }
    QString listed = path;
    if (db.ItemCount() > 0) {
        const QString instrumentPath = db.DataPath();
        if (folderExists(instrumentPath))
            listed = instrumentPath;
        else
            ui::message(QStringLiteral("Data path not found: ") + instrumentPath, QCoreApplication::applicationName());
    }
    // The folder events are still held: the folder is listed once, here.
    set_dir_path(listed);
    refresh_file_list();
    instrument.Timer1->start();
    LoadInProgress = false;
}

void mainform::Form_Resize()
{
    if (windowState() == Qt::WindowNoState)
        fitHeight();
    FolderEventsHeld = false;
}

void mainform::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void mainform::closeEvent(QCloseEvent* event)
{
    event->accept();
    Form_Unload();
}

void mainform::Form_Unload()
{
    Form_Terminate();
}

void mainform::Form_Terminate()
{
    save_settings();
    // The program ends at once: an open link gets no disconnect frame; the debug log and the port just close.
    debuglog::close();
    if (SerialIo* port = session_->MSComm1.get(); port && port->isOpen())
        port->close();
    ui::terminate(0);
}
