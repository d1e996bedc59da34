#pragma once

#include <unistd.h>

#include <utility>

// An open file descriptor, closed with its owner (which also drops any lock
// taken on it).
class OwnedFd {
public:
    explicit OwnedFd(int fd = -1) : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~OwnedFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Gives the descriptor up to a new owner: this one no longer closes it.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};
