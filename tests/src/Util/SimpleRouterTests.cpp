// The route matcher: pattern conversion, first-match order, parameters and the query.
#include "src/Util/SimpleRouter.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Router = Util::SimpleRouter<std::string>;
using Context = Util::RequestContext<std::string>;

TEST(RouteConversion, TurnsSegmentsIntoNamedGroupsAndATrailingStarIntoAGroup) {
    EXPECT_EQ(Router::ConvertToRegexPattern("/songlist/:songpack"), "^/songlist/(?<songpack>[^/]+)$");
    EXPECT_EQ(Router::ConvertToRegexPattern("/garden/"), "^/garden/$");
    EXPECT_EQ(Router::ConvertToRegexPattern("/files/*"), "^/files/(.*)$");
    EXPECT_EQ(Router::ConvertToRegexPattern("/a/:x/b/:y_2"), "^/a/(?<x>[^/]+)/b/(?<y_2>[^/]+)$");
}

// Which pattern a path resolves to and with which parameters.
struct Resolution {
    const char* url;
    const char* pattern; // nullptr: no match
    std::map<std::string, std::string> params;
};

TEST(SimpleRouter, ResolvesPathsToTheFirstMatchingPattern) {
    Router router;
    std::string hit;
    std::map<std::string, std::string> params;
    for (const char* pattern : {"/scores/:scoreId", "/scores/:scoreId/", "/garden", "/garden/reward",
                                "/files/*", "/v(1|2)/:name", "/a.c"})
        router.RegisterHandler(pattern, [&hit, &params, pattern](Context& context) {
            hit = pattern;
            params = context.Params;
        });
    const Resolution cases[] = {
        {"https://orvane.example/scores/abc", "/scores/:scoreId", {{"scoreId", "abc"}}},
        {"https://orvane.example/scores/abc/", "/scores/:scoreId/", {{"scoreId", "abc"}}},
        {"https://orvane.example/scores/", nullptr, {}},
        {"https://orvane.example/scores/a/b", nullptr, {}},
        {"https://orvane.example/Scores/abc", nullptr, {}},
        {"https://orvane.example/scores/a%20b?x=1#frag", "/scores/:scoreId", {{"scoreId", "a%20b"}}},
        {"https://orvane.example/garden/reward?level=3", "/garden/reward", {}},
        {"https://orvane.example/garden", "/garden", {}},
        {"https://orvane.example/files/x/y.txt", "/files/*", {{"1", "x/y.txt"}}},
        {"https://orvane.example/v2/me", "/v(1|2)/:name", {{"1", "2"}, {"name", "me"}}},
        {"https://orvane.example/abc", "/a.c", {}},
        {"/garden", "/garden", {}},
    };
    for (const auto& c : cases) {
        hit.clear();
        params.clear();
        auto action = router.GetHandler(c.url);
        if (!c.pattern) {
            EXPECT_FALSE(action) << c.url;
            continue;
        }
        ASSERT_TRUE(action) << c.url;
        action("request");
        EXPECT_EQ(hit, c.pattern) << c.url;
        EXPECT_EQ(params, c.params) << c.url;
    }
}

TEST(SimpleRouter, ReplacesAnEqualPatternInPlaceAndRunsActionsWithFreshContexts) {
    Router router;
    std::vector<std::string> calls;
    router.RegisterHandler("/x/:id", [&](Context&) { calls.push_back("first"); });
    router.RegisterHandler("/x/*", [&](Context&) { calls.push_back("star"); });
    router.RegisterHandler(std::vector<std::string>{"/x/:id", "/y"},
                           [&](Context& c) { calls.push_back("second " + c.Request + " " + c.Uri); });
    auto action = router.GetHandler("https://h/x/1");
    ASSERT_TRUE(action);
    action("a");
    action("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"second a https://h/x/1", "second b https://h/x/1"}));
    EXPECT_TRUE(router.GetHandler("https://h/y"));
}

TEST(RequestContext, ParsesTheQueryOnceWithoutRegardToCase) {
    Context context("https://h/songlist/p?Q=1&q=2&name=a%20b&plus=a+b&empty=&utf=%E6%9B%B2", {}, "r");
    const auto& query = context.QueryParams();
    EXPECT_EQ(query.Get("q"), "1,2");
    EXPECT_EQ(query.Get("name"), "a b");
    EXPECT_EQ(query.Get("plus"), "a b");
    EXPECT_EQ(query.Get("empty"), "");
    EXPECT_EQ(query.Get("utf"), "曲");
    EXPECT_EQ(query.Get("missing"), std::nullopt);
    EXPECT_EQ(&context.QueryParams(), &query);
    Context none("https://h/garden", {}, "r");
    EXPECT_EQ(none.QueryParams().Get("q"), std::nullopt);
}

TEST(SimpleRouter, AnswersLookupsFromSeveralThreads) {
    Router router;
    std::atomic<int> hits = 0;
    router.RegisterHandler("/scores/:scoreId", [&](Context& c) {
        if (c.Params.at("scoreId") == c.Request)
            ++hits;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&router, t] {
            for (int i = 0; i < 200; ++i) {
                const std::string id = std::to_string(t * 1000 + i);
                router.GetHandler("https://h/scores/" + id)(id);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(hits, 800);
}

} // namespace
