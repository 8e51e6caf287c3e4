// Anomalies::Filters::FilterManager: the screen-filter pipeline of the play camera: the filters
// prepared in this play, their per-frame update on the song clock with the song's amplitude, and
// the render chain that draws the active custom filters over the camera's image.
#pragma once

#include "engine/render/PostProcessing.h"
#include "src/Anomalies/Filters/BaseFilter.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Anomalies::Filters {

// Makes a new filter of one class (FilterBridge names them); a factory that makes none stands for
// a type that is not a filter.
using FilterFactory = std::function<std::unique_ptr<BaseFilter>()>;

// A component on the play camera (an image effect of order 0, so the post-processing stack grades
// what the filters made). Everything runs on the main thread.
class FilterManager final : public Engine::ImageEffect {
public:
    // Most custom filters drawn in one frame; further ones (in priority order) are left out and
    // logged once.
    static constexpr int MaxDrawnFilters = 256;

    FilterManager();
    ~FilterManager() override;

    // The manager of the current play scene (set when it wakes), or null.
    static FilterManager* Instance() { return instance_; }
    // The song's amplitude at the current position (first channel's sample × 2), written by the
    // frame update; 0 when no decoded song is available.
    static inline float soundData = 0;
    // Uniform random numbers in [0, 1] for random controls (tests may replace it).
    static std::function<float()> RandomSource;
    static float Random();

    // Filters are neither updated nor drawn (the image passes through); providers set and clear it.
    bool Disabled = false;
    // Every filter prepared in this play by name, active or not (owned).
    std::map<std::string, std::unique_ptr<BaseFilter>> Filters;
    // In the order started.
    std::vector<BaseFilter*> ActiveFilters;
    // Sorted by Priority, lowest first.
    std::vector<CustomFilter*> ActiveCustomFilters;

    // The decoded song the amplitude is read from: its first channel and its length in seconds on
    // the song clock (set by the play scene; empty: amplitude 0).
    std::function<std::span<const float>()> SongSamples;
    std::function<float()> SongLength;

    // Makes a filter, initialises it with resources, stores its window (chart seconds + the audio
    // offset), registers it under name and starts it. A factory that makes nothing throws
    // std::invalid_argument("Filter type is not a BaseFilter"); a name already registered throws
    // std::invalid_argument before anything is made.
    BaseFilter* PrepareFilter(const FilterFactory& type, const std::string& name, const AnomalyResources& resources,
                              float startTime, float endTime);
    template <typename T>
    static T* PrepareFilter(const std::string& name, const AnomalyResources& resources, float startTime,
                            float endTime);
    // The same controls, in order, on the named value of every filter.
    template <typename T>
    static void AddValueControls(const std::vector<T*>& filters, std::string_view name,
                                 const std::vector<std::shared_ptr<ValueControl>>& valueControls);
    // Appends the registered filter to the active lists (custom filters re-sorted by priority); an
    // unknown name throws std::out_of_range.
    void StartFilter(const std::string& name);
    void StopFilter(const std::string& name);
    // Forgets every filter without disposing (the anomaly engine's reset before a provider runs),
    // and clears Disabled.
    void ResetPipeline();
    // Makes every control of every active filter active again (a retry).
    void RearmValueControls();

    // One frame: amplitude, then every active filter inside its window is updated.
    void FrameUpdate(float songTime, float deltaTime);
    // The amplitude rule: index = truncate(time / length × n) clamped to 0..n−1, sample × 2; 0 for
    // no samples or a length that is not positive and finite.
    static float Amplitude(std::span<const float> samples, float time, float length);
    // The custom filters the render chain draws at songTime, in order (at most MaxDrawnFilters).
    std::span<const int> DrawnFilters(float songTime);

    bool WantsImage() override;
    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline FilterManager* instance_ = nullptr;
    std::array<int, MaxDrawnFilters> activeFilterIndex_{};
    int drawn_ = 0;
    bool overflowLogged_ = false;
};

template <typename T>
T* FilterManager::PrepareFilter(const std::string& name, const AnomalyResources& resources, float startTime,
                                float endTime) {
    if (instance_ == nullptr) {
        throw std::logic_error("no filter manager in this scene");
    }
    BaseFilter* filter = instance_->PrepareFilter([] { return std::make_unique<T>(); }, name, resources,
                                                  startTime, endTime);
    if (filter == nullptr) {
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(filter);
    if (typed == nullptr) {
        throw std::bad_cast();
    }
    return typed;
}

template <typename T>
void FilterManager::AddValueControls(const std::vector<T*>& filters, std::string_view name,
                                     const std::vector<std::shared_ptr<ValueControl>>& valueControls) {
    for (T* filter : filters) {
        for (const auto& control : valueControls) {
            filter->AddValueControl(name, control);
        }
    }
}

} // namespace Anomalies::Filters
