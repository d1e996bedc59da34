// The music decoder on arbitrary bytes in a file: a file it cannot play is
// refused with its message, and a piece it opens decodes to whole frames,
// never more than asked for, with a length that is not negative. MIDI data
// goes as far as the SoundFont, which is left out here (its own target
// covers the MIDI length).
#include <QString>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/MediaError.h"
#include "media/MusicDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = ::memfd_create("piece", MFD_CLOEXEC);
    static const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        __builtin_trap();
    try {
        const auto decoder = openMusicDecoder(path, QStringLiteral("/nonexistent/gm.sf2"));
        if (decoder->lengthMs() < 0)
            __builtin_trap();
        constexpr size_t kChunk = 4096;
        std::vector<float> frames(2 * kChunk);
        // A bounded look: a small file can claim hours of sound.
        for (int i = 0; i < 16; ++i) {
            const size_t got = decoder->read(frames.data(), kChunk);
            if (got > kChunk)
                __builtin_trap();
            if (got < kChunk)
                break;
        }
    } catch (const EMCIDeviceError&) {
    }
    return 0;
}
