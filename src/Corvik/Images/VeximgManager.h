// Corvik::Images::VeximgManager and VeximgResourceEntry: the shared images by name, with use counts.
#pragma once

#include "src/Common/Infrastructures/Singleton.h"
#include "src/Corvik/Images/Veximg.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvik::Images {

// One shared image and how many holders use it.
class VeximgResourceEntry {
public:
    explicit VeximgResourceEntry(std::shared_ptr<Veximg> image) : image_(std::move(image)) {}

    const std::shared_ptr<Veximg>& Image() const { return image_; }
    std::int32_t UsageCount() const;
    // Both return the new count. Decreasing by more than the count throws std::invalid_argument
    // "attempt to decrease usage count exceeding the current usage count" and changes nothing.
    std::int32_t UsageIncrease(std::int32_t count);
    std::int32_t UsageDecrease(std::int32_t count);
    // Releases the image.
    void Dispose();

private:
    // One lock for the counts of every entry.
    static std::mutex lock_;
    std::shared_ptr<Veximg> image_;
    std::int32_t usageCount_ = 0;
};

// The shared images by name. Registering, unregistering and statistics take one lock, so an
// image is never handed out while its last use is being released and a factory never runs
// twice for one name.
class VeximgManager : public Common::Infrastructures::Singleton<VeximgManager> {
public:
    using Factory = std::function<std::shared_ptr<Veximg>()>;

    // The image of key with one use more; factory makes it when none is alive. A factory that
    // throws registers nothing.
    std::shared_ptr<Veximg> RegisterAndGet(const std::string& key, const Factory& factory);
    // One use less of key's image; the last use releases it. An unknown key does nothing.
    void Unregister(std::string_view key);
    // As Unregister, only when key still names this very image.
    void Unregister(std::string_view key, const Veximg& image);
    // Name to use count, taken at one moment.
    std::map<std::string, std::int32_t> GetStatistic() const;

private:
    friend class Common::Infrastructures::Singleton<VeximgManager>;
    VeximgManager() = default;
    void Release(std::unordered_map<std::string, std::unique_ptr<VeximgResourceEntry>>::iterator found);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<VeximgResourceEntry>> resources_;
};

} // namespace Corvik::Images
