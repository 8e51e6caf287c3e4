// The start-up chain's stages as the game fills them, and the fatal path.
#include "src/Bootstrap/GameBootstrapper.h"

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Screen.h"
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"
#include "src/Audio/DeviceSettings/AudioDeviceChange.h"
#include "src/Audio/DeviceSettings/AudioDeviceDescriber.h"
#include "src/Bootstrap/BootstrapperConfiguration.h"
#include "src/Bootstrap/DailyLogRecorder.h"
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/Charts/GameSettings.h"
#include "src/Common/Model/VersionModel.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/Format/NumberFormatBufferUtils.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"
#include "src/General/MainThreadDispatcher.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/PGP/PGPUtils.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/PlatformControl/PlatformUtil.h"
#include "src/Quenta/UI/UIManager.h"
#include "src/Quenta/Variable/QuentaVariable.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerGuard.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Translation/LocalizerBackend.h"
#include "src/UI/DescriptionBox.h"
#include "src/UI/ErrorPopup.h"
#include "src/UI/MessageBox.h"
#include "src/UI/TextHooks.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/Templates/UITemplates.h"
#include "src/Util/ApplicationUtil.h"
#include "src/Util/ApplicationVersion.h"
#include "src/Util/LogUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Bootstrap {

namespace {

using Configurations::VexCfg;

// Compares the whole text without regard to case: "Auto" and "AUTO" match, while " auto" and an
// empty text do not and count as a chosen device. The lambda takes unsigned char because
// std::tolower is undefined for negative char values, which bytes of a non-ASCII device name can
// be.
bool IsAuto(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "auto";
}

Engine::SubscriptionId quitSubscription = 0;
// Zero stands for no registered listener; InitAudio fills it and RemoveAudioDeviceListener clears
// it.
Engine::SubscriptionId deviceListener = 0;

// Runs at quit, which can come before InitAudio: the zero check then leaves PlayerManager
// untouched. Clearing the id makes a second call do nothing.
void RemoveAudioDeviceListener() {
    if (deviceListener == 0)
        return;
    Sonvare::Service::PlayerManager::Instance().RemoveOnChangeListenerCallback(deviceListener);
    deviceListener = 0;
}

// The configured device is chosen first and read back afterwards; the offset and buffer steps then
// work on the device actually in use, which need not be the configured one. A missing device or a
// refused buffer size is logged and the stage still returns normally.
void InitAudio() {
    using Sonvare::Model::VolumePreset;
    using Sonvare::Service::PlayerManager;
    Engine::Log::Info("Initializing audio...");
    Sonvare::Service::PlayerGuard::Initialize();
    auto& audio = VexCfg::Config().AudioSetting;
    // The two flags are opposites: PlayOnFocusLoss true passes false here.
    Sonvare::Service::PlayerGuard::SetPauseKsoPlayer(!audio.PlayOnFocusLoss);
    PlayerManager& manager = PlayerManager::Instance();
    deviceListener = Audio::DeviceSettings::AudioDeviceChange::Register(manager);
    using Ext = Configurations::ConfigurationModelExtension;
    // The three providers read VexCfg::Config() on each call instead of capturing a volume, so a
    // later change of the settings is picked up without registering them again.
    manager.SetPresetProvider(VolumePreset::SndVolume, [] { return Ext::GetHitVolume(VexCfg::Config().AudioSetting); });
    manager.SetPresetProvider(VolumePreset::UIVolume, [] { return Ext::GetUIVolume(VexCfg::Config().AudioSetting); });
    manager.SetPresetProvider(VolumePreset::BGMVolume, [] { return Ext::GetBGMVolume(VexCfg::Config().AudioSetting); });
    Sonvare::Audio::JuceDeviceManager& device = manager.DeviceMgr();
    // "auto" calls no setter, which leaves the choice of type, and likewise of name below, to the
    // device manager.
    if (!IsAuto(audio.ActivatedDevice.DeviceType)) {
        device.SetCurrentOutputDeviceType(audio.ActivatedDevice.DeviceType);
        Engine::Log::Info("set audio device type to: " + audio.ActivatedDevice.DeviceType);
    }
    if (!IsAuto(audio.ActivatedDevice.DeviceName)) {
        device.SetCurrentOutputDeviceName(audio.ActivatedDevice.DeviceName);
        Engine::Log::Info("set audio device name to: " + audio.ActivatedDevice.DeviceName);
    }
    const auto info = device.GetCurrentAudioDeviceInfo();
    // config.toml's comment on the activated device lists what the engine offers now.
    std::vector<Sonvare::Model::AudioIODeviceTypeInfo> types;
    try {
        // Both an absent answer and an exception leave the list empty, and the describer below is
        // updated in either case.
        types = device.GetAvailableDeviceTypes().value_or(types);
    } catch (const std::exception& e) {
        Engine::Log::Warning("cannot list the audio device types: {}", e.what());
    }
    Audio::DeviceSettings::AudioDeviceDescriber::Update(types, info);
    Audio::DeviceSettings::AudioDeviceDescriber::Install();
    // Everything below is keyed by the device's type and name, so without them no offset or buffer
    // size can be looked up.
    if (!info) {
        Engine::Log::Error("fail to get audio device info");
        return;
    }
    // The offsets of the play and of the offset page are those of this device from now on; a
    // device seen for the first time gets its entry (offset 0) by the lookup.
    using Devices = Audio::DeviceSettings::AudioConfigurationExtension;
    Devices::UpdateLastDevice(*info);
    // Called for its side effect, the answer is dropped. It has to come before the search below:
    // the lookup may add this device's entry to DeviceSettings, which could invalidate an iterator
    // taken earlier.
    Devices::GetCurrentDeviceOffset(audio);
    Engine::Log::Info("chosen device info: deviceType:" + info->TypeName + ", deviceName:" + info->Name);
    auto& devices = audio.DeviceSettings;
    const auto entry = std::find_if(devices.begin(), devices.end(), [&](const auto& d) {
        return d.DeviceType == info->TypeName && d.DeviceName == info->Name;
    });
    // A BufferSize below 1 is never sent to the device, which then keeps its own size.
    if (entry != devices.end() && entry->BufferSize >= 1) {
        // A size the device refuses keeps the device's own size rather than ending the start.
        try {
            device.SetCurrentBufferSize(entry->BufferSize);
            Engine::Log::Info("set audio buffer size: {}", entry->BufferSize);
        } catch (const std::exception& e) {
            // The index counts from zero: a refused size in the third entry is reported as
            // "AudioSetting.DeviceSettings[2].BufferSize". Key and reason are built before the
            // entry is reset, because the reason quotes the refused size.
            const std::string key =
                fmt::format("AudioSetting.DeviceSettings[{}].BufferSize", entry - devices.begin());
            const std::string reason = fmt::format("the device refused {}: {}", entry->BufferSize, e.what());
            Engine::Log::Warning("config.toml: {}: {}", key, reason);
            BootstrapNotifications::PushSettingNotification(key, reason);
            // A default-constructed model supplies the value, so the default stays defined in one
            // place.
            entry->BufferSize = Configurations::AudioSettingDeviceSettingModel{}.BufferSize;
        }
    }
}

void InitGameSettings() {
    Engine::Log::Info("Initializing game settings...");
    auto chapters = General::ResUtils::LoadRes<Engine::TextAsset>("resources:///Catalogue/Chapters",
                                                                  Quenta::ResUsage::Temp(0));
    // A missing chapter list ends the stage with an exception, unlike a bad resolution below,
    // which is only reported and replaced.
    if (!chapters)
        throw std::runtime_error("The chapter list 'resources:///Catalogue/Chapters' is missing");
    General::Catalogue::BeatmapUtils::Initialize(General::Catalogue::ReadChapterData(chapters->Text()));
    if (PlatformControl::PlatformUtil::IsPC())
        BootstrapperConfiguration::ApplyCursor();
    auto& video = VexCfg::Config().VideoSetting;
    Engine::Screen::SetVSync(video.EnableVSync);
    // Taken before SetResolution below, so these hold the screen size from before the configured
    // one is applied.
    Charts::GameSettings::OriginScreenWidth = Engine::Screen::Width();
    Charts::GameSettings::OriginScreenHeight = Engine::Screen::Height();
    // A window size the display cannot show falls back to the default, full screen.
    if (const auto problem = Configurations::ConfigurationModelExtension::ResolutionProblem(
            video, Engine::Screen::Resolutions())) {
        Engine::Log::Warning("config.toml: VideoSetting.Resolution: {}", *problem);
        BootstrapNotifications::PushSettingNotification("VideoSetting.Resolution", *problem);
        // Replaced before GetResolution reads the same model, so the rejected size never reaches
        // SetResolution. The warning and the notification come first.
        video.Resolution = Configurations::VideoSettingModel{}.Resolution;
    }
    // When this is off, the check above still runs and may still reset the setting; only the
    // window is left as it is.
    if (GameBootstrapper::ApplyResolution) {
        const Engine::Resolution size = Configurations::ConfigurationModelExtension::GetResolution(video);
        // The match is exact and case-sensitive; any other text gives a window.
        const bool fullscreen = video.Resolution == "fullscreen";
        Engine::Screen::SetResolution(size.width, size.height,
                                      fullscreen ? Engine::FullScreenMode::FullScreenWindow
                                                 : Engine::FullScreenMode::Windowed);
    }
    const int fps = Configurations::ConfigurationModelExtension::GetFPS(video, 60);
    // With vsync on, the configured rate is ignored and -1 is passed; with vsync off, a configured
    // 120 is passed as 120.
    Engine::Application::SetTargetFrameRate(video.EnableVSync ? -1 : fps);
}

// The popup depends on the running version: when EnableLog says no, none is created. A null from
// Create is tolerated, so the stage goes on without it.
void InitializeDebugErrorPopup() {
    if (!Common::Model::SemanticVersionModelExtension::EnableLog(
            Util::ApplicationVersion::VersionInfo().StructuredVersion))
        return;
    if (UI::ErrorPopup* popup = UI::ErrorPopup::Create())
        popup->GetGameObject()->SetActive(true);
}

// The shared UI's texts from the localisation.
void InstallTextHooks() {
    Translation::InstallLocalizer();
    // Both providers ask Lang on each call, so texts and language follow a later change without
    // being installed again.
    UI::TextHooks::SetTextProvider([](std::string_view key) { return Translation::Lang::Get(key); });
    UI::TextHooks::SetLanguageProvider([] { return static_cast<std::int32_t>(Translation::Lang::Language()); });
}

// A chain that failed before its translation stage leaves the fatal box without texts: the
// system's language gives them (its button would read "General.Confirm" otherwise).
void EnsureTextsForFatalBox() {
    // An initialized manager is left alone, so a language already chosen is not replaced by the
    // system's.
    auto& languages = Translation::LanguageManager::Instance();
    if (languages.Initialized())
        return;
    try {
        languages.Initialize(Translation::LanguageType::NotDefined);
        InstallTextHooks();
    } catch (const std::exception& e) {
        // Logged and not passed on: FatalPath calls this outside its try blocks, and an exception
        // here would keep the box from being shown.
        Engine::Log::Error("No texts for the fatal box: {}", e.what());
    }
}

} // namespace

