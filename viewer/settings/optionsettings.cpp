/*
 * Changes and answers the channel settings, and calls the one listener when a setter really
 * altered something. The two channel setters also keep at least one channel on. Code that assigns
 * the fields directly has to call changed() itself.
 */
#include "viewer/settings/optionsettings.h"

#include "viewer/eventdata/global.h"

void OptionSettings::setChannelOn(int ch, int value)
{
    const auto before = channel;
    channel.at(std::size_t(ch)).on = value;
    // Switching off the last channel turns it on again: with only channel 2 on, setChannelOn(2, 0)
    // leaves everything as before, so the listener is not called.
    if (!anyChannelOn())
        channel[std::size_t(ch)].on = 1;
    if (channel != before)
        changed();
}

void OptionSettings::setChannelStates(const std::array<int, 4>& values)
{
    const auto before = channel;
    for (std::size_t i = 0; i < 4; ++i)
        channel[i].on = values[i];
    if (!anyChannelOn())
        channel[0].on = 1;
    if (channel != before)
        changed();
}

bool OptionSettings::anyChannelOn() const
{
    // Only 1 counts as on; 0 and 2 both count as off.
    for (const ChannelOptions& c : channel)
        if (c.on == 1)
            return true;
    return false;
}

void OptionSettings::setScaleMode(int ch, graph::ScaleMode mode)
{
    graph::ScaleMode& current = channel.at(std::size_t(ch)).scaleMode;
    if (current == mode)
        return;
    current = mode;
    changed();
}

double OptionSettings::manualScaleValue(int ch) const
{
    // Both lookups are range-checked and throw on a bad channel or a stored index outside the
    // table.
    return Global::preferredValues.at(std::size_t(channel.at(std::size_t(ch)).manualScale));
}

int OptionSettings::channelOnValue(int ch) const
{
    return channel.at(std::size_t(ch)).on;
}

graph::ScaleMode OptionSettings::scaleMode(int ch) const
{
    return channel.at(std::size_t(ch)).scaleMode;
}

int OptionSettings::manualScaleIndex(int ch) const
{
    return channel.at(std::size_t(ch)).manualScale;
}

void OptionSettings::setManualScaleIndex(int ch, int index)
{
    int& current = channel.at(std::size_t(ch)).manualScale;
    if (current == index)
        return;
    // Stored unchecked; the index must fit preferredValues, or manualScaleValue throws later.
    current = index;
    changed();
}

void OptionSettings::setListener(std::function<void()> listener)
{
    // Replaces the previous listener; an empty function switches notification off.
    listener_ = std::move(listener);
}

void OptionSettings::changed() const
{
    if (listener_)
        listener_();
}
