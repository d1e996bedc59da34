#include "media/MediaPlayer.h"

#include <QCoreApplication>

#include "audio/AudioOutput.h"
#include "audio/StreamSource.h"
#include "media/MusicDecoder.h"
#include "media/StreamFeeder.h"

#include <algorithm>

namespace {
// The decoder stays ahead of all the sound server holds (2 s) and a second
// more, so that the output fills the server's whole queue at one wake-up
// and a decoder held back by a busy machine has that long to catch up.
constexpr size_t kStreamFrames = 3 * MusicDecoder::kRate;
// Longer than StreamFeeder's lead: the tail has played out by then.
constexpr int kReleaseMs = 1000;
}  // namespace

TMediaPlayer::TMediaPlayer(QObject* owner)
    : QObject(owner),
      soundFont_(QString::fromLatin1(kDefaultSoundFont)),
      feederCalls_(new QueuedCalls(this)) {
    releaseTimer_.setSingleShot(true);
    releaseTimer_.setInterval(kReleaseMs);
    connect(&releaseTimer_, &QTimer::timeout, this, [this] {
        if (!playing_) {
            releaseStream(false);  // what is queued of the ended play is heard out
        }
    });
}

TMediaPlayer::~TMediaPlayer() {
    Close();
    releaseStream();
}

void TMediaPlayer::Open() {
    Close();
    auto decoder = openMusicDecoder(fileName_, soundFont_);
    if (!AudioOutput::instance().available()) {
        throw cannotPlay(fileName_, QCoreApplication::translate(
                                        "MediaError", "no sound output device can be opened"));
    }
    decoder_ = std::move(decoder);
    lengthMs_ = decoder_->lengthMs();
    stoppedAtMs_ = 0;
}

void TMediaPlayer::Play() {
    if (!decoder_) {
        throw cannotPlay(fileName_,
                         QCoreApplication::translate("MediaError", "the file is not open"));
    }
    if (playing_) {
        return;
    }
    releaseTimer_.stop();
    if (!stream_) {
        stream_ = std::make_shared<StreamSource>(kStreamFrames);
        streamWritten_ = 0;
        AudioOutput::instance().attachStream(stream_);
    }
    AudioOutput::instance().wake();
    playing_ = true;
    notifyPlay_ = notify_;
    playStart_ = streamWritten_;
    const unsigned play = ++play_;
    feeder_ = std::make_unique<StreamFeeder>(
        *decoder_, stream_, playStart_, [this, play](uint64_t endFrame) {
            feederCalls_->post([this, play, endFrame] { playNearlyDone(play, endFrame); });
        });
}

void TMediaPlayer::playNearlyDone(unsigned play, uint64_t endFrame) {
    if (play != play_ || !playing_) {
        return;  // that play was cut short and has had its notice
    }
    feeder_.reset();
    streamWritten_ = endFrame;
    stoppedAtMs_ = lengthMs_;
    releaseTimer_.start();
    endPlay(TMPNotifyValues::nvSuccessful, endFrame == playStart_);
}

void TMediaPlayer::Stop() {
    if (!playing_) {
        // The tail of a play that has ended may still be queued. It goes
        // once control is back in the event loop, unless a Play comes first:
        // an advance (stop, close, open, play in one go) keeps it, so that
        // the next file follows without a gap.
        if (releaseTimer_.isActive()) {
            QMetaObject::invokeMethod(
                this,
                [this, play = play_] {
                    if (play == play_ && !playing_) {
                        releaseStream();
                    }
                },
                Qt::QueuedConnection);
        }
        return;
    }
    stoppedAtMs_ = playedMs();
    feeder_.reset();
    // What is queued of the cut play must not sound any more.
    releaseStream();
    endPlay(TMPNotifyValues::nvAborted);
}

void TMediaPlayer::endPlay(TMPNotifyValues outcome, bool atOnce) {
    playing_ = false;
    if (notifyPlay_) {
        // Always later, from the event loop, as a device's notice would.
        QMetaObject::invokeMethod(
            this,
            [this, outcome, atOnce] {
                notifyValue_ = outcome;
                endedAtOnce_ = atOnce;
                emit notified();
            },
            Qt::QueuedConnection);
    }
}

void TMediaPlayer::Close() {
    Stop();
    decoder_.reset();
    lengthMs_ = 0;
    stoppedAtMs_ = 0;
}

void TMediaPlayer::releaseStream(bool cut) {
    releaseTimer_.stop();
    if (stream_) {
        stream_->finish();
        AudioOutput::instance().detachStream(stream_, cut);
        stream_.reset();
    }
}

TMPModes TMediaPlayer::Mode() const {
    if (!decoder_) {
        return TMPModes::mpNotReady;
    }
    return playing_ ? TMPModes::mpPlaying : TMPModes::mpStopped;
}

int64_t TMediaPlayer::Position() const {
    return playing_ ? playedMs() : stoppedAtMs_;
}

int64_t TMediaPlayer::playedMs() const {
    const uint64_t played = stream_->framesPlayed();
    const uint64_t frames = played > playStart_ ? played - playStart_ : 0;
    return std::min<int64_t>(int64_t(frames * 1000 / MusicDecoder::kRate), lengthMs_);
}

size_t TMediaPlayer::QueuedFrames() const {
    return stream_ ? kStreamFrames - stream_->writable() : 0;
}
