// Util::ParseJsonWithDepthLimit: JSON parsing that refuses nesting beyond a bound, so that a
// crafted document cannot drive the recursive readers and writers (ours and the JSON library's
// dump and comparison) through thousands of levels.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <utility>

namespace Util {

// Raised for a document nested deeper than the limit.
class JsonDepthException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deep enough for every document the game reads.
inline constexpr int DefaultJsonDepthLimit = 64;

// Json::parse of input, but JsonDepthException as soon as an object or array opens at a depth
// of maxDepth (the outermost value is depth 0). Syntax errors raise the library's parse_error.
template <typename Json = nlohmann::json, typename Input>
Json ParseJsonWithDepthLimit(Input&& input, int maxDepth = DefaultJsonDepthLimit) {
    return Json::parse(std::forward<Input>(input),
                       [maxDepth](int depth, typename Json::parse_event_t event, Json&) {
                           if ((event == Json::parse_event_t::object_start ||
                                event == Json::parse_event_t::array_start) &&
                               depth >= maxDepth)
                               throw JsonDepthException("JSON nested deeper than " + std::to_string(maxDepth) +
                                                        " levels");
                           return true;
                       });
}

} // namespace Util
