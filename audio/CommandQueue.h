#pragma once

// A bounded queue from one producer at a time to one consumer, without locks:
// the producers serialise among themselves, the consumer never waits.
//
// Its slots are left as they are until first used: a queue in memory not yet
// touched (a static one, or one on fresh pages) costs nothing before then.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T, size_t Capacity>
class CommandQueue {
    static_assert(std::is_trivially_copyable_v<T>, "items are copied as bytes");

public:
    // False when full.
    bool push(const T& item) {
        const uint64_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) >= Capacity)
            return false;
        std::memcpy(slots_[tail % Capacity].bytes, &item, sizeof(T));
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    bool pop(T& item) {
        const uint64_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire))
            return false;
        std::memcpy(&item, slots_[head % Capacity].bytes, sizeof(T));
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };
    std::array<Slot, Capacity> slots_;
    std::atomic<uint64_t> head_{0};
    std::atomic<uint64_t> tail_{0};
};
