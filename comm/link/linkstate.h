#pragma once
// The link-state globals that the whole program shares: one struct, one instance, `prot::state`.
// Flags are bool here; they never cross a file or the wire.
#include "comm/link/requestsinflight.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class SerialIo;

namespace prot {

struct LinkState {
    bool Connected = false;                // the link to the instrument is up
    QString LinkKind = "NULL";             // "NULL" null-modem cable, "GSM", anything else a dialled modem
    bool ReplyOk = false;                  // the last transaction got an accepted reply
    bool ProtError = false;                // the current attempt or transaction failed, or the link is being aborted
    QByteArray CmdLetter;                  // letter of the command in progress; emptied when its reply is accepted
    std::int16_t AttemptsLeft = 0;         // attempts left in the current transaction
    QByteArray TxFrame;                    // request frame of the current transaction
    double TimeoutTime = 0;                // time-out in seconds of the current wait
    bool TimeoutPassed = false;            // the current wait timed out
    double TimeoutLeft = 0;                // seconds left of the current wait
    std::int16_t ProtTimeoutSecs = 5;      // base reply time-out T
    std::int16_t FrameSeqNo = 0;           // sequence counter 0..9
    QByteArray InstrAddress = "90010000";  // "9001" + serial number padded to four digits
    bool LongBlockTimeout = false;         // memory-block commands wait 10 s instead of 2 s
    QByteArray LastFrameSent;              // the last frame sent (debug_text1)
    QByteArray ProtStatusText;             // last received frame as text, or "Error:" (debug_text2)
    bool DisconnectRequest = false;        // the user asked to disconnect
    bool DebugMode = false;                // debug mode is on
    bool DebugFileOpen = false;            // the debug log "debug.tmp" is open
    QByteArray CrStr = "\r";
    QByteArray LfStr = "\n";

    // What the digit alone cannot tell: which requests are still to be answered, so that a late answer is never
    // taken for the reply to a later request; and the bytes read behind an accepted reply, which the next wait
    // starts with. A new connection and a failed port forget both.
    RequestsInFlight Unanswered;
    QByteArray InputAfterReply;
    // The last receive dropped a held frame after a whole quiet time-out: the transaction asks a marker before it
    // asks again.
    bool HeldFrameDropped = false;
};

extern LinkState state;

// The serial port the frame layer talks through (not owned; the main window owns it). nullptr = no port.
void setPort(SerialIo* port);
SerialIo* port();

// What the windows show of the link. The main window installs these; by default they do nothing.
struct LinkHooks {
    std::function<void(const QByteArray&)> showLastFrame;   // debug_text1 := LastFrameSent
    std::function<void(const QByteArray&)> showStatusText;  // debug_text2 := ProtStatusText
    std::function<void()> refreshWindow;                    // repaint the main window
    // A transaction on a modem link failed and the carrier is gone: stop the worker timer, end the
    // connection and tell the user that the modem has shut down.
    std::function<void()> modemDown;
    // The serial port failed (its device went away) while connected; the reason as the port gave it. The
    // same ending as a lost modem, with a message of its own.
    std::function<void(const QString& reason)> portFailed;
};
void setHooks(LinkHooks hooks);
const LinkHooks& hooks();
void showLastFrame();
void showStatusText();
void refreshWindow();
void modemDown();
void linkPortFailed(const QString& reason);

// Resets every global to its start-up value (program start, and between tests).
void resetLinkState();

}  // namespace prot
