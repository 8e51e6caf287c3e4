// Play::PlayBackHandler and PlayBackView: the replay switch with its device, and the replay's touch dots and key caps on screen.
#pragma once

#include "src/Judgements/PlayBack.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvik::Storage::Model {
struct ScoreModel;
}
namespace Engine {
class GameObject;
class SpriteRenderer;
class TextRenderer;
} // namespace Engine

namespace Play {

// Replay mode: the score being replayed and its simulated device, loaded by the ranking screen
// (the replay's records read and converted there); the play scene takes the device.
struct PlayBackHandler {
    bool IsEnabled = false;
    std::shared_ptr<const Corvik::Storage::Model::ScoreModel> PlayingRecord;

    static PlayBackHandler& Instance();
    // Keeps the record and the device made from its replay (IsEnabled is the caller's to set).
    void LoadPlayBack(std::shared_ptr<const Corvik::Storage::Model::ScoreModel> score,
                      std::unique_ptr<Judgements::PlayBackJID> device);
    // The device for the play, once (null when none was loaded).
    std::unique_ptr<Judgements::PlayBackJID> TakeSimulatedDevice();

private:
    std::unique_ptr<Judgements::PlayBackJID> device_;
};

// What a replay's recorded input looks like: a dot per touch following its finger, turning at
// 120 degrees a second and fading over 0.3 s after the release; a cap per key, lit while the key
// is held, in a row whose last cap stands at the pivot and each earlier one 1.3 world units
// further left, gone 1 s after its release or at once when the same key is pressed again.
class PlayBackView {
public:
    static constexpr float ITEM_GAP = 1.3f;
    static constexpr float DotFadeSeconds = 0.3f;
    static constexpr float DotTurnDegreesPerSecond = 120.0f;
    static constexpr float CapLingerSeconds = 1.0f;

    // pivot: the world position of the key caps' pivot-side slot.
    PlayBackView(Judgements::PlayBackJID& device, Engine::Vector3 pivot);
    ~PlayBackView();
    PlayBackView(const PlayBackView&) = delete;
    PlayBackView& operator=(const PlayBackView&) = delete;

    // Once a frame: turns and fades the dots, retires released caps.
    void Update(float deltaTime);

    // The caps shown, oldest first: their key names and world x (tests).
    std::vector<std::string> CapNames() const;
    std::vector<float> CapXs() const;
    std::size_t DotsShown() const;

private:
    struct Cap {
        std::int32_t Signature = 0;
        Engine::GameObject* Object = nullptr;
        Engine::SpriteRenderer* Light = nullptr;
        Engine::TextRenderer* Name = nullptr;
        bool Released = false;
        float SinceRelease = 0;
    };
    struct Dot {
        const Judgements::InputReplayData* Input = nullptr;
        Engine::GameObject* Object = nullptr;
        Engine::SpriteRenderer* Renderer = nullptr;
        bool Fading = false;
        float FadeTick = 0;
    };
    void OnInput(const Judgements::InputReplayData& data, std::int32_t frame);
    void OnInputFinished(const Judgements::InputReplayData& data);
    void LayOut();
    Cap MakeCap(const Judgements::InputReplayData& data);
    Dot MakeDot(const Judgements::InputReplayData& data);

    Judgements::PlayBackJID& device_;
    Engine::Vector3 pivot_;
    Engine::GameObject* root_ = nullptr;
    std::vector<Cap> caps_;
    std::vector<Dot> dots_;
};

} // namespace Play
