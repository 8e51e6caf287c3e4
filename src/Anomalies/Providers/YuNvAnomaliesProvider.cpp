// The YuNv boss anomaly.
#include "src/Anomalies/Providers/YuNvAnomaliesProvider.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Anomalies/Providers/RainCityAnomaliesProvider.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <stdexcept>

namespace Anomalies {

using Modifiers::Modifier;
using Util::GameRules::ModifierUtils;

namespace {

// Runs the rain stage in one of two forms, with FullAnomalies as the switch shared by its steps.
// IsEnabled picks the form for a level, Initialize caches the scene objects and may force the full
// form, and the callbacks from BuildTimings then act on those cached pointers. HandleGameEnd
// either takes over the ending or falls back to Reset. Outside effects go through
// ProviderServices, whose entries are tested before each call because they may be empty.
Engine::GameObject* Find(const AnomalyResources& resources, const std::string& name) {
    const auto it = resources.find(name);
    // A key that maps to null counts as missing, so callers can use the result without a check.
    if (it == resources.end() || it->second == nullptr) {
        throw std::out_of_range("anomaly resource not found: " + name);
    }
    return it->second;
}

// The object must not be null, which Find ensures. A missing component stops Initialize here
// instead of surfacing in the middle of the song.
template <typename T> T* Need(Engine::GameObject* object) {
    auto* component = object->GetComponent<T>();
    if (component == nullptr) {
        throw std::out_of_range("anomaly resource without its component: " + object->Name());
    }
    return component;
}

void SetActive(Engine::Graphic* graphic, bool active) {
    // Null is accepted so that Reset can run before Initialize has filled the pointers.
    if (graphic != nullptr) {
        graphic->GetGameObject()->SetActive(active);
    }
}

std::string PlayedDifficulty() {
    const auto* chart = Charts::BeatmapLoader::Playing;
    return chart != nullptr ? chart->Difficulty : std::string();
}

} // namespace

const std::vector<Modifier>& YuNvAnomaliesProvider::AllowedModifiers() const {
    // Follows the latest IsEnabled or Initialize; before either, FullAnomalies is false and the
    // list is empty.
    return FullAnomalies ? ModifierUtils::Basic : ModifierUtils::Empty;
}
const std::vector<Modifier>& YuNvAnomaliesProvider::DisallowedModifiers() const { return ModifierUtils::Empty; }

bool YuNvAnomaliesProvider::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    // DebugMode stands outside the parentheses, so it forces the full form even for an unlocked
    // boss or the "Clear" difficulty.
    FullAnomalies = (!GameLock::GameLockConfig::IsBossUnlocked(Boss, level.Difficulty) && level.Difficulty != "Clear") ||
                    AnomaliesManager::DebugMode;
    return true;
}

void YuNvAnomaliesProvider::Initialize(const AnomalyResources& resources) {
    Rain = Find(resources, "Rain");
    RainController = Need<GraphicComponents::RainController>(Rain);
    BackgroundCover = Need<Engine::Graphic>(Find(resources, "YN-BackgroundCover"));
    ForegroundCover = Need<Engine::Graphic>(Find(resources, "YN-ForegroundCover"));
    // Comes after the lookups, so a missing resource throws before the shared NightmareOnly flag
    // is touched. That flag later makes HandleGameEnd skip the mark and the video.
    if (Modifiers::ModifierManager::IsOn(Modifier::Nightmare)) {
        FullAnomalies = true;
        AnomaliesManager::NightmareOnly = true;
    }
}

