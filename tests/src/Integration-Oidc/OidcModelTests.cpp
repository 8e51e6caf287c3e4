// The sign-in's models and requests without a server: token claims, error messages, the
// token-endpoint forms of the three grants, verifiers and challenges, and the pending browser
// requests in the secret store with every refusal of a callback.
#include "engine/content/Resources.h"
#include "src/Corvik/Storage/KVStoreService.h"
#include "src/Integration/Oidc/DeviceCodeClient.h"
#include "src/Integration/Oidc/OidcClient.h"
#include "src/Integration/Oidc/PkceClient.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/Util/Base64UrlUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Integration::Oidc;

// The first and last segments are fixed text and the payload is encoded as given, so a payload
// that is not a JSON object still travels in a well-formed three-part token.
std::string Jwt(const std::string& payload) {
    return "eyJhbGciOiJub25lIn0." + Util::Base64UrlUtils::Encode(payload) + ".c2ln";
}

// Hands back the text of the exception f throws, so type and message are checked in one
// expression. The catch also takes classes derived from E; another type passes through and fails
// the test. When f returns normally the marker text comes back, which matches none of the messages
// expected here.
template <typename E, typename F> std::string Thrown(F f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST(OidcToken, ClaimsAndExpiryComeFromTheAccessTokensPayload) {
    Token token;
    token.AccessToken = Jwt(R"({"sub":"p","exp":0})");
    EXPECT_EQ(token.GetClaims().at("sub"), "p");
    // An exp of 0 is a present claim and means the epoch itself; a missing exp is refused further
    // down.
    EXPECT_EQ(token.GetExpiration().time_since_epoch().count(), 0);
    token.AccessToken = Jwt(R"({"sub":"p","exp":1767000000})");
    EXPECT_EQ(token.GetExpiration().time_since_epoch().count(), 1767000000);

    // Two and four segments fail on the count. The third token has three, but its payload is
    // empty; [1] is valid JSON but not an object; the last is not JSON at all.
    const std::pair<std::string, std::string> refused[] = {
        {"a.b", "Steps must be 3 elements"},
        {"a.b.c.d", "Steps must be 3 elements"},
        {"a..c", "invalid jwt claims"},
        {Jwt("[1]"), "invalid jwt claims"},
        {Jwt("not json"), "invalid jwt claims"},
    };
    for (const auto& [accessToken, message] : refused) {
        token.AccessToken = accessToken;
        EXPECT_NE(Thrown<std::invalid_argument>([&] { token.GetClaims(); }).find(message), std::string::npos)
            << accessToken;
    }
    token.AccessToken = Jwt(R"({"sub":"p"})");
    EXPECT_NE(Thrown<std::invalid_argument>([&] { token.GetExpiration(); }).find("invalid jwt claims"),
              std::string::npos);
    // Payload segments of 22 and 23 characters are padded before decoding.
    const std::pair<std::string, std::int64_t> padded[] = {{R"({"exp":12345678})", 12345678}, {R"({"exp":123456789})", 123456789}};
    // Sixteen bytes are five groups of three and one byte over, 20 + 2 characters, which lack two
    // padding characters; seventeen leave two bytes over, 20 + 3, which lack one.
    for (const auto& [payload, exp] : padded) {
        token.AccessToken = Jwt(payload);
        EXPECT_EQ(token.GetExpiration().time_since_epoch().count(), exp) << payload;
    }
}

TEST(OidcErrors, TheMessageIsTheCodeAndTheDescriptionWhenThereIsOne) {
    EXPECT_EQ(ErrorResponseException::MakeMessage({"slow_down", std::nullopt}), "slow_down");
    EXPECT_EQ(ErrorResponseException::MakeMessage({"slow_down", ""}), "slow_down");
    EXPECT_EQ(ErrorResponseException::MakeMessage({"access_denied", "no"}), "access_denied: no");
    EXPECT_EQ(OidcClient::DiscoveryAddress("https://id.example///"), "https://id.example/.well-known/openid-configuration");
    EXPECT_EQ(OidcClient::DiscoveryAddress("https://id.example"), "https://id.example/.well-known/openid-configuration");
}

struct GrantCase {
    const char* name;
    ExchangeAccessTokenRequest request;
    std::string form;
    std::string authorization;
};

TEST(OidcTokenRequest, EachGrantSendsItsFormWithOneClientAuthenticationMethod) {
    // The values are positional: endpoint, grant, client id, secret, redirect address, code,
    // verifier, refresh token, device code. The space in the code and the tilde in the verifier
    // show up escaped in the expected form, as + and %7e.
    ExchangeAccessTokenRequest code{"https://id.example/token", AuthorizationCodeGrant, "orvane", "", "http://127.0.0.1/cb",
                                    "the code", "verifier~1", std::nullopt, std::nullopt};
    ExchangeAccessTokenRequest refresh{"https://id.example/token", RefreshTokenGrant, "orvane", "", std::nullopt,
                                       std::nullopt, std::nullopt, "r1", std::nullopt};
    ExchangeAccessTokenRequest device{"https://id.example/token", DeviceCodeGrant, "orvane", "", std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, "dc"};
    ExchangeAccessTokenRequest confidential = device;
    confidential.ClientSecret = "s3cr3t";
    const GrantCase cases[] = {
        {"authorisation code", code,
         "grant_type=authorization_code&client_id=orvane&redirect_uri=http%3a%2f%2f127.0.0.1%2fcb&code=the+code&code_verifier=verifier%7e1",
         ""},
        {"refresh", refresh, "grant_type=refresh_token&client_id=orvane&refresh_token=r1", ""},
        {"device code", device, "grant_type=urn%3aietf%3aparams%3aoauth%3agrant-type%3adevice_code&client_id=orvane&device_code=dc", ""},
        // With a secret: Basic authentication alone, the form names no client.
        {"device code with a secret", confidential,
         "grant_type=urn%3aietf%3aparams%3aoauth%3agrant-type%3adevice_code&device_code=dc", "Basic b3J2YW5lOnMzY3IzdA=="},
    };
    for (const GrantCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Rpc::RestRequest request = c.request.BuildRequest();
        EXPECT_EQ(request.Method(), "POST");
        EXPECT_EQ(request.Resource(), "https://id.example/token");
        ASSERT_TRUE(request.Body());
        std::string form = *request.Body();
        // Escapes may be written %3A or %3a, so both sides are lowered before they are compared.
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values.
        for (char& ch : form)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string expected = c.form;
        for (char& ch : expected)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(form, expected);
        EXPECT_EQ(request.Headers().Get("Authorization").value_or(""), c.authorization);
    }
    ExchangeAccessTokenRequest other = refresh;
    other.GrantType = "password";
    EXPECT_EQ(Thrown<std::invalid_argument>([&] { other.BuildRequest(); }), "Invalid grant type.");
    EXPECT_EQ(ExchangeAccessTokenRequest::FromJson(code.ToJson()).CodeVerifier, "verifier~1");
    EXPECT_NE(Thrown<std::invalid_argument>([] { ExchangeAccessTokenRequest::FromJson("null"); })
                  .find("Invalid JSON format for ExchangeAccessTokenRequest"),
              std::string::npos);
}

TEST(OidcDeviceCode, TheIntervalIsReadInEitherCaseAndTheRequestIsAPostForm) {
    EXPECT_EQ(DeviceAuthorizationResponse::FromJson({{"interval", 5}}).Interval, 5);
    EXPECT_EQ(DeviceAuthorizationResponse::FromJson({{"Interval", 7}}).Interval, 7);
    EXPECT_FALSE(DeviceAuthorizationResponse::FromJson({{"device_code", "d"}}).Interval);
    const DeviceAuthorizationRequest request{"https://id.example/device", "openid profile", "orvane"};
    const Rpc::RestRequest built = request.BuildRequest();
    EXPECT_EQ(built.Method(), "POST");
    EXPECT_EQ(built.Body().value_or(""), "scope=openid+profile&client_id=orvane");
}

TEST(OidcVerifier, SizesOutside43To128AreRefusedAndTheChallengeIsS256) {
    // 42 and 129 are the nearest sizes outside the range, 43 and 128 below are its ends, so a
    // limit moved by one on either side fails.
    for (const std::size_t size : {42u, 129u})
        EXPECT_EQ(Thrown<std::out_of_range>([&] { VerifierAndChallenge v(size); }),
                  "Code verifier size must be between 43 and 128 bytes. (Parameter 'codeVerifierSize')");
    for (const std::size_t size : {43u, 96u, 128u}) {
        const VerifierAndChallenge v(size);
        EXPECT_EQ(v.CodeVerifier.size(), size);
        EXPECT_EQ(v.CodeVerifier.find_first_not_of(OAuthUtils::VerifierCharacters), std::string::npos);
        // The challenge has the same length for the three sizes: a SHA-256 digest has 32 bytes, of
        // which 30 give 40 base64url characters and the last two give 3, without padding.
        EXPECT_EQ(v.CodeChallenge.size(), 43u);
        EXPECT_EQ(v.CodeChallenge.find('='), std::string::npos);
    }
    // sha256 computed apart from the game.
    EXPECT_EQ(VerifierAndChallenge::ChallengeOf("dBjftJeZ4CVP-mJ92K1qpcgOHaa7vxMgAAhmpcQk"),
              "U9SHhYL3ZqZ0RzOkMjK198QQL825CHllRSIaZ7XbWX4");
}

// Gives the tests a secret store in a temporary folder, a clock they move by hand, and server and
// client configurations they can change after a PkceClient was made from them.
class PendingSignIn : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        server_->AuthorizationEndpoint = "https://id.example/auth";
        server_->TokenEndpoint = "https://id.example/token";
        client_->ClientID = "orvane";
        client_->RedirectUri = "https://cirrova.example/signed-in";
        client_->Scopes = {"openid", "profile", "email", "offline_access"};
        client_->KVStorePrefix = "orvane.oidc.pkce";
        // Now belongs to the class and not to one client, and this function holds the fixture's
        // address. TearDown must put the system clock back, or the next client to ask the time
        // would read a destroyed fixture.
        PkceClient::Now = [this] { return now_; };
    }
    void TearDown() override {
        PkceClient::Now = [] { return std::chrono::system_clock::now(); };
        // The store is closed here, while folder_ still exists; members are destroyed after
        // TearDown.
        Storage::VexStore::Dispose();
        Translation::LanguageManager::Instance().ResetForTesting();
    }
    Corvik::Storage::KVStoreService& Store() { return Storage::VexStore::SecretStore(); }
    // The code is the same fixed text each time, because the refusals tested here do not depend on
    // it. An accepted state gives the marker of Thrown.
    std::string Refusal(PkceClient& pkce, const std::string& state) {
        return Thrown<std::invalid_argument>([&] { pkce.Verify(state, "code"); });
    }

    TestSupport::TempFolder folder_{"orvane-pkce"};
    std::shared_ptr<OpenIDServerConfiguration> server_ = std::make_shared<OpenIDServerConfiguration>();
    std::shared_ptr<OAuthClientConfiguration> client_ = std::make_shared<OAuthClientConfiguration>();
    std::chrono::system_clock::time_point now_ = std::chrono::sys_days(std::chrono::year(2026) / 12 / 29);
};

