// The garden and shop calls against the service double: the exact request of every call (method,
// path, query, body bytes), the garden records as read from the service's answers, the pot status
// from a record and an instant, and the signed inventory copy's header cases.
#include "src/Integration/CirrovaRestClient.h"
#include "src/Integration/OfflineStorage.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Rpc/HTTP.h"
#include "src/Storage/VexStore.h"

#include "tests/engine/content/FramePump.h"
#include "tests/support/CirrovaDouble.h"
#include "tests/support/GardenDouble.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace Integration;
using TestSupport::CirrovaDouble;
using TestSupport::DoubleAnswer;
using nlohmann::json;
using SysClock = std::chrono::system_clock;

// Every test starts with a scripted garden, a temporary store and a signed-in client. A test that
// needs another answer scripts the same path again over the one from SetUp.
class GardenClientTest : public testing::Test {
protected:
    void SetUp() override {
        Configurations::VexCfg::Config().NetworkSetting.OrvaneHttpClient.GeneralTimeout = Configurations::Duration(20);
        // The store is pointed at the temporary folder before a test can touch it, so no entry of
        // a real installation is read or written.
        Storage::VexStore::SetFoldersForTesting({folder.Path().string(), folder.Path().string()});
        // The double's garden: every garden resource answers with a small record.
        service.Script("GET", "/api/v1/game/garden/", DoubleAnswer::Ok(GardenStatus()));
        // Scripts name the path without its query. The item, plant and upgrade lists differ just
        // in their "type" parameter, so this one empty list answers all three.
        service.Script("GET", "/api/v1/game/garden/list", DoubleAnswer::Ok({{"list", json::object()}}));
        service.Script("POST", "/api/v1/game/garden/pot", DoubleAnswer::Ok({{"plant_id", 4}, {"count", 3}}));
        service.Script("POST", "/api/v1/game/garden/upgrade", DoubleAnswer::Ok({{"code", 0}, {"message", ""}}));
        service.Script("POST", "/api/v1/game/garden/buy", DoubleAnswer::Ok({{"code", 0}, {"message", ""}}));
        service.Script("GET", "/api/v1/game/garden/shop", DoubleAnswer::Ok({{"items", json::array()}}));
        service.Script("POST", "/api/v1/game/garden/checkout",
                       DoubleAnswer::Ok({{"droplet_gained", 12.5}, {"droplet_gained_random_coefficient", 1.1}}));
    }
    // Runs before the fixture's members are destroyed, so the store is disposed of while its
    // folder still exists.
    void TearDown() override { Storage::VexStore::Dispose(); }

