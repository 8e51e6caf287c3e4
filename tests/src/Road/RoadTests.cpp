// The composed game run headless in this process with scripted taps: which scenes a new and a
// returning player pass through.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/input/Input.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Translation/LanguageManager.h"
#include "engine/ui/CanvasGroup.h"
#include "src/Bootstrap/Program.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/Judgements/HeadlessPlay.h"
#include "src/Ranking/Screens/RankingView.h"
#include "src/MainScene/MainSceneUIController.h"
#include "src/Model/PlayerFileModel.h"
#include "src/Play/PlayLoadScreen.h"
#include "src/Play/PlaySession.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Quenta/UI/UIManager.h"
#include "src/Ranking/Screens/SaveChooser.h"
#include "src/SongList/ChapterManager.h"
#include "src/SongList/SongListItems.h"
#include "src/SongList/SongListManager.h"
#include "src/SongList/SongListScreen.h"
#include "src/SongList/SongListView.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"
#include "engine/ui/EventData.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Bootstrap/Title/TitleScreens.h"
#include "src/Composition.h"
#include "src/Settings/SettingsBoostrapper.h"
#include "src/Settings/SettingsServices.h"
#include "src/Settings/SettingsView.h"
#include "src/MainScene/MenuExtras.h"
#include "src/Ranking/Screens/RankingView.h"
#include "src/Settings/Views/OffsetSettingView.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Sonvare/Model/KsoAudio.h"
#include "engine/ui/Label.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Road {
    std::vector<std::string> Scenes;
    std::string SettingsPage;
    bool ResultShown = false;
    // Taps on the result's back button before it became usable, and whether it was pressed.
    int RefusedBackTaps = 0;
    bool BackPressed = false;
    // The save chooser is one of the start-up dialogs, and offline nothing opens it.
    bool SaveChooserRegistered = false;
    bool SaveChooserOpened = false;
    // The returning player restarts the first result's play before going back; the play's
    // retries when the back button took the tap.
    bool RestartFirst = false;
    bool RestartPressed = false;
    int RetriesAtBack = -1;
    // The restarted play is left from its pause panel (Escape, then a click on Quit) instead of
    // its result; whether the click went to the panel's Quit.
    bool QuitFromPause = false;
    bool QuitPressed = false;
    // The new player pressed Close on the offset page while the tutorial was pending.
    bool TutorialByClose = false;
    bool Reached(const std::string& scene) const {
        return std::find(Scenes.begin(), Scenes.end(), scene) != Scenes.end();
    }
};

// A button of the result screen as a player meets it: seen on the screen and taking presses. A
// tap while it is hidden or refused does nothing (and is counted); true once a tap went through.
bool TapResultButton(Road& road, const char* name) {
    Engine::GameObject* result = Engine::GameObject::Find("ResultUI");
    if (!result)
        return false;
    road.ResultShown = true;
    for (auto* button : result->GetComponentsInChildren<Engine::Button>()) {
        if (button->GetGameObject()->Name() != name)
            continue;
        const bool visible = button->GetGameObject()->ActiveInHierarchy() &&
                             Engine::CanvasGroup::EffectiveAlpha(button->GetGameObject()) > 0.99f;
        if (visible && button->Click())
            return true;
        ++road.RefusedBackTaps;
    }
    return false;
}

bool TapResultBack(Road& road) { return road.BackPressed = TapResultButton(road, "BackBtn"); }

void WatchSaveChooser(Road& road) {
    if (!Quenta::UIManager::Configured())
        return;
    try {
        road.SaveChooserRegistered = Quenta::UIManager::Get(typeid(Quenta::ManagedUI<Ranking::PlayerFileChoiceUI, Ranking::PlayerFileChoiceParameter,
                                                                  Ranking::PlayerFileChoice>))
                                         .has_value();
    } catch (const std::out_of_range&) {
        road.SaveChooserRegistered = false;
    }
    if (!Engine::FindObjectsOfType<Ranking::PlayerFileChoiceUI>(false).empty())
        road.SaveChooserOpened = true;
}

