// Integration::SemanticVersion: strict Semantic Versioning 2.0.0 texts and their order, for the
// minimum-version gate of the online service.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Integration {

class SemanticVersionFormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct SemanticVersion {
    unsigned long long Major = 0, Minor = 0, Patch = 0;
    std::vector<std::string> PreRelease; // dot-separated identifiers
    std::vector<std::string> Build;

    // major.minor.patch[-pre][+build], no leading zeros in numbers, no white space, optionally
    // after one "v" or "V", at most 1024 characters; anything else throws
    // SemanticVersionFormatException.
    static SemanticVersion Parse(std::string_view text);
    // Precedence (numbers, then a pre-release before its release, identifiers field by field);
    // build metadata decides only between versions of equal precedence. <0, 0 or >0.
    static int Compare(const SemanticVersion& a, const SemanticVersion& b);
    static int ComparePrecedence(const SemanticVersion& a, const SemanticVersion& b);
};

} // namespace Integration
