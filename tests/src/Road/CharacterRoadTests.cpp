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
#include "src/GameLock/GameLockConfig.h"
#include "src/GameLockViews/UnlockTip.h"
#include "src/GardenViews/GardenPopups.h"
#include "src/SongList/SongListHooks.h"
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
#include "tests/support/CirrovaDouble.h"
#include "tests/support/GardenDouble.h"
#include "tests/support/PlayerRoad.h"
#include "tests/support/RoadSave.h"
#include "tests/support/RoadScreens.h"
#include "tests/support/TestSupport.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace TestSupport::RoadScreens;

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
    save.SongRecordsV3->push_back(
        TestSupport::BestRecord("364be32e-f685-4efb-80b5-64281c93939d", 900000, 0.9, Model::SummaryLevel::A));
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

// The redeem of a song in the composed game, run headless in this process: a returning player who
// signed in to the online service before (the service is our double on 127.0.0.1) taps a lock whose
// condition is a Redeem; the garden's payment popup lists the player's items, the automatic choice
// pays the shop entry, the purchase is posted, and the inventory fetched again holds the bought
// proof item, so the lock's condition is met.
namespace {

constexpr const char* RedeemMark = "5001";

std::string Base64Url(const std::string& text) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    int value = 0, bits = -6;
    for (unsigned char c : text) {
        value = (value << 8) + c;
        bits += 8;
        while (bits >= 0) {
            out.push_back(table[(value >> bits) & 0x3F]);
            bits -= 6;
        }
    }
    if (bits > -6)
        out.push_back(table[((value << 8) >> (bits + 8)) & 0x3F]);
    return out;
}

// The garden's items as the service keeps them: the purchase spends the paid items and gives the
// shop entry's goods.
class RedeemShop {
public:
    explicit RedeemShop(TestSupport::CirrovaDouble& service) : lists_(service) {
        const auto now = std::chrono::system_clock::now();
        garden_ = TestSupport::GardenDoubleData::Garden(TestSupport::LiveGardenDouble::Iso(now - std::chrono::hours(1)),
                                                        TestSupport::LiveGardenDouble::Iso(now + std::chrono::hours(5)), "u1");
        service.Script("GET", "/api/v1/game/garden/", [this](const TestSupport::DoubleRequest&) {
            std::lock_guard lock(mutex_);
            return TestSupport::DoubleAnswer::Ok(garden_);
        });
        service.Script("POST", "/api/v1/game/garden/buy", [this](const TestSupport::DoubleRequest& request) {
            std::lock_guard lock(mutex_);
            const auto body = nlohmann::json::parse(request.Body);
            buys_.push_back(body);
            for (const auto& entry : body["require"])
                for (const auto& item : entry["items"]) {
                    auto& owned = garden_["items"][std::to_string(item["item_id"].get<int>())];
                    owned["count"] = owned["count"].get<int>() - item["count"].get<int>();
                }
            garden_["items"]["5001"] = {{"item_id", 5001}, {"count", 1}};
            return TestSupport::DoubleAnswer::Ok({{"code", 0}, {"message", ""}});
        });
    }
    std::vector<nlohmann::json> Buys() const {
        std::lock_guard lock(mutex_);
        return buys_;
    }
    nlohmann::json Garden() const {
        std::lock_guard lock(mutex_);
        return garden_;
    }

private:
    TestSupport::LiveGardenDouble lists_;
    mutable std::mutex mutex_;
    nlohmann::json garden_;
    std::vector<nlohmann::json> buys_;
};

std::shared_ptr<const GameLock::GameLockConfigGroup> RedeemLock() {
    using GameLock::GameLockParameterType;
    auto group = std::make_shared<GameLock::GameLockConfigGroup>();
    group->Configs.push_back({{{GameLock::UnlockConditionType::Redeem,
                                {{{GameLockParameterType::Mark, RedeemMark}, {GameLockParameterType::RedeemID, "5001"}}}}}});
    return group;
}

struct RedeemRoad {
    bool Tapped = false;
    bool PopupSeen = false;
    bool MetBefore = true;
    bool MetAfter = false;
    bool Finished = false;
};

// The player: at the main menu taps the lock; in the payment popup, once the items are listed,
// takes the automatic choice and confirms; when the flow has ended, reads the lock again.
class RedeemPlayer final : public Engine::Behaviour {
public:
    RedeemPlayer(RedeemRoad& road, const RedeemShop& shop) : road_(road), shop_(shop) {}

