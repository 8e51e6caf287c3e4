// Util::SimpleRouter: resolves a URL's path to the handler of the first matching pattern such as
// "/scores/:scoreId", with the named segments and the query handed to the handler.
#pragma once

#include "src/Util/PatternMatcher.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Util {

// A parsed URL query: names compared without regard to letter case, repeated names joined by ",".
class QueryCollection {
public:
    // Parses "?a=1&b=x+y" (the leading "?" optional) as a URL-encoded form: "+" is a space and
    // percent-escapes are decoded as UTF-8.
    static QueryCollection Parse(std::string_view query);
    // The value of name, or none when the query does not have it.
    std::optional<std::string> Get(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// The parts of a URL the router needs.
struct UrlParts {
    // The path as written (percent-escapes kept), without query and fragment; "/" when empty.
    static std::string AbsolutePath(std::string_view url);
    // The query with its leading "?", or "" when there is none.
    static std::string Query(std::string_view url);
};

// A converted route pattern compiled for PatternMatcher, which has no named groups: the names are
// kept in a table from group name (or the number of an unnamed group, "1" first) to its index.
class RoutePattern {
public:
    // Compiles an expression in the converted form ("^/scores/(?<scoreId>[^/]+)$").
    explicit RoutePattern(const std::string& expression);
    // The group values by name when path matches the whole expression (case-sensitive). Time and
    // memory grow with the path's length only linearly, whatever its length.
    std::optional<std::map<std::string, std::string>> Match(const std::string& path) const;

private:
    // Filled while matcher_ is made, so declared before it.
    std::vector<std::pair<std::string, std::size_t>> groups_;
    PatternMatcher matcher_;
};

// What a handler receives.
template <typename T> struct RequestContext {
    RequestContext(std::string uri, std::map<std::string, std::string> parameters, T request)
        : Request(std::move(request)), Uri(std::move(uri)), Params(std::move(parameters)),
          query_(std::make_shared<LazyQuery>()) {}

    // The request object given when the resolved action ran.
    T Request;
    // The URL that was resolved.
    std::string Uri;
    // The pattern's group values by group name.
    std::map<std::string, std::string> Params;

    // The URL's query, parsed on first access (thread-safe).
    const QueryCollection& QueryParams() const {
        std::call_once(query_->once,
                       [this] { query_->value = QueryCollection::Parse(UrlParts::Query(Uri)); });
        return query_->value;
    }

private:
    struct LazyQuery {
        std::once_flag once;
        QueryCollection value;
    };
    std::shared_ptr<LazyQuery> query_;
};

// The conversion and matching rules shared by every SimpleRouter.
struct RouteConversion {
    // Each ":word" becomes the named group "(?<word>[^/]+)", a trailing "*" becomes "(.*)", and the
    // whole is anchored with "^" and "$". Nothing else is escaped: the rest is regular-expression
    // text, so "." matches any character.
    static std::string ConvertToRegexPattern(std::string_view path);
};

// Routes of one request type. Register before lookups start; lookups may then run on several
// threads at once.
template <typename T> class SimpleRouter {
public:
    using Handler = std::function<void(RequestContext<T>&)>;

    // Stores handler under the converted pattern; an equal converted pattern replaces the earlier
    // handler and keeps its place in the order.
    void RegisterHandler(std::string_view path, Handler handler) {
        std::string pattern = ConvertToRegexPattern(path);
        for (auto& route : routes_)
            if (route.expression == pattern) {
                route.handler = std::move(handler);
                return;
            }
        RoutePattern compiled(pattern);
        routes_.push_back(Route{std::move(pattern), std::move(compiled), std::move(handler)});
    }
    void RegisterHandler(const std::vector<std::string>& paths, const Handler& handler) {
        for (const auto& path : paths)
            RegisterHandler(path, handler);
    }

    // The longest URL looked up; a longer one matches nothing.
    static constexpr std::size_t MaxUriLength = 8192;

    // The action of the first pattern, in registration order, that matches the URL's path; it
    // may run more than once, each time with a fresh context. Empty when nothing matches or the
    // URL is longer than MaxUriLength.
    std::function<void(T)> GetHandler(const std::string& uri) const {
        if (uri.size() > MaxUriLength)
            return {};
        const std::string path = UrlParts::AbsolutePath(uri);
        for (const auto& route : routes_) {
            auto parameters = route.compiled.Match(path);
            if (!parameters)
                continue;
            return [uri, parameters = std::move(*parameters), handler = route.handler](T request) {
                RequestContext<T> context(uri, parameters, std::move(request));
                handler(context);
            };
        }
        return {};
    }

    static std::string ConvertToRegexPattern(std::string_view path) {
        return RouteConversion::ConvertToRegexPattern(path);
    }

private:
    struct Route {
        std::string expression;
        RoutePattern compiled;
        Handler handler;
    };
    std::vector<Route> routes_;
};

} // namespace Util
