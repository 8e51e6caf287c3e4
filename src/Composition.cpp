// The program's composition root: puts the services of the game's upper layers (save file,
// settings, title, chart launch, play, main menu) into the seams the start-up chain leaves for
// them, so that the lower libraries never link the upper ones.
#include "src/Composition.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/FrameTimeLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Anomalies/AnomaliesDeterminer.h"
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/TalesOfMiseryAP.h"
#include "src/Anomalies/Providers/DuvorudIzoAnomaliesProvider.h"
#include "src/Anomalies/Providers/MusicDoneWait.h"
#include "src/Anomalies/Providers/OiiaiAnomaliesProvider.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Anomalies/Providers/RainCityAnomaliesProvider.h"
#include "src/Anomalies/Providers/SmallAnomalies.h"
#include "src/Anomalies/Providers/FireworkRainAP.h"
#include "src/Anomalies/Providers/FirstAnniversaryAP.h"
#include "src/Anomalies/Providers/RainbowFlavourAP.h"
#include "src/Anomalies/Providers/InnocentWhiteAP.h"
#include "src/Anomalies/Providers/SundownAnomaliesProvider.h"
#include "src/Anomalies/Providers/YuNvAnomaliesProvider.h"
#include "src/Anomalies/Providers/DovezevureAP.h"
#include "src/Anomalies/Providers/ReiAP.h"
#include "src/Audio/AudioSelectors.h"
#include "src/Play/EffectPools.h"
#include "src/Quenta/Pooling/ObjectPool.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/General/ScreenFit/ScreenFit.h"
#include "src/Util/GameRules/DovezevureUtils.h"
#include "src/Util/GameRules/GameRuleServices.h"
#include "src/Audio/FullSongDecode.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Play/SkyBox.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Util/AudioAnimation/AudioAnimationUtils.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/platform/Platform.h"
#include "src/Bootstrap/Components/FrameComponents.h"
#include "src/PV/PVController.h"
#include "src/Anomalies/Providers/HyperMemoriesAP.h"
#include "src/Anomalies/Providers/ZidazodaveveAP.h"
#include "src/Anomalies/Providers/ShuuNoHazamaAP.h"
#include "src/Anomalies/Providers/MeltovtNecrosysAP.h"
#include "src/Anomalies/Providers/ContrastyAngelesAP.h"
#include "src/Anomalies/Providers/BrightenedDemoniosAP.h"
#include "src/Quenta/ResourceManager/ObjectTemplate.h"
#include "src/Settings/Utils/GraphicSettingUtil.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/ShaderTester.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GamePlay/HitObject.h"
#include "engine/tasks/FrameAwaitables.h"
#include "src/Audio/DeviceSettings/AudioDeviceChange.h"
#include "src/Audio/SndPlayer.h"
#include "src/Bootstrap/Components/SceneComponents.h"
#include "src/Charts/BeatmapNative.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "engine/render/Screen.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Translation/TextProvider.h"
#include "src/Bootstrap/GameBootstrapper.h"
#include "src/Bootstrap/Startup/BootTasks.h"
#include "src/Bootstrap/StartupScene.h"
#include "src/Bootstrap/Title/StartupTitleScene.h"
#include "src/Bootstrap/Title/TitleScreens.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/DeepLink/DeepLinkHandlerManager.h"
#include "src/DeepLink/DeepLinkService.h"
#include "engine/render/text/Font.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/Integration/CirrovaUnlockSource.h"
#include "src/Integration/CirrovaConfiguration.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/Integration/CirrovaRecords.h"
#include "src/Integration/OfflineStorage.h"
#include "src/Integration/CirrovaPkceLoginService.h"
#include "src/Integration/CirrovaSignIn.h"
#include "src/Rpc/HTTP.h"
#include "src/Rpc/Redaction.h"
#include "src/Notifications/Notifications.h"
#include "src/GardenViews/GardenPopups.h"
#include "src/Inventory/Inventory.h"
#include "src/GardenViews/GardenScene.h"
#include "src/GardenViews/GardenResultUI.h"
#include "src/GardenViews/ItemTest.h"
#include "src/GardenViews/SimpleItemReqUI.h"
#include "src/Garden/GardenProperty.h"
#include "src/Garden/GardenResult.h"
#include "src/Garden/RedeemList.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageType.h"
#include "src/UI/FontControl/FontReplacer.h"
#include "src/Util/ApplicationVersion.h"
#include "src/Util/LogUtils.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/MainThreadDispatcher.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/MainScene/MainSceneUIController.h"
#include "src/MainScene/MenuExtras.h"
#include "src/PlatformControl/Window/WindowTitleManager.h"
#include "src/Fool/FoolEvent.h"
#include "src/Fool/FoolShop.h"
#include "src/Play/PlayBackView.h"
#include "src/Play/PlayScene.h"
#include "src/Play/PlaySession.h"
#include "src/Play/ThemeControllers.h"
#include "src/Play/PlayLoadScreen.h"
#include "src/Play/ReplayStart/ReplayStart.h"
#include "src/Play/ResultHandOver.h"
#include "src/CharacterViews/CharacterUnlocks.h"
#include "src/GameLockViews/ConditionView.h"
#include "src/GameLockViews/SongReveal.h"
#include "src/GameLockViews/RiddleHint.h"
#include "src/GameLockViews/UnlockTip.h"
#include "src/SongList/SongListManager.h"
#include "src/CharacterViews/CharacterView.h"
#include "src/CharacterViews/SweetDreamView.h"
#include "src/Characters/CharacterManager.h"
#include "src/Characters/CharacterProps.h"
#include "src/Characters/Drivers/Drivers.h"
#include "src/Characters/SweetDreamMode.h"
#include "src/PV/PVUIController.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/AVG/Script/StoryServices.h"
#include "src/Story/AVGLoader.h"
#include "src/Story/EpisodeManager.h"
#include "src/Story/TipManager.h"
#include "src/Story/Scenes/AVGScene.h"
#include "src/Story/Scenes/StoryBrowser.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"
#include "src/Ranking/AfterPlay/CollectReplay.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Ranking/AfterPlay/ResultSummary.h"
#include "src/Ranking/Screens/RankingView.h"
#include "src/Ranking/Screens/ResultScreenShow.h"
#include "src/Ranking/Screens/ResultScreens.h"
#include "src/Ranking/Screens/ResultWidgets.h"
#include "src/Ranking/Screens/SaveChooser.h"
#include "src/Ranking/Screens/SharedScoreLink.h"
#include "src/Searching/Indexing/SearchingConfiguration.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/SongList/SongDifficultyUtil.h"
#include "src/SongList/SongListHooks.h"
#include "src/SongList/Panels/SongListPanels.h"
#include "src/SongList/SongListScreen.h"
#include "src/SongList/SongListView.h"
#include "src/SongList/SongTitleUtil.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"
#include "src/Common/Model/VersionModel.h"
#include "src/Experiments/DebugInfo.h"
#include "src/Experiments/TestScenes.h"
#include "src/Settings/Pages/DebugPage.h"
#include "src/Settings/Pages/MorePages.h"
#include "src/Settings/SettingsBoostrapper.h"
#include "src/Settings/SettingsServices.h"
#include "src/Settings/SettingsView.h"
#include "src/Settings/Views/DeviceCodeInfoUI.h"
#include "src/Settings/Views/SettingUserControl.h"
#include "src/Telemetry/DeviceInfoCollector.h"
#include "src/Telemetry/SystemInfoModelExtensions.h"
#include "src/UI/Webview/Webview.h"
#include "engine/core/Templates.h"
#include "src/Sonvare/Model/KsoAudio.h"
#include "src/Audio/KsoAudioAsset.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <future>
#include <mutex>

