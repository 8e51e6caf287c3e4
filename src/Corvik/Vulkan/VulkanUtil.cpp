// The graphics-API version reported by libCorvik.
#include "src/Corvik/Vulkan/VulkanUtil.h"

#include "src/Corvik/Binding/BindingC.h"

namespace Corvik::Vulkan {

// Reads the graphics-API version from libCorvik and formats it as text. A negative status becomes
// an empty optional, not an exception, so callers must test the result before passing it to
// ToText.
std::optional<Common::Model::SemanticVersionModel> VulkanUtil::GetVersion() {
    std::int32_t variant = 0, major = 0, minor = 0, patch = 0;
    if (Binding::BindingC::VulkanGetVulkanVersion(&variant, &major, &minor, &patch) < 0) {
        return std::nullopt;
    }
    Common::Model::SemanticVersionModel version;
    version.Major = major;
    version.Minor = minor;
    version.Patch = patch;
    // Variant 1 gives the metadata "variant1"; variant 0 leaves it empty, so ToText adds no "+"
    // part.
    if (variant > 0) {
        version.Metadata = "variant" + std::to_string(variant);
    }
    return version;
}

std::string VulkanUtil::ToText(const Common::Model::SemanticVersionModel& version) {
    std::string text = std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
                       std::to_string(version.Patch);
    // Prerelease goes before metadata, as in "1.3.0-rc1+variant1".
    if (!version.Prerelease.empty()) {
        text += "-" + version.Prerelease;
    }
    if (!version.Metadata.empty()) {
        text += "+" + version.Metadata;
    }
    return text;
}

} // namespace Corvik::Vulkan
