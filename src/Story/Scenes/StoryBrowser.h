// Story::StoryBrowser: the scene "Story" — the catalogue's chapters and episodes with their lock
// labels, the reading page of text episodes, visual-novel episodes launched through AVGLoader, and
// the catalogue's load error when it could not be read.
#pragma once

#include "src/Story/EpisodeManager.h"

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Label;
} // namespace Engine

namespace Story {

class StoryBrowser : public Engine::Behaviour {
public:
    static constexpr const char* LockedTitle = "??????";

    // Registers the scene "Story".
    static void RegisterScene();
    static StoryBrowser* Instance;
    // An episode to open as soon as the screen starts (a song-triggered episode); cleared then.
    static std::string& TargetLoadEpisode();
    // Sets an episode's read mark (the save file).
    static std::function<void(const std::string& key)>& ReadEpisode();
    // Back to the main menu.
    static std::function<void()>& Back();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Opens an episode: its read mark first, then the reading page or the story scene.
    void Open(const std::shared_ptr<Episode>& episode);
    // The row text of an episode: its title, or "??????" while a hidden one is locked, with the lock.
    static std::string RowText(const Episode& episode);

    Engine::GameObject* ListContent = nullptr;
    Engine::GameObject* ReadingPage = nullptr;
    Engine::Label* ReadingTitle = nullptr;
    Engine::Label* ReadingTip = nullptr;
    Engine::Label* ReadingBody = nullptr;
    Engine::Label* Heading = nullptr;
    std::vector<Engine::Button*> Rows;

private:
    void BuildRows();
};

} // namespace Story
