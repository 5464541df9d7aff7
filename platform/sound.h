#pragma once
// Playing a WAV file as the programs expect of the desktop: the call returns at once and the sound plays on
// in the background; a new playback stops the one still running. A sound that cannot be played (a file that
// is not 16-bit PCM, no sound device, a busy device) is refused at once with its reason, never by blocking.
// Tests install the recording player (sound_fake.h) instead of the real one.
#include <QString>
#include <memory>

namespace sound {

struct Outcome {
    bool started = false;
    QString reason;  // why the sound cannot be played, when it did not start
};

class Player {
public:
    virtual ~Player() = default;
    virtual Outcome play(const QString& wavFile) = 0;
    // Stops the sound now playing, if any.
    virtual void stop() = 0;
};

// The ALSA device the programs play on: TELLURIX_SOUND_DEVICE when set (ALSA's "null" in tests), else "default".
QString deviceName();

// The installed player, else the ALSA player on deviceName().
Player& player();
void setPlayer(std::shared_ptr<Player> player);  // nullptr restores the ALSA player
std::shared_ptr<Player> installedPlayer();       // what setPlayer installed; nullptr = the ALSA player

// Plays wavFile through player(): the sound starts and the call returns.
Outcome playSound(const QString& wavFile);

}  // namespace sound
