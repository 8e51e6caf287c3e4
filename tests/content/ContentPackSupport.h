// Helpers of the content-pack tests: the build's content folder, the resource table, URI locations.
#pragma once

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace ContentPackTest {

inline std::filesystem::path BuildContent() { return ORVANE_BUILD_CONTENT_DIR; }

inline const nlohmann::json& ResourceTable() {
    static const nlohmann::json table = nlohmann::json::parse(TestSupport::ReadFile(ORVANE_RESOURCE_TABLE));
    return table;
}

// The content location of a built-in resource URI: the path after "resources:", its leading "/"
// removed and percent-escapes decoded; a backslash separates folders as a slash does (callers write
// both, and the URI parser reads a backslash in a path as a slash).
inline std::string Location(const std::string& uri) {
    const std::string scheme = "resources:";
    if (uri.rfind(scheme, 0) != 0)
        throw std::runtime_error("not a built-in resource URI: " + uri);
    std::string path = uri.substr(scheme.size());
    if (path.rfind("//", 0) == 0) {
        const auto slash = path.find('/', 2);
        path = slash == std::string::npos ? "" : path.substr(slash);
    }
    while (!path.empty() && path.front() == '/')
        path.erase(path.begin());
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size()) {
            out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += path[i] == '\\' ? '/' : path[i];
        }
    }
    return out;
}

} // namespace ContentPackTest