    void Update() override {
        if (std::chrono::steady_clock::now() > deadline_) {
            Engine::Application::Quit(0);
            return;
        }
        if (Engine::SceneManager::GetActiveScene().Name() != "MainScene" || road_.Finished)
            return;
        ++frames_;
        if (!road_.Tapped && frames_ == 60) {
            lock_ = RedeemLock();
            road_.MetBefore = lock_->IsMeetRequirement();
            road_.Tapped = true;
            SongList::SongListHooks::Current().ShowUnlockTip(lock_, GameLock::GameLockContext{});
            return;
        }
        if (auto* popup = GardenViews::TagItemReqUI::Instance) {
            road_.PopupSeen = true;
            if (++popupFrames_ % 20 == 0) {
                popup->AutoSelect();
                popup->Submit();
            }
            return;
        }
        if (road_.Tapped && !shop_.Buys().empty() && !GameLockViews::UnlockTip::Running()) {
            road_.MetAfter = lock_->IsMeetRequirement();
            road_.Finished = true;
            Engine::Application::Quit(0);
        }
    }

private:
    RedeemRoad& road_;
    const RedeemShop& shop_;
    std::shared_ptr<const GameLock::GameLockConfigGroup> lock_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    long frames_ = 0;
    long popupFrames_ = 0;
};

void WriteSignedInPlayer(const std::filesystem::path& home, const std::string& origin) {
    WriteReturningSave();
    Storage::OrvaneStorage::Init();
    const auto exp = std::chrono::duration_cast<std::chrono::seconds>(
                         (std::chrono::system_clock::now() + std::chrono::hours(24)).time_since_epoch())
                         .count();
    const std::string access = Base64Url(R"({"alg":"none","typ":"JWT"})") + "." +
                               Base64Url(R"({"sub":"u1","exp":)" + std::to_string(exp) + "}") + ".c2ln";
    const nlohmann::json token = {{"token_type", "Bearer"}, {"expires_in", 86400}, {"access_token", access},
                                  {"scope", "openid"}, {"refresh_token", "refresh-u1"}};
    for (const char* key : {"Cirrova.Credential.CirrovaStaging", "Cirrova.Credential"})
        Storage::VexStore::SecretStore().SetString(key, token.dump());
    Storage::VexStore::Dispose();
    std::filesystem::create_directories(home / "config" / "orvane");
    std::ofstream(home / "config" / "orvane" / "config.toml")
        << "[NetworkSetting.Cirrova]\nEnabled = true\nLoopbackOverride = \"" << origin << "\"\n";
}

} // namespace

