#pragma once
// The order in which a run applies the tokens of the four chains. Each pass walks every chain up to its next
// resultant entry, applying the tokens on the way to the chain's own channel; then the first resultant that is
// ready is combined and its entries are consumed, and the next pass goes on behind them.
//
// A resultant group n is ready when
//   - no chain holds a source entry of n behind its current entry (every input has run up to it), and
//   - every output entry of n still ahead is one the combination consumes now: a chain's current entry, or
//     directly behind a chain's current source entry of n.
// Its call token lists the chains standing at a source entry of n ("6 0 1 "); the output channel is the chain
// standing at its output entry (the last such chain when groups share a number), else the chain that found the
// group ready. Chains that wait on each other, or an entry that no combination can consume, end the run
// unfinished.
#include <QString>
#include <functional>

#include "viewer/session/chainset.h"

namespace toolbox_ {

enum class PassOutcome { finished, cannotSync };

using ApplyToken = std::function<void(const QString& token, int ch)>;

PassOutcome runPasses(const ChainSet& chains, const ApplyToken& apply);

}  // namespace toolbox_
