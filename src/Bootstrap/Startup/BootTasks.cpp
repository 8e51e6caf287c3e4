// The boot tasks: what each one does and how its failure is handled.
#include "src/Bootstrap/Startup/BootTasks.h"

#include "engine/core/Log.h"
#include "engine/render/DefaultResources.h"
#include "engine/tasks/FrameAwaitables.h"
#include "src/Integration/Cirrova.h"
#include "src/Translation/LanguageManager.h"

namespace Bootstrap {

using Integration::Cirrova;

// Holds the work behind the loading screen's queue, where a task talks to the queue through its
// flags instead of a returned result. A network task that fails records the exception through
// ReportError and leaves IsFinished false, so the queue, not the task, opens the retry or offline
// question. The warm-up and the session task log the failures they catch and finish anyway. The
// cloud client's start comes before the session, and the catalogue fetch comes last, because both
// of these call the client.
AnomaliesShaderWarmUpTask::AnomaliesShaderWarmUpTask()
    : warmers_{[] { (void)Engine::DefaultResources::SpriteMaterial(); },
               [] { (void)Engine::DefaultResources::UnlitMaterial(); },
               [] { (void)Engine::DefaultResources::ParticleMaterial(); },
               [] { (void)Engine::DefaultResources::BlitMaterial(); }} {}

std::string AnomaliesShaderWarmUpTask::Title() const { return Translation::Lang::Get("general.loading"); }

// The loop costs one frame per warmer. An empty list skips it, so nothing is divided by zero and
// the task finishes at once.
Engine::Task<> AnomaliesShaderWarmUpTask::Execute() {
    // The queue forgets the returned task, so the coroutine itself holds a reference that keeps
    // the members valid across its suspensions.
    auto self = shared_from_this();
    std::size_t warm = 0;
    for (std::size_t i = 0; i < warmers_.size(); ++i) {
        try {
            warmers_[i]();
            ++warm;
        } catch (const std::exception& e) {
            Engine::Log::Warning("Shader warm-up: {}", e.what());
        }
        // Counts attempts, not successes, so a failed warmer still moves the bar: with four
        // warmers it goes 0.25, 0.5, 0.75, 1.
        Progress = static_cast<float>(i + 1) / static_cast<float>(warmers_.size());
        co_await Engine::NextFrame();
    }
    if (warm < warmers_.size())
        Engine::Log::Warning("Shaders not fully warmed: {}/{}", warm, warmers_.size());
    IsFinished = true;
}

// The final true makes the failure text include nested errors; the online configuration and item
// tasks pass false and show the outermost message alone.
CirrovaInitializeTask::CirrovaInitializeTask(std::shared_ptr<IBootFailurePrompt> prompt)
    : NetworkBootstrapTask("network.initializing", "network.failed_to_initialize_cirrova", std::move(prompt),
                           true) {}

Engine::Task<> CirrovaInitializeTask::Execute() {
    auto self = shared_from_this();
    try {
        co_await Cirrova::Init();
    } catch (...) {
        // This overload only stores the exception and sets IsFaulted; the dialog is opened later
        // by the queue, which sees the flag at its next poll.
        ReportError(std::current_exception());
    }
    // The queue tests IsFinished before IsFaulted, so setting both would hide the failure and skip
    // the question.
    if (!IsFaulted) {
        Progress = 1;
        IsFinished = true;
    }
}

CirrovaSessionTask::CirrovaSessionTask(std::shared_ptr<IBootFailurePrompt> prompt)
    : NetworkBootstrapTask("network.initializing", "network.failed_to_initialize_cirrova", std::move(prompt),
                           true) {}

// Three separate try blocks follow each other, so an error caught in the refresh does not stop the
// profile update or the daemon from being tried.
Engine::Task<> CirrovaSessionTask::Execute() {
    auto self = shared_from_this();
    Engine::CancellationTokenSource source;
    try {
        if (Cirrova::Enabled())
            co_await Cirrova::Client().RefreshSession(source.Token());
    } catch (const Integration::CirrovaException& e) {
        // Logout is reached only through this branch. An expired token is an ordinary end of a
        // session and signs out without an error line; other invalid-session codes are logged
        // first.
        if (e.IsSessionInvalid()) {
            if (e.Code() != Integration::CirrovaErrors::TokenExpireError)
                Engine::Log::Error("Cloud session ended by the service: {} ({})", e.what(), e.Code());
            Cirrova::Client().Logout();
        } else {
            Engine::Log::Error("Cloud session not refreshed, playing offline: {} ({})", e.what(), e.Code());
            Cirrova::ErrorOnInit = true;
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Cloud session not refreshed, playing offline: {}", e.what());
        Cirrova::ErrorOnInit = true;
    }
    // Asked after the refresh, so that a sign-out in the handler above counts. UpdateProfile may
    // be empty when nothing was installed, and calling an empty std::function throws.
    if (Cirrova::IsEnableAndLogin() && UpdateProfile) {
        try {
            auto update = UpdateProfile(source.Token());
            co_await std::move(update);
        } catch (const std::exception& e) {
            Engine::Log::Error("[Cirrova] Failed to fetch user data: {}", e.what());
        }
    }
    try {
        if (Cirrova::Enabled()) {
            // The guard is ensured before the daemon starts, and both are left out while the cloud
            // is off.
            Integration::CirrovaSessionGuard::Ensure();
            Cirrova::Client().StartSessionDaemon();
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Cloud session daemon not started: {}", e.what());
    }
    Progress = 1;
    IsFinished = true;
}

OnlineConfigurationInitializeTask::OnlineConfigurationInitializeTask(std::shared_ptr<IBootFailurePrompt> prompt)
    : NetworkBootstrapTask("network.fetching", "online.failed.content", std::move(prompt), false) {}

Engine::Task<> OnlineConfigurationInitializeTask::Execute() {
    auto self = shared_from_this();
    try {
        co_await Integration::OnlineStatus::InitializeFromServer();
    } catch (...) {
        ReportError(std::current_exception());
    }
    if (!IsFaulted) {
        Progress = 1;
        IsFinished = true;
    }
}

ItemConfigFetchTask::ItemConfigFetchTask(std::shared_ptr<IBootFailurePrompt> prompt)
    : NetworkBootstrapTask("network.initializing", "online.failed.content", std::move(prompt), false) {}

// A retry runs this from the top, so both catalogues are fetched and installed again even if only
// the player's items had failed.
Engine::Task<> ItemConfigFetchTask::Execute() {
    auto self = shared_from_this();
    if (Cirrova::Enabled()) {
        try {
            // Both lists are awaited before Initialize, so a failure of the second request leaves
            // the inventory untouched rather than half filled.
            Integration::GardenItemList items = co_await Cirrova::Client().GetGardenItemList();
            Integration::GardenItemList plants = co_await Cirrova::Client().GetGardenPlantList();
            std::vector<Integration::GardenItem> itemList, plantList;
            for (auto& [id, item] : items.List)
                itemList.push_back(item);
            for (auto& [id, plant] : plants.List)
                plantList.push_back(plant);
            Integration::Inventory::Initialize(std::move(itemList), std::move(plantList));
            if (Cirrova::IsEnableAndLogin()) {
                Engine::CancellationTokenSource source;
                // Comes after Initialize, so a failure here is reported with the catalogues
                // already in place.
                Integration::Inventory::SetUserItems(co_await Cirrova::Client().FetchUserItems(source.Token()));
            }
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
            ReportError(std::current_exception());
        }
    }
    if (!IsFaulted) {
        Progress = 1;
        IsFinished = true;
    }
}

// Called only for the offline answer; a retry leaves the flag alone.
void ItemConfigFetchTask::OnOffline() { Cirrova::ErrorOnInit = true; }

std::deque<std::shared_ptr<BootstrapTask>> MakeBootTasks(std::shared_ptr<IBootFailurePrompt> prompt) {
    // The tasks must be made as shared pointers because their coroutines call shared_from_this.
    // The four network tasks share one prompt.
    return {std::make_shared<AnomaliesShaderWarmUpTask>(), std::make_shared<CirrovaInitializeTask>(prompt),
            std::make_shared<CirrovaSessionTask>(prompt), std::make_shared<OnlineConfigurationInitializeTask>(prompt),
            std::make_shared<ItemConfigFetchTask>(prompt)};
}

} // namespace Bootstrap
