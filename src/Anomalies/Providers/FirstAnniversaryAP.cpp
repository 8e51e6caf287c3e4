// The anniversary chart's three visits.
#include "src/Anomalies/Providers/FirstAnniversaryAP.h"

#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Providers/FilterScript.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Quenta/Pooling/ObjectPool.h"
#include "src/Util/GameRules/GameRuleTypes.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

#include <exception>

namespace Anomalies {

using Common::Model::Theme;
using Judgements::HitEffects;
using Judgements::JudgeResult;
using Judgements::PlayJudgements;
using Util::EaseUtils;
using Util::GameRules::ModifierUtils;

namespace {
constexpr std::int32_t FirstTry = static_cast<std::int32_t>(Util::GameRules::SummaryStatus::FirstTry);
constexpr const char* Scheme = "resources:///";
// The first judgement level's name, which the Exact effects' templates begin with.
constexpr const char* ExactLevel = "Perfect+";
const Engine::Color White{1, 1, 1, 1};

using Kind = GamePlay::IJudgeFeedback::AnimationKind;

// Maps a theme and a note shape to one pool id. Themes other than the two named cases, Light and
// Dark included, fall back to the SkyIsland pair.
FirstAnniversaryAP::Skin SkinOf(Theme theme, bool hold) {
    using S = FirstAnniversaryAP::Skin;
    switch (theme) {
    case Theme::SuperStructure: return hold ? S::SuperStructureHold : S::SuperStructureSparkle;
    case Theme::BioEngineering: return hold ? S::BioEngineeringHold : S::BioEngineeringSparkle;
    default: return hold ? S::SkyIslandHold : S::SkyIslandSparkle;
    }
}

// A template that cannot be registered costs just its own effect: the exception becomes a warning
// and a false result. Callers keep that result, because Generate and Dispose must skip pools that
// failed.
template <typename E> bool TryRegister(E id, const std::string& uri, std::uint32_t count) {
    try {
        Quenta::ObjectPool::EnsureTemplateRegistered(id, uri, count, Quenta::PoolLifeCyclePolicy::DestroyOnLoad);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Warning("hit-effect skin {} not usable: {}", uri, e.what());
        return false;
    }
}

// The registration check comes first so that an id which is no longer registered is passed over
// instead of being destroyed again.
template <typename E> void Unregister(E id) {
    if (Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(id))) {
        Quenta::ObjectPool::UnregisterTemplateAndDestroy(id);
    }
}
} // namespace

// The two name forms differ in more than the word: hold has an underscore after the level name and
// sparkle has none. The suffix is the theme's integer value, so renumbering Theme would change
// which resources are looked up.
std::string FirstAnniversaryAP::SkinTemplate(Theme theme, bool hold) {
    return std::string(Scheme) + ExactLevel + (hold ? "_Hold_Skin" : "Sparkle_Skin") +
           std::to_string(static_cast<std::int32_t>(theme));
}

// Each byte is divided by 255 to give 0 to 1. SuperStructureTint, 12468067, has the bytes 0, 190,
// 63, 99 from the top, which gives red 0.745, green 0.247, blue 0.388 and alpha 0. The return
// order is red, green, blue, alpha, hence the shifts 16, 8, 0, 24.
Engine::Color FirstAnniversaryAP::Unpack(std::uint32_t packed) {
    const auto byte = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
    return {byte(16), byte(8), byte(0), byte(24)};
}

const std::vector<Modifiers::Modifier>& FirstAnniversaryAP::AllowedModifiers() const {
    return ModifierUtils::AllExpectGarden();
}
const std::vector<Modifiers::Modifier>& FirstAnniversaryAP::DisallowedModifiers() const {
    return ModifierUtils::Empty;
}

bool FirstAnniversaryAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    return !GameLock::HasAchievedStatus(level.BeatmapID, {FirstTry});
}

