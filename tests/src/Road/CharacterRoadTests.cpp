// The sweet-dream mode in the composed game, run headless in this process: a returning player
// switches SweetDream on and plays First Light's Sprinkle chart without pressing a key: every note
// misses until the play fails by HP. The result screen shows the character with its HP and
// droplet factor.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "src/Bootstrap/Program.h"
#include "src/Characters/SweetDreamMode.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/Composition.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Model/PlayerFileModel.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Play/PlayLoadScreen.h"
#include "src/Play/PlaySession.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"
#include "src/Bootstrap/Title/TitleScreens.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/PlayerRoad.h"
#include "tests/support/TestSupport.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* FirstLightSprinkle = "c1a9e6f2-58d3-4b70-8e2a-6f4d1b9c3e05";

struct SweetRoad {
    bool Launched = false;
    bool ModeOn = false;
    bool SawFailed = false;
    bool SawClear = false;
    float LowestHP = 100;
    int ViewsSeen = 0;
    std::vector<std::string> ResultLines;
    std::string Character;
};

// The player: at the main menu switches SweetDream (and AutoPlay when asked) on and starts the
// chart; during the play watches HP and the result; then quits.
class SweetDreamPlayer final : public Engine::Behaviour {
public:
    SweetDreamPlayer(SweetRoad& road, bool autoPlay) : road_(road), autoPlay_(autoPlay) {}

    void Update() override {
        const std::string scene = Engine::SceneManager::GetActiveScene().Name();
        if (scene != scene_) {
            scene_ = scene;
            frames_ = 0;
        }
        ++frames_;
        if (scene == "MainScene" && !road_.Launched && frames_ == 60) {
            Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, true);
            Modifiers::ModifierManager::Set(Modifiers::Modifier::AutoPlay, autoPlay_);
            Modifiers::ModifierManager::SetCache();
            road_.Launched = true;
            Charts::BeatmapLauncher::LaunchGameplay(std::string(FirstLightSprinkle), std::string("MainScene"),
                                                    std::string(Play::PlayLoadScreen::TemplateName));
            return;
        }
        if (scene != "PlayScene")
            return;
        road_.ModeOn = road_.ModeOn || Judgements::JudgeResult::SweetDream != nullptr;
        auto& result = Judgements::JudgeResult::Instance();
        if (Play::PlaySession::Instance() != nullptr) {
            road_.LowestHP = std::min(road_.LowestHP, result.HP());
            road_.SawFailed = road_.SawFailed || result.Status == Judgements::ResultStatus::Failed;
            road_.SawClear = road_.SawClear || result.Status == Judgements::ResultStatus::Clear;
        }
        if (Engine::GameObject::Find("SweetDreamUI") != nullptr)
            ++road_.ViewsSeen;
        Engine::GameObject* ui = Engine::GameObject::Find("ResultUI");
        if (ui == nullptr || !road_.ResultLines.empty())
            return;
        for (auto* label : ui->GetComponentsInChildren<Engine::Label>()) {
            if (label->GetGameObject()->Name() == "SweetDreamLine")
                road_.ResultLines.push_back(label->Text());
        }
        road_.Character = Characters::SweetDreamMode::CurrentID.first;
        Engine::Application::Quit(0);
    }

private:
    SweetRoad& road_;
    bool autoPlay_;
    std::string scene_;
    long frames_ = 0;
};

// A save past the tutorial, so the title leads to the main menu.
void WriteReturningSave() {
    Storage::OrvaneStorage::Init();
    Model::PlayerFileModel save;
    save.SaveVersionCode = PlayerFile::PlayerFile::LATEST_VERSION_CODE;
    auto record = std::make_shared<Model::SongRecord>();
    record->BeatmapID = "364be32e-f685-4efb-80b5-64281c93939d";
    record->BestScore = 900000;
    record->BestAccuracy = 0.9;
    record->BestLevel = Model::SummaryLevel::A;
    record->AchievedStatus = {Model::SummaryStatus::Complete};
    save.SongRecordsV3->push_back(record);
    Storage::VexStore::SaveStore().SetString(PlayerFile::PlayerFile::PLAYER_FILE_KEY_V2, save.Serialize());
    // An off-field id a later version might have stored: it must not stop the play.
    Storage::StorageItems::SetCharacterOffFieldBuff(std::vector<std::string>{"from_a_later_version"});
    Storage::VexStore::Dispose();
}

