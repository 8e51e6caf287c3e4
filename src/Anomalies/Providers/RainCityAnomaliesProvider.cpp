// The RainCity anomaly.
#include "src/Anomalies/Providers/RainCityAnomaliesProvider.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/render/Fog2D.h"

namespace Anomalies {

using Modifiers::Modifier;
using Modifiers::ModifierManager;
using Util::EaseUtils;

namespace {
constexpr std::int32_t GradeC = 6;

// A V-shaped curve for the saturation: 0 at p = 0, down to -100 at p = 0.5 and back to 0 at p = 1.
// At 0.25 and at 0.75 it gives -50.
float Dip(float p) { return p <= 0.5f ? -200 * p : 200 * p - 200; }
} // namespace

RainCityAnomaliesProvider::RainCityAnomaliesProvider() : disallowed_{Modifier::AutoPlay, Modifier::SweetDream} {}

const std::vector<Modifier>& RainCityAnomaliesProvider::AllowedModifiers() const {
    return Util::GameRules::ModifierUtils::Empty;
}

// An unknown chart, a failed lookup and a song without the difficulty all end in nullopt, so
// callers have one case to handle.
std::optional<std::string> RainCityAnomaliesProvider::LevelOf(const std::string& chartID,
                                                              const std::string& difficulty) {
    std::shared_ptr<const General::Catalogue::BeatmapObject> song;
    try {
        song = General::Catalogue::BeatmapUtils::GetSongByChartID(chartID);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!song) {
        return std::nullopt;
    }
    // The first match wins when two levels share a difficulty.
    for (const auto& level : song->Levels) {
        if (level.Difficulty == difficulty) {
            return level.BeatmapID;
        }
    }
    return std::nullopt;
}

// The boss lock and the key grade are both judged for the difficulty being played, so finishing
// the route on one difficulty leaves it open on the others.
bool RainCityAnomaliesProvider::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    if (!ModifierManager::IsOn(Modifier::Downpour) || GameLock::GameLockConfig::IsBossUnlocked(Boss, level.Difficulty)) {
        return false;
    }
    // KeyChart serves only to find the song. The grade is asked of that song's level with the
    // played difficulty, and without such a level the anomaly stays off.
    const auto key = LevelOf(KeyChart, level.Difficulty);
    return key && GameLock::HasAchievedGrade(*key, GradeC);
}

void RainCityAnomaliesProvider::Initialize(const AnomalyResources& resources) {
    PostProcess = PostProcessAccess::From(resources);
    ColorGrading = &PostProcess.Settings<Engine::ColorGrading>();
    auto* camera = PostProcess.Layer->GetGameObject();
    Fog = camera->GetComponent<Engine::Fog2D>();
    // A fog added here starts switched off, because the timings turn it on only at 56.467 s.
    if (Fog == nullptr) {
        Fog = camera->AddComponent<Engine::Fog2D>();
        Fog->SetEnabled(false);
    }
    ModifierManager::Set(Modifier::Dance, false);
    // Read after Dance is switched off and before any timing runs. Reset writes this value back,
    // since the event at 56.467 s forces the entry to true.
    danceCacheAtStart_ = ModifierManager::Cache(Modifier::Dance);
    PostProcess.Layer->SetEnabled(true);
    PostProcess.VolumeObject->SetActive(true);
    ColorGrading->enabled.Override(true);
    ColorGrading->active = true;
    Grade();
}

// Shared by Initialize and Reset so that a first play and a retry start from the same grading.
void RainCityAnomaliesProvider::Grade() {
    if (ColorGrading != nullptr) {
        ColorGrading->saturation.Override(0.01f);
        ColorGrading->brightness.Override(0.01f);
        ColorGrading->contrast.Override(0.01f);
    }
}

