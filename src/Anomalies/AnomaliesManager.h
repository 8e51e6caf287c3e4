// Anomalies::AnomaliesManager: the per-play driver of a chart's anomaly: picks and prepares the
// provider, runs its timings on the chart clock, resets them on retry and hands over the end of
// the play and the result music.
#pragma once

#include "engine/core/Component.h"
#include "src/Anomalies/AnomaliesTimings.h"
#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Judgements/JudgeResult.h"

#include <memory>
#include <string>
#include <vector>

namespace Anomalies {

// A scene object of the play scene. The play scene calls, per load: Prepare before it builds the
// chart, Initialize after the chart and the skybox are built, Reset after each retry has rebuilt
// the field, HandleEndPlay from the result summary and TryOverrideSummaryBGM from the result
// screen; the timings run in the object's own frame update. The provider is owned from Prepare to
// the next Prepare or the object's end (then disposed).
class AnomaliesManager final : public Engine::Behaviour {
public:
    AnomaliesManager();
    ~AnomaliesManager() override;

    // The manager of the play scene, set when it wakes.
    static AnomaliesManager* Instance() { return instance_; }
    // The current anomaly refused to start and runs only because the Nightmare modifier is on;
    // providers then leave out their route effects (marks, scene changes). Prepare to Prepare.
    static inline bool NightmareOnly = false;
    // The current play is immersive: pausing the application pauses the song and no early/late
    // indicator is shown. Initialize to the next Prepare.
    static inline bool ImmerseMode = false;
    // A developer switch nothing in the game sets.
    static inline bool DebugMode = false;

    // The direct children of this object are anomaly resources, then OuterResources in order.
    Engine::GameObject* ResourcesTransform = nullptr;
    std::vector<Engine::GameObject*> OuterResources;
    AnomalyResources Resources;
    std::shared_ptr<IAnomaliesProvider> Provider;
    // The provider's timings (empty without one; HasTimings tells them apart from an empty script).
    std::vector<AnomaliesTimings> Timings;
    bool HasTimings() const { return hasTimings_; }

    // Chooses the provider of the chart being loaded (AnomaliesDeterminer) for its catalogue entry.
    void Prepare();
    // The same for a given provider and chart entry (none: no anomaly).
    void Prepare(std::shared_ptr<IAnomaliesProvider> provider,
                 const General::Catalogue::BeatmapObject::DifficultyObject& level);
    // The provider's Initialize(Resources), its timings, then immerse mode. After it, the play scene
    // reads ImmerseMode to forbid pausing.
    void Initialize();
    // Rewinds every timing (detached ones wait again), the provider's Reset, re-arms the filters.
    void Reset();
    // The provider's HandleGameEnd; false without a provider.
    bool HandleEndPlay(Ranking::ResultReport& report);
    SummaryBGMOverrideState TryOverrideSummaryBGM(SongResource& clip, float& position);
    bool EnableImmerseMode();
    const AnomalyResources& GetResources() const { return Resources; }
    bool IsPlayingAnomalies() const { return Provider != nullptr; }
    // Recomputes the run states after the song position jumped.
    void RefreshAnomalyTimings();
    // Runs the timings for one frame at chart time t with the play's result status.
    void RunTimings(float chartTime, Judgements::ResultStatus status);

    // Empties the filter pipeline's registry and active lists.
    static void ClearValueControls();
    // Starts the detached timing of that name now; std::runtime_error("动画 <name> 未找到。") when
    // no timing bears it.
    static void ActivateAnimation(const std::string& name);
    // Chart seconds: the song clock minus the chart's start delay.
    static float ChartTime();
    // Switches off what the provider's rule forbids (never switches anything on) and publishes the
    // modifiers when a list was non-empty.
    static void ApplyModifierRule(const IAnomaliesProvider& provider);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline AnomaliesManager* instance_ = nullptr;
    void CollectResources();
    bool hasTimings_ = false;
};

} // namespace Anomalies
