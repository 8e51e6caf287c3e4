// The browser sign-in end to end: the real provider on 127.0.0.1, its redirect to the completion
// page (whose part — posting the code and state to the game's loopback server — the test plays),
// the token exchange, the sign-in completion on the main thread, and the account's user info.
#include "src/Integration/CirrovaConfiguration.h"
#include "src/Integration/CirrovaPkceLoginService.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/Integration/CirrovaSignIn.h"

#include "engine/content/Resources.h"
#include "src/Rpc/HTTP.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/Util/SimpleRouter.h"
#include "tests/engine/content/FramePump.h"
#include "tests/support/OpenIdProvider.h"
#include "tests/support/TestSupport.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Integration;

// Joins the sign-in service to a real provider and a client whose credentials live in a temporary
// store. The callbacks write down the thread of the completion, the user info and the reasons of
// failures.
class PkceLogin : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        // A PKCE client is refused before Init, so this has to finish before the service can begin
        // a sign-in.
        Await(oidc_->Init());
        client_->AttachCredentials(std::make_shared<CirrovaCredentialManager>(
            Storage::VexStore::SecretStore(), "http://127.0.0.1:9/api/", CirrovaConfiguration::ReleaseHosts()));
        CirrovaPkceLoginService::Steps steps;
        // Not a coroutine itself: it notes the thread, fills in the steps and returns the
        // handler's task. UpdateProfile below is one and uses the captured fixture after it
        // resumes, so its function object must live until that task ends.
        steps.Complete = [this](Token token) -> Engine::Task<bool> {
            mainThreadCompletion_ = std::this_thread::get_id() == mainThread_;
            CirrovaLoginHandler::Steps login;
            login.StoreToken = [this](const Token& t) { client_->UpdateOidcSession(t); };
            login.UpdateProfile = [this](Engine::CancellationToken) -> Engine::Task<> {
                // The token is read back through a second manager over the same store and address,
                // so user info can arrive only if StoreToken has run before and really saved it.
                Token stored = CirrovaCredentialManager(Storage::VexStore::SecretStore(), "http://127.0.0.1:9/api/",
                                                        CirrovaConfiguration::ReleaseHosts())
                                   .GetCredential();
                // Two types are called Token here. The user info request gets the token type and
                // the access token, copied by hand; the other fields keep their defaults.
                Oidc::Token token;
                token.TokenType = stored.TokenType;
                token.AccessToken = stored.AccessToken;
                user_ = co_await oidc_->GetUserInfo(token);
            };
            login.FetchUserItems = [](Engine::CancellationToken) -> Engine::Task<> { co_return; };
            return CirrovaLoginHandler::PerformPostLoginActions(std::move(token), std::move(login));
        };
        steps.Failed = [this](const std::string& reason) { failures_.push_back(reason); };
        service_ = std::make_shared<CirrovaPkceLoginService>(oidc_, std::move(steps));
    }
    void TearDown() override {
        // The service goes first: its callbacks hold the fixture's address, and the store they
        // write to is closed in the next line.
        service_->Dispose();
        Storage::VexStore::Dispose();
        Translation::LanguageManager::Instance().ResetForTesting();
    }
    template <typename T> T Await(Engine::Task<T> task) {
        EXPECT_TRUE(pump_.RunUntil([&] { return task.IsCompleted(); })) << "the request did not finish";
        return std::move(task).GetResult();
    }
    void Await(Engine::Task<> task) {
        EXPECT_TRUE(pump_.RunUntil([&] { return task.IsCompleted(); })) << "the request did not finish";
        std::move(task).GetResult();
    }
    // The browser: through the provider to the completion page; the code and state it was given.
    std::pair<std::string, std::string> Browse(const std::string& url) {
        TestSupport::OidcBrowser browser;
        // Stops at the completion address instead of loading it, since the test itself plays that
        // page.
        const std::string completion = browser.FollowUntil(url, redirect_);
        const auto query = Util::QueryCollection::Parse(completion.substr(completion.find('?')));
        return {query.Get("code").value_or(""), query.Get("state").value_or("")};
    }
    // The completion page's post to the game's loopback server.
    int Post(std::int32_t port, const std::string& code, const std::string& state) {
        // The call blocks until the server answers. A result of -1 means no answer at all, which
        // cannot be mistaken for an HTTP status.
        httplib::Client page("127.0.0.1", port);
        const std::string body =
            nlohmann::json{{"type", "OIDCPKCEAuthorizationCallback"}, {"code", code}, {"state", state}}.dump();
        auto answer = page.Post("/", body, "application/json");
        return answer ? answer->status : -1;
    }

    TestSupport::TempFolder folder_{"orvane-cirrova-pkce"};
    TestSupport::OpenIdProvider provider_{{.RedirectUris = {"http://127.0.0.1/login/complete/orvane"}}};
    const std::string redirect_ = "http://127.0.0.1:49203/login/complete/orvane";
    Engine::Testing::FramePump pump_;
    // Uses provider_ and redirect_, which must stay declared above it, as members are initialised
    // in the order of declaration.
    std::shared_ptr<Oidc::OidcClient> oidc_ =
        std::make_shared<Oidc::OidcClient>(provider_.Issuer(), Oidc::OidcClientSettings{.RedirectUri = redirect_});
    std::unique_ptr<RestCirrovaClient> client_ = std::make_unique<RestCirrovaClient>(
        Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client,
        "http://127.0.0.1:9/api/", std::string());
    std::shared_ptr<CirrovaPkceLoginService> service_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    bool mainThreadCompletion_ = false;
    std::optional<Oidc::UserInfo> user_;
    std::vector<std::string> failures_;
};

