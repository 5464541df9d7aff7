#include "platform/colordialog.h"

#include <QColorDialog>

namespace colordialog {

namespace {
Chooser& chooser()
{
    static Chooser c;
    return c;
}
}  // namespace

QColor toQColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int fromQColor(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

std::optional<int> choose(int initial, QWidget* parent)
{
    if (chooser())
        return chooser()(initial);
    const QColor picked = QColorDialog::getColor(toQColor(initial), parent);
    if (!picked.isValid())
        return std::nullopt;
    return fromQColor(picked);
}

void setChooser(Chooser c)
{
    chooser() = std::move(c);
}

}  // namespace colordialog
