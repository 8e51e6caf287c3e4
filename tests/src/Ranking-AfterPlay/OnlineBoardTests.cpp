// The online leaderboards through the REST cloud client against a cpp-httplib service on
// 127.0.0.1: the request's query, the chart filter and places, the mapping of online records,
// the own entry across pages, service errors and the signed-out refusal.
#include "src/Integration/CirrovaRestClient.h"
#include "src/Ranking/AfterPlay/Leaderboard.h"
#include "src/Ranking/AfterPlay/ReplayDownload.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/Rpc/SocketsHttpHandler.h"
#include "src/Translation/LanguageManager.h"

#include "tests/engine/content/FramePump.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <filesystem>

#include <httplib.h>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace Ranking;
using nlohmann::json;

// A leaderboard service: every request is recorded; the answer comes from a function of the query.
class BoardService {
public:
    // The route is registered before the listening thread starts, and the constructor returns only
    // once the server runs, so a test can send requests straight away.
    BoardService() {
        server_.set_keep_alive_max_count(1);
        server_.Get(R"(/v1/game/charts/([^/]+)/leaderboard)", [this](const httplib::Request& q, httplib::Response& r) {
            // The lock is held while the answer function runs. That function must therefore not
            // call Answer or Requests, which take the same mutex and would deadlock.
            std::lock_guard lock(mutex_);
            json seen{{"chart", q.matches[1].str()}, {"auth", q.get_header_value("Authorization")}};
            // Query parameters are stored as strings beside chart and auth, which is why tests
            // compare the limit with "50" and not with the number 50.
            for (const auto& [name, value] : q.params) seen[name] = value;
            requests_.push_back(seen);
            const auto [status, body] = answer_(seen);
            r.status = status;
            // Successful answers come in the service's envelope.
            const json sent = status / 100 == 2 ? json{{"code", "OK"}, {"message", ""}, {"data", body}} : body;
            r.set_content(sent.dump(), "application/json");
        });
        // Binding happens before the thread is started, so the port is known and Url is valid when
        // the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping makes the listen call return, and only then can the join finish. The thread must be
    // joined before its member is destroyed, or the program terminates.
    ~BoardService() {
        server_.stop();
        thread_.join();
    }
    void Answer(std::function<std::pair<int, json>(const json&)> answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    std::vector<json> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::mutex mutex_;
    // Until a test calls Answer, every request gets status 200 with an empty object as its data.
    std::function<std::pair<int, json>(const json&)> answer_ = [](const json&) { return std::pair{200, json::object()}; };
    std::vector<json> requests_;
    int port_ = 0;
    std::thread thread_;
};

// The account name differs from the nickname on purpose, so a mapping that takes the wrong field
// shows up: "Aster" gives the username "account-Aster" and the score id "s-Aster".
json Row(const std::string& chart, const std::string& nickname, int score) {
    return {{"chart_id", chart}, {"nickname", nickname}, {"username", "account-" + nickname}, {"score", score},
            {"score_id", "s-" + nickname}, {"modifiers", json::array()}, {"played_at", "2024-03-01T08:05:09+08:00"}};
}

class OnlineBoards : public testing::Test {
protected:
    // SetUp runs after the members are built, so the service already has its port when SignIn
    // reads its address.
    void SetUp() override { SignIn("token-1"); }
    void TearDown() override { Integration::Cirrova::ResetForTesting(); }
    // Replaces the current client with one that carries the given token. An empty token leaves the
    // player signed out, which the failure test uses halfway through.
    void SignIn(const std::string& token) {
        Integration::Cirrova::ResetForTesting();
        auto rest = std::make_shared<Rpc::RestClient>(std::make_shared<Rpc::SocketsHttpHandler>(),
                                                      Rpc::RestClientOptions{service.Url(), "tests", {}});
        Integration::Cirrova::SetClient(std::make_unique<Integration::RestCirrovaClient>(rest, token), true);
        Integration::Cirrova::Init().GetResult();
    }
    // Pumps frames until the task has completed, then takes its result. A failed load is rethrown
    // from here to the calling test.
    RankRows Await(Engine::Task<RankRows> task) {
        EXPECT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
        return std::move(task).GetResult();
    }
    Engine::Testing::FramePump pump;
    BoardService service;
    LeaderboardProvider touch{std::make_shared<CirrovaLeaderboardRepository>("touch")};
};

TEST_F(OnlineBoards, FirstPageAsksTheServiceAndMapsItsRecords) {
    service.Answer([](const json&) {
        json blankReplay = Row("c1", "Aster", 990000);
        // A replay id made only of spaces counts as no replay, so InputData is expected to be
        // empty below.
        blankReplay["replay_id"] = "   ";
        blankReplay["modifiers"] = {"Mirror", "TouchMode"};
        blankReplay["score_exact_count"] = 12;
        json other = Row("c2", "Birch", 980000);
        json withReplay = Row("c1", "Cedar", 970000);
        withReplay["replay_id"] = "abc";
        // The rows sit in a "data" field of their own, and the service wraps this body in its
        // envelope, so the client finds them two levels deep.
        return std::pair{200, json{{"data", {blankReplay, other, withReplay}}}};
    });
    const auto rows = Await(touch.ResetAndLoadFirstPage("c1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Rank, 1);
    EXPECT_EQ(rows[1]->Rank, 3); // the other chart's row is dropped but keeps its place
    const auto& aster = rows[0]->ScoreModel;
    EXPECT_EQ(rows[0]->UserName, "Aster"); // the nickname, not the account name
    EXPECT_EQ(aster.Username, "Aster");
    // The modifier array is joined with commas, in the order the service sent it.
    EXPECT_EQ(aster.Modifiers, "Mirror,TouchMode");
    EXPECT_EQ(aster.InputData, "");
    EXPECT_EQ(aster.OnlineID, "s-Aster");
    EXPECT_EQ(aster.ID, 0);
    EXPECT_EQ(aster.ScoreExactCount, 12);
    // The record carries a single time, played_at, and all three time fields are filled from it.
    EXPECT_EQ(aster.PlayedAt, aster.CreatedAt);
    EXPECT_EQ(aster.PlayedAt, aster.UpdatedAt);
    // A usable replay id becomes a link, not replay data: "abc" turns into the form that the
    // replay download further down accepts.
    EXPECT_EQ(rows[1]->ScoreModel.InputData, "cirrova://replay/abc");

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["chart"], "c1");
    EXPECT_EQ(requests[0]["mode"], "touch");
    EXPECT_EQ(requests[0]["with_myself"], "true");
    EXPECT_EQ(requests[0]["limit"], "50");
    EXPECT_EQ(requests[0]["offset"], "0");
    EXPECT_EQ(requests[0]["auth"], "Bearer token-1");
}

TEST_F(OnlineBoards, OwnEntryIsAskedForUntilOneArrivesAndPagesCountOn) {
    // Three pages: a first page of 50 with me at place 0, a second of 2 with me at place 7, then empty.
    service.Answer([](const json& q) {
        const int offset = std::stoi(q["offset"].get<std::string>());
        json data = json::array();
        // Offset 0 gives p0 to p49, offset 50 gives p50 and p51, and offset 52 gives nothing,
        // which ends the list.
        const int count = offset == 0 ? 50 : offset == 50 ? 2 : 0;
        for (int i = 0; i < count; ++i) data.push_back(Row("c1", "p" + std::to_string(offset + i), 900000 - offset - i));
        // The own entry is sent on every page, whatever with_myself says, so what the provider
        // keeps depends on the ranking: 0 first, 7 afterwards.
        json me{{"score", Row("c1", "me", 123456)}, {"ranking", offset == 0 ? 0 : 7}};
        return std::pair{200, json{{"data", data}, {"me", me}}};
    });
    EXPECT_EQ(Await(touch.ResetAndLoadFirstPage("c1")).size(), 50u);
    // Place 0 means the player has no place on the board, so no own entry is kept and the next
    // page asks for it again.
    EXPECT_EQ(touch.MyselfEntry(), nullptr);
    const auto second = Await(touch.LoadMore());
    ASSERT_EQ(second.size(), 2u);
    // Places continue from the offset: the first row at offset 50 has place 51.
    EXPECT_EQ(second[0]->Rank, 51);
    ASSERT_NE(touch.MyselfEntry(), nullptr);
    EXPECT_EQ(touch.MyselfEntry()->Rank, 7);
    EXPECT_EQ(touch.MyselfEntry()->UserName, "me");
    EXPECT_FALSE(touch.IsEndOfList());
    EXPECT_TRUE(Await(touch.LoadMore()).empty());
    EXPECT_TRUE(touch.IsEndOfList());

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The second page brought a usable own entry, so only the third request stops asking for it.
    const char* myself[] = {"true", "true", "false"};
    // The offset grows by the rows received so far: 0, then 50, then 50 + 2 = 52.
    const char* offsets[] = {"0", "50", "52"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i]["with_myself"], myself[i]) << i;
        EXPECT_EQ(requests[i]["offset"], offsets[i]) << i;
    }
}

TEST_F(OnlineBoards, FailuresReachTheScreenAsRankDataException) {
    // A status outside the 2xx range is sent without the envelope, so code and message are at the
    // top level of the body.
    service.Answer([](const json&) { return std::pair{503, json{{"code", "Maintenance"}, {"message", "down for maintenance"}}}; });
    LeaderboardProvider keyboard(std::make_shared<CirrovaLeaderboardRepository>("keyboard"));
    try {
        Await(keyboard.ResetAndLoadFirstPage("c1"));
        ADD_FAILURE() << "no failure";
    } catch (const RankDataException& e) {
        // The text is put together from the code and the message in the service's body.
        EXPECT_STREQ(e.what(), "Code: Maintenance, down for maintenance");
        // The original failure stays reachable inside the exception shown to the screen.
        EXPECT_NE(e.InnerException(), nullptr);
    }
    EXPECT_EQ(service.Requests().at(0)["mode"], "keyboard");

    // Signed out: the sign-in text, and no request is sent.
    SignIn("");
    try {
        Await(touch.ResetAndLoadFirstPage("c1"));
        ADD_FAILURE() << "no failure";
    } catch (const RankDataException& e) {
        // The text is looked up rather than written out, so the check does not depend on the
        // active language.
        EXPECT_EQ(e.what(), Translation::Lang::Get("web.need.login.tip"));
    }
    // The one recorded request is the keyboard board's from the first half of the test.
    EXPECT_EQ(service.Requests().size(), 1u);
}

TEST_F(OnlineBoards, CancelledLoadStaysACancellation) {
    service.Answer([](const json&) {
        // Holding the answer back for 300 ms leaves the load pending when Cancel is called right
        // after it starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return std::pair{200, json{{"data", json::array()}}};
    });
    Engine::CancellationTokenSource source;
    auto task = touch.ResetAndLoadFirstPage("c1", source.Token());
    source.Cancel();
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    // The status is checked instead of the result: a cancellation wrapped in a RankDataException
    // would show as a fault here.
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Canceled);
}

