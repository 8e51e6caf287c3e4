// Tweska::Utils::ColorUtils: shorthands for writing colour targets.
#pragma once

#include "engine/core/Math.h"

namespace Tweska::Utils::ColorUtils {

// White with alpha 0.
inline constexpr Engine::Color WhiteClear{1, 1, 1, 0};

// An opaque colour from 0..255 channels.
inline constexpr Engine::Color RGB(float r, float g, float b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}
// A colour from 0..255 channels and an alpha in 0..1 (not divided).
inline constexpr Engine::Color RGBA(float r, float g, float b, float a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
// color with alpha 0.
inline constexpr Engine::Color Clear(Engine::Color color) {
    return {color.r, color.g, color.b, 0.0f};
}
// color with alpha a in 0..1.
inline constexpr Engine::Color Opacity(Engine::Color color, float a) {
    return {color.r, color.g, color.b, a};
}
// color with alpha a in 0..255.
inline constexpr Engine::Color Opacity255(Engine::Color color, float a) {
    return {color.r, color.g, color.b, a / 255.0f};
}

} // namespace Tweska::Utils::ColorUtils
