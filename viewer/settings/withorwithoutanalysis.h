#pragma once
// The edition of the viewer, fixed when the program is built (CMake option TELLURIX_ANALYSIS_EDITION): the
// analysis edition offers the spectrum window and the operator toolbox, the presentation edition does not.
#include <QString>

namespace WithOrWithoutAnalysis {

bool withAnalysis();
// "Tellurix Event Analysis" or "Tellurix Event Presentation".
QString editionTitle();
// applyEditionTitle, which shows the edition in the windows, is the main window's (viewer/mainwindow/zeq_.h).

// Tests only: builds of both editions are checked from one test program.
void setEditionForTests(bool analysis);
void resetEditionForTests();

}  // namespace WithOrWithoutAnalysis
