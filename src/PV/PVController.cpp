// The promotional clip and its fallback.
#include "src/PV/PVController.h"

#include "engine/content/ContentFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

#include <filesystem>

namespace PV {

PVServices& PVServices::Current() {
    static PVServices services;
    return services;
}

void PVController::Awake() {
    if (!TargetVideoClip)
        return; // the reveal mode comes with the song-reveal screen
    player_ = GetGameObject()->AddComponent<Engine::VideoPlayer>();
    const std::filesystem::path file =
        Engine::ContentFolder::BuiltIn().Root() / ("PV/" + *TargetVideoClip + "-android.webm");
    if (std::filesystem::exists(file)) {
        player_->SetClip(Engine::VideoClip::FromFile(file));
        if (Target)
            player_->SetTargetImage(Target);
        player_->Prepare();
        player_->Play();
    } else {
        Engine::Log::Error("missing promotional clip: " + file.string());
    }
    player_->LoopPointReached().Subscribe([this](Engine::VideoPlayer&) { videoDone_ = true; });
    auto& make = PVServices::Current().MakeSoundtrack;
    music_ = make ? make() : nullptr;
    if (music_) {
        if (!music_->Load("PV/" + *TargetVideoClip + "-audio"))
            Engine::Log::Error("missing promotional soundtrack: PV/" + *TargetVideoClip + "-audio");
        music_->Stop();
    }
}

void PVController::Update() {
    if (!music_)
        return;
    if (!ready_ && player_ && player_->IsPrepared()) {
        ready_ = true;
        music_->Play();
    }
    if (!videoDone_) {
        if (!music_->IsPlaying()) {
            musicAwaitTime_ += Engine::Time::DeltaTime();
            if (musicAwaitTime_ >= SilenceLimit) {
                musicAwaitTime_ = 0;
                videoDone_ = true;
            }
        }
        if (!videoDone_)
            return;
    }
    if (music_->IsPlaying() || loaded_)
        return;
    loaded_ = true;
    StartGame();
}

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