TEST(CharacterRoad, SignedInPlayerRedeemsALockedSongWithGardenItems) {
    TestSupport::CirrovaDouble service;
    RedeemShop shop(service);
    const auto home = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "redeem";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    static const TestSupport::TempFolder runtime("orv-redeem");
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("ORVANE_CONTENT_DIR", ORVANE_TEST_CONTENT_DIR, 1);
    Translation::LanguageManager::Instance().ResetForTesting();
    WriteSignedInPlayer(home, service.Origin());
    Orvane::InstallGameServices();
    RedeemRoad road;
    auto subscription = Engine::SceneManager::ActiveSceneChanged().Subscribe([&road, &shop](Engine::Scene, Engine::Scene next) {
        if (next.Name() == "Startup") {
            auto* player = Engine::GameObject::Create("[RedeemPlayer]");
            Engine::GameObject::DontDestroyOnLoad(player);
            player->AddComponent<RedeemPlayer>(road, shop);
        }
    });
    long frame = 0;
    Title::TitleServices::Current().IsClicked = [&frame] { return ++frame % 30 == 0; };
    Bootstrap::CommandLine cl;
    cl.Headless = true;
    cl.Frames = 50'000'000; // frames are not paced headless: the player's own deadline ends the run
    EXPECT_EQ(Bootstrap::RunGame(cl), 0);
    Engine::SceneManager::ActiveSceneChanged().Unsubscribe(subscription);

    ASSERT_TRUE(road.Tapped) << "the main menu was not reached";
    EXPECT_FALSE(road.MetBefore) << "the lock was open before the purchase";
    EXPECT_TRUE(road.PopupSeen) << "no payment popup";
    if (!road.Finished)
        for (const auto& request : service.Requests())
            std::cerr << "double: " << request.Method << " " << request.Path << "?" << request.RawQuery << "\n";
    ASSERT_TRUE(road.Finished) << "the redeem did not end";
    const auto buys = shop.Buys();
    ASSERT_EQ(buys.size(), 1u);
    // Four "function" items: all three of item 2, then one of item 4.
    EXPECT_EQ(buys[0].dump(),
              R"({"pack_id":5001,"require":[{"items":[{"count":3,"item_id":2},{"count":1,"item_id":4}],"tag":"function"}]})");
    EXPECT_TRUE(road.MetAfter) << "the bought song stays locked";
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


// The song list's places (as in the player roads) and the views' own.
constexpr int TidewaterX = 990, TidewaterY = 333;
constexpr int QuicksilverX = 990, QuicksilverY = 178;
constexpr int FirstTabX = 157, SecondTabX = 263, TabY = 119;
constexpr Area LockMark{337, 256, 94, 94};
constexpr Area UnlockPortrait{200, 130, 370, 500};
constexpr Area UnlockTitle{660, 300, 490, 45};
constexpr Area ConditionsTitle{520, 175, 240, 40};
constexpr Area ConditionRow{230, 250, 450, 35};
constexpr int CloseX = 640, CloseY = 640;
constexpr Area ScreenPortrait{200, 120, 320, 430};
constexpr Area SecondRow{655, 592, 70, 70};
constexpr int SecondRowX = 690, RowY = 627;
constexpr int StartX = 1147, StartY = 493;

bool MainMenuShown(const Shot& s) {
    return !s.MostlyFlat() && !SongListWithSongs(s) && s.ShareBrighterThan(MenuPlayButton, 180) > 0.006;
}
// How coloured an area is: the mean spread between a pixel's largest and smallest channel.
double Colourfulness(const Shot& s, Area area) {
    double sum = 0;
    long n = 0;
    for (int y = area.Y; y < area.Y + area.H; y += 2)
        for (int x = area.X; x < area.X + area.W; x += 2) {
            const Rgb c = s.At(x, y);
            sum += std::max({c.R, c.G, c.B}) - std::min({c.R, c.G, c.B});
            ++n;
        }
    return n ? sum / static_cast<double>(n) : 0;
}


// A save past the tutorial with Morning Bloom's Sprinkle chart completed, in the road's home;
// `more` adds to it.
void WriteUnlockSave(const PlayerRoad& road, const std::function<void(Model::PlayerFileModel&)>& more = {}) {
    TestSupport::RoadSave store(road);
    Model::PlayerFileModel save;
    save.SaveVersionCode = PlayerFile::PlayerFile::LATEST_VERSION_CODE;
    for (const char* chart : {"364be32e-f685-4efb-80b5-64281c93939d", "9b5f3e17-c2d8-4a64-8f1b-2e7d0c5a9b63"})
        save.SongRecordsV3->push_back(TestSupport::BestRecord(chart, 900000, 0.9, Model::SummaryLevel::A));
    if (more)
        more(save);
    store.Write(save);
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
        return road->ClickUntilLog(x, y, text, timeout);
    }
    std::unique_ptr<PlayerRoad> road;
};

