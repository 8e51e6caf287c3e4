// Both sign-ins against the real OpenID provider on 127.0.0.1 (tests/support/oidc): the browser's
// part is played by a libcurl handle that follows the redirects (the provider signs its test account
// in at once), the game's part by the client under test through the game's HTTP client.
#include "engine/content/Resources.h"
#include "src/Integration/Oidc/OidcClient.h"
#include "src/Rpc/RestClient.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/Util/SimpleRouter.h"
#include "tests/engine/content/FramePump.h"
#include "tests/support/OpenIdProvider.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace Integration::Oidc;

// Finds a value written directly after its name, both in double quotes: name="xsrf" value="abc"
// gives abc. An input that is missing or has its attributes in another order gives an empty
// string.
std::string HiddenInput(const std::string& html, const std::string& name) {
    const std::string marker = "name=\"" + name + "\" value=\"";
    const auto at = html.find(marker);
    if (at == std::string::npos)
        return {};
    const auto start = at + marker.size();
    return html.substr(start, html.find('"', start) - start);
}

class OidcSignIn : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
    }
    void TearDown() override {
        Storage::VexStore::Dispose();
        Translation::LanguageManager::Instance().ResetForTesting();
    }
    // Pumps frames until the task ends. GetResult also rethrows the task's failure, on which
    // OAuthError and the test of the refused Init rely. The check is an EXPECT because an ASSERT
    // cannot stand in a function that returns a value.
    template <typename T> T Await(Engine::Task<T> task) {
        EXPECT_TRUE(pump_.RunUntil([&] { return task.IsCompleted(); })) << "the request did not finish";
        return std::move(task).GetResult();
    }
    void Await(Engine::Task<> task) {
        EXPECT_TRUE(pump_.RunUntil([&] { return task.IsCompleted(); })) << "the request did not finish";
        std::move(task).GetResult();
    }
    // Turns a refusal by the provider into its code. Exceptions of other types are not caught and
    // fail the test; a success gives the marker text.
    template <typename T> std::string OAuthError(Engine::Task<T> task) {
        try {
            Await(std::move(task));
        } catch (const ErrorResponseException& e) {
            return e.BaseResponseException().Error;
        }
        return "(no OAuth error)";
    }
    // Approves (or, after a refusal was asked for, refuses) the device code as the phone's browser.
    std::string ApproveOnThePhone(const DeviceAuthorizationResponse& device) {
        TestSupport::OidcBrowser phone;
        // The hidden xsrf value of the confirmation page has to go back with the form, so the page
        // is loaded first, by the same browser object that sends the form.
        const TestSupport::OidcBrowser::Answer confirm = phone.Request(device.VerificationUriComplete.value());
        const std::string form = "xsrf=" + HiddenInput(confirm.Body, "xsrf") + "&user_code=" +
                                 Rpc::RestClient::FormUrlEncode(device.UserCode) + "&confirm=yes";
        // No address begins with (never), so the redirects are followed to their end and the last
        // page comes back, in which the caller looks for its success text.
        return phone.FollowUntil(provider_.Issuer() + "/device", "(never)", &form);
    }

    TestSupport::TempFolder folder_{"orvane-oidc-sign-in"};
    // The tests lean on these lifetimes: 60 comes back as ExpiresIn, and 2 is what the wait for an
    // expired device code must outlast. The redirect address is registered without a port, while
    // redirect_ asks with 49200.
    TestSupport::OpenIdProvider provider_{
        {.AccessTokenSeconds = 60, .DeviceCodeSeconds = 2, .RedirectUris = {"http://127.0.0.1/signed-in"}}};
    Engine::Testing::FramePump pump_;
    const std::string redirect_ = "http://127.0.0.1:49200/signed-in";
};

