// The garden road: a returning player who signed in to the online service before (its sign-in is
// in the secret store, the service is our double on 127.0.0.1) opens the garden from the main
// menu, waters a thirsty pot (a droplet is spent), harvests a ripe one (the obtained items show),
// plants a seed paid with items, activates the locked pot with a payment, looks into the bag,
// raises the garden level (its gifts show), and then a refused planting shows the error box,
// whose confirmation leads back to the main menu. After a sweet-dream play whose score the
// service took, the result screen shows the droplets the service granted; and a chart whose plays
// are redeemed starts once the player has paid a play with garden items. In a development build,
// the developer menu's item check opens the item popups in turn.
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "tests/support/CirrovaDouble.h"
#include "tests/support/GardenDouble.h"
#include "tests/support/PlayerRoad.h"
#include "tests/support/RoadSave.h"
#include "tests/support/RoadScreens.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;


// The garden screen is laid out on 1920 × 1080 and shown at 1280 × 720: a point (x, y) of the
// layout (origin at the centre, y up) is at 640 + x × 2/3, 360 − y × 2/3 on the screen.
struct At {
    int X, Y;
};
constexpr At Layout(int x, int y) { return {640 + x * 2 / 3, 360 - y * 2 / 3}; }
constexpr At MenuGarden{1131, 656};
// The marker on the Garden button's top right corner, in the water badge's blue.
constexpr Area MenuGardenMarker{1212, 624, 30, 26};
constexpr TestSupport::Rgb MarkerBlue{64, 140, 242};
constexpr At Pots[] = {Layout(-830, 190), Layout(-500, 190), Layout(-170, 190), Layout(-665, -170),
                       Layout(-335, -170)};
constexpr At PotAction = Layout(560, -250);
constexpr At PotRemove = Layout(410, -350);
constexpr At FirstPlant = Layout(-470, 220);
constexpr At PayAuto = Layout(-560, -360);
constexpr At PaySubmit = Layout(560, -360);
constexpr At ObtainedConfirm = Layout(0, -210);
constexpr At BagButton = Layout(480, 490);
constexpr At BagClose = Layout(0, -390);
// The bag's fifth cell (dew, the item form of plant 5) and the description box's tip row.
constexpr At BagDew = Layout(367, 250);
constexpr At BagLeaf = Layout(-612, 250);
constexpr At DescriptionTip = Layout(140, -150);
constexpr Area DescriptionPanel{290, 230, 700, 250};
constexpr At RewardButton = Layout(690, 490);
constexpr At FirstLevelUnlock = Layout(590, 240);
// The pot detail panel and the middle of a popup.
constexpr Area DetailPanel{806, 120, 414, 500};
constexpr Area PopupMiddle{300, 200, 680, 320};
constexpr Area PopupLowerBand{200, 470, 880, 90};

// The popups and the panel are pale green-white over the garden.
bool Pale(const Shot& s, Area area) {
    return s.Share(area, [](TestSupport::Rgb c) { return c.R > 200 && c.G > 200 && c.B > 190; }) > 0.5;
}
bool PopupShown(const Shot& s) { return Pale(s, PopupMiddle) || Pale(s, PopupLowerBand); }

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
    if (bits > -6) out.push_back(table[((value << 8) >> (bits + 8)) & 0x3F]);
    return out;
}

class GardenRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        road = std::make_unique<PlayerRoad>("garden");
        if (!road->Ready()) GTEST_SKIP() << road->SkipReason();
        garden = std::make_unique<TestSupport::LiveGardenDouble>(service);
        WriteSignedInPlayer();
    }
    void TearDown() override {
        if (road && HasFailure()) {
            road->ReportFailure();
            for (const auto& request : service.Requests())
                std::cerr << "double: " << request.Method << " " << request.Path << "?" << request.RawQuery << "\n";
        }
        road.reset();
    }

    // The save of a player past the tutorial, the sign-in of an earlier visit, and the
    // configuration that points the game at the double.
    void WriteSignedInPlayer() {
        const TestSupport::RoadSave store(*road);
        Model::PlayerFileModel save;
        save.SaveVersionCode = PlayerFile::PlayerFile::LATEST_VERSION_CODE;
        save.SongRecordsV3->push_back(
            TestSupport::BestRecord("364be32e-f685-4efb-80b5-64281c93939d", 900000, 0.9, Model::SummaryLevel::A));
        store.Write(save);
        const auto exp = std::chrono::duration_cast<std::chrono::seconds>(
                             (std::chrono::system_clock::now() + std::chrono::hours(24)).time_since_epoch())
                             .count();
        const std::string access = Base64Url(R"({"alg":"none","typ":"JWT"})") + "." +
                                   Base64Url(R"({"sub":"u1","exp":)" + std::to_string(exp) + "}") + ".c2ln";
        const nlohmann::json token = {{"token_type", "Bearer"}, {"expires_in", 86400}, {"access_token", access},
                                      {"scope", "openid"}, {"refresh_token", "refresh-u1"}};
        for (const char* key : {"Cirrova.Credential.CirrovaStaging", "Cirrova.Credential"})
            Storage::VexStore::SecretStore().SetString(key, token.dump());
        std::filesystem::create_directories(road->ConfigFile().parent_path());
        std::ofstream(road->ConfigFile()) << "[NetworkSetting.Cirrova]\nEnabled = true\nLoopbackOverride = \""
                                          << service.Origin() << "\"\n";
    }

    void Click(At at) { road->Click(at.X, at.Y); }
    bool ClickUntilLog(At at, const std::string& text, std::chrono::milliseconds timeout) {
        return road->ClickUntilLog(at.X, at.Y, text, timeout);
    }
    // A pot's detail panel, then its action.
    void OperatePot(int index) {
        Click(Pots[index]);
        ASSERT_TRUE(road->WaitForScreen(fmt("pot-detail-", index), [](const Shot& s) { return Pale(s, DetailPanel); }, 5s))
            << "no detail panel for pot " << index;
        Click(PotAction);
    }
    // The payment popup filled automatically and submitted.
    void PayAutomatically(const std::string& shot) {
        ASSERT_TRUE(road->WaitForScreen(shot, PopupShown, 5s))
            << "no payment popup";
        std::this_thread::sleep_for(500ms); // the player's items are listed
        Click(PayAuto);
        std::this_thread::sleep_for(200ms);
        road->Screenshot(shot + "-filled");
        Click(PaySubmit);
    }
    static std::string fmt(const char* name, int index) { return name + std::to_string(index); }
    // From the start to the main menu.
    void StartAndOpenTitle();

    TestSupport::CirrovaDouble service;
    std::unique_ptr<TestSupport::LiveGardenDouble> garden;
    std::unique_ptr<PlayerRoad> road;
};

void GardenRoadTest::StartAndOpenTitle() { ASSERT_NO_FATAL_FAILURE(StartToMainMenu(*road)); }

