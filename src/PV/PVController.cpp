// The promotional clip and its fallback.
#include "src/PV/PVController.h"

#include "src/Audio/SndPlayer.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/PV/PVSoundtrack.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/ScenesControl/Cutscene.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

#include <algorithm>

namespace PV {

// Runs the promotional scene from the choice of clip and chart to the launch. Start stores both
// choices in static fields before it switches scene, because the controller that wakes there reads
// them from those fields. Awake then sets up either the reveal or the clip with its soundtrack,
// and Update polls each frame until the launch is due, with loaded_ keeping it to one launch.
// Calls that leave the scene go through the replaceable functions of PVServices, whose defaults
// are built here.
PVServices PVServices::Defaults() {
    PVServices s;
    s.MakeSoundtrack = [] { return std::make_unique<SonvareSoundtrack>(); };
    s.LaunchGameplay = [](const std::string& chartId) {
        Charts::BeatmapLauncher::LaunchGameplay(chartId, std::string("MainScene"),
                                                ScenesControl::LoadingArgs::BlackLoading().AniTemplate);
    };
    s.PlayInterfaceSound = [](const std::string& sound) {
        // Sound names may be written with backslashes; content paths take '/'.
        std::string path = sound;
        // The controller's own LaunchSound needs this: "UI_Buttons_Pack2\Button_28_Pack2" is
        // played as "UI_Buttons_Pack2/Button_28_Pack2".
        std::replace(path.begin(), path.end(), '\\', '/');
        if (auto* player = Audio::SndPlayer::Instance())
            player->Play(path, Sonvare::Model::VolumePreset::UIVolume, -1);
        else
            Engine::Log::Info("interface sound (no sound player): " + sound);
    };
    s.FindChart = [](const std::string& chartID,
                     const std::string& difficulty) -> std::optional<std::string> {
        const auto song = General::Catalogue::BeatmapUtils::GetSongByChartID(chartID);
        if (!song)
            return std::nullopt;
        // The comparison is exact, and the first matching level wins. An unknown song and a
        // missing difficulty both end as nullopt, which Start turns into an exception.
        for (const auto& level : song->Levels)
            if (level.Difficulty == difficulty)
                return level.BeatmapID;
        return std::nullopt;
    };
    s.RunPVScene = [] {
        ScenesControl::Cutscene::Run(PVController::SceneName, "MainScene",
                                     ScenesControl::LoadingArgs::BlackLoading());
        ScenesControl::Cutscene::PreviousScene = "MainScene";
    };
    // The song-reveal screen is not part of this game yet: the launch follows at once.
    s.ShowReveal = [](const std::string& chartId, std::function<void()> done) {
        Engine::Log::Info("song reveal of " + chartId);
        done();
    };
    return s;
}

// Built on the first call and returned by reference, so a function replaced here stays replaced
// for later callers.
PVServices& PVServices::Current() {
    static PVServices services = Defaults();
    return services;
}

void PVController::Start(std::optional<std::string> clip, const std::string& chartID,
                         const std::string& difficulty) {
    auto& services = PVServices::Current();
    TargetVideoClip = std::move(clip);
    // The chart is looked up before the scene switch, so an unknown difficulty throws while the
    // present scene is still running.
    const auto chart = services.FindChart ? services.FindChart(chartID, difficulty) : std::nullopt;
    if (!chart)
        throw std::runtime_error("no chart of difficulty " + difficulty + " in the song of " + chartID);
    TargetChart = *chart;
    if (services.RunPVScene)
        services.RunPVScene();
}

void PVController::StartPV(const std::string& clip, const std::string& chartID,
                           const std::string& difficulty) {
    Start(clip, chartID, difficulty);
}

void PVController::StartReveal(const std::string& chartID, const std::string& difficulty) {
    Start(std::nullopt, chartID, difficulty);
}

void PVController::Awake() {
    if (!TargetVideoClip) {
        auto& show = PVServices::Current().ShowReveal;
        Engine::Ref<PVController> self = this;
        // The reveal may call this long after Awake or, as the default does, before Awake returns.
        // Going through the reference skips a controller that no longer exists.
        auto done = [self] {
            if (auto* pv = self.Get())
                pv->revealCountdown_ = RevealDelay;
        };
        if (show)
            show(TargetChart, done);
        else
            done();
        return;
    }
    player_ = GetGameObject()->AddComponent<Engine::VideoPlayer>();
    const std::string clipPath = *TargetVideoClip + "-android";
    if (auto clip = Quenta::ResManager::Instance().Load<Engine::VideoClip>(
            "resources:///" + clipPath, Quenta::ResUsage::Scene(),
            Quenta::ResManager::DEFAULT_RES_TIME_OUT)) {
        player_->SetClip(std::move(clip));
        if (Target)
            player_->SetTargetImage(Target);
        player_->Prepare();
        player_->Play();
    } else {
        Engine::Log::Error("missing promotional clip: " + clipPath);
    }
    // The handler removes its own subscription, so only the first end of the clip is taken as the
    // end of the video.
    loopPoint_ = player_->LoopPointReached().Subscribe([this](Engine::VideoPlayer& player) {
        player.LoopPointReached().Unsubscribe(loopPoint_);
        videoDone_ = true;
    });
    auto& make = PVServices::Current().MakeSoundtrack;
    music_ = make ? make() : nullptr;
    if (music_) {
        // A failed load is logged but music_ is kept: Update goes no further without a soundtrack
        // object, whereas a silent one lets the silence limit lead to the launch.
        if (!music_->Load(*TargetVideoClip + "-audio"))
            Engine::Log::Error("missing promotional soundtrack: " + *TargetVideoClip + "-audio");
        music_->Stop();
    }
}

void PVController::Update() {
    if (revealCountdown_ >= 0) {
        // The launch needs a value below zero, not zero itself. With frames of 0.25 s, 1.0 falls
        // to 0 on the fourth frame and the launch comes on the fifth, at -0.25.
        revealCountdown_ -= Engine::Time::DeltaTime();
        if (revealCountdown_ < 0 && !loaded_) {
            loaded_ = true;
            StartGame();
        }
        return;
    }
    if (!music_)
        return;
    // Sound starts only once the picture is prepared. ready_ limits this to one call, since Play
    // starts from the beginning and would otherwise restart the sound every frame.
    if (!ready_ && player_ && player_->IsPrepared()) {
        ready_ = true;
        music_->Play();
    }
    if (!videoDone_) {
        if (!music_->IsPlaying()) {
            // Silent frames add up, and playback in between does not reset the sum. At 0.5 s a
            // frame, the sixth silent frame reaches the 3 s limit and counts as the end of the
            // video.
            musicAwaitTime_ += Engine::Time::DeltaTime();
            if (musicAwaitTime_ >= SilenceLimit) {
                musicAwaitTime_ = 0;
                videoDone_ = true;
            }
        }
        if (!videoDone_)
            return;
    }
    // After the video has ended, a soundtrack that is still playing is heard out before the
    // launch.
    if (music_->IsPlaying() || loaded_)
        return;
    loaded_ = true;
    StartGame();
}

// Does not check loaded_ itself; Update sets that flag before calling, so other callers must guard
// against a second launch themselves.
void PVController::StartGame() {
    auto& services = PVServices::Current();
    if (services.LaunchGameplay)
        services.LaunchGameplay(TargetChart);
    if (services.PlayInterfaceSound)
        services.PlayInterfaceSound(LaunchSound);
}

void PVController::OnDestroy() {
    music_.reset();
}

} // namespace PV
