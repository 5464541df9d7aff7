/*
 * Converts by shifts and masks; bits above the low 24 and alpha are dropped.
 */
#include "platform/colour.h"

namespace colour {

QColor fromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int toBgr(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

}  // namespace colour