TEST_F(GardenRoadTest, PlantWaterHarvestActivateLevelUpAndAFailure) {
    StartAndOpenTitle();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(road->WaitForScreen("menu-with-marker", [](const Shot& s) {
        return s.ShareNear(MenuGardenMarker, MarkerBlue, 30) > 0.2;
    }, 8s)) << "no marker on the Garden button while pots need the player";
    ASSERT_TRUE(ClickUntilLog(MenuGarden, "Scene Garden loaded", 20s)) << "the menu's Garden button led nowhere";
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] level 1, 42.50/100.00 droplets, 5 pots", 15s))
        << "the garden did not load from the service";
    std::this_thread::sleep_for(1500ms); // every pot has drawn its status
    road->Screenshot("garden");

    // Water the thirsty pot: one droplet is spent.
    OperatePot(1);
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] watered pot 1", 30s));
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] level 1, 41.50/100.00 droplets", 30s)) << "no droplet spent";
    EXPECT_DOUBLE_EQ(garden->Garden()["water"].get<double>(), 41.5);

    // Harvest the ripe pot: plant 3 gives 6 petals (a base of 3, shown as a boost).
    OperatePot(2);
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] harvested 6 of item 3 from pot 2", 30s));
    ASSERT_TRUE(road->WaitForScreen("items-obtained", PopupShown, 5s));
    Click(ObtainedConfirm);
    EXPECT_EQ(garden->Garden()["items"]["3"]["count"].get<int>(), 4 + 6);

    // Plant the first seed in the empty pot, paid with a stem.
    OperatePot(3);
    ASSERT_TRUE(road->WaitForScreen("plant-picker", PopupShown, 5s));
    Click(FirstPlant);
    PayAutomatically("payment-plant");
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] planted plant1 in pot 3", 30s)) << "the planting was not sent";
    {
        const auto posts = garden->Posts();
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.back().dump(),
                  R"({"action":"post","index":3,"plant_id":1,"require":[{"items":[{"count":1,"item_id":1}],"tag":"stem"}]})");
    }

    // Activate the locked pot with two units of extracts.
    std::this_thread::sleep_for(500ms);
    OperatePot(4);
    PayAutomatically("payment-activate");
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] activated pot 4", 30s)) << "the activation was not sent";
    EXPECT_EQ(garden->Garden()["pots"]["4"]["level"].get<int>(), 1);

    // The bag.
    std::this_thread::sleep_for(500ms);
    Click(BagButton);
    ASSERT_TRUE(road->WaitForScreen("bag", PopupShown, 5s)) << "no bag";
    std::this_thread::sleep_for(500ms);
    road->Screenshot("bag-listed");
    Click(BagClose);

    // The reward page: raise the garden to level 2 and receive its gifts.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(ClickUntilLog(RewardButton, "[Garden] reward page at level 2", 5s)) << "no reward page";
    std::this_thread::sleep_for(800ms);
    road->Screenshot("rewards");
    Click(FirstLevelUnlock);
    PayAutomatically("payment-level");
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] level up to 2", 30s)) << "the level-up was not sent";
    ASSERT_TRUE(road->WaitForScreen("level-gifts", PopupShown, 5s));
    EXPECT_EQ(garden->Garden()["level"].get<int>(), 2);
    Click(ObtainedConfirm);

    // Back on the garden page, the growing plant of the first pot is removed after a confirmation.
    std::this_thread::sleep_for(500ms);
    Click(RewardButton);
    std::this_thread::sleep_for(900ms);
    Click(Pots[0]);
    ASSERT_TRUE(road->WaitForScreen("pot-detail-growing", [](const Shot& s) { return Pale(s, DetailPanel); }, 5s));
    Click(PotRemove);
    {
        std::optional<Area> confirm;
        ASSERT_TRUE(road->WaitForScreen("remove-question", [&confirm](const Shot& s) {
            confirm = TestSupport::FindBoxButton(s);
            return confirm.has_value();
        }, 5s)) << "no question before the removal";
        road->Click(confirm->X + confirm->W / 2, confirm->Y + confirm->H / 2);
    }
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] removed the plant of pot 0", 30s)) << "the removal was not sent";
    EXPECT_EQ(garden->Garden()["pots"]["0"]["plant_id"].get<int>(), 0);

    // A planting the service refuses: the error box, then the menu.
    std::this_thread::sleep_for(800ms);
    garden->FailNextPotAction();
    OperatePot(4);
    ASSERT_TRUE(road->WaitForScreen("plant-picker-again", PopupShown, 5s));
    Click(FirstPlant);
    PayAutomatically("payment-refused");
    std::optional<Area> button;
    ASSERT_TRUE(road->WaitForScreen("error-box", [&button](const Shot& s) {
        button = TestSupport::FindBoxButton(s);
        return button.has_value();
    }, 10s)) << "no error box after the refused planting";
    road->Click(button->X + button->W / 2, button->Y + button->H / 2);
    ASSERT_TRUE(road->Game().WaitForLog("Scene MainScene loaded", 15s)) << "the error box did not lead to the menu";
}

