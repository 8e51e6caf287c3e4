// Bootstrap::StartupChain: the initialisation stages run in one fixed order before the first scene.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace Bootstrap {

// One stage of the chain: its name and its work.
struct StartupStage {
    std::string Name;
    std::function<void()> Run;
};

// How a run of the chain ended.
struct StartupOutcome {
    // Every stage ran.
    bool Completed = false;
    // The stage whose exception ended the chain, and that exception (the fatal path).
    std::string FailedStage;
    std::exception_ptr Error;
};

// The work of the stages that other parts of the game provide; an empty one does nothing. The
// stages of this folder's services (storage, ICU, configuration, translation, database, the
// configuration save) are built in.
struct StartupHooks {
    std::function<void()> RegisterQuitHandler;
    std::function<void()> InitializeMainThreadDispatcher;
    std::function<void()> InitializeDeepLinkHandlers;
    // Opening the save file after the stores (PlayerFile.Initialize).
    std::function<void()> InitializePlayerFile;
    std::function<void()> InitAudio;
    std::function<void()> InitGameSettings;
    std::function<void()> InitCharacters;
    std::function<void()> InitSearching;
    // True when a built-in signing key has expired.
    std::function<bool()> IsKeyringExpired;
    std::function<void()> InitializeDebugErrorPopup;
    std::function<void()> InitDeeplink;
    std::function<void()> TryRecordStoreRegion;
    std::function<void()> CheckNotificationPermissions;
    // Quit: the deep-link handler shutdown, the audio-device listener's removal, the deep-link
    // service shutdown.
    std::function<void()> ShutdownDeepLinkHandlers;
    std::function<void()> RemoveAudioDeviceListener;
    std::function<void()> ShutdownDeepLinkService;
    // Ends the application (the action of a fatal notice).
    std::function<void()> Halt;
};

class StartupChain {
public:
    explicit StartupChain(std::vector<StartupStage> stages) : stages_(std::move(stages)) {}

    // The chain of the game, in its order (18 stages): register the quit handler, the main-thread
    // dispatcher, the deep-link handlers, storage, ICU, configuration, translation, database, audio,
    // game settings, characters, searching, signature, the debug error popup, the configuration
    // save, deep links, the store region and the notification permissions. A failure of the
    // database stage becomes the fatal notice "Database Error" and the chain goes on; an expired
    // keyring becomes the notice "GPG Keyring Expired".
    static StartupChain Default(StartupHooks hooks);

    // The quit steps in order: the deep-link handlers, the audio-device listener, a pending
    // configuration save written out, the three stores closed, the deep-link service.
    static void OnGameQuit(const StartupHooks& hooks);

    const std::vector<StartupStage>& Stages() const { return stages_; }
    // For the program: to extend a stage's work before the run.
    std::vector<StartupStage>& Stages() { return stages_; }
    // Logs "Starting the game……", then runs the stages in order, each logged by name; the first
    // exception ends the chain (later stages do not run) and is logged and returned.
    StartupOutcome Run() const;

private:
    std::vector<StartupStage> stages_;
};

} // namespace Bootstrap
