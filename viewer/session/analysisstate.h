#pragma once
// The analysis state of the session: the toolbox's chains, the samples as read that every toolbox run starts
// from, the units and RMS flags of the toolbox's result and whether the main window shows it, and the spectrum
// window's stored choices. The toolbox's lists show the chains and change them only through the requests below.
#include <array>
#include <cstdint>
#include <vector>

#include "viewer/session/chainset.h"

// Geometry and choices of the spectrum window, carried from one run to the next in section [fft] of "zeqz.ini".
struct FftSettings {
    std::int32_t fftsizeWidth = 9000;   // twips
    std::int32_t fftsizeHeight = 6000;  // twips
    std::uint8_t fftwinstate = 0;       // 0 normal, 1 minimised, 2 maximised
    std::int32_t fftsizeLeft = 10;      // twips
    std::int32_t fftsizeTop = 10;       // twips
    std::uint8_t fftwindow = 0;         // 0 rectangular, 1 geo, 2 Hanning
    std::uint8_t fftspectra = 0;        // 0 FFT, 1 PSD, 2 ESD
};

class AnalysisState {
public:
    // The toolbox's four chains. Changed by the requests below (entries) and by the toolbox's boxes (source
    // channel and switches); the chains live while the toolbox window is loaded.
    toolbox_::ChainSet chains;

    // Requests on the chains' entries. A position outside the chain changes nothing.
    void insertEntry(int chain, int position, const toolbox_::ChainEntry& entry);
    void replaceEntry(int chain, int position, const toolbox_::ChainEntry& entry);
    void removeEntry(int chain, int position);
    // Every chain emptied; sources and switches stay.
    void clearEntries();
    // Every chain's entries replaced (a macro loaded); sources and switches stay.
    void setEntries(const std::array<toolbox_::ChainEntries, 4>& entries);

    // The event's samples as read, kept for the toolbox's runs. A load only notes that a new event is on show
    // (and lets the previous copy go at once: a long record would otherwise be held twice); the copy is made
    // when a run or the toolbox first needs it.
    void newEventShown();
    // Makes the copy of samples, once per event, and gives it.
    const std::vector<float>& keepOriginalSamples(const std::vector<float>& samples);
    // A copy was made since the load: the samples may differ from it now.
    bool originalKept() const { return !originalDue_; }
    const std::vector<float>& originalSamples() const { return originalSamples_; }

    // The toolbox result's unit code and running-RMS flag per channel, written by a run operator by operator.
    std::array<std::uint8_t, 4> toolboxUnit{};
    std::array<bool, 4> rmsFlag{};
    // The main window shows the toolbox's result, not the recording: set by a toolbox run (its outcome) and by
    // the main window's setMainWindowTexts.
    bool showToolboxResult = false;

    FftSettings fftSettings;

private:
    std::vector<float> originalSamples_;
    bool originalDue_ = false;
};
