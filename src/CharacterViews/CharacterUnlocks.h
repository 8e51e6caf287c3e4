// CharacterViews: the unlock groups of the character forms, the notice that announces each newly
// unlocked form once (a save-file mark per form), and the full-screen popup it queues.
#pragma once

#include "engine/core/Component.h"
#include "src/Characters/CharacterManager.h"
#include "src/GameLock/GameLockConfig.h"

#include <memory>
#include <string>

namespace Engine {
class Canvas;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
} // namespace Engine

namespace Corvik::Images {
class Veximg;
}

namespace CharacterViews {

// A character picture ("resources:///Character/…"); null (logged) when missing or unreadable.
std::shared_ptr<Corvik::Images::Veximg> LoadCharacterPicture(const std::string& uri);

// The unlock conditions of a form; a form without authored conditions is open. Never null.
std::shared_ptr<const GameLock::GameLockConfigGroup> UnlockConfigOf(const std::string& id, const std::string& form);
// "chara_" + id + "_" + form.
std::string FullKeyName(const std::string& id, const std::string& form);
// The save-file mark that says a form's unlock was announced.
std::string UnlockedMark(const std::string& id, const std::string& form);

// Half a second after it starts updating, queues the popup for every unlocked form not yet
// announced and clears the mark of every form that is locked again. Runs once per object.
class CharacterUnlockNotify final : public Engine::Behaviour {
public:
    static constexpr float Delay = 0.5f;
    void Update() override;
    // The check itself (also what Update runs once).
    static void Check();

private:
    float tick_ = Delay;
    bool started_ = false;
};

// The announcement of one form: its portrait comes in as a silhouette and takes colour to the
// unlock jingle while the other audio fades; closable once the opening has played (1.5 s).
class CharacterUnlockUI final : public Engine::Behaviour {
public:
    static constexpr float OpeningSeconds = 1.5f;
    static constexpr float ClosingSeconds = 0.5f;
    static inline CharacterUnlockUI* Current = nullptr;

    // Queues the popup of a form behind whatever popup shows.
    static void EnqueuePopup(const Characters::CharacterData& chara, const Characters::CharacterForm& form);

    void TryClose();
    bool Locking() const { return locking_; }
    bool Closing() const { return closing_; }

    void Update() override;
    void OnDestroy() override;

private:
    static void Open(const Characters::CharacterData& chara, const Characters::CharacterForm& form);
    void Build(const Characters::CharacterData& chara, const Characters::CharacterForm& form);
    void Apply();

    Engine::CanvasGroup* group_ = nullptr;
    Engine::Image* veil_ = nullptr;
    Engine::Image* character_ = nullptr;
    Engine::Label* title_ = nullptr;
    Engine::Label* name_ = nullptr;
    Engine::RectTransform* rain_ = nullptr;
    std::shared_ptr<Corvik::Images::Veximg> picture_;
    float time_ = 0;
    float closeTime_ = 0;
    bool locking_ = true;
    bool closing_ = false;
    bool released_ = false;
};

} // namespace CharacterViews
