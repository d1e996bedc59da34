#include "media/StereoResampler.h"

#include "media/MusicDecoder.h"

#include <samplerate.h>

#include <stdexcept>

namespace {
constexpr size_t kInputFrames = 2048;
}

StereoResampler::StereoResampler(int fromRate, Source source)
    : source_(std::move(source)),
      input_(kInputFrames * 2),
      ratio_(double(MusicDecoder::kRate) / fromRate) {
    int error = 0;
    // The fastest sinc converter is transparent for music and keeps the
    // decoder thread cheap.
    state_ = src_callback_new(&StereoResampler::supply, SRC_SINC_FASTEST, 2, &error, this);
    if (!state_) {
        throw std::runtime_error(src_strerror(error));
    }
}

StereoResampler::~StereoResampler() {
    src_delete(state_);
}

size_t StereoResampler::read(float* frames, size_t count) {
    const long got = src_callback_read(state_, ratio_, long(count), frames);
    return got > 0 ? size_t(got) : 0;
}

long StereoResampler::supply(void* self, float** data) {
    auto* r = static_cast<StereoResampler*>(self);
    *data = r->input_.data();
    return long(r->source_(r->input_.data(), kInputFrames));
}
