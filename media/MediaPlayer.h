#pragma once

#include "core/QueuedCalls.h"
#include "media/MediaError.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

class MusicDecoder;
class StreamFeeder;
class StreamSource;

enum class TMPModes { mpNotReady, mpStopped, mpPlaying };
// How the play that a notice reports ended: played to its end, or cut short.
enum class TMPNotifyValues { nvSuccessful, nvAborted };

// Plays one music file at a time through the program's audio output: WAV,
// MP3, FLAC and Ogg, and MIDI with a General MIDI SoundFont. The device is
// chosen from the file's content. Decoding runs on a thread of its own; the
// notice of a play that ends or is cut short comes on the main thread.
// A file queued right after the end of the previous one follows it without
// a gap: the end is noticed slightly ahead and the output stream is kept.
class TMediaPlayer : public QObject {
    Q_OBJECT

public:
    explicit TMediaPlayer(QObject* owner = nullptr);
    ~TMediaPlayer() override;

    QString FileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    // Whether the next Play() asks for its notice.
    bool Notify() const { return notify_; }
    void setNotify(bool notify) { notify_ = notify; }

    // Closes any open file, then opens FileName; raises EMCIDeviceError
    // naming the file and the reason when it cannot be played.
    void Open();
    // Plays the open file from where it stands; returns at once.
    void Play();
    // Cuts a running play short; its notice (if it asked for one) follows.
    // After a play has ended, silences what it still has queued, unless a
    // Play follows before control returns to the event loop.
    void Stop();
    void Close();

    TMPModes Mode() const;
    // Milliseconds.
    int64_t Position() const;
    int64_t Length() const { return lengthMs_; }

    // The outcome of the play whose notice is being delivered.
    TMPNotifyValues NotifyValue() const { return notifyValue_; }
    // Whether that play ended at once, without a single frame of sound.
    bool EndedAtOnce() const { return endedAtOnce_; }

    // Frames decoded ahead and not yet played; for tests and benchmarks.
    size_t QueuedFrames() const;

    QString SoundFont() const { return soundFont_; }
    void setSoundFont(const QString& path) { soundFont_ = path; }

signals:
    // OnNotify: a play that asked for it has ended or was cut short.
    void notified();

private:
    void playNearlyDone(unsigned play, uint64_t endFrame);
    void endPlay(TMPNotifyValues outcome, bool atOnce = false);
    // `cut`: what is queued of the stream is not heard any more.
    void releaseStream(bool cut = true);
    int64_t playedMs() const;

    QString fileName_;
    QString soundFont_;
    bool notify_ = false;

    std::unique_ptr<MusicDecoder> decoder_;
    int64_t lengthMs_ = 0;
    int64_t stoppedAtMs_ = 0;

    std::shared_ptr<StreamSource> stream_;
    uint64_t streamWritten_ = 0;  // frames queued on stream_ by ended plays
    uint64_t playStart_ = 0;      // stream frame where the running play begins
    // The feeder thread's notices to this player's thread.
    QueuedCalls* feederCalls_;
    std::unique_ptr<StreamFeeder> feeder_;
    unsigned play_ = 0;  // numbers the plays, so a stale report is ignored
    bool playing_ = false;
    bool notifyPlay_ = false;
    TMPNotifyValues notifyValue_ = TMPNotifyValues::nvSuccessful;
    bool endedAtOnce_ = false;
    // Lets the tail of an ended file play out before the stream goes; runs
    // while such a tail may be queued.
    QTimer releaseTimer_;
};
