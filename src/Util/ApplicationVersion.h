// Util::ApplicationVersion: the running build's version record, read once from the built-in JSON
// text resource "BuildInfo" (generated at build time).
#pragma once

#include "src/Common/Model/VersionModel.h"

#include <string>
#include <string_view>

namespace Util {

// The "BuildInfo" document is one JSON object:
//   "full_tag", "short_tag", "version", "bundle_version", "android_bundle_version_code",
//   "apple_build_number": strings; "build_symbols": array of strings;
//   "structured_version": {"major", "minor", "patch": integers, "prerelease", "metadata": strings}.
// Absent members keep the record's empty defaults.
struct ApplicationVersion {
    // The build information, loaded on first use (once, also under concurrent first use). A
    // missing or unreadable resource logs the warning "版本信息未能正确设置。" with the error and
    // yields an empty record.
    static const Common::Model::VersionModel& VersionInfo();
    // VersionInfo().FullTag.
    static const std::string& Version();
    // VersionInfo().ShortTag.
    static const std::string& MainVersion();

    // Reads a "BuildInfo" document; throws std::runtime_error (nlohmann::json's errors) for text
    // that is not such an object or whose members have the wrong types.
    static Common::Model::VersionModel Parse(std::string_view json);
};

} // namespace Util
