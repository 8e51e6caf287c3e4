// The first side-story stage: the torn colours, the glitching label and the carry-over into Rei.
#include "src/Anomalies/Providers/DovezevureAP.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Providers/FilterScript.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Util/GameRules/DovezevureUtils.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>
#include <stdexcept>

namespace Anomalies {

using Modifiers::Modifier;
using Util::EaseUtils;
using Util::GameRules::ModifierUtils;

namespace {

// Runs a story stage that breaks down on cue and then hands the play over to another chart. Set-up
// looks up its scene objects, loads the glitch sound and puts the colour effects at rest; the
// timings then only raise flags and move the effects, while a per-frame step does the label and
// hue jumps and counts the sound's seconds. The score record, the sound and its position are
// static, so they survive this provider and can be read by the next chart. The gate has to run
// before the timings are built, because it decides whether there are any.
Engine::GameObject* Require(const AnomalyResources& resources, const std::string& name) {
    const auto it = resources.find(name);
    if (it == resources.end() || it->second == nullptr) {
        throw std::out_of_range("anomaly resource not found: " + name);
    }
    return it->second;
}

constexpr Engine::Color Green{0, 1, 0, 1};

} // namespace

DovezevureAP::DovezevureAP() {
    bpm = 148;
    offset = 0.008f;
}

const std::vector<Modifier>& DovezevureAP::AllowedModifiers() const { return ModifierUtils::BasicWithGarden; }
const std::vector<Modifier>& DovezevureAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

// "Hard_Story" becomes "Hard". A name without "_" comes back whole, since the search then yields
// npos and substr stops at the end of the string.
std::string DovezevureAP::BaseDifficulty(const std::string& difficulty) {
    return difficulty.substr(0, difficulty.find('_'));
}

// "Hard", 7 and true give "Hard 7+".
std::string DovezevureAP::GlitchLabel(const std::string& base, std::int32_t level, bool plus) {
    return base + " " + std::to_string(level) + (plus ? "+" : "");
}

// The sign tells the two meanings apart: -2.5 hit points are kept as -2, while 12.0 keeps the
// combo. A deficit of at most half a point, such as -0.4, rounds to 0 and reads like an empty
// combo.
std::int32_t DovezevureAP::RecordCombo(std::int32_t combo, float hp) {
    return hp < 0 ? static_cast<std::int32_t>(std::nearbyint(hp)) : combo;
}

// Only the flag is lowered; score, accuracy, combo and progress keep their old values, so a reader
// must test HasLastRecord first. The position goes back to -1 so that Step stops counting.
void DovezevureAP::ClearRecord() {
    HasLastRecord = false;
    if (TransitionClipPlayer) {
        TransitionClipPlayer->Stop();
        TransitionClipPlayer->Dispose();
        TransitionClipPlayer.reset();
    }
    TransitionClipPosition = -1;
}

bool DovezevureAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    const auto& services = ProviderServices::Current();
    // While the song selection is alive the answer comes from the shared rule, and fullAnomaly
    // keeps the value it had.
    if (services.SongSelectionAlive && services.SongSelectionAlive()) {
        return Util::GameRules::DovezevureUtils::CanCurrentStateEnterAnomalyVer(true);
    }
    fullAnomaly = level.Difficulty.ends_with("_Story");
    if (GameLock::GameLockConfig::IsBossUnlocked(Boss, BaseDifficulty(level.Difficulty))) {
        return false;
    }
    // Without the callback the pair is empty, so the character test fails and the anomaly stays
    // off.
    const auto character =
        services.SweetDreamCharacter ? services.SweetDreamCharacter() : std::pair<std::string, std::string>();
    fullAnomaly = fullAnomaly && character.first == "honoka" && character.second == "default";
    return fullAnomaly;
}

bool DovezevureAP::IsImmerseModeEnabled() { return !AnomaliesManager::NightmareOnly; }

