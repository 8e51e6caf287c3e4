// Route pattern conversion, named-group tables over PatternMatcher, URL paths and query parsing.
#include "src/Util/SimpleRouter.h"

#include <cctype>

namespace Util {

namespace {

// Turns route patterns into regular expressions, matches paths against them, and takes URLs and
// queries apart. A route passes through ConvertToRegexPattern and then the RoutePattern
// constructor, where Unnamed strips the group names PatternMatcher does not support and records
// them in groups_. Match later joins that table with the captures to give values by name. For a
// URL, PathSpan finds the bounds that both AbsolutePath and Query cut at, and
// QueryCollection::Parse decodes the query text.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Gives -1 for anything but a hex digit, which is how DecodeFormComponent tells a malformed escape
// from a real one.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A form-encoded component decoded: "+" is a space, "%XX" a byte (a malformed escape stays as
// written). The bytes are taken as UTF-8.
std::string DecodeFormComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a "+" that stays a plus, since decoded bytes are not
            // looked at again.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for negative values, which bytes above 0x7F have
    // where char is signed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Where the path of url starts and ends.
std::pair<std::size_t, std::size_t> PathSpan(std::string_view url) {
    std::size_t start = 0;
    if (const auto scheme = url.find("://");
        scheme != std::string_view::npos && url.find_first_of("/?#") > scheme) {
        start = url.find_first_of("/?#", scheme + 3);
        if (start == std::string_view::npos)
            start = url.size();
    }
    std::size_t end = url.find_first_of("?#", start);
    if (end == std::string_view::npos)
        end = url.size();
    return {start, end};
}

} // namespace

QueryCollection QueryCollection::Parse(std::string_view query) {
    QueryCollection collection;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without the npos case, npos + 1 would wrap to 0 and the loop would take the same pair
        // for ever.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty())
            continue;
        const std::size_t eq = pair.find('=');
        // Decoding comes after the split, so an escaped "&" or "=" stays part of its name or
        // value. A pair without "=" is a name with an empty value.
        std::string name = DecodeFormComponent(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : DecodeFormComponent(pair.substr(eq + 1));
        bool merged = false;
        for (auto& entry : collection.entries_)
            if (EqualsIgnoreCase(entry.first, name)) {
                // "a=1&A=2" becomes one entry "a" with "1,2"; the first spelling of the name is
                // kept.
                entry.second += "," + value;
                merged = true;
                break;
            }
        if (!merged)
            collection.entries_.emplace_back(std::move(name), std::move(value));
    }
    return collection;
}

std::optional<std::string> QueryCollection::Get(std::string_view name) const {
    for (const auto& entry : entries_)
        if (EqualsIgnoreCase(entry.first, name))
            return entry.second;
    return std::nullopt;
}

std::string UrlParts::AbsolutePath(std::string_view url) {
    const auto [start, end] = PathSpan(url);
    std::string path(url.substr(start, end - start));
    return path.empty() ? "/" : path;
}

std::string UrlParts::Query(std::string_view url) {
    const auto [start, end] = PathSpan(url);
    (void)start;
    // PathSpan stops at "?" or "#", whichever comes first, so a "?" inside a fragment is not a
    // query. For "/a?x=1#t" the path ends at 2, the fragment starts at 6 and the result is "?x=1".
    if (end >= url.size() || url[end] != '?')
        return "";
    const std::size_t fragment = url.find('#', end);
    return std::string(
        url.substr(end, fragment == std::string_view::npos ? std::string_view::npos : fragment - end));
}

std::string RouteConversion::ConvertToRegexPattern(std::string_view path) {
    std::string converted;
    converted.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        std::size_t end = i + 1;
        while (path[i] == ':' && end < path.size() && IsWordChar(path[end]))
            ++end;
        // A ":" with no word character after it is copied as it stands, like other text.
        if (path[i] != ':' || end == i + 1) {
            converted += path[i];
            continue;
        }
        converted += "(?<";
        converted += path.substr(i + 1, end - i - 1);
        converted += ">[^/]+)";
        // The loop's own increment then lands on the first character after the name.
        i = end - 1;
    }
    if (!converted.empty() && converted.back() == '*') {
        converted.pop_back();
        converted += "(.*)";
    }
    return "^" + converted + "$";
}

namespace {

// Rewrites "(?<name>" to "(" and numbers every capturing group as PatternMatcher does (by its
// opening parenthesis), filling groups with the name table.
std::string Unnamed(const std::string& expression, std::vector<std::pair<std::string, std::size_t>>& groups);

} // namespace

RoutePattern::RoutePattern(const std::string& expression) : matcher_(Unnamed(expression, groups_)) {}

namespace {

std::string Unnamed(const std::string& expression, std::vector<std::pair<std::string, std::size_t>>& groups_) {
    // Rewrites "(?<name>" to "(" and numbers every capturing group as the matcher does (by its
    // opening parenthesis), keeping named groups under their names and unnamed ones under their
    // number among the unnamed, as the route tables name them.
    std::string ecma;
    ecma.reserve(expression.size());
    std::size_t captureIndex = 0;
    int unnamed = 0;
    bool inClass = false;
    for (std::size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        // An escaped character is copied with its backslash before the other tests, so "\(" is not
        // counted as a group and "\]" does not close a class.
        if (c == '\\' && i + 1 < expression.size()) {
            ecma += c;
            ecma += expression[++i];
            continue;
        }
        // Inside a class "(" is a literal and must not advance captureIndex, or the later names
        // would point at the wrong captures.
        if (inClass) {
            inClass = c != ']';
            ecma += c;
            continue;
        }
        if (c == '[') {
            inClass = true;
        } else if (c == '(') {
            if (expression.compare(i, 3, "(?<") == 0 && i + 3 < expression.size() &&
                IsWordChar(expression[i + 3])) {
                const std::size_t close = expression.find('>', i + 3);
                if (close != std::string::npos) {
                    // Named and unnamed groups share captureIndex, but only unnamed ones advance
                    // the other counter: "(?<id>[^/]+)/(.*)" records "id" as 1 and "1" as 2.
                    groups_.emplace_back(expression.substr(i + 3, close - i - 3), ++captureIndex);
                    ecma += '(';
                    i = close;
                    continue;
                }
            } else if (i + 1 < expression.size() && expression[i + 1] == '?') {
                // Other "(?" forms, such as "(?:", capture nothing and so take no number.
                ecma += c;
                continue;
            } else {
                groups_.emplace_back(std::to_string(++unnamed), ++captureIndex);
            }
        }
        ecma += c;
    }
    return ecma;
}

} // namespace

std::optional<std::map<std::string, std::string>> RoutePattern::Match(const std::string& path) const {
    const auto match = matcher_.FullMatch(path);
    if (!match)
        return std::nullopt;
    std::map<std::string, std::string> parameters;
    for (const auto& [name, index] : groups_)
        if (index >= 1 && index <= match->size()) {
            // Captures start at group 1 in slot 0. A group that took no part still gets its key,
            // with an empty string.
            const auto& span = (*match)[index - 1];
            parameters[name] = span ? path.substr(span->first, span->second) : std::string();
        }
    return parameters;
}

} // namespace Util
