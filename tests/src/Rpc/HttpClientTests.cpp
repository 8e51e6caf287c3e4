// The HTTP client over both back ends against a loopback server: identity and language headers,
// bodies, statuses, redirect limits, time-outs, no response, cancellation and TLS verification.
#include "LoopbackServer.h"

#include "engine/content/Resources.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Rpc/HTTP.h"
#include "src/Rpc/SocketsHttpHandler.h"
#include "src/Rpc/WebRequestHandler.h"
#include "src/Translation/LanguageManager.h"
#include "tests/engine/content/FramePump.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using namespace Rpc;
using Configurations::HttpClientBackendType;
using RpcTestSupport::LoopbackServer;

// The localisation fixture in Traditional Chinese (a language with two parents).
void UseTraditionalChinese() {
    auto& manager = Translation::LanguageManager::Instance();
    if (!manager.Initialized()) {
        Engine::Resources::SetRoot(ORVANE_LOCALIZATION_FIXTURE_DIR);
        manager.Initialize(Translation::LanguageType::ChineseTraditionalTW);
    }
    manager.SetLanguage(Translation::LanguageType::ChineseTraditionalTW);
}

// Runs frames until task completes (the main-thread back end progresses only in frames).
template <typename T> T Await(Engine::Testing::FramePump& pump, Engine::Task<T> task) {
    EXPECT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); })) << "the send did not finish";
    return std::move(task).GetResult();
}

class HttpClient : public testing::TestWithParam<HttpClientBackendType> {
protected:
    void SetUp() override { UseTraditionalChinese(); }

    std::shared_ptr<HttpMessageHandler> Handler(const std::function<void(WebRequestHandler::Option&)>& configure = {}) {
        if (GetParam() == HttpClientBackendType::SocketsHandler) {
            return std::make_shared<SocketsHttpHandler>();
        }
        return std::make_shared<WebRequestHandler>(configure);
    }
    HttpResponse Send(HttpRequest request, std::shared_ptr<HttpMessageHandler> handler = nullptr,
                      Engine::CancellationToken token = {}) {
        if (!handler) {
            handler = Handler();
        }
        return Await(pump, handler->SendAsync(std::move(request), token));
    }
    HttpRequest Get(const std::string& path) {
        HttpRequest request;
        request.Url = server.Url(path);
        return request;
    }

    Engine::Testing::FramePump pump;
    LoopbackServer server;
};

std::string Name(const testing::TestParamInfo<HttpClientBackendType>& info) {
    return Configurations::EnumName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, HttpClient,
                         testing::Values(HttpClientBackendType::SocketsHandler,
                                         HttpClientBackendType::PlatformWebRequest),
                         Name);

TEST_P(HttpClient, EveryRequestCarriesTheIdentityAndLanguageHeaders) {
    const RestClientWrapper wrapper = HTTP::CreateClient(GetParam());
    EXPECT_EQ(wrapper.Type, GetParam());
    RestRequest request(server.Url("/echo"), "POST");
    request.AddQueryParameter("q", "a b&c").AddJsonBody({{"name", "Ada"}, {"gone", nullptr}, {"n", 3}});
    const HttpResponse response = Await(pump, wrapper.Client->ExecuteAsync(request));
    ASSERT_EQ(response.StatusCode, 200) << response.ReasonPhrase;
    const auto echo = nlohmann::json::parse(response.Body);
    const auto& headers = echo["headers"];
    EXPECT_EQ(headers["x-orvane-version"][0], HTTP::Version());
    EXPECT_EQ(headers["x-orvane-platform"][0], "LinuxPlayer");
    const std::string agent = headers["user-agent"][0];
    const std::string_view identifier = wrapper.Client->Handler().Identifier();
    EXPECT_EQ(agent, "Orvane/" + HTTP::Version() + " (LinuxPlayer; Player; HttpClient/" + std::string(identifier) + ")");
    // BCP 47 tags of Traditional Chinese, then of its parents.
    EXPECT_EQ(headers["accept-language"][0], "zh-Hant-TW, zh-Hant, zh, zh-Hans-CN, zh-Hans, zh, en, en, en");
    EXPECT_EQ(headers["content-type"][0], "application/json; charset=utf-8");
    EXPECT_EQ(echo["body"], R"({"n":3,"name":"Ada"})");
    EXPECT_EQ(echo["query"]["q"], "a b&c");
}

