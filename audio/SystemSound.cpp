#include "audio/SystemSound.h"

#include "audio/AlsaLibrary.h"
#include "audio/AudioOutput.h"
#include "audio/RiffReader.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <span>
#include <thread>

namespace systemsound {
namespace {

// The riff reader gives the sample range 8 bytes into the data chunk; the
// system player plays the whole chunk.
constexpr size_t kRangeOffset = 8;

struct Current {
    mixer::VoiceId voice = mixer::kNoVoice;
    mixer::Segment segment;
    uint64_t frames = 0;
};

std::mutex currentMutex;
Current current;

std::shared_ptr<const mixer::SampleMemory> memoryFor(const std::shared_ptr<const QByteArray>& image,
                                                     uint32_t& rate) {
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
    rate = w.samplesPerSec;
    return memory;
}

void stopLocked(mixer::Mixer& mixer) {
    if (current.voice == mixer::kNoVoice)
        return;
    mixer.removeVoice(current.voice);
    current = Current{};
}

// Whether the current sound is still heard.
bool sounding(const Current& c) {
    const uint64_t frame = AudioOutput::instance().heardFrame();
    return c.voice != mixer::kNoVoice &&
           c.segment.at(std::max(frame, c.segment.start), c.frames).playing;
}

bool start(const std::shared_ptr<const QByteArray>& image, bool loop) {
    AudioOutput& output = AudioOutput::instance();
    const std::lock_guard guard(currentMutex);
    stopLocked(output.mixer());
    // Without the sound library nothing can play.
    if (!alsa::loaded() && !output.captureSink())
        return false;
    uint32_t rate = 0;
    auto memory = memoryFor(image, rate);
    if (!memory)
        return false;
    Current next;
    next.frames = memory->frames();
    next.segment.start = output.mixer().changeFrame();
    next.segment.step = mixer::stepFor(rate);
    next.segment.playing = true;
    next.segment.looping = loop;
    next.voice = output.mixer().addVoice(std::move(memory), next.segment);
    if (next.voice == mixer::kNoVoice)
        return false;
    current = next;
    output.wake();
    return true;
}

}  // namespace

void play(std::shared_ptr<const QByteArray> image, bool loop) {
    start(image, loop);
}

void playSync(std::shared_ptr<const QByteArray> image) {
    if (!start(image, false))
        return;
    for (;;) {
        {
            const std::lock_guard guard(currentMutex);
            if (!sounding(current))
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
