// Storyboard picture paths from chart text stay inside the chart's storyboard folder.
#include "src/Charts/BeatmapResPack.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Runs pairs of chart id and picture name through StoryBoardPicturePath and compares the optional
// path it returns. An accepted name comes back under the chart's own folder with backslashes
// turned into slashes. A refused name or id must give nullopt, not a repaired path.
TEST(StoryBoardPicturePath, StaysInsideTheChartsFolder) {
    struct Case {
        std::string id;
        std::string data;
        std::optional<std::string> path;
    };
    // Spaces and dots inside a name are kept, while an empty segment refuses it. The explicit
    // length 5 keeps the bytes after the embedded NUL; built from the literal alone, the string
    // would end at "mo".
    const std::vector<Case> cases = {
        {"3f7a2c8e", "moon", "StoryBoards/3f7a2c8e/moon"},
        {"3f7a2c8e", "Sky/Moon", "StoryBoards/3f7a2c8e/Sky/Moon"},
        {"3f7a2c8e", "sky\\moon", "StoryBoards/3f7a2c8e/sky/moon"},
        {"3f7a2c8e", "my picture.v2", "StoryBoards/3f7a2c8e/my picture.v2"},
        {"3f7a2c8e", "../other/moon", std::nullopt},
        {"3f7a2c8e", "sky/../../moon", std::nullopt},
        {"3f7a2c8e", "..\\..\\Snd\\Fail", std::nullopt},
        {"3f7a2c8e", "/etc/passwd", std::nullopt},
        {"3f7a2c8e", "\\moon", std::nullopt},
        {"3f7a2c8e", "C:/moon", std::nullopt},
        {"3f7a2c8e", "file:moon", std::nullopt},
        {"3f7a2c8e", "%2e%2e/moon", std::nullopt},
        {"3f7a2c8e", "sky//moon", std::nullopt},
        {"3f7a2c8e", "./moon", std::nullopt},
        {"3f7a2c8e", "moon/", std::nullopt},
        {"3f7a2c8e", std::string("mo\0on", 5), std::nullopt},
        {"3f7a2c8e", "", std::nullopt},
        {"..", "moon", std::nullopt},
        {"a/b", "moon", std::nullopt},
        {"", "moon", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Charts::StoryBoardPicturePath(c.id, c.data), c.path) << c.id << " | " << c.data;
    }
}
