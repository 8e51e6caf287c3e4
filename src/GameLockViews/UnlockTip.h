// GameLockViews::UnlockTip: what a tap on a locked song or chart does. Without a Redeem condition
// the conditions popup tells what the lock asks; with one, a signed-in player buys the shop entry
// that opens it (payment dialog, purchase, the inventory fetched again, the song list rebuilt),
// and a player who is offline is told to sign in and taken to the settings' "User" page.
//
// One flow runs at a time; every failure is caught and logged, and after the purchase has been
// posted the player is never told it failed: the inventory is fetched again instead.
#pragma once

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/GameLock/Texts/GameLockTexts.h"
#include "src/Integration/CirrovaGardenModels.h"
#include "src/Inventory/TagItemReqState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GameLockViews {

// What the flow needs of the rest of the game; the composition fills it.
struct UnlockTipServices {
    using Payments = std::vector<Integration::GameGardenRequireReq>;
    // The cloud account is enabled and signed in.
    std::function<bool()> SignedIn;
    // The redeemable shop entry of an id; fails for an id the shop does not list.
    std::function<Engine::Task<Integration::GameGardenShopListRespItem>(std::uint32_t id)> GetRedeem;
    // The payment dialog: the chosen payments, or none when the player cancelled.
    std::function<Engine::Task<std::optional<Payments>>(const std::string& title,
                                                        const std::vector<Inventory::ItemRequirement>& require)>
        ChoosePayment;
    std::function<Engine::Task<>(std::uint32_t id, const Payments& payments)> PostBuy;
    // Replaces the cached inventory with the service's.
    std::function<Engine::Task<>(Engine::CancellationToken token)> FetchItems;
    std::function<void()> RefreshSongList;
    std::function<void(bool shown)> ShowLoading;
    std::function<void(const std::string& title, const std::string& content, std::function<void()> onConfirm)>
        ShowMessage;
    std::function<void(const std::string& page)> OpenSettings;
    std::function<void(const std::string& name)> PlaySound;
    // The conditions popup (the real one unless a test replaces it).
    std::function<void(const GameLock::GameLockConfigGroup& config, const GameLock::GameLockContext& context)>
        ShowConditions;

    static UnlockTipServices& Current();
};

class UnlockTip {
public:
    // Whether the lock overlay shows: a group that is not met (met, with reverse).
    static bool OverlayShown(const GameLock::GameLockConfigGroup* config, bool reverseResult);
    // The first Redeem condition, alternatives and their conditions in order; null when none.
    static const GameLock::GameLockConfig::UnlockCondition* FirstRedeem(const GameLock::GameLockConfigGroup& config);
    // The shop id of a Redeem condition; throws std::invalid_argument for a missing or bad number.
    static std::uint32_t RedeemId(const GameLock::GameLockConfig::UnlockCondition& redeem);

    // Starts the flow; false (and nothing starts) while one runs.
    static bool ShowUnlockTip(std::shared_ptr<const GameLock::GameLockConfigGroup> config,
                              GameLock::GameLockContext context);
    static bool Running();
    // Cancels the running flow's token (its scene ends).
    static void CancelRunning();
    // The flow itself.
    static Engine::Task<> ShowUnlockTipImpl(std::shared_ptr<const GameLock::GameLockConfigGroup> config,
                                            GameLock::GameLockContext context, Engine::CancellationToken ct);
};

} // namespace GameLockViews
