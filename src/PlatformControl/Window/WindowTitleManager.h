// PlatformControl::WindowTitleManager and WindowTitleDaemon: the window title tells where the
// player is ("Orvane - Song List"); screens report their state, a scene component its scene's.
#pragma once

#include "engine/core/Component.h"
#include "src/Common/Model/VersionModel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace PlatformControl {

enum class WindowTitleState : std::int32_t {
    Introduction = 0,
    MainScene = 1,
    PlayScene = 2,
    PVScene = 3,
    Settings = 4,
    Startup = 5,
    AVG = 6,
    Story = 7,
    Garden = 8,
    StartPlayLoading = 9,
    SummaryLoaded = 10,
    SongListLoaded = 11,
    ChapterListLoading = 12,
    Murmuro = 13,
};

class WindowTitleManager {
public:
    static WindowTitleManager& Instance();

    // "Orvane Beta" for a prerelease build, else "Orvane"; computed once.
    static const std::string& TitlePrefix();
    // The prefix of a build version: "Orvane Beta" when it has a prerelease part, else "Orvane".
    static std::string PrefixFor(const Common::Model::SemanticVersionModel& version);
    // The title shown for a state: the prefix, then " - " and the place (the prefix alone at start-up).
    static std::string TitleFor(WindowTitleState state);
    // Sets the window title through libCorvik (a failure is only logged).
    void SetTitleState(WindowTitleState state);

    // Lets libCorvik change the engine's window title (Engine::Screen::SetTitle). The program
    // calls it once after the window exists.
    static void InstallWindowHandler();
};

// Reports its scene's state when its object wakes.
class WindowTitleDaemon : public Engine::Behaviour {
public:
    // The state of a scene name (exact comparison); std::out_of_range for any other name.
    static WindowTitleState GetSceneName(std::string_view sceneName);

protected:
    void Awake() override;
};

} // namespace PlatformControl
