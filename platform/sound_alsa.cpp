/*
 * Plays a WAV file through ALSA, with the writing done on a worker thread. play() ends the
 * previous worker, reads the file, opens and configures the device, and hands handle and samples
 * to playOn in a shared Playback. playOn writes, drains, closes the handle and leaves the Ending
 * there for waitUntilEnded(). mutex_ guards worker_ and current_, the Playback's own mutex guards
 * its result; where both are needed, mutex_ is taken first.
 */
#include "platform/sound_alsa.h"

#include "platform/wavfile.h"

#include <alsa/asoundlib.h>

#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>

Q_LOGGING_CATEGORY(lcSound, "tellurix.platform.sound")

namespace sound {

namespace {

constexpr unsigned latencyMicroseconds = 200000;
constexpr int pollMilliseconds = 20;  // the longest a stop waits for the worker
constexpr std::size_t framesPerWrite = 4096;

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its errors to stderr by default; ours come back as reasons instead.
void silenceAlsa()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(ignoreAlsaError); });
}

QString alsaText(int error)
{
    return QString::fromLocal8Bit(snd_strerror(error));
}

}  // namespace

struct AlsaPlayer::Playback {
    snd_pcm_t* pcm = nullptr;
    wavfile::Sound sound;
    std::mutex mutex;
    std::condition_variable_any wake;
    bool ended = false;  // under mutex
    Ending ending;       // written by the worker before it sets ended

    // Closes the handle only when no worker did: playOn sets pcm to nullptr after its own close,
    // which prevents a second one.
    ~Playback()
    {
        if (pcm)
            snd_pcm_close(pcm);
    }
};

namespace {

// Writes the samples without blocking, so a stop request is seen between two short waits, then lets the
// device play out what it holds.
void playOn(std::stop_token stop, std::shared_ptr<AlsaPlayer::Playback> p)
{
    snd_pcm_t* pcm = p->pcm;
    const wavfile::Sound& s = p->sound;
    const std::size_t total = s.frames();
    std::size_t done = 0;
    QString error;
    // The predicate is always false, so the wait ends by its 20 ms timeout, or at once by a stop
    // request.
    const auto pause = [&] {
        std::unique_lock lock(p->mutex);
        p->wake.wait_for(lock, stop, std::chrono::milliseconds(pollMilliseconds), [] { return false; });
    };

    while (done < total && !stop.stop_requested()) {
        const std::size_t count = std::min(framesPerWrite, total - done);
        // ALSA counts frames while the vector holds interleaved samples: in stereo, frame 4096
        // starts at sample 8192.
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm, s.samples.data() + done * std::size_t(s.channels), count);
        if (n == -EAGAIN) {
            snd_pcm_wait(pcm, pollMilliseconds);
            continue;
        }
        if (n < 0) {
            // An underrun (the machine was busy) is recovered; anything else ends the playback.
            const int r = snd_pcm_recover(pcm, int(n), 1);
            if (r < 0) {
                error = alsaText(r);
                break;
            }
            // done has not moved, so the same frames are offered again to the recovered device.
            continue;
        }
        done += std::size_t(n);
    }

    if (done == total && error.isEmpty() && !stop.stop_requested()) {
        const int r = snd_pcm_drain(pcm);  // non-blocking: starts the draining, -EAGAIN while it runs
        if (r < 0 && r != -EAGAIN)
            error = alsaText(r);
        while (error.isEmpty() && snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING && !stop.stop_requested())
            pause();
    }
    const bool toEnd = done == total && error.isEmpty() && !stop.stop_requested();
    // Discards the frames still queued, so a stopped sound falls silent without playing out the
    // buffer.
    if (!toEnd)
        snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
    p->pcm = nullptr;
    if (!error.isEmpty())
        qCWarning(lcSound) << "playback ended early:" << error;

    // ending and ended change under one lock, so a reader that sees ended also sees the complete
    // result.
    std::lock_guard lock(p->mutex);
    p->ending.framesWritten = std::int64_t(done);
    p->ending.playedToEnd = toEnd;
    p->ending.error = error;
    p->ended = true;
}

}  // namespace

AlsaPlayer::AlsaPlayer(QString device) : device_(std::move(device)) {}

AlsaPlayer::~AlsaPlayer()
{
    stop();
}

// The caller holds mutex_. The worker takes only the Playback's mutex, so joining under mutex_
// cannot deadlock.
void AlsaPlayer::joinWorker()
{
    if (worker_.joinable())
        worker_.join();
}

void AlsaPlayer::stop()
{
    std::lock_guard lock(mutex_);
    // Without a worker this has no effect. current_ stays, so the ending can still be read
    // afterwards.
    worker_.request_stop();
    joinWorker();
}

Outcome AlsaPlayer::play(const QString& wavFile)
{
    // Must precede the lock, since stop() takes the same non-recursive mutex. It also makes the
    // old worker close the device before it is opened again, and it happens even when the new file
    // is then refused.
    stop();
    std::lock_guard lock(mutex_);
    silenceAlsa();
    wavfile::ReadResult wav = wavfile::read(wavFile);
    if (!wav.sound)
        return {false, wav.error};

    const QString device = device_.isEmpty() ? deviceName() : device_;
    snd_pcm_t* pcm = nullptr;
    // Non-blocking: a device another program holds answers "busy" at once instead of waiting for it.
    int r = snd_pcm_open(&pcm, device.toLocal8Bit().constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (r == -ENOENT)
        return {false, QStringLiteral("there is no sound device \"%1\"").arg(device)};
    if (r < 0)
        return {false, QStringLiteral("the sound device \"%1\" cannot be opened: %2").arg(device, alsaText(r))};
    const wavfile::Sound& s = *wav.sound;
    // The 1 permits ALSA to resample, so a rate the hardware lacks need not be refused.
    r = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(s.channels),
                           unsigned(s.sampleRate), 1, latencyMicroseconds);
    if (r < 0) {
        snd_pcm_close(pcm);
        return {false, QStringLiteral("the sound device \"%1\" cannot play %2 Hz: %3")
                           .arg(device)
                           .arg(s.sampleRate)
                           .arg(alsaText(r))};
    }

    auto p = std::make_shared<Playback>();
    p->pcm = pcm;
    p->sound = std::move(*wav.sound);
    current_ = p;
    worker_ = std::jthread(playOn, std::move(p));
    return {true, {}};
}

bool AlsaPlayer::isPlaying() const
{
    std::lock_guard lock(mutex_);
    if (!current_)
        return false;
    std::lock_guard playbackLock(current_->mutex);
    return !current_->ended;
}

AlsaPlayer::Ending AlsaPlayer::waitUntilEnded()
{
    // Held through the whole join, so stop() and isPlaying() on other threads wait too. Before any
    // started playback the result is a default Ending.
    std::lock_guard lock(mutex_);
    joinWorker();
    if (!current_)
        return {};
    std::lock_guard playbackLock(current_->mutex);
    return current_->ending;
}

}  // namespace sound
