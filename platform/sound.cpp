#include "platform/sound.h"

#include "platform/sound_alsa.h"

namespace sound {

namespace {

std::shared_ptr<Player>& installed()
{
    static std::shared_ptr<Player> instance;
    return instance;
}

// Made on first use and kept to the end of the program: its destruction at exit stops a running sound
// without waiting for it.
AlsaPlayer& alsaPlayer()
{
    static AlsaPlayer instance;
    return instance;
}

}  // namespace

QString deviceName()
{
    const QString device = qEnvironmentVariable("TELLURIX_SOUND_DEVICE");
    return device.isEmpty() ? QStringLiteral("default") : device;
}

Player& player()
{
    if (const auto& p = installed())
        return *p;
    return alsaPlayer();
}

void setPlayer(std::shared_ptr<Player> p)
{
    installed() = std::move(p);
}

std::shared_ptr<Player> installedPlayer()
{
    return installed();
}

Outcome playSound(const QString& wavFile)
{
    return player().play(wavFile);
}

}  // namespace sound