void YuNvAnomaliesProvider::SetCovers(float p, float songLength) {
    const float q = 1 - p;
    float a;
    if (q > 0) {
        // Opacity rises fast and then levels off: p = 0 gives 0 and p = 0.5 gives 0.6 - 0.6 * 0.25
        // = 0.45.
        a = 0.6f - 0.6f * q * q;
    } else {
        // Once p reaches 1 the remaining song time drives the value. The clamp matters after the
        // song's end: b is squared, so a negative b would pull a down again.
        const float b = std::max(0.0f, (songLength - AnomaliesManager::ChartTime()) / 7);
        a = 1 - 0.4f * b * b;
    }
    // The foreground never covers more than half, a cap reached at about p = 0.59.
    const float fore = std::min(a, 0.5f);
    if (ForegroundCover != nullptr) {
        ForegroundCover->SetColor(Engine::Color(0, 0, 0, fore));
    }
    if (BackgroundCover != nullptr) {
        // Twice the foreground's opacity: 0.45 there gives 0.9 here, and the background cover is
        // opaque once the foreground is at its cap.
        BackgroundCover->SetColor(Engine::Color(1, 1, 1, std::min(2 * fore, 1.0f)));
    }
}

std::vector<AnomaliesTimings> YuNvAnomaliesProvider::BuildTimings() {
    using Util::EaseUtils;
    const auto& lengthOf = ProviderServices::Current().SongLength;
    // Without the service the length is 0 and the cover block ends at -7 s, before its start.
    const float length = lengthOf ? lengthOf() : 0.0f;
    // The callbacks hold this, so the provider must outlive the returned timings.
    return {
        AnomaliesTimings::Event(RainStart,
                                [this](float) {
                                    const auto& services = ProviderServices::Current();
                                    // Read when the event fires, not when the list is built. In
                                    // the light form the rain keeps the intensity its controller
                                    // already has.
                                    if (FullAnomalies) {
                                        SetActive(BackgroundCover, true);
                                        SetActive(ForegroundCover, true);
                                        if (RainController != nullptr) {
                                            RainController->SetRainIntensity(1);
                                        }
                                        if (services.SetPlayUIVisible) {
                                            services.SetPlayUIVisible(false);
                                        }
                                    }
                                    if (services.SetThemeDark) {
                                        services.SetThemeDark();
                                    }
                                    if (Rain != nullptr) {
                                        Rain->SetActive(true);
                                    }
                                }),
        // A song under 127 s gives this block a negative length: it then runs once, as an event.
        AnomaliesTimings::AnimationBlock2(RainStart, length - 7, EaseUtils::EaseType::In,
                                          EaseUtils::EasePress::Linear,
                                          [this, length](float p) { SetCovers(p, length); }),
    };
}

bool YuNvAnomaliesProvider::HandleGameEnd(Ranking::ResultReport& report) {
    const auto& services = ProviderServices::Current();
    if (!FullAnomalies || AnomaliesManager::NightmareOnly || !services.WaitForMusicDone) {
        Reset();
        return false;
    }
    // Lower grade values are better, and a failed play does not count as a win whatever its grade.
    const bool won = static_cast<std::int32_t>(report.GradeInfo.second) <= static_cast<std::int32_t>(Util::GameRules::SummaryLevel::B) &&
                     Judgements::JudgeResult::Instance().Status != Judgements::ResultStatus::Failed;
    // The result and the difficulty are copied now because the callback runs later, when the
    // report and the playing chart may be gone.
    const std::string difficulty = PlayedDifficulty();
    services.WaitForMusicDone(1.5f, [won, difficulty] {
        const auto& s = ProviderServices::Current();
        // A win without a video service ends like a loss: straight to the main scene, with no mark
        // set.
        if (!won || !s.StartPV) {
            if (s.RunSceneBlack) {
                s.RunSceneBlack("MainScene");
            }
            return;
        }
        PlayerFile::PlayerFile::SetMark(std::string(Boss) + "-" + difficulty, true);
        s.StartPV("PV/DuvorudIzo", DuvorudIzoChart, difficulty, "MainScene");
    });
    return true;
}

// FullAnomalies and the cached pointers stay, so a retry plays the same form on the same objects.
void YuNvAnomaliesProvider::Reset() {
    SetActive(BackgroundCover, false);
    SetActive(ForegroundCover, false);
    if (Rain != nullptr) {
        Rain->SetActive(false);
    }
}

} // namespace Anomalies
