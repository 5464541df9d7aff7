#pragma once
// The sound player over ALSA (libasound). play() reads and checks the file and opens the device without
// blocking, so a missing or busy device is told at once; the samples are then written on a worker thread and
// play() returns. Stopping (a new play, stop(), the player's end at program exit) interrupts the writing
// within a few milliseconds: nothing waits for the sound to end. ALSA's own error printing is silenced; its
// reasons come back in the Outcome.
#include "platform/sound.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace sound {

class AlsaPlayer : public Player {
public:
    // An empty device plays on deviceName() as it is at each play.
    explicit AlsaPlayer(QString device = {});
    ~AlsaPlayer() override;
    AlsaPlayer(const AlsaPlayer&) = delete;
    AlsaPlayer& operator=(const AlsaPlayer&) = delete;

    Outcome play(const QString& wavFile) override;
    void stop() override;

    // How the last playback ended.
    struct Ending {
        std::int64_t framesWritten = 0;
        bool playedToEnd = false;
        QString error;  // a device failure while playing
    };
    bool isPlaying() const;
    // Waits until the running playback has ended by itself (tests; the window never waits).
    Ending waitUntilEnded();

    struct Playback;  // what the worker thread shares with the player

private:
    void joinWorker();
    QString device_;
    mutable std::mutex mutex_;
    std::shared_ptr<Playback> current_;
    std::jthread worker_;
};

}  // namespace sound
