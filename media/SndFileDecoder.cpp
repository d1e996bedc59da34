#include "media/SndFileDecoder.h"

#include "media/MediaError.h"
#include "media/SndFileLibrary.h"
#include "media/StereoResampler.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

class SndFileDecoder final : public MusicDecoder {
public:
    SndFileDecoder(const sndfile::Api& sf, SNDFILE* file, const SF_INFO& info)
        : sf_(sf), file_(file, sf.sf_close), info_(info) {
        if (info_.samplerate != kRate) {
            resampler_.emplace(info_.samplerate,
                               [this](float* out, size_t count) { return readNative(out, count); });
        }
    }
    size_t read(float* frames, size_t count) override {
        return resampler_ ? resampler_->read(frames, count) : readNative(frames, count);
    }

    int64_t lengthMs() const override {
        return info_.samplerate > 0 ? int64_t(info_.frames) * 1000 / info_.samplerate : 0;
    }

private:
    // Stereo at the file's own rate: mono is doubled, further channels are
    // dropped (the first two are front left and right).
    size_t readNative(float* out, size_t count) {
        const size_t channels = size_t(info_.channels);
        if (channels == 2) {
            return size_t(
                std::max<sf_count_t>(0, sf_.sf_readf_float(file_.get(), out, sf_count_t(count))));
        }
        scratch_.resize(count * channels);
        const sf_count_t got = std::max<sf_count_t>(
            0, sf_.sf_readf_float(file_.get(), scratch_.data(), sf_count_t(count)));
        for (sf_count_t i = 0; i < got; ++i) {
            const float* in = &scratch_[size_t(i) * channels];
            out[2 * i] = in[0];
            out[2 * i + 1] = channels == 1 ? in[0] : in[1];
        }
        return size_t(got);
    }

    const sndfile::Api& sf_;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file_;  // its close closes the file
    SF_INFO info_;
    std::vector<float> scratch_;
    std::optional<StereoResampler> resampler_;
};

// The library's sentences end in a full stop, which the message's own would double.
QString libraryError(const sndfile::Api& sf) {
    QString text = QString::fromUtf8(sf.sf_strerror(nullptr)).trimmed();
    while (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

}  // namespace

std::unique_ptr<MusicDecoder> openSndFileDecoder(const QString& path, OwnedFd fd) {
    const sndfile::Api* const sf = sndfile::api();
    if (!sf) {
        throw cannotPlay(path, QCoreApplication::translate(
                                   "MediaError", "the sound file library %1 cannot be loaded")
                                   .arg(QLatin1StringView(sndfile::Soname)));
    }
    SF_INFO info{};
    // The library owns the descriptor from here on: it closes it itself when
    // it cannot open the file, whatever it is asked (libsndfile 1.2), and a
    // second close here could hit a descriptor another thread has opened since.
    SNDFILE* file = sf->sf_open_fd(fd.release(), SFM_READ, &info, SF_TRUE);
    if (!file) {
        throw cannotPlay(path, QCoreApplication::translate(
                                   "MediaError", "not a sound file that can be played (%1)")
                                   .arg(libraryError(*sf)));
    }
    if (info.channels < 1 || info.samplerate < 1) {
        sf->sf_close(file);
        throw cannotPlay(path,
                         QCoreApplication::translate("MediaError", "the file holds no sound"));
    }
    // Scaled float reads keep integer formats at full scale 1.0.
    sf->sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    try {
        return std::make_unique<SndFileDecoder>(*sf, file, info);
    } catch (const std::runtime_error& e) {
        throw cannotPlay(
            path, QCoreApplication::translate("MediaError",
                                              "its sample rate of %1 Hz cannot be converted (%2)")
                      .arg(info.samplerate)
                      .arg(QString::fromUtf8(e.what())));
    }
}