void FirstAnniversaryAP::Initialize(const AnomalyResources& resources) {
    PostProcess = PostProcessAccess::From(resources);
    Camera = PostProcess.Layer->GetGameObject()->GetComponent<Engine::Camera>();
    if (Camera != nullptr) {
        // Saved before anything can change it, so that Reset can put the same rectangle back.
        srcViewPort = Camera->ViewportRect();
    }
    Bloom = &PostProcess.Settings<Engine::Bloom>();
    ColorGrading = &PostProcess.Settings<Engine::ColorGrading>();

    PostProcess.Layer->SetEnabled(true);
    Bloom->enabled.Override(true);
    Bloom->active = true;
    Bloom->intensity.Override(0.01f);
    Bloom->color.Override(White);
    Bloom->diffusion.Override(10);
    ColorGrading->enabled.Override(true);
    ColorGrading->active = true;
    ColorGrading->saturation.Override(0.1f);
    ColorGrading->colorFilter.Override(White);
    PostProcess.VolumeObject->SetActive(true);

    // Must run before the first visit, since Generate returns nothing for a pool whose flag is
    // still false.
    RegisterSkins();

    const auto& services = ProviderServices::Current();
    // The original picture is kept for the events at -3.5 s and 65.78 s, which put it back.
    // Without the service it is null and SetSkyBox then changes nothing.
    srcTex = services.SkyBoxTexture ? services.SkyBoxTexture() : nullptr;
    for (const std::string& id : rwID) {
        std::shared_ptr<Corvik::Images::Veximg> picture;
        std::shared_ptr<Engine::Texture2D> texture;
        try {
            using General::Catalogue::BeatmapUtils;
            const auto& chart = BeatmapUtils::GetChartInfo(id);
            const std::string uri =
                chart.SongInfo ? General::Catalogue::ChartIllustrationExtension::GetIllustration(
                                     chart.SongInfo->SharingMetaData, chart.SongInfo->SongID, chart.ChartInfo)
                               : std::string();
            // An empty address or an absent loader is not an error; picture and texture then stay
            // null for this visit.
            if (!uri.empty() && services.LoadVeximg) {
                picture = services.LoadVeximg(uri);
            }
            if (picture && services.CreateSkyBoxTexture) {
                texture = services.CreateSkyBoxTexture(*picture);
            }
        } catch (const std::exception& e) {
            // The visit keeps the picture behind the field as it is.
            Engine::Log::Warning("the illustration of chart {} is not usable: {}", id, e.what());
        }
        // Both lists grow on every pass, even after a failure, because Visit finds its texture by
        // the index of the chart in rwID. Skipping a failed chart would shift the later
        // illustrations onto the wrong visits. A picture whose texture failed is still stored, so
        // Dispose can release it.
        rwVexImg.push_back(std::move(picture));
        rwTex.push_back(std::move(texture));
    }

    using namespace FilterScript;
    // The filter's window is wider than its visible part: intensity rises from 87.667 s to 90.7 s,
    // holds at 1, and is back at 0 by 106.894 s, before the window closes at 108.693 s. The rise
    // and fall share their times with the grey blocks in BuildTimings, so change them together.
    auto* tv = Filters::FilterManager::PrepareFilter<Filters::OldTV>("o", resources, 87.667f, 108.693f);
    if (tv != nullptr) {
        tv->AddValueControl("_Intensity", Ease(87.667f, 90.7f, 0.0f, 1.0f));
        tv->AddValueControl("_Intensity", Ease(105.145f, 106.894f, 1.0f, 0.0f));
    }
}

// Registers two kinds of pool: the custom sparkle and hold, both with the SuperStructure
// templates, and one pool for each Skin. Every outcome is recorded, as Dispose unregisters by
// these flags.
void FirstAnniversaryAP::RegisterSkins() {
    customSparkle_ = TryRegister(HitEffects::CustomSparkle, SkinTemplate(Theme::SuperStructure, false), 0);
    customHold_ = TryRegister(HitEffects::CustomHold, SkinTemplate(Theme::SuperStructure, true), 0);
    for (const Theme theme : {Theme::SuperStructure, Theme::BioEngineering, Theme::SkyIsland}) {
        for (const bool hold : {false, true}) {
            const Skin skin = SkinOf(theme, hold);
            skins_[static_cast<std::size_t>(skin)] = TryRegister(skin, SkinTemplate(theme, hold), 10);
        }
    }
}

