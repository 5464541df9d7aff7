#pragma once
// The debug-log category of the instrument database, ini file and error reporting.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcInstruments)
