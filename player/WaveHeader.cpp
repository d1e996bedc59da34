#include "player/WaveHeader.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <span>

#include "core/Exception.h"
#include "core/OwnedFd.h"
#include "player/HeaderFiller.h"
#include "player/WritePlace.h"

namespace {

using Tags = std::array<std::uint8_t, 15>;

constexpr Tags StandardTags = {'R', 'I', 'F', 'F', 'W', 'A', 'V', 'E',
                               'f', 'm', 't', 'd', 'a', 't', 'a'};

// A regular file that may be written: a file without any write permission
// bit counts as write-protected, also for a user whom the system would let
// write anyway.
bool writableFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

void writeTags(const QString& path, const QString& folder, const Tags& tags) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device or a pipe can act or wait.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || !writableFile(before)) {
        throw cannotOpenFile(path);
    }
    const OwnedFd file(::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || st.st_ino != before.st_ino ||
        st.st_dev != before.st_dev || !writableFile(st) ||
        !mayWriteThrough(folder, path, st.st_uid) || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        throw cannotOpenFile(path);
    }
    const std::span<const std::uint8_t> all(tags);
    // The number of bytes written is not looked at, as a short file takes what fits.
    [[maybe_unused]] ssize_t n = ::pwrite(file.get(), all.subspan(0, 4).data(), 4, 0);
    n = ::pwrite(file.get(), all.subspan(4, 7).data(), 7, 8);
    n = ::pwrite(file.get(), all.subspan(11, 4).data(), 4, 36);
}

}  // namespace

void restoreWaveHeader(const QString& path, const QString& folder) {
    writeTags(path, folder, StandardTags);
}

void scrambleWaveHeader(const QString& path, const QString& folder) {
    writeTags(path, folder, HeaderFiller);
}
