/*
 * Translates between Qt's check states and the numbers 0, 1 and 2, any other number counting as
 * off, and replaces Qt's cycle through three states.
 */
#include "viewer/settings/dialogs/channelbox.h"

ChannelBox::ChannelBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setTristate(true);
}

int ChannelBox::value() const
{
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void ChannelBox::setValue(int value)
{
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void ChannelBox::nextCheckState()
{
    // A click on a grayed box turns it on.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
