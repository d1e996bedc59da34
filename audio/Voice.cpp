#include "audio/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace mixer {
namespace {

using u128 = unsigned __int128;

// Windowed-sinc interpolation: a Kaiser-windowed sinc tabulated once, read
// with linear interpolation. Its pass band reaches 0.87 of the lower of the
// two Nyquist frequencies (18 kHz at 6 % below 44100 Hz, flat within
// 0.001 dB) and its stop band starts at that Nyquist frequency, below -85 dB;
// for rates above the output rate the kernel is widened so that it low-passes
// below the output's Nyquist frequency, and nothing aliases.
constexpr int kZeroCrossings = 40;
constexpr int kTableResolution = 512;
constexpr double kKaiserBeta = 9.0;
constexpr double kCutoff = 0.935;  // of the lower Nyquist frequency: the middle of the roll-off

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

    // x in [0, kZeroCrossings + 1)
    float at(double x) const {
        const double p = x * kTableResolution;
        const size_t i = static_cast<size_t>(p);
        const float f = static_cast<float>(p - static_cast<double>(i));
        return values_[i] + (values_[i + 1] - values_[i]) * f;
    }

private:
    // Zeros past the last crossing: a kernel's outermost taps read them
    // without a test.
    std::array<float, (kZeroCrossings + 1) * kTableResolution + 2> values_{};
};

// Built by prepareResampling, ahead of the first resampled voice, so that the
// render thread never computes it, and a start-up that resamples nothing
// never pays for it.
const SincTable& sincTable() {
    static const SincTable table;
    return table;
}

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

template <int Bits, int Channels>
void mixExact(const Segment& s, const SampleMemory& m, uint64_t position, float* out,
              size_t frames) {
    const Reader<Bits, Channels> reader{m.data};
    const uint64_t last = s.last(m.frames());
    while (frames > 0) {
        if (position >= last) {
            if (!s.looping)
                return;
            position = 0;
        }
        const size_t take = static_cast<size_t>(std::min<uint64_t>(frames, last - position));
        for (size_t i = 0; i < take; ++i) {
            float l, r;
            reader.read(position + i, l, r);
            out[2 * i] += l * s.gainLeft;
            out[2 * i + 1] += r * s.gainRight;
        }
        position += take;
        out += 2 * take;
        frames -= take;
    }
}

template <int Bits, int Channels>
void mixResampled(const Segment& s, const SampleMemory& m, uint64_t position, float* out,
                  size_t frames) {
    const Reader<Bits, Channels> reader{m.data};
    const int64_t total = static_cast<int64_t>(m.frames());
    const auto first = static_cast<int64_t>(s.first());
    const auto last = static_cast<int64_t>(s.last(m.frames()));
    const u128 end = u128(last) << 32;
    const double ratio = static_cast<double>(s.step) / kUnit;
    const double scale = std::min(1.0, 1.0 / ratio) * kCutoff;
    const int reach = static_cast<int>(std::ceil(kZeroCrossings / scale));
    const SincTable& table = sincTable();
    u128 p = position;
    for (size_t i = 0; i < frames; ++i) {
        if (p >= end) {
            if (!s.looping)
                return;
            p %= end;
        }
        const int64_t base = static_cast<int64_t>(p >> 32);
        const double fraction = static_cast<double>(static_cast<uint32_t>(p)) / kUnit;
        const bool inside = base - reach + 1 >= first && base + reach < last;
        float accLeft = 0, accRight = 0;
        // The distance of tap k from the position, in zero crossings.
        double x = (-reach + 1 - fraction) * scale;
        for (int k = -reach + 1; k <= reach; ++k, x += scale) {
            int64_t j = base + k;
            if (!inside && (j < first || j >= last)) {
                if (!s.looping)
                    continue;
                j = ((j % total) + total) % total;
            }
            const float w = table.at(std::abs(x));
            float l, r;
            reader.read(static_cast<uint64_t>(j), l, r);
            accLeft += w * l;
            accRight += w * r;
        }
        const float norm = static_cast<float>(scale);
        out[2 * i] += accLeft * norm * s.gainLeft;
        out[2 * i + 1] += accRight * norm * s.gainRight;
        p += s.step;
    }
}

template <int Bits, int Channels>
void mixFormat(const Segment& s, const SampleMemory& m, uint64_t position, float* out,
               size_t frames) {
    if (s.step == kUnit && (position & (kUnit - 1)) == 0)
        mixExact<Bits, Channels>(s, m, position >> 32, out, frames);
    else
        mixResampled<Bits, Channels>(s, m, position, out, frames);
}

}  // namespace

void prepareResampling() {
    sincTable();
}

uint64_t stepFor(uint32_t rate) {
    return (uint64_t{rate} << 32) / kOutputRate;
}

Segment Segment::at(uint64_t frame, uint64_t totalFrames) const {
    Segment s = *this;
    s.start = frame;
    // Unmoved, it stays where it was put, also at the very end.
    if (!playing || frame <= start)
        return s;
    u128 p = position + u128(frame - start) * step;
    if (looping && totalFrames > 0) {
        p %= u128(totalFrames) << 32;
    } else if (p >= u128(last(totalFrames)) << 32) {
        s.playing = false;
        p = 0;
    }
    s.position = static_cast<uint64_t>(p);
    return s;
}

Gains gainsFor(int32_t volume, int32_t pan) {
    const auto gain = [](int32_t hundredthsDb) {
        return hundredthsDb <= -10000 ? 0.0f
                                      : static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
    };
    return {gain(volume - std::max(pan, 0)), gain(volume + std::min(pan, 0))};
}

void mixSegment(const Segment& segment, const SampleMemory& m, uint64_t frame, float* out,
                size_t count) {
    const Segment s = segment.at(frame, m.frames());
    if (!s.playing || !m.data || m.frames() == 0)
        return;
    const bool stereo = m.layout.channels == 2;
    if (m.layout.bitsPerSample == 16) {
        if (stereo)
            mixFormat<16, 2>(s, m, s.position, out, count);
        else
            mixFormat<16, 1>(s, m, s.position, out, count);
    } else {
        if (stereo)
            mixFormat<8, 2>(s, m, s.position, out, count);
        else
            mixFormat<8, 1>(s, m, s.position, out, count);
    }
}

}  // namespace mixer
