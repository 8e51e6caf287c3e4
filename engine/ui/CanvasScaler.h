// Engine::CanvasScaler: chooses a root canvas's scale factor from the screen size, so layouts made
// for a reference resolution fit every window.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

// How the scale factor follows the screen.
enum class CanvasScaleMode : std::uint8_t {
    ConstantPixelSize,   // a fixed factor (ScaleFactor)
    ScaleWithScreenSize, // relative to ReferenceResolution, by ScreenMatch
    ConstantPhysicalSize // from the display's dots per inch
};

// How ScaleWithScreenSize weighs width and height.
enum class ScreenMatchMode : std::uint8_t {
    // A blend of the width and height ratios, on a logarithmic scale, by MatchWidthOrHeight
    // (0: width only, 1: height only).
    MatchWidthOrHeight,
    // The smaller ratio: the canvas is never smaller than the reference in either direction.
    Expand,
    // The larger ratio: the canvas is never larger than the reference in either direction.
    Shrink,
};

// The unit of ConstantPhysicalSize.
enum class PhysicalUnit : std::uint8_t { Centimeters, Millimeters, Inches, Points, Picas };

// Sits next to a root Canvas and sets its scale factor every frame. Defaults: scale with the
// screen size against 1920×1080, matching the width.
class CanvasScaler : public Behaviour {
public:
    CanvasScaleMode ScaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    // ConstantPixelSize's factor (1 by default).
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor > 0.0001f ? factor : 0.0001f; }
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    // Components below 1 are raised to 1.
    void SetReferenceResolution(Vector2 resolution);
    ScreenMatchMode ScreenMatch() const { return screenMatch_; }
    void SetScreenMatch(ScreenMatchMode mode) { screenMatch_ = mode; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = Mathf::Clamp01(match); }
    PhysicalUnit Unit() const { return unit_; }
    void SetUnit(PhysicalUnit unit) { unit_ = unit; }
    // Dots per inch used when the display reports none (96 by default).
    float FallbackScreenDpi() const { return fallbackDpi_; }
    void SetFallbackScreenDpi(float dpi) { fallbackDpi_ = dpi > 0 ? dpi : 96.0f; }
    // Sprite pixels per canvas unit, handed to the canvas (100 by default).
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu > 0 ? ppu : 100.0f; }

    // The factor for a screen of this many pixels at this density (0 dpi: unknown).
    float ComputeScaleFactor(Vector2 screenPixels, float dpi) const;

private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{1920, 1080};
    ScreenMatchMode screenMatch_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
    PhysicalUnit unit_ = PhysicalUnit::Points;
    float fallbackDpi_ = 96;
    float referencePixelsPerUnit_ = 100;
};

} // namespace Engine