    // Pots and items are objects keyed by numbers written as text, and pot "1" is left out on
    // purpose of the sequence: a reader that treated the pots as a list would get the indices
    // wrong.
    static json GardenStatus() {
        return {{"uid", "g1"},
                {"level", 2},
                {"water", 12.5},
                {"water_limit", 100},
                {"pots", {{"0", {{"index", 0}, {"level", 1}, {"plant_id", 4}}}, {"2", {{"index", 2}, {"level", 0}}}}},
                {"items", {{"7", {{"item_id", 7}, {"count", 3}}}}},
                {"user_id", "u1"}};
    }
    // Waits for the task and lets its exception pass on to the caller. A failed assertion returns
    // from here, so GetResult is not called on a task that is still pending; such an assertion
    // also requires the function to return void.
    template <typename T> void Run(Engine::Task<T> task) {
        ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
        if constexpr (std::is_void_v<T>)
            std::move(task).GetResult();
        else
            (void)std::move(task).GetResult();
    }
    // Gives the text of what the call threw, or empty text when it ended normally, so success and
    // failure can be checked by one comparison.
    std::string Failure(std::function<void()> call) {
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    // Declared first and so destroyed last, after the members that come below it.
    TestSupport::TempFolder folder{"garden-client"};
    Engine::Testing::FramePump pump;
    CirrovaDouble service;
    std::shared_ptr<Rpc::RestClient> rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
    // Its initialiser uses the REST client and the double's address, so it has to stay declared
    // below both.
    RestCirrovaClient client{rest, service.ApiBase(), "tok-1"};
};

// The pot calls share one path and one HTTP method; the action in the body tells them apart:
// "patch" waters, "post" plants, "get" harvests and "delete" removes. Upgrades work the same way
// with "garden" or "pot" as the type, and the garden's own upgrade sends index 0.
TEST_F(GardenClientTest, EveryCallSendsItsExactRequest) {
    // One tag with two items, written as pairs of item id and count: two of item 7 and one of item
    // 9.
    const std::vector<GameGardenRequireReq> payment{{"seed", {{7, 2}, {9, 1}}}};
    // The same payment as JSON, spliced into the bodies below. Bodies are compared as text, so the
    // order of tag, items, item_id and count matters. A call without payment still sends an empty
    // list under "require".
    const std::string paid = R"([{"tag":"seed","items":[{"item_id":7,"count":2},{"item_id":9,"count":1}]}])";
    struct Case {
        const char* name;
        // Calls run to completion inside the function, so the lambdas may capture the payment and
        // the fixture by reference or pointer.
        std::function<void(RestCirrovaClient&)> call;
        const char* method;
        const char* path;
        const char* query;
        std::string body;
    } cases[] = {
        {"water info", [this](RestCirrovaClient& c) { Run(c.GetGardenWaterInfo({})); }, "GET", "/api/v1/game/garden/",
         "type=base", ""},
        {"pots", [this](RestCirrovaClient& c) { Run(c.GetGardenPots({})); }, "GET", "/api/v1/game/garden/", "type=pot", ""},
        {"inventory", [this](RestCirrovaClient& c) { Run(c.GetPlayerInventory({})); }, "GET", "/api/v1/game/garden/",
         "type=item", ""},
        {"item list", [this](RestCirrovaClient& c) { Run(c.GetGardenItems()); }, "GET", "/api/v1/game/garden/list",
         "type=item", ""},
        {"plant list", [this](RestCirrovaClient& c) { Run(c.GetGardenPlants()); }, "GET", "/api/v1/game/garden/list",
         "type=plant", ""},
        {"upgrade list", [this](RestCirrovaClient& c) { Run(c.GetGardenUpgradeList()); }, "GET",
         "/api/v1/game/garden/list", "type=upgrade", ""},
        {"water pot 3", [this](RestCirrovaClient& c) { Run(c.PostGardenPotWatering(3)); }, "POST",
         "/api/v1/game/garden/pot", "", R"({"index":3,"action":"patch","plant_id":0,"require":[]})"},
        {"plant with payment", [&](RestCirrovaClient& c) { Run(c.PostGardenPotPlanting(1, 4, payment)); }, "POST",
         "/api/v1/game/garden/pot", "", R"({"index":1,"action":"post","plant_id":4,"require":)" + paid + "}"},
        {"harvest", [this](RestCirrovaClient& c) { Run(c.PostGardenPotHarvest(0)); }, "POST", "/api/v1/game/garden/pot",
         "", R"({"index":0,"action":"get","plant_id":0,"require":[]})"},
        {"remove", [this](RestCirrovaClient& c) { Run(c.PostGardenPotRemove(5)); }, "POST", "/api/v1/game/garden/pot", "",
         R"({"index":5,"action":"delete","plant_id":0,"require":[]})"},
        {"garden level", [&](RestCirrovaClient& c) { Run(c.PostGardenLevelUpgrade(payment)); }, "POST",
         "/api/v1/game/garden/upgrade", "", R"({"type":"garden","index":0,"require":)" + paid + "}"},
        {"activate pot 2", [&](RestCirrovaClient& c) { Run(c.PostGardenPotActivate(2, payment)); }, "POST",
         "/api/v1/game/garden/upgrade", "", R"({"type":"pot","index":2,"require":)" + paid + "}"},
        {"buy", [&](RestCirrovaClient& c) { Run(c.PostGardenBuy(11, payment)); }, "POST", "/api/v1/game/garden/buy", "",
         R"({"pack_id":11,"require":)" + paid + "}"},
        {"buy without payment", [this](RestCirrovaClient& c) { Run(c.PostGardenBuy(12, {})); }, "POST",
         "/api/v1/game/garden/buy", "", R"({"pack_id":12,"require":[]})"},
        {"shop", [this](RestCirrovaClient& c) { Run(c.GetRedeemList()); }, "GET", "/api/v1/game/garden/shop", "", ""},
        {"droplets", [this](RestCirrovaClient& c) { Run(c.PostDropletSummary({}, "s-9")); }, "POST",
         "/api/v1/game/garden/checkout", "", R"({"score_id":"s-9"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up in the double, and the count of one below needs a fresh start for each
        // case.
        service.ClearRequests();
        // A refused call throws out of Run and fails the test here, before the request is
        // compared.
        c.call(client);
        const auto requests = service.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Method, c.method);
        EXPECT_EQ(requests[0].Path, c.path);
        EXPECT_EQ(requests[0].RawQuery, c.query);
        EXPECT_EQ(requests[0].Body, c.body);
        EXPECT_EQ(requests[0].Header("authorization"), "Bearer tok-1");
    }
}

// Watering, planting and removing use nothing of the answer: an envelope whose data is null (or
// missing) is their success; the harvest needs its data and says so.
TEST_F(GardenClientTest, AnswerlessPotCallsTakeAnEnvelopeWithoutData) {
    // The first answer carries "data" as null and the second has no such member; a reader may
    // treat these differently, so both go through all four calls. Empty text from Failure means
    // the call succeeded.
    for (const DoubleAnswer& answer : {DoubleAnswer::Ok(nullptr), DoubleAnswer::Envelope("OK", "")}) {
        service.Script("POST", "/api/v1/game/garden/pot", answer);
        EXPECT_EQ(Failure([&] { Run(client.PostGardenPotWatering(1)); }), "");
        EXPECT_EQ(Failure([&] { Run(client.PostGardenPotPlanting(1, 4, {})); }), "");
        EXPECT_EQ(Failure([&] { Run(client.PostGardenPotRemove(1)); }), "");
        EXPECT_EQ(Failure([&] { Run(client.PostGardenPotHarvest(1)); }), "The service's answer holds no data.");
    }
}

TEST_F(GardenClientTest, GardenRecordsReadAsTheServiceSendsThem) {
    Engine::Task<GameGarden> status = client.GetGardenPots({});
    ASSERT_TRUE(pump.RunUntil([&] { return status.IsCompleted(); }));
    const GameGarden garden = std::move(status).GetResult();
    // The size is checked before at() is used below. The JSON keys "0" and "2" become numeric
    // keys, and the gap between them stays.
    ASSERT_EQ(garden.Pots.size(), 2u);
    EXPECT_EQ(garden.Pots.count(0), 1u);
    EXPECT_EQ(garden.Pots.count(2), 1u);
    EXPECT_EQ(garden.Pots.at(0).PlantId, 4u);
    EXPECT_EQ(garden.Items.at(7).Count, 3u);
    EXPECT_DOUBLE_EQ(garden.Water, 12.5);

    service.Script("POST", "/api/v1/game/garden/pot", DoubleAnswer::Ok({{"plant_id", 4}, {"count", 3}}));
    Engine::Task<GameGardenPotResp> harvest = client.PostGardenPotHarvest(0);
    ASSERT_TRUE(pump.RunUntil([&] { return harvest.IsCompleted(); }));
    const GameGardenPotResp gained = std::move(harvest).GetResult();
    EXPECT_EQ(gained.PlantId, 4u);
    EXPECT_EQ(gained.Count, 3u);

    // The shop's price is "requirement"; a pack sending "require" has no price.
    const auto shop = json::parse(R"({"items":[{"id":3,"name":"a","requirement":[{"tag":"seed","count":2}],
        "goods":[{"item_id":1,"count":1}]},{"id":4,"require":[{"tag":"seed","count":2}]}]})")
                          .get<GameGardenShopListResp>();
    // Stops the test before the two packs are indexed. The second pack sends neither name nor
    // goods, so the read also shows that missing members are tolerated.
    ASSERT_EQ(shop.Items.size(), 2u);
    EXPECT_EQ(shop.Items[0].Requirement.size(), 1u);
    EXPECT_EQ(shop.Items[0].Goods, (std::vector<GameGardenItemJson>{{1, 1}}));
    EXPECT_TRUE(shop.Items[1].Requirement.empty());

    const auto upgrades = json::parse(R"({"list":{"5":{"id":5,"category":"pot","unlock_index":3,
        "require":[{"tag":"leaf","count":4}]}}})")
                              .get<GameGardenItemList<GameGardenUpgrade>>();
    ASSERT_EQ(upgrades.List.count(5), 1u);
    EXPECT_EQ(upgrades.List.at(5).UnlockIndex, 3u);
    // The upgrade sends no "gift" at all, which must read as an empty list and not as an error.
    EXPECT_TRUE(upgrades.List.at(5).Gift.empty());
}