SweetRoad RunSweetRoad(const std::string& name, bool autoPlay) {
    const auto home = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / name;
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    static const TestSupport::TempFolder runtime("orv-sd");
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("ORVANE_CONTENT_DIR", ORVANE_TEST_CONTENT_DIR, 1);
    Translation::LanguageManager::Instance().ResetForTesting();
    WriteReturningSave();
    Play::PlayLoadScreen::StartPlayClickTime = -1e9;
    Orvane::InstallGameServices();
    SweetRoad road;
    auto subscription = Engine::SceneManager::ActiveSceneChanged().Subscribe([&road, autoPlay](Engine::Scene, Engine::Scene next) {
        if (next.Name() == "Startup") {
            auto* player = Engine::GameObject::Create("[SweetDreamPlayer]");
            Engine::GameObject::DontDestroyOnLoad(player);
            player->AddComponent<SweetDreamPlayer>(road, autoPlay);
        }
    });
    long frame = 0;
    Title::TitleServices::Current().IsClicked = [&frame] { return ++frame % 30 == 0; };
    Bootstrap::CommandLine cl;
    cl.Headless = true;
    cl.Frames = 20000;
    EXPECT_EQ(Bootstrap::RunGame(cl), 0);
    Engine::SceneManager::ActiveSceneChanged().Unsubscribe(subscription);
    Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, false);
    Modifiers::ModifierManager::Set(Modifiers::Modifier::AutoPlay, false);
    Modifiers::ModifierManager::SetCache();
    return road;
}

} // namespace

TEST(CharacterRoad, MissedNotesFailTheSweetDreamByHP) {
    const SweetRoad road = RunSweetRoad("sweet-dream-misses", false);
    ASSERT_TRUE(road.Launched);
    EXPECT_TRUE(road.ModeOn) << "the mode did not run the play";
    EXPECT_GT(road.ViewsSeen, 0) << "no HP bar on the play";
    EXPECT_TRUE(road.SawFailed) << "the misses did not fail the play";
    EXPECT_FALSE(road.SawClear);
    EXPECT_LE(road.LowestHP, 0.0f);
    EXPECT_EQ(road.Character, "susan");
    ASSERT_EQ(road.ResultLines.size(), 2u) << "the result screen does not show the mode";
    EXPECT_NE(road.ResultLines[0].find("Susan"), std::string::npos) << road.ResultLines[0];
    EXPECT_NE(road.ResultLines[1].find("HP 0"), std::string::npos) << road.ResultLines[1];
    EXPECT_NE(road.ResultLines[1].find("1.30"), std::string::npos) << "Susan below 75 HP: factor 1.3";
}

