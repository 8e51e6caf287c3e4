// The cloud client with its sign-in provider: the provider's settings, the provider started with
// the service (and a provider that cannot be reached leaving the game signed out but running), and
// the session refresh through the provider's refresh-token grant, including the sign-out when the
// provider refuses a refresh token that was already used.
#include "src/Integration/Cirrova.h"
#include "src/Integration/CirrovaConfiguration.h"
#include "src/Integration/CirrovaPkceLoginService.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/Integration/CirrovaSignIn.h"

#include "engine/content/Resources.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Rpc/HTTP.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/Util/SimpleRouter.h"
#include "tests/engine/content/FramePump.h"
#include "tests/support/OpenIdProvider.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Integration;

TEST(CirrovaOidcSettings, TheProviderFollowsTheServiceHostUnlessConfigured) {
    struct Case {
        const char* name;
        Configurations::CirrovaServiceSettingModel settings;
        std::string issuer, clientId, secret, redirect;
    };
    Configurations::CirrovaServiceSettingModel defaults;
    Configurations::CirrovaServiceSettingModel own = defaults;
    own.OidcIssuer = "https://id.example/realm";
    own.OidcClientId = "orvane-desktop";
    own.OidcClientSecret = "from-config";
    own.OidcRedirectUri = "https://play.example/done";
    Configurations::CirrovaServiceSettingModel blankClient = defaults;
    blankClient.OidcClientId = "";
    const Case cases[] = {
        {"defaults", defaults, "https://h.example/api/oidc", "orvane", "", "https://h.example/login/complete/orvane"},
        {"configured", own, "https://id.example/realm", "orvane-desktop", "from-config", "https://play.example/done"},
        {"blank client id keeps the registered one", blankClient, "https://h.example/api/oidc", "orvane", "",
         "https://h.example/login/complete/orvane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CirrovaConfiguration::OidcIssuerFor(c.settings, "https://h.example"), c.issuer);
        const Oidc::OidcClientSettings out = CirrovaConfiguration::OidcSettingsFor(c.settings, "https://h.example");
        EXPECT_EQ(out.ClientID, c.clientId);
        EXPECT_EQ(out.ClientSecret, c.secret);
        EXPECT_EQ(out.RedirectUri, c.redirect);
    }
}

class CirrovaSessionRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        Cirrova::ResetForTesting();
        signInEvents_ = CirrovaSignInEvents::Subscribe([this](bool signedIn) { announced_.push_back(signedIn); });
    }
    void TearDown() override {
        CirrovaSignInEvents::Unsubscribe(signInEvents_);
        Cirrova::ResetForTesting();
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
    std::shared_ptr<Oidc::OidcClient> Provider(const std::string& issuer) {
        return std::make_shared<Oidc::OidcClient>(issuer, Oidc::OidcClientSettings{.RedirectUri = redirect_});
    }
    // The browser sign-in's token, as the provider hands it out.
    Token SignIn(Oidc::OidcClient& oidc) {
        Oidc::PkceClient& pkce = oidc.GetPkceClient();
        const Oidc::OAuthAuthorizeRequest request = pkce.Authorize("49201");
        TestSupport::OidcBrowser browser;
        const std::string callback = browser.FollowUntil(request.GenerateUrl(), redirect_);
        const auto query = Util::QueryCollection::Parse(callback.substr(callback.find('?')));
        return TokenFromOidc(Await(pkce.Verify(request.State, query.Get("code").value()).ExchangeAccessToken()));
    }
    std::unique_ptr<RestCirrovaClient> Client() {
        auto client = std::make_unique<RestCirrovaClient>(rest_, "http://127.0.0.1:9/api/", std::string());
        client->AttachCredentials(std::make_shared<CirrovaCredentialManager>(
            Storage::VexStore::SecretStore(), "http://127.0.0.1:9/api/", CirrovaConfiguration::ReleaseHosts()));
        return client;
    }
    CirrovaCredentialManager Store() const {
        return CirrovaCredentialManager(Storage::VexStore::SecretStore(), "http://127.0.0.1:9/api/",
                                        CirrovaConfiguration::ReleaseHosts());
    }

    TestSupport::TempFolder folder_{"orvane-cirrova-sign-in"};
    // JWT access tokens carry "exp"; a minute is well inside the refresh window.
    TestSupport::OpenIdProvider provider_{
        {.AccessTokenSeconds = 60, .JwtAccessTokens = true, .RedirectUris = {"http://127.0.0.1/signed-in"}}};
    Engine::Testing::FramePump pump_;
    std::shared_ptr<Rpc::RestClient> rest_ =
        Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
    const std::string redirect_ = "http://127.0.0.1:49201/signed-in";
    int signInEvents_ = 0;
    std::vector<bool> announced_;
};

TEST_F(CirrovaSessionRefresh, TheServiceStartsItsProviderAndAnUnreachableOneLeavesTheGameRunning) {
    struct Case {
        const char* name;
        std::string issuer;
        bool enabled;
    } cases[] = {
        {"the provider", provider_.Issuer(), true},
        {"nothing listening", "http://127.0.0.1:9/oidc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cirrova::ResetForTesting();
        Cirrova::SetClientFactory([this] { return Client(); });
        Cirrova::SetOidcFactory([&] { return Provider(c.issuer); });
        Await(Cirrova::Init());
        EXPECT_TRUE(Cirrova::Enabled());
        ASSERT_NE(Cirrova::Oidc(), nullptr);
        EXPECT_EQ(Cirrova::Oidc()->Enabled(), c.enabled);
    }
}

TEST_F(CirrovaSessionRefresh, TheSessionRefreshRotatesTheTokenAndAReusedRefreshTokenSignsOut) {
    std::shared_ptr<Oidc::OidcClient> oidc = Provider(provider_.Issuer());
    Await(oidc->Init());
    std::unique_ptr<RestCirrovaClient> client = Client();
    client->AttachOidc(oidc);
    const Token first = SignIn(*oidc);
    client->UpdateOidcSession(first);
    ASSERT_TRUE(client->IsLogin());

    // A minute from expiry is inside the refresh window: the daemon's pass refreshes.
    Await(client->RefreshSession({}));
    const Token second = Store().GetCredential();
    EXPECT_NE(second.AccessToken, first.AccessToken);
    EXPECT_NE(second.RefreshToken, first.RefreshToken);
    EXPECT_EQ(second.ExpiresIn, 60);
    EXPECT_TRUE(client->IsLogin());
    EXPECT_EQ(client->GetCacheIdentifier()->HeaderValue, "Bearer " + second.AccessToken);

    // The stale refresh token comes back (another copy of the game used the sign-in): the provider
    // refuses it and the game signs out cleanly.
    client->UpdateOidcSession(first);
    try {
        Await(client->RefreshSession({}));
        ADD_FAILURE() << "the refused refresh reported success";
    } catch (const CirrovaException& e) {
        EXPECT_EQ(e.Code(), CirrovaErrors::TokenRevokedError);
    }
    EXPECT_FALSE(client->IsLogin());
    EXPECT_THROW(Store().GetCredential(), std::exception);
    EXPECT_EQ(announced_, std::vector<bool>{false});
    // Signed out, the next pass has nothing to refresh.
    Await(client->RefreshSession({}));
}

} // namespace