// The bag describes an owned item; the item form of a plant above the garden's level carries the
// tip of the level that unlocks it, and the tip leads to that level's gifts.
TEST_F(GardenRoadTest, TheBagDescribesAnItemWhoseTipLeadsToItsLevelsGifts) {
    StartAndOpenTitle();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickUntilLog(MenuGarden, "Scene Garden loaded", 20s)) << "the menu's Garden button led nowhere";
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] level 1, 42.50/100.00 droplets, 5 pots", 15s));
    std::this_thread::sleep_for(1000ms);
    Click(BagButton);
    ASSERT_TRUE(road->WaitForScreen("tip-bag", PopupShown, 5s)) << "no bag";
    std::this_thread::sleep_for(500ms);
    Click(BagDew);
    ASSERT_TRUE(road->WaitForScreen("tip-description", [](const Shot& s) {
        // The box's dark panel over the pale bag.
        return s.Share(DescriptionPanel, [](TestSupport::Rgb c) { return c.R < 90 && c.G < 90 && c.B < 110; }) > 0.5;
    }, 5s)) << "a tap on a bag cell showed no description";
    std::this_thread::sleep_for(700ms); // the box has slid in
    road->Screenshot("tip-description-shown");
    Click(DescriptionTip);
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] reward page at level 3", 30s)) << "the tip did not lead to the gifts";
    std::this_thread::sleep_for(900ms);
    road->Screenshot("tip-rewards");
    EXPECT_FALSE(PopupShown(road->Screenshot("tip-rewards-clear"))) << "the bag stayed open over the gifts";

    // Leaf's plant is unlocked: from the reward page its tip returns to the garden and plants it in
    // the free pot (the picker opens on it; the payment follows).
    Click(BagButton);
    ASSERT_TRUE(road->WaitForScreen("tip-bag-again", PopupShown, 5s)) << "no bag over the gifts";
    std::this_thread::sleep_for(500ms);
    Click(BagLeaf);
    std::this_thread::sleep_for(700ms);
    road->Screenshot("tip-leaf-description");
    Click(DescriptionTip);
    ASSERT_TRUE(road->WaitForScreen("tip-plant-picker", PopupShown, 6s)) << "the tip did not open the plant picker";
    std::this_thread::sleep_for(300ms);
    Click(FirstPlant);
    PayAutomatically("tip-payment");
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] planted plant1 in pot 3", 30s)) << "the tip's planting was not sent";
}

// A sweet-dream play of the shortest chart, with no key pressed: the play ends, its score is
// uploaded, the service checks it out for droplets, and the result screen's droplet panel shows
// what the service granted: the droplets gained, the balance after them, its random factor.
// Tales of Misery, the shortest song (its charts last about 62 s).
constexpr int ShortSongX = 990, ShortSongY = 410;
constexpr int FirstTabX = 157, TabY = 119;
constexpr int StartX = 1147, StartY = 493;
// The droplet panel: pale, with the gained droplets in blue on its left.
constexpr Area DropletPanel{250, 150, 780, 420};
constexpr Area GainedFigure{290, 350, 260, 60};
constexpr TestSupport::Rgb GainedBlue{38, 115, 217};
constexpr At DropletConfirm{640, 567};


