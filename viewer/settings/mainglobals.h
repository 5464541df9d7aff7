#pragma once
// The main window's program-wide values, kept here so that every window below the main window reads them:
// start-up, the folder and the event file on show (the view, the loaded event's user information, the analysis
// state and the spectrum choices are the session's). The main window and the windows they belong to write them.
#include <QString>
#include <cstdint>

struct MainWindowGlobals {
    QString mainIniPath;            // program folder + "/zeqz.ini", set once at start-up
    std::int32_t ampDivisions = 0;  // inner amplitude grid lines of a strip; 7 after start-up
    QString eventFilePath;          // the event on show: the last file that loaded; empty until one has
};
extern MainWindowGlobals mainGlobals;
