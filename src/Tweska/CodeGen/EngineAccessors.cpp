// The generated accessors of the engine's transforms, renderers and UI toolkit and of the common
// adapter components.
#include "src/Tweska/CodeGen/CommonMembers.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/GeneratedAccessors.h"
#include "src/Tweska/CodeGen/RenderMembers.h"
#include "src/Tweska/CodeGen/UIMembers.h"

namespace Tweska::CodeGen {

// In the order of the table the animation callers were written against. The audio players' rows
// are registered by the library that describes them (src/Tweska/Audio).
void RegisterEngineAccessors() {
    using namespace Members;
    // Each call fills the getter map, the setter map or both, depending on which of the
    // description's Read and Write are set. These calls run inside the first TheMaps() call and
    // enter it again through Find and Put. A row listed twice throws std::logic_error on the
    // registry's first use.
    GeneratedAccessors::Register(Camera::FieldOfView);
    GeneratedAccessors::Register(CirclePositionAdapter::Angle);
    GeneratedAccessors::Register(CirclePositionAdapter::Radius);
    GeneratedAccessors::Register(CirclePositionAdapter::Offset);
    GeneratedAccessors::Register(TweskaImageMaterialHelper::Color);
    GeneratedAccessors::Register(TweskaVisibleHelper::Visible);
    GeneratedAccessors::Register(Vector3Adapter::Value);
    GeneratedAccessors::Register(TranslucentImage::Color);

    GeneratedAccessors::Register(Label::Color);
    GeneratedAccessors::Register(Label::CharacterSpacing);
    GeneratedAccessors::Register(Label::WordSpacing);
    GeneratedAccessors::Register(Label::LineSpacing);
    GeneratedAccessors::Register(Label::FontSize);
    // The dense form is an addition to the FontSize row above, which stays the ordinary setter.
    // Taking the name from the same description keeps both under one key. The lambdas capture
    // nothing, so they convert to the plain function pointers that RegisterDense stores.
    GeneratedAccessors::RegisterDense<Engine::Label, float>(
        Label::FontSize.Name, [](Engine::Label& label) -> void* { return label.Shaping(); },
        [](void* state, const float& size) {
            // The cast must name the very type whose address the target function returned as
            // void*, since nothing checks it at run time. If Shaping() changes what it returns,
            // this line has to change with it.
            Engine::Label::SetFontSizeOf(*static_cast<Engine::Label::ShapingState*>(state), size);
        });
    GeneratedAccessors::Register(Label::Alpha);
    GeneratedAccessors::Register(Label::Margin);
    GeneratedAccessors::Register(Label::Text);

    GeneratedAccessors::Register(Transform::Position);
    GeneratedAccessors::Register(Transform::LocalPosition);
    GeneratedAccessors::Register(Transform::LocalScale);
    GeneratedAccessors::Register(Transform::EulerAngles);
    GeneratedAccessors::Register(Transform::LocalEulerAngles);
    // Lookup compares the exact owner type and never tries a base class. The five inherited
    // transform members are therefore registered again under RectTransform; with only the
    // Transform rows, a search for (RectTransform, LocalScale) would find nothing.
    GeneratedAccessors::Register(RectTransform::AnchoredPosition);
    GeneratedAccessors::Register(RectTransform::SizeDelta);
    GeneratedAccessors::Register(RectTransform::AnchorMin);
    GeneratedAccessors::Register(RectTransform::AnchorMax);
    GeneratedAccessors::Register(RectTransform::Pivot);
    GeneratedAccessors::Register(RectTransform::Position);
    GeneratedAccessors::Register(RectTransform::LocalPosition);
    GeneratedAccessors::Register(RectTransform::LocalScale);
    GeneratedAccessors::Register(RectTransform::EulerAngles);
    GeneratedAccessors::Register(RectTransform::LocalEulerAngles);
    GeneratedAccessors::Register(RectTransform::AnchoredPosition3D);

    GeneratedAccessors::Register(SpriteRenderer::Size);
    GeneratedAccessors::Register(SpriteRenderer::Color);
    GeneratedAccessors::Register(SpriteRenderer::SortingOrder);

    GeneratedAccessors::Register(CanvasGroup::Alpha);
    GeneratedAccessors::Register(Graphic::Color);
    // Graphic and Image each have a Color row. The two can stand side by side only as different
    // keys, because a second entry for the same owner and name is refused.
    GeneratedAccessors::Register(Image::Color);
    GeneratedAccessors::Register(Image::FillAmount);
    GeneratedAccessors::Register(LayoutElement::FlexibleWidth);
    GeneratedAccessors::Register(LayoutElement::FlexibleHeight);
    GeneratedAccessors::Register(LayoutElement::MinWidth);
    GeneratedAccessors::Register(LayoutElement::MinHeight);
    GeneratedAccessors::Register(LayoutElement::PreferredWidth);
    GeneratedAccessors::Register(LayoutElement::PreferredHeight);
    GeneratedAccessors::Register(HorizontalLayoutGroup::Spacing);
    GeneratedAccessors::Register(VerticalLayoutGroup::Spacing);
    GeneratedAccessors::Register(Outline::EffectColor);
    GeneratedAccessors::Register(Outline::EffectDistance);
    GeneratedAccessors::Register(ScrollRect::HorizontalNormalizedPosition);
    GeneratedAccessors::Register(ScrollRect::VerticalNormalizedPosition);
    GeneratedAccessors::Register(Slider::Value);
    // The registry runs this whole list before it handles its first outside request, so a
    // TWESKA_GENERATE_ACCESSORS for a member named here fails as a duplicate. A new engine row
    // belongs in this function, not in a second registration elsewhere.
    GeneratedAccessors::Register(Material::MainColor);
}

} // namespace Tweska::CodeGen