// A single wrong value must raise an error instead of leaving a garden with a default or wrapped
// number in it. The cases are a negative level, water as text, a negative plant id, a pot key that
// is no number, and a count of 4294967296, one more than an unsigned 32-bit number can hold.
TEST_F(GardenClientTest, BadMembersFailTheWholeRead) {
    const char* bad[] = {
        R"({"level":-1})",
        R"({"water":"12"})",
        R"({"pots":{"0":{"index":0,"level":1,"plant_id":-4}}})",
        R"({"pots":{"x":{"index":0}}})",
        R"({"items":{"1":{"item_id":1,"count":4294967296}}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The kind of exception is left open, as the bad values can fail at different points of
        // the read.
        EXPECT_ANY_THROW((void)json::parse(text).get<GameGarden>());
    }
}

// The table fixes the order of the checks: level 0 is locked whatever else is set, then plant 0 is
// empty, then harvest goes before water, and a pot with neither due is Default.
TEST_F(GardenClientTest, PotStatusFollowsLevelPlantAndDates) {
    // The parser returns an optional, and it is dereferenced unchecked because the literal is
    // known to be well formed.
    const SysClock::time_point now = *OfflineStorage::ParseDate("2026-03-01T12:00:00+00:00");
    const std::string past = "2026-03-01T11:00:00+00:00", future = "2026-03-01T13:00:00+00:00";
    // 20:00 at +08:00 is 12:00 at +00:00, the same instant as "now". The case using it shows that
    // offsets are applied and that a date equal to the instant counts as reached.
    const std::string atNow = "2026-03-01T20:00:00+08:00";
    struct Case {
        const char* name;
        // The values run index, level, plant id, three dates and a closing number. In these cases
        // the second date decides the harvest and the third the watering: past, future, past gives
        // Water.
        GameGardenPotJson pot;
        PotStatus expected;
    } cases[] = {
        {"locked with a plant and passed dates", {0, 0, 4, past, past, past, 0}, PotStatus::Locked},
        {"empty", {0, 1, 0, "", past, past, 0}, PotStatus::Empty},
        {"both passed: harvest, not water", {0, 1, 4, past, past, past, 0}, PotStatus::Harvest},
        {"gain reached at this very instant", {0, 1, 4, past, atNow, future, 0}, PotStatus::Harvest},
        {"needs water", {0, 1, 4, past, future, past, 0}, PotStatus::Water},
        {"growing", {0, 1, 4, past, future, future, 0}, PotStatus::Default},
        {"unreadable dates count as not reached", {0, 1, 4, "", "soon", "later", 0}, PotStatus::Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pot.StatusAt(now), c.expected);
    }
}

