// The DuvorudIzo boss anomaly.
#include "src/Anomalies/Providers/DuvorudIzoAnomaliesProvider.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Anomalies {

using Modifiers::Modifier;
using Util::GameRules::ModifierUtils;

namespace {

// Fades a boss play to grey while the play HUD comes and goes at fixed chart seconds. Set-up
// fetches the colour effects and then uses the same routine as a restart to put them at rest; the
// timings change them from there. At the end of a play the boss is marked once per difficulty and
// the game returns to the start scene after the music, but only if the callbacks for that are
// installed. Otherwise the effects are reset and the end is declined.
void SetPlayUIVisible(bool visible) {
    if (const auto& set = ProviderServices::Current().SetPlayUIVisible) {
        set(visible);
    }
}

} // namespace

const std::vector<Modifier>& DuvorudIzoAnomaliesProvider::AllowedModifiers() const { return ModifierUtils::Basic; }
const std::vector<Modifier>& DuvorudIzoAnomaliesProvider::DisallowedModifiers() const {
    return ModifierUtils::Empty;
}

// The lock is checked per difficulty, so a boss beaten on one difficulty can still appear on
// another.
bool DuvorudIzoAnomaliesProvider::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    if (GameLock::GameLockConfig::IsBossUnlocked(Boss, level.Difficulty)) {
        return false;
    }
    return level.Difficulty != "Clear";
}

// "Hard" gives the boss name, a dash and "Hard". The difficulty is read from the chart being
// played, so the mark has to be built while that chart is still set.
std::string DuvorudIzoAnomaliesProvider::BossMark() {
    const auto* chart = Charts::BeatmapLoader::Playing;
    return std::string(Boss) + "-" + (chart != nullptr ? chart->Difficulty : std::string());
}

void DuvorudIzoAnomaliesProvider::Initialize(const AnomalyResources& resources) {
    PostProcess = PostProcessAccess::From(resources);
    ColorGrading = &PostProcess.Settings<Engine::ColorGrading>();
    ChromaticAberration = &PostProcess.Settings<Engine::ChromaticAberration>();
    // Reset comes last because it works on the pointers fetched just above; called earlier it
    // would skip the effects.
    Reset();
    Engine::Log::Info("Initialized Anomalies.");
}

// The null tests let this run before Initialize. The resting values are a saturation of 0.01 and
// an aberration of 0.01.
void DuvorudIzoAnomaliesProvider::Reset() {
    if (PostProcess.Layer != nullptr) {
        PostProcess.Layer->SetEnabled(true);
    }
    if (ColorGrading != nullptr) {
        ColorGrading->enabled.Override(true);
        ColorGrading->active = true;
        ColorGrading->saturation.Override(0.01f);
    }
    if (PostProcess.VolumeObject != nullptr) {
        PostProcess.VolumeObject->SetActive(true);
    }
    if (ChromaticAberration != nullptr) {
        ChromaticAberration->enabled.Override(true);
        ChromaticAberration->intensity.Override(0.01f);
        ChromaticAberration->active = true;
    }
}

std::vector<AnomaliesTimings> DuvorudIzoAnomaliesProvider::BuildTimings() {
    using Util::EaseUtils;
    const auto& length = ProviderServices::Current().SongLength;
    // The song length is asked once, when the timings are built, and fixes the end of the fade.
    const float end = length ? length() : 0.0f;
    return {
        AnomaliesTimings::Event(101.605f,
                                [this](float) {
                                    SetPlayUIVisible(false);
                                    if (ColorGrading != nullptr) {
                                        ColorGrading->saturation.Override(0);
                                    }
                                }),
        AnomaliesTimings::Event(109.284f, [](float) { SetPlayUIVisible(true); }),
        // A song shorter than 101.605 s makes this block negative: it then runs as an event.
        AnomaliesTimings::AnimationBlock2(101.605f, end, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear,
                                          [this](float p) {
                                              // The fade starts at 0, which the event at the same
                                              // second has just set, and goes down to -100. In a
                                              // song of 201.605 s the fade lasts 100 s, so at
                                              // 151.605 s the saturation is -50.
                                              if (ColorGrading != nullptr) {
                                                  ColorGrading->saturation.Override(-100 * p);
                                              }
                                          }),
        AnomaliesTimings::AnimationBlock(109.284f, 3, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear,
                                         [this](float p) {
                                             if (ChromaticAberration != nullptr) {
                                                 ChromaticAberration->intensity.Override(p + 0.01f);
                                             }
                                         }),
        AnomaliesTimings::Event(132.5f, [](float) { SetPlayUIVisible(false); }),
    };
}

bool DuvorudIzoAnomaliesProvider::HandleGameEnd(Ranking::ResultReport&) {
    const std::string mark = BossMark();
    const auto& services = ProviderServices::Current();
    // Both callbacks are tested before the mark is written, so a play that can't return to the
    // start scene leaves no mark. An existing mark also ends here, which keeps the return from
    // running again for a beaten boss.
    if (AnomaliesManager::NightmareOnly || PlayerFile::PlayerFile::HasMark(mark) || !services.WaitForMusicDone ||
        !services.ReturnToStartup) {
        Reset();
        return false;
    }
    PlayerFile::PlayerFile::SetMark(mark, true);
    // The callback is looked up again after the wait and called without a test, so ReturnToStartup
    // must stay installed until then; calling an empty std::function throws.
    services.WaitForMusicDone(1.5f, [] { ProviderServices::Current().ReturnToStartup(); });
    return true;
}

} // namespace Anomalies
