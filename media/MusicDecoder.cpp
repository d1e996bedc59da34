#include "media/MusicDecoder.h"

#include "media/MediaError.h"
#include "media/MidiDecoder.h"
#include "media/SndFileDecoder.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::unique_ptr<MusicDecoder> openMusicDecoder(const QString& path, const QString& soundFont) {
    // Opened without blocking: a FIFO put in a piece's place would otherwise
    // hold the caller until something writes to it.
    OwnedFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            throw cannotPlay(path,
                             QCoreApplication::translate("MediaError", "the file does not exist"));
        }
        throw cannotPlay(path,
                         QCoreApplication::translate("MediaError", "the file cannot be read (%1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        throw cannotPlay(path, QCoreApplication::translate("MediaError", "it is a folder"));
    }
    if (!S_ISREG(st.st_mode)) {
        throw cannotPlay(path,
                         QCoreApplication::translate("MediaError", "it is not a regular file"));
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    char magic[4] = {};
    if (::pread(fd.get(), magic, sizeof magic, 0) == sizeof magic &&
        std::memcmp(magic, "MThd", sizeof magic) == 0) {
        QFile file;
        if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            throw cannotPlay(
                path, QCoreApplication::translate("MediaError", "the file cannot be read (%1)")
                          .arg(file.errorString()));
        }
        return openMidiDecoder(path, file.readAll(), soundFont);
    }
    return openSndFileDecoder(path, std::move(fd));
}
