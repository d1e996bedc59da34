#include "volume/SSVolumeController.h"

#include <algorithm>

#include "volume/AlsaMixer.h"

using volume::ChannelFull;
using volume::ChannelLevels;

TssVolumeController::TssVolumeController(QObject* owner)
    : TssVolumeController(volume::openAlsaMixer(), owner) {}

TssVolumeController::TssVolumeController(std::unique_ptr<volume::MixerDevice> mixer, QObject* owner)
    : QObject(owner), FMixer(std::move(mixer)) {
    // What the user had, read before anything is written, so that it can be
    // given back at the end.
    if (FMixer) {
        FFoundLevels = FMixer->readLevels();
        FFoundMute = FMixer->readMute();
    }
    // Creating the controller always unmutes the speakers.
    setMute(false);
    ReadLevels();
}

TssVolumeController::~TssVolumeController() = default;

void TssVolumeController::loaded() {
    setMute(StoredMute);
    setVolume(StoredVolume);
    setBalance(StoredBalance);
}

int TssVolumeController::FoundVolume() {
    if (!FFoundLevels)
        return Volume();
    return static_cast<int>(std::max(FFoundLevels->left, FFoundLevels->right) * 100 / ChannelFull);
}

void TssVolumeController::RestoreFound() {
    if (!FMixer)
        return;
    if (FFoundLevels)
        FMixer->writeLevels(*FFoundLevels);
    if (FFoundMute)
        setMute(*FFoundMute);
    ReadLevels();
}

void TssVolumeController::setMute(bool value) {
    FMuted = value;
    ApplyMute(value);
}

int TssVolumeController::Volume() {
    ReadLevels();
    return FVolumePercent;
}

void TssVolumeController::setVolume(int value) {
    if (value < 0 || value > 100)
        return;
    FVolumePercent = value;
    ApplyLevels(FVolumePercent, FBalancePercent);
}

int TssVolumeController::Balance() {
    ReadLevels();
    return FBalancePercent;
}

void TssVolumeController::setBalance(int value) {
    if (value < -100 || value > 100)
        return;
    FBalancePercent = value;
    ApplyLevels(FVolumePercent, FBalancePercent);
}

// The integer divisions truncate on purpose: most volumes read back one lower
// than written, and users of the program have always seen it that way.
void TssVolumeController::ApplyLevels(int volume, int balance) {
    if (!FMixer)
        return;
    const uint32_t x = static_cast<uint32_t>(volume) * ChannelFull / 100;
    ChannelLevels levels;
    if (balance < 0) {
        levels.left = x;
        levels.right = x * static_cast<uint32_t>(100 + balance) / 100;
    } else {
        levels.left = x * static_cast<uint32_t>(100 - balance) / 100;
        levels.right = x;
    }
    FMixer->writeLevels(levels);
}

void TssVolumeController::ReadLevels() {
    if (!FMixer)
        return;
    const auto levels = FMixer->readLevels();
    if (!levels)
        return;
    const int64_t left = levels->left;
    const int64_t right = levels->right;
    const int64_t louder = std::max(left, right);
    FVolumePercent = static_cast<int>(louder * 100 / ChannelFull);
    if (FVolumePercent == 0)
        FBalancePercent = 0;
    else if (right < left)
        FBalancePercent = static_cast<int>((right - left) * 100 / left);
    else
        FBalancePercent = static_cast<int>((right - left) * 100 / right);
}

void TssVolumeController::ApplyMute(bool value) {
    if (FMixer)
        FMixer->writeMute(value);
}