TEST_F(CharacterXRoad, UnlockPopupConditionsAndCharacterScreen) {
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu(*road));
    TestSupport::GameProcess& game = road->Game();

    // The unlock popup: Daziv Arcadia's portrait and the title beside it; a tap closes it once the
    // portrait has taken colour.
    ASSERT_TRUE(game.WaitForLog("Character unlocked: daziv_arcadia", 10s)) << "no unlock popup";
    EXPECT_TRUE(road->WaitForScreen("unlock-popup", [](const Shot& s) {
        return Colourfulness(s, UnlockPortrait) > 40 && s.ShareBrighterThan(UnlockTitle, 200) > 0.05;
    }, 5s)) << "the popup shows no coloured portrait and title";
    // Taps while it opens are ignored: tap until it goes.
    bool closed = false;
    for (int tap = 0; tap < 5 && !closed; ++tap) {
        road->Click(640, 360);
        closed = road->WaitForScreen("after-popup", MainMenuShown, 1500ms);
    }
    ASSERT_TRUE(closed) << "taps did not close the popup";
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(game.LogHas("Character unlocked: selene")) << "a locked form was announced";

    road->Click(MenuPlayX, MenuPlayY);
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListWithSongs, 15s));
    // A locked chart: the lock over the jacket; its tap lists the unlock conditions.
    road->Click(TidewaterX, TidewaterY);
    std::this_thread::sleep_for(1500ms);
    const int openJacket = road->Screenshot("open-chart").Mean(LockMark).Brightness();
    road->Click(SecondTabX, TabY);
    EXPECT_TRUE(road->WaitForScreen("locked-chart", [openJacket](const Shot& s) {
        return s.Mean(LockMark).Brightness() < openJacket - 20 && s.ShareBrighterThan(LockMark, 200) > 0.005;
    }, 5s)) << "no lock over the jacket of the locked chart";
    ASSERT_TRUE(ClickUntilLog(JacketX, JacketY, "Unlock conditions shown: 0 of 1 met", 10s))
        << "the lock's tap did not list the conditions";
    EXPECT_TRUE(road->WaitForScreen("conditions-popup", [](const Shot& s) {
        return s.ShareBrighterThan(ConditionsTitle, 200) > 0.05 && s.ShareBrighterThan(ConditionRow, 150) > 0.02 &&
               s.Mean(SongColumn).Brightness() < 40;
    }, 5s)) << "the conditions popup is not on the screen";
    road->Click(CloseX, CloseY);
    EXPECT_TRUE(road->WaitForScreen("conditions-closed", SongListWithSongs, 5s)) << "Close left the popup";

    // A veiled song: its first start plays the reveal, which marks it revealed.
    road->Click(QuicksilverX, QuicksilverY);
    std::this_thread::sleep_for(1500ms);
    road->Click(FirstTabX, TabY);
    std::this_thread::sleep_for(1s);
    road->Screenshot("veiled-song");
    ASSERT_TRUE(ClickUntilLog(JacketX, JacketY, "Song reveal shown (0)", 10s)) << "the veiled song's start did not reveal it";
    std::this_thread::sleep_for(1s);
    road->Screenshot("song-reveal");
    ASSERT_TRUE(game.WaitForLog("Song 5f94aacc-fba5-46a9-8bd4-cbe341ef511d revealed", 5s));
    std::this_thread::sleep_for(2500ms);
    road->Screenshot("after-reveal");


    // SweetDream on; the revealed song's jacket opens the character screen, where the new character
    // can be chosen.
    ToggleModifier(*road, SweetDreamX, SweetDreamY, "modifiers");
    ASSERT_TRUE(ClickUntilLog(JacketX, JacketY, "Character screen shown", 10s)) << "no character screen";
    EXPECT_TRUE(road->WaitForScreen("character-screen", [](const Shot& s) {
        return Colourfulness(s, ScreenPortrait) > 40 && Colourfulness(s, SecondRow) > 30;
    }, 5s)) << "the character screen shows no portrait or no second character";
    road->Click(SecondRowX, RowY);
    ASSERT_TRUE(game.WaitForLog("Character chosen: daziv_arcadia", 5s));
    road->Screenshot("character-arcadia");

    // Start: offline, the droplet question first; confirming starts the play with her.
    road->Click(StartX, StartY);
    Shot box;
    ASSERT_TRUE(road->WaitForScreen("droplet-question", [](const Shot& s) { return TestSupport::FindBoxButton(s).has_value(); },
                                    10s, &box)) << "no droplet question before the play";
    const Area button = *TestSupport::FindBoxButton(box);
    road->Click(button.X + button.W / 2, button.Y + button.H / 2);
    ASSERT_TRUE(game.WaitForLog("Sweet dream with daziv_arcadia", 10s)) << "the play did not start with her";
    ASSERT_TRUE(game.WaitForLog("Scene PlayScene loaded", 30s));
    std::this_thread::sleep_for(3s);
    road->Screenshot("sweet-dream-play");
}

// A player whose last cleared sweet dream was Solara's, with maintenance entered, starts the next
// one with the default character: Solara's sunny spell joins the play, and its "ss" filter's sun
// rays shine over the play screen.
TEST_F(CharacterXRoad, SolarasSunnySpellShinesOnTheNextSweetDream) {
    setenv("XDG_CONFIG_HOME", road->ConfigHome().c_str(), 1);
    setenv("XDG_DATA_HOME", road->DataHome().c_str(), 1);
    Storage::OrvaneStorage::Init();
    Storage::StorageItems::SetCharacterOffFieldBuff(std::vector<std::string>{"solara_sunny"});
    Storage::VexStore::Dispose();
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu(*road));
    TestSupport::GameProcess& game = road->Game();
    ASSERT_TRUE(game.WaitForLog("Character unlocked: daziv_arcadia", 10s));
    bool closed = false;
    for (int tap = 0; tap < 5 && !closed; ++tap) {
        road->Click(640, 360);
        closed = road->WaitForScreen("after-popup", MainMenuShown, 1500ms);
    }
    ASSERT_TRUE(closed) << "taps did not close the unlock popup";

    road->Click(MenuPlayX, MenuPlayY);
    ASSERT_TRUE(road->WaitForScreen("song-list", SongListWithSongs, 15s));
    ToggleModifier(*road, SweetDreamX, SweetDreamY);
    road->Click(TidewaterX, TidewaterY);
    std::this_thread::sleep_for(1500ms);
    road->Click(FirstTabX, TabY);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(ClickUntilLog(JacketX, JacketY, "Character screen shown", 10s)) << "no character screen";
    std::this_thread::sleep_for(1s);
    road->Click(StartX, StartY);
    Shot box;
    ASSERT_TRUE(road->WaitForScreen("droplet-question", [](const Shot& s) { return TestSupport::FindBoxButton(s).has_value(); },
                                    10s, &box)) << "no droplet question before the play";
    const Area button = *TestSupport::FindBoxButton(box);
    road->Click(button.X + button.W / 2, button.Y + button.H / 2);
    ASSERT_TRUE(game.WaitForLog("Scene PlayScene loaded", 30s));
    // Once the play's own fade-in is over, the filter's sun rays fall from the top right corner.
    std::this_thread::sleep_for(4s);
    constexpr Area Rays{940, 130, 300, 200};
    const int rays = road->Screenshot("sunny-play").Mean(Rays).Brightness();
    // About 31 without the spell, 46 with it.
    EXPECT_GT(rays, 38) << "no sun rays over the play";
    // The spell takes its 25 HP once the song plays (the lead-in before it keeps the full 100).
    EXPECT_TRUE(game.WaitForLog("Sunny spell: HP 75", 10s)) << "the spell took no HP";
    std::this_thread::sleep_for(1500ms);
    road->Screenshot("sunny-cost");
}

