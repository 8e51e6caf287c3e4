// Fool::FoolEvent and the event's small scene components: whether the April-fools event runs (the
// remote game configuration's "EventAprilFool2026" is "started"; nothing fetched counts as
// "ended"), the local override that makes it run on any date, and the objects that exist only
// while it runs — AFVisibility, the duck button into "DazivShop" and the news shortcut.
#pragma once

#include "engine/core/Component.h"
#include "src/GameLock/GameLockSources.h"

#include <functional>
#include <memory>
#include <string>

namespace Fool {

struct FoolEvent {
    static constexpr const char* Key = "EventAprilFool2026";
    static constexpr const char* Pending = "pending";
    static constexpr const char* Started = "started";
    static constexpr const char* Ended = "ended";

    // The event's state as the game sees it: the online configuration's value through the unlock
    // conditions' online source, "ended" when there is none.
    static std::string State();
    static bool Running() { return State() == Started; }
};

// The online source with the local override laid over it: while the override is on, the event
// value reads "started" (for the unlock conditions too); every other value passes through.
class FoolEventOverrideSource final : public GameLock::OnlineSource {
public:
    FoolEventOverrideSource(std::shared_ptr<const GameLock::OnlineSource> inner, std::function<bool()> overrideOn);
    std::optional<std::vector<std::string>> InventoryItemIds() const override;
    std::optional<std::string> GameConfigValue(std::string_view key) const override;

    // Lays the override over the online source in use now.
    static void Install(std::function<bool()> overrideOn);

private:
    std::shared_ptr<const GameLock::OnlineSource> inner_;
    std::function<bool()> overrideOn_;
};

// Deactivates its object when it wakes unless the event runs (checked once, at waking).
class AFVisibility : public Engine::Behaviour {
protected:
    void Awake() override;
};

// The duck button: into "DazivShop" with the white loading screen.
class DazivDuckButton : public Engine::Behaviour {
public:
    static constexpr const char* Scene = "DazivShop";
    void OnClick();
};

// The news shortcut: loads "News" at once, without a loading screen.
class FoolSceneAction : public Engine::Behaviour {
public:
    static constexpr const char* NewsScene = "News";
    void OpenNews();
};

} // namespace Fool
