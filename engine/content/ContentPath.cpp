// Content path rules.
#include "engine/content/ContentPath.h"

#include <fmt/format.h>

namespace Engine {

// Checks content paths byte by byte and then segment by segment, giving the first problem found as
// text; an empty string is the sole sign of a valid path. CheckContentPath turns that text into an
// exception and quotes the path through QuoteForMessage, since a refused path may itself hold
// control characters.
std::string ContentPathProblem(std::string_view path) {
    if (path.empty())
        return "it is empty";
    if (path.front() == '/')
        return "it is absolute";
    for (const char c : path) {
        // Compared unsigned, because where char is signed a UTF-8 byte such as 0xC3 is negative
        // and would pass for a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            return "it holds a backslash";
        if (byte < 0x20 || byte == 0x7f)
            return "it holds a control character";
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty())
            return "it has an empty segment";
        if (segment == "." || segment == "..")
            return "it has a '.' or '..' segment";
        if (slash == std::string_view::npos)
            return {};
        // May equal the path's size: "a/" gives start 2, where substr still works and yields the
        // empty segment refused above.
        start = slash + 1;
    }
}

void CheckContentPath(std::string_view path) {
    const std::string problem = ContentPathProblem(path);
    if (!problem.empty())
        throw InvalidResourcePathException(
            fmt::format("Invalid content path '{}': {}", QuoteForMessage(path), problem));
}

std::string QuoteForMessage(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            out += fmt::format("\\x{:02x}", byte);
        else
            out += c;
    }
    return out;
}

} // namespace Engine
