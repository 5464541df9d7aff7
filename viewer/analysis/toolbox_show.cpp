// Show: the chains run over the kept samples, and the main window shows the result.
#include "viewer/analysis/toolbox.h"

#include "platform/ui.h"
#include "viewer/analysis/engine/runchains.h"
#include "viewer/settings/options_.h"
#include "viewer/session/viewersession.h"

void toolbox::showButt_Click()
{
    const toolbox_::ChainSet& chains = chainSet();
    bool shown = false;
    {
        // Runs to its end without letting window events in; only the engine's messages may ask on the way.
        ui::BusyPointer busy;
        // The boxes become the main window's channel switches as one set, which the options window shows.
        std::array<int, 4> switches{};
        for (std::size_t c = 0; c < 4; ++c)
            switches[c] = chains.chains[c].channelOn ? 1 : 0;
        options_::settings().setChannelStates(switches);
        // False: the chains could not be synchronised (the engine said so) and the recording is back.
        shown = toolbox_::runChains(viewerSession());
    }
    if (shown)
        lower();
}
