#pragma once
// The main window of TellurixPC: the instrument side (connection, clocks, settings, registrations in the
// instrument) and the PC side (the saved files of a data folder). Its captions and the texts of its later
// messages come from the language file.
//
// The instrument side is an InstrumentSession: the instrument's state, the requests, and the timers that turn
// them into transactions (Timer1 the connect and disconnect, Timer2 the worker). The window only turns clicks
// and edits into requests and shows what the session reads.
//
// The PC side is the saved-file list of comm/transfer, built over this window's controls; the transfer
// buttons run the transfer start. Both reach the window through the host interfaces it implements.
#include "comm/control/instrumentsession.h"
#include "comm/control/registrationlist.h"
#include "comm/instruments/shared_language_muck.h"
#include "comm/transfer/fileassociation.h"
#include "comm/transfer/savedfilelist.h"
#include "comm/transfer/transferhost.h"
#include "platform/ui.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class dlgReadRegs;
class TransferStart;

class mainform : public QMainWindow,
                 public shared_language_muck::LanguageAware,
                 private TransferHost,
                 private SavedFileHost,
                 private InstrumentPanel {
public:
    explicit mainform(QWidget* parent = nullptr);
    ~mainform() override;
    static mainform* instance();  // the live main window, or nullptr
    // Centres a dialog over the main window, or over the screen's work area while the main window is hidden,
    // minimised or maximised. A dialog that is itself minimised or maximised stays where it is.
    static void centreDialog(QWidget& dialog);

    void load_language() override;

    // ---- Start-up and shut-down ----
    void Form_Load();                    // brings every part of the program into its starting state, in order
    void Form_Resize();                  // keeps the window size fixed; releases the folder events
    void Form_Unload();                  // closing the window ends the program as Exit does
    [[noreturn]] void Form_Terminate();  // writes the settings and ends the program
    // The settings kept between runs (per-user store, application TlxPC2): read at start-up, written at the end.
    // A stored value that does not convert takes its key's default.
    void load_settings();
    void save_settings();

    // Debug mode: the link's debug flag, the saved choice and the modem-search log follow it; the debug text
    // boxes show while it is on.
    void set_debug(bool flag);
    static void set_debug_everywhere(bool flag);  // set_debug on the main window, or the flags alone
    static bool DebugSetting;                     // the saved debug choice

    // ---- The instrument ----
    // Its state, the requests, the port and the timers.
    InstrumentSession& session() { return *session_; }
    const InstrumentSession& session() const { return *session_; }
    void connection(bool state) override;  // switches the window between connected and not connected
    // A transaction found the modem's carrier gone: the worker stops, the link ends, the user is told. The
    // window shows the connection gone once the job that ran the transaction has returned.
    void modemDown();
    // A transaction found the serial port failed (its device went away): the same ending as modemDown, with a
    // message naming the port, its device and the reason.
    void portFailed(const QString& reason);
    void BaudChange(qint32 rate);                         // the rate of the open port; nothing when it is closed
    bool check_abort();                                   // true when the running instrument job must stop
    bool firmware_newer_than(int a, int b, int c) const;  // the instrument's version above a.b.c
    void clear_instrument_panel();
    // The busy sign: pointer code HourglassPointer (11) or NormalPointer (0). Handlers that would start another
    // long operation return at once while the hourglass shows.
    static constexpr int NormalPointer = 0;
    static constexpr int HourglassPointer = 11;
    void set_mouse_pointer(int code);
    bool busy() const override { return MousePointer == HourglassPointer; }
    // The hourglass for a scope, then the normal pointer: the pointer is set, never restored, so a scope that ends
    // inside another one's ends the hourglass as a handler's own "normal pointer" line would.
    class Hourglass {
    public:
        explicit Hourglass(mainform& window) : window_(window) { window_.set_mouse_pointer(HourglassPointer); }
        ~Hourglass() { window_.set_mouse_pointer(NormalPointer); }
        Hourglass(const Hourglass&) = delete;
        Hourglass& operator=(const Hourglass&) = delete;

    private:
        mainform& window_;
    };

    // ---- Handlers of the instrument side ----
    void contact_butt_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void read_instrument_settings();
    void time_read_butt_Click();
    void time_sync_butt_Click();

    // Instrument settings: shown from the instrument's replies. The edit handlers mark a group as changed and
    // the worker writes it (commands 7 and 8) once the edits have rested for 1.5 s; the controls stay disabled,
    // so only the reading reaches the instrument.
    void reg_time_combo_Change();
    void samp_freq_combo_Change();
    bool reg_time_combo_KeyPress(int keyAscii);  // false: the key is dropped
    bool trigg_level_KeyPress(int index, int keyAscii);
    void trigg_level_LostFocus(int index);
    void trigg_level_updown_DownClick(int index);
    void trigg_level_updown_UpClick(int index);

    // The registration list.
    void refresh_inst_list_Click();
    void read_registration_list();
    void ReadInstrRegs();
    bool parse_registration_record(const QByteArray& record);
    void add_event_to_list(const RegistrationEntry& entry);
    void inst_event_list_Click();

    // The transfer buttons: 0 "All to PC", 1 "New to PC", 2 "Marked to PC".
    void transfer_butt_Click(int Index);

    // ---- The PC side ----
    // The saved files of the folder in Dir1, and the transfer start that fills it. Built with the window.
    std::unique_ptr<SavedFileList> savedFiles;
    std::unique_ptr<TransferStart> transfer;
    void set_dir_path(const QString& path);  // the list moves to an existing folder
    void refresh_file_list();                // lists the saved files of the folder again
    QString Dir1Path() const;

    // ---- File-type registration: available to an installer step; the program itself never calls them ----
    bool SetRegistryValue(registry::Handle root, const QString& subKey, const QString& valueName, const QString& value)
    {
        return fileassociation::SetRegistryValue(root, subKey, valueName, value);
    }
    bool CreateFileAssociation(const QString& extension, const QString& commandLine)
    {
        return fileassociation::CreateFileAssociation(extension, commandLine);
    }
    void associate(const QString& extension, const QString& className, const QString& programPath)
    {
        fileassociation::associate(extension, className, programPath);
    }

    // ---- Menus ----
    void mabout_Click();
    void mExit_Click();
    void mGeneralSetup_Click();
    void mlanguage_Click();
    void mNewSoftware_Click();

    // Texts kept for later messages and captions, each named after its language key.
    QString ModemDownText;   // shown when a modem link is lost
    QString eComPort1;       // "ComPort", as the connection dialog names a port
    QString eComPortFailed;  // said of a port that failed while connected
    QString eInstListRead;
    QString CaptionConnected;
    QString CaptionNotConnected;
    QString lLoadNewSofware;
    QString bConnect;
    QString bDisConnect;
    QString lSaveEvent;
    QString lAs;
    QString lOff;
    QString lMicOff;

    // Fixed name tables of the ASCII export, by index.
    QStringList unitName;
    QStringList sensorKindName;
    QStringList standardName;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One builder per panel of the window, then the layout that places them and the handlers' connections.
    void buildMenus();
    QGroupBox* buildClockPanel(QWidget* parent);
    QGroupBox* buildSettingsPanel(QWidget* parent);
    QGroupBox* buildRegistrationPanel(QWidget* parent);
    QGroupBox* buildPcPanel(QWidget* parent);
    void buildDebugBoxes(QWidget* parent);
    void layOutPanels(QWidget* central);
    void connectHandlers();
    void installLinkHooks();

    // What the instrument session shows and asks of the window.
    void setBusy(bool on) override;
    void redraw() override;
    void showClockSyncLocked(bool locked) override;
    void showConnectedCaption() override;
    void showCalibrationDate(const QDate& date) override;
    void showIdentification(const QByteArray& version, bool kiloHertz) override;
    void showBattery(double volts) override;
    void showThresholds() override;
    void showRegistrationParams(const instrument_replies::RegistrationParams& params) override;
    void showClocks(const QString& instrumentTime, const QString& pcTime) override;
    instrument_replies::RegistrationParams chosenRegistrationParams() const override;
    void readRegistrationList() override;
    void carrierLost() override;
    void clearInstrumentPanel() override;
    void dial() override;

    // What the transfer asks of the window.
    int registrationRowCount() const override;
    std::optional<TransferRegistration> registrationEntry(int idx) const override;
    bool registrationRowSelected(int row) const override;
    QString instrumentSerial() const override;
    bool pointerBusy() const override;
    void setPointerBusy(bool busy) override;
    void setWorkerTimerRunning(bool running) override;
    QString saveEventText() const override;
    QString asText() const override;
    void repaintMainWindow() override;
    // What the saved-file list asks of the window and the instrument database.
    bool folderEventsHeld() const override;
    bool loadInProgress() const override;
    void editInstruments() override;
    void fillInstruments(QComboBox* list) override;
    int indexOfCurrentInstrument() override;
    void makeInstrumentCurrent(const QString& serialText) override;
    QString currentDataPath() override;
    void setInstrumentSerialText(const QString& serialText) override;
    AsciiNameTables asciiNameTables() const override;  // pointerBusy() above serves the saved-file list too

    void fitHeight();
    // The ending shared by a lost modem and a failed port: the link ends and the user is told with text.
    void linkLost(const QString& text, ui::Icon icon);
    // The not-connected state after a modem-down ending, once no job with the instrument runs any more.
    void finishModemDown();
    bool instrumentJobRunning() const;  // a worker tick, the registration list read or a transfer batch
    // Refresh and the transfer buttons clicked while the worker's cyclic read waits for the instrument (no hourglass
    // shows for it, and its wait lets the click in): the click is held under the hourglass and run once no
    // transaction runs any more; Disconnect drops it. False: no transaction runs, or the hourglass shows; the handler
    // goes on as usual.
    bool holdClickWhileTransactionWaits(std::function<void()> click);
    void runHeldClick();
    void dropHeldClick();  // the link ends: a held click goes with it
    void showFrequencyItems(bool kiloHertz);
    void showThresholdBox(int index);
    bool settingsEditable() const;  // not busy, connected, clock setting not refused

    InstrumentSession* session_;
    int MousePointer = NormalPointer;
    bool modemDownPending = false;
    bool LoadInProgress = false;    // start-up: a selection in cboInstruments does nothing
    bool FolderEventsHeld = false;  // start-up: a change of Dir1 starts no scan of the saved files
    QString ConnectDataPath;        // data folder of the instrument handed to the connection dialog
    dlgReadRegs* readRegs = nullptr;
    std::function<void()> heldClick_;
    QTimer* heldClickTimer_;  // 0 ms: looks at every pass of window events whether the transaction has ended

    // Menus.
    QMenu* mfile;
    QAction* mNewSoftware;
    QAction* mExit;
    QMenu* moptions;
    QAction* mGeneralSetup;
    QAction* mlanguage;
    QMenu* mHelp;
    QAction* mabout;

    // Instrument side.
    QPushButton* contact_butt;
    QGroupBox* clock_frame;
    QLabel* pc_clock_label;
    QLineEdit* pc_time;
    QLabel* inst_clock_label;
    QLineEdit* instrument_time;
    QPushButton* time_read_butt;
    QPushButton* time_sync_butt;
    QGroupBox* instrument_settings_frame;
    QGroupBox* reg_par_frame;
    QLabel* regr_time_label;
    QComboBox* reg_time_combo;
    QLabel* samp_freq_label;
    QComboBox* samp_freq_combo;
    QLabel* lblHertz;
    QGroupBox* threshold_frame;
    std::array<QLabel*, 5> channel_label{};  // 1..4
    std::array<QLineEdit*, 4> trigg_level{};
    std::array<QScrollBar*, 4> trigg_level_updown{};
    QLabel* velocity_unit;
    QLabel* pressure_unit;
    QPushButton* monitor_butt;
    QPushButton* trigg_butt;
    QLabel* cal_date_label;
    QLabel* cal_date;
    QLabel* battery_volt_label;
    QLabel* batt_volt;
    QProgressBar* battery_bar;
    QLabel* prog_version_label;
    QLabel* prog_version;
    QGroupBox* instrument_registration_frame;
    std::array<QLabel*, 7> Label1{};
    QListWidget* inst_event_list;
    std::array<QPushButton*, 3> transfer_butt{};
    QPushButton* refresh_inst_list;
    QLineEdit* debug_text1;
    QLineEdit* debug_text2;
    QLabel* lblVersion;

    // PC side.
    QGroupBox* pc_frame;
    QComboBox* cboInstruments;
    QPushButton* btnEditInstruments;
    QTreeView* Dir1;  // the folder tree in place of the drive and folder lists
    std::array<QLabel*, 7> Label2{};
    QListWidget* file_event_list;
    QLineEdit* filename_text;
    QPushButton* ascii_butt;
    QPushButton* print_list_butt;
};
