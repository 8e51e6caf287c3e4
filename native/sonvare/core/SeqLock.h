// Sonvare::Native::SeqLock: a small record written by one side and read whole by the other, lock-free.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Sonvare::Native {

// A trivially copyable T behind a sequence counter. Writers must be serialised by their owner (one
// writing thread, or a control-side mutex); readers never block the writer and retry while a write is
// in progress. The words are atomics, so torn reads are detected, never undefined.
template <typename T> class SeqLock {
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr std::size_t Words = (sizeof(T) + sizeof(uint64_t) - 1) / sizeof(uint64_t);

public:
    SeqLock() { Store(T{}); }
    explicit SeqLock(const T& value) { Store(value); }

    void Store(const T& value) {
        std::array<uint64_t, Words> words{};
        std::memcpy(words.data(), &value, sizeof(T));
        const uint64_t seq = sequence_.load(std::memory_order_relaxed);
        sequence_.store(seq + 1, std::memory_order_relaxed);
        // Release stores keep the odd sequence ahead of the words, without a fence.
        for (std::size_t i = 0; i < Words; ++i)
            words_[i].store(words[i], std::memory_order_release);
        sequence_.store(seq + 2, std::memory_order_release);
    }

    T Load() const {
        std::array<uint64_t, Words> words{};
        for (;;) {
            const uint64_t before = sequence_.load(std::memory_order_acquire);
            if ((before & 1u) != 0)
                continue;
            // Acquire loads keep the second sequence read after the words.
            for (std::size_t i = 0; i < Words; ++i)
                words[i] = words_[i].load(std::memory_order_acquire);
            if (sequence_.load(std::memory_order_relaxed) == before)
                break;
        }
        T value;
        std::memcpy(static_cast<void*>(&value), words.data(), sizeof(T));
        return value;
    }

    // One bounded read for the audio thread: false (value untouched) when a write kept the record busy
    // for every attempt, so a writer preempted mid-write never stalls the reader.
    bool TryLoad(T& value, int attempts = 64) const {
        std::array<uint64_t, Words> words{};
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const uint64_t before = sequence_.load(std::memory_order_acquire);
            if ((before & 1u) != 0)
                continue;
            for (std::size_t i = 0; i < Words; ++i)
                words[i] = words_[i].load(std::memory_order_acquire);
            if (sequence_.load(std::memory_order_relaxed) == before) {
                std::memcpy(static_cast<void*>(&value), words.data(), sizeof(T));
                return true;
            }
        }
        return false;
    }

    // Changes on every Store; lets a reader skip an unchanged record.
    uint64_t Version() const { return sequence_.load(std::memory_order_acquire); }

private:
    std::atomic<uint64_t> sequence_{0};
    std::array<std::atomic<uint64_t>, Words> words_{};
};

} // namespace Sonvare::Native
