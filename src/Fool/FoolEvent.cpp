// The April-fools event switch, its override and the event's entry points.
#include "src/Fool/FoolEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "src/ScenesControl/Cutscene.h"

namespace Fool {

// Answers whether the event runs and opens the scenes that belong to it. The answer comes from the
// online source installed at the time of the call, and Install wraps that source so a local switch
// can win for the one key. Running, and through it AFVisibility, sees the override without knowing
// of it.
std::string FoolEvent::State() {
    const auto source = GameLock::Online();
    const auto value = source ? source->GameConfigValue(Key) : std::nullopt;
    return value.value_or(Ended);
}

FoolEventOverrideSource::FoolEventOverrideSource(std::shared_ptr<const GameLock::OnlineSource> inner,
                                                 std::function<bool()> overrideOn)
    : inner_(std::move(inner)), overrideOn_(std::move(overrideOn)) {}

std::optional<std::vector<std::string>> FoolEventOverrideSource::InventoryItemIds() const {
    return inner_ ? inner_->InventoryItemIds() : std::nullopt;
}

std::optional<std::string> FoolEventOverrideSource::GameConfigValue(std::string_view key) const {
    // The switch is asked at each lookup, so it can change without a new Install.
    if (key == FoolEvent::Key && overrideOn_ && overrideOn_())
        return std::string(FoolEvent::Started);
    return inner_ ? inner_->GameConfigValue(key) : std::nullopt;
}

void FoolEventOverrideSource::Install(std::function<bool()> overrideOn) {
    // The current source is fetched before the wrapper is installed, so the wrapper holds its
    // predecessor and not itself.
    GameLock::InstallOnline(std::make_shared<FoolEventOverrideSource>(GameLock::Online(), std::move(overrideOn)));
}

void AFVisibility::Awake() {
    if (!FoolEvent::Running())
        GetGameObject()->SetActive(false);
}

void DazivDuckButton::OnClick() {
    ScenesControl::LoadingArgs args;
    args.AniTemplate = "WhiteLoading";
    // A failed scene change is logged and the current scene carries on.
    try {
        ScenesControl::Cutscene::Run(Scene, "", std::move(args));
    } catch (const std::exception& e) {
        Engine::Log::Error("The duck shop did not open: {}", e.what());
    }
}

void FoolSceneAction::OpenNews() { Engine::SceneManager::LoadScene(NewsScene); }

} // namespace Fool
