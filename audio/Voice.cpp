#include "Voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace mixer {
namespace {

// Windowed-sinc interpolation: a Kaiser-windowed sinc tabulated once, read
// with linear interpolation. For rates above the output rate the kernel is
// widened so that it also low-passes below the output's Nyquist frequency.
constexpr int kZeroCrossings = 12;
constexpr int kTableResolution = 512;
constexpr double kKaiserBeta = 8.0;
constexpr double kCutoff = 0.92;  // of the lower Nyquist frequency, room for the roll-off

// Modified Bessel function of the first kind, order 0, by its power series:
// plenty for the window's range and much cheaper than the general routine.
double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; term > 1e-12 * sum; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

class SincTable {
public:
    SincTable() {
        const double norm = besselI0(kKaiserBeta);
        for (size_t i = 0; i < values_.size(); ++i) {
            const double x = static_cast<double>(i) / kTableResolution;
            if (x >= kZeroCrossings) {
                values_[i] = 0;
                continue;
            }
            const double r = x / kZeroCrossings;
            const double window = besselI0(kKaiserBeta * std::sqrt(1 - r * r)) / norm;
            const double sinc = x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
            values_[i] = static_cast<float>(sinc * window);
        }
    }

    // x in [0, kZeroCrossings)
    float at(double x) const {
        const double p = x * kTableResolution;
        const size_t i = static_cast<size_t>(p);
        const float f = static_cast<float>(p - static_cast<double>(i));
        return values_[i] + (values_[i + 1] - values_[i]) * f;
    }

private:
    std::array<float, kZeroCrossings * kTableResolution + 2> values_{};
};

// Built at start-up so that the render thread never computes it.
const SincTable sincTable;

template <int Bits>
float sampleAt(const uint8_t* p) {
    if constexpr (Bits == 16) {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        return static_cast<float>(v) * (1.0f / 32768.0f);
    } else {
        return static_cast<float>(static_cast<int>(*p) - 128) * (1.0f / 128.0f);
    }
}

template <int Bits, int Channels>
struct Reader {
    static constexpr size_t kFrameBytes = Channels * Bits / 8;
    const uint8_t* data;

    void read(uint64_t frame, float& left, float& right) const {
        const uint8_t* p = data + frame * kFrameBytes;
        left = sampleAt<Bits>(p);
        right = Channels == 2 ? sampleAt<Bits>(p + Bits / 8) : left;
    }
};

void stopAtEnd(Voice& v) {
    v.playing = false;
    v.position = 0;
    v.fraction = 0;
}

template <int Bits, int Channels>
void mixExact(Voice& v, const SampleMemory& m, float* out, size_t frames) {
    const Reader<Bits, Channels> reader{m.data};
    const uint64_t total = m.frames();
    while (frames > 0) {
        if (v.position >= total) {
            if (!v.looping || total == 0) {
                stopAtEnd(v);
                return;
            }
            v.position = 0;
        }
        const size_t take = static_cast<size_t>(std::min<uint64_t>(frames, total - v.position));
        for (size_t i = 0; i < take; ++i) {
            float l, r;
            reader.read(v.position + i, l, r);
            out[2 * i] += l * v.gainLeft;
            out[2 * i + 1] += r * v.gainRight;
        }
        v.position += take;
        out += 2 * take;
        frames -= take;
    }
    if (v.position >= total) {
        if (v.looping)
            v.position = 0;
        else
            stopAtEnd(v);
    }
}

template <int Bits, int Channels>
void mixResampled(Voice& v, const SampleMemory& m, float* out, size_t frames) {
    const Reader<Bits, Channels> reader{m.data};
    const int64_t total = static_cast<int64_t>(m.frames());
    const double scale = std::min(1.0, 1.0 / v.step) * kCutoff;
    const int reach = static_cast<int>(std::ceil(kZeroCrossings / scale));
    for (size_t i = 0; i < frames; ++i) {
        if (v.position >= static_cast<uint64_t>(total)) {
            if (!v.looping || total == 0) {
                stopAtEnd(v);
                return;
            }
            v.position %= static_cast<uint64_t>(total);
        }
        const int64_t base = static_cast<int64_t>(v.position);
        const bool inside = base - reach + 1 >= 0 && base + reach < total;
        float accLeft = 0, accRight = 0;
        for (int k = -reach + 1; k <= reach; ++k) {
            const double d = std::abs(k - v.fraction) * scale;
            if (d >= kZeroCrossings)
                continue;
            int64_t j = base + k;
            if (!inside && (j < 0 || j >= total)) {
                if (!v.looping)
                    continue;
                j = ((j % total) + total) % total;
            }
            const float w = sincTable.at(d);
            float l, r;
            reader.read(static_cast<uint64_t>(j), l, r);
            accLeft += w * l;
            accRight += w * r;
        }
        const float norm = static_cast<float>(scale);
        out[2 * i] += accLeft * norm * v.gainLeft;
        out[2 * i + 1] += accRight * norm * v.gainRight;
        v.fraction += v.step;
        const double whole = std::floor(v.fraction);
        v.fraction -= whole;
        v.position += static_cast<uint64_t>(whole);
    }
    if (v.position >= static_cast<uint64_t>(total) && v.looping && total > 0)
        v.position %= static_cast<uint64_t>(total);
}

template <int Bits, int Channels>
void mixFormat(Voice& v, const SampleMemory& m, float* out, size_t frames) {
    if (v.step == 1.0 && v.fraction == 0)
        mixExact<Bits, Channels>(v, m, out, frames);
    else
        mixResampled<Bits, Channels>(v, m, out, frames);
}

}  // namespace

void Voice::setRate(uint32_t rate) {
    step = static_cast<double>(rate) / kOutputRate;
    if (step == 1.0)
        fraction = 0;
}

Gains gainsFor(int32_t volume, int32_t pan) {
    const auto gain = [](int32_t hundredthsDb) {
        return hundredthsDb <= -10000 ? 0.0f
                                      : static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
    };
    return {gain(volume - std::max(pan, 0)), gain(volume + std::min(pan, 0))};
}

void mixVoice(Voice& voice, float* out, size_t frames) {
    if (!voice.playing || !voice.memory)
        return;
    const SampleMemory& m = *voice.memory;
    const bool stereo = m.layout.channels == 2;
    if (m.layout.bitsPerSample == 16) {
        if (stereo)
            mixFormat<16, 2>(voice, m, out, frames);
        else
            mixFormat<16, 1>(voice, m, out, frames);
    } else {
        if (stereo)
            mixFormat<8, 2>(voice, m, out, frames);
        else
            mixFormat<8, 1>(voice, m, out, frames);
    }
}

}  // namespace mixer
