#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "volume/MixerDevice.h"
#include "volume/MixerOpening.h"

// The system's master output level: volume 0..100 (percent of the full channel
// value 65535), balance -100..100 and mute. Every failure of the mixer is
// silent; without one, writes only keep their value and reads return it.
//
// The system mixer is opened on a thread of its own, never on the caller's,
// and opened again when it is lost (the sound server restarted) or the
// output's device changes (another default sink): what the slider writes
// goes to the device that plays. Writes made while no mixer is there are
// given to the next one.
class TssVolumeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Mute READ Mute WRITE setMute)
    Q_PROPERTY(int Volume READ Volume WRITE setVolume)
    Q_PROPERTY(int Balance READ Balance WRITE setBalance)

public:
    // The stored values of the main form.
    static constexpr bool StoredMute = false;
    static constexpr int StoredVolume = 60;
    static constexpr int StoredBalance = 0;

    // When the system mixer is opened: at creation, or only when asked
    // (Open, OpenInBackground), so that a window need not wait for it.
    enum class Opening { Now, OnRequest };

    explicit TssVolumeController(QObject* owner = nullptr)
        : TssVolumeController(Opening::Now, owner) {}
    TssVolumeController(Opening opening, QObject* owner);
    // A null mixer behaves as a system without one.
    explicit TssVolumeController(std::unique_ptr<volume::MixerDevice> mixer,
                                 QObject* owner = nullptr);
    // Opened by `open`, waiting for the first opening up to `firstWait`, and
    // opened again when the mixer is lost or `deviceChanges` counts on.
    TssVolumeController(volume::MixerOpener open, std::function<uint64_t()> deviceChanges,
                        std::chrono::milliseconds firstWait, QObject* owner = nullptr);
    ~TssVolumeController() override;

    // Applies the stored values in the order the form loader sets them.
    void loaded();

    // Opens the system mixer, once: Open waits for it as long as the sound
    // server's answer suggests, OpenInBackground lets the poll take it. What
    // was written before is given to it after the levels found are read.
    void Open();
    void OpenInBackground();

    // The output as it was found, before the controller's first write: its
    // volume on the controller's scale (the current one when it could not be
    // read), and the levels and mute switch given back exactly by RestoreFound.
    int FoundVolume();
    void RestoreFound();

    bool Mute() const { return FMuted; }
    void setMute(bool value);
    int Volume();
    void setVolume(int value);
    int Balance();
    void setBalance(int value);

private:
    void ApplyLevels(int volume, int balance);
    void ReadLevels();
    void ApplyMute(bool value);
    // The mixer to use now, null if none: takes one just opened, and opens
    // another when it is lost or the device changed.
    volume::MixerDevice* Mixer();
    void StartOpening();
    void Adopt(std::unique_ptr<volume::MixerDevice> mixer);
    // Writes to the mixer now in use; when it may not reach the device that
    // plays (none open, lost, another opening), `unsent` gives it to the next.
    void Write(bool& unsent, const std::function<void(volume::MixerDevice&)>& write);

    std::unique_ptr<volume::MixerDevice> FMixer;
    volume::MixerOpener FOpen;
    std::function<uint64_t()> FDeviceChanges;
    uint64_t FSeenChanges = 0;
    std::shared_ptr<volume::MixerOpening> FOpening;
    std::chrono::steady_clock::time_point FNextTry;
    bool FEverOpened = false;
    bool FOpenAsked = false;
    bool FUnsentMute = false;
    bool FUnsentLevels = false;
    // Takes an opening as it ends, and tries again while writes wait for a mixer.
    QTimer FPoll;
    std::optional<volume::ChannelLevels> FFoundLevels;
    std::optional<bool> FFoundMute;
    bool FMuted = false;
    int FVolumePercent = 0;
    int FBalancePercent = 0;
};
