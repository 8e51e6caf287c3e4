// Window title states and their texts.
#include "src/PlatformControl/Window/WindowTitleManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "src/Corvik/Window/CorvikWindow.h"
#include "src/Util/ApplicationVersion.h"

#include <stdexcept>

namespace PlatformControl {

// Turns a screen state into window-title text and sends it to CorvikWindow. SetTitleState gets the
// text from TitleFor, which joins the version-dependent prefix and a place name; the handler set
// by InstallWindowHandler passes titles on to the engine's screen. WindowTitleDaemon feeds in the
// state of its scene when it wakes, looked up by scene name.
WindowTitleManager& WindowTitleManager::Instance() {
    static WindowTitleManager instance;
    return instance;
}

std::string WindowTitleManager::PrefixFor(const Common::Model::SemanticVersionModel& version) {
    return Common::Model::SemanticVersionModelExtension::IsPrerelease(version) ? "Orvane Beta" : "Orvane";
}

const std::string& WindowTitleManager::TitlePrefix() {
    // The static is filled on the first call, so the version is read once and the returned
    // reference stays valid for later callers.
    static const std::string prefix = PrefixFor(Util::ApplicationVersion::VersionInfo().StructuredVersion);
    return prefix;
}

std::string WindowTitleManager::TitleFor(WindowTitleState state) {
    const char* place = "";
    switch (state) {
    case WindowTitleState::Introduction:
        place = "Introduction";
        break;
    case WindowTitleState::MainScene:
        place = "Main Menu";
        break;
    case WindowTitleState::PlayScene:
        place = "Playing";
        break;
    case WindowTitleState::PVScene:
        place = "Preview";
        break;
    case WindowTitleState::Settings:
        place = "Settings";
        break;
    case WindowTitleState::Startup:
        break;
    case WindowTitleState::AVG:
        place = "Story";
        break;
    case WindowTitleState::Story:
        place = "Story";
        break;
    case WindowTitleState::Garden:
        place = "Garden";
        break;
    case WindowTitleState::StartPlayLoading:
        place = "Loading";
        break;
    case WindowTitleState::SummaryLoaded:
        place = "Results";
        break;
    case WindowTitleState::SongListLoaded:
        place = "Song List";
        break;
    case WindowTitleState::ChapterListLoading:
        place = "Chapters";
        break;
    case WindowTitleState::Murmuro:
        place = "Murmuro";
        break;
    }
    // An empty place, left by Startup or a value outside the enum, drops the separator too.
    // MainScene in a prerelease build gives "Orvane Beta - Main Menu".
    return *place ? TitlePrefix() + " - " + place : TitlePrefix();
}

void WindowTitleManager::SetTitleState(WindowTitleState state) {
    Corvik::Window::CorvikWindow::ChangeTitle(TitleFor(state));
}

void WindowTitleManager::InstallWindowHandler() {
    // The handler captures nothing, so it can be kept and called later without depending on an
    // object's lifetime.
    Corvik::Window::CorvikWindow::SetTitleHandler([](const std::string& title) {
        Engine::Screen::SetTitle(title);
        return true;
    });
}

WindowTitleState WindowTitleDaemon::GetSceneName(std::string_view sceneName) {
    struct Entry {
        std::string_view name;
        WindowTitleState state;
    };
    // Holds the nine states that belong to a scene; the other five, such as SongListLoaded, have
    // no row here and can't come from this lookup.
    static constexpr Entry table[] = {
        {"Introduction", WindowTitleState::Introduction},
        {"MainScene", WindowTitleState::MainScene},
        {"PlayScene", WindowTitleState::PlayScene},
        {"PVScene", WindowTitleState::PVScene},
        {"Settings", WindowTitleState::Settings},
        {"Startup", WindowTitleState::Startup},
        {"AVG", WindowTitleState::AVG},
        {"Story", WindowTitleState::Story},
        {"Garden", WindowTitleState::Garden},
    };
    for (const auto& entry : table)
        if (entry.name == sceneName)
            return entry.state;
    throw std::out_of_range("sceneName: " + std::string(sceneName));
}

void WindowTitleDaemon::Awake() {
    // An unlisted scene name makes GetSceneName throw out of Awake, so a scene that carries this
    // component needs a row in the table.
    WindowTitleManager::Instance().SetTitleState(GetSceneName(GetGameObject()->GetScene().Name()));
}

} // namespace PlatformControl
