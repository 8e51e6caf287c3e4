// Corvik::Vulkan::VulkanUtil: the graphics-API version reported by libCorvik.
#pragma once

#include "src/Common/Model/VersionModel.h"

#include <optional>
#include <string>

namespace Corvik::Vulkan {

// The Vulkan version in use, for telemetry.
struct VulkanUtil {
    // major.minor.patch, with the build metadata "variant{n}" when the variant n is above 0;
    // nothing when libCorvik answers a negative status (an OpenGL build always does).
    static std::optional<Common::Model::SemanticVersionModel> GetVersion();
    // "1.3.0" or "1.3.0+variant1".
    static std::string ToText(const Common::Model::SemanticVersionModel& version);
};

} // namespace Corvik::Vulkan
