#pragma once
// Module options_: "option.ini" (the persisted controls of the options window) and the manual full scale.
#include <QString>

namespace options_ {

QString optionIniPath();  // program folder + "/option.ini"; set when the options window loads

// Sets the persisted controls from "option.ini" (defaults for what is missing or not a number).
void readinioption();
// Writes every persisted control, all keys in their fixed order.
void writeinioption();
// The preferredValues entry selected in manualScale(ch), ch 0..3.
double manualScaleValue(int ch);

}  // namespace options_