TEST_F(GardenRoadTest, ASweetDreamPlayShowsTheDropletsTheServiceGranted) {
    std::mutex uploadsMutex;
    std::vector<nlohmann::json> uploads;
    service.Script("POST", "/api/v1/game/score", [&](const TestSupport::DoubleRequest& request) {
        std::lock_guard lock(uploadsMutex);
        uploads.push_back(nlohmann::json::parse(request.Body, nullptr, false));
        return TestSupport::DoubleAnswer::Ok({{"id", "sweet-score-" + std::to_string(uploads.size())}});
    });
    service.Script("POST", "/api/v1/game/telemetry/device_info", TestSupport::DoubleAnswer::Ok(nullptr));
    StartAndOpenTitle();
    if (HasFatalFailure()) return;
    bool songList = false;
    for (int attempt = 0; attempt < 5 && !songList; ++attempt) {
        road->Click(MenuPlayX, MenuPlayY);
        songList = road->WaitForScreen("sweet-song-list", SongListWithSongs, 4s);
    }
    ASSERT_TRUE(songList) << "Play did not open a song list";

    // SweetDream on through the modifier panel.
    ToggleModifier(*road, SweetDreamX, SweetDreamY, "sweet-modifiers");

    road->Click(ShortSongX, ShortSongY);
    std::this_thread::sleep_for(1500ms);
    road->Click(FirstTabX, TabY);
    std::this_thread::sleep_for(1s);
    road->Screenshot("sweet-song");
    ASSERT_TRUE(ClickUntilLog({JacketX, JacketY}, "Character screen shown", 10s)) << "no character screen";
    std::this_thread::sleep_for(1500ms); // signed in, the screen has the garden's droplets before a start
    ASSERT_TRUE(ClickUntilLog({StartX, StartY}, "Scene PlayScene loaded", 20s)) << "Start did not start the play";
    EXPECT_TRUE(road->Game().LogHas("Sweet dream with")) << "the play runs without the mode";

    // No key pressed: the play ends, and its score goes to the service.
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] droplet panel:", 120s)) << "no droplet panel after the play";
    {
        std::lock_guard lock(uploadsMutex);
        ASSERT_EQ(uploads.size(), 1u) << "the play was not uploaded once";
    }
    const auto checkouts = garden->Checkouts();
    ASSERT_EQ(checkouts.size(), 1u) << "the score was not checked out once";
    EXPECT_EQ(checkouts[0].dump(), R"({"score_id":"sweet-score-1"})");
    ASSERT_TRUE(road->WaitForScreen("droplet-panel", [](const Shot& s) {
        return Pale(s, DropletPanel) && s.ShareNear(GainedFigure, GainedBlue, 40) > 0.02;
    }, 5s)) << "the droplet panel is not on the screen";
    std::this_thread::sleep_for(1s); // every factor line has faded in
    road->Screenshot("droplet-panel-shown");

    // The panel's figures are the service's: 1.25 gained on 42.50, its random factor 1.1.
    const std::string log = road->Game().Log();
    const auto at = log.find("[Garden] droplet panel:");
    const std::string panel = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(panel.find("1.25 gained, 43.75/100.00"), std::string::npos) << panel;
    EXPECT_NE(panel.find("+10.00 %"), std::string::npos) << panel;
    EXPECT_DOUBLE_EQ(garden->Garden()["water"].get<double>(), 42.5 + TestSupport::LiveGardenDouble::CheckoutGained);

    // Its confirmation closes it over the result screen.
    Click(DropletConfirm);
    EXPECT_TRUE(road->WaitForScreen("droplet-panel-closed", [](const Shot& s) { return !Pale(s, DropletPanel); }, 5s))
        << "the panel's confirmation did not close it";
}

// Innocent White's Sprinkle chart is played by redeeming a play: the account has plays left, the
// player says yes, pays the shop's pack with garden items, the purchase is posted, and the play
// starts.
constexpr int PlayOnceSongX = 990, PlayOnceSongY = 630;

