// Scale factors of root canvases.
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace Engine {

// Turns a screen size and a dots-per-inch value into one scale factor, using the stored settings
// and changing none of them. The scale mode picks the formula: a fixed factor, a ratio of screen
// to reference size, or a density divided by a physical unit. Reference components are held at 1
// or more, so the ratios never divide by zero.
void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    referenceResolution_ = {std::max(resolution.x, 1.0f), std::max(resolution.y, 1.0f)};
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenPixels, float dpi) const {
    switch (scaleMode_) {
    case CanvasScaleMode::ConstantPixelSize:
        return scaleFactor_;
    case CanvasScaleMode::ScaleWithScreenSize: {
        // An empty screen would lead to log2(0) or a factor of 0.
        if (screenPixels.x <= 0 || screenPixels.y <= 0)
            return 1;
        const float sx = screenPixels.x / referenceResolution_.x;
        const float sy = screenPixels.y / referenceResolution_.y;
        switch (screenMatch_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending the ratios' logarithms keeps the factor halfway between halving and
            // doubling when the two ratios disagree by those amounts.
            const float blended = Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), match_);
            // Width ratio 2, height ratio 0.5 and match 0.5 blend the logarithms 1 and -1 to 0, so
            // the factor is 1; a plain average would give 1.25.
            return std::exp2(blended);
        }
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        }
        return 1;
    }
    case CanvasScaleMode::ConstantPhysicalSize: {
        const float screenDpi = dpi > 0 ? dpi : fallbackDpi_;
        float unitsPerInch = 72;
        switch (unit_) {
        case PhysicalUnit::Centimeters:
            unitsPerInch = 2.54f;
            break;
        case PhysicalUnit::Millimeters:
            unitsPerInch = 25.4f;
            break;
        case PhysicalUnit::Inches:
            unitsPerInch = 1;
            break;
        case PhysicalUnit::Points:
            unitsPerInch = 72;
            break;
        case PhysicalUnit::Picas:
            unitsPerInch = 6;
            break;
        }
        // At 96 dpi, points give 96 / 72, about 1.33 pixels per canvas unit.
        return screenDpi / unitsPerInch;
    }
    }
    return 1;
}

} // namespace Engine
