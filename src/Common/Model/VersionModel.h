// Common::Model version records of the build and the flags derived from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Common::Model {

// A version in semantic-version parts: Major.Minor.Patch[-Prerelease][+Metadata].
struct SemanticVersionModel {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
    std::int32_t Patch = 0;
    std::string Prerelease;
    std::string Metadata;

    bool operator==(const SemanticVersionModel&) const = default;
};

// The build's version record, filled from the build-information resource at start-up.
struct VersionModel {
    std::string FullTag;
    std::string ShortTag;
    std::string Version;
    SemanticVersionModel StructuredVersion;
    std::string BundleVersion;
    std::string AndroidBundleVersionCode;
    std::string AppleBuildNumber;
    std::vector<std::string> BuildSymbols;

    bool operator==(const VersionModel&) const = default;
};

// Build flags derived from a version. The metadata markers are matched without regard to case and
// anywhere in the metadata; a "nolog" or "nodev" marker always wins over "log" or "dev".
struct SemanticVersionModelExtension {
    // True when Prerelease is neither empty nor only white space.
    static bool IsPrerelease(const SemanticVersionModel& v);
    // False when the metadata names "nolog"; else true when it names "log"; else IsPrerelease(v).
    static bool EnableLog(const SemanticVersionModel& v);
    // False when the metadata names "nodev"; else true when it names "dev"; else IsPrerelease(v).
    static bool EnableDev(const SemanticVersionModel& v);
};

} // namespace Common::Model
