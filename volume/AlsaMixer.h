#pragma once

#include <memory>

#include "volume/MixerDevice.h"

namespace volume {

// The playback element of the ALSA simple mixer on control device "default":
// "Master", or else the first playback element that has a volume. Null when
// the library is not loaded or there is no such mixer or element.
std::unique_ptr<MixerDevice> openAlsaMixer(const char* device = "default");

}  // namespace volume