// Plays the player's part after the title: on the offset page the quit button's tutorial road,
// on the result screen its way back.
class Player final : public Engine::Behaviour {
public:
    explicit Player(Road& road) : road_(road) {}

protected:
    void Update() override {
        const std::string scene = Engine::SceneManager::GetActiveScene().Name();
        if (scene != scene_) {
            scene_ = scene;
            frames_ = 0;
        }
        ++frames_;
        if (frames_ % 30 == 0)
            WatchSaveChooser(road_);
        if (scene == "Settings" && frames_ == 60) {
            if (road_.ResultShown) {
                Engine::Application::Quit(0);
                return;
            }
            // A new player's Close on the offset page leads into the tutorial.
            if (auto* view = Settings::SettingsView::Instance; view && view->QuitButton)
                road_.TutorialByClose = Settings::SettingsServices::Instance().IsTutorialPending() &&
                                        view->QuitButton->Click();
        }
        if (scene == "PlayScene" && !road_.BackPressed && frames_ % 20 == 0)
            TapResultBack(road_);
    }

private:
    Road& road_;
    std::string scene_;
    long frames_ = 0;
};

// Runs the game for at most frames with a tap every half second and the player above (or the one
// addPlayer puts on the start-up scene); prepare runs once the private folders are set. Each road
// quits once it is through, so the bound is generous: a loaded machine slows the decode threads
// the road waits on.
Road RunRoad(const std::filesystem::path& home, long frames,
             std::function<void(Engine::GameObject&, Road&)> addPlayer = {}, std::function<void()> prepare = {}) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    // A private runtime folder of its own (a short path: the deep-link socket's), so runs side by
    // side keep their links apart.
    static const TestSupport::TempFolder runtime("orv-rt");
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("ORVANE_CONTENT_DIR", ORVANE_TEST_CONTENT_DIR, 1);
    // A game of its own: no language left loaded by an earlier road of this process.
    Translation::LanguageManager::Instance().ResetForTesting();
    if (prepare)
        prepare();
    Orvane::InstallGameServices();
    Road road;
    auto subscription =
        Engine::SceneManager::ActiveSceneChanged().Subscribe([&road, &addPlayer](Engine::Scene, Engine::Scene next) {
            road.Scenes.push_back(next.Name());
            if (next.Name() == "Startup") {
                auto* player = Engine::GameObject::Create("[Player]");
                Engine::GameObject::DontDestroyOnLoad(player);
                if (addPlayer)
                    addPlayer(*player, road);
                else
                    player->AddComponent<Player>(road);
            }
        });
    long frame = 0;
    auto& title = Title::TitleServices::Current();
    title.SetSettingsPreSelectPage = [&road, set = title.SetSettingsPreSelectPage](const std::string& page) {
        road.SettingsPage = page;
        set(page);
    };
    title.IsClicked = [&frame] { return ++frame % 30 == 0; };
    Bootstrap::CommandLine cl;
    cl.Headless = true;
    cl.Frames = frames;
    EXPECT_EQ(Bootstrap::RunGame(cl), 0);
    Engine::SceneManager::ActiveSceneChanged().Unsubscribe(subscription);
    return road;
}

TEST(PlayerRoad, NewPlayerIsLedFromTheTitleToTheOffsetPage) {
    const Road road = RunRoad(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "new-player", 12000);
    for (const auto& s : road.Scenes)
        std::printf("scene: %s\n", s.c_str());
    EXPECT_TRUE(road.Reached("Startup"));
    EXPECT_TRUE(road.Reached("Settings"));
    EXPECT_EQ(road.SettingsPage, "Offset");
    EXPECT_TRUE(road.TutorialByClose);
    EXPECT_TRUE(road.SaveChooserRegistered);
    EXPECT_FALSE(road.SaveChooserOpened) << "offline, no account screen asks which save to keep";
    EXPECT_TRUE(road.Reached("PlayScene"));
    EXPECT_TRUE(road.ResultShown);
    // The back button is refused while the result shows itself, then takes the tap.
    EXPECT_GT(road.RefusedBackTaps, 0);
    EXPECT_TRUE(road.BackPressed);
    // The result's way back after the tutorial is the offset page again.
    ASSERT_GE(road.Scenes.size(), 2u);
    EXPECT_EQ(road.Scenes.back(), "Settings");
}

