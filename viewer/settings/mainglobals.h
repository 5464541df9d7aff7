#pragma once
// The main window's program-wide values, kept here so that every window below the main window reads them:
// start-up, the spectrum window's stored settings and the toolbox's result units (the view and the loaded
// event's user information are the session's). The main window and the windows they belong to write them.
#include <QString>
#include <array>
#include <cstdint>

// Geometry and choices of the spectrum window, carried from one run to the next in section [fft].
struct FftSettings {
    std::int32_t fftsizeWidth = 9000;   // twips
    std::int32_t fftsizeHeight = 6000;  // twips
    std::uint8_t fftwinstate = 0;       // 0 normal, 1 minimised, 2 maximised
    std::int32_t fftsizeLeft = 10;      // twips
    std::int32_t fftsizeTop = 10;       // twips
    std::uint8_t fftwindow = 0;         // 0 rectangular, 1 geo, 2 Hanning
    std::uint8_t fftspectra = 0;        // 0 FFT, 1 PSD, 2 ESD
};

struct MainWindowGlobals {
    QString mainIniPath;            // program folder + "/zeqz.ini", set once at start-up
    std::int32_t ampDivisions = 0;  // inner amplitude grid lines of a strip; 7 after start-up
    FftSettings fftSettings;
    QString eventFilePath;  // the event on show: the last file that loaded; empty until one has

    // The toolbox's result units and RMS flags per channel, written by the toolbox when it applies its chains;
    // the panels and the scales use them while the main window shows the result.
    std::array<std::uint8_t, 4> toolboxUnit{};
    std::array<bool, 4> rmsFlag{};
    // zeq.showToolboxResult: the main window shows the toolbox's result, not the recording. Set only through
    // the main window's setMainWindowTexts.
    bool showToolboxResult = false;
};
extern MainWindowGlobals mainGlobals;