// The copy is stored when a signature is present and no error is flagged. A missing signature, or
// an error flag in whatever letter case, still returns the items but stores nothing, while an
// empty signature fails the call itself.
TEST_F(GardenClientTest, InventorySignatureHeadersDecideWhetherTheCopyIsStored) {
    // Built from the store's prefix and the client's key, so the test can read the raw entry
    // without going through OfflineStorage.
    const std::string key = std::string(OfflineStorage::Prefix) + RestCirrovaClient::InventoryStorageKey;
    // The ring holds no keys, and the storing tested here does not need one.
    client.SetOfflineStorage(std::make_shared<OfflineStorage>(Storage::VexStore::SecretStore(), PGP::KeyRing{}));
    // Kept as text, because the stored payload is later compared with exactly these bytes. A
    // payload written anew from the parsed record would not have to match.
    const std::string body = DoubleAnswer::Ok(GardenStatus()).Body;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string failure; // empty: items returned
        bool stored;
    } cases[] = {
        {"no signature header", {}, "", false},
        {"signature error in capitals", {{"X-Cirrova-Signature-Error", "TRUE"}, {"X-Cirrova-Signature", "c2ln"}}, "", false},
        {"empty signature", {{"X-Cirrova-Signature", ""}}, "Signature is null", false},
        {"signed answer", {{"X-Cirrova-Signature", "c2ln"}}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the entry first, so what one case stored cannot pass for the result of the next.
        Storage::VexStore::SecretStore().SetString(key, "");
        DoubleAnswer answer = DoubleAnswer::Raw(200, body, "application/json");
        answer.Headers = c.headers;
        service.Script("GET", "/api/v1/game/garden/", answer);
        Engine::Task<GameGarden> task = client.GetPlayerInventory({});
        ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
        // Lives outside the lambda so that the record can be examined afterwards. It stays empty
        // when GetResult throws.
        std::optional<GameGarden> garden;
        const std::string failure = Failure([&] { garden = std::move(task).GetResult(); });
        EXPECT_EQ(failure, c.failure);
        if (c.failure.empty()) {
            ASSERT_TRUE(garden);
            EXPECT_EQ(garden->Items.at(7).Count, 3u);
        }
        // The fallback is empty text, so a missing entry and one cleared above look alike: both
        // mean nothing was stored.
        const std::string stored = Storage::VexStore::SecretStore().GetString(key, "");
        EXPECT_EQ(!stored.empty(), c.stored);
        if (c.stored) {
            const json entry = json::parse(stored);
            EXPECT_EQ(OfflineStorage::Base64Decode(entry.at("payload").get<std::string>()), body);
            // The header's "c2ln" is Base64 for "sig", so the entry must decode to those three
            // letters.
            EXPECT_EQ(OfflineStorage::Base64Decode(entry.at("signature").get<std::string>()), "sig");
        }
    }
}

