// The process-wide table of shared images and their use counts.
#include "src/Corvik/Images/VeximgManager.h"

#include <stdexcept>

namespace Corvik::Images {

// Taken inside the manager's mutex_ when the manager changes or reads a count, so code holding
// lock_ must not call into the manager.
std::mutex VeximgResourceEntry::lock_;

std::int32_t VeximgResourceEntry::UsageCount() const {
    std::lock_guard lock(lock_);
    return usageCount_;
}

std::int32_t VeximgResourceEntry::UsageIncrease(std::int32_t count) {
    std::lock_guard lock(lock_);
    usageCount_ += count;
    return usageCount_;
}

std::int32_t VeximgResourceEntry::UsageDecrease(std::int32_t count) {
    std::lock_guard lock(lock_);
    // Tested before subtracting, so taking 2 from a count of 1 throws and leaves it at 1.
    if (count > usageCount_) {
        throw std::invalid_argument(
            "attempt to decrease usage count exceeding the current usage count (Parameter 'count')");
    }
    usageCount_ -= count;
    return usageCount_;
}

void VeximgResourceEntry::Dispose() {
    image_->ReleaseResource();
}

std::shared_ptr<Veximg> VeximgManager::RegisterAndGet(const std::string& key, const Factory& factory) {
    std::lock_guard lock(mutex_);
    auto found = resources_.find(key);
    if (found == resources_.end()) {
        // The factory runs under mutex_, which isn't recursive, so it must not call back into the
        // manager. It finishes before the table is touched. A new entry starts at 0 and the
        // increase below makes it 1.
        auto entry = std::make_unique<VeximgResourceEntry>(factory());
        found = resources_.emplace(key, std::move(entry)).first;
    }
    found->second->UsageIncrease(1);
    return found->second->Image();
}

void VeximgManager::Unregister(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto found = resources_.find(std::string(key));
    if (found != resources_.end()) {
        Release(found);
    }
}

void VeximgManager::Unregister(std::string_view key, const Veximg& image) {
    std::lock_guard lock(mutex_);
    const auto found = resources_.find(std::string(key));
    // If image A was released and B now holds its key, a late Dispose of A finds B, fails this
    // comparison and leaves B's count alone.
    if (found != resources_.end() && found->second->Image().get() == &image) {
        Release(found);
    }
}

// The caller must hold mutex_ and pass a valid iterator, which is no longer usable once the last
// use is gone.
void VeximgManager::Release(
    std::unordered_map<std::string, std::unique_ptr<VeximgResourceEntry>>::iterator found) {
    if (found->second->UsageDecrease(1) == 0) {
        // Moved out first because erase would destroy the entry before its image could be
        // released.
        auto entry = std::move(found->second);
        resources_.erase(found);
        entry->Dispose();
    }
}

std::map<std::string, std::int32_t> VeximgManager::GetStatistic() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::int32_t> statistic;
    for (const auto& [name, entry] : resources_) {
        statistic.emplace(name, entry->UsageCount());
    }
    return statistic;
}

} // namespace Corvik::Images