// The optional stages are read at different times. InitializePlayerFile and InitializeSearching
// are looked up when their stage runs, so they may be assigned after this call; the deep-link and
// notification functions are copied here and must be assigned before it.
StartupHooks GameBootstrapper::Hooks() {
    StartupHooks hooks;
    hooks.RegisterQuitHandler = [] {
        quitSubscription = Engine::Application::Quitting().Subscribe([] {
            // Built at quit time, so shutdown functions assigned after the start-up are still
            // found. Only the three quit steps are filled in.
            StartupHooks quit;
            quit.RemoveAudioDeviceListener = RemoveAudioDeviceListener;
            quit.ShutdownDeepLinkHandlers = ShutdownDeepLinkHandlers;
            quit.ShutdownDeepLinkService = ShutdownDeepLinkService;
            StartupChain::OnGameQuit(quit);
        });
    };
    hooks.InitializeMainThreadDispatcher = [] { General::MainThreadDispatcher::Initialize(); };
    hooks.InitializePlayerFile = [] {
        if (InitializePlayerFile)
            InitializePlayerFile();
        else
            Engine::Log::Info("Save file: not opened by this build yet");
    };
    hooks.InitAudio = InitAudio;
    hooks.InitGameSettings = InitGameSettings;
    hooks.InitSearching = [] {
        Engine::Log::Info("Initializing searching...");
        if (InitializeSearching)
            InitializeSearching();
    };
    hooks.InitializeDeepLinkHandlers = InitializeDeepLinkHandlers;
    hooks.InitDeeplink = InitDeeplink;
    hooks.CheckNotificationPermissions = CheckNotificationPermissions;
    hooks.IsKeyringExpired = [] { return PGP::PGPUtils::IsOstruneKeyExpired(); };
    hooks.InitializeDebugErrorPopup = InitializeDebugErrorPopup;
    hooks.Halt = [] { Util::ApplicationUtil::Halt(FatalExitCode); };
    return hooks;
}

