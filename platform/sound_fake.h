#pragma once
// The player tests install: it keeps every file handed to it (its name and its bytes at that moment, since
// the programs overwrite their sound file for each playback) and can refuse like a missing device.
#include "platform/sound.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace sound {

class RecordingPlayer : public Player {
public:
    struct Played {
        QString file;
        QByteArray bytes;
    };
    Outcome play(const QString& wavFile) override;
    void stop() override { ++stops; }

    QList<Played> played;
    QString refuseWith;  // non-empty: every play is refused with this reason and nothing is kept
    int stops = 0;
};

// Installs a RecordingPlayer for a scope and restores the previous player.
class ScopedRecorder {
public:
    ScopedRecorder();
    ~ScopedRecorder();
    ScopedRecorder(const ScopedRecorder&) = delete;
    ScopedRecorder& operator=(const ScopedRecorder&) = delete;
    RecordingPlayer& operator*() { return *recorder_; }
    RecordingPlayer* operator->() { return recorder_.get(); }

private:
    std::shared_ptr<RecordingPlayer> recorder_;
    std::shared_ptr<Player> previous_;
};

}  // namespace sound
