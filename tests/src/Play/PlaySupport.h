// Helpers of the play-session tests: a content-pack chart, a key script hitting chosen notes.
#pragma once

#include "src/Charts/BeatmapNative.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"
#include "src/Judgements/HeadlessPlay.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace PlayTest {

// A chart of the generated content pack ("first_light/Drizzle").
inline Corvik::Beatmaps::BeatmapModel ContentChart(const std::string& song = "first_light",
                                                   const std::string& chart = "Drizzle") {
    const auto path = std::filesystem::path(ORVANE_BUILD_CONTENT_DIR) / "Songs" / song / (chart + ".bytes");
    const std::string text = TestSupport::ReadFile(path.string());
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return Charts::BeatmapNative::LoadFromPackedBeatmap(bytes, Charts::BeatmapNative::GenerateEnv({}, ""));
}

// Presses and releases at each chosen note's song time plus offset (holds held to their end),
// each on a key of its own among eight.
inline std::vector<Judgements::ScriptedKey> KeysFor(const Corvik::Beatmaps::BeatmapModel& chart,
                                                    const std::vector<std::size_t>& notes, double offset = 0) {
    using Ext = Corvik::Beatmaps::BeatmapModelExtension;
    static constexpr Engine::KeyCode kKeys[] = {Engine::KeyCode::A, Engine::KeyCode::S, Engine::KeyCode::D,
                                                Engine::KeyCode::F, Engine::KeyCode::J, Engine::KeyCode::K,
                                                Engine::KeyCode::L, Engine::KeyCode::G};
    std::vector<Judgements::ScriptedKey> keys;
    std::size_t n = 0;
    for (const std::size_t i : notes) {
        const auto& note = chart.NoteList[i];
        const double from = Ext::StartTime(note, chart) + offset;
        const double to = std::max(static_cast<double>(Ext::EndTime(note, chart)), from + 0.05);
        const auto key = kKeys[n++ % 8];
        keys.push_back({from, key, true});
        keys.push_back({to, key, false});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.SongTime < b.SongTime; });
    return keys;
}

} // namespace PlayTest