// Called through the hit-effect hook that Visit installs. Hold notes get the hold pool and all
// remaining kinds except Fracture the sparkle pool. The flag is checked before the request so that
// a pool that failed to register is not asked for an entity.
Quenta::PooledEntity* FirstAnniversaryAP::Generate(Theme theme, std::int32_t kind) const {
    const auto k = static_cast<Kind>(kind);
    if (k == Kind::Fracture) {
        return nullptr;
    }
    const Skin skin = SkinOf(theme, k == Kind::Hold);
    if (!skins_[static_cast<std::size_t>(skin)]) {
        return nullptr;
    }
    return Quenta::ObjectPool::Request(skin);
}

// A null texture means "leave the current picture", which is how a visit without a usable
// illustration still runs with its theme, tint and effects.
void FirstAnniversaryAP::SetSkyBox(const std::shared_ptr<Engine::Texture2D>& texture) const {
    const auto& set = ProviderServices::Current().SetSkyBox;
    if (set && texture) {
        set(texture);
    }
}

void FirstAnniversaryAP::SetTheme(Theme theme) const {
    if (const auto& set = ProviderServices::Current().SetTheme) {
        set(theme);
    }
}

void FirstAnniversaryAP::SetBloomColour(const Engine::Color& colour) const {
    if (Bloom != nullptr) {
        Bloom->color.Override(colour);
    }
}

void FirstAnniversaryAP::SetBloomIntensity(float value) const {
    if (Bloom != nullptr) {
        Bloom->intensity.Override(value);
    }
}

namespace {
void ShowPlayUI(bool visible) {
    if (const auto& show = ProviderServices::Current().SetPlayUIVisible) {
        show(visible);
    }
}
void CustomSkin(bool on) {
    if (const auto& set = ProviderServices::Current().SetCustomHitEffects) {
        set(on);
    }
}
} // namespace

// The index must follow the order of rwID, not the order of the Skin values: SkyIsland is visit 1
// and BioEngineering visit 2.
void FirstAnniversaryAP::Visit(std::size_t index, Theme theme, std::uint32_t tint) const {
    SetSkyBox(index < rwTex.size() ? rwTex[index] : nullptr);
    ShowPlayUI(true);
    // The hook is shared by the whole play and each visit replaces the previous one. It captures
    // the theme by value but the provider by pointer, so the provider has to outlive it.
    PlayJudgements::OverrideHitEffect = [this, theme](Kind kind) {
        return Generate(theme, static_cast<std::int32_t>(kind));
    };
    SetBloomColour(Unpack(tint));
    SetTheme(theme);
}

// Touches just the bloom intensity, the viewport and the grading. Theme, picture, HP rates and
// custom effects are set again by the event at -3.5 s.
void FirstAnniversaryAP::Reset() {
    SetBloomIntensity(0.01f);
    if (Camera != nullptr) {
        Camera->SetViewportRect(srcViewPort);
    }
    if (ColorGrading != nullptr) {
        ColorGrading->saturation.Override(0.01f);
        ColorGrading->colorFilter.Override(White);
    }
}

void FirstAnniversaryAP::Dispose() {
    // The textures made from the pictures are let go before the pictures themselves are disposed.
    rwTex.clear();
    for (const auto& picture : rwVexImg) {
        if (picture) {
            picture->Dispose();
        }
    }
    rwVexImg.clear();
    srcTex = nullptr;
    if (customSparkle_) {
        Unregister(HitEffects::CustomSparkle);
    }
    if (customHold_) {
        Unregister(HitEffects::CustomHold);
    }
    // The array index is the Skin's integer value, so the enum must stay within 0 to 5 to fit the
    // six flags.
    for (std::size_t s = 0; s < skins_.size(); ++s) {
        if (skins_[s]) {
            Unregister(static_cast<Skin>(s));
        }
    }
    // With the flags cleared and the lists empty, a second call finds nothing to release.
    customSparkle_ = customHold_ = false;
    skins_.fill(false);
}

