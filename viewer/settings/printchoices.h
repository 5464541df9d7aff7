#pragma once
// What the print-options dialog asks of a printout, as data: the page layout, the channels, the line and
// cursor choices, the spectra, and the two small lengths of its device. The dialog fills this value in the
// viewer's session (viewer/session) whenever a choice changes; the page renderer, the waveform bands and the
// main window's time axis for paper read it, never the dialog's controls.
#include <array>
#include <cstdint>

enum class PageLayout {
    samplesOnly,     // waveform bands and the info block across the page
    samplesAndInfo,  // waveform bands on two thirds of the width and a PPV/ZX box at the right
    only_ppv_zx,     // the PPV/ZX diagram alone
};

struct PrintChoices {
    bool fftPrint = false;  // a spectrum print; else a waveform print
    PageLayout layout = PageLayout::samplesOnly;
    // The channel boxes: 0 clear, 1 checked, 2 greyed. Only a checked box selects its channel.
    std::array<int, 4> channelOn{1, 1, 1, 1};
    bool bold = false;         // lines drawn penUnit wide
    bool cursor = false;       // the cursor and reference marks and the cursor readout
    bool printzoom = false;    // only what the main window's zoomed view shows
    bool fft_all = false;      // all four spectra in a 2 x 2 grid
    int fft_sel = -1;          // the channel 0..3 whose number fft_sel shows; -1 when it shows none
    std::int32_t penUnit = 0;  // pen width of bold lines and a small inset of texts, twips
    std::int32_t gapUnit = 0;  // a small vertical offset, twips

    bool isChannelSelected(int ch) const { return ch >= 0 && ch < 4 && channelOn[std::size_t(ch)] == 1; }
    friend bool operator==(const PrintChoices&, const PrintChoices&) = default;
};
