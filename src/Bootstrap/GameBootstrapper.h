// Bootstrap::GameBootstrapper: the game's start-up chain with the real work of every stage, its
// fatal path, and what runs once the first scene has loaded.
#pragma once

#include "src/Bootstrap/Startup/StartupChain.h"

#include <functional>
#include <string>
#include <vector>

namespace Bootstrap {

struct GameBootstrapper {
    // The exit code of a start-up that ends on a fatal notice or the fatal path.
    static constexpr int FatalExitCode = 1;

    // Stages that other parts of the game fill in when they exist; empty ones log that they were
    // skipped. The save file is opened after the three stores (InitDatabase, whose failure is the
    // "Database Error" notice); the search index after the characters.
    static inline std::function<void()> InitializePlayerFile;
    static inline std::function<void()> InitializeSearching;
    // The deep-link stages (the handlers early, the link service late) and their quit steps.
    static inline std::function<void()> InitializeDeepLinkHandlers;
    static inline std::function<void()> InitDeeplink;
    static inline std::function<void()> ShutdownDeepLinkHandlers;
    static inline std::function<void()> ShutdownDeepLinkService;
    // The last stage: the notification centre made and its permission checked.
    static inline std::function<void()> CheckNotificationPermissions;
    // Whether the game-settings stage sizes the window from the configuration (not for headless runs
    // and screenshots, whose size is the command line's).
    static inline bool ApplyResolution = true;

    // The hooks of the chain as the game runs it: quit handler, dispatcher, audio, game settings,
    // keyring check, debug error popup.
    static StartupHooks Hooks();
    // The process-wide helpers the stages and the first scene rely on: the variable guard, the
    // number-format buffers, the one "logs" folder and its daily log file.
    static void PrepareServices();
    // Runs the chain (logging "Starting the game……" and each stage); a failure takes the fatal path.
    static StartupOutcome Initialize(const StartupHooks& hooks);
    // The fatal path: a fresh log record holding the error, then "TransferScene" with the "Fatal
    // Error" box naming the record; its button ends the application with FatalExitCode.
    static void FatalPath(const StartupOutcome& outcome);
    // The text of the fatal box.
    static std::string FatalContent(const std::string& logPath, const std::string& message);
    // The ten dialogs registered once the first scene has loaded, in their order.
    static const std::vector<std::string>& StartupDialogs();
    // After the first scene has loaded: the shared templates, then every dialog of StartupDialogs
    // whose template this build has (the save chooser's once the game has registered it), in that
    // order. Answers (and logs) the paths left out for want of a template.
    static std::vector<std::string> SetupDialogs();
    static constexpr const char* SaveChooserTemplate = "UI/PlayerFileChoiceUI";
};

} // namespace Bootstrap
