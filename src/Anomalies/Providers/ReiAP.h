// Anomalies::ReiAP: the boss stage of the first side story. Entered from the Dovezevure chart, it
// starts disguised as that chart (its title, its picture behind the field, the score, accuracy,
// combo and progress carried on), then shows Rei in a view of its own over the background, glitches,
// pulses and warps with the music (200 bpm), turns the hit effects into sakura, takes Rei's title,
// lets the rain begin, fades the carried numbers away and closes on a burning cut-in of Honoka.
// After the music the boss mark "rei-<difficulty>" is set and the game starts again from the title
// screen, which then opens the episode "story.side.1.6".
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class BurnEffect;
class Camera;
class Graphic;
class Image;
class RawImage;
class RenderTexture;
class Texture2D;
class Transform;
} // namespace Engine
namespace Corvik::Images {
class Veximg;
}
namespace GraphicComponents {
class RainController;
}

namespace Anomalies {

// Rei's view: a camera of its own far to the side of the field drawing into a render texture the
// size of the main camera's pixel area, and the motions of Rei in front of it.
class ReiAnomalyComponent final : public Engine::Behaviour {
public:
    // The view's template ("resources:///Anomalies/ReiAnomalies").
    static constexpr const char* Template = "Anomalies/ReiAnomalies";
    enum class Motion { None, Default, RandomMove, Scare };

    Engine::Camera* Camera = nullptr;
    // Rei in front of the camera, moved by the motions.
    Engine::Transform* Figure = nullptr;
    // The light on Rei: its intensity, colour and height tint and place the figure.
    float LightIntensity = 100;
    Engine::Color LightColour{1, 1, 1, 1};
    float LightHeight = 18.2f;

    void Initialize(int screenWidth, int screenHeight, Engine::Rect mainViewport);
    const std::shared_ptr<Engine::RenderTexture>& GetRenderTexture() const { return renderTexture_; }
    void PlayDefaultAni() { Play(Motion::Default); }
    void PlayRandomMove() { Play(Motion::RandomMove); }
    void PlayScare() { Play(Motion::Scare); }
    Motion Playing() const { return motion_; }
    void SetLight(float intensity, Engine::Color colour, float height);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Play(Motion motion);
    std::shared_ptr<Engine::RenderTexture> renderTexture_;
    Motion motion_ = Motion::None;
    float motionTime_ = 0;
};

class ReiAP final : public AnomalyProviderHelper, public IAnomaliesProvider {
public:
    static constexpr const char* SongID = "b53e0804-5d14-4548-b445-481f0266f7b9";
    static constexpr const char* Boss = "rei";
    static constexpr const char* Episode = "story.side.1.6";
    static constexpr const char* BlackFlash = "resources:///Anomalies/Rei/rei_black_flash";
    static constexpr const char* HonokaPicture = "resources:///Character/honoka_default_illustration";
    // The two hit-effect pools of the sakura effects.
    enum class CustomHitEffect : std::int32_t { SakuraSparkle = 0, SakuraHold = 1 };
    // Their templates ("resources:///ReiSparkle", "resources:///ReiHold").
    static constexpr const char* SakuraSparkleTemplate = "ReiSparkle";
    static constexpr const char* SakuraHoldTemplate = "ReiHold";
    // The particle templates of the show ("resources:///Anomalies/Rei/…"): ChaosParticle, crimson
    // shards thrown out from the middle; Dotline, thin pale streaks shooting up the screen; Flower,
    // sakura petals drifting down. Registered once.
    static void RegisterParticleTemplates();

    float offset2 = 0.588f;
    float progressFactor = 1;
    float realProFactor = 1;
    float resultFactor = 1;
    float realResultFactor = 1;
    std::int32_t comboBreakCount = 0;
    std::shared_ptr<Engine::Texture2D> srcTex;
    std::shared_ptr<Corvik::Images::Veximg> srcVeximg;
    std::shared_ptr<Engine::Texture2D> spTex;
    Engine::GameObject* rain = nullptr;
    GraphicComponents::RainController* rainScript = nullptr;
    Engine::GameObject* finalBg = nullptr;
    Engine::Image* finalBgImg = nullptr;
    Engine::Transform* honokaTrans = nullptr;
    Engine::BurnEffect* honokaBurn = nullptr;
    Engine::RawImage* renderImage = nullptr;
    Engine::BurnEffect* burnEffect = nullptr;
    ReiAnomalyComponent* reiAnomaly = nullptr;
    Engine::GameObject* Particle0 = nullptr;
    Engine::GameObject* Particle1 = nullptr;
    Engine::GameObject* Particle2 = nullptr;
    std::string reiSongTitle;
    std::string dovezevureSongTitle;
    bool sakuraOn = false;

    ReiAP();
    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    void Initialize(const AnomalyResources& resources) override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
    bool IsImmerseModeEnabled() override;
    void Reset() override;
    void Dispose() override;
    std::vector<AnomaliesTimings> BuildTimings() override;

    // The display handlers, given the play's own values.
    float ProgressValue(float progress, float songClock) const;
    std::int64_t ScoreValue(std::int64_t score) const;
    float AccuracyValue(float accuracy, float songClock, float songLength) const;
    // misses and bads so far, hits the judgements of Good (Great included), Perfect and Exact.
    std::int32_t ComboValue(std::int32_t combo, std::int32_t missesAndBads, std::int32_t hits);
    void SetSakura(bool on);

private:
    void Filters(const AnomalyResources& resources);
    void SetTitle(const std::string& title);
    void SetRenderImage(Engine::Color colour);
    void SetBackdrop(float alpha);
    std::string difficulty_;
    std::shared_ptr<Corvik::Images::Veximg> honokaPicture_;
    std::shared_ptr<Corvik::Images::Veximg> blackFlash_;
};

} // namespace Anomalies
