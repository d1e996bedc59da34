#include "audio/ImageBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// From here on an image lies in huge pages, which leave less than half of
// the last one unused.
constexpr size_t kHugeFrom = kHugePage / 2;
constexpr size_t kSpareBytes = size_t{16} << 20;

size_t pageSize() {
    static const auto size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

size_t roundUp(size_t size, size_t unit) {
    return (size + unit - 1) / unit * unit;
}

size_t lengthFor(size_t size) {
    return size >= kHugeFrom ? roundUp(size, kHugePage)
                             : roundUp(std::max<size_t>(size, 1), pageSize());
}

class Spares {
public:
    ImageBlockPtr take(size_t size) {
        const size_t wanted = lengthFor(size);
        std::unique_ptr<ImageBlock> block;
        {
            const std::lock_guard guard(mutex_);
            // The smallest that fits, and not one twice the size, which a
            // bigger image may need next.
            auto best = spares_.end();
            for (auto it = spares_.begin(); it != spares_.end(); ++it) {
                const size_t length = (*it)->length();
                if (length >= wanted && length <= 2 * wanted &&
                    (best == spares_.end() || length < (*best)->length()))
                    best = it;
            }
            if (best != spares_.end()) {
                block = std::move(*best);
                spares_.erase(best);
                bytes_ -= block->length();
            }
        }
        if (!block)
            block = std::make_unique<ImageBlock>(size);
        return ImageBlockPtr(block.release());
    }

    // The oldest spares go first.
    void give(std::unique_ptr<ImageBlock> block) {
        std::vector<std::unique_ptr<ImageBlock>> dropped;
        const std::lock_guard guard(mutex_);
        bytes_ += block->length();
        spares_.push_back(std::move(block));
        while (bytes_ > kSpareBytes) {
            bytes_ -= spares_.front()->length();
            dropped.push_back(std::move(spares_.front()));
            spares_.erase(spares_.begin());
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<ImageBlock>> spares_;
    size_t bytes_ = 0;
};

// Never destroyed: images can outlive every other static object.
Spares& spares() {
    static auto* const spares = new Spares;
    return *spares;
}

}  // namespace

ImageBlock::ImageBlock(size_t size) : length_(lengthFor(size)) {
    const bool huge = size >= kHugeFrom;
    // Huge pages want an aligned start: one huge page more is mapped and cut away.
    const size_t mapped = huge ? length_ + kHugePage : length_;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    auto* const begin = static_cast<char*>(raw);
    data_ = begin;
    if (huge) {
        const auto at = reinterpret_cast<uintptr_t>(begin);
        data_ = begin + (roundUp(at, kHugePage) - at);
        if (data_ > begin)
            ::munmap(begin, static_cast<size_t>(data_ - begin));
        char* const end = data_ + length_;
        if (end < begin + mapped)
            ::munmap(end, static_cast<size_t>(begin + mapped - end));
        // Where the system gives no huge pages, this is ordinary memory.
        ::madvise(data_, length_, MADV_HUGEPAGE);
    }
}

ImageBlock::~ImageBlock() {
    ::munmap(data_, length_);
}

void ImageBlockReturn::operator()(ImageBlock* block) const {
    spares().give(std::unique_ptr<ImageBlock>(block));
}

ImageBlockPtr takeImageBlock(size_t size) {
    return spares().take(size);
}
