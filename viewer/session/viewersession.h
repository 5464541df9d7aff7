#pragma once
// The viewer's state as data, without widgets: the event on show, the main view, the analysis state, the user
// information and the spectrum and print choices. The windows are views of it: they read it, send it their
// requests and hear of a change through its notifications (samples, look), so no window reaches into
// another to keep it up to date. There is one session; a test starts afresh by resetting it.
#include <QObject>

#include "viewer/session/analysisstate.h"
#include "viewer/session/chainset.h"
#include "viewer/session/userinfo.h"
#include "viewer/settings/printchoices.h"
#include "viewer/session/mainview.h"

struct EventData;

class ViewerSession : public QObject {
    Q_OBJECT
public:
    // The event on show: today the program-wide event data.
    EventData& event() const;

    // The state back to that of a program just started: the session's own values, the event, and the main
    // window's program-wide values.
    void reset();

    // While a hold lives, every window's layout handling returns at once: a window being placed or sized from
    // its stored geometry, or one already being laid out, is not laid out and drawn again at every step.
    // Holds nest; the handling runs again when the last one ends.
    class LayoutHold {
    public:
        LayoutHold();
        ~LayoutHold();
        LayoutHold(const LayoutHold&) = delete;
        LayoutHold& operator=(const LayoutHold&) = delete;
    };
    bool layoutHeld() const { return layoutHolds_ > 0; }

    // The print-options dialog's choices: the dialog keeps them current, the printouts and the main window's time
    // axis for paper read them.
    PrintChoices& printChoices() { return printChoices_; }
    const PrintChoices& printChoices() const { return printChoices_; }

    // The main window's view: zoom, the part on show, cursor and reference, and the last drawing's rows and
    // time axis. Only the main window changes it, as it lays out and draws; the others read it when they
    // draw or print, so a change tells nobody.
    const MainView& view() const { return view_; }
    void setView(const MainView& view);
    void setZoom(std::int32_t zoomFactor);
    void setCursor(bool shown, double time);
    void setReference(bool shown, double time);

    // The analysis state: the toolbox's chains, kept samples and result units, the spectrum choices.
    AnalysisState& analysis() { return analysis_; }
    const AnalysisState& analysis() const { return analysis_; }

    // Tell every view that a part of the state changed.
    void samplesHaveChanged() { emit samplesChanged(); }
    void lookHasChanged() { emit lookChanged(); }

    // The user information of the event on show (UserInfo says which copy it is): the loader and the extra-info
    // dialog write it, the main window, the dialog and the printout read it.
    const UserInfo& userInfo() const { return userInfo_; }
    UserInfo& userInfo() { return userInfo_; }

signals:
    // The samples on show changed: an event loaded, a toolbox run, the recording put back.
    void samplesChanged();
    // How things are drawn changed: the options (colours, scales, channels switched on) or the language.
    void lookChanged();

private:
    int layoutHolds_ = 0;
    UserInfo userInfo_;
    PrintChoices printChoices_;
    MainView view_;
    AnalysisState analysis_;
};

// The viewer's one session.
ViewerSession& viewerSession();

// The print choices of the one session.
PrintChoices& printChoices();
