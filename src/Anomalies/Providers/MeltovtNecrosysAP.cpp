// The bloom-and-nebula chapter song.
#include "src/Anomalies/Providers/MeltovtNecrosysAP.h"

#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Providers/FilterScript.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/GraphicComponents/SceneComponents/SceneComponents.h"
#include "src/Util/GameRules/GameRuleTypes.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <exception>

namespace Anomalies {

using namespace Filters;
using namespace FilterScript;
using Util::GameRules::ModifierUtils;

namespace {
// Runs a beat-timed show of bloom, screen filters and a particle stream, hiding the play HUD for
// parts of it. Initialize sets the tempo, prepares the bloom and registers each filter with its
// window and value curves. BuildTimings adds the events and bloom ramps that need callbacks, and
// relies on the tempo set by Initialize. The stream is steered through the static
// PersParticle::State, which the timings and Reset write, so the state is shared by every stream
// and not owned by one provider.
void SetParticleState(std::int32_t state) { GraphicComponents::PersParticle::State = state; }

// The particle stream: pale streaks shooting across the field from its left edge, their rate and
// speed set each frame by the shared state.
void BuildParticleStream(Engine::GameObject& root) {
    Engine::Transform* t = root.GetTransform();
    t->SetPosition({-11, 0, 0});
    t->SetEulerAngles({0, 0, -90});
    auto* stream = root.AddComponent<Engine::ParticleSystem>();
    stream->Shape().shapeType = Engine::ParticleShapeType::Cone;
    stream->Shape().radius = 5;
    stream->Shape().angle = 8;
    stream->Main().startLifetime = 1.2f;
    stream->Main().startSize = {0.06f, 0.16f};
    stream->Main().startColor = {Engine::Color{0.85f, 0.75f, 1, 0.9f}, Engine::Color{0.6f, 0.8f, 1, 0.9f}};
    // With a lifetime of 1.2 s, this cap sustains about 333 new particles a second (400 / 1.2); a
    // higher rate would be held back by it.
    stream->Main().maxParticles = 400;
    stream->Trails().enabled = true;
    stream->Trails().lifetime = 0.08f;
    stream->Trails().minVertexDistance = 0.15f;
    stream->Trails().widthOverTrail = 0.05f;
    stream->Trails().colorOverTrail = {Engine::Color{1, 1, 1, 0.8f}, Engine::Color{1, 1, 1, 0}};
    // The component needs the pointer to the stream, since it is what applies the shared state to
    // it.
    root.AddComponent<GraphicComponents::PersParticle>()->ParticleSystem = stream;
}
} // namespace

const std::vector<Modifiers::Modifier>& MeltovtNecrosysAP::AllowedModifiers() const {
    return ModifierUtils::AllExpectGarden();
}
const std::vector<Modifiers::Modifier>& MeltovtNecrosysAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

bool MeltovtNecrosysAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    // The show plays until the chart's record holds FirstTry; after that the provider stays off.
    return !GameLock::HasAchievedStatus(level.BeatmapID,
                                        {static_cast<std::int32_t>(Util::GameRules::SummaryStatus::FirstTry)});
}

void MeltovtNecrosysAP::Reset() { SetParticleState(ParticleGone); }

void MeltovtNecrosysAP::SetBloomIntensity(float value) {
    // The bloom pointer is null until Initialize has run, and a call before that does nothing.
    if (bloom != nullptr) bloom->intensity.Override(value);
}

