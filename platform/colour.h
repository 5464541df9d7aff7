#pragma once
// Colour values of the files: 0x00BBGGRR integers (red in the low byte), as the ini files store them. QColor is
// only what a screen or a page gets.
#include <QColor>

namespace colour {

QColor fromBgr(int bgr);
int toBgr(const QColor& colour);

}  // namespace colour
