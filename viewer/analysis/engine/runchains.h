#pragma once
// A run of the toolbox's chains over the loaded event: the samples start again from the untouched copy, each
// chain fed from its source channel, the units from the source channels, the tokens applied in the order of
// the passes (chainpasses.h), then the channels' extremes, or their interpolated peaks where asked for.
#include <vector>

#include "viewer/session/chainset.h"

class ViewerSession;

namespace toolbox_ {

// Runs the chains over eventData; originalSamples is the event's untouched copy (4 x nSamplesPerChannel,
// channel-major). True when every chain ran to its end: samples, the session's toolboxUnit and rmsFlag and the
// extremes then hold the result. Chains that cannot be synchronised show "cannotSync", and the samples are put
// back from originalSamples with their own extremes, toolboxUnit and rmsFlag with the recording's units and no RMS
// flag: false, nothing of a half run is left. A copy whose size is not the loaded event's (4 x nSamplesPerChannel)
// runs nothing and changes nothing: false as well.
// The caller shows the result (or the recording) in the main window; nothing here touches a window.
bool runChains(const ChainSet& chains, const std::vector<float>& originalSamples);

// The toolbox's run: the session's chains over its event, from its kept samples (copied now when not yet). The
// session's showToolboxResult becomes the outcome, and its samplesChanged tells the views, whatever the outcome:
// either way the samples on show were put anew.
bool runChains(ViewerSession& session);

}  // namespace toolbox_
