// Sonvare::Native::RenderEpoch: lets control threads retire what the audio threads may still read.
#pragma once

#include <atomic>
#include <cstdint>

namespace Sonvare::Native {

// One render context (the audio thread of one device): its counter is odd while a render pass runs.
class RenderSlot {
public:
    // Marks the start and the end of one render pass; wait-free, for the audio thread.
    void Enter() { counter_.fetch_add(1, std::memory_order_seq_cst); }
    void Exit() { counter_.fetch_add(1, std::memory_order_seq_cst); }

private:
    friend class RenderEpoch;
    std::atomic<uint64_t> counter_{0};
    std::atomic<bool> used_{false};
};

// Read-copy-update for the mixer: a control thread publishes a new pointer (seq_cst), calls
// Synchronize(), and may then free what the old pointer pointed at, because every render pass that
// could have read the old pointer has ended. Audio threads never wait or allocate here.
class RenderEpoch {
public:
    // A free slot for a new render context (control thread); null when all 64 are taken.
    static RenderSlot* Acquire();
    static void Release(RenderSlot* slot);
    // Waits until every render pass running at the call has ended (at most one device block).
    static void Synchronize();
};

} // namespace Sonvare::Native
