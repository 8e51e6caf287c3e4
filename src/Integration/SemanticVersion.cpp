// Integration::SemanticVersion: the parser and the order.
#include "src/Integration/SemanticVersion.h"

#include <fmt/format.h>

namespace Integration {

namespace {

// Quotes at most 64 characters of the input, followed by "..." when cut, so a long text cannot
// flood the message.
[[noreturn]] void Refuse(std::string_view text, std::string_view why) {
    const std::string_view shown = text.substr(0, 64);
    throw SemanticVersionFormatException(
        fmt::format("Invalid semantic version \"{}{}\": {}", shown, text.size() > shown.size() ? "..." : "", why));
}

bool IsDigits(std::string_view s) {
    // An empty part is not a number, which is how Number refuses "1..3".
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsIdentifierChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

unsigned long long Number(std::string_view whole, std::string_view part, const char* name) {
    if (!IsDigits(part)) Refuse(whole, fmt::format("{} is not a number", name));
    if (part.size() > 1 && part[0] == '0') Refuse(whole, fmt::format("{} has a leading zero", name));
    // The largest 19 digit number, 9999999999999999999, still fits in 64 unsigned bits, so the
    // loop below cannot overflow.
    if (part.size() > 19) Refuse(whole, fmt::format("{} is too large", name));
    unsigned long long value = 0;
    for (char c : part) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

// "rc.1" gives {"rc", "1"}. An empty section or a stray dot yields an empty identifier and is
// refused, so an empty list in a parsed version means the section was absent. numericRule is set
// for pre-releases only, so build "007" is accepted.
std::vector<std::string> Identifiers(std::string_view whole, std::string_view part, bool numericRule) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto end = std::min(part.find('.', start), part.size());
        const std::string_view id = part.substr(start, end - start);
        if (id.empty()) Refuse(whole, "empty identifier");
        for (char c : id)
            if (!IsIdentifierChar(c)) Refuse(whole, "identifier with a character outside [0-9A-Za-z-]");
        if (numericRule && IsDigits(id) && id.size() > 1 && id[0] == '0')
            Refuse(whole, "numeric identifier with a leading zero");
        out.emplace_back(id);
        if (end == part.size()) break;
        start = end + 1;
    }
    return out;
}

int CompareIdentifier(const std::string& a, const std::string& b) {
    const bool an = IsDigits(a), bn = IsDigits(b);
    if (an && bn) {
        // Compared as digit text, so identifiers of any length work without overflow. Pre-release
        // numbers have no leading zeros, so the shorter one is smaller: "9" sorts before "10".
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }
    if (an != bn) return an ? -1 : 1; // numeric identifiers sort before alphanumeric ones
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The first difference decides. If one list is the start of the other, the shorter sorts first:
// "alpha" before "alpha.1".
int CompareLists(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (const int c = CompareIdentifier(a[i], b[i]); c != 0) return c;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

SemanticVersion SemanticVersion::Parse(std::string_view text) {
    if (text.size() > 1024) Refuse(text, "longer than 1024 characters");
    std::string_view rest = text;
    if (!rest.empty() && (rest[0] == 'v' || rest[0] == 'V')) rest.remove_prefix(1);
    SemanticVersion version;
    // The build is cut off before the pre-release because it may contain '-' itself.
    // "v1.2.3-rc.1+b-7" gives build "b-7", then pre-release "rc", "1", then the core 1.2.3;
    // searching for '-' first would break "1.2.3+b-7".
    const auto plus = rest.find('+');
    if (plus != std::string_view::npos) {
        version.Build = Identifiers(text, rest.substr(plus + 1), false);
        rest = rest.substr(0, plus);
    }
    const auto dash = rest.find('-');
    if (dash != std::string_view::npos) {
        version.PreRelease = Identifiers(text, rest.substr(dash + 1), true);
        rest = rest.substr(0, dash);
    }
    // The core must have exactly two dots; a missing or a third one is refused before any number
    // is read.
    const auto dot1 = rest.find('.');
    if (dot1 == std::string_view::npos) Refuse(text, "expected major.minor.patch");
    const auto dot2 = rest.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos) Refuse(text, "expected major.minor.patch");
    if (rest.find('.', dot2 + 1) != std::string_view::npos) Refuse(text, "expected major.minor.patch");
    version.Major = Number(text, rest.substr(0, dot1), "major");
    version.Minor = Number(text, rest.substr(dot1 + 1, dot2 - dot1 - 1), "minor");
    version.Patch = Number(text, rest.substr(dot2 + 1), "patch");
    return version;
}

// Ignores Build, so versions that differ only there are equal here.
int SemanticVersion::ComparePrecedence(const SemanticVersion& a, const SemanticVersion& b) {
    for (auto [x, y] : {std::pair{a.Major, b.Major}, std::pair{a.Minor, b.Minor}, std::pair{a.Patch, b.Patch}})
        if (x != y) return x < y ? -1 : 1;
    // With equal numbers a pre-release sorts below its release: 1.0.0-rc.1 comes before 1.0.0.
    if (a.PreRelease.empty() != b.PreRelease.empty()) return a.PreRelease.empty() ? 1 : -1;
    return CompareLists(a.PreRelease, b.PreRelease);
}

// Build breaks the remaining ties, and no build sorts lowest. OnlineStatus uses this order, so a
// minimum of 1.2.0+2 makes 1.2.0+1 out of date.
int SemanticVersion::Compare(const SemanticVersion& a, const SemanticVersion& b) {
    if (const int c = ComparePrecedence(a, b); c != 0) return c;
    return CompareLists(a.Build, b.Build);
}

} // namespace Integration
