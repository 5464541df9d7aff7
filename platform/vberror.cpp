/*
 * Turns runtime error numbers into their standard texts and builds the exception that carries
 * both. The constructor falls back on errorDescription when the caller gives no text of its own,
 * so a thrown error still has something to show. A number that is not listed gets one general text
 * instead of failing.
 */
#include "platform/vberror.h"

#include <map>

namespace vb {

QString errorDescription(int number)
{
    // Built on the first call and only read afterwards. The texts are plain ASCII, so fromLatin1
    // converts them unchanged.
    static const std::map<int, const char*> texts = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {28, "Out of stack space"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {59, "Bad record length"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {94, "Invalid use of Null"},
        {380, "Invalid property value"},
        {482, "Printer error"},
    };
    const auto it = texts.find(number);
    return it == texts.end() ? QStringLiteral("Application-defined or object-defined error")
                             : QString::fromLatin1(it->second);
}

// what() holds the number and the text: Error(53) gives "53 File not found". The base class is
// initialised first and reads description before the last initialiser moves it away; the order of
// these two must stay.
Error::Error(int number, QString description)
    : std::runtime_error(QString::number(number)
                             .append(' ')
                             .append(description.isEmpty() ? errorDescription(number) : description)
                             .toStdString()),
      number_(number),
      description_(description.isEmpty() ? errorDescription(number) : std::move(description))
{
}

}  // namespace vb
