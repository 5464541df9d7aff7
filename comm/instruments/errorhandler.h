#pragma once
// Quiet error reporting of the instrument classes. A trapping procedure catches its error and, still inside the
// catch block, calls CheckError with "Class.Procedure" (properties: "Class.GetName" / "Class.LetName"); it then
// returns its default result. Nothing is shown to the user; each report goes to the debug log only.
#include <QString>

namespace ErrorHandler {

// Reports the exception being handled (std::current_exception). Outside a catch block it does nothing.
void CheckError(const QString& source);

// The last report, kept for diagnosis (nothing in the program reads it; tests do).
struct Report {
    QString source;
    int number = 0;
    QString description;
};
const Report& lastReport();
int reportCount();

}  // namespace ErrorHandler
