// The wire records' reading rules (null numbers, flags and dates refused, 32-bit ranges checked,
// null texts and lists absent), and the calls that replaced the offline answers: the debug-log
// upload to the records endpoint, the cloud Reality from the cloud save's description, the
// catalogues and the player's items.
#include "src/Integration/CirrovaGardenModels.h"
#include "src/Integration/CirrovaModels.h"
#include "src/Integration/CirrovaRecords.h"
#include "src/Integration/CirrovaRestClient.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Rpc/HTTP.h"

#include "tests/engine/content/FramePump.h"
#include "tests/support/CirrovaDouble.h"
#include "tests/support/SignedInClient.h"

#include <atomic>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace Integration;
using TestSupport::CirrovaDouble;
using TestSupport::DoubleAnswer;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// What reading a text raised: "ok", "null or type" (std::invalid_argument or the JSON reader's
// type error), "range" (std::out_of_range).
template <typename T> std::string ReadOutcome(const std::string& text) {
    try {
        (void)json::parse(text).get<T>();
        return "ok";
    } catch (const std::out_of_range&) {
        return "range";
    } catch (const json::out_of_range&) {
        return "range";
    } catch (const std::invalid_argument&) {
        return "null or type";
    } catch (const json::type_error&) {
        return "null or type";
    }
}