std::vector<AnomaliesTimings> FirstAnniversaryAP::BuildTimings() {
    using T = AnomaliesTimings;
    using E = EaseUtils::EaseType;
    using P = EaseUtils::EasePress;
    // Both rates are static members of JudgeResult, so they stay in force after the event until
    // something sets them again.
    const auto drain = [](float drop, float regain) {
        JudgeResult::LegacyHPDropRate = drop;
        JudgeResult::LegacyHPRecoveryRate = regain;
    };
    // Ends the drain by setting the drop rate to 0, then sets HP to 100, so losses from the first
    // part are not carried on.
    const auto refill = [] {
        JudgeResult::LegacyHPDropRate = 0;
        JudgeResult::Instance().SetHP(100);
    };
    // Each hide comes 1.5 s before its visit, for example 51.689 s and 53.189 s; Visit shows the
    // interface again.
    const auto hide = [](float) { ShowPlayUI(false); };
    // One number drives all four channels of the filter, alpha included. The fade-in ends at
    // saturation -100 and 0.9, the exact values the fade-out starts from, so the two blocks join
    // without a jump.
    const auto grey = [this](float saturation, float q) {
        if (ColorGrading != nullptr) {
            ColorGrading->saturation.Override(saturation);
            ColorGrading->colorFilter.Override(Engine::Color{q, q, q, q});
        }
    };
    return {
        T::Event(-3.5f,
                 [this, drain](float) {
                     CustomSkin(false);
                     drain(3, 1.5f);
                     SetSkyBox(srcTex);
                     SetBloomColour(White);
                     SetTheme(Theme::Light);
                 }),
        T::Event(15.317f, [this](float) { SetTheme(Theme::Dark); }),
        T::AnimationBlock(51.689f, 1.5f, E::Out, P::Quad, [this](float p) { SetBloomIntensity(10 * p); }),
        T::Event(51.689f, hide),
        T::Event(53.189f,
                 [this](float) {
                     // Custom effects are turned on once here, last through all three visits and
                     // are turned off at 65.78 s.
                     CustomSkin(true);
                     Visit(0, Theme::SuperStructure, SuperStructureTint);
                 }),
        T::Event(56.665f, hide),
        T::Event(58.165f, [this](float) { Visit(1, Theme::SkyIsland, SkyIslandTint); }),
        T::Event(61.796f, hide),
        T::Event(63.296f, [this](float) { Visit(2, Theme::BioEngineering, BioEngineeringTint); }),
        T::Event(65.78f,
                 [this, refill](float) {
                     // The hook is cleared together with the custom effects, which ends the
                     // visited themes' hits. The interface then stays hidden until 72.353 s.
                     PlayJudgements::OverrideHitEffect = nullptr;
                     refill();
                     ShowPlayUI(false);
                     SetSkyBox(srcTex);
                     CustomSkin(false);
                     SetTheme(Theme::Dark);
                 }),
        T::AnimationBlock(65.78f, 2, E::Out, P::Quad,
                          [this](float p) {
                              // Continues from the 10 reached at 53.189 s and ends at 17.5, which
                              // is where the fade at 72.353 s begins.
                              SetBloomIntensity(10 + 7.5f * p);
                              // Moves a channel from 1 at p = 0 to c / 255 at p = 1: for 224 that
                              // is 1, then 0.939 at p = 0.5 and 0.878 at the end.
                              const auto towards = [p](float c) { return 1 + (c / 255.0f - 1) * p; };
                              SetBloomColour({towards(224), towards(195), towards(252), 1});
                          }),
        T::Event(72.353f, [](float) { ShowPlayUI(true); }),
        T::AnimationBlock(72.353f, 2, E::Out, P::Quad, [this](float p) { SetBloomIntensity(17.5f - 17.5f * p); }),
        T::Event(86.567f,
                 [this, refill](float) {
                     // Repeats the refill of 65.78 s, so HP is back at 100 before the grey passage
                     // starts at 87.667 s.
                     refill();
                     SetBloomColour(White);
                 }),
        T::AnimationBlock2(87.667f, 90.7f, E::Out, P::Bezier, [grey](float p) { grey(-100 * p, 1 - 0.1f * p); }),
        T::Event(107.193f, [](float) {}),
        T::AnimationBlock2(105.145f, 106.894f, E::Out, P::Quad,
                           [this, grey](float p) {
                               grey(100 * p - 100, 0.9f + 0.1f * p);
                               // Bloom returns together with the colour and is left at 7.5 until
                               // the last block takes it to 0 between 120 s and 122 s.
                               SetBloomIntensity(7.5f * p);
                           }),
        T::AnimationBlock(120, 2, E::In, P::Linear, [this](float p) { SetBloomIntensity(7.5f - 7.5f * p); }),
    };
}

} // namespace Anomalies
