// The route matcher: pattern conversion, first-match order, parameters and the query.
#include "src/Util/SimpleRouter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

using Router = Util::SimpleRouter<std::string>;
using Context = Util::RequestContext<std::string>;

// Checks route matching from the bottom up: the conversion of a route pattern into an anchored
// regular expression, the matcher that runs such expressions over a whole text, and the router
// that picks the first registered pattern that fits. A lookup gives an action, empty when nothing
// matched; calling it with a request runs the handler with a context that holds the URI, the
// parameters and the parsed query. Further tests cover lookups from several threads and very long
// paths.
TEST(RouteConversion, TurnsSegmentsIntoNamedGroupsAndATrailingStarIntoAGroup) {
    // A parameter becomes a named group of one or more characters other than '/', so it can
    // neither be empty nor span two segments.
    EXPECT_EQ(Router::ConvertToRegexPattern("/songlist/:songpack"), "^/songlist/(?<songpack>[^/]+)$");
    // The final slash is kept, so "/garden" and "/garden/" are different routes.
    EXPECT_EQ(Router::ConvertToRegexPattern("/garden/"), "^/garden/$");
    // The star's group has no name and may match nothing or several segments; its value is found
    // under its number, "1".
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
    // The order of this list is the order of matching. "/garden" may stand before "/garden/reward"
    // because the anchors keep it from matching the longer path. The handler copies the pattern
    // pointer, as the loop variable changes with each round.
    for (const char* pattern : {"/scores/:scoreId", "/scores/:scoreId/", "/garden", "/garden/reward",
                                "/files/*", "/v(1|2)/:name", "/a.c"})
        router.RegisterHandler(pattern, [&hit, &params, pattern](Context& context) {
            hit = pattern;
            params = context.Params;
        });
    // Query and fragment are cut off before matching, but escapes in a parameter stay as sent
    // ("a%20b"). Matching respects case, so "/Scores/abc" finds nothing. Patterns keep their
    // regular expression meaning: the dot in "/a.c" also fits "/abc", and "(1|2)" is a numbered
    // group beside the named one.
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
        // Cleared for each case, so that a handler that did not run cannot pass with the values of
        // the case before.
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
    // One action may be called repeatedly; each call sees its own request, as the two recorded
    // texts show.
    action("a");
    action("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"second a https://h/x/1", "second b https://h/x/1"}));
    EXPECT_TRUE(router.GetHandler("https://h/y"));
}

TEST(RequestContext, ParsesTheQueryOnceWithoutRegardToCase) {
    Context context("https://h/songlist/p?Q=1&q=2&name=a%20b&plus=a+b&empty=&utf=%E6%9B%B2", {}, "r");
    const auto& query = context.QueryParams();
    // Names that differ only in case share one entry, and their values are joined by a comma in
    // the order of the query.
    EXPECT_EQ(query.Get("q"), "1,2");
    EXPECT_EQ(query.Get("name"), "a b");
    EXPECT_EQ(query.Get("plus"), "a b");
    // An empty value is present and differs from a missing name, which gives nullopt.
    EXPECT_EQ(query.Get("empty"), "");
    EXPECT_EQ(query.Get("utf"), "曲");
    EXPECT_EQ(query.Get("missing"), std::nullopt);
    // The same address shows that the second call returns the stored result instead of parsing
    // again.
    EXPECT_EQ(&context.QueryParams(), &query);
    Context none("https://h/garden", {}, "r");
    EXPECT_EQ(none.QueryParams().Get("q"), std::nullopt);
}

TEST(SimpleRouter, AnswersLookupsFromSeveralThreads) {
    Router router;
    std::atomic<int> hits = 0;
    router.RegisterHandler("/scores/:scoreId", [&](Context& c) {
        // Each request equals the id in its own path, so a parameter mixed up between threads
        // would not be counted.
        if (c.Params.at("scoreId") == c.Request)
            ++hits;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&router, t] {
            for (int i = 0; i < 200; ++i) {
                // The ids of the threads do not overlap: thread 1 uses 1000 to 1199, thread 2 uses
                // 2000 to 2199.
                const std::string id = std::to_string(t * 1000 + i);
                router.GetHandler("https://h/scores/" + id)(id);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(hits, 800);
}

// Whole-text matches of the pattern subset, with the captures a backtracking matcher gives.
struct MatchCase {
    const char* pattern;
    const char* text;
    bool matches;
    std::vector<std::string> captures; // "-" for a group that took no part
};

TEST(PatternMatcher, MatchesWholeTextsWithBacktrackingCaptures) {
    // The captures show the order in which alternatives are tried. For "(a|ab)(c|bcd)(d*)" on
    // "abcd", "a" is taken first, "c" fails on "b", "bcd" fits and leaves "d*" empty. The greedy
    // "(.*)/" takes "a/b" from "a/b/c", the lazy one only "a".
    const MatchCase cases[] = {
        {"^/a/([^/]+)$", "/a/xyz", true, {"xyz"}},
        {"^/a/([^/]+)$", "/a/", false, {}},
        {"^/a/([^/]+)$", "/a/x/y", false, {}},
        {"^(.*)/(.*)$", "a/b/c", true, {"a/b", "c"}},
        {"^(.*?)/(.*)$", "a/b/c", true, {"a", "b/c"}},
        {"^(a|ab)(c|bcd)(d*)$", "abcd", true, {"a", "bcd", ""}},
        {"^(x)?y$", "y", true, {"-"}},
        {"^(?:ab)+$", "ababab", true, {}},
        {"^(?:ab)+$", "ababa", false, {}},
        {"^\\d+\\.\\w*\\s?$", "12.ab_ ", true, {}},
        {"^[a-c\\d-]+$", "ab-9c", true, {}},
        {"^[^a-c]$", "d", true, {}},
        {"^[^a-c]$", "b", false, {}},
        {"^a.c$", "a\nc", false, {}},
        {"^(a*)*$", "aaa", true, {"aaa"}},
        {"^$", "", true, {}},
    };
    for (const auto& c : cases) {
        const Util::PatternMatcher matcher(c.pattern);
        const auto match = matcher.FullMatch(c.text);
        ASSERT_EQ(match.has_value(), c.matches) << c.pattern << " on " << c.text;
        if (!match)
            continue;
        std::vector<std::string> got;
        // A span is an offset and a length, not an end: the "c" in "a/b/c" is 4 and 1. A group
        // that took no part has no span.
        for (const auto& span : *match)
            got.push_back(span ? std::string(c.text).substr(span->first, span->second) : "-");
        // A matching row with an empty list skips this check; those rows have no capturing groups.
        if (!c.captures.empty()) {
            EXPECT_EQ(got, c.captures) << c.pattern << " on " << c.text;
        }
    }
    // Broken syntax and constructs outside the subset, such as counted repeats, back references
    // and lookahead, are refused in the constructor, before any text is matched.
    for (const char* bad : {"(a", "a)", "[a", "*a", "a{2}", "\\1", "(?=a)"})
        EXPECT_THROW(Util::PatternMatcher{bad}, Util::PatternSyntaxException) << bad;
}

// A 1 MB path segment once overflowed the stack of the recursive matcher; the child process
// shows a crash as a failed exit instead of taking the test binary down.
TEST(SimpleRouterDeathTest, MegabytePathsNeitherCrashNorMatchPastTheLengthCap) {
    // The block runs in a child process, where a failed expectation would not reach this one, so
    // the results are gathered in flags and passed on as the exit code. The segment has 1 << 20 =
    // 1048576 characters. RoutePattern has to cope with it in full, while the router refuses the
    // URI for its length and still accepts one whose segment is half of MaxUriLength.
    EXPECT_EXIT(
        {
            const std::string segment(1 << 20, 'a');
            const Util::RoutePattern pattern(Router::ConvertToRegexPattern("/scores/:scoreId"));
            const auto params = pattern.Match("/scores/" + segment);
            const bool whole = params && params->at("scoreId") == segment;
            const bool refused = !pattern.Match("/scores/" + segment + "/x");
            const Util::RoutePattern star(Router::ConvertToRegexPattern("/files/*"));
            const bool starred = star.Match("/files/" + segment + "/" + segment).has_value();
            Router router;
            router.RegisterHandler("/scores/:scoreId", [](Context&) {});
            const bool capped = !router.GetHandler("orvane://h/scores/" + segment) &&
                                router.GetHandler("orvane://h/scores/" + std::string(Router::MaxUriLength / 2, 'a'));
            std::exit(whole && refused && starred && capped ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
