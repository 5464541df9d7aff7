#pragma once
// Module zeq_: the main window's settings file "zeqz.ini", the start screen, and the registrations that
// start-up installs. The program-wide values it sets are mainGlobals (viewer/settings/mainglobals.h).
#include <QString>

#include "viewer/settings/mainglobals.h"

namespace zeq_ {

// What start-up installs before anything else: every window's caption routine (language_), and the main
// window's answers to the windows below it (mainWindowHooks::install: its ViewerHooks and the session's
// notifications it follows). Installing again changes nothing.
void registerWindows();

// Reads "zeqz.ini": the language file (falling back to English, ending the program when English is missing
// too), the main window's size and position fitted to the work area, and the spectrum window's settings.
void readIniFile();
// Writes "zeqz.ini" back: language, main window geometry and state, the spectrum window's settings.
void writeIniFile();

void layoutStartScreen();  // start picture over the inner area, welcome text centred on it
void showLoadingScreen();  // start picture again, with the loading text
void hideStartPicture();

// Stores the user information of the event on show: into the event file's text block (event files) or into
// the ".userinfo" file beside a raw instrument file. Copies it into the main window's previous-event texts.
void saveExtraInfo();

// A number to three significant digits as plain text (what is not a finite number as it is).
QString threeSignificant(double value);

// The event file named on the command line: a leading double quote dropped, then a trailing one.
QString commandLineFileName(QString argumentText);

}  // namespace zeq_

namespace WithOrWithoutAnalysis {

// The main window's title, the visibility of the analysis controls of the main and options windows, and the
// About box's title label. Runs once, from the main window's load.
void applyEditionTitle();

}  // namespace WithOrWithoutAnalysis
