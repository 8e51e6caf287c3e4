// Anomalies::BrightenedDemoniosAnomalyProvider: the interlude song (177 BPM). Near the chart's end
// the play field gives way to a small 3D scene filmed by its own camera into a render texture that
// a raw image lays over the screen; eased camera flights, two fading lines of story text, a figure
// hidden and a photograph shown run on the beat. After the play the provider takes over the end:
// once the music is done it plays the scene's summary animation, and the play's summary goes on
// when that animation finishes (or, should it never say so, a second after its length).
//
// Anomalies::SusanAnomalyComponent: the root of the scene template
// "resources:///Anomalies/BrightenedDemoniosAnomalies" with the references the timings drive.
#pragma once

#include "src/Anomalies/AnomalyProviderHelper.h"
#include "src/Anomalies/IAnomaliesProvider.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Animator;
class Camera;
class GameObject;
class Label;
class RawImage;
class RenderTexture;
} // namespace Engine

namespace Anomalies {

class SusanAnomalyComponent final : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Anomalies/BrightenedDemoniosAnomalies";
    static constexpr const char* TemplateUri = "resources:///Anomalies/BrightenedDemoniosAnomalies";
    // The summary animation's state on the root's animator.
    static constexpr const char* SummaryState = "Summary";
    // Registers the scene template (once).
    static void RegisterTemplate();

    Engine::Camera* Camera = nullptr;
    std::function<void()> Callback;
    Engine::GameObject* Husband = nullptr;
    Engine::GameObject* Photo = nullptr;
    Engine::Label* Word = nullptr;
    Engine::Label* Word2 = nullptr;
    Engine::Label* Word3 = nullptr;

    // Makes the render texture (screen size × the main camera's viewport, rounded half to even)
    // when there is none, points the camera at it and fills in the texts.
    void Initialize(const std::function<std::string(const std::string&)>& text);
    const std::shared_ptr<Engine::RenderTexture>& GetRenderTexture() const { return _renderTexture; }
    // Enables the root's animator, which starts the summary animation; the summary goes on at the
    // latest one second after the animation's length.
    void StartSummaryAnimation();
    // Runs Callback (once a summary) when one is set.
    void Finish();
    // Seconds of the summary animation (its state's length).
    float SummaryLength() const;

    // width × viewport width, height × viewport height, each rounded half to even.
    static Engine::Vector2Int TextureSize(int screenWidth, int screenHeight, Engine::Rect viewport);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::RenderTexture> _renderTexture;
    bool summaryRunning_ = false;
    float summaryElapsed_ = 0;
};

class BrightenedDemoniosAnomalyProvider final : public AnomalyProviderHelper, public IAnomaliesProvider {
public:
    // Installed by the composition; empty members do nothing (a template comes from the engine's
    // registry, a text is its key).
    struct Services {
        // A fresh instance of the scene template (throws when it is missing or times out).
        std::function<Engine::GameObject*(const std::string& uri)> LoadTemplate;
        std::function<std::string(const std::string& key)> Text;
        // The play loop's summary goes on with its stage "SummaryStage2".
        std::function<void()> ShowSummaryUI;
    };
    static Services& Current();

    static constexpr float MusicDoneDelay = 1.5f;

    Engine::RawImage* renderImage = nullptr;
    SusanAnomalyComponent* susanAnomaly = nullptr;

    bool AlwaysApplyModifierRule() const override { return false; }
    const std::vector<Modifiers::Modifier>& AllowedModifiers() const override;
    const std::vector<Modifiers::Modifier>& DisallowedModifiers() const override;
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override;
    bool IsImmerseModeEnabled() override { return false; }
    void Initialize(const AnomalyResources& resources) override;
    std::vector<AnomaliesTimings> BuildTimings() override;
    bool HandleGameEnd(Ranking::ResultReport& report) override;
    // Rebuilds the 3D scene from its template.
    void Reset() override;
    void Dispose() override {}

    static Engine::Vector3 calcVector3(Engine::Vector3 a, Engine::Vector3 b, float p) { return a + (b - a) * p; }

private:
    void SetupAnomaly();
    void MoveCamera(Engine::Vector3 fromPosition, Engine::Vector3 fromRotation, Engine::Vector3 toPosition,
                    Engine::Vector3 toRotation, float p);
    void SetImageColour(float r, float g, float b, float a);
};

} // namespace Anomalies
