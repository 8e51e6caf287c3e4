// The firework overlay.
#include "src/Anomalies/Providers/FireworkRainAP.h"

#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <stdexcept>

namespace Anomalies {

using Modifiers::Modifier;
using Util::EaseUtils;
using Util::GameRules::ModifierUtils;

namespace {
// IsEnabled compares against the bare number, so it has to stay equal to the status value stored
// in the records.
constexpr std::int32_t FirstTryStatus = 3;
}

const std::vector<Modifier>& FireworkRainAP::AllowedModifiers() const { return ModifierUtils::Empty; }
const std::vector<Modifier>& FireworkRainAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

bool FireworkRainAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    return !GameLock::HasAchievedStatus(level.BeatmapID, {FirstTryStatus});
}

// Any missing piece throws before Reset is reached, so a failed set-up leaves the layer, the
// volume and the picture's active state as they were. Members filled in before the throw keep
// their values.
void FireworkRainAP::Initialize(const AnomalyResources& resources) {
    PostProcess = PostProcessAccess::From(resources);
    ColorGrading = &PostProcess.Settings<Engine::ColorGrading>();
    const auto it = resources.find("BlackMask");
    // The test also assigns Background, and its order matters: the entry must exist and be
    // non-null before its Image is looked up. A missing key, a null object and an object without
    // an Image all end in the same error.
    if (it == resources.end() || it->second == nullptr ||
        (Background = it->second->GetComponent<Engine::Image>()) == nullptr) {
        throw std::out_of_range("anomaly resource not found: BlackMask");
    }
    const auto& load = ProviderServices::Current().LoadVeximg;
    if (!load) {
        throw std::runtime_error("no picture loader for the anomaly");
    }
    // The picture is held in a member because Dispose has to release it later.
    BackgroundVeximg = load(Picture);
    if (!BackgroundVeximg) {
        throw std::runtime_error(std::string("anomaly picture not found: ") + Picture);
    }
    Background->SetSprite(BackgroundVeximg->ToSprite(true));
    // Reset comes last because it skips whatever pointers are still null.
    Reset();
}

// Restores the state the script starts from: post-processing on, saturation 0, picture inactive.
// The picture's alpha is not touched here; the timings set it. The null checks let this run before
// Initialize.
void FireworkRainAP::Reset() {
    if (PostProcess.Layer != nullptr) {
        PostProcess.Layer->SetEnabled(true);
    }
    if (ColorGrading != nullptr) {
        ColorGrading->enabled.Override(true);
        ColorGrading->active = true;
        ColorGrading->saturation.Override(0);
    }
    if (PostProcess.VolumeObject != nullptr) {
        PostProcess.VolumeObject->SetActive(true);
    }
    if (Background != nullptr) {
        Background->GetGameObject()->SetActive(false);
    }
}

// Dropping the pointer after disposing makes a second call do nothing.
void FireworkRainAP::Dispose() {
    if (BackgroundVeximg) {
        BackgroundVeximg->Dispose();
        BackgroundVeximg.reset();
    }
}

void FireworkRainAP::SetAlpha(float alpha) {
    if (Background != nullptr) {
        Background->SetColor(Engine::Color(1, 1, 1, alpha));
    }
}

void FireworkRainAP::SetSaturation(float saturation) {
    if (ColorGrading != nullptr) {
        ColorGrading->saturation.Override(saturation);
    }
}

std::vector<AnomaliesTimings> FireworkRainAP::BuildTimings() {
    using T = AnomaliesTimings;
    constexpr auto In = EaseUtils::EaseType::In;
    constexpr auto Out = EaseUtils::EaseType::Out;
    constexpr auto Quad = EaseUtils::EasePress::Quad;
    // Builds an event callback that switches the picture on or off; the flag is copied into it and
    // the time argument is ignored.
    const auto active = [this](bool on) {
        return [this, on](float) {
            if (Background != nullptr) {
                Background->GetGameObject()->SetActive(on);
            }
        };
    };
    // Entries are not in time order. AnimationBlock takes a start and a length, AnimationBlock2 a
    // start and an end. Alpha climbs to 1 by 28.198 s, drops to 0.3 by 40.714 s and is back at 1
    // by 66.911 s.
    return {
        T::Event(26.698f,
                 [this](float) {
                     SetAlpha(0);
                     if (Background != nullptr) {
                         Background->GetGameObject()->SetActive(true);
                     }
                 }),
        T::AnimationBlock(26.698f, 1, In, Quad, [this](float p) { SetSaturation(-60 * p); }),
        T::AnimationBlock(26.198f, 2, In, EaseUtils::EasePress::Cubic, [this](float p) { SetAlpha(p); }),
        T::AnimationBlock(39.714f, 1, In, Quad, [this](float p) { SetSaturation(30 * p - 60); }),
        T::AnimationBlock(39.714f, 1, In, EaseUtils::EasePress::Sine, [this](float p) { SetAlpha(1 - 0.7f * p); }),
        T::AnimationBlock(65.411f, 1, In, Quad, [this](float p) { SetSaturation(-30 * p - 30); }),
        T::AnimationBlock(64.911f, 2, Out, EaseUtils::EasePress::Sine, [this](float p) { SetAlpha(0.7f * p + 0.3f); }),
        T::AnimationBlock(82.319f, 1, In, Quad,
                          [this](float p) {
                              // At p = 1 saturation is 20 and alpha 0, reached at 83.319 s, the
                              // moment the picture is switched off.
                              SetSaturation(90 * p - 70);
                              SetAlpha(1 - p);
                          }),
        T::AnimationBlock(135.604f, 1, In, Quad,
                          [this](float p) {
                              // Starts from the alpha of 0.5 that the fade ending at 117.917 s
                              // reached, and from the saturation of 20 left at 83.319 s. Both
                              // arrive at 0 at 136.604 s, when the picture goes off.
                              SetSaturation(20 - 20 * p);
                              SetAlpha(0.5f - 0.5f * p);
                          }),
        T::Event(83.319f, active(false)),
        T::Event(116.471f, active(true)),
        T::Event(136.604f, active(false)),
        T::AnimationBlock2(116.471f, 117.917f, In, EaseUtils::EasePress::Cubic, [this](float p) { SetAlpha(0.5f * p); }),
    };
}

} // namespace Anomalies
