// Prerelease, logging and development flags of a build version.
#include "src/Common/Model/VersionModel.h"

#include "src/Common/Util/WhiteSpace.h"

#include <algorithm>
#include <string_view>

namespace Common::Model {

namespace {

// The flag named by marker, switched off by "no" + marker whatever else the metadata says.
bool MarkerFlag(const SemanticVersionModel& v, std::string_view marker) {
    std::string metadata = v.Metadata;
    std::transform(metadata.begin(), metadata.end(), metadata.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (metadata.find("no" + std::string(marker)) != std::string::npos)
        return false;
    if (metadata.find(marker) != std::string::npos)
        return true;
    return SemanticVersionModelExtension::IsPrerelease(v);
}

} // namespace

bool SemanticVersionModelExtension::IsPrerelease(const SemanticVersionModel& v) {
    return !Util::IsEmptyOrWhiteSpace(v.Prerelease);
}

bool SemanticVersionModelExtension::EnableLog(const SemanticVersionModel& v) {
    return MarkerFlag(v, "log");
}

bool SemanticVersionModelExtension::EnableDev(const SemanticVersionModel& v) {
    return MarkerFlag(v, "dev");
}

} // namespace Common::Model
