#pragma once
// Module zeq_: the main window's settings file "zeqz.ini" and the start screen, and the program-wide values
// that start-up sets.
#include <QString>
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
    QString mainIniPath;         // program folder + "/zeqz.ini", set once at start-up
    bool suspendResize = false;  // every resize handler of the viewer returns at once while it is set
    std::int32_t ampDivisions = 0;  // inner amplitude grid lines of a strip; 7 after start-up
    FftSettings fftSettings;
    QString eventFilePath;       // the event on show; empty until the first event is opened
    std::int32_t zoomFactor = 1;
};
extern MainWindowGlobals mainGlobals;

namespace zeq_ {

// Reads "zeqz.ini": the language file (falling back to English, ending the program when English is missing
// too), the main window's size and position fitted to the work area, and the spectrum window's settings.
void readIniFile();
// Writes "zeqz.ini" back: language, main window geometry and state, the spectrum window's settings.
void writeIniFile();

void layoutStartScreen();   // start picture over the inner area, welcome text centred on it
void showLoadingScreen();   // start picture again, with the loading text
void hideStartPicture();

// The event file named on the command line: a leading double quote dropped, then a trailing one.
QString commandLineFileName(QString argumentText);

}  // namespace zeq_
