// The body shared by the deep-link route fuzzer and its replay test: any bytes as a deep link
// through the URL splitting, the game's route patterns, the query parser and the log redaction,
// and as a pattern with a text for the pattern matcher.
#pragma once

#include "src/Util/LogRedaction.h"
#include "src/Util/PatternMatcher.h"
#include "src/Util/SimpleRouter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RouteFuzz {

inline const std::vector<Util::RoutePattern>& GameRoutes() {
    static const std::vector<Util::RoutePattern> routes = [] {
        std::vector<Util::RoutePattern> out;
        for (const char* path : {"/songlist/:songpack", "/settings/login/callback", "/garden", "/garden/reward",
                                 "/garden/plant", "/scores/:scoreId", "/murmuro/:act", "/files/*", "/v(1|2)/:name"})
            out.emplace_back(Util::RouteConversion::ConvertToRegexPattern(path));
        return out;
    }();
    return routes;
}

// False (a finding) when a promise does not hold: a route parameter that is not a part of the
// path (or holds a "/" where a segment was matched), a capture outside the text.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = Util::UrlParts::AbsolutePath(text);
    for (const auto& route : GameRoutes()) {
        if (const auto params = route.Match(path)) {
            for (const auto& [name, value] : *params) {
                if (path.find(value) == std::string::npos)
                    return false;
                if (name != "1" && value.find('/') != std::string::npos)
                    return false;
            }
        }
    }
    const auto query = Util::QueryCollection::Parse(Util::UrlParts::Query(text));
    for (const char* name : {"code", "state", "level", "type"})
        (void)query.Get(name);
    (void)Util::LogRedaction::Redact(text);

    // The first line as a pattern (short: compiling and matching cost its length times the text's).
    const std::size_t line = text.find('\n');
    if (line != std::string::npos && line <= 256) {
        const std::string_view subject = std::string_view(text).substr(line + 1, 4096);
        try {
            const Util::PatternMatcher matcher(std::string_view(text).substr(0, line));
            if (const auto captures = matcher.FullMatch(subject)) {
                if (captures->size() != matcher.GroupCount())
                    return false;
                for (const auto& span : *captures)
                    if (span && span->first + span->second > subject.size())
                        return false;
            }
        } catch (const Util::PatternSyntaxException&) {
        }
    }
    return true;
}

} // namespace RouteFuzz
