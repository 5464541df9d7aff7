#pragma once
// The connection dialog: one connection attempt. It opens the serial port, finds the instrument by trying the
// rates 57600, 38400, 19200 and 9600 with a clock read, keeps a status log, and tells the main window the
// outcome through mainform::connection. EndConnection is the one place where a link is taken down.
#include "comm/instruments/shared_language_muck.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdint>

class Dialing : public QDialog, public shared_language_muck::LanguageAware {
public:
    explicit Dialing(QWidget* parent = nullptr);
    ~Dialing() override;
    static Dialing* current();  // the dialog of the attempt in progress, or nullptr

    // Public variables.
    bool Cancelled = false;  // CANCEL was pressed during the set-up
    QString DataPath;        // data folder of the instrument to connect
    QString SerialNumber;    // serial number; padded on the left with "0" to four characters by the set-up

    void load_language() override;
    void dial();               // starts the attempt and shows the dialog modally; returns when it is unloaded
    void StartupConnection();  // the set-up; leaves prot::state.Connected true on success
    // Takes the link down: not connected, debug log closed, worker timer stopped, port closed.
    static void EndConnection();

    // Handlers.
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void Timer1_Timer();
    void CANCEL_Click();
    void reject() override;  // Escape and the close box: CANCEL

    // Appends CR LF, the line and a blank to the status log and scrolls to its end.
    void addCallInfo(const QString& line);
    QString callInfoText;  // the status log's text as written (the box shows its lines)

    // Link set-up values shared with the modem dialogue.
    static std::int16_t ModemRetries;
    static std::int16_t GsmDialTimeout;
    static std::int16_t ModemDialTimeout;
    static std::int32_t BaudRate;
    // The rates tried, in order.
    static constexpr std::int32_t HuntRates[4] = {57600, 38400, 19200, 9600};
    // The data folder check of the set-up: a non-empty absolute path.
    static bool dataPathAcceptable(const QString& path);
    // Reply time-out in seconds of every command for a link kind, the modem chosen in the setup and the
    // program's command line.
    static std::int16_t replyTimeout(const QString& linkKind, const QString& modemModel, const QString& commandLine);

    // Texts.
    QString eIllegalDir, mDataPath, mConnectingTo, eModemError, mModemInit, caption, mTellurixFound, mDialingTo,
        mTryConnect, mSetFullBaud, eComPort1, eComPort2, eNewBaudRetry, mTimeout, mBaud, eModemOrComNotReady,
        eConnectionFailed, lStatus, instName, cancel2;

    // Controls.
    QTimer* Timer1;
    QPlainTextEdit* CallInfo;
    QLabel* status;
    QPushButton* CANCEL;

private:
    void setCallInfo(const QString& text);
    bool cancelCheck();  // lets events run; true when the set-up must take the cancel ending
    void failureEnding();
    void cancelEnding();
    bool openPort(int commPort);
    void nullModemPath();
};
