#include "SystemSound.h"

#include "AlsaLibrary.h"
#include "AudioOutput.h"
#include "RiffReader.h"

#include <chrono>
#include <mutex>
#include <span>
#include <thread>

namespace systemsound {
namespace {

// The riff reader gives the sample range 8 bytes into the data chunk; the
// system player plays the whole chunk.
constexpr size_t kRangeOffset = 8;

std::mutex currentMutex;
std::shared_ptr<mixer::Voice> current;

std::shared_ptr<mixer::Voice> voiceFor(const std::shared_ptr<const QByteArray>& image) {
    if (!image)
        return nullptr;
    const auto* bytes = reinterpret_cast<const uint8_t*>(image->constData());
    const riff::WaveLayout w = riff::readWave(std::span(bytes, static_cast<size_t>(image->size())));
    const mixer::PcmLayout layout{w.channels, w.bitsPerSample, w.blockAlign};
    if (w.outcome != riff::Outcome::Loaded || !layout.valid() || w.samplesPerSec < 100 ||
        w.samplesPerSec > 100000)
        return nullptr;
    auto memory = std::make_shared<mixer::SampleMemory>();
    memory->owner = image;
    memory->data = bytes + w.sampleOffset - kRangeOffset;
    memory->bytes = w.sampleSize + kRangeOffset;
    memory->layout = layout;
    auto voice = std::make_shared<mixer::Voice>();
    voice->memory = std::move(memory);
    voice->setRate(w.samplesPerSec);
    return voice;
}

void stopLocked(mixer::Mixer& mixer) {
    if (!current)
        return;
    {
        const auto lock = mixer.lock();
        current->playing = false;
    }
    mixer.remove(current);
    current.reset();
}

std::shared_ptr<mixer::Voice> start(const std::shared_ptr<const QByteArray>& image, bool loop) {
    AudioOutput& output = AudioOutput::instance();
    const std::lock_guard guard(currentMutex);
    stopLocked(output.mixer());
    // Without the sound library nothing can play.
    if (!alsa::loaded() && !output.captureSink())
        return nullptr;
    auto voice = voiceFor(image);
    if (!voice)
        return nullptr;
    voice->playing = true;
    voice->looping = loop;
    current = voice;
    output.mixer().add(voice);
    output.wake();
    return voice;
}

}  // namespace

void play(std::shared_ptr<const QByteArray> image, bool loop) {
    start(image, loop);
}

void playSync(std::shared_ptr<const QByteArray> image) {
    const auto voice = start(image, false);
    if (!voice)
        return;
    mixer::Mixer& mixer = AudioOutput::instance().mixer();
    for (;;) {
        {
            const auto lock = mixer.lock();
            if (!voice->playing)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void stop() {
    const std::lock_guard guard(currentMutex);
    stopLocked(AudioOutput::instance().mixer());
}

}  // namespace systemsound
