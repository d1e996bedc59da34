#pragma once

// Loudness after ITU-R BS.1770: K-weighting, momentary loudness over 400 ms
// windows every 100 ms, and integrated loudness with the absolute (-70 LUFS)
// and relative (-10 LU) gates; sample peaks beside it.

#include <cstddef>
#include <vector>

namespace loudness {

// Sound as the listener gets it: one sample vector per channel (left, right),
// full scale 1.0, all channels of one length.
using Channels = std::vector<std::vector<float>>;

struct Measure {
    std::vector<double> momentary;  // LUFS of each 400 ms window, 100 ms apart
    double integrated = -200.0;     // LUFS; -200 for silence
    double peak = 0.0;              // highest sample magnitude of any channel

    double loudestMomentary() const;
    double medianMomentary() const;
};

// `looped`: the sound repeats, so the windows that cross its end wrap to its
// start (a loop's join is measured as it is heard). Otherwise the sound is
// taken to be surrounded by silence, and windows reach 300 ms beyond each end,
// so a short sound is measured at its loudest placement.
Measure measure(const Channels& channels, int rate, bool looped);

double gainToDb(double gain);

// The K-weighting filter of the recommendation (a head shelf, then a
// high-pass) for one channel at any sample rate.
class KWeighting {
public:
    explicit KWeighting(int rate);
    double operator()(double x);

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double z1 = 0.0, z2 = 0.0;
        double operator()(double x);
    };
    static Biquad headShelf(int rate);
    static Biquad rlbHighpass(int rate);

    Biquad shelf_;
    Biquad highpass_;
};

}  // namespace loudness