// What the returning player chose and what the game showed back.
struct Choice {
    std::string LaunchedChart;
    std::string LaunchedDifficulty;
    std::string SongAfterResult;
    std::string DifficultyAfterResult;
    bool ChapterEntered = false;
    // The launch marked its start click (the play-loading screen times a second press from it).
    bool StartClickMarked = false;
    // The replay road: back on the song list the player opens the chart's ranking and replays the
    // score just recorded.
    bool ReplayAfterResult = false;
    GamePlay::JudgeInputDeviceType PlayedWith = GamePlay::JudgeInputDeviceType::None;
    float PlayDelay = -1, ChartSongOffset = 0;
    std::string RecordedEnv, RecordedModifiers;
    // Keys pressed during the play: every real note, alternately 90 ms early and 90 ms late
    // (Good either way), so the result has early and late hits to count.
    bool PressKeys = false;
    int ShownEarly = -1, ShownLate = -1, CountedEarly = -1, CountedLate = -1;
    bool ReplayClicked = false;
    bool ReplayPlaying = false;
    GamePlay::JudgeInputDeviceType ReplayedWith = GamePlay::JudgeInputDeviceType::None;
    // The menu as first shown: whether the song list waiting behind it was drawn over it, and
    // whether it has its settings entry.
    bool SongListOverMenu = true;
    bool MenuHasSettings = false;
    // Back from the result: the rows the chapter lists and the rows shown.
    int RowsAfterResult = -1;
    int RowsShownAfterResult = -1;
    // The ranking screen opened from the song list and closed with "<": the song list again.
    bool RankingOpened = false;
    bool SongListAfterRanking = false;
    // The song list's settings entry opens the settings over the song list; Close leaves them.
    bool SettingsOpened = false;
    bool SettingsClosedOnSongList = false;
    std::string ScenesAfterSettings;
    // What the offset page shows of the last play.
    std::string LastPlayTitle;
    std::string LastPlaySong;
};

constexpr const char* FirstLightSong = "7d3c0a51-2f4b-4c8e-9a61-0b5e8f2d4c17";
constexpr const char* FirstLightSprinkle = "c1a9e6f2-58d3-4b70-8e2a-6f4d1b9c3e05";

