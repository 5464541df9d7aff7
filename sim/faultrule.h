#pragma once
// Fault rules written as text, for the command line of tellurix-sim:
//   KIND[,key=value]...   KIND: bad-checksum bad-start drop-bytes extra-bytes split wrong-letter error-reply
//                         silence delay garbage corrupt-byte short-block count-off payload stall lose-answer
//                         pull-cable pull-at-answer
//   keys: command (1..15 or its letter), skip, times (-1 = every one), param, delay (ms), letter,
//         percent (chance per request), payload (text)
// Example: "corrupt-byte,command=2,times=-1,percent=2" corrupts about 2% of the memory block replies.
#include "sim/simulator.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sim {

// The rule, or nullopt with `error` saying what is wrong.
std::optional<FaultRule> parseFaultRule(const QString& text, QString* error = nullptr);
// Every KIND the text form accepts, in the order of the Fault enumeration.
QStringList faultKindNames();

}  // namespace sim