namespace Orvane {

namespace {

constexpr const char* TutorialChart = Components::SettingSceneQuitBtn::TutorialChart;
constexpr const char* MainMenuPlayButton = "PlayButton";
constexpr const char* StartPlaySound = "UI_Buttons_Pack2\\Button_17_Pack2";

ScenesControl::LoadingArgs LoadingFor(DeepLink::LinkLoading loading) {
    return loading == DeepLink::LinkLoading::BlackLoading ? ScenesControl::LoadingArgs::BlackLoading()
                                                          : ScenesControl::LoadingArgs::Default();
}

// The scene switch every screen uses; a failure to start it is logged, never thrown into a frame.
void RunScene(const std::string& scene, const std::string& previous, ScenesControl::LoadingArgs args) {
    try {
        ScenesControl::Cutscene::Run(scene, previous, std::move(args));
    } catch (const std::exception& e) {
        Engine::Log::Error("Scene switch to {} failed: {}", scene, e.what());
    }
}

// The interface sounds outside a play (the title's button, the panels): one sound service for
// the run, made once the audio is up. It is never destroyed: its players belong to the process's
// player manager, which lives to the end of the process too.
void InstallSoundService() {
    if (Audio::SndPlayer::Instance())
        return;
    try {
        static auto* sounds =
            new Audio::SndPlayer(Sonvare::Service::PlayerManager::Instance(), Audio::SndPlayer::ContentLoader());
        Audio::SndPlayer::SetInstance(sounds);
    } catch (const std::exception& e) {
        Engine::Log::Error("No interface sounds: {}", e.what());
    }
}

void LaunchChart(const std::string& chartId, const std::string& previous) {
    try {
        Charts::BeatmapLauncher::LaunchGameplay(chartId, previous, std::string(Play::PlayLoadScreen::TemplateName));
    } catch (const std::exception& e) {
        Engine::Log::Error("Chart {} not launched: {}", chartId, e.what());
    }
}

// "MainScene": the main menu with its play button, and the song-selection screens behind it.
void RegisterMainScene() {
    Engine::SceneManager::RegisterScene("MainScene", [](Engine::Scene) {
        MainScene::MainSceneUIController* controller = MainScene::BuildMainMenu();
        Engine::GameObject* root = controller->CanvasObject;
        Engine::Button* play = Engine::UIFactory::CreateButton(root->GetTransform(), Translation::Lang::Get("MainMenu.Play"));
        play->GetGameObject()->SetName(MainMenuPlayButton);
        auto* rect = play->GetGameObject()->GetRectTransform();
        rect->SetAnchorMin({0.5f, 0.25f});
        rect->SetAnchorMax({0.5f, 0.25f});
        rect->SetSizeDelta({320, 80});
        play->OnClick().Subscribe([controller] { controller->OpenSongList(); });
        // The song list waits hidden behind the menu.
        SongList::SongListScreen::Build();
    });
}

// The song list's seams: the launcher, messages, the settings and the main menu.
void InstallSongListServices() {
    SongList::SongListScreen::AttachPanels = SongList::SongListPanels::Attach;
    SongList::SongRecords::Install({[](std::string_view chartId) -> std::optional<SongList::SongBestRecord> {
        const auto scores = PlayerFile::PlayerFileScoreManager::Instance();
        const auto record = scores ? scores->GetRecord(chartId) : nullptr;
        if (!record)
            return std::nullopt;
        SongList::SongBestRecord best;
        best.BestScore = record->BestScore;
        best.BestAccuracy = record->BestAccuracy;
        best.BestLevel = static_cast<std::int32_t>(record->BestLevel);
        for (auto status : record->AchievedStatus)
            best.AchievedStatus.push_back(static_cast<std::int32_t>(status));
        return best;
    }});
    auto& seams = MainScene::SongListSeams::Current();
    seams.OpenSongList = [](const std::optional<std::string>& chapterId) { SongList::SongListScreen::Open(chapterId); };
    seams.PlayMenuMusic = [] {
        if (auto* view = SongList::SongListView::Instance)
            view->SetBGM(view->MainBGMUri, true);
    };
    // The song-search link: the chapter's list, then the query through the search panel.
    DeepLink::MainSceneDLHandler::Seams().OpenSongSearch = [](const std::string& chapterId, const std::string& query) {
        if (auto* menu = MainScene::MainSceneUIController::Instance)
            menu->PostOpenSongList(chapterId);
        else
            SongList::SongListScreen::Open(chapterId);
        if (const auto& apply = SongList::SongListHooks::Current().ApplySearchQuery)
            apply(query);
    };
    // The score link: the shared score on the ranking screen.
    Ranking::SharedScoreLink::Install();
    auto& hooks = SongList::SongListHooks::Current();
    hooks.OpenRanking = [](const std::string& chartId) {
        if (auto* ranking = Ranking::RankingView::PrepareReusableInstance())
            ranking->Show(chartId, nullptr);
    };
    auto& ranking = Ranking::RankingServices::Current();
    ranking.IsInSongList = [] { return SongList::SongListView::Instance && SongList::SongListView::Instance->IsInSongList; };
    ranking.HideSongListPanels = [] {
        if (auto* view = SongList::SongListView::Instance)
            view->HidePanels();
    };
    ranking.ShowSongListPanels = [] {
        if (auto* view = SongList::SongListView::Instance)
            view->ShowPanels();
    };
    hooks.ShowMainMenu = [] {
        if (auto* menu = MainScene::MainSceneUIController::Instance)
            menu->Show();
    };
    hooks.ShowMessage = [](const std::string& title, const std::string& content, std::function<void()> onConfirm) {
        UI::MessageBox::Show(title, content, std::move(onConfirm));
    };
    hooks.OpenSettings = [](const std::string& page) { Settings::SettingsView::Popup(page); };
    hooks.LaunchGameplay = [](const SongList::SongListHooks::Chart& chart,
                              std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player,
                              const std::optional<std::string>& audioState) {
        const Charts::LaunchChart level = Charts::LaunchServices::Current().GetChartInfo(chart.BeatmapID);
        const std::string loading(ScenesControl::LoadingArgs::StandardTemplate);
        if (audioState && !player)
            Charts::BeatmapLauncher::LaunchGameplay(level, std::string("MainScene"), loading, audioState);
        else
            Charts::BeatmapLauncher::LaunchGameplay(level, std::string("MainScene"), loading, std::move(player),
                                                    audioState);
    };
}

// Keeps the report a result screen shows alive as long as the screen: a screen hidden by a
// restart in place outlives the report of the next play's summary until the next screen shows.
class ShownReportHolder final : public Engine::Component {
public:
    std::shared_ptr<const Ranking::ResultReport> Report;
};

// The last play's report and what its result screen shows.
struct LastResult {
    std::shared_ptr<Ranking::ResultReport> Report;
    Ranking::ResultScreenData Data;
    std::string ChartID;
    bool Cleared = false;
};
LastResult& Last() {
    static LastResult last;
    return last;
}

// The device hash of score uploads (the sign-in's wiring below).
std::string DeviceInfoHashForScores();

bool SummarisePlay(const Play::PlayEnd& end) {
    Ranking::PlayFacts facts;
    if (end.Pack) {
        facts.ChartID = end.Pack->BindingLevel.BeatmapID;
        facts.ChartData = end.Pack->ChartData;
        facts.ChartEnvJson = Charts::BeatmapNative::ToJson(end.Pack->ChartEnv);
    }
    // The input kind of the play closes the modifier text, so its replay uses the same one.
    facts.ModifiersCsv = Modifiers::ModifierManager::GetCurrentCSV(end.Device == GamePlay::JudgeInputDeviceType::Keyboard
                                                                       ? Modifiers::ModifierDeviceKind::Keyboard
                                                                       : Modifiers::ModifierDeviceKind::Touch);
    const auto& stat = end.Result.Statistic;
    facts.SongUnfinished = end.Result.SongUnfinished;
    facts.Exact = stat.Exact;
    facts.Perfect = stat.Perfect;
    facts.Great = stat.Great;
    facts.Good = stat.Good;
    facts.Bad = stat.Bad;
    facts.Miss = stat.Miss;
    facts.FractureExact = stat.FractureExact;
    facts.FractureMiss = stat.FractureMiss;
    Ranking::AfterPlayHooks hooks;
    if (end.Records) {
        hooks.CollectReplay = [records = end.Records](const Corvik::Storage::Model::ScoreModel& score) {
            return Ranking::CollectReplay(records->InputTrace, records->HitObjects, score);
        };
    }
    hooks.DeviceInfoHash = DeviceInfoHashForScores;
    hooks.ShowFailure = [](const std::string& titleKey, const std::string& contentKey) {
        Engine::Log::Error("After-play failure: {} / {}", titleKey, contentKey);
        // The after-play task may be on a worker: the box is shown by the main thread, and the
        // task goes on without waiting for it.
        General::MainThreadDispatcher::Dispatch([titleKey, contentKey] {
            UI::MessageBox::Show(Translation::Lang::Get(titleKey), Translation::Lang::Get(contentKey), {});
        });
    };
    // A failed upload asks Retry or Cancel; the after-play task waits for the answer on its worker
    // (a quitting game answers Cancel).
    hooks.AskRetry = [](const std::string& titleKey, const std::string& contentKey) {
        if (Engine::IsMainThread())
            return false;
        auto answer = std::make_shared<std::promise<bool>>();
        std::future<bool> chosen = answer->get_future();
        General::MainThreadDispatcher::Dispatch([titleKey, contentKey, answer] {
            UI::MessageBox::Show(
                Translation::Lang::Get(titleKey), Translation::Lang::Get(contentKey),
                [answer](std::int32_t index) { answer->set_value(index == 0); }, std::nullopt,
                {"General.Retry", "General.Cancel"});
        });
        while (chosen.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready)
            if (Engine::Application::IsQuitRequested())
                return false;
        return chosen.get();
    };
    auto& last = Last();
    last.ChartID = facts.ChartID;
    last.Cleared = end.Result.Status == Judgements::ResultStatus::Clear;
    last.Report = Ranking::ResultSummary::Summary(facts, std::move(hooks));
    last.Data = {};
    last.Data.ChartID = facts.ChartID;
    if (end.Pack) {
        last.Data.Title = end.Pack->BindingLevel.MetaData.Title;
        last.Data.Difficulty = end.Pack->BindingLevel.Difficulty;
        last.Data.IllustrationUri = end.Pack->BindingLevel.MetaData.IllustrationUri;
    }
    last.Data.Exact = stat.Exact;
    last.Data.Perfect = stat.Perfect;
    last.Data.Great = stat.Great;
    last.Data.Good = stat.Good;
    last.Data.Bad = stat.Bad;
    last.Data.Miss = stat.Miss;
    last.Data.MaxCombo = end.Result.MaxCombo;
    // The summary has counted them on the running result.
    last.Data.Early = end.Result.Early;
    last.Data.Late = end.Result.Late;
    return last.Report != nullptr;
}

// The result screen over the play (a restart in place hid the previous one: it goes now).
void ShowResultScreen() {
    auto& last = Last();
    if (!last.Report)
        return;
    static Engine::Ref<Engine::GameObject> shown; // hidden, not destroyed, by a restart in place
    if (Engine::GameObject* previous = shown.Get())
        Engine::Object::Destroy(previous);
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("ResultUI");
    shown = canvas->GetGameObject();
    canvas->GetGameObject()->AddComponent<ShownReportHolder>()->Report = last.Report;
    canvas->SetSortingOrder(2000);
    Ranking::ResultScreenView::Build(*canvas, *last.Report, last.Data);
    if (auto* show = Ranking::ResultScreenShow::Instance) show->ShowResultScreen();
}

// The result screen's ways out: to "MainScene", or after the tutorial to the offset page of the
// settings (whose quit button then leads to "MainScene"); a restart reloads or retries in place.
void InstallResultScreenServices() {
    auto& services = Ranking::ResultScreenServices::Current();
    services.Leave = [] {
        if (Last().ChartID == TutorialChart) {
            Settings::SettingsBoostrapper::PreSelectPage = "Offset";
            RunScene("Settings", "MainScene", {});
        } else {
            RunScene("MainScene", "", {});
        }
    };
    services.StopPlayBack = [] { Play::PlayBackHandler::Instance().IsEnabled = false; };
    services.FullRetry = [](const std::string&) {
        const auto& pack = Charts::BeatmapLauncher::CurrentResPack;
        if (!pack)
            return;
        // The reloaded play goes back where this one would have: the scene it came from.
        std::string previous = ScenesControl::Cutscene::PreviousScene;
        if (previous.empty() || previous == "PlayScene")
            previous = "MainScene";
        try {
            Charts::BeatmapLauncher::LaunchGameplay(pack->BindingLevel, previous,
                                                    ScenesControl::LoadingArgs::BlackLoading().AniTemplate,
                                                    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer>());
        } catch (const std::exception& e) {
            Engine::Log::Error("The chart was not launched again: {}", e.what());
        }
    };
    services.RetryInPlace = [](float joinAt) {
        if (Play::PlaySession* session = Play::PlaySession::Instance())
            session->NormalRetry(joinAt);
    };
    // An unknown output device that appears during a play waits for the result screen's notice.
    auto& audio = Audio::DeviceSettings::AudioDeviceChange::GetHooks();
    audio.IsPlayRunning = [] {
        const Play::PlaySession* session = Play::PlaySession::Instance();
        return session && !session->ResultScreenShown();
    };
    audio.FlagChangedDuringPlay = [] { Ranking::ResultScreenShow::AudioDeviceChangedDuringGamePlay = true; };
}

// The play's seams: the end of a start from the song list (the ranking's replays start there
// too): the start sound, and the start click that the play-loading screen times a second press
// against.
void InstallPlayServices() {
    auto& hooks = SongList::SongListHooks::Current();
    hooks.LaunchGameplay = [launch = hooks.LaunchGameplay](const SongList::SongListHooks::Chart& chart,
                                                           std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player,
                                                           const std::optional<std::string>& audioState) {
        if (launch)
            launch(chart, std::move(player), audioState);
        if (auto* sounds = Audio::SndPlayer::Instance())
            sounds->Play(StartPlaySound, Sonvare::Model::VolumePreset::UIVolume, -1.0f);
        Play::PlayLoadScreen::MarkStartClick();
    };
}

// The audio device's follow-ups and what a play's records are built from.
void InstallAudioAndRecords() {
    // A handled device change saves the save file (the offset page refreshes itself).
    Audio::DeviceSettings::AudioDeviceChange::GetHooks().SavePlayerFile = [] {
        if (PlayerFile::PlayerFile::Instance())
            PlayerFile::PlayerFile::Save();
    };
    // What a play's chart is parsed with: the clock, the screen, the configured note size and
    // flow speed, the save's nickname and the language.
    Charts::LaunchServices::Current().EnvironmentSource = [] {
        Charts::ParseEnvironmentSource source;
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        const double utcMilliseconds =
            std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
        source.LocalTimeMilliseconds = utcMilliseconds + static_cast<double>(local.tm_gmtoff) * 1000.0;
        const Engine::Resolution screen = Engine::Screen::CurrentResolution();
        source.ScreenWidth = screen.width;
        source.ScreenHeight = screen.height;
        source.StageWidth = Engine::Screen::Width();
        source.StageHeight = Engine::Screen::Height();
        const auto& gameplay = Configurations::VexCfg::Config().GameplaySetting;
        source.NoteScale = Configurations::ConfigurationModelExtension::GetCalculatedNoteScale(gameplay);
        source.FlowSpeed = Configurations::ConfigurationModelExtension::GetCalculatedNoteFlowSpeed(gameplay);
        if (const auto save = PlayerFile::PlayerFile::Instance())
            source.Nickname = save->Nickname;
        if (const auto* language = dynamic_cast<const Translation::LanguageTextProvider*>(&Translation::Lang::GetTextProvider()))
            source.Language = Charts::ParseEnvironmentSource::Culture{
                std::string(language->IETFLabel()), std::string(language->ISO639Language()),
                std::string(language->ISO3166_1Alpha2Region()), std::string(language->ISO15924Script())};
        return source;
    };
}

// The menus' remaining seams: the settings entries of the main menu, the offset page's last play,
// and the catalogue's reader of a song audio's state.
void InstallMenuServices() {
    MainScene::SongListSeams::Current().OpenSettings = [] {
        if (const auto& open = SongList::SongListHooks::Current().OpenSettings)
            open("");
    };
    Settings::SettingsServices::Instance().LastPlay = []() -> std::optional<Settings::LastPlayStatistics> {
        const auto& last = Ranking::LastBiasStatistic::Instance();
        if (!last.Bias)
            return std::nullopt;
        Settings::LastPlayStatistics stats;
        stats.AverageBias = last.AverageBias;
        for (const auto& bar : *last.Bias)
            stats.Bias.emplace_back(static_cast<float>(bar.Bias) / 1000.0f, bar.Percent);
        try {
            const auto& chart = General::Catalogue::BeatmapUtils::GetChartInfo(last.ChartID).ChartInfo;
            stats.SongTitle = SongList::SongTitleUtil::GetSongTitle(chart.MetaData);
            stats.DifficultyLabel = SongList::SongDifficultyUtil::GetFullSongDifficultyText(chart, true);
        } catch (const std::exception& e) {
            Engine::Log::Warning("The last play's chart {} is not in the catalogue: {}", last.ChartID, e.what());
        }
        return stats;
    };
    // The state of the audio at an URI, as the chart launcher loads it; "" when it cannot be read.
    General::Catalogue::ChartIllustrationExtension::SetAudioStateReader([](const std::string& uri) -> std::string {
        const auto& load = Charts::LaunchServices::Current().LoadAudio;
        if (!load)
            return {};
        try {
            const auto audio = load(uri);
            return audio ? audio->GetState() : std::string();
        } catch (const std::exception& e) {
            Engine::Log::Warning("The audio state of {} was not read: {}", uri, e.what());
            return {};
        }
    });
}

// Links and the services that are built but had no caller: the notification centre with its
// permission check and the settings switch, the debug log's record store and uploader, the online
// side of the unlock conditions, the window title of each scene and the per-language fonts.
// (The deep-link stages and the scene switch of links are set up with the other start-up seams
// above; the single-instance hand-over is the program's own, before anything here runs.)
void InstallLinksAndServices() {
    using Bootstrap::GameBootstrapper;
    // The last start-up stage makes the notification centre and checks its permission; the
    // settings switch turns the centre's notifications on (asking for permission) or off.
    GameBootstrapper::CheckNotificationPermissions = [] { Notifications::CheckNotificationPermissions(); };
    Settings::SettingsServices::Instance().SetNotificationEnabled = [](bool on) {
        if (auto* manager = Notifications::NotifyCenterManager::Instance())
            manager->SetNotificationEnabled(on);
    };

    // The last debug record's path lives in the secret store across runs (a fatal path whose
    // stores cannot open logs that the path was not kept; the record's path is in its box).
    constexpr const char* LastDebugLogKey = "last_debug_log";
    Util::LogUtils::SetRecordStore(
        {[]() -> std::optional<std::string> {
             try {
                 return Storage::VexStore::SecretStore().GetString(LastDebugLogKey);
             } catch (const std::exception& e) {
                 Engine::Log::Warning("The last debug record is not known: {}", e.what());
                 return std::nullopt;
             }
         },
         [](const std::string& path) {
             try {
                 Storage::VexStore::SecretStore().SetString(LastDebugLogKey, path);
             } catch (const std::exception& e) {
                 Engine::Log::Warning("The debug record's path is not kept: {}", e.what());
             }
         }});
    // The debug log's uploader is the online service's (InstallCirrovaService).

    // A signed-out player's inventory and online configuration for the unlock conditions.
    Integration::CirrovaUnlockSource::Install();

    // Every scene of the title table gets its window-title daemon when it loads; the first loaded
    // scene gets the font inspector, which then lives for the run (one font for every language:
    // the default font, whose fallbacks cover all of them).
    static bool sceneHooks = false;
    if (sceneHooks)
        return;
    sceneHooks = true;
    Engine::SceneManager::SceneLoaded().Subscribe([](Engine::Scene scene, Engine::LoadSceneMode) {
        if (!UI::FontReplaceInspector::Instance()) {
            try {
                const std::shared_ptr<Engine::Font> font = Engine::Font::Default();
                Engine::GameObject* object = Engine::GameObject::Create("[FontReplaceInspector]");
                auto* inspector = object->AddComponent<UI::FontReplaceInspector>();
                using Translation::LanguageType;
                for (LanguageType language :
                     {LanguageType::English, LanguageType::ChineseSimplified, LanguageType::ChineseTraditionalTW,
                      LanguageType::YueTraditionalMO, LanguageType::Japanese, LanguageType::Russian,
                      LanguageType::Korean, LanguageType::Vietnamese, LanguageType::Spanish, LanguageType::French})
                    inspector->Configs.push_back({static_cast<std::int32_t>(language), font});
            } catch (const std::exception& e) {
                Engine::Log::Warning("Labels keep their fonts: {}", e.what());
            }
        }
        if (scene.Handle() != Engine::SceneManager::GetActiveScene().Handle())
            return;
        try {
            PlatformControl::WindowTitleDaemon::GetSceneName(scene.Name());
        } catch (const std::out_of_range&) {
            return; // a scene without a title of its own ("TransferScene")
        }
        static bool windowHandler = false;
        if (!windowHandler) {
            windowHandler = true; // before the first daemon: the start-up scene has its title too
            PlatformControl::WindowTitleManager::InstallWindowHandler();
        }
        Engine::GameObject::Create("[WindowTitleDaemon]")->AddComponent<PlatformControl::WindowTitleDaemon>();
    });
}

// Once the save is read at start (the stores are open, no play runs yet): the replays a kill left
// unlinked are linked from their score record or removed, with the upload packs of the cache.
void InstallMends() {
    auto readSave = Bootstrap::GameBootstrapper::InitializePlayerFile;
    Bootstrap::GameBootstrapper::InitializePlayerFile = [readSave] {
        if (readSave)
            readSave();
        try {
            const auto done = Ranking::AfterPlayRecords::MendLeftovers();
            if (done.Linked + done.Removed > 0)
                Engine::Log::Info("replay leftovers: {} linked, {} removed", done.Linked, done.Removed);
        } catch (const std::exception& e) {
            Engine::Log::Warning("the replay leftovers could not be mended: {}", e.what());
        }
    };
}

// The sweet-dream mode: the characters' services (records, grades, sounds), the mode's start and
// end with the play scene and its view, and its share of the result (the record's extra
// information, the drivers' end of play and the summary page's lines).
// Solara's sunny spell drawn by the play's screen filters: the "ss" SunShine filter, its opacity
// following the driver's keyframes.
class ScreenSunShine final : public Characters::Drivers::ISunShineFilter {
public:
    explicit ScreenSunShine(Anomalies::Filters::BaseFilter* filter) : filter_(filter) {}
    void AddOpacityControl(float startTime, float endTime, float startValue, float endValue) override {
        filter_->AddValueControl("_Opacity", std::make_shared<Anomalies::Filters::ValueControl>(
                                                 startTime, endTime, startValue, endValue,
                                                 Util::EaseUtils::EasePress::Linear, Util::EaseUtils::EaseType::In));
    }
    void ClearOpacityControls() override { filter_->ClearValueControls("_Opacity"); }
    void SetEndTime(float endTime) override { filter_->endTime = endTime; }

private:
    Anomalies::Filters::BaseFilter* filter_;
};

void InstallCharacters() {
    Characters::CharacterProps::Instance().Collect();
    auto& characters = Characters::CharacterServices::Current();
    characters.RecordCount = [] {
        const auto scores = PlayerFile::PlayerFileScoreManager::Instance();
        return scores ? scores->GetRecordCount() : 0;
    };
    characters.SRankOrBetterCount = [] {
        const auto save = PlayerFile::PlayerFile::Instance();
        if (!save)
            return 0;
        const auto description = Ranking::PlayerFileDescription::CreateDescription(*save);
        return description.MCount + description.SSCount + description.SCount;
    };
    characters.PlaySound = [](const std::string& name) {
        if (auto* sounds = Audio::SndPlayer::Instance())
            sounds->Play(name, Sonvare::Model::VolumePreset::UIVolume, -1.0f);
    };
    // Selene's stars: the touches down now.
    Characters::Drivers::SeleneCharacter::TouchCount = [] {
        std::int32_t down = 0;
        if (Play::PlaySession* session = Play::PlaySession::Instance()) {
            for (const auto& input : session->Core().Inputs().MappedInputs())
                down += input.IsRemoved ? 0 : 1;
        }
        return down;
    };
    Characters::Drivers::SunShineFilters() = [](float startTime, float endTime) -> std::shared_ptr<Characters::Drivers::ISunShineFilter> {
        auto* manager = Anomalies::Filters::FilterManager::Instance();
        if (manager == nullptr)
            return nullptr;
        try {
            static const Anomalies::AnomalyResources none;
            auto* filter = Anomalies::Filters::FilterManager::PrepareFilter<Anomalies::Filters::SunShine>("ss", none, startTime, endTime);
            return filter ? std::make_shared<ScreenSunShine>(filter) : nullptr;
        } catch (const std::exception& e) {
            Engine::Log::Error("The sunny filter was not made: {}", e.what());
            return nullptr;
        }
    };
    // Daziv Garden's perfect heat in place of the shown accuracy.
    Characters::Drivers::DazivGardenCharacter::ReplaceAccuracy = [](std::function<float()> provider) {
        if (Play::PlaySession* session = Play::PlaySession::Instance()) {
            if (provider)
                session->Accuracy().RegisterAccValHandler(std::move(provider));
            else
                session->Accuracy().ClearAccValHandler();
        }
    };
    // Honoka's story chart: Tidewater Signal's story chart while the rei boss of its difficulty is
    // not beaten.
    Characters::Drivers::HonokaCharacter::IsAnomalyChart = [] {
        const auto& pack = Charts::BeatmapLauncher::CurrentResPack;
        if (!pack)
            return false;
        const std::string& difficulty = pack->BindingLevel.Difficulty;
        if (!difficulty.ends_with("_Story") ||
            General::Catalogue::BeatmapUtils::ToSongID(pack->BindingLevel.BeatmapID) != "2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7")
            return false;
        return !GameLock::GameLockConfig::IsBossUnlocked("rei", difficulty.substr(0, difficulty.find('_')));
    };
    auto& play = Play::PlaySceneServices::Current();
    play.SessionStarted = [started = play.SessionStarted](Play::PlayDirector& director) {
        if (started)
            started(director);
        const auto& pack = Charts::BeatmapLauncher::CurrentResPack;
        try {
            Characters::SweetDreamMode::StartPlay({pack ? pack->BindingLevel.Difficulty : std::string(),
                                                   CharacterViews::SweetDreamView::BuffColumnX,
                                                   CharacterViews::SweetDreamView::BuffColumnY});
        } catch (const std::exception& e) {
            Engine::Log::Error("The sweet dream did not start: {}", e.what());
            Characters::SweetDreamMode::EndPlay();
        }
        if (Characters::SweetDreamMode::Enabled)
            CharacterViews::SweetDreamView::Build();
    };
    play.SceneEnding = [ending = play.SceneEnding](Play::PlayDirector& director) {
        Characters::SweetDreamMode::EndPlay();
        if (ending)
            ending(director);
    };
    SongList::SongListHooks::Current().ShowCharacterScreen = [](std::function<void()> start) {
        CharacterViews::CharacterView::Show(std::move(start));
    };
    // A form is open once its unlock group is met; the song-selection scene announces each newly
    // opened form once.
    characters.IsUnlocked = [](const std::string& id, const std::string& form) {
        if (Characters::CharacterManager::GetForm({id, form}) == nullptr) {
            Engine::Log::Error("Character {}.{} not found", id, form);
            return false;
        }
        return CharacterViews::UnlockConfigOf(id, form)->IsMeetRequirement(false);
    };
    // The lock overlay's tap: the unlock conditions, or the redeem of a Redeem condition.
    auto& songs = SongList::SongListHooks::Current();
    songs.ShowUnlockTip = [](std::shared_ptr<const GameLock::GameLockConfigGroup> config,
                             const GameLock::GameLockContext& context) {
        GameLockViews::UnlockTip::ShowUnlockTip(std::move(config), context);
    };
    // The first start of a song that is open but not yet revealed plays its reveal.
    songs.ShowSongReveal = [](const General::Catalogue::BeatmapObject& song) {
        try {
            GameLockViews::SongRevealUI::Show(song.SharingMetaData.IllustrationUri, song.SongID, {},
                                              static_cast<std::int32_t>(song.RevealType));
        } catch (const std::exception& e) {
            Engine::Log::Error("The reveal of {} did not open: {}", song.SongID, e.what());
        }
    };
    auto& tip = GameLockViews::UnlockTipServices::Current();
    tip.SignedIn = [] { return Integration::Cirrova::IsEnableAndLogin(); };
    // The redeemable shop list, fetched from the service once per run.
    tip.GetRedeem = [](std::uint32_t id) -> Engine::Task<Integration::GameGardenShopListRespItem> {
        co_return co_await Garden::RedeemList::Get(id);
    };
    // The garden's payment popup: the player picks the items that pay the shop entry. The popup
    // knows an item's tags from the garden catalogue, which is loaded first when the garden has not
    // been visited in this run.
    tip.ChoosePayment = [](std::string title, std::vector<Inventory::ItemRequirement> require)
        -> Engine::Task<std::optional<GameLockViews::UnlockTipServices::Payments>> {
        co_await GardenViews::GardenView::EnsureCatalogue().OnMainThread();
        co_return co_await GardenViews::TagItemReqUI::OpenAsync(title, require);
    };
    tip.PostBuy = [](std::uint32_t id, const GameLockViews::UnlockTipServices::Payments& payments) -> Engine::Task<> {
        auto* client = dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
        if (!client)
            throw std::runtime_error("the cloud service has no shop");
        co_await client->PostGardenBuy(id, payments);
    };
    // After a purchase: the garden inventory the payment popup lists (the paid items are gone,
    // the bought proof item is there), and the owned items the Redeem conditions read, which
    // include the garden's items so the bought song opens at once.
    tip.FetchItems = [](Engine::CancellationToken token) -> Engine::Task<> {
        co_await Inventory::Inventory::FetchUserItems(token).OnMainThread();
        std::vector<std::uint32_t> owned = co_await Integration::Cirrova::Client().FetchUserItems(token);
        for (const auto& item : Inventory::Inventory::GetCachedInventory().value_or(std::vector<Inventory::Item>{})) {
            std::uint32_t id = 0;
            const std::string_view name = item.ID;
            if (item.Count <= 0 || !name.starts_with("item"))
                continue;
            const auto [end, error] = std::from_chars(name.data() + 4, name.data() + name.size(), id);
            if (error == std::errc() && end == name.data() + name.size() &&
                std::find(owned.begin(), owned.end(), id) == owned.end())
                owned.push_back(id);
        }
        Integration::Inventory::SetUserItems(std::move(owned));
    };
    tip.RefreshSongList = [] {
        if (auto* refresher = SongList::SongListRefresher::Instance)
            refresher->FullRefreshSongListUI();
    };
    tip.ShowLoading = [](bool shown) {
        if (auto* view = SongList::SongListView::Instance; view && view->LoadingPanel)
            view->LoadingPanel->SetActive(shown);
    };
    tip.ShowMessage = [](const std::string& title, const std::string& content, std::function<void()> onConfirm) {
        UI::MessageBox::Show(title, content, std::move(onConfirm));
    };
    tip.OpenSettings = [](const std::string& page) { Settings::SettingsView::Popup(page); };
    tip.PlaySound = [](const std::string& name) {
        if (auto* sounds = Audio::SndPlayer::Instance())
            sounds->Play(name, Sonvare::Model::VolumePreset::UIVolume, -1.0f);
    };
    // The character screen's droplet status and its questions before a sweet-dream play.
    auto& screen = CharacterViews::CharacterScreenServices::Current();
    screen.SignedIn = [] { return Integration::Cirrova::IsEnableAndLogin(); };
    screen.FetchDroplets = []() -> Engine::Task<CharacterViews::DropletStatus> {
        auto* client = dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
        if (!client || !Integration::Cirrova::IsEnableAndLogin())
            throw std::runtime_error("not signed in");
        const Integration::GameGarden garden = co_await client->GetGardenWaterInfo({});
        co_return CharacterViews::DropletStatus{garden.Water, garden.WaterLimit};
    };
    screen.Ask = [](const std::string& content, const std::string& key, std::function<void(std::int32_t)> answer) {
        UI::MessageBox::Show(Translation::Lang::Get("nouns.general.info"), content, std::move(answer),
                             UI::MessageBox::IgnoreInfo{key, 0}, {"General.Confirm", "General.Cancel"});
    };
    screen.Tell = [](const std::string& content) {
        UI::MessageBox::Show(Translation::Lang::Get("nouns.general.info"), content);
    };
    static bool noticeHook = false;
    if (!noticeHook) {
        noticeHook = true;
        Engine::SceneManager::SceneLoaded().Subscribe([](Engine::Scene scene, Engine::LoadSceneMode) {
            if (scene.Name() != "MainScene")
                return;
            Engine::GameObject::Create("CharacterUnlockNotify")->AddComponent<CharacterViews::CharacterUnlockNotify>();
        });
    }
    // The promotional-video scene's reveal of a chart: the Astonishing reveal of its illustration,
    // then the chart.
    PV::PVServices::Current().ShowReveal = [](const std::string& chartId, std::function<void()> done) {
        try {
            const auto& chart = General::Catalogue::BeatmapUtils::GetChartInfo(chartId);
            GameLockViews::SongRevealUI::Show(chart.ChartInfo.MetaData.IllustrationUri, chart.SongInfo->SongID, done,
                                              static_cast<std::int32_t>(GameLockViews::SongRevealUI::RevealType::Astonishing));
        } catch (const std::exception& e) {
            Engine::Log::Error("The reveal of {} did not open: {}", chartId, e.what());
            done();
        }
    };
    // The hint song's riddle on the result screen, while a chapter boss route is closed.
    Ranking::ResultScreenServices::Current().RiddleHint = [](Ranking::ResultScreenShow& screen) -> std::function<void()> {
        try {
            if (!GameLockViews::RiddleHints::Earned(screen.ChartID))
                return {};
        } catch (const std::exception& e) {
            Engine::Log::Error("The riddle of {} was not checked: {}", screen.ChartID, e.what());
            return {};
        }
        return [chart = screen.ChartID] {
            GameLockViews::RiddleHints::Show(chart, [] {
                if (auto* shown = Ranking::ResultScreenShow::Instance)
                    shown->DoSpecialEvent();
            });
        };
    };
    auto& result = Ranking::SweetDreamResult::Current();
    result.Enabled = [] { return Characters::SweetDreamMode::Enabled; };
    result.ExtraInfoJson = [] { return Characters::SweetDreamMode::ExtraInfoJson(); };
    result.BroadcastResult = [](Ranking::ResultReport& report) {
        using Characters::SweetDreamMode;
        const float boost = SweetDreamMode::GetGardenBoost();
        SweetDreamMode::BroadcastResult();
        const auto* data = Characters::CharacterManager::GetCharacterData(SweetDreamMode::CurrentID.first);
        const std::string name = data ? Translation::Lang::Get(data->NameKey) : SweetDreamMode::CurrentID.first;
        report.SweetDreamLines.push_back(Translation::Lang::Get("sweet_dream.result.character", "name", name));
        report.SweetDreamLines.push_back(Translation::Lang::Get(
            "sweet_dream.result.hp", "hp",
            fmt::format("{}", Characters::SweetDreamHPDisplay::NumberOf(Judgements::JudgeResult::Instance().HP())),
            "boost", fmt::format("{:.2f}", boost)));
    };
}

// The April-fools event: its scenes ("DazivShop", "News"), the local override of the event switch
// (the setting OverrideAprilFoolEvent, read at each ask, over the online source the unlock
// conditions use too) and the duck button on the main menu, which exists only while the event
// runs.
void InstallAprilFool() {
    Fool::RegisterFoolScenes();
    Fool::FoolEventOverrideSource::Install(
        [] { return Configurations::VexCfg::Config().GameplaySetting.OverrideAprilFoolEvent; });
    static bool menuHook = false;
    if (menuHook)
        return;
    menuHook = true;
    Engine::SceneManager::SceneLoaded().Subscribe([](Engine::Scene scene, Engine::LoadSceneMode) {
        if (scene.Name() != "MainScene")
            return;
        auto* menu = MainScene::MainSceneUIController::Instance;
        if (!menu || !menu->CanvasObject)
            return;
        Fool::AddDuckButton(menu->CanvasObject->GetTransform());
    });
}

// The anomaly engine: the providers of this build in the chart-to-anomaly table, the table behind
// the modifier panel, and the end of a play handed to the chart's provider (which may take the flow
// over instead of the result screen).
void InstallAnomalies() {
    Anomalies::AnomaliesDeterminer::RegisterProvider("TalesOfMiseryAP",
                                                     [] { return std::make_shared<Anomalies::TalesOfMiseryAP>(); });
    Modifiers::Panel::AnomaliesDeterminer::SetFactory(
        [](const std::string& chartId) -> std::shared_ptr<Modifiers::Panel::IAnomaliesProvider> {
            return Anomalies::AnomaliesDeterminer::CreateAnomaliesByChart(chartId);
        });
    auto& results = Play::ResultHandOver::Current();
    results.Summary = [inner = results.Summary](const Play::PlayEnd& end) {
        const bool shown = inner ? inner(end) : false;
        auto* anomalies = Anomalies::AnomaliesManager::Instance();
        const auto& report = Last().Report;
        if (!shown || anomalies == nullptr || !report) {
            return shown;
        }
        report->ShowResultUI = !anomalies->HandleEndPlay(*report);
        return report->ShowResultUI;
    };
    // The developer menu's shader test: a picture with a dark blue square in its middle, seen
    // through a camera with the shader tester (the test shader inverts it).
    Experiments::DeveloperScenes::AddScene("ShaderTesterScene", "Test shader over a picture", [] {
        auto* go = Engine::GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.02f, 0.03f, 0.06f, 1});
        go->AddComponent<Anomalies::Filters::ShaderTester>();
        try {
            const auto texture = General::ResUtils::LoadVeximg("resources:///Songs/first_light/illustration")
                                     ->CreateRGBA32Texture2DUnmanaged();
            const auto sprite = Engine::Sprite::Create(texture);
            auto* picture = Engine::GameObject::Create("Picture")->AddComponent<Engine::SpriteRenderer>();
            picture->SetSprite(sprite);
            const Engine::Rect r = sprite->GetRect();
            const float ppu = sprite->PixelsPerUnit();
            picture->GetGameObject()->GetTransform()->SetLocalScale(
                {10.0f * 16 / 9 / (r.width / ppu), 10.0f / (r.height / ppu), 1});
        } catch (const std::exception& e) {
            Engine::Log::Warning("the shader test has no picture: {}", e.what());
        }
        auto* square = Engine::GameObject::Create("Square")->AddComponent<Engine::SpriteRenderer>();
        square->SetSprite(Engine::Sprite::Create(Engine::Texture2D::WhiteTexture()));
        square->SetColor({0.1f, 0.2f, 0.6f, 1});
        square->SetSortingOrder(1);
        const Engine::Rect w = square->GetSprite()->GetRect();
        square->GetGameObject()->GetTransform()->SetLocalScale(
            {3.0f / (w.width / square->GetSprite()->PixelsPerUnit()), 3.0f / (w.height / square->GetSprite()->PixelsPerUnit()), 1});
    });
}

