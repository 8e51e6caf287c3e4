// The Accept-Language header and its refresh guard, form URL encoding and the redaction of secrets.
#include "engine/content/Resources.h"
#include "src/Rpc/HttpAcceptLanguageInterceptor.h"
#include "src/Rpc/Redaction.h"
#include "src/Rpc/RestClient.h"
#include "src/Translation/LanguageManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Rpc;
using Translation::LanguageType;

// The manager is one instance for the whole process, so only the first call sets the fixture
// folder and initialises it; later calls just switch the language, and whatever they set lasts
// into the next test.
void UseLanguage(LanguageType language) {
    auto& manager = Translation::LanguageManager::Instance();
    if (!manager.Initialized()) {
        Engine::Resources::SetRoot(ORVANE_LOCALIZATION_FIXTURE_DIR);
        manager.Initialize(language);
    }
    manager.SetLanguage(language);
}

TEST(AcceptLanguage, BeforeTheLocalisationHasALanguage) {
    // The placeholder provider has no language to list, so the header is this fixed English value,
    // the one case here that carries a quality weight.
    EXPECT_EQ(HttpAcceptLanguageInterceptor::HeaderValueFor(Translation::NopTextProvider::Instance()),
              "en-US, en;q=0.9");
}

struct LanguageCase {
    LanguageType language;
    std::string header;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// struct; a failing case then shows its language instead of raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << Translation::ToString(c.language); }

class AcceptLanguageOf : public testing::TestWithParam<LanguageCase> {};

TEST_P(AcceptLanguageOf, ListsTheChainAsLanguageTags) {
    EXPECT_EQ(HttpAcceptLanguageInterceptor::HeaderValueFor(
                  Translation::LanguageManager::GetTextProvider(GetParam().language)),
              GetParam().header);
}

// Each language of the fallback chain gives three tags, from most to least specific, and
// duplicates are kept: Japanese gives "ja-JP, ja, ja" and English "en, en, en". The Macau
// Cantonese chain has four languages, hence twelve tags.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptLanguageOf,
    testing::Values(LanguageCase{LanguageType::English, "en, en, en"},
                    LanguageCase{LanguageType::Japanese, "ja-JP, ja, ja, en, en, en"},
                    LanguageCase{LanguageType::ChineseSimplified, "zh-Hans-CN, zh-Hans, zh, en, en, en"},
                    LanguageCase{LanguageType::YueTraditionalMO,
                                 "yue-Hant-MO, yue-Hant, yue, zh-Hant-TW, zh-Hant, zh, zh-Hans-CN, zh-Hans, zh, en, en, en"}));

TEST(AcceptLanguage, FollowsALanguageChangeOnlyAfterTheGuard) {
    UseLanguage(LanguageType::English);
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(1000));
    // The clock captures the local by reference, so adding to it below moves the interceptor's
    // time without any waiting.
    HttpAcceptLanguageInterceptor interceptor([&] { return now; });
    HttpRequest request;
    interceptor.BeforeRequest(request, {});
    EXPECT_EQ(request.Headers.Get("Accept-Language"), "en, en, en");
    UseLanguage(LanguageType::Japanese);
    now += std::chrono::minutes(5);
    interceptor.BeforeRequest(request, {});
    EXPECT_EQ(request.Headers.Get("Accept-Language"), "en, en, en") << "exactly five minutes is not stale";
    now += std::chrono::seconds(1);
    interceptor.BeforeRequest(request, {});
    // The same request object passes through three times; comparing all values of the header shows
    // that a new value replaces the old one and is not added beside it.
    EXPECT_EQ(request.Headers.Values("Accept-Language"), std::vector<std::string>{"ja-JP, ja, ja, en, en, en"});
    // English is put back because the language would otherwise outlive this test.
    UseLanguage(LanguageType::English);
}

TEST(RestClient, FormUrlEncoding) {
    EXPECT_EQ(RestClient::FormUrlEncode("a b"), "a+b");
    // Form encoding is narrower than plain URI escaping: the tilde and the apostrophe are escaped,
    // while the other marks here pass unchanged.
    EXPECT_EQ(RestClient::FormUrlEncode("-_.!*()~'"), "-_.!*()%7E%27");
    // Escaping works on UTF-8 bytes, so one "ä" becomes the two escapes %C3%A4, in upper-case hex.
    EXPECT_EQ(RestClient::FormUrlEncode("ä/?"), "%C3%A4%2F%3F");
}

TEST(RestClient, RelativeResourcesJoinTheBaseUrl) {
    // Nothing is sent here, only built, so the null first argument is enough. The base ends in a
    // slash and the resource has none, and they must join with exactly one.
    RestClient client(nullptr, {"https://api.example/", "agent", {}});
    client.AddDefaultHeader("X-Default", "1");
    RestRequest request("v1/save");
    request.AddQueryParameter("q", "x y").AddHeader("X-Own", "2").SetTimeout(std::chrono::milliseconds(20000));
    const HttpRequest built = client.BuildRequest(request);
    EXPECT_EQ(built.Url, "https://api.example/v1/save?q=x+y");
    EXPECT_EQ(built.Headers.Get("User-Agent"), "agent");
    EXPECT_EQ(built.Headers.Get("X-Default"), "1");
    EXPECT_EQ(built.Headers.Get("X-Own"), "2");
    EXPECT_EQ(built.Timeout, std::chrono::milliseconds(20000));
}

struct RedactCase {
    std::string input;
    std::string shown;
};

void PrintTo(const RedactCase& c, std::ostream* out) { *out << c.input; }

class RedactUrl : public testing::TestWithParam<RedactCase> {};

// The whole string is compared, so a case also fails when a harmless parameter, the fragment or
// the host is altered.
TEST_P(RedactUrl, HidesSecretParameters) { EXPECT_EQ(Redaction::Url(GetParam().input), GetParam().shown); }

// A secret's name stays readable and its value is replaced up to the next "&" or "#"; user and
// password before the "@" go as one piece.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedactUrl,
    testing::Values(RedactCase{"https://h/p?a=1&access_token=xyz&b=2", "https://h/p?a=1&access_token=[REDACTED]&b=2"},
                    RedactCase{"https://h/cb?code=abc&state=def#frag", "https://h/cb?code=[REDACTED]&state=[REDACTED]#frag"},
                    RedactCase{"https://user:pw@h/p", "https://[REDACTED]@h/p"},
                    RedactCase{"https://h/p", "https://h/p"},
                    RedactCase{"https://h/p?device_code=1&refresh_token=2",
                               "https://h/p?device_code=[REDACTED]&refresh_token=[REDACTED]"}));

TEST(Redaction, HeadersAndMessages) {
    // The lower-case name must be recognised too. A secret header loses its whole value, "Bearer"
    // included, whereas free text below keeps that word and hides only the token after it.
    EXPECT_EQ(Redaction::Header("authorization", "Bearer abc"), "[REDACTED]");
    EXPECT_EQ(Redaction::Header("Set-Cookie", "sid=1"), "[REDACTED]");
    EXPECT_EQ(Redaction::Header("X-Api-Key", "k"), "[REDACTED]");
    EXPECT_EQ(Redaction::Header("Accept-Language", "en"), "en");
    EXPECT_EQ(Redaction::Text("failed: Bearer eyJhbGci.x.y at https://h/t?token=q"),
              "failed: Bearer [REDACTED] at https://h/t?token=[REDACTED]");
}

} // namespace
