#pragma once
// The edition of the viewer, fixed when the program is built (CMake option TELLURIX_ANALYSIS_EDITION): the
// analysis edition offers the spectrum window and the operator toolbox, the presentation edition does not.
#include <QString>

namespace WithOrWithoutAnalysis {

bool withAnalysis();
// "Tellurix Event Analysis" or "Tellurix Event Presentation".
QString editionTitle();
// The main window's title, the visibility of the analysis controls of the main and options windows, and the
// About box's title label. Runs once, from the main window's load.
void applyEditionTitle();

// Tests only: builds of both editions are checked from one test program.
void setEditionForTests(bool analysis);
void resetEditionForTests();

}  // namespace WithOrWithoutAnalysis
