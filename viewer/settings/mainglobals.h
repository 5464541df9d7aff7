#pragma once
// The main window's program-wide values, kept here so that every window below the main window reads them:
// start-up, the loaded event's user information and the view. The main window and the windows they belong to
// write them.
#include <QString>
#include <cstdint>

struct MainWindowGlobals {
    QString mainIniPath;            // program folder + "/zeqz.ini", set once at start-up
    std::int32_t ampDivisions = 0;  // inner amplitude grid lines of a strip; 7 after start-up
    QString eventFilePath;          // the event on show: the last file that loaded; empty until one has
    std::int32_t zoomFactor = 1;
    double timeAxisStep = 0;  // seconds between two time labels of the last drawing
    double refTime = 0;       // time of the reference mark, seconds from the trigger

    // User information of the event on show. The five client texts as they stood after the last load (the
    // live copies are the main window's boxes); company, supplement and free text have no other copy. Line
    // breaks in infoFree are CR LF.
    QString infoClient, infoOperation, infoLocation, infoOperator, infoNotes;
    QString infoCompany, infoSupplement, infoFree;
};
extern MainWindowGlobals mainGlobals;
