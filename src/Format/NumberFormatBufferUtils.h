// Format::NumberFormatBufferUtils: decimal texts of integers in pooled buffers, for labels that
// change every frame (combo, hit points) without allocating.
#pragma once

#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>

namespace Format {

// Pools of fixed-length character buffers, one pool per text length 1..22; a pool never moves
// the buffers it holds, so a text handed out stays where it is while the pool grows. A buffer handed out
// stays untouched until the next Tick, so every text formatted within one frame has its own.
// Main thread only: nothing here takes a lock.
class NumberFormatBufferUtils {
public:
    // One pooled buffer: Array holds exactly one text length's characters.
    struct CharBuffer {
        std::string Array;
        bool Used = false;
    };

    static constexpr int PoolCount = 22;
    static constexpr int InitialBuffers = 20;

    // Fills the pools (20 buffers each) and creates the hidden, persistent
    // "[Number Format Buffer Ticker]" object that calls Tick every frame. Once per process;
    // later calls do nothing.
    static void Initialize();
    // Clears the hand-out marks of the current frame.
    static void Tick();
    // The decimal text of number ("-" and digits) in a buffer of the pool of its length; valid
    // until the buffer is handed out again after a later Tick. A pool whose buffers are all in use
    // grows by one buffer and keeps it. The smallest 64-bit value is written like any other.
    static const std::string& ToString0GCTemp(std::int32_t number);
    static const std::string& ToString0GCTemp(std::int64_t number);

    // The pool of texts of length (1..22); for tests and diagnostics.
    static const std::deque<CharBuffer>& Pool(int length);

private:
    static std::array<std::deque<CharBuffer>, PoolCount>& Buffers();
};

// Calls NumberFormatBufferUtils::Tick once each frame.
class NumberFormatBufferTicker : public Engine::Behaviour {
protected:
    void Update() override;
};

} // namespace Format
