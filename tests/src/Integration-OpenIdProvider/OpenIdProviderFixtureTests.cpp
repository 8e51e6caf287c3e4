// The provider the sign-in tests run against: installed, listening on 127.0.0.1, and signing the
// test account in (login and consent at once) when the authorisation redirects are followed.
#include "tests/support/OpenIdProvider.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

struct Answer {
    long Status = 0;
    std::string Location;
    std::string Body;
};

// A browser's part: one handle, so the provider's cookies go with each following request.
class Browser {
public:
    Browser() : curl_(curl_easy_init()) { curl_easy_setopt(curl_, CURLOPT_COOKIEFILE, ""); }
    ~Browser() { curl_easy_cleanup(curl_); }
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    Answer Get(const std::string& url) {
        Answer answer;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t n, void* out) {
            static_cast<std::string*>(out)->append(data, n);
            return n;
        });
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer.Body);
        EXPECT_EQ(curl_easy_perform(curl_), CURLE_OK) << url;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &answer.Status);
        char* location = nullptr;
        curl_easy_getinfo(curl_, CURLINFO_REDIRECT_URL, &location);
        if (location)
            answer.Location = location;
        return answer;
    }

private:
    CURL* curl_;
};

TEST(OpenIdProviderFixture, DiscoveryNamesTheIssuerAndFollowingTheRedirectsSignsTheTestAccountIn) {
    TestSupport::OpenIdProvider provider;
    Browser browser;
    const Answer discovery = browser.Get(provider.Issuer() + "/.well-known/openid-configuration");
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
    Answer answer;
    for (int hop = 0; hop < 8 && url.rfind(redirect, 0) != 0; ++hop) {
        answer = browser.Get(url);
        ASSERT_EQ(answer.Status, 303) << answer.Body;
        url = answer.Location;
    }
    ASSERT_EQ(url.rfind(redirect + "?code=", 0), 0u) << url;
    // The provider percent-encodes the "~" of the state.
    EXPECT_NE(url.find("state=49152%7Efixture"), std::string::npos) << url;
}

} // namespace
