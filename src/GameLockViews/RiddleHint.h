// GameLockViews::RiddleHint: the riddle a result screen shows after a play of the chapter's hint
// song while a route to one of the chapter bosses is still closed at the difficulty played. The
// hint comes only once the chapter's gate song is open; its texts lead to the first closed route
// ("zidazodaveve" before "contrasty_angels").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace GameLockViews {

struct RiddleHint {
    std::string Origin;
    std::string Interpreted;
    bool operator==(const RiddleHint&) const = default;
};

class RiddleHints {
public:
    static constexpr const char* HintSong = "ac83d2be-051f-47ff-9e1d-0b5c380c3728";
    static constexpr const char* GateSong = "89570ef1-4b3b-48fe-b791-7fd38736f9c9";

    // Whether a play of the chart earns a riddle: its song is the hint song and the gate song is
    // open. An unknown chart earns none.
    static bool Earned(std::string_view chartID);
    // The hints for a play at the chart's difficulty, as localised texts: the first boss route
    // still closed there, or none when both are open.
    static std::vector<RiddleHint> Collect(std::string_view chartID);
    // Opens the riddle view with one of the hints picked at random; done runs when it closes, or at
    // once when there is no hint.
    static void Show(std::string_view chartID, std::function<void()> done);
};

} // namespace GameLockViews