TEST_F(PendingSignIn, AuthorizeStoresTheRequestUnderItsStateAndTheAddressListsSevenParameters) {
    PkceClient pkce(server_, client_, Store());
    // An empty prefix adds no tilde either, so the state has 32 characters. With 8888 it has 4 + 1
    // + 32 = 37.
    const OAuthAuthorizeRequest plain = pkce.Authorize("");
    EXPECT_EQ(plain.State.size(), 32u);
    EXPECT_EQ(plain.State.find_first_not_of(OAuthUtils::StateCharacters), std::string::npos);
    const OAuthAuthorizeRequest request = pkce.Authorize("8888");
    ASSERT_EQ(request.State.size(), 37u);
    EXPECT_EQ(request.State.rfind("8888~", 0), 0u);
    const std::string prefix = "orvane.oidc.pkce/authorize/" + request.State;
    const auto verifier = Store().GetString(prefix + "/code_verifier");
    ASSERT_TRUE(verifier);
    EXPECT_EQ(verifier->size(), 96u);
    // The address carries the challenge, while the verifier stays in the store until Verify needs
    // it. Hashing the stored one again shows that the two belong together.
    EXPECT_EQ(VerifierAndChallenge::ChallengeOf(*verifier), request.CodeChallenge);
    const auto stored = OAuthAuthorizeRequest::FromJson(Store().GetString(prefix + "/request_key").value());
    EXPECT_EQ(stored.Expires, std::chrono::floor<std::chrono::seconds>(now_) + std::chrono::minutes(5));
    // The tilde of the state is escaped as %7E. Dropping five characters skips the prefix and its
    // tilde and leaves the 32 that follow.
    EXPECT_EQ(request.GenerateUrl(),
              "https://id.example/auth?client_id=orvane&redirect_uri=https%3A%2F%2Fcirrova.example%2Fsigned-in"
              "&response_type=code&scope=openid+profile+email+offline_access&code_challenge=" +
                  request.CodeChallenge + "&code_challenge_method=S256&state=8888%7E" + request.State.substr(5));
    EXPECT_TRUE(pkce.IsPending(request.State));
}