TEST_F(PkceLogin, TheBrowserSignInThroughTheLoopbackServerSignsInTheTestAccount) {
    const std::string url = service_->Begin();
    const auto [code, state] = Browse(url);
    ASSERT_FALSE(code.empty());
    // The state begins with the port of the loopback server, which lets the completion page know
    // where to post.
    ASSERT_EQ(state.rfind(std::to_string(service_->Port()) + "~", 0), 0u) << state;
    // The 200 means the result was taken, not that the player is signed in: the test's thread is
    // blocked in Post, and the completion needs that same thread, so it runs in the pumping below.
    EXPECT_EQ(Post(service_->Port(), code, state), 200);
    // The token is stored before the user info is asked for, so waiting for IsLogin alone could
    // end too early.
    ASSERT_TRUE(pump_.RunUntil([&] { return client_->IsLogin() && user_.has_value(); }));
    EXPECT_TRUE(mainThreadCompletion_);
    EXPECT_EQ(user_->Sub, TestSupport::OpenIdProvider::Subject);
    EXPECT_EQ(user_->PreferredUsername, TestSupport::OpenIdProvider::PreferredUsername);
    EXPECT_TRUE(failures_.empty());
    // The state was used: a second result for it is refused by the server, and a replay through
    // the link way fails without touching the sign-in.
    EXPECT_NE(Post(service_->Port(), code, state), 200);
    EXPECT_FALSE(Await(service_->Handle(code, state)));
    ASSERT_EQ(failures_.size(), 1u);
}

TEST_F(PkceLogin, ResultsThatCannotSignInAreReportedAndLeaveThePlayerSignedOut) {
    // The result is a function so that a case begins its sign-in when its turn comes, not when the
    // table is built.
    struct Case {
        const char* name;
        std::function<std::pair<std::string, std::string>()> result;
    } cases[] = {
        {"unknown state", [] { return std::pair<std::string, std::string>{"code", "1~unknown"}; }},
        {"code the provider never issued",
         [this] {
             // The state is genuine and passes the check, so here the provider refuses the altered
             // code during the exchange; the unknown state above fails before an exchange is made.
             auto [code, state] = Browse(service_->Begin());
             return std::pair<std::string, std::string>{code + "x", state};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures_.clear();
        const auto [code, state] = c.result();
        EXPECT_FALSE(Await(service_->Handle(code, state)));
        EXPECT_EQ(failures_.size(), 1u);
        EXPECT_FALSE(client_->IsLogin());
    }
}

} // namespace