// A player who has completed the tutorial: plays the main menu's button, opens the chapter
// carousel, enters "Single" with two taps on its card, taps First Light's row, its Sprinkle tab,
// and the tab again; from the result it goes back, and there reads the song list's selection.
class ReturningPlayer final : public Engine::Behaviour {
public:
    ReturningPlayer(Road& road, Choice& choice) : road_(road), choice_(choice) {
        // A windowed run's driver takes key events into the input system; headless, the player
        // brings its keyboard the same way.
        if (choice_.PressKeys)
            Engine::InputSystem::Install();
    }

protected:
    void Update() override {
        const std::string scene = Engine::SceneManager::GetActiveScene().Name();
        if (scene != scene_) {
            scene_ = scene;
            frames_ = 0;
            step_ = road_.BackPressed ? 100 : 0;
        }
        if (choice_.PressKeys && scene == "PlayScene" && !road_.ResultShown && !choice_.ReplayClicked)
            PressKeys();
        if (choice_.PressKeys && road_.ResultShown && choice_.ShownEarly < 0)
            ReadEarlyLate();
        if (++frames_ % 20 != 0)
            return; // one tap every third of a second
        if (scene == "MainScene")
            MainScene();
        if (scene == "PlayScene" && !road_.ResultShown) {
            choice_.StartClickMarked = Play::PlayLoadScreen::StartPlayClickTime > 0.0;
            if (const auto& pack = Charts::BeatmapLauncher::CurrentResPack) {
                choice_.LaunchedChart = pack->BindingLevel.BeatmapID;
                choice_.LaunchedDifficulty = pack->BindingLevel.Difficulty;
                if (pack->ChartModel)
                    choice_.ChartSongOffset = pack->ChartModel->SongOffset;
            }
            if (auto* session = Play::PlaySession::Instance()) {
                choice_.PlayedWith = session->Core().Inputs().Device().DeviceType();
                choice_.PlayDelay = Charts::BeatmapLoader::Delay;
            }
        }
        if (scene == "PlayScene" && choice_.ReplayClicked) {
            auto* session = Play::PlaySession::Instance();
            if (session && session->Core().Inputs().Device().Policy() == Judgements::JudgePolicy::PlayBack) {
                choice_.ReplayPlaying = true;
                choice_.ReplayedWith = session->Core().Inputs().Device().DeviceType();
                Engine::Application::Quit(0);
            }
            return;
        }
        if (scene == "PlayScene" && !road_.BackPressed && road_.QuitFromPause && road_.RestartPressed) {
            QuitFromThePausePanel();
            return;
        }
        if (scene == "PlayScene" && !road_.BackPressed) {
            if (road_.RestartFirst && !road_.RestartPressed) {
                road_.RestartPressed = TapResultButton(road_, "RestartBtn");
            } else if (TapResultBack(road_)) {
                if (auto* session = Play::PlaySession::Instance())
                    road_.RetriesAtBack = session->Retries();
            }
        }
    }

private:
    // Once the restarted play's song runs: Escape, then the pause panel's Quit clicked where it
    // shows, as the window's driver reports a click.
    void QuitFromThePausePanel() {
        auto* session = Play::PlaySession::Instance();
        if (!session || session->ResultScreenShown() || Audio::AudioTimeUpdater::Time() < 0.5f)
            return;
        if (!session->PauseShown()) {
            Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(Engine::KeyCode::Escape));
            Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(Engine::KeyCode::Escape));
            return;
        }
        Engine::GameObject* quit = nullptr;
        for (auto* object : Engine::AllGameObjects())
            if (object->Name() == "play.pause.quit" && object->ActiveInHierarchy())
                quit = object;
        if (!quit)
            return;
        const Engine::Vector2 at = Engine::RectTransformUtility::WorldToScreenPoint(nullptr, quit->GetTransform()->Position());
        Engine::Input::QueueEvent(Engine::InputEvent::MouseMove(at));
        Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, true, at));
        Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, false, at));
        road_.QuitPressed = true;
        road_.BackPressed = true;
    }
    // Presses for the notes whose moment (plus this note's bias) has come and releases the keys
    // whose notes are over, as a player's keyboard delivers them.
    void PressKeys() {
        auto* session = Play::PlaySession::Instance();
        if (!session)
            return;
        static constexpr Engine::KeyCode kKeys[] = {Engine::KeyCode::D, Engine::KeyCode::F, Engine::KeyCode::J,
                                                    Engine::KeyCode::K};
        const float now = session->Core().SongTime();
        const auto& notes = session->Core().Field().Notes;
        if (notes.empty())
            return;
        for (auto it = held_.begin(); it != held_.end();) {
            if (now >= it->second) {
                Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(it->first));
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const auto& note = *notes[i];
            if (note.IsFake || pressed_.count(i))
                continue;
            const float bias = pressed_.size() % 2 == 0 ? -0.09f : 0.09f;
            if (now < note.From + bias)
                continue;
            pressed_.insert(i);
            if (now > note.From + 0.14f)
                continue; // too late to reach (a frame that came slowly)
            const Engine::KeyCode key = kKeys[pressed_.size() % 4];
            if (held_.count(key))
                continue;
            Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(key));
            held_[key] = std::max(note.To, note.From + bias + 0.05f);
        }
    }
    // The early and late counts the result screen shows next to the ones the play counted.
    void ReadEarlyLate() {
        Engine::GameObject* result = Engine::GameObject::Find("ResultUI");
        if (!result)
            return;
        const std::string early = Translation::Lang::Get("result.early");
        const std::string late = Translation::Lang::Get("result.late");
        for (auto* label : result->GetComponentsInChildren<Engine::Label>(true)) {
            const std::string& text = label->Text();
            if (text.rfind(early + " ", 0) != 0)
                continue;
            int e = -1, l = -1;
            if (std::sscanf(text.c_str() + early.size(), " %d", &e) == 1) {
                const std::size_t at = text.find(late + " ");
                if (at != std::string::npos && std::sscanf(text.c_str() + at + late.size(), " %d", &l) == 1) {
                    choice_.ShownEarly = e;
                    choice_.ShownLate = l;
                    choice_.CountedEarly = Judgements::JudgeResult::Instance().Early;
                    choice_.CountedLate = Judgements::JudgeResult::Instance().Late;
                    return;
                }
            }
        }
    }

    static void Tap(Tweska::Core::VexListViewItem* row) {
        Engine::PointerEventData tap(nullptr);
        row->HandleClick(tap);
    }
    static Tweska::Core::VexListViewItem* RowWhere(Tweska::Core::VexListView* list,
                                                  const std::function<bool(const Tweska::Core::VexListItemData&)>& match) {
        if (!list)
            return nullptr;
        const int index = list->FindItemIndex(match);
        return index < 0 ? nullptr : list->RowOf(index);
    }
    static void Press(const char* name) {
        if (auto* go = Engine::GameObject::Find(name))
            if (auto* button = go->GetComponent<Engine::Button>())
                button->Click();
    }

    void MainScene() {
        using namespace SongList;
        auto* view = SongListView::Instance;
        auto* manager = SongListManager::Instance;
        auto* chapters = ChapterManager::Instance;
        if (!view || !manager || !chapters)
            return;
        switch (step_) {
        case 0: // the main menu
            if (!MainScene::MainSceneUIController::IsInSongList) {
                choice_.SongListOverMenu = !view->Canvases.empty() && view->Canvases[0]->ActiveInHierarchy();
                auto* settings = Engine::GameObject::Find(MainScene::SettingsButtonName);
                choice_.MenuHasSettings = settings && settings->ActiveInHierarchy();
                Press("PlayButton");
            }
            step_ = 1;
            return;
        case 1:
            if (view->IsInSongList) {
                Press(SongListScreen::ChaptersButton);
                step_ = 2;
            }
            return;
        case 2:
        case 3: { // two taps on the card of "Single"
            auto* card = RowWhere(chapters->ListView, [](const Tweska::Core::VexListItemData& item) {
                const auto* c = item.Get<ChapterItemData>();
                return c && c->Data && c->Data->ChapterID == "Single";
            });
            if (!card)
                return;
            Tap(card);
            ++step_;
            return;
        }
        case 4:
        case 5: { // First Light's row once, then its Sprinkle tab
            if (manager->CurrentChapterID != "Single")
                return;
            choice_.ChapterEntered = true;
            if (step_ == 4) {
                auto* row = RowWhere(manager->ListView, [](const Tweska::Core::VexListItemData& item) {
                    const auto* r = item.Get<SongListData>();
                    return r && r->Info && r->Info->SongID == FirstLightSong;
                });
                if (row)
                    Tap(row), ++step_;
                return;
            }
            [[fallthrough]];
        }
        case 6:
        case 7: { // the tab, then the tab again: the play starts
            auto* tab = RowWhere(manager->DifficultyListView, [](const Tweska::Core::VexListItemData& item) {
                const auto* t = item.Get<DifficultyTabData>();
                return t && t->Difficulty && *t->Difficulty == "Sprinkle";
            });
            if (!tab)
                return;
            Tap(tab);
            step_ = step_ == 5 ? 7 : 8;
            return;
        }
        case 100: { // back from the result: the song list shows the same song, and every row
            if (!view->IsInSongList)
                return;
            if (manager->CurrentSong && manager->CurrentSong->Info)
                choice_.SongAfterResult = manager->CurrentSong->Info->SongID;
            choice_.DifficultyAfterResult = manager->CurrentDifficulty;
            choice_.RowsAfterResult = static_cast<int>(manager->ListView->Items().size());
            int shown = 0;
            for (auto* row : manager->ListView->GetDisplayingItems())
                shown += row->GetGameObject()->ActiveInHierarchy() && row->Index() >= 0 ? 1 : 0;
            choice_.RowsShownAfterResult = shown;
            if (choice_.ReplayAfterResult) {
                Press(SongListScreen::RankingButton);
                step_ = 110;
                return;
            }
            Press(SongListScreen::RankingButton);
            step_ = 101;
            return;
        }
        case 110: { // the ranking shows the local score with its replay button: replay it
            auto* ranking = Ranking::RankingView::Instance;
            if (!ranking || ranking->Switching() || !ranking->CurrentScoreModel() || !ranking->ReplayBtn ||
                !ranking->ReplayBtn->ActiveInHierarchy())
                return;
            choice_.RecordedEnv = ranking->CurrentScoreModel()->ChartEnv;
            choice_.RecordedModifiers = ranking->CurrentScoreModel()->Modifiers;
            for (auto* button : ranking->ReplayBtn->GetComponentsInChildren<Engine::Button>())
                if (button->Click())
                    choice_.ReplayClicked = true;
            step_ = 111;
            return;
        }
        case 101: // the ranking screen, once it has faded in: "<"
            if (auto* ranking = Ranking::RankingView::Instance;
                ranking && ranking->ViewContainer && ranking->ViewContainer->ActiveInHierarchy() &&
                !ranking->Switching()) {
                choice_.RankingOpened = !view->Canvases[0]->ActiveInHierarchy();
                ranking->Back();
                step_ = 102;
            }
            return;
        case 102: // the ranking screen has gone: the song list shows again; then its settings
            if (auto* ranking = Ranking::RankingView::Instance; ranking && ranking->Switching())
                return;
            choice_.SongListAfterRanking = view->Canvases[0]->ActiveInHierarchy();
            Press(SongListScreen::SettingsButton);
            step_ = 103;
            return;
        case 103: // the settings over the song list: their offset page tab
            if (auto* settings = Settings::SettingsView::Instance; settings && settings->TabButtons.size() > 1) {
                choice_.SettingsOpened = true;
                scenesBefore_ = road_.Scenes.size();
                settings->TabButtons[1]->Click();
                step_ = 104;
            }
            return;
        case 104: // the offset page shows the last play; Close
            if (auto* offset = Settings::OffsetSettingView::Instance) {
                choice_.LastPlayTitle = offset->LastTryTitle->Text();
                choice_.LastPlaySong = offset->SongTitle->Text();
                Settings::SettingsView::Instance->QuitButton->Click();
                step_ = 105;
            }
            return;
        case 105:
            if (Settings::SettingsView::Instance)
                return;
            choice_.SettingsClosedOnSongList = view->Canvases[0]->ActiveInHierarchy();
            for (std::size_t i = scenesBefore_; i < road_.Scenes.size(); ++i)
                choice_.ScenesAfterSettings += road_.Scenes[i] + " ";
            Engine::Application::Quit(0);
            step_ = 106;
            return;
        default:
            return;
        }
    }

    Road& road_;
    Choice& choice_;
    std::string scene_;
    long frames_ = 0;
    int step_ = 0;
    std::set<std::size_t> pressed_;
    std::map<Engine::KeyCode, float> held_;
    std::size_t scenesBefore_ = 0;
};

