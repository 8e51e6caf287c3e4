// Tweska::Members: descriptions of the UI toolkit's animatable members, shared by every screen.
#pragma once

#include "engine/core/RectTransform.h"
#include "engine/ui/BlurSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "src/Tweska/CodeGen/MemberInfo.h"

namespace Tweska::Members {

// Each member is described under the type it is animated as: a member of a
// base class has a description (and generated accessors) under every type
// listed here that inherits it, and under no other.

struct TranslucentImage {
    // The macro takes the addresses of Color and SetColor, so both must exist under exactly these
    // names. The Engine:: qualifier is needed, since inside this struct the bare name means the
    // struct itself.
    static constexpr auto Color = TWESKA_PROPERTY(Engine::TranslucentImage, Color);
};

struct Label {
    // Color recurs in several structs here without clashing, because accessors are looked up by
    // owner type together with member name.
    static constexpr auto Color = TWESKA_PROPERTY(Engine::Label, Color);
    static constexpr auto CharacterSpacing = TWESKA_PROPERTY(Engine::Label, CharacterSpacing);
    static constexpr auto WordSpacing = TWESKA_PROPERTY(Engine::Label, WordSpacing);
    static constexpr auto LineSpacing = TWESKA_PROPERTY(Engine::Label, LineSpacing);
    static constexpr auto FontSize = TWESKA_PROPERTY(Engine::Label, FontSize);
    static constexpr auto Alpha = TWESKA_PROPERTY(Engine::Label, Alpha);
    static constexpr auto Margin = TWESKA_PROPERTY(Engine::Label, Margin);
    // The value type is the getter's return type stripped of const and reference, so a read
    // through the description hands back a copy even if the getter returns a reference.
    static constexpr auto Text = TWESKA_PROPERTY(Engine::Label, Text);
};

struct CanvasGroup {
    static constexpr auto Alpha = TWESKA_PROPERTY(Engine::CanvasGroup, Alpha);
};

struct Graphic {
    static constexpr auto Color = TWESKA_PROPERTY(Engine::Graphic, Color);
};

struct Image {
    static constexpr auto Color = TWESKA_PROPERTY(Engine::Image, Color);
    // Nothing clamps on the way to the setter, and eased progress may leave 0..1: for a float part
    // with start 0 and delta 1, progress 1.1 passes 1.1 to SetFillAmount.
    static constexpr auto FillAmount = TWESKA_PROPERTY(Engine::Image, FillAmount);
};

struct LayoutElement {
    // Each dimension is a member of its own, so animating a width leaves the matching height to
    // its own part.
    static constexpr auto FlexibleWidth = TWESKA_PROPERTY(Engine::LayoutElement, FlexibleWidth);
    static constexpr auto FlexibleHeight = TWESKA_PROPERTY(Engine::LayoutElement, FlexibleHeight);
    static constexpr auto MinWidth = TWESKA_PROPERTY(Engine::LayoutElement, MinWidth);
    static constexpr auto MinHeight = TWESKA_PROPERTY(Engine::LayoutElement, MinHeight);
    static constexpr auto PreferredWidth = TWESKA_PROPERTY(Engine::LayoutElement, PreferredWidth);
    static constexpr auto PreferredHeight = TWESKA_PROPERTY(Engine::LayoutElement, PreferredHeight);
};

struct HorizontalLayoutGroup {
    // The name string is part of the accessor lookup key; after a rename, a lookup that misses
    // falls back to the description's own read and write.
    static constexpr auto Spacing = TWESKA_PROPERTY(Engine::HorizontalLayoutGroup, Spacing);
};

struct VerticalLayoutGroup {
    static constexpr auto Spacing = TWESKA_PROPERTY(Engine::VerticalLayoutGroup, Spacing);
};

struct Outline {
    static constexpr auto EffectColor = TWESKA_PROPERTY(Engine::Outline, EffectColor);
    static constexpr auto EffectDistance = TWESKA_PROPERTY(Engine::Outline, EffectDistance);
};

struct ScrollRect {
    // The two scroll axes are separate members; a diagonal scroll takes one part for each.
    static constexpr auto HorizontalNormalizedPosition =
        TWESKA_PROPERTY(Engine::ScrollRect, HorizontalNormalizedPosition);
    static constexpr auto VerticalNormalizedPosition =
        TWESKA_PROPERTY(Engine::ScrollRect, VerticalNormalizedPosition);
};

struct Slider {
    // Writes go through SetValue, so whatever that setter does happens on each applied step.
    static constexpr auto Value = TWESKA_PROPERTY(Engine::Slider, Value);
};

} // namespace Tweska::Members