// The character and unlock views in the built game on its own X server, driven by clicks: a player
// who completed Morning Bloom's Sprinkle chart meets the unlock popup of Daziv Arcadia at the song
// selection, taps a locked chart to read its unlock conditions, switches SweetDream on and picks
// Daziv Arcadia on the character screen.
namespace {

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

constexpr Area TitleWord{450, 220, 380, 85};
constexpr Area TapToStart{555, 598, 170, 34};
constexpr int TitleTapX = 640, TitleTapY = 650;
constexpr int MenuPlayX = 640, MenuPlayY = 540;
constexpr Rgb SongListBar{61, 66, 79};
constexpr Area SongListBack{14, 666, 118, 42};
constexpr Area SongListQuit{1148, 666, 118, 42};
constexpr Area SongColumn{720, 100, 545, 560};

bool TitleShown(const Shot& s) {
    return s.ShareBrighterThan(TitleWord, 220) > 0.12 && s.ShareBrighterThan(TapToStart, 200) > 0.04;
}
bool SongListWithSongs(const Shot& s) {
    return s.ShareNear(SongListBack, SongListBar, 14) > 0.5 && s.ShareNear(SongListQuit, SongListBar, 14) > 0.5 &&
           s.ShareBrighterThan(SongColumn, 150) > 0.004;
}

// A save past the tutorial with Morning Bloom's Sprinkle chart completed, in the road's home.
void WriteUnlockSave(const PlayerRoad& road) {
    setenv("XDG_CONFIG_HOME", road.ConfigHome().c_str(), 1);
    setenv("XDG_DATA_HOME", road.DataHome().c_str(), 1);
    setenv("XDG_CACHE_HOME", (road.Home() / "cache").c_str(), 1);
    Storage::OrvaneStorage::Init();
    Model::PlayerFileModel save;
    save.SaveVersionCode = PlayerFile::PlayerFile::LATEST_VERSION_CODE;
    for (const char* chart : {"364be32e-f685-4efb-80b5-64281c93939d", "9b5f3e17-c2d8-4a64-8f1b-2e7d0c5a9b63"}) {
        auto record = std::make_shared<Model::SongRecord>();
        record->BeatmapID = chart;
        record->BestScore = 900000;
        record->BestAccuracy = 0.9;
        record->BestLevel = Model::SummaryLevel::A;
        record->AchievedStatus = {Model::SummaryStatus::Complete};
        save.SongRecordsV3->push_back(record);
    }
    Storage::VexStore::SaveStore().SetString(PlayerFile::PlayerFile::PLAYER_FILE_KEY_V2, save.Serialize());
    Storage::VexStore::Dispose();
}

class CharacterXRoad : public ::testing::Test {
protected:
    void SetUp() override {
        road = std::make_unique<PlayerRoad>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (!road->Ready())
            GTEST_SKIP() << road->SkipReason();
        WriteUnlockSave(*road);
    }
    void TearDown() override {
        if (road && HasFailure())
            road->ReportFailure();
        road.reset();
    }
    bool ClickUntilLog(int x, int y, const std::string& text, std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            road->Click(x, y);
            if (road->Game().WaitForLog(text, 1200ms))
                return true;
        }
        return false;
    }
    std::unique_ptr<PlayerRoad> road;
};

TEST_F(CharacterXRoad, UnlockPopupConditionsAndCharacterScreen) {
    TestSupport::GameProcess& game = road->Start();
    ASSERT_TRUE(road->WaitForWindow(30s)) << "no game window";
    road->FocusGame();
    ASSERT_TRUE(game.WaitForLog("Boot tasks finished", 60s));
    ASSERT_TRUE(road->WaitForScreen("title", TitleShown, 30s));
    ASSERT_TRUE(ClickUntilLog(TitleTapX, TitleTapY, "Scene MainScene loaded", 30s)) << "the title led nowhere";
    ASSERT_TRUE(game.WaitForLog("Character unlocked: daziv_arcadia", 10s)) << "no unlock popup";
    std::this_thread::sleep_for(2s);
    road->Screenshot("unlock-popup");
    road->Click(640, 360);
    std::this_thread::sleep_for(1s);
    road->Screenshot("after-popup");
    road->Click(MenuPlayX, MenuPlayY);
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListWithSongs, 15s));
    road->Click(990, 333);
    std::this_thread::sleep_for(1s);
    road->Click(263, 119);
    std::this_thread::sleep_for(1s);
    road->Screenshot("locked-chart");
    ASSERT_TRUE(ClickUntilLog(384, 302, "Unlock conditions shown", 10s));
    std::this_thread::sleep_for(1s);
    road->Screenshot("conditions-popup");
    road->Click(640, 640);
    std::this_thread::sleep_for(1s);
    road->Screenshot("conditions-closed");
    road->Click(233, 687);
    std::this_thread::sleep_for(1500ms);
    road->Click(184, 316);
    std::this_thread::sleep_for(500ms);
    road->Screenshot("modifiers");
    road->Click(40, 46);
    std::this_thread::sleep_for(1500ms);
    road->Click(157, 119);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(ClickUntilLog(384, 302, "Character screen shown", 10s));
    std::this_thread::sleep_for(1s);
    road->Screenshot("character-screen");
    road->Click(690, 627);
    ASSERT_TRUE(game.WaitForLog("Character chosen: daziv_arcadia", 5s));
    std::this_thread::sleep_for(1s);
    road->Screenshot("character-arcadia");
    road->Click(1147, 493);
    std::this_thread::sleep_for(1s);
    road->Screenshot("after-start");
    ASSERT_TRUE(game.WaitForLog("Sweet dream with daziv_arcadia", 10s));
}

} // namespace
