#pragma once

// Measures of how natural a sound is, as a careful listener judges it: its spectral shape, its
// drops and transients, the landmarks by which a loop gives itself away, startles, the share of
// time a layer sounds, the contours of its takes. All at 44100 Hz, full scale 1.0.

#include <cstddef>
#include <vector>

namespace listening {

inline constexpr int kRate = 44100;

using Signal = std::vector<float>;

// Levels in dB of the third-octave bands whose centres (1 kHz * 2^(k/3)) lie from `lowHz` to
// `highHz`, averaged over the whole signal.
std::vector<double> thirdOctaveLevels(const Signal& x, double lowHz, double highHz);

// RMS difference in dB of two band spectra, each first levelled to its own mean.
double shapeDistance(const std::vector<double>& a, const std::vector<double>& b);

// Fourth-order Butterworth band (`lowHz` 0: a low-pass; `highHz` 0: a high-pass).
Signal band(const Signal& x, double lowHz, double highHz);

double kurtosis(const Signal& x);

// Transients a second: 2 ms frames at least 8 dB over the median of the second around them,
// each run of such frames counted once; the signal loops.
double transientsPerSecond(const Signal& x);

// Per 0.25 s frame of a loop, its third-octave spectrum (100 Hz-16 kHz, nothing counted below
// 60 dB under its loudest band); then for each frame the
// distance to its nearest look-alike at least 3 s away round the loop. Reports the worst frame's
// distance as a multiple of the median frame's, and where it lies.
struct Landmark {
    double ratio = 0.0;
    double atSeconds = 0.0;
};
Landmark loopLandmark(const Signal& x);

// The longest stretch round a loop, in seconds, where the level (0.25 s frames) stays more than
// `belowDb` under its 95th percentile.
double longestTrough(const Signal& x, double belowDb);

// The largest fall of a loop's level in any third-octave band from 2 to 8 kHz that carries the
// chorus (within 20 dB of the loudest): from its power over 2 s to the loudest 0.25 s of the 2 s
// starting half a second later. A voice of the chorus that stops at once for seconds rather than
// fading out.
double hardestGap(const Signal& x);

// Level in dB (K-weighted power, LUFS scale) of successive blocks of `seconds` of a stereo sound.
std::vector<double> kWeightedBlocks(const Signal& left, const Signal& right, double seconds);

// Level in dB of the signal's power in successive blocks of `seconds`.
std::vector<double> blockLevels(const Signal& x, double seconds);

// The largest 400 ms level (as third-octave bands from `lowHz` up) of an event over the mean of
// its bed, in dB, band by band; the largest of them.
double highBandExcess(const Signal& event, const Signal& bed, double lowHz);

// The depth in dB of the quick flutter (20-100 Hz) of a sound's level: the median over its loud
// 50 ms stretches of the 90th over the 10th percentile of its 1 ms power.
double flutterDepth(const Signal& x);

// The steepest rise of a sound's 10 ms level in dB from one millisecond to the next, counted from
// 30 dB under its peak: a sound switched on (some 20 dB) rather than sounding.
double steepestOnset(const Signal& x);

// The track of a sound's spectral centre of gravity (200 Hz-16 kHz) in semitones, over the frames
// within 25 dB of its loudest, set on 20 points of its own length.
std::vector<double> contour(const Signal& x);
double contourDistance(const std::vector<double>& a, const std::vector<double>& b);

// Heart beats in a loop: maxima of the 20 ms level at least 0.45 s apart that stand 10 dB over
// the quietest tenth of the loop.
int beats(const Signal& x);

double powerDb(const Signal& x);

}  // namespace listening
