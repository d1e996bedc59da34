#include "media/MidiDecoder.h"
#include "media/MidiGain.h"

#include "media/FluidSynthLibrary.h"
#include "media/MediaError.h"
#include "media/MidiDuration.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Notes still ringing when the last event has played are rendered until
// they fall silent, but never longer than this.
constexpr size_t kMaxTailFrames = 3 * MusicDecoder::kRate;
constexpr float kSilence = 1e-4f;

void quietenSynthLog(const fluidsynth::Api& fluid) {
    static std::once_flag once;
    std::call_once(once, [&fluid] {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid.fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

class MidiDecoder final : public MusicDecoder {
public:
    MidiDecoder(const fluidsynth::Api& fluid, const QString& path, const QByteArray& content,
                const QString& soundFont, int64_t lengthMs)
        : fluid_(fluid),
          settings_(nullptr, fluid.delete_fluid_settings),
          synth_(nullptr, fluid.delete_fluid_synth),
          player_(nullptr, fluid.delete_fluid_player),
          lengthMs_(lengthMs) {
        quietenSynthLog(fluid);
        settings_.reset(fluid.new_fluid_settings());
        fluid.fluid_settings_setnum(settings_.get(), "synth.sample-rate", kRate);
        // The player's clock is the rendered samples, so decoding ahead of
        // the output keeps the music's timing.
        fluid.fluid_settings_setstr(settings_.get(), "player.timing-source", "sample");
        fluid.fluid_settings_setnum(settings_.get(), "synth.gain", kMidiSynthGain);
        fluid.fluid_settings_setint(settings_.get(), "synth.threadsafe-api", 0);
        fluid.fluid_settings_setint(settings_.get(), "synth.lock-memory", 0);
        synth_.reset(fluid.new_fluid_synth(settings_.get()));
        if (!synth_) {
            throw cannotPlay(path, QCoreApplication::translate(
                                       "MediaError", "the MIDI synthesizer cannot be started"));
        }
        if (fluid.fluid_synth_sfload(synth_.get(), QFile::encodeName(soundFont).constData(), 1) ==
            FLUID_FAILED) {
            throw cannotPlay(
                path, QCoreApplication::translate("MediaError", "the SoundFont %1 cannot be loaded")
                          .arg(soundFont));
        }
        player_.reset(fluid.new_fluid_player(synth_.get()));
        if (!player_ ||
            fluid.fluid_player_add_mem(player_.get(), content.constData(),
                                       size_t(content.size())) != FLUID_OK ||
            fluid.fluid_player_play(player_.get()) != FLUID_OK) {
            throw cannotPlay(path, QCoreApplication::translate(
                                       "MediaError", "the MIDI player cannot be started"));
        }
    }

    size_t read(float* frames, size_t count) override {
        if (ended_) {
            return 0;
        }
        fluid_.fluid_synth_write_float(synth_.get(), int(count), frames, 0, 2, frames, 1, 2);
        if (fluid_.fluid_player_get_status(player_.get()) == FLUID_PLAYER_DONE) {
            tailFrames_ += count;
            const float peak =
                std::abs(*std::max_element(frames, frames + 2 * count, [](float a, float b) {
                    return std::abs(a) < std::abs(b);
                }));
            ended_ = peak < kSilence || tailFrames_ >= kMaxTailFrames;
        }
        return count;
    }

    int64_t lengthMs() const override { return lengthMs_; }

private:
    // Declared in creation order: destroyed player first, settings last.
    const fluidsynth::Api& fluid_;
    Owned<fluid_settings_t> settings_;
    Owned<fluid_synth_t> synth_;
    Owned<fluid_player_t> player_;
    int64_t lengthMs_;
    size_t tailFrames_ = 0;
    bool ended_ = false;
};

}  // namespace

#if defined(__SANITIZE_THREAD__)
// FluidSynth loads SoundFont samples on OpenMP threads; libgomp's barriers
// are invisible to ThreadSanitizer and read as races.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libgomp.so.1\n";
}
#endif

std::unique_ptr<MusicDecoder> openMidiDecoder(const QString& path, const QByteArray& content,
                                              const QString& soundFont) {
    const auto length = midiDurationMs(content);
    if (!length) {
        throw cannotPlay(path,
                         QCoreApplication::translate("MediaError", "the MIDI data is damaged"));
    }
    if (!QFileInfo(soundFont).isFile()) {
        throw cannotPlay(path, QCoreApplication::translate(
                                   "MediaError", "no General MIDI SoundFont is installed at %1")
                                   .arg(soundFont));
    }
    const fluidsynth::Api* fluid = fluidsynth::api();
    if (!fluid) {
        throw cannotPlay(path, QCoreApplication::translate(
                                   "MediaError", "the MIDI synthesizer library %1 cannot be loaded")
                                   .arg(QLatin1StringView(fluidsynth::Soname)));
    }
    return std::make_unique<MidiDecoder>(*fluid, path, content, soundFont, *length);
}