TEST_F(PendingSignIn, EachCallbackIsCheckedOnceAndRemovesItsEntries) {
    PkceClient pkce(server_, client_, Store());
    const OAuthAuthorizeRequest request = pkce.Authorize("8888");
    // The redirect address stored with the request is used, not today's.
    client_->RedirectUri = "https://changed.example/";
    // Verify hands back a ready request for the token endpoint and removes what was stored, so the
    // same state is unknown the second time.
    const ExchangeAccessTokenRequest exchange = pkce.Verify(request.State, "the-code");
    EXPECT_EQ(exchange.RedirectUri, "https://cirrova.example/signed-in");
    EXPECT_EQ(exchange.Code, "the-code");
    EXPECT_EQ(exchange.TokenEndpoint, "https://id.example/token");
    EXPECT_EQ(Refusal(pkce, request.State), "The sign-in answer does not match the request. (Parameter 'state')");

    const OAuthAuthorizeRequest late = pkce.Authorize("8888");
    // One second past the five minutes. IsPending answers false but leaves the request in place:
    // had it removed it, Verify would report a state that does not match instead of an expired
    // one.
    now_ += std::chrono::minutes(5) + std::chrono::seconds(1);
    EXPECT_FALSE(pkce.IsPending(late.State));
    EXPECT_EQ(Refusal(pkce, late.State), "The sign-in request has expired. Please try again. (Parameter 'state')");
    EXPECT_FALSE(Store().HasKey("orvane.oidc.pkce/authorize/" + late.State + "/code_verifier"));

    const OAuthAuthorizeRequest lost = pkce.Authorize("8888");
    // With the verifier gone the request itself is still found, which gives a message of its own;
    // the entry left over is removed as well.
    Store().Delete("orvane.oidc.pkce/authorize/" + lost.State + "/code_verifier");
    EXPECT_EQ(Refusal(pkce, lost.State), "The sign-in could not be completed on this device. (Parameter 'state')");
    EXPECT_FALSE(Store().HasKey("orvane.oidc.pkce/authorize/" + lost.State + "/request_key"));

    const OAuthAuthorizeRequest foreign = pkce.Authorize("8888");
    // The redirect address is taken from the stored request, but the client id is compared with
    // the current one, so a change between the two steps refuses the answer.
    client_->ClientID = "another";
    EXPECT_EQ(Refusal(pkce, foreign.State), "The sign-in came from an unknown application. (Parameter 'state')");
}

// Building the client is enough here, with no provider running. The three texts differ and show
// which part is missing.
TEST(OidcClientState, BeforeInitTheClientsAndConfigurationsAreRefused) {
    OidcClient client("https://id.example", {});
    EXPECT_EQ(Thrown<std::logic_error>([&] { client.GetPkceClient(); }),
              "OIDCClient is not initialized. Please call Init() first.");
    EXPECT_EQ(Thrown<std::logic_error>([&] { client.ServerConfig(); }),
              "OIDCClientConfiguration is not initialized. Please call Init() first.");
    // The throw comes from making the request, not from exchanging it later.
    EXPECT_EQ(Thrown<std::logic_error>([&] { client.RefreshToken("r"); }), "Server configuration not initialized.");
}

} // namespace
