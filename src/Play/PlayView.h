// Play::PlayView: the play field drawn with engine sprites: one object per line (its head bar) and per note, kept in step with the field.
#pragma once

#include "src/Judgements/HeadlessPlay.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Play/PlaySession.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class TextRenderer;
class ParticleSystem;
class Mesh;
enum class TextAnchor : std::uint8_t;
}

namespace Quenta {
class PooledEntity;
}
namespace Corvik::Beatmaps {
class BeatmapModel;
}
namespace GamePlay {
class StoryBoard;
}

namespace Play {

// Lines stand where the chart's animation puts them (design units scaled by the play area's
// factors, GameSettings::SetPlayArea), under a field root turned to face the camera as the line
// template's frame does (line x runs mirrored in the field's own frame), turned by their rotation; a note is a child of its line at its scroll distance along the line's flow axis,
// so it falls onto the line's head bar as its time comes. Lines and notes are copies of the
// templates "Line", "Tap", "Hold", "Drag" and "Fracture" (registered once per process) with the
// content pack's "Sprites/Line/Head" and "Sprites/Notes/<Kind>/{Default,Double,DefaultAP,DoubleAP}".
class PlayView {
public:
    // Design size of a line's head bar (its glow included: the bright core is a fifth of it) and
    // of a note at note scale 1 (design units; notes are drawn at GameSettings::NoteScale).
    static constexpr float LineLength = 900.0f;
    static constexpr float LineThickness = 24.0f;
    static constexpr float NoteWidth = 120.0f;
    static constexpr float NoteHeight = 24.0f;

    // chart: the field's chart, for its storyboard objects' pictures and texts (none: the
    // storyboards are not drawn).
    explicit PlayView(Judgements::PlayField& field, const Corvik::Beatmaps::BeatmapModel* chart = nullptr);
    ~PlayView();
    PlayView(const PlayView&) = delete;
    PlayView& operator=(const PlayView&) = delete;

    // Copies the field's positions, turns, opacity and visibility into the objects (after a frame).
    void Sync();
    // Shows a hit effect: a burst of sparks where the judged note meets its line, in the colour of
    // the judgement (sparkles of taps and drags, a longer glow of holds, fractures' pass or
    // explosion).
    // The effects are pooled copies (EffectPools, registered by the caller); a hold's effect stays
    // on the note's meeting point with its line while the note is held, then goes back.
    void ShowEffect(const Judgements::ShownEffect& effect);
    // Shows an early/late ball at (ball.X, ballY) in world units, fading over its life.
    void ShowBall(const Judgements::EarlyLateBall& ball, float ballY);
    // Live sparks (tests).
    int SparkCount() const;
    // The scene object of a storyboard entry (tests).
    Engine::GameObject* StoryBoardObject(std::size_t index) const { return storyboards_[index]; }
    // Hold effects bound to held notes, and balls on screen (tests).
    std::size_t HeldEffects() const { return held_.size(); }
    std::size_t BallsShown() const { return balls_.size(); }
    // The world position of a note's object and of a line's object.
    Engine::Vector3 NoteWorldPosition(std::size_t note) const;
    Engine::Vector3 LineWorldPosition(std::size_t line) const;

private:
    struct Part {
        Engine::GameObject* Object = nullptr;
        Engine::SpriteRenderer* Renderer = nullptr;
    };
    Judgements::PlayField& field_;
    // The notes' distance off their line's bar in its frame (turned over under Mirror).
    float noteLift_ = -0.01f;
    Engine::GameObject* root_ = nullptr;
    std::vector<Part> lines_;
    std::vector<Part> notes_;
    struct Held {
        Quenta::PooledEntity* Effect = nullptr;
        const GamePlay::HitObject* Note = nullptr;
        Judgements::HitEffects Key = Judgements::HitEffects::ExactHold;
    };
    struct Ball {
        Quenta::PooledEntity* Effect = nullptr;
        Engine::Color Colour{};
        float Age = 0;
    };
    // Where a note meets its line, in world space.
    Engine::Vector3 MeetingPoint(const GamePlay::HitObject& note) const;

    void BuildStoryBoards(const Corvik::Beatmaps::BeatmapModel& chart);
    void BuildMesh(GamePlay::StoryBoard& sb, Engine::GameObject& visual, const std::shared_ptr<Engine::Sprite>& sprite,
                   int order);

    std::vector<std::shared_ptr<Engine::Mesh>> meshes_;

    std::vector<Engine::GameObject*> storyboards_;
    std::vector<Engine::ParticleSystem*> sparks_;
    std::vector<Held> held_;
    std::vector<Ball> balls_;
};

// The HUD of a play: score and accuracy at the top right, the combo and its title at the top
// centre, the chart's title at the bottom left, the song's progress along the top edge and,
// while hit points can drop, their bar and number at the left; taken from the session.
class HudView {
public:
    // worldWidth x worldHeight: the camera's view, centred on the origin.
    HudView(PlaySession& session, std::string title, float worldWidth, float worldHeight);
    ~HudView();
    HudView(const HudView&) = delete;
    HudView& operator=(const HudView&) = delete;
    void Sync();
    // The play UI shown or hidden ("HidePlayUI" / "ShowPlayUI").
    void SetVisible(bool visible);
    // The world y of the combo text (the early/late balls' row).
    float ComboY() const { return comboY_; }
    // The word of the latest judgement under the combo ("Exact", "Perfect", "Good", "Bad",
    // "Miss"), in the level's colour; it pops in and fades over WordSeconds.
    static constexpr float WordSeconds = 0.6f;
    std::string_view Word() const { return word_; }
    // With the early/late indicator on: "Early" or "Late" under the word, in the ball's colour.
    void ShowEarlyLate(bool early, Engine::Color colour);

private:
    Engine::TextRenderer* Label(const char* name, float x, float y, float pixels, Engine::TextAnchor anchor);

    PlaySession& session_;
    Engine::GameObject* root_ = nullptr;
    Engine::TextRenderer* score_ = nullptr;
    Engine::TextRenderer* accuracy_ = nullptr;
    Engine::TextRenderer* combo_ = nullptr;
    Engine::TextRenderer* tip_ = nullptr;
    Engine::TextRenderer* title_ = nullptr;
    std::string titleShown_;
    float unitsPerPixel_ = 0.02f;
    float comboY_ = 0;
    Engine::SpriteRenderer* Bar(const char* name, Engine::Color colour);
    void PlaceBar(Engine::SpriteRenderer* bar, float x, float y, float w, float h);
    Engine::SpriteRenderer* progress_ = nullptr;
    Engine::SpriteRenderer* hpBar_ = nullptr;
    Engine::TextRenderer* hpText_ = nullptr;
    float worldWidth_ = 0;
    float top_ = 0;
    float barUnit_ = 1;
    // The judgement word.
    void UpdateWord();
    Engine::TextRenderer* wordText_ = nullptr;
    Engine::TextRenderer* earlyLate_ = nullptr;
    std::string word_;
    Engine::Color wordColour_{};
    Engine::Color earlyLateColour_{};
    float wordAge_ = WordSeconds;
    float earlyLateAge_ = WordSeconds;
    std::int32_t serial_ = 0;
    std::array<std::int32_t, 8> counts_{};
};

} // namespace Play
