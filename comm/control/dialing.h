#pragma once
// The connection dialog: one connection attempt. On the null-modem cable it opens the serial port and finds the
// instrument by trying the rates 57600, 38400, 19200 and 9600 with a clock read; on a modem link it opens the
// modem's port, resets and initialises the modem with AT commands, dials the instrument and wakes it. It keeps
// a status log and tells the main window the outcome through mainform::connection. EndConnection is the one
// place where a link is taken down.
#include "comm/instruments/shared_language_muck.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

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

    // ---- The modem dialogue (dialing_modem.cpp) ----
    // Each step reports through prot::state: ProtError set = the step failed or the set-up is aborted,
    // ReplyOk set = the awaited answer came. Every wait runs on the link clock and sleeps in the event loop.
    void factoryReset(bool& ok);                   // "AT&F"; ok when the modem answered "OK" within 4 s
    void sendAtWaitOk(const QByteArray& command);  // one AT command, then up to 4 s for "OK" (or "0")
    void waitModemReply(const QByteArray& command, const QByteArray& answer1, const QByteArray& answer2);
    void checkModemError(const QByteArray& command, const QByteArray& answer1, const QByteArray& answer2);
    // A registry initialisation text cleaned for use after "AT".
    static QByteArray fixAtCommand(const QByteArray& text);
    void modemInit();                                     // the initialisation strings, once the modem answered "AT&F"
    void sendDialWaitConnect(const QByteArray& command);  // dials and waits for the carrier
    void waitForConnect(const QByteArray& command, const QByteArray& awaited);
    void checkConnectReply(const QByteArray& command, const QByteArray& awaited, bool& connectSeen, double& start);
    void checkResultCodes();  // a failure when the modem's output holds a result code of a failed call
    void timeoutCheck(double start, bool& expired);
    void resetModem();         // back to command mode, DTR pulse, hang up
    QByteArray ReplyText;      // the modem's answer while waiting for "OK"
    double ShownTimeLeft = 0;  // the seconds last shown in the count-down caption
    // The result codes of a call that failed, in the order they are looked for.
    static const QByteArray ResultCodes[6];
    // The wake-up: the instrument answers once it has seen these.
    static const QByteArray WakeUp;

    // Link set-up values shared with the modem dialogue.
    static std::int16_t ModemRetries;
    static std::int16_t GsmDialTimeout;
    static std::int16_t ModemDialTimeout;
    static std::int32_t BaudRate;
    // The rates tried, in order.
    static constexpr std::int32_t HuntRates[4] = {57600, 38400, 19200, 9600};
    // The data folder check of the set-up: a non-empty absolute path.
    static bool dataPathAcceptable(const QString& path);
    // The device of a modem's port name: "COM<N>" is port N of the port map, an absolute path is the device
    // itself; nullopt for anything else, which fails like a port that cannot open.
    static std::optional<QString> modemPortDevice(const QString& modemPort);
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
    QLabel* surface;  // short texts the dialog prints on itself: the GSM retries left, an empty line

private:
    static QString signedNumber(double v);  // a number with the blank of its sign place, as captions write it
    void setCallInfo(const QString& text);
    bool cancelCheck();  // lets events run; true when the set-up must take the cancel ending
    void failureEnding();
    void cancelEnding();
    // Opens the port at the rate the main window holds for a new open; the port-open message when it fails.
    bool openPort(const QString& device, const QString& portText);
    void nullModemPath();
    void modemPath();
    void clearSurface();
    void printOnSurface(const QString& text);
    // The one wait of the modem dialogue: runs `pass` until it returns true or ProtError is set, sleeping in
    // the event loop between passes until input arrives.
    void modemWait(const std::function<bool()>& pass);
    QByteArray readModem();                // everything the modem sent, once at least one byte waits
    void output(const QByteArray& bytes);  // to the modem, at once
};
