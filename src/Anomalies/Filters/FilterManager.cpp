// The screen-filter pipeline: registry, frame update with the song's amplitude, render chain.
#include "src/Anomalies/Filters/FilterManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace Anomalies::Filters {

std::function<float()> FilterManager::RandomSource;

// Draws from RandomSource when one is set, which makes the jitter in ShaderValue repeatable;
// otherwise from a generator seeded once, on the first call that needs it. The built-in range
// includes 0 but not 1.
float FilterManager::Random() {
    if (RandomSource) {
        return RandomSource();
    }
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine);
}

FilterManager::FilterManager() = default;
FilterManager::~FilterManager() {
    // Another manager may have woken since and taken instance_; without this test, the old one
    // going away would unregister its successor.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void FilterManager::Awake() { instance_ = this; }

void FilterManager::OnDestroy() {
    // Walks the map and not ActiveFilters, so stopped filters are disposed too.
    for (auto& [name, filter] : Filters) {
        filter->Dispose();
    }
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

BaseFilter* FilterManager::PrepareFilter(const FilterFactory& type, const std::string& name,
                                         const AnomalyResources& resources, float startTime, float endTime) {
    // The name is checked first, so a duplicate makes nothing (no shader loaded, no volume added).
    if (Filters.contains(name)) {
        throw std::invalid_argument("a filter named " + name + " is already registered");
    }
    std::unique_ptr<BaseFilter> filter = type ? type() : nullptr;
    if (!filter) {
        throw std::invalid_argument("Filter type is not a BaseFilter");
    }
    // Runs before registration: if it throws, the unique_ptr frees the filter and the name stays
    // available.
    filter->Initialize(resources);
    // ValueControl adds the same offset to its own times, so windows and controls share the song
    // clock. With a Delay of 0.5, a chart start of 10 is stored as 10.5.
    filter->startTime = startTime + Charts::BeatmapLoader::Delay;
    filter->endTime = endTime + Charts::BeatmapLoader::Delay;
    BaseFilter* made = filter.get();
    // Must precede StartFilter, which finds the filter by name. The returned pointer stays valid
    // until the map entry goes, for example in ResetPipeline.
    Filters.emplace(name, std::move(filter));
    StartFilter(name);
    return made;
}

void FilterManager::StartFilter(const std::string& name) {
    const auto it = Filters.find(name);
    if (it == Filters.end()) {
        throw std::out_of_range("no filter named " + name);
    }
    BaseFilter* filter = it->second.get();
    if (auto* custom = dynamic_cast<CustomFilter*>(filter)) {
        ActiveCustomFilters.push_back(custom);
        // Stable, so equal priorities keep the order in which they were started. Starting
        // priorities 0, 10, 0, -1 gives -1, first 0, second 0, 10.
        std::stable_sort(ActiveCustomFilters.begin(), ActiveCustomFilters.end(),
                         [](const CustomFilter* a, const CustomFilter* b) { return a->Priority() < b->Priority(); });
    }
    ActiveFilters.push_back(filter);
}

void FilterManager::StopFilter(const std::string& name) {
    const auto it = Filters.find(name);
    if (it == Filters.end()) {
        throw std::out_of_range("no filter named " + name);
    }
    BaseFilter* filter = it->second.get();
    // For a filter that is not custom the cast gives null, which StartFilter never stores here, so
    // nothing matches. The filter stays in Filters with its name taken, and StartFilter can bring
    // it back.
    std::erase(ActiveCustomFilters, dynamic_cast<CustomFilter*>(filter));
    std::erase(ActiveFilters, filter);
}

void FilterManager::ResetPipeline() {
    // The filters of an earlier play are let go without being disposed, as their provider owned
    // their scene side; their objects are released with the map.
    Filters.clear();
    // Both lists hold plain pointers to the objects just released, so they must be emptied before
    // the next frame walks them.
    ActiveCustomFilters.clear();
    ActiveFilters.clear();
    Disabled = false;
}

void FilterManager::RearmValueControls() {
    // UpdateValue clears the flag once a control has delivered its end value. The current values
    // are left alone, and stopped filters are not reached.
    for (BaseFilter* filter : ActiveFilters) {
        for (auto& [name, value] : filter->shaderValues) {
            for (auto& control : value.valueControls) {
                control->active = true;
            }
        }
    }
}

float FilterManager::Amplitude(std::span<const float> samples, float time, float length) {
    const std::size_t n = samples.size();
    // No song, or a length that would make the position infinite or not a number.
    if (n == 0 || !(length > 0) || !std::isfinite(length) || !std::isfinite(time)) {
        return 0;
    }
    // With 1000 samples and a length of 10, time 2.5 gives 250. Time 12 gives 1200, which becomes
    // index 999, and a negative time gives index 0.
    const double x = static_cast<double>(time) / length * static_cast<double>(n);
    std::size_t index = 0;
    // The range is checked on the double, since casting one that does not fit the integer type is
    // undefined.
    if (x >= static_cast<double>(n)) {
        index = n - 1;
    } else if (x > 0) {
        index = static_cast<std::size_t>(x);
    }
    return samples[index] * 2;
}

void FilterManager::FrameUpdate(float songTime, float deltaTime) {
    if (ActiveFilters.empty() || Disabled) {
        return;
    }
    // Written before the filters update, because sound controls read it while computing their
    // values.
    soundData = 0;
    if (SongSamples && SongLength) {
        soundData = Amplitude(SongSamples(), songTime, SongLength());
    }
    for (BaseFilter* filter : ActiveFilters) {
        if (filter->startTime <= songTime && songTime <= filter->endTime) {
            filter->Update(songTime, deltaTime);
        }
    }
}

void FilterManager::Update() { FrameUpdate(Audio::AudioTimeUpdater::Time(), Engine::Time::DeltaTime()); }

// The result holds indices into ActiveCustomFilters, stored in a member array: the next call
// overwrites it, and starting or stopping a custom filter makes the indices stale.
std::span<const int> FilterManager::DrawnFilters(float songTime) {
    int k = 0;
    const int count = static_cast<int>(ActiveCustomFilters.size());
    for (int i = 0; i < count; ++i) {
        const CustomFilter* filter = ActiveCustomFilters[i];
        if (filter->startTime <= songTime && songTime <= filter->endTime && filter->Material) {
            if (k == MaxDrawnFilters) {
                if (!overflowLogged_) {
                    overflowLogged_ = true;
                    Engine::Log::Warning("more than 256 screen filters at once; the ones of highest priority are "
                                         "left out");
                }
                break;
            }
            activeFilterIndex_[k++] = i;
        }
    }
    drawn_ = k;
    return {activeFilterIndex_.data(), static_cast<std::size_t>(k)};
}

bool FilterManager::WantsImage() {
    if (Disabled) {
        return false;
    }
    return !DrawnFilters(Audio::AudioTimeUpdater::Time()).empty();
}

void FilterManager::OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) {
    if (Disabled) {
        Engine::Graphics::Blit(source, destination);
        return;
    }
    const auto drawn = DrawnFilters(Audio::AudioTimeUpdater::Time());
    const int k = static_cast<int>(drawn.size());
    if (k == 0) {
        Engine::Graphics::Blit(source, destination);
        return;
    }
    if (k == 1) {
        Engine::Graphics::Blit(source, destination, ActiveCustomFilters[drawn[0]]->Material.get());
        return;
    }
    Engine::RenderTexture* temporary = Engine::RenderTexture::GetTemporary(source->Width(), source->Height());
    const Engine::Texture* read = source;
    for (int pass = 0; pass < k; ++pass) {
        const Engine::Material* material = ActiveCustomFilters[drawn[pass]]->Material.get();
        // Passes alternate between the two textures so that none reads the one it writes. Three
        // filters run source to temporary, temporary to source, source to destination; from three
        // filters on, the content of source is therefore overwritten.
        Engine::RenderTexture* write = pass == k - 1 ? destination : (pass % 2 == 0 ? temporary : source);
        Engine::Graphics::Blit(read, write, material);
        read = write;
    }
    Engine::RenderTexture::ReleaseTemporary(temporary);
}

} // namespace Anomalies::Filters