// A save that has completed the tutorial (so the title leads to the main menu); with
// firstLightPlayed it holds a first try of First Light's Sprinkle chart, so a restart of that
// chart's result is one in place.
void WriteReturningSave(bool firstLightPlayed) {
    Storage::OrvaneStorage::Init();
    Model::PlayerFileModel save;
    save.SaveVersionCode = PlayerFile::PlayerFile::LATEST_VERSION_CODE;
    const auto add = [&save](const char* chart, std::vector<Model::SummaryStatus> statuses) {
        auto record = std::make_shared<Model::SongRecord>();
        record->BeatmapID = chart;
        record->BestScore = 900000;
        record->BestAccuracy = 0.9;
        record->BestLevel = Model::SummaryLevel::A;
        record->AchievedStatus = std::move(statuses);
        save.SongRecordsV3->push_back(record);
    };
    add("364be32e-f685-4efb-80b5-64281c93939d", {Model::SummaryStatus::Complete});
    if (firstLightPlayed)
        add(FirstLightSprinkle, {Model::SummaryStatus::Complete, Model::SummaryStatus::FirstTry});
    Storage::VexStore::SaveStore().SetString(PlayerFile::PlayerFile::PLAYER_FILE_KEY_V2, save.Serialize());
    Storage::VexStore::Dispose();
}

