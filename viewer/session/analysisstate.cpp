/*
 * Edits the entries of the four chains and keeps one copy of the samples per event. A request with
 * a chain or position out of range returns without a change, and newEventShown arms the copy that
 * the next keepOriginalSamples makes.
 */
#include "viewer/session/analysisstate.h"

#include <cstddef>

namespace {
bool isChain(int chain)
{
    return chain >= 0 && chain < 4;
}
}  // namespace

void AnalysisState::insertEntry(int chain, int position, const toolbox_::ChainEntry& entry)
{
    if (!isChain(chain))
        return;
    toolbox_::ChainEntries& entries = chains.chains[std::size_t(chain)].entries;
    // A position equal to the size is allowed here and appends, while replacing and removing need
    // an existing entry: with three entries, position 3 inserts at the end but replaces nothing.
    if (position >= 0 && std::size_t(position) <= entries.size())
        entries.insert(entries.begin() + position, entry);
}

void AnalysisState::replaceEntry(int chain, int position, const toolbox_::ChainEntry& entry)
{
    if (!isChain(chain))
        return;
    toolbox_::ChainEntries& entries = chains.chains[std::size_t(chain)].entries;
    if (position >= 0 && std::size_t(position) < entries.size())
        entries[std::size_t(position)] = entry;
}

void AnalysisState::removeEntry(int chain, int position)
{
    if (!isChain(chain))
        return;
    toolbox_::ChainEntries& entries = chains.chains[std::size_t(chain)].entries;
    if (position >= 0 && std::size_t(position) < entries.size())
        entries.erase(entries.begin() + position);
}

void AnalysisState::clearEntries()
{
    for (toolbox_::Chain& chain : chains.chains)
        chain.entries.clear();
}

void AnalysisState::setEntries(const std::array<toolbox_::ChainEntries, 4>& entries)
{
    for (std::size_t c = 0; c < 4; ++c)
        chains.chains[c].entries = entries[c];
}

void AnalysisState::newEventShown()
{
    // Assigning a fresh vector gives the memory back; clear() would keep the capacity.
    originalSamples_ = std::vector<float>();
    originalDue_ = true;
}

const std::vector<float>& AnalysisState::keepOriginalSamples(const std::vector<float>& samples)
{
    // Until the next newEventShown, later calls ignore their argument and return the first copy.
    if (originalDue_) {
        originalSamples_ = samples;
        originalDue_ = false;
    }
    return originalSamples_;
}