// A player who has not beaten the chapter bosses plays the chapter's hint song (the song list
// opens on it, where the last visit left it) without a press: once the result screen has shown,
// the riddle of the first closed boss route covers it; a tap after its opening closes it and the
// result screen goes on, its Back leading to the menu.
constexpr const char* HintSong = "ac83d2be-051f-47ff-9e1d-0b5c380c3728";
constexpr int BackX = 86, BackY = 673;
constexpr Area RiddleText{240, 130, 800, 390};
bool ResultShown(const Shot& s) { return s.ShareNear(SummaryTab, SummaryBlue, 24) > 0.6; }
bool RiddleShown(const Shot& s) {
    return s.Mean({0, 0, 1280, 720}).Brightness() < 40 && s.ShareBrighterThan(RiddleText, 200) > 0.004 &&
           !ResultShown(s);
}

TEST_F(CharacterXRoad, TheHintSongsResultTellsTheRiddleUntilATapClosesIt) {
    WriteUnlockSave(*road, [](Model::PlayerFileModel& save) {
        save.LastSelectChapterID = "All";
        Model::ChapterSelectPreference all;
        all.ChapterID = "All";
        all.LastSelectSongID = HintSong;
        all.LastSelectDifficulty = "Sprinkle";
        save.ChapterSelectPreferences.push_back(all);
    });
    ASSERT_NO_FATAL_FAILURE(StartToMainMenu(*road));
    TestSupport::GameProcess& game = road->Game();
    ASSERT_TRUE(game.WaitForLog("Character unlocked: daziv_arcadia", 10s));
    bool closed = false;
    for (int tap = 0; tap < 5 && !closed; ++tap) {
        road->Click(640, 360);
        closed = road->WaitForScreen("after-popup", MainMenuShown, 1500ms);
    }
    ASSERT_TRUE(closed) << "taps did not close the unlock popup";
    road->Click(MenuPlayX, MenuPlayY);
    ASSERT_TRUE(road->WaitForScreen("hint-song-selected", SongListWithSongs, 15s));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(ClickUntilLog(JacketX, JacketY, "Scene PlayScene loaded", 20s)) << "the hint song did not start";

    // The song lasts 61.7 s; the result screen shows, then the riddle over it.
    // The first closed route's riddle ("unlock.condition.zidazodaveve").
    ASSERT_TRUE(game.WaitForLog("Riddle shown: Zi-da-zo-da-ve-ve", 90s)) << "no riddle after the hint song";
    EXPECT_FALSE(game.LogHas("Riddle closed"));
    Shot riddle;
    EXPECT_TRUE(road->WaitForScreen("riddle", RiddleShown, 5s, &riddle)) << "the riddle does not cover the result";
    // Once its opening is over a tap closes it and the result screen goes on.
    std::this_thread::sleep_for(1200ms);
    ASSERT_TRUE(ClickUntilLog(640, 360, "Riddle closed", 8s)) << "a tap did not close the riddle";
    EXPECT_TRUE(road->WaitForScreen("result-after-riddle", ResultShown, 5s)) << "the result screen did not come back";
    ASSERT_TRUE(ClickUntilLog(BackX, BackY, "Scene MainScene loaded", 20s)) << "the result's Back was still held";
}

} // namespace