TEST(CirrovaWireReadTest, NullValuesAndOutOfRangeNumbersAreReadErrors) {
    struct Case {
        const char* name;
        std::function<std::string()> read;
        std::string expected;
    };
    const auto score = [](const std::string& members) {
        return [members] { return ReadOutcome<ScoreResponseModel>("{" + members + "}"); };
    };
    const auto board = [](const std::string& members) {
        return [members] { return ReadOutcome<LeaderBoardInfoResp>("{" + members + "}"); };
    };
    const Case cases[] = {
        {"a full row", score(R"("score":1005000,"score_accuracy":0.9875,"played_at":"2025-01-02T03:04:05+08:00")"), "ok"},
        {"int32 at its bounds", score(R"("score":2147483647,"score_miss_count":-2147483648)"), "ok"},
        {"int32 one above", score(R"("score":2147483648)"), "range"},
        {"int32 one below", score(R"("score_miss_count":-2147483649)"), "range"},
        {"int32 with a fraction", score(R"("score":1.5)"), "null or type"},
        {"int32 as text", score(R"("score":"1005000")"), "null or type"},
        {"null int32", score(R"("score":null)"), "null or type"},
        {"null double", score(R"("score_accuracy":null)"), "null or type"},
        {"null date", score(R"("played_at":null)"), "null or type"},
        {"null text and list are absent", score(R"("nickname":null,"modifiers":null,"replay_id":null)"), "ok"},
        {"own row null", board(R"("data":[],"me":null)"), "ok"},
        {"own ranking null", board(R"("data":[],"me":{"score":{},"ranking":null})"), "null or type"},
        {"plain result code null", [] { return ReadOutcome<CommonResult>(R"({"code":null,"message":"x"})"); },
         "null or type"},
        {"save info date null", [] { return ReadOutcome<GetSaveInfoResponse>(R"({"meta":"{}","updated_at":null})"); },
         "null or type"},
        {"catalogue id at uint32 max", [] { return ReadOutcome<GameGardenItem>(R"({"id":4294967295})"); }, "ok"},
        {"catalogue id one above uint32", [] { return ReadOutcome<GameGardenItem>(R"({"id":4294967296})"); }, "range"},
        {"catalogue id negative", [] { return ReadOutcome<GameGardenItem>(R"({"id":-1})"); }, "range"},
        {"catalogue id null is skipped", [] { return ReadOutcome<GameGardenItem>(R"({"id":null})"); }, "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.name;

    // What the reads give: null texts and lists absent, a missing extra_info the empty text.
    const auto row = json::parse(R"({"nickname":null,"modifiers":null,"score":7})").get<ScoreResponseModel>();
    EXPECT_EQ(row.Nickname, "");
    EXPECT_TRUE(row.Modifiers.empty());
    EXPECT_EQ(row.ExtraInfo, "");
    EXPECT_EQ(row.Score, 7);
    EXPECT_FALSE(json::parse(R"({"data":[],"me":{"score":{},"ranking":0}})").get<LeaderBoardInfoResp>().IsMyselfEntryExist());
}

class CirrovaServiceCallTest : public testing::Test {
protected:
    void SetUp() override {
        Configurations::VexCfg::Config().NetworkSetting.OrvaneHttpClient.GeneralTimeout = Configurations::Duration(20);
    }
    template <typename T> T Await(Engine::Task<T> task) {
        const auto end = Clock::now() + std::chrono::seconds(15);
        while (!task.IsCompleted() && Clock::now() < end) {
            pump.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(task.IsCompleted());
        return std::move(task).GetResult();
    }
    Engine::Testing::FramePump pump;
    CirrovaDouble service;
    std::shared_ptr<Rpc::RestClient> rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
};

TEST_F(CirrovaServiceCallTest, LogRecordsArePostedToTheRecordsEndpointAndEveryOutcomeIsNamed) {
    const std::string path = "/api/records/road%2F1/123/0f8fad5b-d9cb-469f-a165-70867728950e";
    service.Script("POST", path, DoubleAnswer::Ok(nullptr));
    service.Script("POST", "/api/records/big/1/g", DoubleAnswer::Error(413, "TooLarge", "too large"));

    const auto sent = Await(PostLogRecord(*rest, service.Origin(), path, "line one\nline two\n"));
    EXPECT_EQ(sent.StatusCode, 200);
    EXPECT_EQ(sent.StatusName, "OK");
    ASSERT_EQ(service.RequestCount(), 1u);
    const auto request = service.Requests().front();
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Path, path);
    EXPECT_EQ(request.Body, "line one\nline two\n");
    EXPECT_FALSE(request.HasHeader("authorization"));

    const auto refused = Await(PostLogRecord(*rest, service.Origin(), "/api/records/big/1/g", "x"));
    EXPECT_EQ(refused.StatusCode, 413);
    EXPECT_EQ(refused.StatusName, "RequestEntityTooLarge");

    const std::string origin = service.Origin();
    service.Stop();
    const auto gone = Await(PostLogRecord(*rest, origin, path, "x"));
    EXPECT_EQ(gone.StatusCode, 0);
    EXPECT_EQ(gone.StatusName, "ConnectionFailed");
    EXPECT_FALSE(gone.StatusText.empty());
}

TEST_F(CirrovaServiceCallTest, CloudRealityComesFromTheCloudSavesDescription) {
    RestCirrovaClient client(rest, service.ApiBase(), "tok-1");
    struct Case {
        const char* name;
        DoubleAnswer answer;
        std::optional<double> reality; // none: the call fails
        std::string code;
    };
    const Case cases[] = {
        {"a description with its Reality",
         DoubleAnswer::Ok({{"meta", R"({"m_count":1,"reality_value":12.345})"}, {"updated_at", "2025-04-01T20:15:30+08:00"}}),
         12.345, ""},
        {"no cloud save", DoubleAnswer::Error(404, "GameSaveEmptyError", "none"), std::nullopt, "GameSaveEmptyError"},
        {"a description without a Reality", DoubleAnswer::Ok({{"meta", R"({"m_count":1})"}}), std::nullopt, "OK"},
        {"a description that is no JSON", DoubleAnswer::Ok({{"meta", "not json"}}), std::nullopt, "OK"},
    };
    for (const auto& c : cases) {
        service.Script("GET", "/api/v1/game/save/info", c.answer);
        Engine::Task<double> task = client.GetPlayerReality({});
        const auto end = Clock::now() + std::chrono::seconds(15);
        while (!task.IsCompleted() && Clock::now() < end) pump.Frame();
        try {
            const double value = std::move(task).GetResult();
            ASSERT_TRUE(c.reality.has_value()) << c.name;
            EXPECT_DOUBLE_EQ(value, *c.reality) << c.name;
        } catch (const CirrovaException& e) {
            EXPECT_FALSE(c.reality.has_value()) << c.name << ": " << e.what();
            EXPECT_EQ(e.Code(), c.code) << c.name;
        }
    }
}

TEST_F(CirrovaServiceCallTest, CataloguesAndThePlayersItemsComeFromTheService) {
    RestCirrovaClient client(rest, service.ApiBase(), "tok-1");
    service.Script("GET", "/api/v1/game/garden/list", [](const TestSupport::DoubleRequest& request) {
        const bool plants = !request.Query.empty() && request.Query.front().second == "plant";
        return DoubleAnswer::Ok({{"list", plants ? json{{"7", {{"id", 7}, {"name", "Fern"}}}}
                                                 : json{{"3", {{"id", 3}, {"name", "Watering can"}}},
                                                        {"12", {{"id", 12}, {"name", "Seed"}}}}}});
    });
    service.Script("GET", "/api/v1/game/garden/",
                   DoubleAnswer::Ok({{"uid", "u1"},
                                     {"items", {{"3", {{"item_id", 3}, {"count", 2}}}, {"12", {{"item_id", 12}, {"count", 0}}}}}}));

    const GardenItemList items = Await(client.GetGardenItemList());
    ASSERT_EQ(items.List.size(), 2u);
    EXPECT_EQ(items.List.at(3).Name, "Watering can");
    EXPECT_EQ(items.List.at(12).Name, "Seed");
    const GardenItemList plants = Await(client.GetGardenPlantList());
    ASSERT_EQ(plants.List.size(), 1u);
    EXPECT_EQ(plants.List.at(7).Name, "Fern");
    // Only what the player holds: an item with count 0 is not owned.
    EXPECT_EQ(Await(client.FetchUserItems({})), std::vector<std::uint32_t>{3});

    // Without the service and without a stored copy, the failure reaches the caller.
    service.Stop();
    Engine::Task<std::vector<std::uint32_t>> offline = client.FetchUserItems({});
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (!offline.IsCompleted() && Clock::now() < end) pump.Frame();
    EXPECT_THROW((void)std::move(offline).GetResult(), std::exception);
}

// Regaining the focus wakes the session daemon from a worker; losing it does nothing, and without a
// service nothing is woken.
TEST(CirrovaSessionGuardTest, FocusGainedWakesTheSessionDaemon) {
    struct CountingClient : TestSupport::SignedInClient {
        std::atomic<int>* wakes;
        explicit CountingClient(std::atomic<int>* w) : wakes(w) {}
        void EmitRefreshSession() override { ++*wakes; }
    };
    Engine::Testing::FramePump pump;
    std::atomic<int> wakes{0};
    Cirrova::ResetForTesting();
    Cirrova::SetClient(std::make_unique<CountingClient>(&wakes), false);
    CirrovaSessionGuard::OnFocus(true);
    Cirrova::SetClient(std::make_unique<CountingClient>(&wakes), true);
    CirrovaSessionGuard::OnFocus(false);
    for (int i = 0; i < 3; ++i) CirrovaSessionGuard::OnFocus(true);
    EXPECT_TRUE(pump.RunUntil([&] { return wakes.load() >= 3; }));
    for (int i = 0; i < 20; ++i) pump.Frame();
    EXPECT_EQ(wakes.load(), 3);
    Cirrova::ResetForTesting();
}

} // namespace