// Called before the chain, so that its stages can already log into the day's file. A failure to
// find the logs folder does not stop the start here.
void GameBootstrapper::PrepareServices() {
    Quenta::QuentaVariableGuard::EnsureInitialized();
    Format::NumberFormatBufferUtils::Initialize();
    try {
        // If this throws, neither the logs folder is set nor the recorder started.
        const std::filesystem::path logs = PlatformControl::PlatformPathUtil::LogsPath();
        Util::LogUtils::SetLogsFolder(logs);
        DailyLogRecorder::Start(logs);
    } catch (const std::exception& e) {
        // The storage stage meets the same failure and takes the fatal path with it.
        Engine::Log::Error("No logs folder: {}", e.what());
    }
}

StartupOutcome GameBootstrapper::Initialize(const StartupHooks& hooks) {
    StartupChain chain = StartupChain::Default(hooks);
    // The translation stage also makes Lang the localisation of the formatting helpers and of the
    // shared UI.
    for (StartupStage& stage : chain.Stages()) {
        // The stage is found by its name alone; if that text changes in the chain, the hooks are
        // silently left out.
        if (stage.Name == "InitTranslation") {
            // The original function is copied into the capture before the assignment replaces it,
            // so the wrapper calls the old stage and not itself. If that stage throws, the hooks
            // are not installed.
            stage.Run = [run = stage.Run] {
                run();
                InstallTextHooks();
            };
        }
    }
    StartupOutcome outcome = chain.Run();
    // The outcome is returned even after the fatal path, and RunGame uses Completed to skip
    // loading the first scene.
    if (!outcome.Completed)
        FatalPath(outcome);
    return outcome;
}