// Throws when a required object, the track loader or the sound is missing, so the later steps can
// count on all of them. The title is stored before anything glitches it, because Reset and the
// label glitch both rebuild from that copy.
void DovezevureAP::Initialize(const AnomalyResources& resources) {
    bpm = 148;
    offset = 0.008f;
    const auto* chart = Charts::BeatmapLoader::Playing;
    difficulty_ = chart != nullptr ? chart->Difficulty : std::string();
    foreCanvas = Require(resources, "ForeCanvas");
    additionalUICamera = Require(resources, "AdditionalUICamera");
    const auto& services = ProviderServices::Current();
    if (!services.LoadTrack) {
        throw std::runtime_error("no track loader for the anomaly");
    }
    // A sound of an earlier play that never reached the Rei chart gives way to this one.
    if (TransitionClipPlayer) {
        TransitionClipPlayer->Dispose();
    }
    TransitionClipPlayer = services.LoadTrack(GlitchSound);
    if (!TransitionClipPlayer) {
        throw std::runtime_error(std::string("anomaly track not found: ") + GlitchSound);
    }
    TransitionClipPlayer->Stop();
    TransitionClipPosition = -1;
    originDifficultyText = services.PlayTitle ? services.PlayTitle() : std::string();
    PostProcess = PostProcessAccess::From(resources);
    PostProcess.Layer->SetEnabled(true);
    PostProcess.VolumeObject->SetActive(true);
    ChromaticAberration = &PostProcess.Settings<Engine::ChromaticAberration>();
    ChromaticAberration->enabled.Override(true);
    ChromaticAberration->active = true;
    // This 0.01 and the hue of -0.01 below are the resting values that the tear starts from and
    // that Reset returns to.
    ChromaticAberration->intensity.Override(0.01f);
    ColorGrading = &PostProcess.Settings<Engine::ColorGrading>();
    ColorGrading->enabled.Override(true);
    ColorGrading->active = true;
    ColorGrading->hueShift.Override(-0.01f);
    if (!AnomaliesManager::NightmareOnly) {
        using namespace FilterScript;
        // The window is left open to beat 999, well past the last control at 367, so the end of
        // the choreography doesn't depend on it.
        auto* rg = Filters::FilterManager::PrepareFilter<Filters::RandomGlitch>("rg", resources, ToRealTime(328),
                                                                                 ToRealTime(999));
        if (rg != nullptr) {
            rg->AddValueControl("_Threshold", Ease(ToRealTime(328), ToRealTime(352), 0.0f, 1.0f));
            // The glitch's shake slows step by step and stops at beat 367.
            static constexpr float steps[][3] = {
                {328, 352, 0.6f}, {352, 354, 0.4f}, {354, 357, 0.2f}, {357, 361, 0.08f}, {361, 367, 0.02f}};
            for (const char* value : {"_OffsetX", "_OffsetY"}) {
                // Each step begins on the beat where the one before ends, so there is no gap in
                // the shake. Both axes get the same schedule.
                for (const auto& s : steps) {
                    rg->AddValueControl(value, FilterScript::Random(ToRealTime(s[0]), ToRealTime(s[1]), 1.0f, s[2]));
                }
                rg->AddValueControl(value, Set(ToRealTime(367), 0.0f));
            }
        }
    }
}

void DovezevureAP::SetDifficultyText(const std::string& text, bool green) {
    if (const auto& set = ProviderServices::Current().SetPlayTitle) {
        set(text, green ? std::optional<Engine::Color>(Green) : std::nullopt);
    }
}

// Both effects are null until Initialize has run, and Reset calls this too, hence the tests.
void DovezevureAP::Tear(float aberration, float hue) {
    if (ChromaticAberration != nullptr) {
        ChromaticAberration->intensity.Override(aberration);
    }
    if (ColorGrading != nullptr) {
        ColorGrading->hueShift.Override(hue);
    }
}

std::vector<AnomaliesTimings> DovezevureAP::BuildTimings() {
    // Charts that aren't played as the full anomaly get no timings, and so no call to Step either.
    if (!fullAnomaly) {
        return {};
    }
    using T = AnomaliesTimings;
    const float beat = 60.0f / 148.0f;
    return {
        T::Event(GlitchSoundStart,
                 [](float) {
                     // Setting the position to 0 is what starts the count in Step. When only the
                     // nightmare is played it stays at -1 and the carry-over doesn't happen.
                     if (!AnomaliesManager::NightmareOnly && TransitionClipPlayer) {
                         TransitionClipPlayer->Start(0, false);
                         TransitionClipPosition = 0;
                     }
                 }),
        T::Event(ToRealTime(296), [this](float) { fastGlitch = true; }),
        T::AnimationBlock2(ToRealTime(200), ToRealTime(204), EaseUtils::EaseType::Out, EaseUtils::EasePress::Circ,
                           [this](float p) { Tear(0.01f + 0.99f * p, -0.01f - 81.99f * p); }),
        T::AnimationBlock2(ToRealTime(328), ToRealTime(335), EaseUtils::EaseType::Out, EaseUtils::EasePress::Circ,
                           [this](float p) { Tear(1 - 0.99f * p, 81.99f * p - 82); }),
        T::Event(ToRealTime(204),
                 [this, beat](float) {
                     glitching = true;
                     // The first hue jump waits four beats, about 1.62 s, so the torn colours
                     // stand still for a moment after beat 204.
                     hueShiftTick = 4 * beat;
                     SetDifficultyText(originDifficultyText, true);
                     // The bar shows only 80% of the real progress, so half way through reads 0.4.
                     // The handler writes a static and captures nothing, so it holds no pointer to
                     // this provider.
                     if (const auto& set = ProviderServices::Current().SetProgressBarValHandler) {
                         set([](float p) {
                             LastProgress = 0.8f * p;
                             return LastProgress;
                         });
                     }
                 }),
        T::Event(ToRealTime(328),
                 [this](float) {
                     // The jumps must stop on this beat, because the block that eases the hue back
                     // starts here and both write the same value.
                     stopHueShifting = true;
                     if (!AnomaliesManager::NightmareOnly && additionalUICamera != nullptr) {
                         // The canvas above the field is drawn through its own camera, which the
                         // capture of the carry-over takes in.
                         additionalUICamera->SetActive(true);
                         if (foreCanvas != nullptr) {
                             foreCanvas->SetActive(true);
                         }
                     }
                 }),
        T::UpdateEvent([this](float) { Step(Engine::Time::DeltaTime()); }, true),
    };
}

