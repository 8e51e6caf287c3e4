// The sign-in callback server as the service's completion page (and anything else on the machine)
// reaches it: what each request is answered, when the sign-in is handed a result, and that the
// server goes away after one accepted result or Stop.
#include "src/HTTPServer/HTTPRouter.h"
#include "src/HTTPServer/HTTPServer.h"
#include "src/HTTPServer/OrvaneAccountCommandHandler.h"
#include "src/Util/SystemUtils.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace {

using namespace HTTPServer;

// Runs real servers on local ports and talks to them with an HTTP client. In the sign-in tests a
// handler sits between the server and two callbacks: one is asked whether a state is pending, the
// other receives the accepted command. The callbacks' counter and list show how far a request got,
// beyond the status it was answered with. A state starts with the server's port and "~", and the
// handler checks this form before it asks the first callback. The last two tests put a plain
// router behind the server instead and look at ports, stopping and error answers.
constexpr const char* Origin = "https://cirrova.example";

class SignInServer : public ::testing::Test {
protected:
    void SetUp() override {
        // The port goes to both the handler and the server: the handler compares it with the start
        // of each state, the server listens on it.
        auto handler = std::make_shared<OrvaneAccountCommandHandler>(
            port_, OrvaneAccountCommandHandler::SignIn{
                       [this](const std::string& state) {
                           // Counts every question, including those answered with no, so a test
                           // can tell a request refused earlier from one refused by the sign-in.
                           ++pendingChecks_;
                           return state == PendingState();
                       },
                       [this](const OrvaneOidcPkceAuhtorizationCallbackCommand& command) {
                           // Code and state are joined into one string, so a single comparison
                           // covers both.
                           received_.push_back(command.Code + "|" + command.State);
                       }});
        server_ = std::make_unique<HTTPServer::HTTPServer>(port_, handler, HTTPServerOptions{Origin});
        server_->Start();
    }

    // Every character of the sign-in's state set.
    std::string PendingState() const { return std::to_string(port_) + "~Abc123_-.xyzXYZ0123456789abcdefg"; }
    // Builds a well-formed callback body in which only the state varies, so a refusal can be put
    // down to the state or to the headers around it.
    std::string Callback(const std::string& state) const {
        return nlohmann::json{{"type", "OIDCPKCEAuthorizationCallback"}, {"code", "the-code"}, {"state", state}}.dump();
    }
    // Gives a new client on each call, with no connection carried over from an earlier request,
    // and gives up connecting after two seconds.
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_connection_timeout(2, 0);
        return client;
    }

    // Chosen once per test, before SetUp runs; the handler, the server, the states and the clients
    // all use this one value.
    std::int32_t port_ = Util::NetworkUtils::GetAvailablePort();
    std::unique_ptr<HTTPServer::HTTPServer> server_;
    std::atomic<int> pendingChecks_{0};
    std::vector<std::string> received_;
};

// An empty origin means that no Origin header is sent, which is different from sending an empty
// one.
struct Case {
    const char* name;
    const char* method;
    const char* contentType;
    std::string origin;
    std::string body;
    int status;
};

TEST_F(SignInServer, RequestsThatAreNoAcceptedResultGetTheirAnswerAndReachNoSignIn) {
    const std::string wrongPort = "1~Abc123";
    // Most rows spoil one thing in an otherwise acceptable request, so the status names the check
    // that refused it. The oversized body is 64 × 1024 + 1 = 65537 bytes, one more than 64 KiB.
    const Case cases[] = {
        {"get", "GET", "", "", "", 405},
        {"plain text", "POST", "text/plain", "", Callback(PendingState()), 422},
        {"json with a charset", "POST", "application/json; charset=utf-8", "", Callback(PendingState()), 422},
        {"another command", "POST", "application/json", "", R"({"type":"Other"})", 422},
        {"json null", "POST", "application/json", "", "null", 422},
        {"an array", "POST", "application/json", "", "[1]", 422},
        {"malformed json", "POST", "application/json", "", "{", 400},
        {"another origin", "POST", "application/json", "https://evil.example", Callback(PendingState()), 403},
        {"oversized body", "POST", "application/json", "", std::string(64 * 1024 + 1, ' '), 413},
        {"state of another port", "POST", "application/json", "", Callback(wrongPort), 400},
        {"state with a quote", "POST", "application/json", "", Callback(std::to_string(port_) + "~a'b"), 400},
        {"state not issued", "POST", "application/json", "", Callback(std::to_string(port_) + "~unknown"), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = Client();
        httplib::Headers headers;
        if (!c.origin.empty())
            headers.emplace("Origin", c.origin);
        httplib::Result result = std::string(c.method) == "GET"
                                     ? client.Get("/", headers)
                                     : client.Post("/", headers, c.body, c.contentType);
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, c.status);
        // Parsing with exceptions off turns a body that is not JSON into a discarded value, for
        // which contains is false, so the check fails with the body shown instead of throwing.
        EXPECT_TRUE(nlohmann::json::parse(result->body, nullptr, false).contains("error")) << result->body;
        EXPECT_FALSE(result->has_header("Access-Control-Allow-Origin"));
    }
    EXPECT_TRUE(received_.empty());
    // Only the well-formed, unknown state reached the sign-in's store.
    EXPECT_EQ(pendingChecks_, 1);
    // Refused requests must not use up the server: it still waits for the real result.
    EXPECT_TRUE(server_->Listening());
}

