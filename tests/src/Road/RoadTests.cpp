// The composed game run headless in this process with scripted taps: which scenes a new and a
// returning player pass through.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "src/Bootstrap/Program.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/MainScene/MainSceneUIController.h"
#include "src/Model/PlayerFileModel.h"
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
#include "src/Bootstrap/Title/TitleScreens.h"
#include "src/Composition.h"
#include "src/Settings/SettingsBoostrapper.h"
#include "src/Settings/SettingsServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
            auto& settings = Settings::SettingsServices::Instance();
            if (settings.IsTutorialPending())
                settings.StartTutorial();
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
};

constexpr const char* FirstLightSong = "7d3c0a51-2f4b-4c8e-9a61-0b5e8f2d4c17";
constexpr const char* FirstLightSprinkle = "c1a9e6f2-58d3-4b70-8e2a-6f4d1b9c3e05";

// A player who has completed the tutorial: plays the main menu's button, opens the chapter
// carousel, enters "Single" with two taps on its card, taps First Light's row, its Sprinkle tab,
// and the tab again; from the result it goes back, and there reads the song list's selection.
class ReturningPlayer final : public Engine::Behaviour {
public:
    ReturningPlayer(Road& road, Choice& choice) : road_(road), choice_(choice) {}

protected:
    void Update() override {
        const std::string scene = Engine::SceneManager::GetActiveScene().Name();
        if (scene != scene_) {
            scene_ = scene;
            frames_ = 0;
            step_ = road_.BackPressed ? 100 : 0;
        }
        if (++frames_ % 20 != 0)
            return; // one tap every third of a second
        if (scene == "MainScene")
            MainScene();
        if (scene == "PlayScene" && !road_.ResultShown) {
            if (const auto& pack = Charts::BeatmapLauncher::CurrentResPack) {
                choice_.LaunchedChart = pack->BindingLevel.BeatmapID;
                choice_.LaunchedDifficulty = pack->BindingLevel.Difficulty;
            }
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
            if (!MainScene::MainSceneUIController::IsInSongList)
                Press("PlayButton");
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
        case 100: // back from the result: the song list shows the same song
            if (!view->IsInSongList)
                return;
            if (manager->CurrentSong && manager->CurrentSong->Info)
                choice_.SongAfterResult = manager->CurrentSong->Info->SongID;
            choice_.DifficultyAfterResult = manager->CurrentDifficulty;
            Engine::Application::Quit(0);
            step_ = 101;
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
        [] { WriteReturningSave(false); });
    for (const auto& s : road.Scenes)
        std::printf("scene: %s\n", s.c_str());
    EXPECT_TRUE(road.Reached("MainScene"));
    EXPECT_TRUE(choice.ChapterEntered);
    EXPECT_TRUE(road.Reached("PlayScene"));
    EXPECT_EQ(choice.LaunchedChart, FirstLightSprinkle);
    EXPECT_EQ(choice.LaunchedDifficulty, "Sprinkle");
    EXPECT_TRUE(road.ResultShown);
    EXPECT_GT(road.RefusedBackTaps, 0);
    EXPECT_TRUE(road.BackPressed);
    EXPECT_EQ(choice.SongAfterResult, FirstLightSong);
    EXPECT_EQ(choice.DifficultyAfterResult, "Sprinkle");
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

INSTANTIATE_TEST_SUITE_P(PlayerRoad, RestartRoad, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InPlace") : std::string("FullReload");
                         });

} // namespace