// The online service, where the configuration names one: its client is made when the service
// starts during loading (the region is known then), on the shared HTTP client, with the sign-in
// kept in the secret store. Without a configured service the offline client stays.
void InstallCirrovaService() {
    // The configuration is read when the service starts, not here: the start-up reads it first.
    Integration::Cirrova::SetClientFactory([]() -> std::unique_ptr<Integration::CirrovaClient> {
        if (!Integration::CirrovaConfiguration::Configured())
            return nullptr;
        const std::string endpoint = Integration::CirrovaConfiguration::CirrovaEndpoint();
        // The shared client lives for the process.
        std::shared_ptr<Rpc::RestClient> rest(&Rpc::HTTP::Client(), [](Rpc::RestClient*) {});
        auto client = std::make_unique<Integration::RestCirrovaClient>(rest, endpoint, std::string());
        client->AttachCredentials(std::make_shared<Integration::CirrovaCredentialManager>(
            Storage::VexStore::SecretStore(), endpoint, Integration::CirrovaConfiguration::ReleaseHosts()));
        // Signed answers (the player's items) are kept for offline starts, checked with the
        // configured keyring.
        client->SetOfflineStorage(std::make_shared<Integration::OfflineStorage>(
            Storage::VexStore::SecretStore(), Integration::CirrovaConfiguration::VerificationKeys()));
        Engine::Log::Info("[Cirrova] service at {}", Rpc::Redaction::Url(endpoint));
        return client;
    });
    // The start-up takes a signed-in player's profile into the save.
    Bootstrap::CirrovaSessionTask::UpdateProfile = [](Engine::CancellationToken token) -> Engine::Task<> {
        co_await PlayerFile::PlayerFile::UpdateProfileFromOnlineAsync(std::move(token));
    };
    // Debug-log records go to the service's records endpoint on the configured host. Without a
    // configured service an upload tells the player so and the record stays on this device.
    Util::LogUtils::SetUploader(
        {[] {
             const auto save = PlayerFile::PlayerFile::Instance();
             return save ? save->UserID : std::string();
         },
         [](std::string path, std::string body) -> Engine::Task<Util::LogUtils::HttpAnswer> {
             if (!Integration::CirrovaConfiguration::Configured())
                 co_return Util::LogUtils::HttpAnswer{
                     503, "ServiceUnavailable", "This build has no online service; the record stays on this device."};
             co_return co_await Integration::PostLogRecord(Rpc::HTTP::Client(),
                                                           Integration::CirrovaConfiguration::RecordsOrigin(),
                                                           std::move(path), std::move(body));
         }});
}