// Runs once per frame on countdowns in seconds: an expired one acts and is refilled, otherwise the
// frame's time is taken off. glitchTick starts at 0, so the first label changes on the first frame
// after beat 204.
void DovezevureAP::Step(float deltaTime) {
    const float beat = 60.0f / 148.0f;
    if (glitching) {
        if (glitchTick <= 0) {
            // The title line's difficulty part, after the title's two blanks.
            const auto cut = originDifficultyText.rfind("  ");
            const std::string title = cut == std::string::npos ? std::string() : originDifficultyText.substr(0, cut + 2);
            const std::int32_t level = std::uniform_int_distribution<std::int32_t>(1, 12)(Random);
            const bool plus = std::uniform_int_distribution<std::int32_t>(0, 99)(Random) < 50;
            SetDifficultyText(title + GlitchLabel(BaseDifficulty(difficulty_), level, plus), true);
            // Each label stands for 0.1 to 0.4 s.
            glitchTick = std::uniform_real_distribution<float>(0.1f, 0.4f)(Random);
            glitchVal = std::uniform_real_distribution<float>(-0.05f, 0.05f)(Random);
        } else {
            glitchTick -= deltaTime;
        }
        if (!stopHueShifting) {
            if (hueShiftTick <= 0) {
                float v = 0;
                do {
                    v = std::uniform_real_distribution<float>(40, 100)(Random);
                    if (!(std::uniform_int_distribution<std::int32_t>(0, 99)(Random) < 50)) {
                        v = -v;
                    }
                } while (std::abs(v - glitchVal) <= 20);
                glitchVal = v;
                if (ColorGrading != nullptr) {
                    ColorGrading->hueShift.Override(v);
                }
                // Adding to the countdown, not setting it, carries over how far it fell below 0:
                // at -0.01 the next wait of 1.62 s becomes 1.61 s.
                hueShiftTick += fastGlitch ? beat : 4 * beat;
            } else {
                hueShiftTick -= deltaTime;
            }
        }
    }
    if (TransitionClipPlayer && TransitionClipPosition >= 0) {
        TransitionClipPosition += deltaTime;
        if (TransitionClipPosition >= CarrySeconds && !finished && !AnomaliesManager::NightmareOnly) {
            // Raised before the call so the carry-over is tried once, even though the position
            // stays above the limit on later frames.
            finished = true;
            EnterRei();
        }
    }
}

void DovezevureAP::EnterRei() {
    const auto& services = ProviderServices::Current();
    const std::string base = BaseDifficulty(difficulty_);
    Modifiers::ModifierManager::Set(Modifier::SweetDream, true);
    Modifiers::ModifierManager::SetCache();
    const auto song = General::Catalogue::BeatmapUtils::GetSongInfo(ReiSongID);
    if (!song || !services.CarryIntoChart) {
        return;
    }
    // Levels are matched on the base name, so a "Hard_Story" play looks for the "Hard" chart.
    // Without a match nothing is loaded and the current play goes on.
    for (const auto& level : song->Levels) {
        if (level.Difficulty == base) {
            services.CarryIntoChart(level.BeatmapID);
            return;
        }
    }
}

// Fills the statics for the next chart. The progress isn't set here: it is whatever the progress
// bar handler last wrote, which happens only from beat 204 on.
bool DovezevureAP::HandleGameEnd(Ranking::ResultReport&) {
    if (AnomaliesManager::NightmareOnly || !fullAnomaly) {
        return false;
    }
    const auto& result = Judgements::JudgeResult::Instance();
    HasLastRecord = true;
    LastScore = result.Score();
    LastAcc = result.Accuracy();
    LastCombo = RecordCombo(result.Combo(), result.HP());
    Engine::Log::Info("Story play kept for the carry-over: score {}, accuracy {:.4f}, combo {}, progress {:.3f}",
                      LastScore, LastAcc, LastCombo, LastProgress);
    return true;
}

// Restores the stored title in its default colour, clears the glitch flags and takes the progress
// handler off the bar. The static record and the sound are left alone, as the next chart still
// needs them.
void DovezevureAP::Reset() {
    SetDifficultyText(originDifficultyText, false);
    glitchTick = 0;
    glitching = false;
    stopHueShifting = false;
    fastGlitch = false;
    Tear(0.01f, -0.01f);
    if (const auto& set = ProviderServices::Current().SetProgressBarValHandler) {
        set(nullptr);
    }
}

} // namespace Anomalies