TEST(PlayerRoad, ReturningPlayerPlaysTheChosenChartAndComesBackToTheSameSong) {
    Choice choice;
    const auto home = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "returning-player";
    const Road road = RunRoad(
        home, 15000,
        [&choice](Engine::GameObject& go, Road& r) { go.AddComponent<ReturningPlayer>(r, choice); },
        [] {
            WriteReturningSave(false);
            Play::PlayLoadScreen::StartPlayClickTime = -1e9;
        });
    for (const auto& s : road.Scenes)
        std::printf("scene: %s\n", s.c_str());
    EXPECT_TRUE(road.Reached("MainScene"));
    EXPECT_TRUE(choice.ChapterEntered);
    EXPECT_TRUE(road.Reached("PlayScene"));
    EXPECT_EQ(choice.LaunchedChart, FirstLightSprinkle);
    EXPECT_EQ(choice.LaunchedDifficulty, "Sprinkle");
    EXPECT_TRUE(choice.StartClickMarked);
    EXPECT_TRUE(road.ResultShown);
    EXPECT_GT(road.RefusedBackTaps, 0);
    EXPECT_TRUE(road.BackPressed);
    EXPECT_EQ(choice.SongAfterResult, FirstLightSong);
    EXPECT_EQ(choice.DifficultyAfterResult, "Sprinkle");
    EXPECT_FALSE(choice.SongListOverMenu) << "the song list waits hidden behind the menu";
    EXPECT_TRUE(choice.MenuHasSettings);
    EXPECT_EQ(choice.RowsAfterResult, 2) << "Single: First Light and Paper Lanterns";
    EXPECT_EQ(choice.RowsShownAfterResult, 2) << "every row of the chapter shows after a play";
    EXPECT_TRUE(choice.RankingOpened);
    EXPECT_TRUE(choice.SongListAfterRanking) << "\"<\" on the ranking screen shows the song list again";
    EXPECT_TRUE(choice.SettingsOpened);
    EXPECT_TRUE(choice.SettingsClosedOnSongList);
    EXPECT_EQ(choice.ScenesAfterSettings, "") << "the song list's settings open over it, no scene change";
    EXPECT_NE(choice.LastPlayTitle.find("offset"), std::string::npos) << choice.LastPlayTitle;
    EXPECT_EQ(choice.LastPlayTitle.find(" - "), std::string::npos) << "the last play is filled: " << choice.LastPlayTitle;
    EXPECT_NE(choice.LastPlaySong.find("First Light"), std::string::npos) << choice.LastPlaySong;
    EXPECT_NE(choice.LastPlaySong.find("Sprinkle"), std::string::npos) << choice.LastPlaySong;
}

