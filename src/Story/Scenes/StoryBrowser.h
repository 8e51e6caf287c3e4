// Story::StoryBrowser: the scene "Story" — the catalogue's chapters and episodes with their lock
// labels, the reading page of text episodes, visual-novel episodes launched through AVGLoader, and
// the catalogue's load error when it could not be read.
#pragma once

#include "src/General/ResourceManager/TextureManager.h"
#include "src/Story/EpisodeManager.h"
#include "src/Story/TipManager.h"

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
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

    // The tips chat: the language its files were read in (empty: the chat's entry is hidden), the
    // save file's read marks, and the reader of a conversation file.
    static std::string& TipsLanguage();
    static std::function<bool(const std::string& tip)>& HasReadTip();
    static std::function<void(const std::string& tip)>& ReadTip();
    static std::function<std::string(const std::string& location)>& ReadTipText();

    // Shows and hides the chat panel; selects a tip (marks it read and fills the conversation).
    void OpenMurmuro();
    void HideMurmuro();
    void SelectTip(std::size_t index);
    // The chat button's dot: shown while at least one tip is unread.
    void RefreshMurmuroUnread();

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
    Engine::Button* MurmuroButton = nullptr;
    Engine::Label* MurmuroUnread = nullptr;
    Engine::GameObject* MurmuroPanel = nullptr;
    Engine::GameObject* TipList = nullptr;
    Engine::GameObject* MurmuroContainer = nullptr;
    std::vector<Engine::Button*> TipRows;

private:
    void BuildRows();
    void BuildTipRows();
    std::string TipRowText(const Tip& tip) const;
    void AddMessage(const TipMessage& message, float& y);
    void ShowPicture(Engine::Image* image, const std::string& asset);

    General::TextureManager textures_;
};

} // namespace Story
