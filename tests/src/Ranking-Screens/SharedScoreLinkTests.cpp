// An opened score link through the main scene's link handler, with the cloud client speaking to a
// cpp-httplib service on 127.0.0.1: the fetched score on the ranking screen at rank 1, the error
// box for a failed fetch or a score without a chart, and the sign-in refusal of the offline client.
#include "RankingViewSupport.h"

#include "src/DeepLink/DeepLinkHandlerManager.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/Ranking/Screens/SharedScoreLink.h"
#include "src/Rpc/SocketsHttpHandler.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace Ranking;
using namespace RankingViewTests;
using nlohmann::json;

// A score service: records each asked path and its authorisation; answers with a fixed status and body.
class ScoreService {
public:
    ScoreService() {
        // Closes each connection after one answer, so that no worker is left waiting on an idle
        // connection when the server is stopped.
        server_.set_keep_alive_max_count(1);
        // Runs on a worker thread of the server, hence the lock around everything shared with the
        // test. The pattern takes slashes too, so an id that contains them still reaches this
        // handler and is recorded.
        server_.Get(R"(/v1/game/scores/(.+))", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lock(mutex_);
            paths_.push_back(q.target); // as sent, not decoded
            auth_ = q.get_header_value("Authorization");
            r.status = status_;
            r.set_content(body_.dump(), "application/json");
        });
        // Binding happens before the thread starts, so port_ is set once and Url() can read it
        // without the lock. The system picks a free port, which keeps parallel runs from
        // colliding.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, which lets join finish. Without the join, destroying
    // the running thread object would end the process.
    ~ScoreService() {
        server_.stop();
        thread_.join();
    }
    // Holds for all requests that follow until the next call, so it has to be set before the link
    // is followed.
    void Answer(int status, json body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    // Returns a copy made under the lock, so the caller can look at it while the worker adds more.
    std::vector<std::string> Paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    std::string Auth() {
        std::lock_guard lock(mutex_);
        return auth_;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::mutex mutex_;
    // Until Answer is called, the service replies with status 200 and an empty object.
    int status_ = 200;
    json body_ = json::object();
    std::vector<std::string> paths_;
    std::string auth_;
    int port_ = 0;
    std::thread thread_;
};

// The data part of a service answer. An empty chart id gives the score without a chart that the
// error cases use.
json Score(const std::string& chart) {
    return {{"chart_id", chart},   {"nickname", "Friend"},         {"username", "account-friend"},
            {"score", 990000},     {"score_id", "s-42"},           {"grade", "SS"},
            {"modifiers", json::array()}, {"played_at", "2024-03-01T08:05:09+08:00"}};
}

class SharedScoreLinks : public testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        InstallContent();
        // The services and the link seams are global, so both are copied before the test changes
        // them and put back in TearDown.
        saved_ = RankingServices::Current();
        savedSeams_ = DeepLink::MainSceneDLHandler::Seams();
        DeepLink::MainSceneDLHandler::Seams() = {};
        // Collects the boxes instead of showing them. The callback holds this, so it must not
        // outlive the fixture; restoring saved_ in TearDown removes it.
        RankingServices::Current().ShowMessage = [this](const std::string& title, const std::string& content) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << "boxes are shown on the main thread";
            boxes.emplace_back(title, content);
        };
        // Comes last, when the seams are already empty and the message recorder is in place.
        SharedScoreLink::Install();
    }
    void TearDown() override {
        RankingServices::Current() = saved_;
        DeepLink::MainSceneDLHandler::Seams() = savedSeams_;
        Integration::Cirrova::ResetForTesting();
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        // The static pointer would otherwise carry over, and later tests expect it to be null
        // until a link opens the screen.
        RankingView::Instance = nullptr;
        Translation::LanguageManager::Instance().ResetForTesting();
    }
    // Puts a client that talks to the local service in place of the offline one. A test has to
    // call it before Follow if it wants a fetch; the last test leaves it out on purpose.
    void SignIn() {
        auto rest = std::make_shared<Rpc::RestClient>(std::make_shared<Rpc::SocketsHttpHandler>(),
                                                      Rpc::RestClientOptions{service.Url(), "tests", {}});
        Integration::Cirrova::SetClient(std::make_unique<Integration::RestCirrovaClient>(rest, "token-1"), true);
        Integration::Cirrova::Init().GetResult();
    }
    // Calls the handler directly with a score-share action, so the parsing of a link's text plays
    // no part here.
    static void Follow(const std::string& scoreId) {
        DeepLink::MainSceneDLHandler().OnDeepLinkTrigger(
            DeepLink::MainSceneLinkAction{DeepLink::MainSceneLinkAction::ActionType::ScoreShare, scoreId});
    }
    // Frames with a little real time between them, for the service's worker, until done holds.
    static bool Await(const std::function<bool()>& done) {
        // Gives up after 1000 rounds, at least two seconds of real time. Frames alone would not
        // do, since they advance only the virtual clock and the service answers on a real thread.
        for (int i = 0; i < 1000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more, so a condition met by the very last frame still counts.
        return done();
    }

    ScoreFolder scores;
    // Being a member, the service is new for each test, with its own port and an empty list of
    // paths.
    ScoreService service;
    std::vector<std::pair<std::string, std::string>> boxes;
    // Taken while the fixture is built, on the thread that also runs the test body, so ShowMessage
    // can compare against it.
    const std::thread::id mainThread = std::this_thread::get_id();
    RankingServices saved_;
    DeepLink::MainSceneLinkSeams savedSeams_;
};