// The settings pages beyond play, offset, audio and graphics: user, info, experiments, the
// configuration error, debug (development builds) and log (log builds); and in development builds
// the developer tools: F10 opens the developer menu of test scenes, and every play shows the
// debug overlay.
void InstallSettingsPages() {
    Settings::RegisterMorePages();
    Experiments::DeveloperScenes::Register([](const std::string& scene) { RunScene(scene, "MainScene", {}); },
                                           [] { RunScene("MainScene", "MainScene", {}); });
    static bool sceneHook = false;
    if (sceneHook)
        return;
    sceneHook = true;
    Engine::SceneManager::SceneLoaded().Subscribe([](Engine::Scene scene, Engine::LoadSceneMode) {
        static const bool dev = [] {
            try {
                return Common::Model::SemanticVersionModelExtension::EnableDev(
                    Util::ApplicationVersion::VersionInfo().StructuredVersion);
            } catch (const std::exception& e) {
                Engine::Log::Exception(e);
                return false;
            }
        }();
        if (!dev)
            return;
        static bool menuKey = false;
        if (!menuKey) {
            menuKey = true;
            Engine::GameObject* object = Engine::GameObject::Create("[DeveloperMenuKey]");
            Engine::GameObject::DontDestroyOnLoad(object);
            object->AddComponent<Experiments::DeveloperMenuKey>()->Open = [] {
                if (Engine::SceneManager::GetActiveScene().Name() != "DeveloperMenu")
                    RunScene("DeveloperMenu", "MainScene", {});
            };
        }
        if (scene.Name() == "PlayScene") {
            Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("[DebugInfo]");
            canvas->SetSortingOrder(2000);
            Engine::Label* label = Engine::UIFactory::CreateLabel(canvas->GetGameObject()->GetTransform(), "", 22);
            auto* rect = label->GetGameObject()->GetRectTransform();
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 1});
            rect->SetAnchoredPosition({16, -110});
            rect->SetSizeDelta({900, 400});
            label->SetAlignment(Engine::TextAnchor::UpperLeft);
            label->GetGameObject()->AddComponent<Experiments::DebugInfo>();
        }
    });
}

// Measuring: with ORVANE_FRAME_LOG naming a file, each frame's wall and CPU time goes there.
void InstallFeelAndEffects() {
    if (const char* file = std::getenv("ORVANE_FRAME_LOG"); file && *file && !Engine::FrameTimeLog::IsOpen()) {
        if (Engine::FrameTimeLog::Open(file))
            Engine::Log::Info("Frame times are written to {}", file);
        else
            Engine::Log::Warning("Frame times cannot be written to {}", file);
    }
}

} // namespace