TEST(HttpClientBackends, BothSendTheSameHeadersAndBody) {
    UseTraditionalChinese();
    Engine::Testing::FramePump pump;
    LoopbackServer server;
    std::vector<nlohmann::json> echoes;
    for (auto type : {HttpClientBackendType::SocketsHandler, HttpClientBackendType::PlatformWebRequest}) {
        const RestClientWrapper wrapper = HTTP::CreateClient(type);
        RestRequest request(server.Url("/echo"), "PUT");
        request.AddHeader("X-Custom", "one").AddFormBody({{"user name", "ä&="}, {"code", "x y"}});
        const HttpResponse response = Await(pump, wrapper.Client->ExecuteAsync(request));
        ASSERT_EQ(response.StatusCode, 200);
        auto echo = nlohmann::json::parse(response.Body);
        // What differs by back end (the user agent) or by connection (the client's port).
        for (const char* name : {"user-agent", "remote_port", "local_port"}) {
            echo["headers"].erase(name);
        }
        echoes.push_back(std::move(echo));
    }
    EXPECT_EQ(echoes[0], echoes[1]);
    EXPECT_EQ(echoes[0]["body"], "user+name=%C3%A4%26%3D&code=x+y");
    EXPECT_EQ(echoes[0]["headers"]["content-type"][0], "application/x-www-form-urlencoded");
    EXPECT_EQ(echoes[0]["method"], "PUT");
}

TEST_P(HttpClient, BodyArrivesUnchangedWithItsContentHeaders) {
    HttpRequest request = Get("/echo");
    request.Method = "POST";
    request.Content = std::string("\x00\x01 binary\xff", 10);
    request.ContentHeaders.Set("Content-Type", "application/octet-stream");
    const auto echo = nlohmann::json::parse(Send(request).Body);
    EXPECT_EQ(echo["headers"]["content-type"][0], "application/octet-stream");
    EXPECT_EQ(echo["bodyHex"], "00012062696e617279ff");
}

TEST_P(HttpClient, HeaderWithTwoValues) {
    HttpRequest request = Get("/echo");
    request.Headers.Add("X-Twice", "first");
    request.Headers.Add("X-Twice", "second");
    const auto echo = nlohmann::json::parse(Send(request).Body);
    const std::string sent = echo["headers"]["x-twice"][0];
    // The main-thread back end sends only the last value; the worker one joins them.
    EXPECT_EQ(sent, GetParam() == HttpClientBackendType::PlatformWebRequest ? "second" : "first, second");
}

TEST_P(HttpClient, ErrorStatusesAreResponses) {
    const HttpResponse failed = Send(Get("/status/500"));
    EXPECT_EQ(failed.StatusCode, 500);
    EXPECT_EQ(failed.Body, "status 500");
    EXPECT_EQ(failed.ReasonPhrase, "Internal Server Error");
    EXPECT_FALSE(failed.IsSuccessStatusCode());
    const HttpResponse missing = Send(Get("/status/404"));
    EXPECT_EQ(missing.StatusCode, 404);
    EXPECT_EQ(missing.ReasonPhrase, "Not Found");
    const HttpResponse empty = Send(Get("/status/204"));
    EXPECT_EQ(empty.StatusCode, 204);
    EXPECT_EQ(empty.Body, "");
    EXPECT_EQ(Send(Get("/status/200")).Headers.Get("Content-Type"), "text/plain");
}

TEST_P(HttpClient, FollowsUpToThirtyTwoRedirects) {
    const HttpResponse followed = Send(Get("/redirect/32"));
    EXPECT_EQ(followed.StatusCode, 200);
    EXPECT_EQ(followed.Body, "done");
    // One more than the limit: the last redirect comes back with the transport's error text.
    const HttpResponse stopped = Send(Get("/redirect/33"));
    EXPECT_EQ(stopped.StatusCode, 302);
    EXPECT_NE(stopped.ReasonPhrase.find("32"), std::string::npos) << stopped.ReasonPhrase;
}

TEST(WebRequestHandler, RedirectLimitZeroFollowsNone) {
    Engine::Testing::FramePump pump;
    LoopbackServer server;
    auto handler = std::make_shared<WebRequestHandler>([](WebRequestHandler::Option& o) { o.MaxRedirects = 0; });
    HttpRequest request;
    request.Url = server.Url("/redirect/1");
    const HttpResponse response = Await(pump, handler->SendAsync(request, {}));
    EXPECT_EQ(response.StatusCode, 302);
    EXPECT_FALSE(response.ReasonPhrase.empty());
    EXPECT_EQ(WebRequestHandler().Options().MaxRedirects, 32);
}