TEST_F(SignInServer, APreflightGetsCrossOriginHeadersOnlyForTheServicesOrigin) {
    auto client = Client();
    // The path plays no part in a preflight; only the origin decides.
    auto ours = client.Options("/any/path", {{"Origin", Origin}});
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->status, 200);
    EXPECT_EQ(ours->get_header_value("Access-Control-Allow-Origin"), Origin);
    EXPECT_EQ(ours->get_header_value("Access-Control-Allow-Headers"), "Content-Type, Accept");
    EXPECT_EQ(ours->get_header_value("Access-Control-Allow-Methods"), "GET, POST");
    // The value is in seconds: 1728000 / 86400 = 20 days.
    EXPECT_EQ(ours->get_header_value("Access-Control-Max-Age"), "1728000");
    // A page on this same machine is still another origin, so it is refused like a remote one.
    auto theirs = client.Options("/", {{"Origin", "http://127.0.0.1:8080"}});
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->status, 403);
    EXPECT_FALSE(theirs->has_header("Access-Control-Allow-Origin"));
    EXPECT_EQ(pendingChecks_, 0);
}

TEST_F(SignInServer, ThePendingResultIsHandedOverOnceAndTheServerThenStops) {
    // Guards the log text, because messages may arrive from the server's thread while the test
    // runs.
    std::mutex logMutex;
    std::string log;
    const auto subscription = Engine::Log::MessageReceived().Subscribe(
        [&](const std::string& message, const std::string&, Engine::LogType) {
            std::lock_guard lock(logMutex);
            log += message + "\n";
        });
    auto client = Client();
    auto accepted = client.Post("/", {{"Origin", Origin}}, Callback(PendingState()), "application/json");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(accepted->body, "");
    EXPECT_EQ(accepted->get_header_value("Access-Control-Allow-Origin"), Origin);
    // Read after the answer has arrived, so the command must have been handed over before the
    // server replied.
    ASSERT_EQ(received_, std::vector<std::string>{"the-code|" + PendingState()});

    // The server stops only after it has answered, so the test polls for up to 100 × 10 ms = 1 s
    // instead of expecting it at once.
    for (int i = 0; i < 100 && server_->Listening(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(server_->Listening());
    auto again = Client().Post("/", Callback(PendingState()), "application/json");
    // The status in the message is read only when the check fails, that is, when there is an
    // answer to read it from.
    EXPECT_FALSE(again) << "a second result was answered with " << again->status;
    // Stopping a server that has already stopped by itself must do no harm. The subscription ends
    // next, and only then is the log read without the lock.
    server_->Stop();
    Engine::Log::MessageReceived().Unsubscribe(subscription);
    EXPECT_NE(log.find("HTTPServer stopped"), std::string::npos) << log;
    // The log shows the request, never the code or the state it carried.
    EXPECT_EQ(log.find("the-code"), std::string::npos) << log;
    // The second attempt must not have reached the sign-in either.
    EXPECT_EQ(received_.size(), 1u);
}

TEST(HTTPServerTest, TwoServersTakeTwoFreePortsAndStopRefusesConnections) {
    auto router = std::make_shared<HTTPRouter>();
    HTTPServer::HTTPServer first(router), second(router);
    // The ports are compared before either server starts, so each must have its own from
    // construction on.
    EXPECT_NE(first.Port(), second.Port());
    EXPECT_EQ(first.Url(), "http://127.0.0.1:" + std::to_string(first.Port()) + "/");
    first.Start();
    httplib::Client client("127.0.0.1", first.Port());
    // Any HTTP answer counts here, even an error status from a router without routes; only a
    // failed connection makes the result false.
    ASSERT_TRUE(client.Get("/"));
    first.Stop();
    // A second Stop must be harmless.
    first.Stop();
    EXPECT_FALSE(client.Get("/"));
}

TEST(HTTPServerTest, TheRouterAnswersUnknownPathsWith404AndAFailingRouteWithJson500) {
    auto router = std::make_shared<HTTPRouter>();
    // The part of the path in place of ":name" arrives in Params under "name", so /hello/player
    // gives "player".
    router->Router.RegisterHandler("/hello/:name", [](Util::RequestContext<HTTPContext>& context) {
        context.Request.Response->Body = "hi " + context.Params.at("name");
        context.Request.Response->ContentType = "text/plain";
    });
    router->Router.RegisterHandler("/fail", [](Util::RequestContext<HTTPContext>&) {
        // Thrown inside the route on purpose: the server has to turn it into an answer with status
        // 500 and its fixed error body, and the client must not simply lose the connection.
        throw std::runtime_error("route failed");
    });
    HTTPServer::HTTPServer server(router);
    server.Start();
    httplib::Client client("127.0.0.1", server.Port());
    auto hello = client.Get("/hello/player");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->status, 200);
    EXPECT_EQ(hello->body, "hi player");
    auto missing = client.Get("/nowhere");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    auto failing = client.Get("/fail");
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->status, 500);
    EXPECT_EQ(failing->body, HTTPServer::HTTPServer::InternalServerError);
}

} // namespace