// The story: the story engine reads and writes the save file through its services, the catalogue
// is loaded with the start-up (a content error fails the catalogue only and is kept for the story
// screen), and stories launch through the loader's scene switch.
static void InstallStory() {
    AVG::StoryServices services;
    services.GetStoryFlag = [](std::string_view flag) { return PlayerFile::PlayerFile::GetStoryFlag(flag); };
    services.SetStoryFlag = [](std::string_view flag, std::optional<std::string> value) {
        PlayerFile::PlayerFile::SetStoryFlag(flag, std::move(value));
        PlayerFile::PlayerFile::Save();
    };
    services.IsChartExist = [](std::string_view chart) { return General::Catalogue::BeatmapUtils::IsChartExist(chart); };
    services.GetBestScore = [](std::string_view chart) -> std::optional<std::int64_t> {
        const auto scores = PlayerFile::PlayerFileScoreManager::Instance();
        const auto record = scores ? scores->GetRecord(chart) : nullptr;
        return record ? std::optional<std::int64_t>(record->BestScore) : std::nullopt;
    };
    services.PlayerNickname = [] {
        const auto save = PlayerFile::PlayerFile::Instance();
        return save ? save->Nickname : std::string();
    };
    AVG::StoryServices::Install(std::move(services));

    auto& unlocks = Story::StoryUtils::Current();
    unlocks.HasReadEpisode = [](std::string_view key) { return PlayerFile::PlayerFile::HasReadEpisode(key); };
    unlocks.HasMark = [](std::string_view mark) { return PlayerFile::PlayerFile::HasMark(mark); };
    unlocks.GetImmerseProgress = [](std::string_view tag) { return PlayerFile::PlayerFile::GetImmerseProgress(tag); };
    unlocks.IsBossUnlocked = [](std::string_view mark, std::string_view difficulty) {
        return GameLock::GameLockConfig::IsBossUnlocked(mark, difficulty);
    };

    Story::AVGLoader::ChangeScene() = [](const std::string& scene) {
        RunScene(scene, Engine::SceneManager::GetActiveScene().Name(), ScenesControl::LoadingArgs::Default());
    };
    Story::AVGLoader::ReadScript() = [](const std::string& location) {
        const auto asset = Engine::Resources::LoadOrThrow<Engine::BinaryAsset>(location);
        const auto bytes = asset->Bytes();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };

    // The story's music and ambience play on the process's audio service.
    Story::AVGAdapter::Players() = []() -> Sonvare::Service::PlayerManager* {
        try {
            return &Sonvare::Service::PlayerManager::Instance();
        } catch (const std::exception& e) {
            Engine::Log::Warning("The story plays without music: {}", e.what());
            return nullptr;
        }
    };
    Story::AVGAdapter::RegisterScene();
    Story::StoryBrowser::RegisterScene();
    Story::StoryBrowser::ReadEpisode() = [](const std::string& key) { PlayerFile::PlayerFile::ReadEpisode(key, true); };
    Story::StoryBrowser::HasReadTip() = [](const std::string& tip) { return PlayerFile::PlayerFile::HasReadTip(tip); };
    Story::StoryBrowser::ReadTip() = [](const std::string& tip) { PlayerFile::PlayerFile::ReadTip(tip); };
    Story::StoryBrowser::ReadTipText() = [](const std::string& location) {
        return Engine::Resources::LoadOrThrow<Engine::TextAsset>(location)->Text();
    };
    Story::StoryBrowser::Back() = [] {
        RunScene("MainScene", Story::AVGLoader::StorySceneName, ScenesControl::LoadingArgs::Default());
    };
    // A cleared song that opens an unread episode marks it on the result screen; Back then opens it
    // in the story browser.
    auto& result = Ranking::ResultScreenServices::Current();
    result.StoryEpisode = []() -> std::optional<std::string> {
        if (!Last().Cleared || Last().ChartID.empty())
            return std::nullopt;
        const auto& triggers = Story::EpisodeManager::SongEpisodeTriggers();
        const auto found = triggers.find(General::Catalogue::BeatmapUtils::ToSongID(Last().ChartID));
        if (found == triggers.end() || !found->second || PlayerFile::PlayerFile::HasReadEpisode(found->second->Key))
            return std::nullopt;
        return found->second->Key;
    };
    result.LeaveToStory = [](const std::string& key) {
        Story::StoryBrowser::TargetLoadEpisode() = key;
        RunScene(Story::AVGLoader::StorySceneName, "MainScene", ScenesControl::LoadingArgs::Default());
    };
    // The settings' debug page: the episodes of the chapter of an immersion tag.
    Settings::DebugPage::StoryEpisodes = [](const std::string& tag) {
        std::vector<std::string> keys;
        for (const auto& chapter : Story::EpisodeManager::Instance().Chapters)
            if (chapter->ImmerseTag == tag)
                for (const auto& episode : chapter->Episodes)
                    keys.push_back(episode->Key);
        return keys;
    };

    // The main menu's entry to the story browser.
    Engine::SceneManager::SceneLoaded().Subscribe([](Engine::Scene scene, Engine::LoadSceneMode) {
        if (scene.Name() != "MainScene")
            return;
        Engine::GameObject* menu = Engine::GameObject::Find("MainSceneUI");
        if (!menu)
            return;
        Engine::Button* story = Engine::UIFactory::CreateButton(menu->GetTransform(), Translation::Lang::Get("MainMenu.Story"));
        story->GetGameObject()->SetName("MainMenuStoryButton");
        auto* rect = story->GetGameObject()->GetRectTransform();
        rect->SetAnchorMin({0.5f, 0.15f});
        rect->SetAnchorMax({0.5f, 0.15f});
        rect->SetSizeDelta({320, 80});
        story->OnClick().Subscribe(
            [] { RunScene(Story::AVGLoader::StorySceneName, "MainScene", ScenesControl::LoadingArgs::Default()); });
    });

    // Right after the game settings (the chapter list), before the search index.
    auto searching = Bootstrap::GameBootstrapper::InitializeSearching;
    Bootstrap::GameBootstrapper::InitializeSearching = [searching] {
        Engine::Log::Info("Loading the story catalogue...");
        Story::EpisodeManager::LoadEpisodes([](const std::string& location) {
            return Engine::Resources::LoadOrThrow<Engine::TextAsset>(location)->Text();
        });
        if (const auto& error = Story::EpisodeManager::LoadError())
            Engine::Log::Error("The story catalogue cannot be used: {}", *error);
        // The tips chat, right after: in the Chinese languages, and in our pack's English and French.
        using Translation::LanguageType;
        const LanguageType language = Translation::Lang::Language();
        const char* tag = language == LanguageType::French    ? "fr"
                          : language == LanguageType::English ? "en"
                          : (language == LanguageType::ChineseSimplified || language == LanguageType::ChineseTraditionalTW ||
                             language == LanguageType::YueTraditionalMO)
                              ? "zh-cn"
                              : nullptr;
        if (tag) {
            Story::TipManager::LoadTips(tag, [](const std::string& location) {
                return Engine::Resources::LoadOrThrow<Engine::TextAsset>(location)->Text();
            });
            if (const auto& error = Story::TipManager::LoadError())
                Engine::Log::Error("The tips chat cannot be used: {}", *error);
            Story::StoryBrowser::TipsLanguage() = tag;
        }
        if (searching)
            searching();
    };
}

// The song anomalies: their providers in the chart-to-anomaly table and what they ask of the play
// scene (the play interface, result clips, particle templates, the wait for the song's end, the
// promotional-video reveal); the main menu's RainWorld launcher lets the ZodedIrazoz anomaly start.
// A song anomaly's own track: the whole song decoded at once, on the music volume.
class SongAnomalyTrack final : public Anomalies::ProviderTrack {
public:
    explicit SongAnomalyTrack(std::span<const std::uint8_t> bytes) {
        std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> kso =
            Sonvare::Audio::JuceKSOSourcePlayer::CreateFromBytes(Sonvare::Service::PlayerManager::Instance(), bytes, 0.0f);
        Audio::FullSongDecode decode(kso);
        if (decode.Wait() == Audio::FullSongDecode::State::Failed) {
            kso->Dispose();
            throw std::runtime_error(decode.Error());
        }
        auto pair = kso->Detach();
        player_ = pair.TakeSourcePlayer();
        buffer_ = pair.TakeBuffer();
        kso->Dispose();
        song_ = std::make_unique<Audio::JuceSongPlayer>(*player_);
    }
    ~SongAnomalyTrack() override { Dispose(); }
    void Start(float position, bool loop) override {
        if (!player_) {
            return;
        }
        player_->SetLoop(loop);
        song_->Play(false);
        song_->SetTime(position);
    }
    void Stop() override {
        if (player_) {
            player_->Stop();
        }
    }
    void FadeToPresetVolume(float seconds) override {
        if (player_) {
            Util::AudioAnimationUtils::TweskaToCurrentVolume(*player_, seconds);
        }
    }
    void Dispose() override {
        song_.reset();
        if (player_) {
            player_->Dispose();
            player_.reset();
        }
        buffer_.reset();
    }

private:
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> player_;
    std::unique_ptr<Sonvare::Audio::JuceAudioBuffer> buffer_;
    std::unique_ptr<Audio::JuceSongPlayer> song_;
};

static Engine::SpriteRenderer* PlaySkyBox() {
    Engine::GameObject* object = Engine::GameObject::Find("SkyBox");
    return object != nullptr ? object->GetComponent<Engine::SpriteRenderer>() : nullptr;
}

// The first side story's two stages: the HUD stand-ins they drive, the carry-over from the
// Dovezevure chart into the Rei chart, Rei's view and the sakura hit effects.
static Engine::Task<> LoadPlaySceneNextFrame() {
    co_await Engine::Delay(0);
    Engine::SceneManager::LoadScene("PlayScene", Engine::LoadSceneMode::Single);
}

static void InstallSideStoryAnomalies(Anomalies::ProviderServices& services) {
    using namespace Anomalies;
    const auto session = [] { return Play::PlaySession::Instance(); };
    services.SongSelectionAlive = [] { return SongList::SongListManager::Instance != nullptr; };
    services.SweetDreamCharacter = [] { return Characters::SweetDreamMode::CurrentID; };
    services.PlayTitle = [session]() -> std::string {
        if (auto* s = session(); s != nullptr && !s->TitleText.empty())
            return s->TitleText;
        const auto& pack = Charts::BeatmapLauncher::CurrentResPack;
        if (!pack)
            return {};
        try {
            const auto& chart = General::Catalogue::BeatmapUtils::GetChartInfo(pack->BindingLevel.BeatmapID).ChartInfo;
            return SongList::SongTitleUtil::GetSongTitle(chart.MetaData) + "  " + chart.Difficulty;
        } catch (const std::exception&) {
            return pack->BindingLevel.Difficulty;
        }
    };
    services.SetPlayTitle = [session](const std::string& text, std::optional<Engine::Color> colour) {
        if (auto* s = session()) {
            s->TitleText = text;
            s->TitleColour = colour;
        }
    };
    services.SetComboCaption = [session](const std::string& text) {
        if (auto* s = session())
            s->ComboTipText = text;
    };
    services.SetProgressBarValHandler = [session](std::function<float(float)> handler) {
        if (auto* s = session())
            s->ProgressValueHandler = std::move(handler);
    };
    services.SetScoreValueHandler = [session](std::function<std::int64_t()> handler) {
        if (auto* s = session()) {
            if (handler)
                s->Score().RegisterScoreValueHandler(std::move(handler));
            else
                s->Score().ClearScoreValueHandler();
        }
    };
    services.SetAccValHandler = [session](std::function<float()> handler) {
        if (auto* s = session()) {
            if (handler)
                s->Accuracy().RegisterAccValHandler(std::move(handler));
            else
                s->Accuracy().ClearAccValHandler();
        }
    };
    services.SetComboCountHandler = [session](std::function<std::int32_t()> handler) {
        if (auto* s = session()) {
            if (handler)
                s->Combo().RegisterComboCountHandler(std::move(handler));
            else
                s->Combo().ClearComboCountHandler();
        }
    };
    services.SkipLeadIn = [session] {
        if (auto* s = session()) {
            s->Core().Clock().ResetForChart(0);
            s->Core().Clock().ForceUpdate();
        }
    };
    services.SongTitle = [](const std::string& songID) -> std::string {
        const auto song = General::Catalogue::BeatmapUtils::GetSongInfo(songID);
        return song ? SongList::SongTitleUtil::GetSongTitle(song->SharingMetaData) : std::string();
    };
    services.PrepareSakuraHitEffects = [] { Play::EffectPools::PrepareSakura(); };
    services.SetSakuraHitEffects = [](bool on) {
        if (!on) {
            Judgements::PlayJudgements::OverrideHitEffect = nullptr;
            return;
        }
        Judgements::PlayJudgements::OverrideHitEffect = [](GamePlay::IJudgeFeedback::AnimationKind kind) -> Quenta::PooledEntity* {
            using Kind = GamePlay::IJudgeFeedback::AnimationKind;
            if (kind == Kind::Fracture)
                return nullptr;
            return Quenta::ObjectPool::Request(kind == Kind::Hold ? ReiAP::CustomHitEffect::SakuraHold
                                                                  : ReiAP::CustomHitEffect::SakuraSparkle);
        };
    };
    services.CarryIntoChart = [](const std::string& chart) {
        std::vector<Engine::Camera*> extra;
        if (auto* ui = Engine::GameObject::Find("AdditionalUICamera"))
            if (auto* camera = ui->GetComponent<Engine::Camera>())
                extra.push_back(camera);
        General::TransferSceneBackground::CaptureOnce(extra);
        ScenesControl::TransferSceneAction::DoTransfer(
            [chart] {
                Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, true);
                Modifiers::ModifierManager::SetCache();
                try {
                    Charts::BeatmapLauncher::LaunchGameplay(chart, std::string("MainScene"), std::nullopt);
                } catch (const std::exception& e) {
                    Engine::Log::Error("Chart {} not launched: {}", chart, e.what());
                    return;
                }
                LoadPlaySceneNextFrame().Forget();
            },
            true);
    };
    services.OpenEpisodeOnTitle = [](const std::string& episode) {
        Title::LaunchScreenController::OverrideLaunchAction([episode] {
            Story::StoryBrowser::TargetLoadEpisode() = episode;
            RunScene(Story::AVGLoader::StorySceneName, "Startup", ScenesControl::LoadingArgs::Default());
        });
    };
    // Rei's view: a camera far to the side of the field looking at Rei.
    if (!Engine::Templates::Exists(ReiAnomalyComponent::Template)) {
        Engine::Templates::Register(ReiAnomalyComponent::Template, [](Engine::GameObject& root) {
            auto* view = root.AddComponent<ReiAnomalyComponent>();
            auto* eye = Engine::GameObject::Create("ReiCamera");
            eye->GetTransform()->SetParent(root.GetTransform(), false);
            eye->GetTransform()->SetLocalPosition({0, 0, -10});
            view->Camera = eye->AddComponent<Engine::Camera>();
            view->Camera->SetOrthographic(true);
            view->Camera->SetOrthographicSize(5);
            view->Camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
            view->Camera->SetBackgroundColor({0, 0, 0, 1});
            view->Camera->SetDepth(-10);
            auto* figure = Engine::GameObject::Create("Rei");
            figure->GetTransform()->SetParent(root.GetTransform(), false);
            auto* picture = figure->AddComponent<Engine::SpriteRenderer>();
            try {
                if (auto rei = General::ResUtils::LoadVeximg("resources:///Anomalies/Rei/rei_figure")) {
                    auto sprite = rei->ToSprite(true);
                    picture->SetSprite(sprite);
                    const Engine::Rect r = sprite->GetRect();
                    const float h = r.height / sprite->PixelsPerUnit();
                    figure->GetTransform()->SetLocalScale({9 / h, 9 / h, 1});
                }
            } catch (const std::exception& e) {
                Engine::Log::Warning("Rei's picture not loaded: {}", e.what());
            }
            view->Figure = figure->GetTransform();
        });
    }
    Audio::DovezevureAudio::CanCurrentStateEnterAnomalyVer = [] {
        return Util::GameRules::DovezevureUtils::CanCurrentStateEnterAnomalyVer(false);
    };
    // What the side story's anomaly-version rule asks: the song list's difficulty (the last one it
    // showed once it is gone, as the play asks after the list), boss marks, modifiers and records.
    auto rules = Util::GameRules::GameRuleServices::Current();
    rules.CurrentDifficulty = [] {
        static std::string last;
        if (auto* list = SongList::SongListManager::Instance)
            last = list->CurrentDifficulty;
        return last;
    };
    rules.IsBossUnlocked = [](const std::string& mark, const std::string& difficulty) {
        return GameLock::GameLockConfig::IsBossUnlocked(mark, difficulty);
    };
    rules.IsModifierOn = [](Util::GameRules::Modifier modifier) { return Modifiers::ModifierManager::IsOn(modifier); };
    rules.ChartIdOf = [](const std::string& songId, const std::string& difficulty) -> std::optional<std::string> {
        const auto song = General::Catalogue::BeatmapUtils::GetSongInfo(songId);
        if (!song)
            return std::nullopt;
        for (const auto& level : song->Levels)
            if (level.Difficulty == difficulty)
                return level.BeatmapID;
        return std::nullopt;
    };
    rules.HasAchievedStatus = [](const std::string& chartId, const std::vector<Util::GameRules::SummaryStatus>& statuses) {
        std::vector<std::int32_t> wanted;
        for (const auto status : statuses)
            wanted.push_back(static_cast<std::int32_t>(status));
        return GameLock::HasAchievedStatus(chartId, wanted);
    };
    Util::GameRules::GameRuleServices::Install(std::move(rules));
}

