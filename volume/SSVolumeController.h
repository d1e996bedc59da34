#pragma once

#include <QObject>
#include <memory>
#include <optional>

#include "volume/MixerDevice.h"

// The system's master output level: volume 0..100 (percent of the full channel
// value 65535), balance -100..100 and mute. Every failure of the mixer is
// silent; without one, writes only keep their value and reads return it.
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

    explicit TssVolumeController(QObject* owner = nullptr);
    // A null mixer behaves as a system without one.
    explicit TssVolumeController(std::unique_ptr<volume::MixerDevice> mixer,
                                 QObject* owner = nullptr);
    ~TssVolumeController() override;

    // Applies the stored values in the order the form loader sets them.
    void loaded();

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

    std::unique_ptr<volume::MixerDevice> FMixer;
    std::optional<volume::ChannelLevels> FFoundLevels;
    std::optional<bool> FFoundMute;
    bool FMuted = false;
    int FVolumePercent = 0;
    int FBalancePercent = 0;
};
