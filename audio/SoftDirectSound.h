#pragma once

// The device and buffer objects of the software mixer, behind the
// IDirectSound/IDirectSoundBuffer interfaces: the entry points that
// LoadDirectSoundLibrary() installs.

#include "audio/DSound.h"

namespace softds {

HRESULT create(const GUID* device, DirectSoundPtr* object, void* outer);
HRESULT enumerate(DirectSoundEnumerateCallback callback, void* context);

}  // namespace softds