static void InstallSongAnomalies() {
    using namespace Anomalies;
    const auto add = [](const char* name, auto make) { AnomaliesDeterminer::RegisterProvider(name, make); };
    add("WelcomeToOrvaneAnomaliesProvider", [] { return std::make_shared<WelcomeToOrvaneAnomaliesProvider>(); });
    add("YuNvAnomaliesProvider", [] { return std::make_shared<YuNvAnomaliesProvider>(); });
    add("FireworkRainAP", [] { return std::make_shared<FireworkRainAP>(); });
    add("InnocentWhiteAP", [] { return std::make_shared<InnocentWhiteAP>(); });
    add("SundownAnomaliesProvider", [] { return std::make_shared<SundownAnomaliesProvider>(); });
    add("ElectrodeCoreAP", [] { return std::make_shared<ElectrodeCoreAP>(); });
    add("RainWorldAnomaliesProvider", [] { return std::make_shared<RainWorldAnomaliesProvider>(); });
    add("AlgebraAnomaliesProvider", [] { return std::make_shared<AlgebraAnomaliesProvider>(); });
    add("ZodedIrazozAP", [] { return std::make_shared<ZodedIrazozAP>(); });
    add("SheerIceTorrentAP", [] { return std::make_shared<SheerIceTorrentAP>(); });
    add("OiiaiAnomaliesProvider", [] { return std::make_shared<OiiaiAnomaliesProvider>(); });
    add("DuvorudIzoAnomaliesProvider", [] { return std::make_shared<DuvorudIzoAnomaliesProvider>(); });
    add("RainCityAnomaliesProvider", [] { return std::make_shared<RainCityAnomaliesProvider>(); });
    add("DovezevureAP", [] { return std::make_shared<DovezevureAP>(); });
    add("ReiAP", [] { return std::make_shared<ReiAP>(); });
    add("FirstAnniversaryAP", [] { return std::make_shared<FirstAnniversaryAP>(); });
    add("RainbowFlavourAP", [] { return std::make_shared<RainbowFlavourAP>(); });
    Play::EffectPools::RegisterThemeSkinTemplates();
    ZodedIrazozAP::RegisterParticleTemplate();
    ReiAP::RegisterParticleTemplates();

    auto& services = ProviderServices::Current();
    services.SetPlayUIVisible = [](bool visible) {
        if (auto* session = Play::PlaySession::Instance()) {
            session->SetPlayUIShown(visible);
        }
    };
    services.LoadClip = [](const std::string& uri) -> SongResource {
        constexpr std::string_view scheme = "resources:///";
        const std::string path = uri.starts_with(scheme) ? uri.substr(scheme.size()) : uri;
        const auto asset = Engine::Resources::Load<Engine::BinaryAsset>(path);
        if (!asset) {
            return nullptr;
        }
        const auto bytes = asset->Bytes();
        return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    };
    services.WaitForMusicDone = [](float delay, std::function<void()> action) {
        auto* wait = Engine::GameObject::Create("[MusicDoneWait]")->AddComponent<MusicDoneWait>();
        wait->DelaySeconds = delay;
        wait->Action = std::move(action);
        wait->SongPlaying = [] {
            auto* session = Play::PlaySession::Instance();
            return session != nullptr && session->Core().Song().IsPlaying();
        };
    };
    services.StartReveal = [](const std::string& chart, const std::string& difficulty) {
        PV::PVController::StartReveal(chart, difficulty);
    };
    services.PlaySound = [](const std::string& name, ProviderServices::SoundPreset preset) {
        if (auto* sounds = Audio::SndPlayer::Instance()) {
            using Preset = Sonvare::Model::VolumePreset;
            sounds->Play(name,
                         preset == ProviderServices::SoundPreset::Music ? Preset::BGMVolume
                         : preset == ProviderServices::SoundPreset::UI  ? Preset::UIVolume
                                                                        : Preset::SndVolume,
                         -1.0f);
        }
    };
    services.TransferToChart = [](const std::string& chart, const std::string& loading, const std::string& previous) {
        ScenesControl::TransferSceneAction::DoTransfer(
            [chart, loading, previous] {
                try {
                    Charts::BeatmapLauncher::LaunchGameplay(chart, previous, loading);
                } catch (const std::exception& e) {
                    Engine::Log::Error("Chart {} not launched: {}", chart, e.what());
                }
            },
            false);
    };
    services.SongLength = [] {
        auto* song = Audio::AudioTimeUpdater::Audio();
        return song != nullptr ? song->Length() : 0.0f;
    };
    services.RunSceneBlack = [](const std::string& scene) {
        ScenesControl::Cutscene::Run(scene, {}, ScenesControl::LoadingArgs::BlackLoading());
    };
    services.LaunchChart = [](const std::string& chart, const std::string& loading, const std::string& returnScene) {
        // Providers name the play-loading animation "PlayLoadingPrefab": our template of it is the
        // play's own loading screen.
        const std::string loadingTemplate = loading == "PlayLoadingPrefab" ? Play::PlayLoadScreen::TemplateName : loading;
        try {
            Charts::BeatmapLauncher::LaunchGameplay(chart, returnScene, loadingTemplate);
        } catch (const std::exception& e) {
            Engine::Log::Error("Chart {} not launched: {}", chart, e.what());
        }
    };
    services.SetThemeDark = [] { Play::BaseThemeController::Current = Common::Model::Theme::Dark; };
    services.StartPV = [](const std::string& clip, const std::string& chart, const std::string& difficulty,
                          const std::string& returnScene) {
        PV::PVController::StartPV(clip, chart, difficulty);
        ScenesControl::Cutscene::PreviousScene = returnScene;
    };
    services.LoadVeximg = [](const std::string& uri) { return General::ResUtils::LoadVeximg(uri); };
    services.LoadTrack = [](const std::string& uri) -> std::shared_ptr<ProviderTrack> {
        constexpr std::string_view scheme = "resources:///";
        const std::string path = uri.starts_with(scheme) ? uri.substr(scheme.size()) : uri;
        const auto asset = Engine::Resources::Load<Engine::BinaryAsset>(path);
        if (!asset) {
            throw std::runtime_error("anomaly track not found: " + uri);
        }
        return std::make_shared<SongAnomalyTrack>(asset->Bytes());
    };
    services.SkyBoxTexture = []() -> std::shared_ptr<Engine::Texture2D> {
        const Engine::SpriteRenderer* renderer = PlaySkyBox();
        return renderer != nullptr && renderer->GetSprite() ? renderer->GetSprite()->GetTexture() : nullptr;
    };
    services.CreateSkyBoxTexture = [](Corvik::Images::Veximg& picture) {
        const auto source = picture.CreateRGBA32Texture2DUnmanaged();
        return Play::SkyBox::CreateSkyBoxTexture(*source, static_cast<float>(Engine::Platform::ScreenWidth()),
                                                 static_cast<float>(Engine::Platform::ScreenHeight()),
                                                 Play::BaseThemeController::Current == Common::Model::Theme::Light);
    };
    services.SetSkyBox = [](const std::shared_ptr<Engine::Texture2D>& texture) {
        Engine::SpriteRenderer* renderer = PlaySkyBox();
        if (renderer == nullptr || !texture || !renderer->GetSprite()) {
            return;
        }
        // The new picture covers the same part of the world as the old one.
        const auto& old = renderer->GetSprite();
        Engine::Transform* t = renderer->GetGameObject()->GetTransform();
        const Engine::Vector3 scale = t->LocalScale();
        const float width = old->GetRect().width / old->PixelsPerUnit() * scale.x;
        const float height = old->GetRect().height / old->PixelsPerUnit() * scale.y;
        auto sprite = Engine::Sprite::Create(texture);
        const Engine::Rect r = sprite->GetRect();
        renderer->SetSprite(sprite);
        t->SetLocalScale({width / (r.width / sprite->PixelsPerUnit()), height / (r.height / sprite->PixelsPerUnit()), scale.z});
    };
    services.ReturnToStartup = [] {
        ScenesControl::Cutscene::Run("Startup", {}, ScenesControl::LoadingArgs::BlackLoading());
    };
    InstallSideStoryAnomalies(services);
    services.InstantiateTemplate = [](const std::string& uri) {
        constexpr std::string_view scheme = "resources:///";
        if (!Engine::Templates::Exists(uri) && uri.starts_with(scheme)) {
            return Engine::Templates::Instantiate(std::string_view(uri).substr(scheme.size()));
        }
        return Engine::Templates::Instantiate(uri);
    };
    services.SongPitch = [] {
        auto* director = Engine::FindObjectOfType<Play::PlayDirector>();
        auto* song = director != nullptr ? director->SongPlayer() : nullptr;
        return song != nullptr ? song->Pitch() : 1.0f;
    };
    services.SetSongPitch = [](float pitch) {
        auto* director = Engine::FindObjectOfType<Play::PlayDirector>();
        if (auto* song = director != nullptr ? director->SongPlayer() : nullptr) {
            // The song player plays from an eighth to eight times its speed: a slower ask (the dog
            // route's 0.1) gets its slowest.
            song->SetPitch(std::clamp(pitch, 0.125f, 8.0f));
        }
    };
    services.SetTheme = [](Common::Model::Theme theme) { Play::BaseThemeController::Current = theme; };
    services.SetCustomHitEffects = [](bool on) {
        if (auto* director = Engine::FindObjectOfType<Play::PlayDirector>()) {
            director->SetCustomHitEffects(on);
        }
    };
    auto& launcher = ::Components::RainWorld2Button::Services::Current();
    launcher.EnableAnomaly = [inner = launcher.EnableAnomaly] {
        ZodedIrazozAP::Enabled = true;
        if (inner) {
            inner();
        }
    };
}

// The chapter anomalies: the gate charts of the two chapter bosses on the player file, the play
// HUD's score counter, the screen filters, the story and the video scene.
static Engine::Task<> WaitForMusicDoneThen(std::function<void()> step) {
    while (Audio::AudioTimeUpdater::Audio() != nullptr && Audio::AudioTimeUpdater::Audio()->IsPlaying())
        co_await Engine::Delay(0);
    co_await Engine::Delay(1000);
    step();
}

