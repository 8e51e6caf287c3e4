// AVG::StoryServices: what the story engine reads and writes outside itself — the save file's story
// flags and best scores, the song catalogue and the player's nickname. The composition installs the
// real services; tests install their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace AVG {

struct StoryServices {
    std::function<std::optional<std::string>(std::string_view flag)> GetStoryFlag;
    std::function<void(std::string_view flag, std::optional<std::string> value)> SetStoryFlag;
    std::function<bool(std::string_view chartID)> IsChartExist;
    // The merged best score of a chart; absent when it was never played.
    std::function<std::optional<std::int64_t>(std::string_view chartID)> GetBestScore;
    std::function<std::string()> PlayerNickname;

    // The installed services; every member left empty answers as an empty save would.
    static StoryServices& Current();
    static void Install(StoryServices services);
};

} // namespace AVG