// The catalogue's illustration of a song with a night version asks the chart launcher's audio
// loader for the state of the song's audio; an audio that cannot be read has none.
class NightAudio final : public Sonvare::Model::KsoAudio {
public:
    std::string GetState() const override { return "night"; }
};

TEST(MenuSeams, TheCatalogueReadsTheAudioStateThroughTheLaunchersLoader) {
    Orvane::InstallGameServices();
    auto& launch = Charts::LaunchServices::Current();
    const auto saved = launch.LoadAudio;
    General::Catalogue::BeatmapMetaData meta;
    meta.AudioUri = "resources:///Songs/metropolis/audio";
    meta.IllustrationUri = "resources:///Songs/metropolis/illustration";
    const General::Catalogue::BeatmapObject::DifficultyObject chart;
    constexpr const char* metropolis = "d8a54732-d327-411e-ac48-06ae527676bb";
    std::string asked;
    launch.LoadAudio = [&asked](const std::string& uri) -> std::shared_ptr<Sonvare::Model::KsoAudio> {
        asked = uri;
        return std::make_shared<NightAudio>();
    };
    EXPECT_EQ(General::Catalogue::ChartIllustrationExtension::GetIllustration(meta, metropolis, chart),
              "resources:///Anomalies/metropolis_night");
    EXPECT_EQ(asked, meta.AudioUri);
    launch.LoadAudio = [](const std::string&) -> std::shared_ptr<Sonvare::Model::KsoAudio> {
        throw std::runtime_error("no such audio");
    };
    EXPECT_EQ(General::Catalogue::ChartIllustrationExtension::GetIllustration(meta, metropolis, chart),
              meta.IllustrationUri);
    launch.LoadAudio = saved;
}

// Restarting from the result screen: a chart played before restarts in place (the result screen
// hides, the play runs again in the same scene); a first play of the chart reloads the play
// scene. Either second result screen leads back to the song list.
class RestartRoad : public testing::TestWithParam<bool> {};

TEST_P(RestartRoad, ReturningPlayerRestartsThenComesBack) {
    const bool playedBefore = GetParam();
    Choice choice;
    const auto home = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) /
                      (playedBefore ? "returning-player-restart" : "returning-player-reload");
    const Road road = RunRoad(
        home, 24000,
        [&choice](Engine::GameObject& go, Road& r) {
            r.RestartFirst = true;
            go.AddComponent<ReturningPlayer>(r, choice);
        },
        [playedBefore] { WriteReturningSave(playedBefore); });
    for (const auto& s : road.Scenes)
        std::printf("scene: %s\n", s.c_str());
    EXPECT_EQ(choice.LaunchedChart, FirstLightSprinkle);
    EXPECT_TRUE(road.RestartPressed);
    EXPECT_EQ(std::count(road.Scenes.begin(), road.Scenes.end(), "PlayScene"), playedBefore ? 1 : 2);
    EXPECT_EQ(road.RetriesAtBack, playedBefore ? 1 : 0) << "in place: the same play, retried once";
    EXPECT_TRUE(road.BackPressed);
    EXPECT_EQ(choice.SongAfterResult, FirstLightSong);
}

