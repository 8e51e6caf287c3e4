// CharacterViews: the character screen over the song list for a sweet-dream play: the characters
// with an unlocked form, the chosen one's name, portrait and short skill text, the form switch of
// a character with two forms, back and start. The choice is the save's CurrentCharacter and its
// form preference; start hands it to the mode and launches the play.
#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "src/Characters/CharacterManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
class Button;
class Label;
class Image;
} // namespace Engine

namespace Corvik::Images {
class Veximg;
}

namespace CharacterViews {

// The garden's droplets: what a sweet-dream play can still add to.
struct DropletStatus {
    double Water = 0;
    double WaterLimit = 0;
};

// What the screen asks of the garden, the cloud account and the message boxes; the composition
// fills it. Empty members: no droplet status, offline, boxes logged and answered 0.
struct CharacterScreenServices {
    std::function<Engine::Task<DropletStatus>()> FetchDroplets;
    std::function<bool()> SignedIn;
    // A box with confirm (0) and cancel (1) and a do-not-ask-again toggle remembered under key.
    std::function<void(const std::string& content, const std::string& key, std::function<void(std::int32_t)> answer)> Ask;
    // A box with one confirm button.
    std::function<void(const std::string& content)> Tell;
    static CharacterScreenServices& Current();
};

class CharacterView final : public Engine::Behaviour {
public:
    static inline CharacterView* Instance = nullptr;
    // Opens the screen (built on first use in the scene); start launches the play.
    static void Show(std::function<void()> start);

    // The save's character when it has an unlocked form, else the first available one; its form.
    static const Characters::CharacterData* CurrentCharacter();
    static const Characters::CharacterForm* CurrentForm(const Characters::CharacterData& chara);

    void SelectCharacter(const Characters::CharacterData& chara);
    void SwitchForm();
    // Starts the play, after the droplet questions: a full droplet store, or no droplet status
    // while offline, asks first; no status while signed in (still fetching) refuses.
    void SelectAndFinish();
    // The droplet status of the last fetch, none until it came.
    const std::optional<DropletStatus>& Droplets() const { return droplets_; }
    void Quit();
    bool IsOpen() const;
    const Characters::CharacterData* Shown() const { return current_; }

    void OnDestroy() override;

private:
    void Build();
    void Refresh();
    void FetchDroplets();
    void Launch();

    Engine::Canvas* canvas_ = nullptr;
    Engine::Label* name_ = nullptr;
    Engine::Label* skill_ = nullptr;
    Engine::Label* form_ = nullptr;
    Engine::Image* portrait_ = nullptr;
    // The pictures shown, kept while their sprites are.
    std::vector<std::shared_ptr<Corvik::Images::Veximg>> pictures_;
    std::shared_ptr<Corvik::Images::Veximg> portraitPicture_;
    Engine::Button* switch_ = nullptr;
    std::vector<std::pair<const Characters::CharacterData*, Engine::Image*>> rows_;
    const Characters::CharacterData* current_ = nullptr;
    std::function<void()> start_;
    Engine::Label* dropletText_ = nullptr;
    std::optional<DropletStatus> droplets_;
    // Bumped per fetch: a late answer of an earlier opening is dropped.
    int fetch_ = 0;
};

} // namespace CharacterViews