// The general time-out is 20 s and the answer takes 6 s, so an end between 4.9 s and 5.9 s can
// come from neither. It has to be the call's own limit, which shows as a cancellation although no
// token was passed.
TEST_F(GardenClientTest, GardenCallsEndThemselvesAfterFiveSeconds) {
    DoubleAnswer slow = DoubleAnswer::Ok({{"list", json::object()}});
    slow.After(std::chrono::seconds(6));
    service.Script("GET", "/api/v1/game/garden/list", slow);
    const auto start = std::chrono::steady_clock::now();
    Engine::Task<GameGardenItemList<GameGardenPlant>> task = client.GetGardenPlants();
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    // Taken before the result is read, so the time covers just the wait for the task.
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_THROW((void)std::move(task).GetResult(), Engine::OperationCanceledException);
    EXPECT_GE(took, std::chrono::milliseconds(4900));
    EXPECT_LT(took, std::chrono::milliseconds(5900));
}

} // namespace

namespace {

// The double's whole garden read through the client: lists, pots with their statuses, the shop.
TEST_F(GardenClientTest, TheDoublesGardenReadsWhole) {
    // The two dates lie one hour before and one hour after the instant used below, so the pots'
    // statuses do not depend on when the test runs. This replaces the small records scripted in
    // SetUp.
    TestSupport::GardenDoubleData::Script(service, "2026-03-01T11:00:00+00:00", "2026-03-01T13:00:00+00:00");
    const SysClock::time_point now = *OfflineStorage::ParseDate("2026-03-01T12:00:00+00:00");
    // All five calls are started before the pump runs, so they are under way together and one wait
    // covers them. This also checks that answers are not mixed up between calls in flight.
    auto items = client.GetGardenItems();
    auto plants = client.GetGardenPlants();
    auto upgrades = client.GetGardenUpgradeList();
    auto shop = client.GetRedeemList();
    auto pots = client.GetGardenPots({});
    ASSERT_TRUE(pump.RunUntil([&] {
        return items.IsCompleted() && plants.IsCompleted() && upgrades.IsCompleted() && shop.IsCompleted() &&
               pots.IsCompleted();
    }));
    EXPECT_EQ(std::move(items).GetResult().List.size(), 11u);
    // Kept in a variable because it is examined twice, and GetResult consumes the task.
    const auto plantList = std::move(plants).GetResult();
    ASSERT_EQ(plantList.List.size(), 6u);
    EXPECT_EQ(plantList.List.at(6).Require.front().Count, 6u);
    EXPECT_EQ(std::move(upgrades).GetResult().List.at(1).Gift.front().ItemId, 9u);
    EXPECT_EQ(std::move(shop).GetResult().Items.size(), 2u);
    const GameGarden garden = std::move(pots).GetResult();
    // The position in the array is the pot's number, so the order matters. Together the five pots
    // show each status once.
    const PotStatus expected[] = {PotStatus::Default, PotStatus::Water, PotStatus::Harvest, PotStatus::Empty,
                                  PotStatus::Locked};
    ASSERT_EQ(garden.Pots.size(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(garden.Pots.at(i).StatusAt(now), expected[i]) << i;
}

} // namespace
