// Play::PlayLoadScreen: the play-loading template ("PlayLoading") that shows the launched chart while "PlayScene" loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace Engine {
class Image;
class Label;
} // namespace Engine
namespace ScenesControl {
class Cutscene;
}

namespace Play {

// The screen of the play-loading template. Awake: the chart of BeatmapLauncher::CurrentResPack
// (jacket, song title, difficulty, composer, chart designer, illustrator over the darkened
// illustration), the device-information upload and the show animation (about 2.05 s). Start: the
// credit values lined up in one column. Each frame: a second press within 0.25 s of the start
// click sets GameSettings::DontSkipChart (with a button sound); once the animation and the upload
// are done, the cut-scene loads "PlayScene" (once). When the scene has loaded the screen fades out
// and destroys its object.
class PlayLoadScreen final : public Engine::Behaviour {
public:
    static constexpr const char* TemplateName = "PlayLoading";
    static constexpr const char* SecondPressSound = "UI_Buttons_Pack2\\Button_17_Pack2";

    // When the song list's start click happened, on the engine's unscaled clock (seconds; set with
    // GameSettings::DontSkipChart = false, as MarkStartClick does).
    static inline double StartPlayClickTime = -1e9;
    // The song list's start click: now, and DontSkipChart cleared.
    static void MarkStartClick();
    // Sends the device information to the online service (on the thread pool, signed in only);
    // it is given 1500 ms. Empty: there is nothing to send to.
    static inline std::function<void(std::chrono::milliseconds timeout)> UploadDeviceInfo;

    ScenesControl::Cutscene* CutScene = nullptr;
    float Padding = 120;
    float SquarePadding = -80;
    Engine::Label* ComposerTitle = nullptr;
    Engine::Label* Composer = nullptr;
    Engine::Label* IllustratorTitle = nullptr;
    Engine::Label* Illustrator = nullptr;
    Engine::Label* CharterTitle = nullptr;
    Engine::Label* Charter = nullptr;
    Engine::Label* SongTitle = nullptr;
    Engine::Label* Difficulty = nullptr;
    Engine::Image* Jacket = nullptr;
    Engine::Image* JacketBack = nullptr;
    Engine::Image* SquareJacket = nullptr;
    Engine::Image* SquareJacketBack = nullptr;
    Engine::Image* Background = nullptr;

    bool AnimationDone() const { return animationDone_; }
    bool DeviceInfoUploaded() const { return deviceInfoUploaded_->load(); }
    bool LoaderCalled() const { return loaderCalled_; }
    bool SquareJacketShown() const { return square_; }

    // The hide animation, then the object is destroyed (the cut-scene's scene-loaded event).
    void FinishAnimation();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Appear();
    void StartUpload();
    void PlayShowAnimation();

    bool animationDone_ = false;
    std::shared_ptr<std::atomic<bool>> deviceInfoUploaded_ = std::make_shared<std::atomic<bool>>(false);
    bool loaderCalled_ = false;
    bool square_ = false;
    Engine::SubscriptionId sceneLoaded_ = 0;
};

// Registers the play-loading template "PlayLoading" (again after Templates::Clear).
void RegisterPlayLoadingTemplate();

} // namespace Play
