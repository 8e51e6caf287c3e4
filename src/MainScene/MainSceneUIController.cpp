// The main menu's transitions.
#include "src/MainScene/MainSceneUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "src/GraphicComponents/RainController.h"
#include "src/PlatformControl/Window/WindowTitleManager.h"
#include "src/Util/EaseUtils.h"

#include <algorithm>

namespace MainScene {

using Util::EaseUtils;

// Drives the menu's two transitions from one state and one elapsed time, so starting one replaces
// the other. Show and OpenSongList set the first pose, Update eases towards the last, and the end
// of the way out calls PostOpenSongList, which hides the canvases and calls the song list's
// callback. IsInSongList is static and outlives the controller, which is how Start knows to skip
// the menu.
SongListSeams& SongListSeams::Current() {
    static SongListSeams seams;
    return seams;
}

void MainSceneUIController::Awake() {
    Instance = this;
}

void MainSceneUIController::OnDestroy() {
    // Another controller may have taken Instance in its own Awake, and that pointer must not be
    // cleared.
    if (Instance == this)
        Instance = nullptr;
}

void MainSceneUIController::Start() {
    if (IsInSongList) {
        PostOpenSongList(std::nullopt);
        return;
    }
    Show();
    if (auto& music = SongListSeams::Current().PlayMenuMusic)
        music();
}

void MainSceneUIController::Apply(float scale, float black) {
    for (Engine::Transform* t : {BgTrans, FgTrans})
        if (t)
            t->SetLocalScale({scale, scale, scale});
    if (Panel)
        Panel->SetColor({0, 0, 0, black});
}

void MainSceneUIController::Show() {
    IsInSongList = false;
    for (Engine::GameObject* go : {CanvasObject, BackgroundCanvas})
        if (go)
            go->SetActive(true);
    if (Rain)
        Rain->MarkIntensityForRefresh();
    transition_ = Transition::Show;
    elapsed_ = 0;
    // Sets the black, enlarged pose at once, so the reactivated canvases do not show their old
    // pose until the next Update.
    Apply(1.5f, 1);
    PlatformControl::WindowTitleManager::Instance().SetTitleState(
        PlatformControl::WindowTitleState::MainScene);
}

void MainSceneUIController::OpenSongList() {
    // Ignores further calls until PostOpenSongList resets the flag, so repeated clicks cannot
    // restart the fade.
    if (exiting_)
        return;
    exiting_ = true;
    transition_ = Transition::OpenList;
    elapsed_ = 0;
    Apply(1, 0);
}

void MainSceneUIController::Update() {
    if (transition_ == Transition::None)
        return;
    elapsed_ += Engine::Time::DeltaTime();
    if (transition_ == Transition::Show) {
        // Clamped, so a long frame lands exactly on the end pose: 0.6 s elapsed gives 1, not 1.2.
        const float p = std::min(1.0f, elapsed_ / ShowDuration);
        const float zoom =
            EaseUtils::GetEasedProgress(p, EaseUtils::EaseType::Out, EaseUtils::EasePress::Quad);
        const float fade =
            EaseUtils::GetEasedProgress(p, EaseUtils::EaseType::In, EaseUtils::EasePress::Quad);
        Apply(1.5f - 0.5f * zoom, 1 - fade);
        if (p >= 1) {
            transition_ = Transition::None;
            FirstEnter = false;
        }
        return;
    }
    const float p = std::min(1.0f, elapsed_ / OpenListDuration);
    const float eased = EaseUtils::GetEasedProgress(p, EaseUtils::EaseType::In, EaseUtils::EasePress::Quad);
    Apply(1 + 0.5f * eased, eased);
    if (p >= 1) {
        // Cleared before the call, so a Show made from within the callback keeps its transition.
        transition_ = Transition::None;
        PostOpenSongList(std::nullopt);
    }
}

void MainSceneUIController::PostOpenSongList(const std::optional<std::string>& targetChapter) {
    IsInSongList = true;
    for (Engine::GameObject* go : {CanvasObject, BackgroundCanvas})
        if (go)
            go->SetActive(false);
    if (auto& open = SongListSeams::Current().OpenSongList)
        open(targetChapter);
    exiting_ = false;
}

} // namespace MainScene
