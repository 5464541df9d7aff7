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
    eventData = EventData{};
    mainGlobals = MainWindowGlobals{};
    analysis_ = AnalysisState{};
}

ViewerSession::LayoutHold::LayoutHold()
{
    ++viewerSession().layoutHolds_;
}

ViewerSession::LayoutHold::~LayoutHold()
{
    --viewerSession().layoutHolds_;
}
