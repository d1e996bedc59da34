#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

struct SRC_STATE_tag;

// Converts a stereo float stream from its own rate to the output's 44100 Hz.
class StereoResampler {
public:
    // Pulls up to `count` interleaved stereo frames; returns 0 at the end.
    using Source = std::function<size_t(float* frames, size_t count)>;

    StereoResampler(int fromRate, Source source);
    ~StereoResampler();
    StereoResampler(const StereoResampler&) = delete;
    StereoResampler& operator=(const StereoResampler&) = delete;

    size_t read(float* frames, size_t count);

private:
    static long supply(void* self, float** data);

    Source source_;
    std::vector<float> input_;
    double ratio_;
    SRC_STATE_tag* state_ = nullptr;
};
