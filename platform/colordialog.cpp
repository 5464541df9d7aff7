/*
 * Asks the user for a colour, or the chooser that setChooser installed, which then answers in the
 * dialog's place.
 */
#include "platform/colordialog.h"

#include <QColorDialog>

#include "platform/colour.h"

namespace colordialog {

namespace {
Chooser& chooser()
{
    static Chooser c;
    return c;
}
}  // namespace

std::optional<int> choose(int initial, QWidget* parent)
{
    if (chooser())
        return chooser()(initial);
    const QColor picked = QColorDialog::getColor(colour::fromBgr(initial), parent);
    // Cancelling the dialog gives an invalid QColor.
    if (!picked.isValid())
        return std::nullopt;
    return colour::toBgr(picked);
}

void setChooser(Chooser c)
{
    chooser() = std::move(c);
}

}  // namespace colordialog
