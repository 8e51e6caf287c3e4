// Fool::FoolGamePlay: the eat game as a scene object of "DazivShop" — it loads the chart, runs the
// rules (FoolGame) on the frames, takes taps, clicks and the D F J K keys as touches on the four
// tracks, and shows the notes, the eating character, the time bar, the eat mask, the sparkles,
// the combo popup, love mode, the endless fire and the result panels. It waits with a loading
// state until the drop music is decoded, then asks the help box and starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "src/Fool/FoolGame.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class GameObject;
class Image;
class Label;
class PostProcessVolume;
class Sprite;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace Fool {

class FoolBGM;

class FoolGamePlay : public Engine::Behaviour {
public:
    static inline FoolGamePlay* Instance = nullptr;
    static inline bool LoveMode = false;
    static constexpr const char* SceneName = "DazivShop";
    // Keys of the four tracks.
    static constexpr std::array<int, FoolGame::MAX_TRACK> TrackKeys{'d', 'f', 'j', 'k'};

    // Scene references.
    std::string Chart = "Fool/Chart"; // the chart text asset
    Engine::Animator* EatAnimator = nullptr;
    Engine::Label* LevelText = nullptr;
    Engine::Label* ResultText = nullptr;
    Engine::Image* HPBar = nullptr;
    Engine::Image* SuccessChara = nullptr;
    std::vector<std::shared_ptr<Engine::Sprite>> CharaStages;
    Engine::Transform* NoteAnchor = nullptr;
    Engine::Transform* EatMask = nullptr;
    std::array<Engine::Transform*, FoolGame::MAX_TRACK> Tracks{};      // with their colliders
    std::array<Engine::Transform*, FoolGame::MAX_TRACK> TrackLines{};  // where notes run (local +x)
    Engine::PostProcessVolume* LoveVolume = nullptr;
    Engine::SpriteRenderer* Daziv = nullptr;
    std::shared_ptr<Engine::Sprite> NormalHead, LoveHead;
    FoolBGM* BGM = nullptr;
    Engine::GameObject* LoveField = nullptr;
    Engine::GameObject* SucceedPanel = nullptr;
    Engine::GameObject* FailPanel = nullptr;
    Engine::GameObject* Fire = nullptr;
    Engine::GameObject* Loading = nullptr;
    Engine::Label* ComboText = nullptr;
    std::shared_ptr<Engine::Sprite> NoteSprite, HitSprite, BadSprite;
    // The random source of the endless bag and the voices; a fresh one unless set before Start.
    std::optional<std::uint32_t> Seed;

    // The rules, once the chart is loaded (null before and after a chart that does not load).
    FoolGame* Game() const { return game_.get(); }
    FoolGame::Status GameStatus() const { return game_ ? game_->GameStatus() : FoolGame::Status::BeforePreparing; }
    // The success panel's hand-back.
    void SetPreparing();
    // The retry button: the scene again.
    static void Retry();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Effect {
        Engine::GameObject* object = nullptr;
        float age = 0;
        float life = 0;
        Engine::Vector3 scaleFrom, scaleTo;
        std::vector<Engine::GameObject*>* pool = nullptr;
    };
    void LoadChart();
    void BindEvents();
    void BeginAfterLoading();
    void CollectTouches();
    void UpdateNotes();
    void UpdateEffects(float dt);
    void ShowHit(const FoolNote& note);
    void ShowBad(float x);
    void ShowCombo(int combo, int voice);
    void LevelCompleted();
    void Failed();
    void SetLove(bool love);
    void SetEatMask(float progress);
    Engine::GameObject* Spawn(std::vector<Engine::GameObject*>& pool, const std::shared_ptr<Engine::Sprite>& sprite,
                              Engine::Transform* parent, int order);
    Engine::Vector3 NoteWorldPosition(const FoolNote& note) const;

    std::unique_ptr<FoolGame> game_;
    // One note object per note of the chart while it is visible, by (level, bite, note).
    std::vector<std::vector<std::vector<Engine::GameObject*>>> bindings_;
    std::vector<Engine::GameObject*> notePool_, hitPool_, badPool_;
    std::vector<Effect> effects_;
    float comboAge_ = -1;
    bool started_ = false;
    bool waitingForHelp_ = false;
};

} // namespace Fool
