/*
 * Runs the tap on a locked item as one coroutine at a time. ShowUnlockTip claims the shared flow
 * state and starts RunObserved, which awaits ShowUnlockTipImpl, logs whatever it throws and
 * releases the state. The flow itself shows the conditions, asks the player to sign in, or buys
 * the shop entry, and reaches the rest of the game through the function slots of
 * UnlockTipServices::Current(). Empty display slots are skipped or replaced, while the slots a
 * purchase depends on go through Need and throw when empty.
 */
#include "src/GameLockViews/UnlockTip.h"

#include "engine/core/Log.h"
#include "src/GameLockViews/ConditionView.h"
#include "src/Inventory/Inventory.h"
#include "src/Translation/LanguageManager.h"
#include "src/Util/SystemUtils.h"

#include <charconv>
#include <stdexcept>

namespace GameLockViews {

namespace {

using GameLock::GameLockParameterType;
using GameLock::UnlockConditionType;

// Only running tells whether a flow is active: source stays filled after a flow ends, until the
// next start replaces it.
struct FlowState {
    bool running = false;
    std::optional<Engine::CancellationTokenSource> source;
};
FlowState& Flow() {
    static FlowState flow;
    return flow;
}

void Loading(bool shown) {
    if (const auto& show = UnlockTipServices::Current().ShowLoading)
        show(shown);
}

// Without a dialog slot the text goes to the log and onConfirm is not run.
void Message(const std::string& content, std::function<void()> onConfirm = {}) {
    const auto& show = UnlockTipServices::Current().ShowMessage;
    if (show)
        show(Translation::Lang::Get("nouns.general.info"), content, std::move(onConfirm));
    else
        Engine::Log::Info("{}", content);
}

std::string ErrorText(const std::exception_ptr& error) {
    Translation::LangArgs args;
    args["error"] = Util::ExceptionUtil::DumpAllMessages(error);
    return Translation::Lang::Get("web.common.error.tip", args);
}

// Turns an empty slot into an error that names it, such as "the redeem has no purchase", which the
// flow's handlers treat like any other failure.
template <typename F> const F& Need(const F& f, const char* what) {
    if (!f)
        throw std::runtime_error(std::string("the redeem has no ") + what);
    return f;
}

// The flow, its failures observed and logged; the running mark cleared on every way out.
Engine::Task<> RunObserved(std::shared_ptr<const GameLock::GameLockConfigGroup> config, GameLock::GameLockContext context,
                           Engine::CancellationToken ct) {
    try {
        co_await UnlockTip::ShowUnlockTipImpl(std::move(config), std::move(context), ct);
    } catch (...) {
        Engine::Log::Error("The unlock tip failed: {}", Util::ExceptionUtil::DumpAllMessages(std::current_exception()));
    }
    // Reached after success and failure alike, since the handler above does not rethrow; without
    // it no later tap could start a flow.
    Flow().running = false;
}

} // namespace

UnlockTipServices& UnlockTipServices::Current() {
    static UnlockTipServices services;
    return services;
}

bool UnlockTip::OverlayShown(const GameLock::GameLockConfigGroup* config, bool reverseResult) {
    if (config == nullptr)
        return false;
    // Without reverse an unmet group shows the overlay (false == false); with reverse a met one
    // does (true == true). A null group shows none either way.
    return config->IsMeetRequirement() == reverseResult;
}

// The result points into config, so the group has to outlive it; the flow holds its shared_ptr for
// that.
const GameLock::GameLockConfig::UnlockCondition* UnlockTip::FirstRedeem(const GameLock::GameLockConfigGroup& config) {
    for (const auto& alternative : config.Configs) {
        for (const auto& condition : alternative.Conditions) {
            if (condition.ConditionType == UnlockConditionType::Redeem)
                return &condition;
        }
    }
    return nullptr;
}

std::uint32_t UnlockTip::RedeemId(const GameLock::GameLockConfig::UnlockCondition& redeem) {
    const auto text = redeem.data.GetParameterRaw(GameLockParameterType::RedeemID);
    if (!text)
        throw std::invalid_argument("the redeem condition has no RedeemID");
    std::uint32_t id = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, id);
    // from_chars takes no sign or leading space and stops at the first non-digit. "12ab" therefore
    // fails on at != end, and "4294967296" on the range error.
    if (error != std::errc() || at != end || text->empty())
        throw std::invalid_argument("RedeemID \"" + *text + "\" is not an unsigned 32-bit number");
    return id;
}

