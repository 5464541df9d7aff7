/*
 * Replaces sound output in tests: a play becomes a stored copy or a refusal, and a scope object
 * swaps the recorder in and out.
 */
#include "platform/sound_fake.h"

#include <QFile>

namespace sound {

Outcome RecordingPlayer::play(const QString& wavFile)
{
    if (!refuseWith.isEmpty())
        return {false, refuseWith};
    QFile file(wavFile);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("%1 cannot be read: %2").arg(wavFile, file.errorString())};
    played.append({wavFile, file.readAll()});
    return {true, {}};
}

// previous_ is read before the body installs the recorder, so nested scopes unwind correctly.
ScopedRecorder::ScopedRecorder() : recorder_(std::make_shared<RecordingPlayer>()), previous_(installedPlayer())
{
    setPlayer(recorder_);
}

ScopedRecorder::~ScopedRecorder()
{
    setPlayer(previous_);
}

}  // namespace sound