// A restart that reloads the play scene, then pause and Quit: the play goes back to the song list
// it came from (not to the same chart again, nor to a scene of no name).
TEST(PlayerRoad, AReloadedPlayQuitFromItsPausePanelGoesBackToTheSongList) {
    Choice choice;
    const auto home = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "returning-player-reload-quit";
    const Road road = RunRoad(
        home, 24000,
        [&choice](Engine::GameObject& go, Road& r) {
            r.RestartFirst = true;
            r.QuitFromPause = true;
            go.AddComponent<ReturningPlayer>(r, choice);
        },
        [] { WriteReturningSave(false); });
    for (const auto& s : road.Scenes)
        std::printf("scene: %s\n", s.c_str());
    EXPECT_TRUE(road.RestartPressed);
    EXPECT_TRUE(road.QuitPressed);
    ASSERT_GE(road.Scenes.size(), 3u);
    EXPECT_EQ(std::count(road.Scenes.begin(), road.Scenes.end(), "PlayScene"), 2);
    EXPECT_EQ(road.Scenes.back(), "MainScene");
    EXPECT_EQ(choice.SongAfterResult, FirstLightSong);
}

// The score a play records replays from the ranking screen: its record carries the chart's parse
// environment and the modifier text with the play's input kind, and the replay plays back the
// recorded chart with that input kind. The play takes the offset config.toml keeps for the device.
TEST(PlayerRoad, ReturningPlayerReplaysTheRecordedScoreFromTheRanking) {
    Choice choice;
    choice.ReplayAfterResult = true;
    choice.PressKeys = true;
    const auto home = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "returning-player-replay";
    const Road road = RunRoad(
        home, 24000,
        [&choice](Engine::GameObject& go, Road& r) { go.AddComponent<ReturningPlayer>(r, choice); },
        [&home] {
            WriteReturningSave(false);
            TestSupport::WriteFile(home / "config/orvane/config.toml",
                                   "[AudioSetting.ActivatedDevice]\nDeviceType = \"Null\"\nDeviceName = \"Null Output\"\n\n"
                                   "[[AudioSetting.DeviceSettings]]\nDeviceType = \"Null\"\nDeviceName = \"Null Output\"\n"
                                   "BufferSize = 0\nOffset = 120.0\n\n"
                                   // paced frames: the road's taps count frames
                                   "[VideoSetting]\nEnableVSync = false\n");
        });
    for (const auto& s : road.Scenes)
        std::printf("scene: %s\n", s.c_str());
    EXPECT_EQ(choice.LaunchedChart, FirstLightSprinkle);
    EXPECT_FLOAT_EQ(choice.PlayDelay, 0.12f - choice.ChartSongOffset);
    EXPECT_TRUE(road.BackPressed);
    ASSERT_TRUE(choice.ReplayClicked) << "the ranking never offered the recorded score's replay";
    const nlohmann::json env = nlohmann::json::parse(choice.RecordedEnv);
    ASSERT_TRUE(env.is_object()) << choice.RecordedEnv;
    EXPECT_NE(env.value("time", "0"), "0");
    EXPECT_NE(env.value("stage.width", "0"), "0");
    EXPECT_FALSE(env.value("user.culture.bcp47", "").empty());
    EXPECT_EQ(env.value("user.name", "?"), Model::PlayerFileModel().Nickname);
    ASSERT_NE(choice.PlayedWith, GamePlay::JudgeInputDeviceType::None);
    const char* kind = choice.PlayedWith == GamePlay::JudgeInputDeviceType::Keyboard ? "KeyboardMode" : "TouchMode";
    EXPECT_EQ(choice.RecordedModifiers, kind);
    // The result screen shows the early and late hits the play counted.
    EXPECT_GT(choice.CountedEarly, 0);
    EXPECT_GT(choice.CountedLate, 0);
    EXPECT_EQ(choice.ShownEarly, choice.CountedEarly);
    EXPECT_EQ(choice.ShownLate, choice.CountedLate);
    EXPECT_TRUE(choice.ReplayPlaying);
    EXPECT_EQ(choice.ReplayedWith, choice.PlayedWith);
    EXPECT_EQ(std::count(road.Scenes.begin(), road.Scenes.end(), "PlayScene"), 2);
}

INSTANTIATE_TEST_SUITE_P(PlayerRoad, RestartRoad, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InPlace") : std::string("FullReload");
                         });

} // namespace