bool UnlockTip::Running() { return Flow().running; }

// Only requests the stop. The token is used from the inventory fetch on, so the payment steps
// before it are not interrupted.
void UnlockTip::CancelRunning() {
    if (Flow().source)
        Flow().source->Cancel();
}

bool UnlockTip::ShowUnlockTip(std::shared_ptr<const GameLock::GameLockConfigGroup> config, GameLock::GameLockContext context) {
    if (!config)
        return false;
    FlowState& flow = Flow();
    if (flow.running) {
        Engine::Log::Info("An unlock tip is already running");
        return false;
    }
    // Set before the start, because a flow that finishes without suspending clears it inside the
    // call below; set afterwards it would stay true.
    flow.running = true;
    // A new source for each flow, so the cancelling of an earlier one does not carry over.
    flow.source.emplace();
    RunObserved(std::move(config), std::move(context), flow.source->Token()).Forget();
    return true;
}

Engine::Task<> UnlockTip::ShowUnlockTipImpl(std::shared_ptr<const GameLock::GameLockConfigGroup> config,
                                           GameLock::GameLockContext context, Engine::CancellationToken ct) {
    const auto& services = UnlockTipServices::Current();
    const GameLock::GameLockConfig::UnlockCondition* redeem = FirstRedeem(*config);
    if (redeem == nullptr) {
        if (services.ShowConditions)
            services.ShowConditions(*config, context);
        else
            ConditionViewManager::Popup(*config, &context);
        co_return;
    }
    // An empty SignedIn slot counts as offline.
    if (!services.SignedIn || !services.SignedIn()) {
        Message(Translation::Lang::Get("song.redeem.offline"), [] {
            // Looks the services up again and captures nothing, since the player may confirm long
            // after the flow has ended.
            if (const auto& open = UnlockTipServices::Current().OpenSettings)
                open("User");
        });
        co_return;
    }
    // From here each way out has to call Loading(false): the cancelled dialog, the failure and the
    // normal end.
    Loading(true);
    std::exception_ptr failure;
    bool posted = false;
    try {
        // Read inside the try, so a malformed id reaches the player as a failed redeem.
        const std::uint32_t id = RedeemId(*redeem);
        const auto entry = co_await Need(services.GetRedeem, "shop list")(id);
        const auto payments = co_await Need(services.ChoosePayment, "payment dialog")(
            Translation::Lang::Get("song.redeem.title"), Inventory::Inventory::ConvertItemRequirement(entry.Requirement));
        // Cancelling the dialog is no error: the loading sign goes and no message appears.
        if (!payments) {
            Loading(false);
            co_return;
        }
        co_await Need(services.PostBuy, "purchase")(id, *payments);
        // Set only after the purchase call has completed; this flag decides which of the two
        // failure treatments below applies.
        posted = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!posted) {
        Engine::Log::Error("The redeem failed: {}", Util::ExceptionUtil::DumpAllMessages(failure));
        Message(ErrorText(failure));
        Loading(false);
        co_return;
    }
    // The song is paid for: whatever fails now, the player is not told the purchase failed. The
    // inventory is fetched again (a second time when the first fetch fails, since a failed fetch
    // leaves it empty and every redeemed song would look locked).
    bool fetched = false;
    // Two attempts at most. A cancelled token ends the loop early, and without a completed fetch
    // the pending message follows.
    for (int attempt = 0; attempt < 2 && !fetched && !ct.IsCancellationRequested(); ++attempt) {
        try {
            co_await Need(services.FetchItems, "inventory")(ct);
            fetched = true;
        } catch (...) {
            Engine::Log::Error("The inventory was not fetched after the purchase: {}",
                               Util::ExceptionUtil::DumpAllMessages(std::current_exception()));
        }
    }
    // Comes after the fetch so that the list is rebuilt from the new inventory; it runs even when
    // both fetches failed.
    if (services.RefreshSongList)
        services.RefreshSongList();
    if (services.PlaySound)
        services.PlaySound("garden_rate");
    if (!fetched)
        Message(Translation::Lang::Get("song.redeem.pending"));
    Loading(false);
}

} // namespace GameLockViews