static void InstallChapterAnomalies() {
    Anomalies::AnomaliesDeterminer::RegisterProvider("HyperMemoriesAP",
                                                     [] { return std::make_shared<Anomalies::HyperMemoriesAP>(); });
    auto& s = Anomalies::HyperMemoriesAP::Current();
    s.HasMark = [](const std::string& mark) { return PlayerFile::PlayerFile::HasMark(mark); };
    s.SetMark = [](const std::string& mark, bool value) { PlayerFile::PlayerFile::SetMark(mark, value); };
    s.HasReadEpisode = [](const std::string& episode) { return PlayerFile::PlayerFile::HasReadEpisode(episode); };
    s.ReadEpisode = [](const std::string& episode, bool value) { PlayerFile::PlayerFile::ReadEpisode(episode, value); };
    s.IsBossUnlocked = [](const std::string& boss, const std::string& difficulty) {
        return GameLock::GameLockConfig::IsBossUnlocked(boss, difficulty);
    };
    s.PlayingDifficulty = [] {
        return Charts::BeatmapLoader::Playing ? Charts::BeatmapLoader::Playing->Difficulty : std::string();
    };
    s.NightmareOnly = [] { return Anomalies::AnomaliesManager::NightmareOnly; };
    s.Delay = [] { return Charts::BeatmapLoader::Delay; };
    s.TargetNotes = [](float from, float to) {
        std::vector<Anomalies::HyperMemoriesRoute::TargetNote> notes;
        for (const GamePlay::HitObject* note : GamePlay::HitObject::All())
            if (note != nullptr && note->From >= from && note->From <= to)
                notes.push_back({note->JudgeLevel, note->Status});
        return notes;
    };
    // The HUD counter shows the text in the formatter's colour (red below the goal).
    s.SetScoreText = [](std::function<Anomalies::HyperMemoriesRoute::ScoreText(std::int64_t)> format) {
        if (Play::PlaySession* session = Play::PlaySession::Instance()) {
            session->Score().RegisterTextHandler([format](std::int64_t score) { return format(score).Text; });
            session->Score().RegisterColourHandler([format](std::int64_t score) { return format(score).Colour; });
        }
    };
    s.ClearScoreText = [] {
        if (Play::PlaySession* session = Play::PlaySession::Instance())
            session->Score().ClearTextHandler();
    };
    s.SetFiltersDisabled = [](bool disabled) {
        if (auto* filters = Anomalies::Filters::FilterManager::Instance())
            filters->Disabled = disabled;
    };
    s.AfterMusic = [](std::function<void()> step) { WaitForMusicDoneThen(std::move(step)).Forget(); };
    s.StartPV = [](const std::string& clip, const std::string& chart, const std::string& difficulty,
                   const std::string& returnScene) {
        PV::PVController::StartPV(clip, chart, difficulty);
        ScenesControl::Cutscene::PreviousScene = returnScene;
    };
    // An episode the story list lacks would end the game from inside the music wait: the flow goes
    // straight on to what follows the episode instead.
    s.LoadEpisode = [](const std::string& episode, std::function<void()> after) {
        try {
            Story::AVGLoader::Load(episode, after);
        } catch (const std::exception& e) {
            Engine::Log::Error("episode {} not played: {}", episode, e.what());
            if (after) after();
        }
    };
    s.RunSceneBlack = [](const std::string& scene) {
        ScenesControl::Cutscene::Run(scene, {}, ScenesControl::LoadingArgs::BlackLoading());
    };
    s.Log = [](const std::string& line) { Engine::Log::Info("{}", line); };

    Anomalies::AnomaliesDeterminer::RegisterProvider("ZidazodaveveAP",
                                                     [] { return std::make_shared<Anomalies::ZidazodaveveAP>(); });
    auto& boss = Anomalies::ZidazodaveveAP::Current();
    boss.IsBossUnlocked = s.IsBossUnlocked;
    boss.PlayingDifficulty = s.PlayingDifficulty;
    boss.NightmareOn = [] { return Modifiers::ModifierManager::IsOn(Modifiers::Modifier::Nightmare); };
    boss.SetMark = s.SetMark;
    boss.AfterMusic = s.AfterMusic;
    boss.RunSceneBlack = s.RunSceneBlack;
    boss.SetFrameRate = [](int fps) { Engine::Application::SetTargetFrameRate(fps); };
    boss.ApplyFrameRateSetting = [] { Settings::Setting::ApplyFPSSettings(); };
    // Its particle templates and lens-dirt texture come through the resource manager for the play
    // scene; new particle objects go to the scene's root.
    boss.LoadTemplate = [](const std::string& uri) -> std::function<Engine::GameObject*()> {
        auto made = Quenta::ResManager::Instance().Load<Quenta::ObjectTemplate>(uri, Quenta::ResUsage::Scene(), 3000);
        if (!made) throw std::runtime_error("No template at '" + uri + "'");
        return [made] { return made->Instantiate(); };
    };
    boss.LoadTexture = [](const std::string& uri) -> std::shared_ptr<Engine::Texture> {
        auto texture = Quenta::ResManager::Instance().Load<Engine::Texture2D>(uri, Quenta::ResUsage::Scene(), 3000);
        if (!texture) throw std::runtime_error("No texture at '" + uri + "'");
        return texture;
    };

    // The interlude song: its 3D scene comes through the resource manager like any template, its
    // texts from the story's lines, and its end lets the play's summary go on.
    Anomalies::AnomaliesDeterminer::RegisterProvider(
        "BrightenedDemoniosAnomalyProvider", [] { return std::make_shared<Anomalies::BrightenedDemoniosAnomalyProvider>(); });
    auto& interlude = Anomalies::BrightenedDemoniosAnomalyProvider::Current();
    interlude.LoadTemplate = [](const std::string& uri) -> Engine::GameObject* {
        const auto scene = Quenta::ResManager::Instance().Load<Quenta::ObjectTemplate>(uri, Quenta::ResUsage::Temp(0), 3000);
        if (!scene) throw std::runtime_error("No template at '" + uri + "'");
        return scene->InstantiateInactive();
    };
    interlude.Text = [](const std::string& key) { return Translation::Lang::Get(key); };
    interlude.ShowSummaryUI = [] {
        if (Play::PlaySession* session = Play::PlaySession::Instance()) session->ShowSummaryUI();
    };

    Anomalies::AnomaliesDeterminer::RegisterProvider("ContrastyAngelesAP",
                                                     [] { return std::make_shared<Anomalies::ContrastyAngelesAP>(); });
    auto& angels = Anomalies::ContrastyAngelesAP::Current();
    angels.IsBossUnlocked = s.IsBossUnlocked;
    angels.PlayingDifficulty = s.PlayingDifficulty;
    angels.SetMark = s.SetMark;
    angels.ReadEpisode = s.ReadEpisode;
    angels.AfterMusic = s.AfterMusic;
    angels.LoadEpisode = s.LoadEpisode;
    angels.RunSceneBlack = s.RunSceneBlack;
    angels.SetFrameRate = boss.SetFrameRate;
    angels.ApplyFrameRateSetting = boss.ApplyFrameRateSetting;
    // The summary animator's "HidePlayUI2" and "ShowPlayUI2" hide and show the play HUD.
    angels.PlayHudState = [](const std::string& state) {
        if (const auto& show = Anomalies::ProviderServices::Current().SetPlayUIVisible)
            show(state.rfind("Show", 0) == 0);
    };
    boss.PlayHudState = angels.PlayHudState;

    // The chapter songs of pure choreography: they need the play scene's filter pipeline, camera
    // and post-processing volume, and hide the HUD through the providers' shared services.
    Anomalies::AnomaliesDeterminer::RegisterProvider("ShuuNoHazamaAP",
                                                     [] { return std::make_shared<Anomalies::ShuuNoHazamaAP>(); });
    Anomalies::AnomaliesDeterminer::RegisterProvider("MeltovtNecrosysAP",
                                                     [] { return std::make_shared<Anomalies::MeltovtNecrosysAP>(); });
    // Their particle templates are made through the providers' InstantiateTemplate, installed with
    // the song anomalies.
}