TEST_F(SharedScoreLinks, FetchedScoreOpensTheRankingScreenAtRankOne) {
    scores.AddPlays(Chart, 3); // local plays of the chart must not show on the shared board
    SignIn();
    service.Answer(200, json{{"code", "OK"}, {"data", Score(Chart)}});
    Follow("s-42");
    // The order of the conditions matters: Instance is null until the screen opens, and the first
    // entry is read only once the screen has stopped switching.
    ASSERT_TRUE(Await([] { return RankingView::Instance && !RankingView::Instance->Switching() &&
                                  RankingView::Instance->First().ScoreModel(); }));
    RankingView* view = RankingView::Instance;
    EXPECT_EQ(view->OpeningChart(), Chart);
    EXPECT_FALSE(view->Reusable());
    // The name comes from the "nickname" field, not from "username", which is "account-friend".
    EXPECT_EQ(view->First().UserName(), "Friend");
    EXPECT_EQ(view->Detail().Rank, 1);
    Frame(20);
    EXPECT_TRUE(view->NoMoreRecord->ActiveSelf()) << "the board holds the one score only";
    EXPECT_TRUE(boxes.empty());
    // Comparing the whole list also proves that the score was asked for exactly once.
    EXPECT_EQ(service.Paths(), std::vector<std::string>{"/v1/game/scores/s-42"});
    EXPECT_EQ(service.Auth(), "Bearer token-1");
}

TEST_F(SharedScoreLinks, UnusableAnswersShowTheErrorBoxAndOpenNothing) {
    // Each row gives the link's id, the service's answer, the path expected on the wire and the
    // error text. The last body has no "code", so its text keeps an empty place: "Code: , no such
    // score".
    const struct {
        const char* name;
        std::string scoreId;
        int status;
        json body;
        std::string path;
        std::string error;
    } cases[] = {
        {"service error", "s-404", 404, json{{"code", "NotFound"}, {"message", "score not found"}},
         "/v1/game/scores/s-404", "Code: NotFound, score not found"},
        {"no chart", "s-7", 200, json{{"code", "OK"}, {"data", Score("")}}, "/v1/game/scores/s-7", "Unknown error"},
        {"id kept in its segment", "../users/me", 404, json{{"message", "no such score"}},
         "/v1/game/scores/..%2Fusers%2Fme", "Code: , no such score"},
    };
    SignIn();
    // Counts over all rows because the service keeps its paths between them. Each link must add
    // exactly one request, so a silent retry would fail the size check.
    std::size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the wait below would end at once on the box of the row before.
        boxes.clear();
        service.Answer(c.status, c.body);
        Follow(c.scoreId);
        ASSERT_TRUE(Await([&] { return !boxes.empty(); }));
        EXPECT_EQ(boxes[0].first, Translation::Lang::Get("nouns.general.info"));
        EXPECT_EQ(boxes[0].second, Translation::Lang::Get("web.common.error.tip", "error", c.error));
        // The equality above would also hold if the translated text left out its error argument,
        // as both sides would lack it. This check proves that the error is really in the box.
        EXPECT_NE(boxes[0].second.find(c.error), std::string::npos) << boxes[0].second;
        EXPECT_EQ(RankingView::Instance, nullptr);
        const auto paths = service.Paths();
        ASSERT_EQ(paths.size(), ++asked);
        EXPECT_EQ(paths.back(), c.path);
    }
}

TEST_F(SharedScoreLinks, OfflineClientAsksForSignInAndFetchesNothing) {
    Follow("s-42");
    // A fixed number of frames, since there is no event to wait for when nothing is expected to
    // happen.
    Frame(30);
    EXPECT_TRUE(service.Paths().empty());
    EXPECT_TRUE(boxes.empty()) << "the sign-in tip, not the error box";
    EXPECT_EQ(RankingView::Instance, nullptr);
}

} // namespace
