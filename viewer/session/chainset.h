#pragma once
// The toolbox's four operator chains as a value: what the window's lists and boxes hold, what a macro file
// stores (the tokens) and what a run reads. Chain c belongs to display channel c.
#include <QString>
#include <array>
#include <vector>

namespace toolbox_ {

// One entry of a chain: the text the list shows and the operator token it stands for (token.h).
struct ChainEntry {
    QString text;
    QString token;
    friend bool operator==(const ChainEntry&, const ChainEntry&) = default;
};

using ChainEntries = std::vector<ChainEntry>;

struct Chain {
    ChainEntries entries;   // in run order
    QString inCh;           // the selected source channel, 1-based text "1" .. "4"
    bool channelOn = true;  // the main window is to show this channel (every chain runs whatever it says)
    bool intOn = false;     // the channel's extremes become its interpolated peak
    friend bool operator==(const Chain&, const Chain&) = default;
};

struct ChainSet {
    // Each chain on its own source channel, shown, without interpolated peak, and empty.
    ChainSet();
    std::array<Chain, 4> chains;
    friend bool operator==(const ChainSet&, const ChainSet&) = default;
};

}  // namespace toolbox_
