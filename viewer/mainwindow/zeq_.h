#pragma once
// Module zeq_: the main window's settings file "zeqz.ini" and the start screen, and the program-wide values
// that start-up sets.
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
    QString mainIniPath;         // program folder + "/zeqz.ini", set once at start-up
    bool suspendResize = false;  // every resize handler of the viewer returns at once while it is set
    std::int32_t ampDivisions = 0;  // inner amplitude grid lines of a strip; 7 after start-up
    FftSettings fftSettings;
    QString eventFilePath;       // the event on show: the last file that loaded; empty until one has
    std::int32_t zoomFactor = 1;
    double timeAxisStep = 0;     // seconds between two time labels of the last drawing
    double refTime = 0;          // time of the reference mark, seconds from the trigger

    // User information of the event on show. The five client texts as they stood after the last load (the
    // live copies are the main window's boxes); company, supplement and free text have no other copy. Line
    // breaks in infoFree are CR LF.
    QString infoClient, infoOperation, infoLocation, infoOperator, infoNotes;
    QString infoCompany, infoSupplement, infoFree;

    // The toolbox's result units and RMS flags per channel, written by the toolbox when it applies its chains;
    // the panels and the scales use them while the main window shows the result.
    std::array<std::uint8_t, 4> toolboxUnit{};
    std::array<bool, 4> rmsFlag{};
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

// Stores the user information of the event on show: into the event file's text block (event files) or into
// the ".userinfo" file beside a raw instrument file. Copies it into the main window's previous-event texts.
void saveExtraInfo();

// A number to three significant digits as plain text (what is not a finite number as it is).
QString threeSignificant(double value);

// The event file named on the command line: a leading double quote dropped, then a trailing one.
QString commandLineFileName(QString argumentText);

}  // namespace zeq_
