// The provider the sign-in tests run against: installed, listening on 127.0.0.1, and signing the
// test account in (login and consent at once) when the authorisation redirects are followed.
#include "tests/support/OpenIdProvider.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

TEST(OpenIdProviderFixture, DiscoveryNamesTheIssuerAndFollowingTheRedirectsSignsTheTestAccountIn) {
    TestSupport::OpenIdProvider provider;
    TestSupport::OidcBrowser browser;
    const TestSupport::OidcBrowser::Answer discovery = browser.Request(provider.Issuer() + "/.well-known/openid-configuration");
    ASSERT_EQ(discovery.Status, 200);
    const auto document = nlohmann::json::parse(discovery.Body);
    EXPECT_EQ(document.at("issuer"), provider.Issuer());
    EXPECT_TRUE(document.contains("device_authorization_endpoint"));

    // Some challenge: the code is not exchanged here.
    const std::string redirect = "http://127.0.0.1:49152/callback";
    std::string url = provider.Issuer() +
                      "/auth?client_id=orvane&response_type=code&scope=openid%20profile%20offline_access"
                      "&redirect_uri=http%3A%2F%2F127.0.0.1%3A49152%2Fcallback&state=49152~fixture"
                      "&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&code_challenge_method=S256";
    TestSupport::OidcBrowser::Answer answer;
    for (int hop = 0; hop < 8 && url.rfind(redirect, 0) != 0; ++hop) {
        answer = browser.Request(url);
        ASSERT_EQ(answer.Status, 303) << answer.Body;
        url = answer.Location;
    }
    ASSERT_EQ(url.rfind(redirect + "?code=", 0), 0u) << url;
    // The provider percent-encodes the "~" of the state.
    EXPECT_NE(url.find("state=49152%7Efixture"), std::string::npos) << url;
}

} // namespace