void RainCityAnomaliesProvider::Reset() {
    // A retry starts over with the look the play began with: the timings run again from the start
    // and switch nothing back on themselves.
    if (PostProcess.Layer != nullptr) {
        PostProcess.Layer->SetEnabled(true);
    }
    if (PostProcess.VolumeObject != nullptr) {
        PostProcess.VolumeObject->SetActive(true);
    }
    Grade();
    // Density is cleared along with the switch, so fog left from the previous attempt cannot show
    // when the timings enable it again.
    if (Fog != nullptr) {
        Fog->SetEnabled(false);
        Fog->SetDensity(0);
    }
    ModifierManager::SetCacheEntry(Modifier::Dance, danceCacheAtStart_);
}

std::vector<AnomaliesTimings> RainCityAnomaliesProvider::BuildTimings() {
    // Both dips share this one callback. Dip returns to 0 at its end, so the second block starts
    // from the same saturation as the first.
    const auto saturation = [this](float p) {
        if (ColorGrading != nullptr) {
            ColorGrading->saturation.Override(Dip(p));
        }
    };
    // The dips run from 42.328 to 45.328 s and from 47 to 50 s, deepest halfway, at 43.828 and
    // 48.5 s. Everything at 56.467 s begins together: the Dance look and the fog switch on,
    // brightness and contrast rise for 10 s, and the fog thickens for 20 s.
    return {
        AnomaliesTimings::AnimationBlock(42.328f, 3, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear, saturation),
        AnomaliesTimings::AnimationBlock(47, 3, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear, saturation),
        AnomaliesTimings::Event(56.467f,
                                [this](float) {
                                    ModifierManager::SetCacheEntry(Modifier::Dance, true);
                                    if (Fog != nullptr) {
                                        Fog->SetEnabled(true);
                                        // Starts clear, because the 20-second block below raises
                                        // the density from 0 to 1.
                                        Fog->SetDensity(0);
                                    }
                                }),
        AnomaliesTimings::AnimationBlock(56.467f, 10, EaseUtils::EaseType::Out, EaseUtils::EasePress::Cubic,
                                         [this](float p) {
                                             if (ColorGrading != nullptr) {
                                                 ColorGrading->brightness.Override(100 * p);
                                                 ColorGrading->contrast.Override(100 * p);
                                             }
                                         }),
        AnomaliesTimings::AnimationBlock(56.467f, 20, EaseUtils::EaseType::Out, EaseUtils::EasePress::Cubic,
                                         [this](float p) {
                                             if (Fog != nullptr) {
                                                 Fog->SetDensity(p);
                                             }
                                         }),
    };
}

// Returns true only when it has started a scene change of its own. Each path that returns false
// has started none.
bool RainCityAnomaliesProvider::HandleGameEnd(Ranking::ResultReport&) {
    const auto& services = ProviderServices::Current();
    // A run woken only by Nightmare never leads on to the boss, whatever its result.
    if (AnomaliesManager::NightmareOnly) {
        Reset();
        return false;
    }
    // A failed play goes back to the main scene without touching the modifiers, so Downpour stays
    // on for another try.
    if (Judgements::JudgeResult::Instance().Status == Judgements::ResultStatus::Failed) {
        if (!services.RunSceneBlack) {
            return false;
        }
        services.RunSceneBlack("MainScene");
        return true;
    }
    const auto* chart = Charts::BeatmapLoader::Playing;
    const auto boss = LevelOf(BossChart, chart != nullptr ? chart->Difficulty : std::string());
    if (!boss || !services.LaunchChart) {
        // No boss chart of this difficulty: the ordinary result screen rather than no screen.
        return false;
    }
    // Both modifiers are cleared before the launch, so they are already off when the boss chart is
    // requested. This comes after the check above, so a play without a boss chart keeps them.
    ModifierManager::Set(Modifier::Dance, false);
    ModifierManager::Set(Modifier::Downpour, false);
    services.LaunchChart(*boss, "PlayLoadingPrefab", "MainScene");
    if (services.PlaySound) {
        services.PlaySound("UI_Buttons_Pack2\\Button_28_Pack2", ProviderServices::SoundPreset::UI);
    }
    return true;
}

} // namespace Anomalies
