#include "volume/SSVolumeController.h"

#include <algorithm>
#include <utility>

#include "audio/AudioOutput.h"
#include "audio/OutputDevice.h"
#include "audio/PulseLibrary.h"
#include "volume/AlsaMixer.h"

using volume::ChannelFull;
using volume::ChannelLevels;

namespace {

using std::chrono::milliseconds;

constexpr auto kRetry = milliseconds(500);
constexpr auto kAdoptPoll = milliseconds(20);
// How long giving the found levels back waits for a mixer still being opened.
constexpr auto kRestoreWait = milliseconds(2000);

// The system mixer follows the sound server where one answers: a live one
// opens its control at once, one that does not answer (stopped, starved) is
// not waited for, and without one ALSA's own control is given a second.
milliseconds firstWaitForSystemMixer() {
    pulse::loadOnce();
    switch (pulseServerAnswer(milliseconds(250))) {
        case ServerAnswer::Answers:
            return milliseconds(5000);
        case ServerAnswer::Silent:
            return milliseconds(0);
        case ServerAnswer::Refused:
            break;
    }
    return milliseconds(1000);
}

}  // namespace

TssVolumeController::TssVolumeController(Opening opening, QObject* owner)
    : QObject(owner),
      FOpen([] { return volume::openAlsaMixer(); }),
      FDeviceChanges([] { return AudioOutput::instance().deviceChanges(); }) {
    connect(&FPoll, &QTimer::timeout, this, [this] { Mixer(); });
    FSeenChanges = FDeviceChanges();
    if (opening == Opening::Now)
        Open();
    setMute(false);
    ReadLevels();
}

TssVolumeController::TssVolumeController(std::unique_ptr<volume::MixerDevice> mixer, QObject* owner)
    : QObject(owner) {
    Adopt(std::move(mixer));
    // Creating the controller always unmutes the speakers.
    setMute(false);
    ReadLevels();
}

TssVolumeController::TssVolumeController(volume::MixerOpener open,
                                         std::function<uint64_t()> deviceChanges,
                                         std::chrono::milliseconds firstWait, QObject* owner)
    : QObject(owner), FOpen(std::move(open)), FDeviceChanges(std::move(deviceChanges)) {
    connect(&FPoll, &QTimer::timeout, this, [this] { Mixer(); });
    if (FDeviceChanges)
        FSeenChanges = FDeviceChanges();
    FOpenAsked = true;
    StartOpening();
    if (FOpening->waitFor(firstWait))
        Mixer();
    setMute(false);
    ReadLevels();
}

void TssVolumeController::Open() {
    OpenInBackground();
    if (FOpening && FOpening->waitFor(firstWaitForSystemMixer()))
        Mixer();
}

void TssVolumeController::OpenInBackground() {
    if (FOpen && !std::exchange(FOpenAsked, true))
        StartOpening();
}

void TssVolumeController::StartOpening() {
    FOpening = volume::MixerOpening::start(FOpen);
    FPoll.start(kAdoptPoll);
}

// What the user had is read from the first mixer, before anything is written
// to it, so that it can be given back at the end.
void TssVolumeController::Adopt(std::unique_ptr<volume::MixerDevice> mixer) {
    if (!mixer)
        return;
    if (!FEverOpened) {
        FFoundLevels = mixer->readLevels();
        FFoundMute = mixer->readMute();
        FEverOpened = true;
    }
    FMixer = std::move(mixer);
    if (std::exchange(FUnsentMute, false))
        ApplyMute(FMuted);
    if (std::exchange(FUnsentLevels, false))
        ApplyLevels(FVolumePercent, FBalancePercent);
}

volume::MixerDevice* TssVolumeController::Mixer() {
    if (FOpening && FOpening->done()) {
        auto opened = FOpening->take();
        FOpening.reset();
        if (!opened)
            FNextTry = std::chrono::steady_clock::now() + kRetry;
        Adopt(std::move(opened));
    }
    if (FMixer && FMixer->lost())
        FMixer.reset();
    if (FOpen && !FOpening) {
        const uint64_t changes = FDeviceChanges ? FDeviceChanges() : 0;
        const bool changed = changes != FSeenChanges;
        FSeenChanges = changes;
        // The mixer of a device that no longer plays is let go at once: the
        // writes wait for the new one.
        if (changed)
            FMixer.reset();
        // Without a change, only a mixer that was there and was lost is
        // tried again: a system that never had one is not asked over and over.
        const bool retry = FEverOpened && std::chrono::steady_clock::now() >= FNextTry;
        if (!FMixer && (changed || retry))
            StartOpening();
    }
    const bool waiting = FUnsentMute || FUnsentLevels;
    if (!FOpening && (FMixer || !waiting || !FEverOpened))
        FPoll.stop();
    else if (!FOpening)
        FPoll.start(kRetry);
    return FMixer.get();
}

void TssVolumeController::Write(bool& unsent,
                                const std::function<void(volume::MixerDevice&)>& write) {
    volume::MixerDevice* mixer = Mixer();
    if (mixer)
        write(*mixer);
    if (FOpen && (!mixer || mixer->lost() || FOpening)) {
        unsent = true;
        Mixer();
    }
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
    volume::MixerDevice* mixer = Mixer();
    // A device change lets the old mixer go and opens the new one on its own
    // thread; the levels found must still be given back before the end.
    if (!mixer && FOpening && FOpening->waitFor(kRestoreWait))
        mixer = Mixer();
    if (!mixer)
        return;
    if (FFoundLevels)
        mixer->writeLevels(*FFoundLevels);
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
    const uint32_t x = static_cast<uint32_t>(volume) * ChannelFull / 100;
    ChannelLevels levels;
    if (balance < 0) {
        levels.left = x;
        levels.right = x * static_cast<uint32_t>(100 + balance) / 100;
    } else {
        levels.left = x * static_cast<uint32_t>(100 - balance) / 100;
        levels.right = x;
    }
    Write(FUnsentLevels, [levels](volume::MixerDevice& mixer) { mixer.writeLevels(levels); });
}

void TssVolumeController::ReadLevels() {
    volume::MixerDevice* mixer = Mixer();
    if (!mixer)
        return;
    const auto levels = mixer->readLevels();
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
    Write(FUnsentMute, [value](volume::MixerDevice& mixer) { mixer.writeMute(value); });
}
