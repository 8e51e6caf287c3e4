// GameLockViews::SongRevealUI and SomniloquyView: the two full-screen presentations of the unlock
// flow. The reveal plays over a song that is open but not yet revealed (its illustration comes out
// of the dark, or out of a flash, or out of the garden's green); at the moment of the reveal the
// song is marked revealed and the song selection is applied again. The riddle view shows a cryptic
// text and its deciphered form under a title until a tap after its opening closes it.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Image;
class Label;
} // namespace Engine
namespace Corvik::Images {
class Veximg;
}

namespace GameLockViews {

class SongRevealUI final : public Engine::Behaviour {
public:
    enum class RevealType : std::int32_t { Astonishing = 0, Flash = 1, LifeGarden = 2 };
    // When each kind reveals the song and when it ends, in seconds from its start.
    struct Timing {
        float Reveal;
        float End;
    };
    static Timing TimingOf(RevealType type);
    static inline SongRevealUI* Current = nullptr;

    // Opens the reveal; a type other than 0, 1, 2 throws std::out_of_range before anything loads.
    // A title art name without a picture hides the title art.
    static SongRevealUI* Show(const std::string& illustrationUri, const std::string& titleArt,
                              std::function<void()> callback, std::int32_t type);

    RevealType Type() const { return type_; }
    bool Revealed() const { return revealed_; }
    // The moment of the reveal: the song of the song list marked revealed and its selection applied
    // again (nothing outside the song list).
    void RefreshSongList();
    // The end: the callback, then the view goes.
    void EndUI();

    void Update() override;
    void OnDestroy() override;

private:
    void Build(const std::string& illustrationUri, const std::string& titleArt);
    void Apply();

    RevealType type_ = RevealType::Astonishing;
    std::function<void()> callback_;
    std::shared_ptr<Corvik::Images::Veximg> illustration_;
    std::shared_ptr<Corvik::Images::Veximg> titleArtPicture_;
    Engine::Image* cover_ = nullptr;
    Engine::Image* background_ = nullptr;
    Engine::Image* titleArt_ = nullptr;
    float time_ = 0;
    bool firstFrame_ = true;
    bool revealed_ = false;
    bool ended_ = false;
};

class SomniloquyView final : public Engine::Behaviour {
public:
    static constexpr float OpeningSeconds = 1.0f;
    static constexpr float ClosingSeconds = 0.6f;
    static inline SomniloquyView* Current = nullptr;

    static SomniloquyView* Show(const std::string& origin, const std::string& interpreted, std::function<void()> callback);

    // The opening has played: taps close from now on.
    void Ready() { ready_ = true; }
    // A tap: closes once ready; later taps do nothing.
    void Close();
    // The end of the closing: the callback, then the view goes.
    void FinishClose();
    bool IsReady() const { return ready_; }
    bool IsClosing() const { return closing_; }

    void Update() override;
    void OnDestroy() override;

private:
    std::function<void()> callback_;
    Engine::Label* title_ = nullptr;
    Engine::Label* origin_ = nullptr;
    Engine::Label* interpreted_ = nullptr;
    Engine::Image* panel_ = nullptr;
    float time_ = 0;
    float closeTime_ = 0;
    bool ready_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

} // namespace GameLockViews
