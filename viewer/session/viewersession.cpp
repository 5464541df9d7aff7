/*
 * Creates the one session on first use and changes its view and its count of layout holds. The
 * setters for zoom, cursor and reference copy the view, change their own fields and hand the copy
 * to setView, so the other fields stay as they were.
 */
#include "viewer/session/viewersession.h"

#include "viewer/eventdata/eventdata.h"
#include "viewer/settings/mainglobals.h"

ViewerSession& viewerSession()
{
    // Never destroyed: windows still subscribed when the process exits are left to the system.
    static auto* session = new ViewerSession;
    return *session;
}

EventData& ViewerSession::event() const
{
    return eventData;
}

void ViewerSession::reset()
{
    // The hold count is left alone: a LayoutHold alive during a reset still takes its one off when
    // it ends, and a count set to 0 here would then go negative.
    eventData = EventData{};
    mainGlobals = MainWindowGlobals{};
    userInfo_ = UserInfo{};
    printChoices_ = PrintChoices{};
    view_ = MainView{};
    analysis_ = AnalysisState{};
}

PrintChoices& printChoices()
{
    return viewerSession().printChoices();
}

void ViewerSession::setView(const MainView& view)
{
    view_ = view;
}

void ViewerSession::setZoom(std::int32_t zoomFactor)
{
    MainView v = view_;
    v.zoomFactor = zoomFactor;
    setView(v);
}

void ViewerSession::setCursor(bool shown, double time)
{
    MainView v = view_;
    v.cursorShown = shown;
    v.cursorTime = time;
    setView(v);
}

void ViewerSession::setReference(bool shown, double time)
{
    MainView v = view_;
    v.refShown = shown;
    v.refTime = time;
    setView(v);
}

ViewerSession::LayoutHold::LayoutHold()
{
    ++viewerSession().layoutHolds_;
}

ViewerSession::LayoutHold::~LayoutHold()
{
    --viewerSession().layoutHolds_;
}