TEST_F(OidcSignIn, TheBrowserSignInEndsWithTheTestAccountAndItsRefreshTokenIsUsableOnce) {
    // The added slash must do no harm: the issuer read from the document has none and is still
    // accepted.
    OidcClient client(provider_.Issuer() + "/", {.RedirectUri = redirect_});
    Await(client.Init());
    ASSERT_TRUE(client.Enabled());
    EXPECT_EQ(client.ServerConfig().Issuer, provider_.Issuer());

    PkceClient& pkce = client.GetPkceClient();
    const OAuthAuthorizeRequest request = pkce.Authorize("49200");
    TestSupport::OidcBrowser browser;
    const std::string callback = browser.FollowUntil(request.GenerateUrl(), redirect_);
    // Stops on a wrong address, since without a question mark the substr in the next line would
    // throw.
    ASSERT_EQ(callback.rfind(redirect_ + "?", 0), 0u) << callback;
    const auto query = Util::QueryCollection::Parse(callback.substr(callback.find('?')));
    ASSERT_EQ(query.Get("state"), request.State);
    ASSERT_TRUE(pkce.IsPending(request.State));

    const Token token = Await(pkce.Verify(request.State, query.Get("code").value()).ExchangeAccessToken());
    EXPECT_EQ(token.TokenType, "Bearer");
    EXPECT_EQ(token.ExpiresIn, 60);
    ASSERT_FALSE(token.RefreshToken.empty());
    // User info is asked for before the old refresh token is tried again, because that reuse
    // revokes the grant.
    const UserInfo user = Await(client.GetUserInfo(token));
    EXPECT_EQ(user.Sub, TestSupport::OpenIdProvider::Subject);
    EXPECT_EQ(user.PreferredUsername, TestSupport::OpenIdProvider::PreferredUsername);
    EXPECT_EQ(user.Email, TestSupport::OpenIdProvider::Email);
    EXPECT_FALSE(Await(client.GetJwks()).Keys.empty());

    const Token refreshed = Await(client.RefreshToken(token.RefreshToken).ExchangeAccessToken());
    EXPECT_NE(refreshed.AccessToken, token.AccessToken);
    // The provider rotates refresh tokens: the old one is refused (and revokes the grant).
    EXPECT_EQ(OAuthError(client.RefreshToken(token.RefreshToken).ExchangeAccessToken()), "invalid_grant");
}

TEST_F(OidcSignIn, AnIssuerWhoseDocumentNamesAnotherIssuerIsRefused) {
    // The same provider under another name: its document says 127.0.0.1.
    std::string other = provider_.Issuer();
    other.replace(other.find("127.0.0.1"), 9, "localhost");
    OidcClient client(other, {.RedirectUri = redirect_});
    EXPECT_THROW(Await(client.Init()), std::runtime_error);
    EXPECT_FALSE(client.Enabled());
    EXPECT_THROW(client.GetPkceClient(), std::logic_error);
}

TEST_F(OidcSignIn, TheDeviceCodeIsPendingUntilThePhoneApprovesAndRefusalsAndExpiryEndIt) {
    OidcClient client(provider_.Issuer(), {.RedirectUri = redirect_});
    Await(client.Init());
    DeviceCodeClient& devices = client.GetDeviceCodeClient();

    const DeviceAuthorizationResponse device = Await(devices.Authorize("login"));
    ASSERT_TRUE(device.VerificationUriComplete);
    EXPECT_EQ(device.VerificationUriComplete->rfind(provider_.Issuer() + "/device?user_code=", 0), 0u);
    // Polling too early is answered with a code and does not use up the device code: the poll
    // after the approval succeeds with the same one.
    EXPECT_EQ(OAuthError(devices.PollToken(device.DeviceCode)), "authorization_pending");
    EXPECT_NE(ApproveOnThePhone(device).find("Sign-in Success"), std::string::npos);
    const Token token = Await(devices.PollToken(device.DeviceCode));
    EXPECT_EQ(Await(client.GetUserInfo(token)).Sub, TestSupport::OpenIdProvider::Subject);

    const DeviceAuthorizationResponse refused = Await(devices.Authorize("login"));
    TestSupport::OidcBrowser admin;
    const std::string nothing;
    // The refusal must be ordered before the confirmation. The phone still sends confirm=yes; the
    // answer is decided by this request to the provider.
    admin.Request(provider_.DenyNextPath(), &nothing);
    ApproveOnThePhone(refused);
    EXPECT_EQ(OAuthError(devices.PollToken(refused.DeviceCode)), "access_denied");

    const DeviceAuthorizationResponse forgotten = Await(devices.Authorize("login"));
    // 2100 milliseconds outlast the 2 seconds of the device code by 100. The wait is real time, so
    // the flows above have to be finished within 2 seconds each.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(OAuthError(devices.PollToken(forgotten.DeviceCode)), "expired_token");
}

} // namespace
