// Stored wave data on arbitrary bytes, through TWave: errors are reported as
// exceptions, never as crashes, and what loads is written back unchanged.
#include <QDataStream>
#include <QIODevice>

#include <cstddef>
#include <cstdint>

#include "audio/Wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TWave wave;
    try {
        QDataStream in(input);
        wave.ReadWaveData(in);
    } catch (const Exception&) {
        return 0;
    }
    QByteArray stored;
    QDataStream out(&stored, QIODevice::WriteOnly);
    wave.WriteWaveData(out);
    if (!input.startsWith(stored))
        __builtin_trap();
    // Every take lies inside the sample range; only an empty range has an empty take.
    for (size_t i = 0; i < wave.TakeCount(); ++i) {
        const TWave::Take take = wave.TakeAt(i);
        if ((take.bytes == 0 && wave.WaveSize() != 0) ||
            take.offset + uint64_t{take.bytes} > wave.WaveSize())
            __builtin_trap();
    }
    return 0;
}
