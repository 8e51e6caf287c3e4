// The build-information reader and its lazily loaded record.
#include "src/Util/ApplicationVersion.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Util {

namespace {

// Turns the JSON text of a resource into a version record and keeps one copy for the life of the
// process. The first accessor call runs the loader, which fetches the text and hands it to the
// parser; later calls return references into the same static record. The parser throws on bad
// input, while the loader catches the error and falls back to an empty record, so callers of the
// accessors need no error handling for it. A member that is absent or null leaves its field as it
// was.
template <typename T> void ReadMember(const nlohmann::json& object, const char* key, T& field) {
    if (auto it = object.find(key); it != object.end() && !it->is_null())
        field = it->get<T>();
}

Common::Model::VersionModel Load() {
    try {
        auto asset = Engine::Resources::LoadOrThrow<Engine::TextAsset>("BuildInfo");
        return ApplicationVersion::Parse(asset->Text());
    } catch (const std::exception& e) {
        Engine::Log::Warning("版本信息未能正确设置。");
        Engine::Log::Exception(e);
        // VersionInfo keeps this empty record in its static, so a failed load is not tried again
        // in the same process.
        return {};
    }
}

} // namespace

Common::Model::VersionModel ApplicationVersion::Parse(std::string_view json) {
    const auto document = nlohmann::json::parse(json);
    // find on an array or number just returns end(), so without this check a document such as [1]
    // would pass as an empty record.
    if (!document.is_object())
        throw std::runtime_error("BuildInfo is not a JSON object");
    Common::Model::VersionModel model;
    ReadMember(document, "full_tag", model.FullTag);
    ReadMember(document, "short_tag", model.ShortTag);
    ReadMember(document, "version", model.Version);
    ReadMember(document, "bundle_version", model.BundleVersion);
    ReadMember(document, "android_bundle_version_code", model.AndroidBundleVersionCode);
    ReadMember(document, "apple_build_number", model.AppleBuildNumber);
    ReadMember(document, "build_symbols", model.BuildSymbols);
    if (auto it = document.find("structured_version"); it != document.end() && !it->is_null()) {
        if (!it->is_object())
            throw std::runtime_error("BuildInfo structured_version is not a JSON object");
        auto& v = model.StructuredVersion;
        ReadMember(*it, "major", v.Major);
        ReadMember(*it, "minor", v.Minor);
        ReadMember(*it, "patch", v.Patch);
        ReadMember(*it, "prerelease", v.Prerelease);
        ReadMember(*it, "metadata", v.Metadata);
    }
    return model;
}

const Common::Model::VersionModel& ApplicationVersion::VersionInfo() {
    static const Common::Model::VersionModel info = Load();
    return info;
}

const std::string& ApplicationVersion::Version() {
    return VersionInfo().FullTag;
}

const std::string& ApplicationVersion::MainVersion() {
    return VersionInfo().ShortTag;
}

} // namespace Util
