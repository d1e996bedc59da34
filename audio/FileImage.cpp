#include "audio/FileImage.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "audio/ImageBlock.h"
#include "core/Exception.h"
#include "core/OwnedFd.h"

namespace {

struct BlockImage {
    ImageBlockPtr block;
    QByteArray bytes;
};

// Reads up to `size` bytes; returns how many there were.
size_t readUpTo(int fd, char* into, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, into + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return done;
}

}  // namespace

std::shared_ptr<const QByteArray> readFileImage(const QString& path) {
    // Opened without waiting: a pipe in a file's place would hold the open
    // until something wrote to it.
    const OwnedFd file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > MaxFileImageSize) {
        throw cannotOpenFile(path);
    }
    const auto size = static_cast<size_t>(st.st_size);
    if (size == 0) {
        return std::make_shared<const QByteArray>();
    }
    auto image = std::make_shared<BlockImage>();
    image->block = takeImageBlock(size);
    const size_t got = readUpTo(file.get(), image->block->data(), size);
    image->bytes = QByteArray::fromRawData(image->block->data(), static_cast<qsizetype>(got));
    return {image, &image->bytes};
}
