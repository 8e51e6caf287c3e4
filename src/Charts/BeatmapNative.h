// Charts::BeatmapNative: the parse environment handed to the chart parser, and the parse of packed chart bytes.
#pragma once

#include "src/Corvik/Beatmaps/BeatmapContext.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Charts {

struct PlaySettings;

// What the parse environment is built from; the caller (the play scene's loader) fills it from
// the screen, the configuration, the save file and the language.
struct ParseEnvironmentSource {
    // Local wall-clock time, milliseconds since 1970-01-01 00:00 local.
    double LocalTimeMilliseconds = 0;
    std::int32_t ScreenWidth = 0;
    std::int32_t ScreenHeight = 0;
    std::int32_t StageWidth = 0;
    std::int32_t StageHeight = 0;
    float NoteScale = 1.0f;
    float FlowSpeed = 1.0f;
    // The save file's nickname; none when no save file is loaded.
    std::optional<std::string> Nickname;
    // The language provider's codes; none before the language is initialised ("en", "en", "US",
    // "Latn" are used then).
    struct Culture {
        std::string IETFLabel;
        std::string ISO639Language;
        std::string ISO3166_1Alpha2Region;
        std::string ISO15924Script;
    };
    std::optional<Culture> Language;
};

// The parse environment in insertion order (the score stores it as JSON in this order).
using ParseEnvironment = std::vector<std::pair<std::string, std::string>>;

struct BeatmapNative {
    // The environment keys in order; "game.audio.state" only for an audio state that is
    // neither absent nor blank.
    static ParseEnvironment GenerateEnv(const ParseEnvironmentSource& source,
                                        const std::optional<std::string>& audioState);
    // The environment as the score record stores it: one JSON object of text values, keys in
    // insertion order.
    static std::string ToJson(const ParseEnvironment& env);
    // The same keys as the map the parser looks up.
    static Corvik::Beatmaps::BeatmapContext::EnvironmentMap ToMap(const ParseEnvironment& env);
    // Parses packed chart bytes; the bytes are always treated as compressed. Raises
    // "Failed to load beatmap" with the cause inside.
    static Corvik::Beatmaps::BeatmapModel LoadFromPackedBeatmap(std::span<const std::uint8_t> inputData,
                                                                const ParseEnvironment& env);
};

} // namespace Charts
