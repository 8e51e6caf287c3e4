// The render slots and the grace-period wait of the mixer's read-copy-update.
#include "native/sonvare/core/RenderEpoch.h"

#include <array>
#include <chrono>
#include <thread>

namespace Sonvare::Native {

namespace {
std::array<RenderSlot, 64> slots;
} // namespace

RenderSlot* RenderEpoch::Acquire() {
    for (auto& slot : slots) {
        bool expected = false;
        if (slot.used_.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
            return &slot;
    }
    return nullptr;
}

void RenderEpoch::Release(RenderSlot* slot) {
    if (slot != nullptr)
        slot->used_.store(false, std::memory_order_release);
}

void RenderEpoch::Synchronize() {
    // The publisher's exchange and these loads are sequentially consistent: a pass that had not
    // entered when the exchange happened reads the new pointer.
    for (auto& slot : slots) {
        if (!slot.used_.load(std::memory_order_acquire))
            continue;
        const uint64_t seen = slot.counter_.load(std::memory_order_seq_cst);
        if ((seen & 1u) == 0)
            continue;
        // A pass is running: wait until that pass (not a later one) has ended.
        int spins = 0;
        while (slot.counter_.load(std::memory_order_seq_cst) == seen) {
            if (++spins < 64)
                std::this_thread::yield();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
}

} // namespace Sonvare::Native