namespace {

// The cloud sign-in: the provider made when the service starts (its pending browser sign-ins live
// in the secret store), and the browser sign-in's results, from the loopback server or the sign-in
// link, completed through the sign-in steps on the main thread.
// The sign-in completion of both sign-ins: stores the token, fetches profile and items and
// announces the sign-in.
Engine::Task<bool> CompleteCirrovaSignIn(Integration::Token token) {
    auto* client = dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
    if (!client) co_return false;
    Integration::CirrovaLoginHandler::Steps login;
    login.StoreToken = [client](const Integration::Token& t) { client->UpdateOidcSession(t); };
    login.UpdateProfile = [client](Engine::CancellationToken cancel) -> Engine::Task<> {
        co_await client->GetCurrentUser(cancel);
    };
    login.FetchUserItems = [client](Engine::CancellationToken cancel) -> Engine::Task<> {
        Integration::Inventory::SetUserItems(co_await client->FetchUserItems(cancel));
    };
    co_return co_await Integration::CirrovaLoginHandler::PerformPostLoginActions(std::move(token), std::move(login));
}

// A browser sign-in ended: its dialog closes (which stops the loopback server) and the account
// panel, when it is still there, is usable again and shows the new state.
void EndBrowserSignInOnMainThread() {
    General::MainThreadDispatcher::Dispatch([] {
        if (auto* dialog = UI::UniversalWebviewUI::Instance(); dialog && !dialog->IsClosed()) dialog->HandleClose();
        if (auto* panel = Settings::SettingUserControl::Instance()) {
            panel->BeAvaliable();
            panel->SetAllDirty();
            panel->UpdateUI({});
        }
    });
}

// The cloud sign-in: the provider made when the service starts (its pending browser sign-ins live
// in the secret store), and the browser sign-in's results, from the loopback server or the sign-in
// link, completed through the sign-in steps on the main thread.
class CirrovaSignInCallbacks final : public DeepLink::ISignInCallbackService {
public:
    void CirrovaPkceLoginCallback(const std::string& code, const std::string& state) override {
        if (auto service = Service()) service->Enqueue(code, state);
        else Engine::Log::Warning("[Cirrova] sign-in callback received while the sign-in provider is unavailable");
    }
    // Made once the provider is up; none before.
    static std::shared_ptr<Integration::CirrovaPkceLoginService> Service() {
        static std::shared_ptr<Integration::CirrovaPkceLoginService> service;
        auto oidc = Integration::Cirrova::Oidc();
        if (service || !oidc || !oidc->Enabled()) return service;
        Integration::CirrovaPkceLoginService::Steps steps;
        steps.Complete = [](Integration::Token token) -> Engine::Task<bool> {
            const bool signedIn = co_await CompleteCirrovaSignIn(std::move(token));
            if (signedIn) {
                Engine::Log::Info("[Cirrova] Browser sign-in completed.");
                EndBrowserSignInOnMainThread();
            }
            co_return signedIn;
        };
        steps.Failed = [](const std::string&) {
            EndBrowserSignInOnMainThread();
            UI::MessageBox::Show(Translation::Lang::Get(Translation::LangKeys::GENERAL_TIP),
                                 Translation::Lang::Get("web.login.failed"));
        };
        HTTPServer::HTTPServerOptions options;
        try {
            options.AllowedOrigin = Integration::CirrovaConfiguration::RedirectUri();
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
        if (const auto slash = options.AllowedOrigin.find('/', options.AllowedOrigin.find("//") + 2);
            slash != std::string::npos)
            options.AllowedOrigin.resize(slash);
        service = std::make_shared<Integration::CirrovaPkceLoginService>(oidc, std::move(steps), options);
        return service;
    }
};

// The device record, read once on the main thread (the pool thread that asks waits for it at
// most timeout); none when the main thread did not answer in time.
std::shared_ptr<const Telemetry::SystemInfoModel> DeviceRecord(std::chrono::milliseconds timeout) {
    static std::mutex mutex;
    static std::shared_ptr<const Telemetry::SystemInfoModel> cached;
    {
        std::lock_guard lock(mutex);
        if (cached) return cached;
    }
    if (Engine::IsMainThread()) {
        auto record = std::make_shared<const Telemetry::SystemInfoModel>(
            Telemetry::DeviceInfoCollector::Instance().CollectSystemInfo());
        std::lock_guard lock(mutex);
        cached = record;
        return cached;
    }
    auto promise = std::make_shared<std::promise<Telemetry::SystemInfoModel>>();
    auto future = promise->get_future();
    General::MainThreadDispatcher::Dispatch([promise] {
        try {
            promise->set_value(Telemetry::DeviceInfoCollector::Instance().CollectSystemInfo());
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    if (future.wait_for(timeout) != std::future_status::ready) return nullptr;
    auto record = std::make_shared<const Telemetry::SystemInfoModel>(future.get());
    std::lock_guard lock(mutex);
    cached = record;
    return cached;
}

std::string DeviceInfoHashForScores() {
    const auto record = DeviceRecord(std::chrono::milliseconds(1500));
    return record ? Telemetry::SystemInfoModelExtensions::ToScoreHash(*record) : std::string();
}

// Posts the device record before a signed-in play (pool thread); gives up after timeout.
void UploadDeviceRecord(std::chrono::milliseconds timeout) {
    auto* client = dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
    if (!client) return;
    const auto started = std::chrono::steady_clock::now();
    const auto record = DeviceRecord(timeout);
    if (!record) {
        Engine::Log::Warning("[Cirrova] The device record was not ready in time; not sent.");
        return;
    }
    const auto left = timeout - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    Engine::CancellationTokenSource cancel;
    cancel.CancelAfter(static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
    std::promise<void> done;
    auto finished = done.get_future();
    [](Engine::Task<> upload, std::promise<void>* p) -> Engine::Task<> {
        try {
            co_await std::move(upload);
        } catch (...) {
        }
        p->set_value();
    }(client->UploadDeviceInfo(cancel.Token(), record->ToJson()), &done).Forget();
    finished.wait();
}

void InstallCirrovaSignIn() {
    // The sign-in provider, made when the service starts (its pending browser sign-ins live in the
    // secret store).
    Integration::Cirrova::SetOidcFactory([]() -> std::shared_ptr<Integration::Oidc::OidcClient> {
        if (!Integration::CirrovaConfiguration::Configured())
            return nullptr;
        const std::string issuer = Integration::CirrovaConfiguration::OidcIssuer();
        Engine::Log::Info("[Cirrova] sign-in provider at {}", Rpc::Redaction::Url(issuer));
        return std::make_shared<Integration::Oidc::OidcClient>(issuer, Integration::CirrovaConfiguration::OidcSettings());
    });
    DeepLink::LoginCallbackController::SetService(std::make_shared<CirrovaSignInCallbacks>());

    // The account panel of the user page: the browser sign-in through the loopback server, the
    // device-code sign-in with its dialog, and the account's web pages.
    Settings::DeviceCodeInfoUI::RegisterTemplate();
    if (!Engine::Templates::Exists(UI::UniversalWebviewUI::TemplatePath)) UI::RegisterWebviewTemplate();
    auto& panel = Settings::AccountPanelServices::Instance();
    panel.BeginBrowserSignIn = [] {
        auto service = CirrovaSignInCallbacks::Service();
        if (!service) throw std::logic_error("The sign-in provider is not initialised.");
        return service->Begin();
    };
    panel.EndBrowserSignIn = [] {
        if (auto service = CirrovaSignInCallbacks::Service()) service->Dispose();
    };
    panel.CompleteSignIn = CompleteCirrovaSignIn;
    panel.DeviceCodeClient = []() -> Integration::Oidc::DeviceCodeClient* {
        auto oidc = Integration::Cirrova::Oidc();
        return oidc && oidc->Enabled() ? &oidc->GetDeviceCodeClient() : nullptr;
    };
    panel.SiteBaseUrl = [] {
        const auto config = Integration::OnlineStatus::Instance();
        return config && config->SiteConfig ? config->SiteConfig->BaseUrl.value_or("") : std::string();
    };
    panel.PasswordPagePath = [] {
        const auto config = Integration::OnlineStatus::Instance();
        return config && config->Endpoints ? config->Endpoints->SettingsSecurity.value_or("") : std::string();
    };
    panel.DeleteAccountPagePath = [] {
        const auto config = Integration::OnlineStatus::Instance();
        return config && config->Endpoints ? config->Endpoints->AccountDeletion.value_or("") : std::string();
    };

    // Telemetry: the device record before each signed-in play, its hash in score uploads.
    Play::PlayLoadScreen::UploadDeviceInfo = UploadDeviceRecord;
}

// The garden scene, its deep-link entries (they wait for the garden's load, one frame at a time)
// and the notification centre its pot reminders go to.
void InstallGarden() {
    GardenViews::RegisterGardenScene();
    GardenViews::SimpleItemReqUI::RegisterTemplate();
    // The menu's way into the garden carries the marker of pots that need the player.
    static bool menuHook = false;
    if (!menuHook) {
        menuHook = true;
        Engine::SceneManager::SceneLoaded().Subscribe([](Engine::Scene scene, Engine::LoadSceneMode) {
            if (scene.Name() != "MainScene") return;
            const std::string caption = Translation::Lang::Get("mainmenu.garden");
            for (auto* button : Engine::FindObjectsOfType<Engine::Button>(true)) {
                auto* label = button->GetGameObject()->GetComponentInChildren<Engine::Label>(true);
                if (label && label->Text() == caption) {
                    GardenViews::AddGardenStatusNotify(button->GetGameObject());
                    break;
                }
            }
        });
    }
    // After a sweet-dream play whose score the service took, the droplet summary is one of the
    // result screen's special events: it waits for the upload (bounded), checks the score out
    // for droplets and shows what the garden gained.
    Ranking::ResultScreenServices::Current().GardenResult = [](Ranking::ResultScreenShow& screen) -> std::function<void()> {
        const auto report = Last().Report;
        if (!report || report->SweetDreamLines.empty() || !report->ScoreModel ||
            !Integration::Cirrova::IsEnableAndLogin())
            return {};
        Garden::GardenResult::PlayFacts play;
        play.Score = report->Score;
        play.GardenBoost = Characters::SweetDreamMode::GetGardenBoost();
        if (const auto* chart = Charts::BeatmapLoader::Playing) {
            play.DifficultyValue = chart->DifficultyValue;
            std::vector<Ranking::AfterPlayRecords::NoteSpan> spans;
            for (const auto& note : chart->NoteList)
                if (!note.Fake) {
                    const auto [from, to] = Corvik::Beatmaps::BeatmapModelExtension::ToRealTime(*chart, note);
                    spans.push_back({from, to});
                }
            play.ChartLength = Ranking::AfterPlayRecords::ChartLength(spans);
        }
        Engine::Ref<Ranking::ResultScreenShow> shown = &screen;
        return [shown, report, play] {
            [](Engine::Ref<Ranking::ResultScreenShow> shown, std::shared_ptr<Ranking::ResultReport> report,
               Garden::GardenResult::PlayFacts play) -> Engine::Task<> {
                auto next = [shown] {
                    if (auto* s = shown.Get()) s->DoSpecialEvent();
                };
                try {
                    for (int waited = 0; waited < 30000; waited += 100) {
                        auto* s = shown.Get();
                        if (!s) co_return;
                        if (!s->Flags || s->Flags->IsServerReady.load(std::memory_order_acquire)) break;
                        co_await Engine::Delay(100, Engine::DelayType::Realtime);
                    }
                    const std::string scoreId = report->ScoreModel->OnlineID;
                    if (scoreId.empty()) {
                        next();
                        co_return;
                    }
                    auto& garden = Garden::GardenProperty::Instance();
                    const auto before = co_await garden.DropletInfo.Get({}).OnMainThread();
                    const auto droplet =
                        co_await Garden::GardenClient().PostDropletSummary({}, scoreId).OnMainThread();
                    co_await garden.DropletInfo.Refresh({}).OnMainThread();
                    const auto after = co_await garden.DropletInfo.Get({}).OnMainThread();
                    const auto summary = Garden::GardenResult::SummaryGarden(play, droplet, before.Water, after.WaterLimit);
                    Engine::Log::Info("[Garden] droplet summary of score {}: {:.2f} gained", scoreId, summary.Total);
                    if (!shown.Get()) co_return;
                    GardenViews::GardenResultUI::Show(summary, next);
                } catch (const std::exception& e) {
                    Engine::Log::Error("[Garden] the droplet summary failed: {}", e.what());
                    next();
                }
            }(shown, report, play).Forget();
        };
    };
    // The song list's play-count redeem: the plays left of the account, the player's yes, the
    // payment of the chart's redeem pack and its purchase.
    auto& songs = SongList::SongListHooks::Current();
    songs.CloudUsable = [] { return Integration::Cirrova::IsEnableAndLogin(); };
    songs.RedeemPlay = [](const SongList::SongListHooks::Chart& chart, Engine::CancellationToken token) -> Engine::Task<bool> {
        const std::uint32_t packId = chart.PlayCountRedeemID;
        const Integration::UserResponse user = co_await Integration::Cirrova::Client().GetCurrentUser(token).OnMainThread();
        const auto& plays = user.Stamina.BiasEcho;
        std::string date = plays.FullRecoverAt;
        if (const auto when = Integration::OfflineStorage::ParseDate(plays.FullRecoverAt)) {
            const std::time_t seconds = std::chrono::system_clock::to_time_t(*when);
            std::tm local{};
            char text[40];
            if (::localtime_r(&seconds, &local) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local))
                date = text;
        }
        const std::string title = Translation::Lang::Get("nouns.general.info");
        if (plays.Current < 1) {
            UI::MessageBox::Show(title, Translation::Lang::Get("redeem.play_once.exhausted", "date", date));
            co_return false;
        }
        const bool yes = co_await UI::MessageBox::ShowYesNoAsync(
            title, Translation::Lang::Get("redeem.play_once.tip", "cnt", fmt::format("{}", plays.Current), "max",
                                          fmt::format("{}", plays.Max), "date", date));
        if (!yes) co_return false;
        const auto pack = co_await Garden::RedeemList::Get(packId).OnMainThread();
        co_await GardenViews::GardenView::EnsureCatalogue().OnMainThread();
        const auto payment = co_await GardenViews::TagItemReqUI::OpenAsync(
            Translation::Lang::Get("redeem.play_once.title"), Inventory::Inventory::ConvertItemRequirement(pack.Requirement));
        if (!payment) co_return false;
        auto* client = dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
        if (!client) throw std::runtime_error("the cloud service has no shop");
        co_await client->PostGardenBuy(packId, *payment).OnMainThread();
        Engine::Log::Info("[Garden] play-count redeem of pack {} bought", packId);
        co_return true;
    };
    // The developer menu's check of the item popups, over the garden's catalogue.
    Experiments::DeveloperScenes::AddScene("ItemTestScene", "Item popups", [] {
        []() -> Engine::Task<> {
            try {
                co_await GardenViews::GardenView::EnsureCatalogue().OnMainThread();
                GardenViews::ItemTest::Run();
            } catch (const std::exception& e) {
                Engine::Log::Error("[Garden] the item test did not open: {}", e.what());
            }
        }().Forget();
    });
    auto& seams = DeepLink::GardenDLHandler::Seams();
    seams.TryToPlantAuto = [](std::uint32_t id) {
        [](std::uint32_t plant) -> Engine::Task<> {
            for (int frame = 0; frame < 1200; ++frame) {
                if (auto* view = GardenViews::GardenView::Instance(); view && view->Avaliable) {
                    view->TryToPlantAuto(plant);
                    co_return;
                }
                co_await Engine::NextFrame();
            }
        }(id).Forget();
    };
    seams.GoToRewardPage = [](std::int32_t level) {
        [](std::int32_t reward) -> Engine::Task<> {
            for (int frame = 0; frame < 1200; ++frame) {
                auto* view = GardenViews::GardenView::Instance();
                auto* switcher = GardenViews::GardenUISwitcher::Instance();
                if (view && view->Avaliable && switcher) {
                    switcher->GoToRewardPage(reward);
                    co_return;
                }
                co_await Engine::NextFrame();
            }
        }(level).Forget();
    };
}

} // namespace

// The rain-world chapter card: its chart starts from the carousel behind its own loading screen,
// with its sound on the music volume.
void InstallRainWorldCard() {
    auto& hooks = SongList::SongListHooks::Current();
    hooks.LaunchChartById = [](const std::string& chartId, const std::string& previous,
                               const std::string& loadingTemplate, float stay) {
        try {
            // No template here: the switch below carries the stay as well.
            Charts::BeatmapLauncher::LaunchGameplay(chartId, previous, std::nullopt);
        } catch (const std::exception& e) {
            Engine::Log::Error("Chart {} could not start: {}", chartId, e.what());
            return;
        }
        ScenesControl::LoadingArgs args;
        args.AniTemplate = loadingTemplate;
        args.StayDuration = stay;
        RunScene("PlayScene", previous, std::move(args));
    };
    hooks.PlayMusicSound = [](const std::string& sound) {
        if (auto* sounds = Audio::SndPlayer::Instance())
            sounds->Play(sound, Sonvare::Model::VolumePreset::BGMVolume, -1.0f);
    };
}

// Song audio: recordings and selector documents load as one asset type, for the chart launch, the
// song list's preview and the illustration rule that asks a song's audio state; a reveal's
// revealing recording lasts while the song list's preview is the one the reveal began.
void InstallAudioSelectors() {
    Audio::KsoAudioAsset::RegisterLoader();
    Charts::LaunchServices::Current().LoadAudio = [](const std::string& uri) {
        return General::ResUtils::LoadRes<Sonvare::Model::KsoAudio>(uri, Quenta::ResUsage::Temp(0));
    };
    Audio::RevealOnceAudio::CurrentPreviewSource = []() -> const Engine::CancellationTokenSource* {
        auto* view = SongList::SongListView::Instance;
        return view ? &view->Preview().Source() : nullptr;
    };
}

void InstallGameServices() {
    Bootstrap::GameBootstrapper::InitializePlayerFile = [] { PlayerFile::PlayerFile::Initialize(); };
    InstallMends();
    Bootstrap::GameBootstrapper::InitializeSearching = [] { Searching::SearchingConfiguration::Init(); };
    Settings::SettingsView::RegisterScene();
    Play::RegisterPlayScene();
    PV::RegisterPVScene();
    Ranking::InstallRankingScreens();
    InstallCirrovaService();
    InstallCirrovaSignIn();
    InstallRainWorldCard();

    // Links: the handlers early in the start-up (their scene switch is the loading screen's), the
    // link service once the game is up; both end on quit, handlers first.
    using Bootstrap::GameBootstrapper;
    GameBootstrapper::InitializeDeepLinkHandlers = [] {
        DeepLink::DeepLinkHandlerManager::Initialize();
        DeepLink::DeepLinkHandlerManager::SetSceneSwitch(
            {[](const std::string& scene, const std::string& previous, DeepLink::LinkLoading loading) {
                 // A refusal goes back to the link delivery, which reports it.
                 ScenesControl::Cutscene::Run(scene, previous, LoadingFor(loading));
             },
             [] { return ScenesControl::Cutscene::finished; }});
    };
    GameBootstrapper::InitDeeplink = [] {
        DeepLink::VexDeepLink::Init();
        DeepLink::RegisterDeepLinkRoutes();
        DeepLink::VexDeepLink::Listen();
    };
    GameBootstrapper::ShutdownDeepLinkHandlers = [] { DeepLink::DeepLinkHandlerManager::Dispose(); };
    GameBootstrapper::ShutdownDeepLinkService = [] { DeepLink::VexDeepLink::End(); };
    RegisterMainScene();
    InstallSongListServices();
    InstallStory();

    // After the boot tasks: the splash and the title, which lead to "MainScene" or, for a player
    // who has not completed the tutorial, to the offset page of the settings.
    Bootstrap::StartupController::AfterLoading = [] {
        static bool windowHandler = false;
        if (!windowHandler) {
            windowHandler = true;
            PlatformControl::WindowTitleManager::InstallWindowHandler();
        }
        InstallSoundService();
        Title::BuildStartupTitle("MainScene");
    };
    auto& title = Title::TitleServices::Current();
    title.RunScene = [](const std::string& scene, const std::string& previous,
                        DeepLink::LinkLoading loading) { RunScene(scene, previous, LoadingFor(loading)); };
    title.SetSettingsPreSelectPage = [](const std::string& page) {
        Settings::SettingsBoostrapper::PreSelectPage = page;
    };

    auto& settings = Settings::SettingsServices::Instance();
    settings.IsTutorialPending = [] { return !GameLock::HasAchievedComplete(TutorialChart); };
    settings.StartTutorial = [] { LaunchChart(TutorialChart, "MainScene"); };
    // The stand-alone settings are reached from the title (returning to "PlayScene", which has no
    // chart then) and from the tutorial's result: either way the player goes on to the main scene.
    settings.LeaveScene = [] { RunScene("MainScene", "MainScene", {}); };
    Components::SettingSceneQuitBtn::LaunchGameplay() = LaunchChart;

    auto& launch = Charts::LaunchServices::Current();
    launch.GetChartInfo = [](const std::string& chartId) {
        const auto& info = General::Catalogue::BeatmapUtils::GetChartInfo(chartId);
        const auto& chart = info.ChartInfo;
        Charts::LaunchChart level;
        level.BeatmapID = chart.BeatmapID;
        level.BeatmapUri = chart.BeatmapUri;
        level.Difficulty = chart.Difficulty;
        level.DifficultyValue = chart.DifficultyValue;
        level.Beatmapper = chart.Beatmapper;
        level.UITheme = chart.UITheme;
        level.MetaData.Title = chart.MetaData.Title;
        level.MetaData.Composer = chart.MetaData.Composer;
        level.MetaData.Illustrator = chart.MetaData.Illustrator;
        level.MetaData.AudioUri = chart.MetaData.AudioUri;
        level.MetaData.IllustrationUri = chart.MetaData.IllustrationUri;
        level.MetaData.SquareArtworkUri = chart.MetaData.SquareArtworkUri;
        level.MetaData.ImmersivePlayBackground = chart.MetaData.ImmersivePlayBackground;
        return level;
    };
    launch.LoadChartBytes = [](const std::string& uri) -> std::optional<std::vector<std::uint8_t>> {
        auto asset = General::ResUtils::LoadRes<Engine::TextAsset>(uri, Quenta::ResUsage::Temp(0));
        if (!asset)
            return std::nullopt;
        const auto bytes = asset->Bytes();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    launch.RunScene = [](const std::string& scene, const std::optional<std::string>& previous,
                         const std::string& loadingTemplate) {
        ScenesControl::LoadingArgs args;
        args.AniTemplate = loadingTemplate;
        RunScene(scene, previous.value_or(""), std::move(args));
    };
    auto& play = Play::PlaySceneServices::Current();
    play.ShowError = [](const std::string& message) { Engine::Log::Error("Play failed: {}", message); };
    play.Leave = [] { RunScene(ScenesControl::Cutscene::ReturnScene, "", {}); };
    auto& results = Play::ResultHandOver::Current();
    results.Summary = SummarisePlay;
    results.ShowResultScreen = ShowResultScreen;
    InstallAnomalies();
    InstallSongAnomalies();
    InstallChapterAnomalies();
    InstallResultScreenServices();
    results.Back = [] { RunScene(ScenesControl::Cutscene::ReturnScene, "", {}); };
    // The ranking screen's replay start (it wraps the hand-over above, so it comes after it).
    Play::InstallReplayStart();
    InstallPlayServices();
    InstallAudioAndRecords();
    InstallMenuServices();
    InstallLinksAndServices();
    InstallCharacters();
    InstallAprilFool();
    InstallSettingsPages();
    InstallFeelAndEffects();
    InstallGarden();
    InstallAudioSelectors();
}

} // namespace Orvane
