// Corvik::Beatmaps::BeatmapService: the process-wide registration of the chart parser's callbacks.
#pragma once

#include "src/Common/Infrastructures/Singleton.h"
#include "src/Corvik/Beatmaps/BeatmapContext.h"

#include <atomic>
#include <memory>

namespace Corvik::Beatmaps {

// Registers the ten parser callbacks with libCorvik once, when first used, and makes parse
// contexts. Registration is never undone.
class BeatmapService : public Common::Infrastructures::Singleton<BeatmapService> {
public:
    bool Initialized() const { return initialized_.load(std::memory_order_acquire); }
    void SetInitialized(bool initialized) { initialized_.store(initialized, std::memory_order_release); }
    // Throws BeatmapException "Beatmap Service is not working" until the callbacks are registered.
    void Guard() const;
    // A new parse context, after Guard().
    std::unique_ptr<BeatmapContext> CreateBeatmapContext();

private:
    friend class Common::Infrastructures::Singleton<BeatmapService>;
    // Registers options 0, 1, 2, 4, 3, 5, 6, 7, 8, 9 in this order; their statuses are ignored.
    BeatmapService();

    std::atomic<bool> initialized_{false};
};

} // namespace Corvik::Beatmaps
