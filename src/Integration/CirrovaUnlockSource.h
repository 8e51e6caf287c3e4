// Integration::CirrovaUnlockSource: the online side of the unlock conditions as the cloud account
// service has it: the inventory the player may use and the online game configuration.
#pragma once

#include "src/GameLock/GameLockSources.h"

namespace Integration {

// Signed in to an enabled service: the items last fetched for the player ("item" + id). Otherwise
// the offline inventory, which this build's client never holds (it keeps no signed copy, and a
// signed-out player has no token to read one with): none, so item conditions stay unmet. The
// online game configuration is never loaded in this build: no value.
class CirrovaUnlockSource final : public GameLock::OnlineSource {
public:
    std::optional<std::vector<std::string>> InventoryItemIds() const override;
    std::optional<std::string> GameConfigValue(std::string_view key) const override;

    // Makes this the unlock conditions' online source (start-up).
    static void Install();
};

} // namespace Integration
