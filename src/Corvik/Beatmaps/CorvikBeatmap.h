// Corvik::Beatmaps::CorvikBeatmap: loading a chart into a model in one call.
#pragma once

#include "src/Corvik/Beatmaps/BeatmapContext.h"

#include <functional>
#include <memory>
#include <span>

namespace Corvik::Beatmaps {

// The one-call chart load of the play loader and the chart tools.
struct CorvikBeatmap {
    // Receives the new parse context before the data is set (the play loader's marks the input
    // as compressed).
    using Configurer = std::function<void(BeatmapContext&)>;

    // Parses inputData with the environment env and returns the parse context; the caller takes
    // its Map() and disposes it. Any failure while configuring, setting the data or parsing
    // disposes the context (its native parser is destroyed) and raises BeatmapLoadException
    // "Failed to load beatmap" with the failure nested inside. Failures before that (the service
    // or the parser cannot be created) are raised as they are.
    static std::unique_ptr<BeatmapContext> LoadBeatmap(std::span<const std::uint8_t> inputData,
                                                       const BeatmapContext::EnvironmentMap& env,
                                                       const Configurer& configurer);
};

} // namespace Corvik::Beatmaps
