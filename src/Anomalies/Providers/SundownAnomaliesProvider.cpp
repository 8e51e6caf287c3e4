// The Sundown chart's rain, picture and closing music.
#include "src/Anomalies/Providers/SundownAnomaliesProvider.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <stdexcept>

namespace Anomalies {

using Modifiers::Modifier;
using Util::EaseUtils;
using Util::GameRules::ModifierUtils;

namespace {

// Throws for an absent or null entry, so the pointers stored from it are valid when Initialize
// goes on.
Engine::GameObject* Require(const AnomalyResources& resources, const std::string& name) {
    const auto it = resources.find(name);
    if (it == resources.end() || it->second == nullptr) {
        throw std::out_of_range("anomaly resource not found: " + name);
    }
    return it->second;
}

} // namespace

const std::vector<Modifier>& SundownAnomaliesProvider::AllowedModifiers() const {
    // Uses the flag that IsEnabled stored, so the answer is only current after that call.
    return FullAnomalies ? ModifierUtils::Basic : ModifierUtils::Empty;
}
const std::vector<Modifier>& SundownAnomaliesProvider::DisallowedModifiers() const { return ModifierUtils::Empty; }

// Always enabled; the real work is choosing the form. The flag is stored once here, so the mark
// set at the end of a play does not change the form until the next call.
bool SundownAnomaliesProvider::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) {
    FullAnomalies = !PlayerFile::PlayerFile::HasMark(Mark) || AnomaliesManager::DebugMode;
    return true;
}

void SundownAnomaliesProvider::Initialize(const AnomalyResources& resources) {
    // Can only raise the flag, never clear it. It runs after the choice in IsEnabled and before
    // the early return below, which depends on it.
    if (Modifiers::ModifierManager::IsOn(Modifier::Nightmare)) {
        FullAnomalies = true;
    }
    // Our rain controller makes no sound of its own: the rain is silent as it is.
    Rain = Require(resources, "Rain");
    const auto& services = ProviderServices::Current();
    if (!services.LoadTrack) {
        throw std::runtime_error("no track loader for the anomaly");
    }
    Audio = services.LoadTrack(Track);
    if (!Audio) {
        throw std::runtime_error(std::string("anomaly track not found: ") + Track);
    }
    // The track is loaded now but kept silent; HandleGameEnd starts it.
    Audio->Stop();
    // In the short form Illustration and ColorGrading are not assigned here, which is why the code
    // that uses them later checks for null.
    if (!FullAnomalies) {
        return;
    }
    Illustration = Require(resources, "BackPanel")->GetComponent<Engine::Image>();
    if (Illustration == nullptr) {
        throw std::out_of_range("anomaly resource has no image: BackPanel");
    }
    PostProcess = PostProcessAccess::From(resources);
    ColorGrading = &PostProcess.Settings<Engine::ColorGrading>();
    PostProcess.Layer->SetEnabled(true);
    PostProcess.VolumeObject->SetActive(true);
    ColorGrading->enabled.Override(true);
    ColorGrading->active = true;
    // The full form starts grey, matching the first value of the colour block, so there is no jump
    // when the block begins.
    ColorGrading->saturation.Override(-100);
    if (!services.LoadVeximg) {
        throw std::runtime_error("no picture loader for the anomaly");
    }
    // Kept as a member because the sprite below is made from it; Dispose releases it.
    IllustrationVeximg = services.LoadVeximg(Picture);
    if (!IllustrationVeximg) {
        throw std::runtime_error(std::string("anomaly picture not found: ") + Picture);
    }
    Illustration->SetSprite(IllustrationVeximg->ToSprite(true));
    // Black tint hides the picture until the colour block raises it.
    Illustration->SetColor(Engine::Color(0, 0, 0, 1));
    Illustration->GetGameObject()->SetActive(true);
}

// Each finished play sets the mark, in either form. Returning false lets the result screen follow,
// where TryOverrideSummaryBGM mutes the usual music so that this track is heard alone.
bool SundownAnomaliesProvider::HandleGameEnd(Ranking::ResultReport&) {
    PlayerFile::PlayerFile::SetMark(Mark, true);
    if (Audio) {
        Audio->Start(TrackStart, true);
        Audio->FadeToPresetVolume(1);
    }
    return false;
}

// Returns sound, saturation and picture to their state after Initialize. Rain and the play
// interface are not touched, as the event at 0 s sets them again.
void SundownAnomaliesProvider::Reset() {
    if (Audio) {
        Audio->Stop();
    }
    if (FullAnomalies) {
        SetSaturation(-100);
        if (Illustration != nullptr) {
            Illustration->SetColor(Engine::Color(0, 0, 0, 1));
        }
    }
}

// Clears each pointer after its disposal, so a second call does nothing. Rain and Illustration
// come from the scene resources and are not released here.
void SundownAnomaliesProvider::Dispose() {
    if (Audio) {
        Audio->Dispose();
        Audio.reset();
    }
    if (IllustrationVeximg) {
        IllustrationVeximg->Dispose();
        IllustrationVeximg.reset();
    }
}

SummaryBGMOverrideState SundownAnomaliesProvider::TryOverrideSummaryBGM(SongResource& clip, float& position) {
    clip = nullptr;
    position = 0;
    return SummaryBGMOverrideState::MuteBGM;
}

void SundownAnomaliesProvider::SetSaturation(float saturation) {
    // Null in the short form, where Initialize returns before it is assigned.
    if (ColorGrading != nullptr) {
        ColorGrading->saturation.Override(saturation);
    }
}

// The handlers test FullAnomalies when they run, not when the list is built, so one list serves
// both forms and a change made by Initialize for Nightmare still counts.
std::vector<AnomaliesTimings> SundownAnomaliesProvider::BuildTimings() {
    using T = AnomaliesTimings;
    const auto playUI = [](bool visible) {
        if (const auto& set = ProviderServices::Current().SetPlayUIVisible) {
            set(visible);
        }
    };
    return {
        T::Event(0,
                 [this, playUI](float) {
                     // The rain belongs to both forms; only the hidden interface depends on the
                     // flag.
                     if (Rain != nullptr) {
                         Rain->SetActive(true);
                     }
                     if (FullAnomalies) {
                         playUI(false);
                     }
                 }),
        T::Event(PlayUIReturns,
                 [this, playUI](float) {
                     if (FullAnomalies) {
                         playUI(true);
                     }
                 }),
        T::AnimationBlock2(0, ColourBlockEnd, EaseUtils::EaseType::In, EaseUtils::EasePress::Linear,
                           [this](float p) {
                               if (!FullAnomalies) {
                                   return;
                               }
                               if (Illustration != nullptr) {
                                   Illustration->SetColor(Engine::Color(p, p, p, 1));
                               }
                               // Maps progress 0 to 1 onto saturation -100 to 0. The block is
                               // linear over 85 s, so when the interface returns at 58.5 s, p is
                               // about 0.69 and the saturation about -31.
                               SetSaturation(100 * p - 100);
                           }),
    };
}

} // namespace Anomalies
