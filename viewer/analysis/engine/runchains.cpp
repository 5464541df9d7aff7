#include "viewer/analysis/engine/runchains.h"

#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/analysis/engine/chainpasses.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/samplechange.h"
#include "viewer/session/viewersession.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace toolbox_ {

namespace {

// The 0-based event channel that the selected text "1" .. "4" names. The lists offer nothing else; a chain
// whose text names no channel is fed from its own.
int sourceChannel(const QString& inCh, int chain)
{
    const double v = std::nearbyint(vb::val(inCh)) - 1;
    return v >= 0 && v < 4 ? int(v) : chain;
}

bool identityMapping(const ChainSet& chains)
{
    for (int c = 0; c < 4; ++c)
        if (chains.chains[std::size_t(c)].inCh != QString::number(c + 1))
            return false;
    return true;
}

// Each channel's result starts in the unit of the event channel it is fed from, without the RMS flag.
void startUnits(const EventData& ev, const std::array<int, 4>& sources)
{
    AnalysisState& analysis = viewerSession().analysis();
    for (std::size_t c = 0; c < 4; ++c) {
        analysis.toolboxUnit[c] = ev.chInfo[std::size_t(sources[c])].unit;
        analysis.rmsFlag[c] = false;
    }
}

}  // namespace

bool runChains(const ChainSet& chains, const std::vector<float>& originalSamples)
{
    EventData& ev = eventData;
    const std::size_t n = ev.nSamplesPerChannel > 0 ? std::size_t(ev.nSamplesPerChannel) : 0;
    if (originalSamples.size() != 4 * n)
        return false;  // the copy is of another event: nothing to run from

    std::array<int, 4> src{};
    for (std::size_t c = 0; c < 4; ++c)
        src[c] = sourceChannel(chains.chains[c].inCh, int(c));
    startUnits(ev, src);

    // The operators work in place on the event's samples, within one change: the extremes are measured anew
    // when it ends. Entries that name no operator are told once, after the run.
    bool finished = false;
    RefusalTally refused;
    changeSamples([&](std::vector<float>& samples) {
        // Every run starts again from the untouched copy: results never build on an earlier run.
        if (identityMapping(chains)) {
            samples = originalSamples;
        } else {
            samples.resize(4 * n);
            for (std::size_t c = 0; c < 4; ++c)
                std::copy_n(originalSamples.begin() + std::ptrdiff_t(std::size_t(src[c]) * n), n,
                            samples.begin() + std::ptrdiff_t(c * n));
        }
        SampleBlock block{samples, ev.nSamplesPerChannel, ev.nSecPerChannel, ev.frq};
        finished = runPasses(chains, [&](const QString& token, int ch) { applyOperator(block, token, ch); }) ==
                   PassOutcome::finished;
        if (!finished)
            samples = originalSamples;  // nothing of a half run is left
    });
    refused.report();
    if (!finished) {
        // The recording's own units and flags with its samples, for whoever reads them (the PPV/ZX window does
        // while the toolbox shows).
        startUnits(ev, {0, 1, 2, 3});
        ui::message(toolboxText(QStringLiteral("cannotSync")));
        return false;
    }

    const SampleBlock block{ev.samples, ev.nSamplesPerChannel, ev.nSecPerChannel, ev.frq};
    for (std::size_t c = 0; c < 4; ++c) {
        if (!chains.chains[c].intOn)
            continue;
        const double peak = interpolatedMax(block, int(c), ev.chMinIndex[c]);
        ev.chMin[c] = float(-peak);
        ev.chMax[c] = float(peak);
    }
    return true;
}

bool runChains(ViewerSession& session)
{
    AnalysisState& analysis = session.analysis();
    const bool finished = runChains(analysis.chains, analysis.keepOriginalSamples(session.event().samples));
    analysis.showToolboxResult = finished;
    session.samplesHaveChanged();
    return finished;
}

}  // namespace toolbox_