void MeltovtNecrosysAP::Initialize(const AnomalyResources& resources) {
    // Tempo and offset come before the first use of T, because every window and curve below is
    // converted from beats to song time with them.
    bpm = 210;
    offset = -0.04f;
    const auto T = [this](float beat) { return ToRealTime(beat); };

    PostProcess = PostProcessAccess::From(resources);
    // Templates are registered by name outside this object, so a later Initialize finds the entry
    // and skips it.
    if (!Engine::Templates::Exists(ParticleTemplate)) Engine::Templates::Register(ParticleTemplate, BuildParticleStream);
    // Points into the settings held by the post-process volume; this class does not own it.
    bloom = &PostProcess.Settings<Engine::Bloom>();
    bloom->enabled.Override(true);
    // Inactive until beat 277.
    bloom->active = false;
    bloom->intensity.Override(1);
    bloom->threshold.Override(0.8f);
    bloom->fastMode.Override(true);
    bloom->color.Override(Engine::Color{0.8f, 0.7f, 1, 1});
    PostProcess.Layer->SetEnabled(true);
    PostProcess.VolumeObject->SetActive(true);

    // Fades in over the first beat of its window and out over the last, so neither edge of the
    // window shows as a jump.
    auto* nebula1 = FilterManager::PrepareFilter<Nebula>("nebula1", resources, T(280), T(313));
    nebula1->AddValueControl("_Intensity", Ease(T(280), T(281), 0.0f, 0.6f));
    nebula1->AddValueControl("_Intensity", Ease(T(312), T(313), 0.6f, 0.0f));

    // Three one-beat steps: the intensity jumps to 0.333, 0.5 and 1 while the range closes to 0
    // within each beat, from 0.6, 0.55 and 0.5 in turn.
    auto* countdown = FilterManager::PrepareFilter<BlindsInvert>("countdown", resources, T(341), T(344));
    countdown->AddValueControl("_Intensity", Set(T(341), 0.333f));
    countdown->AddValueControl("_Intensity", Set(T(342), 0.5f));
    countdown->AddValueControl("_Intensity", Set(T(343), 1.0f));
    countdown->AddValueControl("_Range", Ease(T(341), ToRealTime(341, 1, 2), 0.6f, 0.0f));
    countdown->AddValueControl("_Range", Ease(T(342), ToRealTime(342, 1, 2), 0.55f, 0.0f));
    countdown->AddValueControl("_Range", Ease(T(343), T(344), 0.5f, 0.0f));

    // Fades in by beat 344, drops out at 457-458, returns from 465 and leaves at 481-482. The
    // final fade is listed before the middle pair, so read the beats and not the order of the
    // lines.
    auto* nebula2 = FilterManager::PrepareFilter<Nebula>("nebula2", resources, T(343), T(482));
    nebula2->AddValueControl("_Intensity", Ease(T(343), T(344), 0.0f, 1.0f));
    nebula2->AddValueControl("_Intensity", Ease(T(481), T(482), 1.0f, 0.0f));
    nebula2->AddValueControl("_Intensity", Ease(T(457), T(458), 1.0f, 0.0f));
    nebula2->AddValueControl("_Intensity", Ease(T(465), ToRealTime(465, 1, 2), 0.0f, 1.0f));

    // The same two-beat flash twice, at 378-380 and 441-443, shrinking as it fades. The names
    // differ so that each window has its own filter.
    for (const auto& [name, from] : {std::pair{"rg1", 378}, std::pair{"rg2", 441}}) {
        auto* glow = FilterManager::PrepareFilter<RadialGlow>(name, resources, T(from), T(from + 2));
        glow->AddValueControl("_Radius", Ease(T(from), T(from + 2), 0.025f, 0.01f));
        glow->AddValueControl("_Opacity", Ease(T(from), T(from + 2), 1.0f, 0.0f));
    }

    auto* sw = FilterManager::PrepareFilter<SineWarp>("sw", resources, T(409), T(435));
    sw->AddValueControl("_Intensity", Set(T(409), 120.0f));
    sw->AddValueControl("_uTime", Ease(T(409), T(435), 0.0f, 60.0f));
    // Pulses every eight beats, each rising for one beat and falling for the next. The last one,
    // 433 + 2 = 435, ends exactly with the window; a later pulse would be cut off.
    for (const float b : {409.0f, 417.0f, 425.0f, 433.0f}) {
        sw->AddValueControl("_WarpStrength", Ease(T(b), T(b + 1), 0.01f, 0.03f));
        sw->AddValueControl("_WarpStrength", Ease(T(b + 1), T(b + 2), 0.03f, 0.0f));
    }

    auto* rg3 = FilterManager::PrepareFilter<RadialGlow>("rg3", resources, T(465), ToRealTime(480, 1, 2));
    // Four one-beat flashes, 1.5 beats apart, which leaves half a beat dark between them. The last
    // ends at 470.5, just before the long build-up from 471 takes over the same two values.
    for (const float s : {465.0f, 466.5f, 468.0f, 469.5f}) {
        rg3->AddValueControl("_Opacity", Ease(T(s), T(s + 1), 1.0f, 0.0f));
        rg3->AddValueControl("_Radius", Ease(T(s), T(s + 1), 0.03f, 0.0f));
    }
    rg3->AddValueControl("_Opacity", Ease(T(471), T(479), 0.5f, 1.0f));
    rg3->AddValueControl("_Radius", Ease(T(471), T(479), 0.0f, 0.03f));
    // Both values are back at 0 when the window closes, so the glow does not vanish abruptly.
    rg3->AddValueControl("_Opacity", Ease(T(479), ToRealTime(480, 1, 2), 1.0f, 0.0f));
    rg3->AddValueControl("_Radius", Ease(T(479), ToRealTime(480, 1, 2), 0.03f, 0.0f));

    auto* glitch = FilterManager::PrepareFilter<SineWarp>("glitch", resources, T(465), T(480));
    // Beat 409 has passed when this window opens: the intensity applies in its first frame.
    glitch->AddValueControl("_Intensity", Set(T(409), 120.0f));
    // The same 0 to 60 as in the first warp, but over 15 beats instead of 26, so the wave moves
    // faster.
    glitch->AddValueControl("_uTime", Ease(T(465), T(480), 0.0f, 60.0f));
    // Shares its start beats with the rg3 flashes, so warp and glow strike together; change both
    // lists alike. Here the strength is switched on and off instead of eased.
    for (const float s : {465.0f, 466.5f, 468.0f, 469.5f}) {
        glitch->AddValueControl("_WarpStrength", Set(T(s), 0.01f));
        glitch->AddValueControl("_WarpStrength", Set(T(s + 1), 0.0f));
    }
    glitch->AddValueControl("_WarpStrength", Ease(T(471), T(479), 0.005f, 0.01f));
    glitch->AddValueControl("_WarpStrength", Ease(T(479), T(480), 0.01f, 0.0f));
}