std::string GameBootstrapper::FatalContent(const std::string& logPath, const std::string& message) {
    return "Fail to initialize the game.\nLog path: " + logPath + "\n\n" + message;
}

// Each step tolerates the failure of the one before, so a broken log or missing texts still lead
// to the box, and a failed transfer still leads to Halt.
void GameBootstrapper::FatalPath(const StartupOutcome& outcome) {
    std::string message = "Unknown error";
    try {
        // Rethrowing is how the text is read out of a stored exception. With no error, or one not
        // derived from std::exception, the message stays "Unknown error".
        if (outcome.Error)
            std::rethrow_exception(outcome.Error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    std::string logPath;
    try {
        // Recording starts before the two error entries and stops after them, so that the named
        // record contains the failure.
        logPath = Util::LogUtils::StartLogRecording();
        Engine::Log::Error("Start-up stage {} failed", outcome.FailedStage);
        if (outcome.Error)
            Engine::Log::Exception(outcome.Error);
        Util::LogUtils::StopLogRecording();
    } catch (const std::exception& e) {
        Engine::Log::Error("No log record of the failure: {}", e.what());
    }
    // The box never names a record that could not be written (an unusable data folder).
    std::error_code missing;
    // The error_code overload makes an unreadable path count as missing instead of throwing out of
    // the fatal path.
    if (logPath.empty() || !std::filesystem::is_regular_file(logPath, missing))
        logPath = "(none: the log record could not be written)";
    const std::string content = FatalContent(logPath, message);
    EnsureTextsForFatalBox();
    try {
        // The text is captured by value, since the callback may run after this function has
        // returned. The application ends when the box's own callback runs, not here.
        ScenesControl::TransferSceneAction::DoTransfer(
            [content] {
                UI::MessageBox::Show("Fatal Error", content, [] { Util::ApplicationUtil::Halt(FatalExitCode); });
            },
            false);
    } catch (const std::exception& e) {
        // Without the transfer scene nothing can be shown: the message goes to the terminal.
        Engine::Log::Error("Fatal Error: {} ({})", content, e.what());
        // Ends with the same exit code as the box would.
        Util::ApplicationUtil::Halt(FatalExitCode);
    }
}

const std::vector<std::string>& GameBootstrapper::StartupDialogs() {
    // Built once, on the first call; the order here is the order in which SetupDialogs hands the
    // dialogs on.
    static const std::vector<std::string> dialogs{
        UI::DescriptionBox::TemplatePath, "UI/BagUI",          "UI/ItemObtainUI",       "UI/CharacterUnlockUI",
        "UI/SimpleItemReqUI",             "UI/PlantUI",        "UI/TagItemReqUI",       SaveChooserTemplate,
        "UI/DeviceCodeInfoUI",            "UI/BubbleUI"};
    return dialogs;
}

std::vector<std::string> GameBootstrapper::SetupDialogs() {
    // Comes before the loop, because Exists can only find templates that are already registered.
    UI::RegisterUITemplates();
    std::vector<std::shared_ptr<Quenta::UI>> dialogs;
    std::vector<std::string> missing;
    for (const std::string& path : StartupDialogs()) {
        if (Engine::Templates::Exists(path))
            dialogs.push_back(Quenta::UI::FromResources(path));
        else
            missing.push_back(path);
    }
    if (!missing.empty()) {
        // The separator is added only once there is a name: two missing paths A and B read "A, B".
        std::string names;
        for (const std::string& path : missing)
            names += (names.empty() ? "" : ", ") + path;
        Engine::Log::Warning("Dialogs without a template in this build, not registered: {}", names);
    }
    // Called with whatever was found, even when some paths are missing. An exception from loading
    // a dialog leaves before this point, so none are registered then; RunGame catches and logs it.
    Quenta::UIManager::Setup(dialogs);
    return missing;
}

} // namespace Bootstrap
