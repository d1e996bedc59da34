#pragma once

#include <cstddef>
#include <memory>

// Memory for a sound image read from a file: whole pages of its own (huge
// pages from 1 MiB on, which a few page faults fill instead of thousands).
// A block let go of is kept as a spare, up to 16 MiB of them, and the next
// image of about its size is read into it: a scene switch then reads its
// sounds into memory that is already there instead of having the system find,
// clear and map new memory, which costs far more than the reading itself.
class ImageBlock {
public:
    explicit ImageBlock(size_t size);
    ImageBlock(const ImageBlock&) = delete;
    ImageBlock& operator=(const ImageBlock&) = delete;
    ~ImageBlock();

    char* data() const { return data_; }
    size_t length() const { return length_; }

private:
    size_t length_;
    char* data_ = nullptr;
};

// Hands the block back as a spare.
struct ImageBlockReturn {
    void operator()(ImageBlock* block) const;
};
using ImageBlockPtr = std::unique_ptr<ImageBlock, ImageBlockReturn>;

// At least `size` bytes: a spare block that fits, else a new one. Throws
// std::bad_alloc when the system has no memory to give.
ImageBlockPtr takeImageBlock(size_t size);
