// The initialisation chain: the stages of the game in order, and the rules of their failures.
#include "src/Bootstrap/Startup/StartupChain.h"

#include "engine/core/Log.h"
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/PlatformControl/IcuConfiguration.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"

namespace Bootstrap {

namespace {

// Builds the ordered list of start-up stages and runs it until the end or the first exception.
// Default fills the list from fixed steps and from the caller's hooks, where a missing hook
// becomes an empty function so that its stage still runs. Failures take two routes: a stage that
// throws stops the chain and is named in the outcome, while configuration, database and keyring
// problems are logged or pushed as notices and let the chain go on. OnGameQuit is the counterpart
// at shutdown.
std::function<void()> Optional(std::function<void()> hook) {
    return hook ? std::move(hook) : [] {};
}

// A failed load does not stop the chain. It is only logged here; the player learns of it when the
// late notices are collected.
void InitConfig() {
    Engine::Log::Info("Initializing configuration...");
    Configurations::ConfigurationDaemonExtension::CheckSettingsDataUpdate();
    auto& daemon = Configurations::VexCfg::ConfigDaemon();
    if (!daemon.Succeed()) {
        Engine::Log::Error("failed to load config file, configuration file saving is disabled");
        Engine::Log::Error(daemon.ErrorMessage());
        // The daemon can report a message without an exception, so the exception is checked
        // separately.
        if (daemon.Error()) {
            Engine::Log::Exception(daemon.Error());
        }
    }
}

// Must follow InitConfig, because the language comes from the loaded settings.
void InitTranslation() {
    Engine::Log::Info("Initializing translation...");
    Translation::LanguageManager::Instance().Initialize(
        Configurations::ConfigurationExtension::GetLanguage(Configurations::VexCfg::Config().GeneralSetting));
    // The settings config.toml held but the game could not use, now that notices can be localised.
    for (const auto& notice : Configurations::VexCfg::ConfigDaemon().ValueNotices()) {
        BootstrapNotifications::PushSettingNotification(notice.Key, notice.Reason);
    }
}

} // namespace

StartupChain StartupChain::Default(StartupHooks hooks) {
    // With no Halt hook the notices below still get a callable action, which then does nothing.
    auto halt = hooks.Halt ? hooks.Halt : [] {};
    auto playerFile = Optional(hooks.InitializePlayerFile);
    // Left unwrapped because it returns a bool; an empty hook is tested in the stage and counts as
    // not expired.
    auto expired = hooks.IsKeyringExpired;
    // The order is a dependency list: storage precedes configuration, configuration precedes
    // translation. The lambdas capture copies, since hooks is gone once Default returns.
    std::vector<StartupStage> stages{
        {"RegisterQuitHandler", Optional(hooks.RegisterQuitHandler)},
        {"MainThreadDispatcher", Optional(hooks.InitializeMainThreadDispatcher)},
        {"DeepLinkHandlers", Optional(hooks.InitializeDeepLinkHandlers)},
        {"InitStorage",
         [] {
             Engine::Log::Info("Initializing Storage...");
             Storage::OrvaneStorage::Init();
         }},
        {"InitICU",
         [] {
             Engine::Log::Info("Initializing ICU...");
             PlatformControl::IcuConfiguration::Init();
         }},
        {"InitConfig", InitConfig},
        {"InitTranslation", InitTranslation},
        {"InitDatabase",
         [playerFile, halt] {
             Engine::Log::Info("Initializing database...");
             // The store results are discarded; the calls are made here so that an exception from
             // them is handled in this stage. The player file follows once the three calls have
             // succeeded.
             try {
                 (void)Storage::VexStore::SecretStore();
                 (void)Storage::VexStore::SaveStore();
                 (void)Storage::VexStore::DataStore();
                 playerFile();
             } catch (const std::exception& e) {
                 Engine::Log::Error("fail to initialize database, terminating");
                 Engine::Log::Error(e.what());
                 Engine::Log::Exception(e);
                 // The exception is not passed on, so Run counts the stage as done and later
                 // stages still run. Halt is called only when the player confirms this notice.
                 BootstrapNotifications::PushNotification(
                     {"Database Error", std::string("Fail to initialize database, terminating. \n") + e.what(),
                      "General.Confirm", halt});
             }
         }},
        {"InitAudio", Optional(hooks.InitAudio)},
        {"InitGameSettings", Optional(hooks.InitGameSettings)},
        {"InitCharacters", Optional(hooks.InitCharacters)},
        {"InitSearching", Optional(hooks.InitSearching)},
        {"InitSignature",
         [expired, halt] {
             if (expired && expired()) {
                 // Pushed after any database notice, so with both present this one is shown first.
                 BootstrapNotifications::PushNotification({"GPG Keyring Expired",
                                                           "Please update the game to the latest version",
                                                           "General.Confirm", halt});
             }
         }},
        {"InitializeDebugErrorPopup", Optional(hooks.InitializeDebugErrorPopup)},
        {"SaveConfiguration", [] { Configurations::VexCfg::SaveImmediate(); }},
        {"InitDeeplink", Optional(hooks.InitDeeplink)},
        {"TryRecordStoreRegion", Optional(hooks.TryRecordStoreRegion)},
        {"CheckNotificationPermissions", Optional(hooks.CheckNotificationPermissions)},
    };
    return StartupChain(std::move(stages));
}

// The order matters: the deep link handlers and the audio listener go first, then settings are
// flushed, then the stores are disposed of, and the deep link service is shut down last.
void StartupChain::OnGameQuit(const StartupHooks& hooks) {
    for (const auto* hook : {&hooks.ShutdownDeepLinkHandlers, &hooks.RemoveAudioDeviceListener}) {
        if (*hook) {
            (*hook)();
        }
    }
    // Caught here so that a failed write of the settings does not prevent the stores from being
    // disposed of.
    try {
        Configurations::VexCfg::Flush();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
    Storage::VexStore::Dispose();
    if (hooks.ShutdownDeepLinkService) {
        hooks.ShutdownDeepLinkService();
    }
}

// The caller receives the failure as a value, not as an exception. If the third stage throws, the
// first two stay done, the rest are not run, and Completed keeps its initial value.
StartupOutcome StartupChain::Run() const {
    Engine::Log::Info("Starting the game……");
    for (const StartupStage& stage : stages_) {
        Engine::Log::Info("Startup stage: {}", stage.Name);
        try {
            stage.Run();
        } catch (...) {
            StartupOutcome outcome;
            outcome.FailedStage = stage.Name;
            outcome.Error = std::current_exception();
            Engine::Log::Error("Startup stage {} failed", stage.Name);
            Engine::Log::Exception(outcome.Error);
            return outcome;
        }
    }
    // Reached only when no stage threw, which includes an empty list.
    StartupOutcome outcome;
    outcome.Completed = true;
    return outcome;
}

} // namespace Bootstrap
