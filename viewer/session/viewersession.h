#pragma once
// The viewer's state as data, without widgets: the event on show, the main view, the analysis state, the user
// information and the spectrum and print choices. The windows are views of it: they read it, send it their
// requests and hear of a change through its notifications (samples, view, look), so no window reaches into
// another to keep it up to date. There is one session; a test starts afresh by resetting it.
#include <QObject>

#include "viewer/session/analysisstate.h"
#include "viewer/session/chainset.h"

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

    // The analysis state: the toolbox's chains, kept samples and result units, the spectrum choices.
    AnalysisState& analysis() { return analysis_; }
    const AnalysisState& analysis() const { return analysis_; }

    // Tell every view that a part of the state changed.
    void samplesHaveChanged() { emit samplesChanged(); }
    void viewHasChanged() { emit viewChanged(); }
    void lookHasChanged() { emit lookChanged(); }

signals:
    // The samples on show changed: an event loaded, a toolbox run, the recording put back.
    void samplesChanged();
    // The main view changed: zoom, the visible part, the cursor or the reference.
    void viewChanged();
    // How things are drawn changed: the options (colours, scales, channels switched on) or the language.
    void lookChanged();

private:
    int layoutHolds_ = 0;

    AnalysisState analysis_;
};

// The viewer's one session.
ViewerSession& viewerSession();