TEST_F(GardenRoadTest, APaidPlayIsRedeemedWithGardenItemsAndStarts) {
    service.Script("GET", "/api/v1/user", TestSupport::DoubleAnswer::Ok(
        {{"uid", "u1"}, {"zone", "road"}, {"nickname", "Dew Keeper"}, {"username", "dewkeeper"}, {"avatar", ""},
         {"replay_visibility", "public"},
         {"stamina", {{"bias_echo", {{"current", 3}, {"max", 5}, {"full_recover_at", "2026-12-30T08:00:00+00:00"}}}}}}));
    service.Script("GET", "/api/v1/game/garden/shop", TestSupport::DoubleAnswer::Ok(
        {{"items", {{{"id", 7001}, {"name", "redeem.play_once"}, {"description", ""}, {"icon", "play"},
                     {"requirement", {{{"tag", "stem"}, {"count", 2}}}}, {"goods", nlohmann::json::array()}}}}}));
    std::mutex buysMutex;
    std::vector<nlohmann::json> buys;
    service.Script("POST", "/api/v1/game/garden/buy", [&](const TestSupport::DoubleRequest& request) {
        std::lock_guard lock(buysMutex);
        buys.push_back(nlohmann::json::parse(request.Body, nullptr, false));
        return TestSupport::DoubleAnswer::Ok({{"code", 0}, {"message", ""}});
    });
    StartAndOpenTitle();
    if (HasFatalFailure()) return;
    bool songList = false;
    for (int attempt = 0; attempt < 5 && !songList; ++attempt) {
        road->Click(MenuPlayX, MenuPlayY);
        songList = road->WaitForScreen("once-song-list", SongListWithSongs, 4s);
    }
    ASSERT_TRUE(songList) << "Play did not open a song list";
    road->Click(PlayOnceSongX, PlayOnceSongY);
    std::this_thread::sleep_for(1500ms);
    road->Click(FirstTabX, TabY);
    std::this_thread::sleep_for(1s);
    road->Screenshot("once-song");

    // The start asks first: the plays left, and when they renew.
    Click({JacketX, JacketY});
    Shot question;
    ASSERT_TRUE(road->WaitForScreen("once-question", [](const Shot& s) { return TestSupport::FindBoxButton(s).has_value(); },
                                    10s, &question)) << "no question before the redeem";
    const Area yes = *TestSupport::FindBoxButton(question);
    road->Click(yes.X + yes.W / 2, yes.Y + yes.H / 2);
    PayAutomatically("once-payment");
    ASSERT_TRUE(road->Game().WaitForLog("[Garden] play-count redeem of pack 7001 bought", 20s)) << "the redeem was not bought";
    ASSERT_TRUE(road->Game().WaitForLog("Scene PlayScene loaded", 30s)) << "the redeemed play did not start";
    {
        std::lock_guard lock(buysMutex);
        ASSERT_EQ(buys.size(), 1u);
        EXPECT_EQ(buys[0].dump(), R"({"pack_id":7001,"require":[{"items":[{"count":2,"item_id":1}],"tag":"stem"}]})");
    }
    std::this_thread::sleep_for(2s);
    road->Screenshot("once-play");
}

// A development build (its content's version says so) opens the developer menu on F10; its item
// check shows the obtained items, then the simple requirement that can be met, then the one that
// cannot, whose cancel is told in a box.
constexpr int DeveloperMenuX = 640, ItemCheckY = 605;
constexpr At SimpleConfirm = Layout(220, -190);
constexpr At SimpleCancel = Layout(-220, -190);

TEST_F(GardenRoadTest, TheDeveloperMenusItemCheckOpensTheItemPopupsInTurn) {
    ASSERT_NO_FATAL_FAILURE(UseDeveloperContent(*road, ORVANE_CONTENT_FOR_ROADS));

    StartAndOpenTitle();
    if (HasFatalFailure()) return;
    road->Key(XK_F10);
    ASSERT_TRUE(road->Game().WaitForLog("Scene DeveloperMenu loaded", 15s)) << "F10 opened no developer menu";
    std::this_thread::sleep_for(800ms);
    road->Screenshot("developer-menu");
    ASSERT_TRUE(road->ClickUntilLog(DeveloperMenuX, ItemCheckY, "Scene ItemTestScene loaded", 10s)) << "no item check";
    ASSERT_TRUE(road->WaitForScreen("item-check-obtained", PopupShown, 15s)) << "no obtained items";
    std::this_thread::sleep_for(500ms);
    road->Screenshot("item-check-obtained-shown");
    Click(ObtainedConfirm);
    std::this_thread::sleep_for(1s); // the first requirement has opened
    road->Screenshot("item-check-first");
    ASSERT_TRUE(ClickUntilLog(SimpleConfirm, "[Garden] item test: first answer true", 5s)) << "the first requirement took no yes";
    std::this_thread::sleep_for(1s);
    road->Screenshot("item-check-second");
    Click(SimpleConfirm); // refused: 500 needed, 233 held
    std::this_thread::sleep_for(300ms);
    Click(SimpleCancel);
    Shot box;
    ASSERT_TRUE(road->WaitForScreen("item-check-answer", [](const Shot& s) { return TestSupport::FindBoxButton(s).has_value(); },
                                    5s, &box)) << "the second answer was not told";
    EXPECT_TRUE(road->Game().LogHas("[Garden] item test: second answer false")) << "the short requirement was confirmed";
    road->Screenshot("item-check-answer-shown");
}

} // namespace