TEST_P(HttpClient, TimeOutIsACancellation) {
    HttpRequest request = Get("/slow");
    request.Timeout = std::chrono::milliseconds(200);
    const auto handler = Handler();
    auto task = handler->SendAsync(request, {});
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.GetResult(), HttpTimeoutException);
}

TEST_P(HttpClient, NoResponseAtAllIsAFailedSend) {
    // A port that was free a moment ago: nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    HttpRequest request;
    request.Url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/echo?access_token=SECRET123";
    TestSupport::LogCapture log;
    RestClient client(Handler(), {});
    auto task = client.ExecuteAsync(RestRequest(request.Url));
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), HttpRequestException);
    EXPECT_NE(log.Messages().find("access_token=[REDACTED]"), std::string::npos) << log.Messages();
    EXPECT_EQ(log.Messages().find("SECRET123"), std::string::npos) << "a secret reached the log";
}

TEST_P(HttpClient, CancellingDuringTheTransferAbortsIt) {
    Engine::CancellationTokenSource source;
    const auto handler = Handler();
    auto task = handler->SendAsync(Get("/slow"), source.Token());
    for (int i = 0; i < 20; ++i) {
        pump.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    source.Cancel();
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.IsCanceled());
}

TEST_P(HttpClient, CancellingAfterTheTransferFinishedKeepsTheResponse) {
    Engine::CancellationTokenSource source;
    const auto handler = Handler();
    auto task = handler->SendAsync(Get("/status/200"), source.Token());
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    source.Cancel();
    EXPECT_EQ(task.GetResult().StatusCode, 200);
}

TEST_P(HttpClient, HeaderThatWouldSplitTheRequestIsRefused) {
    HttpRequest request = Get("/echo");
    request.Headers.Add("X-Evil", "a\r\nX-Injected: 1");
    const auto handler = Handler();
    auto task = handler->SendAsync(request, {});
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_THROW(task.GetResult(), HttpRequestException);
}

TEST_P(HttpClient, UnverifiedTlsPeerIsRefused) {
    TestSupport::TempFolder folder{"orvane-tls"};
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " +
                                (folder / "key.pem") + " -out " + (folder / "cert.pem") + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        GTEST_SKIP() << "openssl could not make a certificate";
    }
    LoopbackServer tls(std::make_unique<httplib::SSLServer>((folder / "cert.pem").c_str(), (folder / "key.pem").c_str()));
    HttpRequest request;
    request.Url = tls.Url("/status/200", "https");
    const auto handler = Handler();
    auto task = handler->SendAsync(request, {});
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_THROW(task.GetResult(), HttpRequestException);
}

TEST(HttpClientFacade, SharedClientFollowsTheConfiguredBackend) {
    TestSupport::TempFolder folder{"orvane-http-config"};
    TestSupport::WriteFile(folder.Path() / "config.toml", "[NetworkSetting]\nBackend = \"SocketsHandler\"\n");
    Configurations::VexCfg::ResetForTesting(folder / "config.toml");
    EXPECT_EQ(HTTP::ClientType(), HttpClientBackendType::SocketsHandler);
    EXPECT_EQ(HTTP::Client().Handler().Identifier(), SocketsHttpHandler::Name);
    EXPECT_EQ(&HTTP::Client(), &HTTP::Client()) << "one client for the run";
    Configurations::VexCfg::ResetForTesting("");
}

TEST(HttpClientFacade, BackendChoiceAndIdentityTexts) {
    EXPECT_EQ(HTTP::CreateClient(HttpClientBackendType::Auto).Type, HttpClientBackendType::PlatformWebRequest);
    EXPECT_THROW(HTTP::CreateClient(static_cast<HttpClientBackendType>(7)), std::out_of_range);
    EXPECT_EQ(HTTP::BrenloRefererGenerator(), "orvane://quillstart/version/" + HTTP::Version() + "/platform/LinuxPlayer");
    const std::string agent = HTTP::UserAgentGenerator(HttpClientBackendType::Auto);
    EXPECT_EQ(agent.substr(agent.size() - 9), "/Unknown)");
}

} // namespace
