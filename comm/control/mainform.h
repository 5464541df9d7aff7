#pragma once
// The main window of TellurixPC: the instrument side (connection, clocks, settings, registrations in the
// instrument) and the PC side (the saved files of a data folder). Its captions and the texts of its later
// messages come from the language file.
#include "comm/instruments/shared_language_muck.h"

#include <QAction>
#include <QComboBox>
#include <QFileSystemModel>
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

class mainform : public QMainWindow, public shared_language_muck::LanguageAware {
public:
    explicit mainform(QWidget* parent = nullptr);
    ~mainform() override;
    static mainform* instance();  // the live main window, or nullptr

    void load_language() override;

    // Debug mode: the link's debug flag, the saved choice and the modem-search log follow it; the debug text
    // boxes show while it is on.
    void set_debug(bool flag);
    static void set_debug_everywhere(bool flag);  // set_debug on the main window, or the flags alone
    static bool DebugSetting;                     // the saved debug choice

    // The settings kept between runs: read at start-up, written at the end.
    void load_settings();
    void save_settings();

    // Instrument-side state the texts depend on.
    bool ConnectedState = false;
    QString InstrumentSerialText;

    // Texts kept for later messages and captions, each named after its language key.
    QString ModemDownText;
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
    std::array<QLabel*, 5> channel_label{};         // 1..4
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

    QTimer* Timer1;
    QTimer* Timer2;

    // Menu handlers.
    void mabout_Click();
    void mGeneralSetup_Click();
    void mlanguage_Click();

private:
    void fitHeight();
    QFileSystemModel* folderModel;
};
