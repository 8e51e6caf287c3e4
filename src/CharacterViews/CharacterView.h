// CharacterViews: the character screen over the song list for a sweet-dream play: the characters
// with an unlocked form, the chosen one's name, portrait and short skill text, the form switch of
// a character with two forms, back and start. The choice is the save's CurrentCharacter and its
// form preference; start hands it to the mode and launches the play.
#pragma once

#include "engine/core/Component.h"
#include "src/Characters/CharacterManager.h"

#include <functional>
#include <memory>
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
    void SelectAndFinish();
    void Quit();
    bool IsOpen() const;
    const Characters::CharacterData* Shown() const { return current_; }

    void OnDestroy() override;

private:
    void Build();
    void Refresh();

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
};

} // namespace CharacterViews
