// The snow storm of the white song.
#include "src/Anomalies/Providers/InnocentWhiteAP.h"

#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

#include <stdexcept>

namespace Anomalies {

using Modifiers::Modifier;
using Util::EaseUtils;
using Util::GameRules::ModifierUtils;

namespace {

// Covers the field with a mask, swaps the sky box behind it and lifts the mask over a snow storm.
// Initialize collects the scene objects and builds one texture that serves both as the mask's
// sprite and as the new sky box. The callbacks from BuildTimings then work on those members
// through this, so the provider must outlive its timings. Reset puts the earlier sky box back and
// hides both objects, while Dispose drops the picture and what was made from it.
constexpr std::int32_t FirstTryStatus = 3;

// An absent name and a null entry fail alike, so callers can use the result without a check of
// their own.
Engine::GameObject* Require(const AnomalyResources& resources, const std::string& name) {
    const auto it = resources.find(name);
    if (it == resources.end() || it->second == nullptr) {
        throw std::out_of_range("anomaly resource not found: " + name);
    }
    return it->second;
}

} // namespace

const std::vector<Modifier>& InnocentWhiteAP::AllowedModifiers() const { return ModifierUtils::Empty; }
const std::vector<Modifier>& InnocentWhiteAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

bool InnocentWhiteAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    return !GameLock::HasAchievedStatus(level.BeatmapID, {FirstTryStatus});
}

void InnocentWhiteAP::Initialize(const AnomalyResources& resources) {
    Mask = Require(resources, "BlackMaskFore")->GetComponent<Engine::Image>();
    if (Mask == nullptr) {
        throw std::out_of_range("anomaly resource has no image: BlackMaskFore");
    }
    SnowStorm = Require(resources, "SnowStorm");
    const auto& services = ProviderServices::Current();
    // Taken before any timing can replace the sky box, because Reset restores exactly this
    // texture. Without the service it stays null and Reset leaves the sky box alone.
    srcTex = services.SkyBoxTexture ? services.SkyBoxTexture() : nullptr;
    if (!services.LoadVeximg) {
        throw std::runtime_error("no picture loader for the anomaly");
    }
    srcVeximg = services.LoadVeximg(Picture);
    if (!srcVeximg) {
        throw std::runtime_error(std::string("anomaly picture not found: ") + Picture);
    }
    // The service's own conversion is preferred; the plain RGBA32 one is the fallback when none is
    // installed.
    spTex = services.CreateSkyBoxTexture ? services.CreateSkyBoxTexture(*srcVeximg)
                                         : srcVeximg->CreateRGBA32Texture2DUnmanaged();
    spSprite = Engine::Sprite::Create(
        spTex, Engine::Rect{0, 0, static_cast<float>(spTex->Width()), static_cast<float>(spTex->Height())},
        {0.5f, 0.5f}, 100.0f);
    // Both objects start hidden, whatever state the scene left them in, until their events switch
    // them on.
    ShowMask(false);
    SnowStorm->SetActive(false);
}

void InnocentWhiteAP::Reset() {
    const auto& services = ProviderServices::Current();
    if (services.SetThemeDark) {
        services.SetThemeDark();
    }
    if (services.SetSkyBox && srcTex) {
        services.SetSkyBox(srcTex);
    }
    ShowMask(false);
    // The null checks here and in ShowMask let Reset run even when Initialize has not filled the
    // pointers.
    if (SnowStorm != nullptr) {
        SnowStorm->SetActive(false);
    }
}

void InnocentWhiteAP::Dispose() {
    // The sprite goes before the texture it was made from, and the source picture last. Mask and
    // SnowStorm are borrowed from the resources and are not released.
    spSprite.reset();
    spTex.reset();
    if (srcVeximg) {
        srcVeximg->Dispose();
        srcVeximg.reset();
    }
}

void InnocentWhiteAP::SetMaskColour(float r, float g, float b, float a) {
    if (Mask != nullptr) {
        Mask->SetColor(Engine::Color(r, g, b, a));
    }
}

void InnocentWhiteAP::ShowMask(bool on) {
    if (Mask != nullptr) {
        Mask->GetGameObject()->SetActive(on);
    }
}

std::vector<AnomaliesTimings> InnocentWhiteAP::BuildTimings() {
    using T = AnomaliesTimings;
    constexpr auto In = EaseUtils::EaseType::In;
    constexpr auto Out = EaseUtils::EaseType::Out;
    constexpr auto Sine = EaseUtils::EasePress::Sine;
    // The mask's alpha rises from 0 to 1 over black, its grey level then climbs from 0 to 0.5 (p =
    // 0.5 gives 0.25), and finally its alpha falls back to 0 at that grey. Each block starts with
    // the colour the previous one ended on, so a changed end value needs the same change in the
    // next block.
    return {
        T::Event(70.726f,
                 [this](float) {
                     if (Mask != nullptr) {
                         // No sprite during the first fade, so the mask is a plain colour and not
                         // a picture left from an earlier attempt.
                         Mask->SetSprite(nullptr);
                     }
                     ShowMask(true);
                 }),
        T::AnimationBlock2(70.726f, 73.352f, In, EaseUtils::EasePress::Circ,
                           [this](float p) { SetMaskColour(0, 0, 0, p); }),
        T::Event(73.352f,
                 [this](float) {
                     if (Mask != nullptr) {
                         // The picture goes in while the mask colour is still black, so it emerges
                         // from the dark instead of popping up.
                         Mask->SetSprite(spSprite);
                     }
                 }),
        T::AnimationBlock2(73.352f, 74.228f, In, Sine, [this](float p) { SetMaskColour(p / 2, p / 2, p / 2, 1); }),
        T::AnimationBlock2(74.228f, 75.366f, Out, Sine, [this](float p) { SetMaskColour(0.5f, 0.5f, 0.5f, 1 - p); }),
        T::Event(74.228f,
                 [this](float) {
                     if (SnowStorm != nullptr) {
                         SnowStorm->SetActive(true);
                     }
                     const auto& set = ProviderServices::Current().SetSkyBox;
                     // Swapped at 74.228 s, when the fade-out starts from alpha 1 and the mask
                     // still covers the field. Without the service or the texture the old sky box
                     // stays.
                     if (set && spTex) {
                         set(spTex);
                     }
                 }),
        T::Event(75.366f, [this](float) { ShowMask(false); }),
    };
}

} // namespace Anomalies