// The replay of an online score: the service names its file, which is downloaded and kept in the
// temporary cache; without allowOnline nothing is asked.
TEST(CloudReplays, AreDownloadedThroughTheCloudClient) {
    TestSupport::TempFolder folder{"cloud-replay"};
    // Both variables point into the temporary folder before the path helper is reset. The cache
    // then starts empty, which the count of one cached file below relies on.
    TestSupport::ScopedEnv cache{"XDG_CACHE_HOME", folder / "cache"};
    TestSupport::ScopedEnv data{"XDG_DATA_HOME", folder / "data"};
    PlatformControl::PlatformPathUtil::ResetForTesting();
    Ranking::Replay::ReplayModel model;
    model.InputTraceData = {1, 2, 3};
    model.HitObjectsRecords = {4};
    Corvik::Storage::Model::ScoreModel meta;
    meta.Score = 987654;
    model.SetMeta(meta);
    // The server hands out these packed bytes, so the download has to unpack to the same model.
    const auto archive = Ranking::Replay::ReplayFiles::Pack(model);

    httplib::Server server;
    server.set_keep_alive_max_count(1);
    // The handlers count on the server's threads while the test reads the value on its own, hence
    // the atomic.
    std::atomic<int> requests{0};
    // The handler captures the port by reference because it is registered before the port is
    // known. The value is set before the listening thread starts.
    int port = 0;
    server.Get(R"(/v1/game/replays/([^/]+))", [&](const httplib::Request& q, httplib::Response& r) {
        ++requests;
        // The file address leads back to the same server, so the download itself is counted too.
        // For the id abc it ends in /files/abc.
        r.set_content(json{{"code", "OK"}, {"data", {{"file_url", "http://127.0.0.1:" + std::to_string(port) + "/files/" + q.matches[1].str()}}}}.dump(),
                      "application/json");
    });
    server.Get("/files/abc", [&](const httplib::Request&, httplib::Response& r) {
        ++requests;
        // The archive is binary, so the string is built from both iterators and a zero byte does
        // not cut it short.
        r.set_content(std::string(archive.begin(), archive.end()), "application/octet-stream");
    });
    port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto rest = std::make_shared<Rpc::RestClient>(std::make_shared<Rpc::SocketsHttpHandler>(),
                                                  Rpc::RestClientOptions{"http://127.0.0.1:" + std::to_string(port), "tests", {}});
    Integration::Cirrova::ResetForTesting();
    Integration::Cirrova::SetClient(std::make_unique<Integration::RestCirrovaClient>(rest, "tok"), true);
    Integration::Cirrova::Init().GetResult();

    Corvik::Storage::Model::ScoreModel score;
    score.InputData = "cirrova://replay/abc";
    Engine::Testing::FramePump pump;
    // The second argument is allowOnline. With false, the online link is refused and the request
    // count stays at zero.
    auto refused = Ranking::ReplayDownload::ReadReplayFile(score, false);
    ASSERT_TRUE(pump.RunUntil([&] { return refused.IsCompleted(); }));
    EXPECT_THROW(std::move(refused).GetResult(), Ranking::Replay::ReplayInvalidOperationException);
    EXPECT_EQ(requests.load(), 0);

    auto loaded = Ranking::ReplayDownload::LoadReplayFile(score, true);
    ASSERT_TRUE(pump.RunUntil([&] { return loaded.IsCompleted(); }));
    const auto replay = std::move(loaded).GetResult();
    EXPECT_EQ(replay.InputTraceData, model.InputTraceData);
    EXPECT_EQ(replay.ParseMeta().Score, 987654);
    // One request asked for the file's address and one fetched the file.
    EXPECT_EQ(requests.load(), 2);
    int cached = 0;
    // Searching backwards from position 0 can only match at the start, so this counts the names
    // that begin with "replay-".
    for (const auto& entry : std::filesystem::directory_iterator(PlatformControl::PlatformPathUtil::TemporaryCachePath()))
        cached += entry.path().filename().string().rfind("replay-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(cached, 1);

    // A link whose id could leave its path segment is refused before any request.
    score.InputData = "cirrova://replay/..%2F..%2Fadmin";
    // Percent-decoded, this id would read ../../admin and climb out of the replays path.
    auto bad = Ranking::ReplayDownload::ReadReplayFile(score, true);
    ASSERT_TRUE(pump.RunUntil([&] { return bad.IsCompleted(); }));
    EXPECT_EQ(bad.Status(), Engine::TaskStatus::Faulted);
    // The count is still 2 from the download above, so neither the service nor the file route was
    // asked.
    EXPECT_EQ(requests.load(), 2);

    // The client is dropped before the server stops, so later tests do not inherit one that points
    // at a closed port.
    Integration::Cirrova::ResetForTesting();
    PlatformControl::PlatformPathUtil::ResetForTesting();
    server.stop();
    // The handlers use the locals of this test by reference, so the server thread has to end
    // before they go out of scope.
    thread.join();
}

} // namespace
