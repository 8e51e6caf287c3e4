// The first side story's boss stage: the disguise, Rei's view, the carried numbers and the close.
#include "src/Anomalies/Providers/ReiAP.h"

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/DovezevureAP.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Providers/FilterScript.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Judgements/JudgeResult.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEffects.h"

#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>

namespace Anomalies {

using Modifiers::Modifier;
using Util::EaseUtils;
using Util::GameRules::ModifierUtils;

namespace {

Engine::GameObject* Require(const AnomalyResources& resources, const std::string& name) {
    const auto it = resources.find(name);
    if (it == resources.end() || it->second == nullptr) {
        throw std::out_of_range("anomaly resource not found: " + name);
    }
    return it->second;
}

template <typename T> T* Need(Engine::GameObject* object) {
    auto* component = object->GetComponent<T>();
    if (component == nullptr) {
        throw std::out_of_range("anomaly resource without its component: " + object->Name());
    }
    return component;
}

std::string PlayedDifficulty() {
    const auto* chart = Charts::BeatmapLoader::Playing;
    return chart != nullptr ? chart->Difficulty : std::string();
}

void PlayUI(bool visible) {
    if (const auto& set = ProviderServices::Current().SetPlayUIVisible) {
        set(visible);
    }
}

// Rounds half to even, as the screen's pixel sizes are.
int RoundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

// ---- Rei's view ----

void ReiAnomalyComponent::Initialize(int screenWidth, int screenHeight, Engine::Rect mainViewport) {
    if (!renderTexture_) {
        renderTexture_ = std::make_shared<Engine::RenderTexture>(
            std::max(1, RoundEven(mainViewport.width * static_cast<float>(screenWidth))),
            std::max(1, RoundEven(mainViewport.height * static_cast<float>(screenHeight))), 24,
            Engine::RenderTextureFormat::ARGB32);
        renderTexture_->Create();
    }
    if (Camera != nullptr) {
        Camera->SetTargetTexture(renderTexture_);
    }
}

void ReiAnomalyComponent::SetLight(float intensity, Engine::Color colour, float height) {
    LightIntensity = intensity;
    LightColour = colour;
    LightHeight = height;
}

void ReiAnomalyComponent::Play(Motion motion) {
    motion_ = motion;
    motionTime_ = 0;
}

void ReiAnomalyComponent::Update() {
    if (Figure == nullptr || motion_ == Motion::None) {
        return;
    }
    motionTime_ += Engine::Time::DeltaTime();
    const float t = motionTime_;
    Engine::Vector3 position{0, 0, 0};
    float scale = 1;
    switch (motion_) {
    case Motion::Default: position.y = 0.1f * std::sin(t * 1.5f); break;
    case Motion::RandomMove:
        position.x = 0.25f * std::sin(t * 2.3f) * std::cos(t * 0.7f);
        position.y = 0.15f * std::sin(t * 3.1f);
        break;
    case Motion::Scare: scale = 1 + std::min(t, 1.0f) * 0.6f; break;
    case Motion::None: break;
    }
    // The light: brighter and higher lifts the figure; its colour tints it.
    position.y += (LightHeight - 18.2f) * 0.05f;
    Figure->SetLocalPosition(position);
    Figure->SetLocalScale({scale, scale, 1});
    if (auto* graphic = Figure->GetGameObject()->GetComponent<Engine::Graphic>()) {
        const float k = std::min(1.0f, LightIntensity / 100.0f);
        graphic->SetColor({LightColour.r * k, LightColour.g * k, LightColour.b * k, 1});
    }
}

void ReiAnomalyComponent::OnDestroy() {
    if (Camera != nullptr) {
        Camera->SetTargetTexture(nullptr);
    }
    if (renderTexture_) {
        renderTexture_->Release();
        renderTexture_.reset();
    }
}

// ---- the provider ----

ReiAP::ReiAP() { bpm = 200; }

const std::vector<Modifier>& ReiAP::AllowedModifiers() const { return ModifierUtils::Basic; }
const std::vector<Modifier>& ReiAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

bool ReiAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    return !GameLock::GameLockConfig::IsBossUnlocked(Boss, level.Difficulty);
}

bool ReiAP::IsImmerseModeEnabled() { return !AnomaliesManager::NightmareOnly; }

float ReiAP::ProgressValue(float progress, float songClock) const {
    if (songClock <= 0) {
        return DovezevureAP::LastProgress;
    }
    return DovezevureAP::LastProgress * progressFactor + realProFactor * progress;
}

std::int64_t ReiAP::ScoreValue(std::int64_t score) const {
    return static_cast<std::int64_t>(resultFactor * static_cast<double>(DovezevureAP::LastScore)) +
           static_cast<std::int64_t>(realResultFactor * static_cast<double>(score));
}

float ReiAP::AccuracyValue(float accuracy, float songClock, float songLength) const {
    const float r = resultFactor * (1 - (songLength > 0 ? songClock / songLength : 0.0f));
    return r * DovezevureAP::LastAcc + (1 - r) * accuracy * realResultFactor;
}

std::int32_t ReiAP::ComboValue(std::int32_t combo, std::int32_t missesAndBads, std::int32_t hits) {
    const auto c = static_cast<std::int32_t>(resultFactor * static_cast<float>(DovezevureAP::LastCombo));
    if (missesAndBads == 0) {
        return c + combo;
    }
    if (DovezevureAP::LastCombo >= 0) {
        return combo;
    }
    // The Dovezevure play ended below 0 hit points: hits count on from it until the next break.
    if (comboBreakCount == 0) {
        comboBreakCount = missesAndBads;
    }
    return missesAndBads == comboBreakCount ? c + hits : combo;
}

void ReiAP::SetTitle(const std::string& title) {
    const auto& set = ProviderServices::Current().SetPlayTitle;
    if (set && !title.empty()) {
        set(title + "  " + difficulty_, std::nullopt);
    }
}

void ReiAP::SetRenderImage(Engine::Color colour) {
    if (renderImage != nullptr) {
        renderImage->SetColor(colour);
    }
}

void ReiAP::SetBackdrop(float alpha) {
    if (finalBgImg != nullptr) {
        finalBgImg->SetColor({1, 1, 1, alpha});
    }
}

void ReiAP::SetSakura(bool on) {
    sakuraOn = on;
    if (const auto& set = ProviderServices::Current().SetSakuraHitEffects) {
        set(on);
    }
}

void ReiAP::Initialize(const AnomalyResources& resources) {
    bpm = 200;
    difficulty_ = PlayedDifficulty();
    const auto& services = ProviderServices::Current();
    // 2. The titles: the chart shows Dovezevure's until Rei takes over.
    if (services.SongTitle) {
        dovezevureSongTitle = services.SongTitle(DovezevureAP::SongID);
        reiSongTitle = services.SongTitle(SongID);
    }
    SetTitle(dovezevureSongTitle);
    // 3. Dovezevure's picture behind the field.
    srcTex = services.SkyBoxTexture ? services.SkyBoxTexture() : nullptr;
    const auto song = General::Catalogue::BeatmapUtils::GetSongInfo(DovezevureAP::SongID);
    if (song && !song->SharingMetaData.IllustrationUri.empty() && services.LoadVeximg) {
        srcVeximg = services.LoadVeximg(song->SharingMetaData.IllustrationUri);
        if (srcVeximg && services.CreateSkyBoxTexture) {
            spTex = services.CreateSkyBoxTexture(*srcVeximg);
        }
        if (spTex && services.SetSkyBox) {
            services.SetSkyBox(spTex);
        }
    }
    // 4. – 6. The rain, the final backdrop and the cut-in.
    rain = Require(resources, "Rain");
    rainScript = Need<GraphicComponents::RainController>(rain);
    rainScript->SetRainIntensity(1);
    finalBg = Require(resources, "YN-BackgroundCover");
    finalBgImg = Need<Engine::Image>(finalBg);
    if (services.LoadVeximg) {
        if ((blackFlash_ = services.LoadVeximg(BlackFlash))) {
            finalBgImg->SetSprite(blackFlash_->ToSprite(true));
        }
    }
    finalBgImg->SetColor({1, 1, 1, 1});
    auto* honoka = Require(resources, "Honoka-Cut");
    honokaTrans = honoka->GetTransform();
    honokaBurn = Need<Engine::BurnEffect>(honoka);
    honokaBurn->SetEnabled(true);
    if (auto* cut = honoka->GetComponent<Engine::Image>(); cut != nullptr && !cut->GetSprite() && services.LoadVeximg) {
        if ((honokaPicture_ = services.LoadVeximg(HonokaPicture))) {
            cut->SetSprite(honokaPicture_->ToSprite(true));
        }
    }
    // 7. – 9. The progress bar and, from a Dovezevure play, the carried numbers.
    if (services.SetProgressBarValHandler) {
        services.SetProgressBarValHandler(
            [this](float p) { return ProgressValue(p, Audio::AudioTimeUpdater::Time()); });
    }
    if (DovezevureAP::HasLastRecord) {
        DovezevureAP::HasLastRecord = false;
        Engine::Log::Info("Rei carries on from score {}, accuracy {:.4f}, combo {}, progress {:.3f}",
                          DovezevureAP::LastScore, DovezevureAP::LastAcc, DovezevureAP::LastCombo,
                          DovezevureAP::LastProgress);
        if (services.SetScoreValueHandler) {
            services.SetScoreValueHandler([this] { return ScoreValue(Judgements::JudgeResult::Instance().Score()); });
        }
        if (services.SetAccValHandler) {
            services.SetAccValHandler([this] {
                const auto& length = ProviderServices::Current().SongLength;
                return AccuracyValue(Judgements::JudgeResult::Instance().Accuracy(), Audio::AudioTimeUpdater::Time(),
                                     length ? length() : 0.0f);
            });
        }
        if (services.SetComboCountHandler) {
            services.SetComboCountHandler([this] {
                const auto& result = Judgements::JudgeResult::Instance();
                const auto& s = result.Statistic;
                return ComboValue(result.Combo(), s.Miss + s.Bad, s.Good + s.Great + s.Perfect + s.Exact);
            });
        }
    }
    if (DovezevureAP::TransitionClipPlayer) {
        DovezevureAP::TransitionClipPlayer->Stop();
        DovezevureAP::TransitionClipPlayer->Dispose();
        DovezevureAP::TransitionClipPlayer.reset();
        DovezevureAP::TransitionClipPosition = -1;
    }
    // 10. The play interface at once.
    PlayUI(true);
    // 11. Rei's view over the background.
    renderImage = Need<Engine::RawImage>(Require(resources, "BackRenderImage"));
    burnEffect = Need<Engine::BurnEffect>(renderImage->GetGameObject());
    burnEffect->SetEnabled(true);
    if (Engine::Templates::Exists(ReiAnomalyComponent::Template)) {
        auto* view = Engine::Templates::Instantiate(ReiAnomalyComponent::Template);
        view->GetTransform()->SetPosition({1000, 0, 0});
        view->SetActive(true);
        reiAnomaly = view->GetComponent<ReiAnomalyComponent>();
    }
    if (reiAnomaly != nullptr) {
        Engine::Camera* main = Engine::Camera::Main();
        reiAnomaly->Initialize(Engine::Platform::ScreenWidth(), Engine::Platform::ScreenHeight(),
                               main != nullptr ? main->ViewportRect() : Engine::Rect{0, 0, 1, 1});
        renderImage->SetTexture(reiAnomaly->GetRenderTexture());
        // 13. Its light.
        reiAnomaly->SetLight(100, {1, 1, 1, 1}, 18.2f);
    }
    renderImage->GetGameObject()->SetActive(true);
    SetRenderImage({0, 0, 0, 1.0f / 255});
    // 12. No particles of an earlier play.
    for (auto* p : {Particle0, Particle1, Particle2}) {
        if (p != nullptr) {
            p->SetActive(false);
        }
    }
    // 14. The sakura effects' pools.
    if (services.PrepareSakuraHitEffects) {
        services.PrepareSakuraHitEffects();
    }
    // 15. Carried straight on: no lead-in.
    if (!AnomaliesManager::NightmareOnly && services.SkipLeadIn) {
        services.SkipLeadIn();
    }
    // 16. The combo's caption.
    if (services.SetComboCaption) {
        services.SetComboCaption("HONOKA");
    }
    // 17. – 18. The screen filters, counted from −0.62 s; the timings from 0.
    offset = -0.62f;
    Filters(resources);
    offset = 0;
}

void ReiAP::Filters(const AnomalyResources& resources) {
    using namespace FilterScript;
    using F = Filters::FilterManager;
    using P = EaseUtils::EasePress;
    const auto b = [this](float beat) { return ToRealTime(beat); };
    const auto line = [&](auto* filter, const char* value, float from, float to, float v0, float v1, P press = P::Linear) {
        if (filter != nullptr) {
            filter->AddValueControl(value, Ease(b(from), b(to), v0, v1, press));
        }
    };
    const auto set = [](auto* filter, const char* value, Filters::FilterValue v) {
        if (filter != nullptr) {
            filter->AddValueControl(value, Set(0, std::move(v)));
        }
    };
    const auto name = [](const char* prefix, int n) { return prefix + std::to_string(n); };
    if (!AnomaliesManager::NightmareOnly) {
        // Counted with offset 0: beat 6 is 1.8 s.
        auto* rg = F::PrepareFilter<Filters::RandomGlitch>("rg0", resources, -999, 6 * 60.0f / bpm);
        if (rg != nullptr) {
            rg->AddValueControl("_Threshold", Set(-10, 1.0f));
            rg->AddValueControl("_Threshold", Ease(-2, 6 * 60.0f / bpm, 1.0f, 0.0f));
        }
    }
    auto* vg = F::PrepareFilter<Filters::Vignette>("vg0", resources, b(0), b(64));
    set(vg, "_Vignette0", 1.0f);
    if (vg != nullptr) {
        vg->AddValueControl("_Vignette1", Ease(0, b(32), 1.0f, 0.1f));
    }
    line(vg, "_Vignette1", 48, 64, 0.1f, 1);
    for (int k = 0; k <= 48; k += 16) {
        const float s = 64.0f + static_cast<float>(k);
        auto* gs = F::PrepareFilter<Filters::GrayScale>(name("gs_0", k), resources, b(s), b(s + 6));
        if (gs != nullptr) {
            gs->AddValueControl("_Intensity", Set(b(s), 0.7f));
        }
        line(gs, "_Intensity", s + 5, s + 6, 0.7f, 0);
        auto* v = F::PrepareFilter<Filters::Vignette>(name("vg_", k), resources, b(s), b(s + 10));
        set(v, "_Vignette0", 1.0f);
        line(v, "_Vignette1", s, s + 0.5f, 1, 0.2f);
        line(v, "_Vignette1", s + 6, s + 10, 0.2f, 1);
        auto* sw = F::PrepareFilter<Filters::SineWarp>(name("sw", k), resources, b(s), b(s + 6));
        line(sw, "_WarpStrength", s, s + 6, 0.04f, 0.003f, P::QuartRoot);
        line(sw, "_uTime", s, s + 6, 0, 1, P::QuartRoot);
        set(sw, "_Opacity", 1.0f);
        auto* glow = F::PrepareFilter<Filters::RadialGlow>(name("rg_1", k), resources, b(s + 8), b(s + 12));
        set(glow, "_Intensity", 0.25f);
        for (const float at : {s, s + 8, s + 9.5f, s + 11}) {
            line(glow, "_Radius", at, at + (at == s ? 1.0f : 0.5f), 0.01f, 0);
            line(glow, "_Opacity", at, at + (at == s ? 1.0f : 0.5f), 1, 0);
        }
    }
    auto* rg152 = F::PrepareFilter<Filters::RadialGlow>("rg_152", resources, b(152), b(161));
    set(rg152, "_Intensity", 0.1f);
    line(rg152, "_Radius", 152, 160, 0.07f, 0);
    line(rg152, "_Opacity", 152, 156, 0, 1);
    line(rg152, "_Opacity", 156, 160, 1, 0.2f);
    line(rg152, "_Opacity", 160, 161, 0.2f, 0);
    std::mt19937 random{std::random_device{}()};
    const auto glitch = [&](const std::string& n, float from, float to, float intensity, float strength) {
        auto* cg = F::PrepareFilter<Filters::ColorGlitch>(n, resources, b(from), b(to));
        set(cg, "_Intensity", intensity);
        set(cg, "_Color", Engine::Color(1, 0.1f, 0.2f, 1));
        set(cg, "_Strength", strength);
        if (cg != nullptr) {
            for (float at = from; at < to; at += 0.5f) {
                cg->AddValueControl("_uTime", Set(b(at), std::uniform_real_distribution<float>(0, 10)(random)));
            }
        }
    };
    for (const int c : {192, 200, 208}) {
        glitch(name("cg", c), static_cast<float>(c), static_cast<float>(c + 4), 0.4f, 0.025f);
    }
    glitch("cg2", 224, 248, 0.25f, 0.015f);
    glitch("cg3", 256, 268, 0.25f, 0.015f);
    glitch("cg4", 272, 280, 0.25f, 0.015f);
    if (difficulty_ == "Cloudburst") {
        const struct {
            const char* n;
            float from, to, x;
        } ripples[] = {{"rp1", 224, 236, 0.21f}, {"rp2", 240, 248, 0.79f}, {"rp3", 256, 268, 0.79f}};
        for (const auto& r : ripples) {
            auto* rp = F::PrepareFilter<Filters::Ripple1>(r.n, resources, b(r.from), b(r.to));
            set(rp, "_Pos", Engine::Vector4(r.x, 0.5f, 0, 0));
            line(rp, "_Location", r.from, r.to - 4, 0, 0.6f);
            line(rp, "_Location", r.to - 4, r.to, 0.6f, 3);
        }
    }
    for (const int at : {248, 280}) {
        auto* glow = F::PrepareFilter<Filters::RadialGlow>(name("rg_", at), resources, b(at), b(at + 2));
        set(glow, "_Intensity", 0.15f);
        line(glow, "_Radius", at, at + 2, 0, 0.035f);
        line(glow, "_Opacity", at, at + 2, 0.8f, 0);
    }
    auto* te = F::PrepareFilter<Filters::GlitchOffsets>("te", resources, b(288), b(316));
    set(te, "_Scale", 70.0f);
    set(te, "_Intensity", 0.4f);
    if (te != nullptr) {
        te->AddValueControl("_Random", ValueControl::RandomValueControl(b(288), b(316), 1, 0, 0.1f));
        for (int i = 0; i <= 3; ++i) {
            for (int j = 0; j <= 4; ++j) {
                const float at = 288.0f + 8.0f * static_cast<float>(i) + 1.5f * static_cast<float>(j);
                if (at <= 316) {
                    line(te, "_Value", at, at + 0.75f, 0.03f, 0, P::Sqrt);
                }
            }
        }
    }
    const auto offsets = [&](const char* n, float from, float to, float v0, float v1, float intensity, float changeEnd) {
        auto* go = F::PrepareFilter<Filters::GlitchOffsets>(n, resources, b(from), b(to));
        line(go, "_Value", from, changeEnd, v0, v1);
        set(go, "_Scale", 70.0f);
        set(go, "_Intensity", intensity);
        if (go != nullptr) {
            go->AddValueControl("_Random", ValueControl::RandomValueControl(b(from), b(to), 1, 0, 1));
        }
    };
    offsets("go", 320, 344, 0.02f, 0.004f, 0.2f, 324);
    auto* rg320 = F::PrepareFilter<Filters::RadialGlow>("rg320", resources, b(320), b(322));
    set(rg320, "_Intensity", 0.3f);
    line(rg320, "_Radius", 320, 322, 0.02f, 0.01f);
    line(rg320, "_Opacity", 320, 322, 1, 0);
    auto* ar = F::PrepareFilter<Filters::AbstractRelief>("ar", resources, b(336), b(354));
    set(ar, "_YPos", 0.75f);
    line(ar, "_Intensity", 336, 342, 1, 1.3f);
    line(ar, "_Intensity", 342, 344, 1.3f, 1.8f);
    line(ar, "_Intensity", 344, 348, 1.8f, 12);
    line(ar, "_Intensity", 348, 354, 12, 30);
    line(ar, "_Opacity", 336, 342, 0, 5);
    line(ar, "_Opacity", 342, 344, 5, 10);
    line(ar, "_Opacity", 344, 348, 10, 6);
    line(ar, "_Opacity", 348, 350, 6, 0, P::Sqrt);
    offsets("go432", 432, 440, 0.02f, 0.04f, 0.3f, 440);
    auto* rg432 = F::PrepareFilter<Filters::RadialGlow>("rg432", resources, b(432), b(441));
    set(rg432, "_Intensity", 0.2f);
    line(rg432, "_Radius", 432, 440, 0, 0.02f);
    line(rg432, "_Opacity", 432, 440, 0.2f, 1);
    line(rg432, "_Opacity", 440, 441, 1, 0);
    auto* ar2 = F::PrepareFilter<Filters::AbstractRelief>("ar2", resources, b(432), b(448));
    set(ar2, "_Opacity", 1.0f);
    line(ar2, "_Intensity", 432, 440, 1, 1.3f);
    line(ar2, "_Intensity", 440, 440.5f, 1.3f, 4);
    line(ar2, "_Intensity", 440.5f, 448, 4, 1.3f);
    line(ar2, "_Opacity", 440.5f, 448, 2, 0);
    auto* swf = F::PrepareFilter<Filters::SineWarp>("sw_f", resources, b(448), b(512));
    line(swf, "_uTime", 448, 512, 0, 50);
    for (const float n : {460.0f, 476.0f, 492.0f, 508.0f}) {
        const struct {
            float from, to, x;
        } pulses[] = {{n - 12, n - 11, 0.03f}, {n - 10, n - 9, 0.03f}, {n - 8, n - 6, 0.02f}, {n - 6, n - 5, 0.03f},
                      {n - 1, n, 0.03f}};
        for (const auto& p : pulses) {
            line(swf, "_Opacity", p.from, p.to, 1.2f, 0.5f);
            line(swf, "_WarpStrength", p.from, p.to, p.x, 0.002f);
        }
    }
    auto* rg512 = F::PrepareFilter<Filters::RadialGlow>("rg512", resources, b(512), b(516));
    set(rg512, "_Intensity", 0.2f);
    line(rg512, "_Radius", 512, 516, 0.01f, 0.03f);
    line(rg512, "_Opacity", 512, 516, 1, 0);
    auto* cu = F::PrepareFilter<Filters::Curtain>("cu", resources, b(520), b(592));
    line(cu, "_Opacity", 520, 536, 0, 0.6f);
    line(cu, "_Opacity", 584, 592, 0.6f, 0);
    line(cu, "_Scale", 520, 540, 3, 2);
}

std::vector<AnomaliesTimings> ReiAP::BuildTimings() {
    using T = AnomaliesTimings;
    using E = EaseUtils::EaseType;
    using P = EaseUtils::EasePress;
    const auto t = [this](float beat) { return ToRealTime(beat); };
    const auto tp = [this](float beat) { return ToRealTime(beat) + offset2; };
    const auto particle = [](const char* name) -> Engine::GameObject* {
        const auto& make = ProviderServices::Current().InstantiateTemplate;
        if (!make) {
            return nullptr;
        }
        try {
            return make(std::string("resources:///Anomalies/Rei/") + name);
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    return {
        T::Event(t(59), [](float) { PlayUI(false); }),
        T::Event(t(64), [](float) { PlayUI(true); }),
        T::Event(t(128), [](float) { PlayUI(false); }),
        T::Event(tp(144),
                 [this](float) {
                     if (reiAnomaly != nullptr) {
                         reiAnomaly->GetGameObject()->SetActive(true);
                         reiAnomaly->PlayDefaultAni();
                     }
                 }),
        T::AnimationBlock(tp(144), 0.5f, E::Out, P::Bezier, [this](float p) { SetRenderImage({1, 1, 1, p}); }),
        T::AnimationBlock2(tp(158), tp(160), E::In, P::Bezier,
                           [this](float p) {
                               if (burnEffect != nullptr) {
                                   burnEffect->SetTransitionRate(p);
                               }
                           }),
        T::Event(tp(160),
                 [this](float) {
                     if (reiAnomaly != nullptr) {
                         reiAnomaly->PlayRandomMove();
                     }
                     if (burnEffect != nullptr) {
                         burnEffect->SetTransitionRate(0);
                     }
                     SetRenderImage({0, 0, 0, 0});
                 }),
        T::AnimationBlock(tp(160), 0.5f, E::Out, P::Bezier, [this](float p) { SetRenderImage({1, 1, 1, 0.5f * p}); }),
        T::AnimationBlock2(tp(160), tp(176), E::Out, P::Expo, [this](float p) { progressFactor = 1 - 0.5f * p; }),
        T::AnimationBlock(tp(220), 0.5f, E::Out, P::Bezier,
                          [this](float p) { SetRenderImage({1, 1, 1, 0.5f - 0.5f * p}); }),
        T::Event(tp(224), [](float) { PlayUI(true); }),
        T::AnimationBlock2(tp(343), tp(350), E::Out, P::Bezier,
                           [this](float p) {
                               progressFactor = 0.5f - 0.5f * p;
                               realProFactor = 1 - 0.8f * p;
                           }),
        T::AnimationBlock2(tp(442), tp(448), E::Out, P::Bezier,
                           [this](float p) {
                               resultFactor = 1 - p;
                               realResultFactor = 1 - 0.7f * p;
                           }),
        T::AnimationBlock2(tp(512), tp(516), E::Out, P::Bezier,
                           [this](float p) {
                               realProFactor = 0.2f + 0.8f * p;
                               realResultFactor = 0.3f + 0.7f * p;
                           }),
        T::Event(t(282),
                 [this](float) {
                     PlayUI(false);
                     if (reiAnomaly != nullptr) {
                         reiAnomaly->SetLight(200, {1, 0, 0, 1}, 24);
                         reiAnomaly->PlayScare();
                     }
                 }),
        T::Event(tp(288), [this](float) { SetSakura(true); }),
        T::AnimationBlock(tp(288), 0.5f, E::Out, P::Bezier,
                          [this](float p) { SetRenderImage({0.5f, 0.5f, 0.5f, p}); }),
        T::Event(t(320),
                 [this](float) {
                     PlayUI(true);
                     const auto& services = ProviderServices::Current();
                     if (srcTex && services.SetSkyBox) {
                         services.SetSkyBox(srcTex);
                     }
                 }),
        T::Event(tp(320),
                 [this](float) {
                     SetTitle(reiSongTitle);
                     SetSakura(false);
                 }),
        T::AnimationBlock2(t(320), t(323), E::In, P::Bezier,
                           [this](float p) {
                               if (burnEffect != nullptr) {
                                   burnEffect->SetTransitionRate(p);
                               }
                           }),
        T::Event(t(323),
                 [this](float) {
                     if (reiAnomaly != nullptr) {
                         reiAnomaly->GetGameObject()->SetActive(false);
                     }
                 }),
        T::Event(tp(344),
                 [this](float) {
                     if (rain != nullptr) {
                         rain->SetActive(true);
                     }
                 }),
        T::Event(tp(440),
                 [this](float) {
                     if (rainScript != nullptr) {
                         rainScript->SetRainIntensity(0.4f);
                     }
                 }),
        T::Event(tp(576),
                 [this](float) {
                     PlayUI(false);
                     if (finalBg != nullptr) {
                         finalBg->SetActive(true);
                     }
                     if (honokaTrans != nullptr) {
                         honokaTrans->GetGameObject()->SetActive(true);
                     }
                     SetBackdrop(1);
                 }),
        T::Event(tp(576) + 1, [this](float) { SetSakura(true); }),
        T::AnimationBlock(
            tp(584), 2, E::Out, P::Bezier,
            [this](float p) {
                if (honokaBurn != nullptr) {
                    honokaBurn->SetTransitionRate(p);
                }
                SetBackdrop(1 - p);
            },
            true),
        T::Event(tp(584) + 1, [this](float) { SetSakura(false); }, true),
        T::Event(t(426), [](float) { PlayUI(false); }),
        T::Event(t(514), [](float) { PlayUI(true); }),
        T::Event(t(322),
                 [this, particle](float) {
                     Particle0 = particle("ChaosParticle");
                     Particle1 = particle("Dotline");
                 }),
        T::Event(t(346),
                 [this](float) {
                     if (Particle1 != nullptr) {
                         Engine::Object::Destroy(Particle1);
                         Particle1 = nullptr;
                     }
                 }),
        T::Event(t(522), [this, particle](float) { Particle2 = particle("Flower"); }),
    };
}

void ReiAP::RegisterParticleTemplates() {
    using Engine::Color;
    using Engine::ParticleSystem;
    // The play field spans about 17.8 × 10 world units around the origin.
    const auto system = [](Engine::GameObject& root, Engine::Vector3 position, Engine::ParticleShapeType shape) {
        root.GetTransform()->SetPosition(position);
        auto* particles = root.AddComponent<ParticleSystem>();
        particles->Shape().shapeType = shape;
        return particles;
    };
    const auto add = [](const char* name, std::function<void(Engine::GameObject&)> build) {
        const std::string path = std::string("Anomalies/Rei/") + name;
        if (!Engine::Templates::Exists(path)) {
            Engine::Templates::Register(path, std::move(build));
        }
    };
    add("ChaosParticle", [system](Engine::GameObject& root) {
        ParticleSystem* chaos = system(root, {0, 0, 0}, Engine::ParticleShapeType::Circle);
        chaos->Shape().radius = 1.5f;
        chaos->Main().startLifetime = {1.2f, 2.2f};
        chaos->Main().startSpeed = {3, 8};
        chaos->Main().startSize = {0.25f, 0.6f};
        chaos->Main().startColor = {Color{1, 0.12f, 0.22f, 1}, Color{0.8f, 0.05f, 0.3f, 0.9f}};
        chaos->Main().maxParticles = 500;
        chaos->Emission().rateOverTime = 120;
        chaos->OverLifetime().enabled = true;
        chaos->OverLifetime().endColor = {1, 1, 1, 0};
        chaos->OverLifetime().endSize = 0.3f;
    });
    add("Dotline", [system](Engine::GameObject& root) {
        ParticleSystem* lines = system(root, {0, -5.5f, 0}, Engine::ParticleShapeType::Box);
        lines->Shape().boxSize = {19, 0.2f, 1};
        lines->Main().startLifetime = {0.6f, 0.9f};
        lines->Main().startSpeed = {14, 22};
        lines->Main().startSize = {0.04f, 0.08f};
        lines->Main().startColor = Color{1, 0.85f, 0.95f, 0.9f};
        lines->Main().maxParticles = 300;
        lines->Emission().rateOverTime = 30;
        lines->Trails().enabled = true;
        lines->Trails().lifetime = 0.12f;
        lines->Trails().minVertexDistance = 0.1f;
        lines->Trails().widthOverTrail = 0.03f;
        lines->Trails().colorOverTrail = {Color{1, 0.9f, 1, 0.8f}, Color{1, 0.9f, 1, 0}};
    });
    add("Flower", [system](Engine::GameObject& root) {
        ParticleSystem* petals = system(root, {0, 5.8f, 0}, Engine::ParticleShapeType::Box);
        petals->Shape().boxSize = {20, 0.2f, 1};
        petals->Main().prewarm = true;
        petals->Main().duration = 8;
        petals->Main().startLifetime = {7, 9};
        petals->Main().startSpeed = {-1.8f, -0.9f};
        petals->Main().startSize = {0.15f, 0.3f};
        petals->Main().startRotation = {0, 360};
        petals->Main().startColor = {Color{1, 0.72f, 0.82f, 0.95f}, Color{1, 0.86f, 0.9f, 0.85f}};
        petals->Main().maxParticles = 400;
        petals->Emission().rateOverTime = 24;
        petals->VelocityOverLifetime().enabled = true;
        petals->VelocityOverLifetime().x = Engine::MinMaxCurve(-0.6f, 0.4f);
    });
}

bool ReiAP::HandleGameEnd(Ranking::ResultReport&) {
    if (AnomaliesManager::NightmareOnly) {
        if (rain != nullptr) {
            rain->SetActive(false);
        }
        return false;
    }
    const auto& services = ProviderServices::Current();
    if (!services.WaitForMusicDone) {
        return false;
    }
    const std::string difficulty = PlayedDifficulty();
    services.WaitForMusicDone(1, [difficulty] {
        PlayerFile::PlayerFile::SetMark(std::string(Boss) + "-" + difficulty, true);
        PlayerFile::PlayerFile::Save();
        const auto& s = ProviderServices::Current();
        if (s.OpenEpisodeOnTitle) {
            s.OpenEpisodeOnTitle(Episode);
        }
        if (s.ReturnToStartup) {
            s.ReturnToStartup();
        }
    });
    return true;
}

void ReiAP::Reset() {
    comboBreakCount = 0;
    progressFactor = realProFactor = resultFactor = realResultFactor = 1;
    if (burnEffect != nullptr) {
        burnEffect->SetTransitionRate(0);
    }
    if (rainScript != nullptr) {
        rainScript->SetRainIntensity(1);
    }
    for (auto* p : {Particle0, Particle1, Particle2}) {
        if (p != nullptr) {
            p->SetActive(false);
        }
    }
    SetRenderImage({0, 0, 0, 1.0f / 255});
    const auto& services = ProviderServices::Current();
    if (spTex && services.SetSkyBox) {
        services.SetSkyBox(spTex);
    }
    if (reiAnomaly != nullptr) {
        reiAnomaly->SetLight(100, {1, 1, 1, 1}, 18.2f);
    }
    if (rain != nullptr) {
        rain->SetActive(false);
    }
    if (honokaTrans != nullptr) {
        honokaTrans->SetLocalEulerAngles({0, 0, 0});
        honokaTrans->GetGameObject()->SetActive(false);
    }
    if (finalBg != nullptr) {
        finalBg->SetActive(false);
    }
    if (honokaBurn != nullptr) {
        honokaBurn->SetTransitionRate(0);
    }
    SetBackdrop(1);
    SetTitle(dovezevureSongTitle);
    SetSakura(false);
}

void ReiAP::Dispose() {
    for (auto* picture : {&srcVeximg, &honokaPicture_, &blackFlash_}) {
        if (*picture) {
            (*picture)->Dispose();
            picture->reset();
        }
    }
    if (sakuraOn) {
        SetSakura(false);
    }
}

} // namespace Anomalies
