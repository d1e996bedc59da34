#pragma once

// One object at a time handed from one thread to another through an atomic
// pointer: neither side ever waits for the other.

#include <atomic>
#include <memory>

template <typename T>
class HandOver {
public:
    HandOver() = default;
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;
    ~HandOver() { take(); }

    // Returns what the slot held before, if the other side had not taken it.
    std::unique_ptr<T> put(std::unique_ptr<T> value) {
        return std::unique_ptr<T>(slot_.exchange(value.release(), std::memory_order_acq_rel));
    }
    std::unique_ptr<T> take() {
        return std::unique_ptr<T>(slot_.exchange(nullptr, std::memory_order_acq_rel));
    }

private:
    std::atomic<T*> slot_{nullptr};
};
