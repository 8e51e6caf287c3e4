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
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
