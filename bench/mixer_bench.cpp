#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/Mixer.h"

// The render loop of a scene: four looping voices, 16-bit, one of them at a
// rate other than the output's, mixed a period at a time.
namespace {

void addVoice(mixer::Mixer& mixer, uint16_t channels, uint32_t rate, double seconds) {
    const auto frames = static_cast<size_t>(rate * seconds);
    auto bytes = std::make_shared<std::vector<int16_t>>(frames * channels);
    for (size_t i = 0; i < bytes->size(); ++i)
        (*bytes)[i] = static_cast<int16_t>(8000 * std::sin(0.01 * static_cast<double>(i)));
    auto memory = std::make_shared<mixer::SampleMemory>();
    memory->owner = bytes;
    memory->data = reinterpret_cast<const uint8_t*>(bytes->data());
    memory->bytes = static_cast<uint32_t>(bytes->size() * 2);
    memory->layout = {channels, 16, static_cast<uint32_t>(channels * 2)};
    mixer::Segment s;
    s.step = mixer::stepFor(rate);
    s.playing = true;
    s.looping = true;
    s.gainLeft = 0.5f;
    s.gainRight = 0.7f;
    mixer.addVoice(std::move(memory), s);
}

void mixFourVoices(benchmark::State& state) {
    const auto foreignRate = static_cast<uint32_t>(state.range(0));
    mixer::Mixer mixer;
    addVoice(mixer, 2, 44100, 10);
    addVoice(mixer, 2, 44100, 3);
    addVoice(mixer, 1, 44100, 2);
    addVoice(mixer, 1, foreignRate, 2);
    constexpr size_t kPeriod = 1024;
    std::vector<float> out(2 * kPeriod);
    for (auto _ : state) {
        mixer.render(out.data(), kPeriod);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPeriod));
    state.counters["realtime_x"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kPeriod) / 44100.0, benchmark::Counter::kIsRate);
}

}  // namespace

// The fourth voice at 44100 Hz is mixed as it is; at the other rates it is
// resampled (41454 and 46746 Hz: a varied event play, 6 % slower or faster).
BENCHMARK(mixFourVoices)->Arg(44100)->Arg(22050)->Arg(41454)->Arg(46746)->Arg(48000)->Arg(100000);

BENCHMARK_MAIN();