std::vector<AnomaliesTimings> MeltovtNecrosysAP::BuildTimings() {
    using E = EaseUtils::EasePress;
    const auto T = [this](float beat) { return ToRealTime(beat); };
    // visible is copied into the callback, while the service is looked up when the event fires, so
    // one installed after BuildTimings is still used.
    const auto hud = [](bool visible) {
        return [visible](float) {
            if (const auto& show = ProviderServices::Current().SetPlayUIVisible) show(visible);
        };
    };
    // Captures by reference, which holds only because it is called within this function. The
    // callback that outlives it copies this and value instead.
    const auto bloomBlock = [&](float from, float to, E press, std::function<float(float)> value) {
        return AnomaliesTimings::AnimationBlock2(T(from), T(to), EaseUtils::EaseType::In, press,
                                                 [this, value](float p) { SetBloomIntensity(value(p)); });
    };
    const auto particle = [](std::int32_t state) { return [state](float) { SetParticleState(state); }; };
    // The HUD is hidden for beats 249-311 and 337-483. The bloom climbs to 5 by beat 281, drops to
    // 1 by 282 (5 - 4 * 1) and reaches 0 at 313; the later ramps run between 0 and 1, each
    // starting where the one before it ended. Entries are not in beat order.
    return {
        AnomaliesTimings::Event(T(249), hud(false)),
        AnomaliesTimings::Event(T(483), hud(true)),
        AnomaliesTimings::Event(T(311), hud(true)),
        AnomaliesTimings::Event(T(337), hud(false)),
        AnomaliesTimings::Event(T(277),
                                [this](float) {
                                    // The component was filled in by Initialize but kept inactive;
                                    // from here on only the intensity ramps decide how much of it
                                    // shows.
                                    if (bloom != nullptr) bloom->active = true;
                                }),
        bloomBlock(277, 281, E::Quad, [](float p) { return 5 * p; }),
        bloomBlock(281, 282, E::Quart, [](float p) { return 5 - 4 * p; }),
        bloomBlock(309, 313, E::Linear, [](float p) { return 1 - p; }),
        AnomaliesTimings::Event(T(343),
                                [](float) {
                                    // Set before the stream is made, so that it does not start
                                    // under the ParticleGone state that Reset leaves behind.
                                    SetParticleState(ParticleFast);
                                    const auto& make = ProviderServices::Current().InstantiateTemplate;
                                    // Without the service there is no stream, and the later state
                                    // changes merely write the shared value.
                                    if (!make) return;
                                    // A missing template costs the stream, not the play.
                                    try {
                                        make(Particle);
                                    } catch (const std::exception& e) {
                                        Engine::Log::Warning("particle stream not made: {}", e.what());
                                    }
                                }),
        bloomBlock(343, 344, E::Linear, [](float p) { return p; }),
        AnomaliesTimings::Event(T(344), particle(ParticleCalm)),
        AnomaliesTimings::Event(T(457), particle(ParticleStopped)),
        bloomBlock(457, 458, E::Linear, [](float p) { return 1 - p; }),
        AnomaliesTimings::Event(T(465), particle(ParticleFast)),
        bloomBlock(464, 465, E::Linear, [](float p) { return p; }),
        AnomaliesTimings::Event(T(480), particle(ParticleStopped)),
        bloomBlock(481, 482, E::Linear, [](float p) { return 1 - p; }),
    };
}

} // namespace Anomalies
