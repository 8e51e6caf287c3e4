// The still blur and the rain-world journey's button.
#include "src/Bootstrap/Components/FrameComponents.h"

#include "src/Audio/SndPlayer.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/PlayerFile/PlayerFile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/BlurSource.h"
#include "engine/ui/Image.h"

#include <limits>

namespace Components {

void BlurPerformanceSaver::Awake() {
    spriteCache_.assign(Images.size(), nullptr);
}

void BlurPerformanceSaver::Update() {
    bool changed = false;
    for (std::size_t i = 0; i < Images.size(); ++i) {
        std::shared_ptr<Engine::Sprite> now = Images[i] ? Images[i]->GetSprite() : nullptr;
        if (now != spriteCache_[i]) {
            spriteCache_[i] = std::move(now);
            changed = true;
        }
    }
    if (changed)
        BlurOnce();
}

void BlurPerformanceSaver::BlurOnce() {
    if (CaptureCamera)
        CaptureCamera->GetGameObject()->SetActive(true);
    if (Source) {
        Source->SetMaxUpdateRate(std::numeric_limits<float>::infinity());
        Source->RequestUpdate();
    }
    blurring_ = true;
}

void BlurPerformanceSaver::FixedUpdate() {
    if (!blurring_)
        return;
    // The blur rendered in the frames up to this fixed-rate step; from now on it stays as it is.
    blurring_ = false;
    if (Source)
        Source->SetMaxUpdateRate(0);
    if (CaptureCamera)
        CaptureCamera->GetGameObject()->SetActive(false);
}

RainWorld2Button::Services RainWorld2Button::Services::Defaults() {
    Services s;
    // The story view is not part of this game yet: no episode is ever current.
    s.CurrentEpisodeKey = [] { return std::optional<std::string>(); };
    s.EnableAnomaly = [] { Engine::Log::Info("rain-world anomaly enabled"); };
    s.LaunchGameplay = [](const std::string& chartId, const std::string& loadingTemplate) {
        Charts::BeatmapLauncher::LaunchGameplay(chartId, std::nullopt, loadingTemplate);
    };
    s.PlayMusicSound = [](const std::string& sound) {
        if (auto* player = Audio::SndPlayer::Instance())
            player->Play(sound, Sonvare::Model::VolumePreset::BGMVolume, -1);
    };
    return s;
}

RainWorld2Button::Services& RainWorld2Button::Services::Current() {
    static Services services = Defaults();
    return services;
}

void RainWorld2Button::Update() {
    if (!Button)
        return;
    const auto& key = Services::Current().CurrentEpisodeKey;
    const auto episode = key ? key() : std::nullopt;
    const bool visible = episode && *episode == Episode;
    if (visible != Button->ActiveSelf())
        Button->SetActive(visible);
}

void RainWorld2Button::OnClick() {
    auto& s = Services::Current();
    if (s.EnableAnomaly)
        s.EnableAnomaly();
    PlayerFile::PlayerFile::SetMark(Mark, true);
    PlayerFile::PlayerFile::Save();
    if (s.LaunchGameplay)
        s.LaunchGameplay(Chart, LoadingTemplate);
    if (s.PlayMusicSound)
        s.PlayMusicSound(Sound);
}

} // namespace Components
