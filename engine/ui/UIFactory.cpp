// Standard widget hierarchies.
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIResources.h"

namespace Engine {

namespace {

// Builds each widget as a small tree of UI objects and returns its main component. Make creates an
// object under a parent, Stretch ties it to the parent's rectangle, and Rounded and Text give it a
// background or a label. The builders then hand the finished parts to the widget component, which
// needs these references to drive them. Colours, font and font size come from the shared Style()
// at the moment of building, so a change of style reaches only widgets made later.
GameObject* Make(const std::string& name, Transform* parent, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->GetRectTransform()->SetSizeDelta(size);
    return go;
}

// Replaces the size given to Make: the anchors sit on the parent's corners, and the offsets move
// the edges from there. Positive offsetMin and negative offsetMax values inset the rectangle. In a
// 320×64 button, {12, 4} and {-12, -4} leave 296×56.
RectTransform* Stretch(GameObject* go, Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
    RectTransform* rt = go->GetRectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

Image* Rounded(GameObject* go, Color color) {
    auto* image = go->AddComponent<Image>();
    image->SetSprite(UIResources::RoundedRectSprite());
    // Slicing keeps the rounded corners at their own size however far the rectangle is stretched.
    image->SetType(ImageType::Sliced);
    image->SetColor(color);
    return image;
}

Label* Text(GameObject* go, const std::string& text, Color color, TextAnchor alignment) {
    auto* label = go->AddComponent<Label>();
    const UIStyle& style = UIFactory::Style();
    label->SetFont(style.font);
    label->SetFontSize(style.fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetText(text);
    // Labels let pointer events through to the control behind them. CreateToggle turns this back
    // on for its label.
    label->SetRaycastTarget(false);
    return label;
}

} // namespace

UIStyle& UIFactory::Style() {
    // Made on the first call and returned by reference, so callers edit the one instance that the
    // builders read.
    static UIStyle style;
    return style;
}

Canvas* UIFactory::CreateCanvas(const std::string& name, CanvasRenderMode mode, Vector2 referenceResolution,
                                float match) {
    GameObject* go = GameObject::CreateUI(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(mode);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(referenceResolution);
    scaler->SetMatchWidthOrHeight(match);
    go->AddComponent<GraphicRaycaster>();
    // Comes last, after the render mode and the scaler's settings are in place.
    canvas->UpdatePlacement();
    return canvas;
}

GameObject* UIFactory::CreateEventSystem() {
    // A plain object, not a UI one, as it has nothing to lay out or draw.
    GameObject* go = GameObject::Create("EventSystem");
    go->AddComponent<EventSystem>();
    return go;
}

Image* UIFactory::CreatePanel(Transform* parent, Color color) {
    return Rounded(Make("Panel", parent, {400, 300}), color);
}

Label* UIFactory::CreateLabel(Transform* parent, const std::string& text, float size) {
    Label* label = Text(Make("Label", parent, {400, 50}), text, Style().text, TextAnchor::MiddleLeft);
    // Text has already applied the style's font size, so 0 or a negative size keeps that one.
    if (size > 0)
        label->SetFontSize(size);
    return label;
}

Button* UIFactory::CreateButton(Transform* parent, const std::string& text) {
    GameObject* go = Make("Button", parent, {320, 64});
    Image* background = Rounded(go, Style().control);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(background);
    GameObject* label = Make("Label", go->GetTransform(), {});
    Stretch(label, {12, 4}, {-12, -4});
    Text(label, text, Style().text, TextAnchor::MiddleCenter);
    return button;
}

Toggle* UIFactory::CreateToggle(Transform* parent, const std::string& text) {
    GameObject* go = Make("Toggle", parent, {320, 44});
    auto* toggle = go->AddComponent<Toggle>();
    GameObject* background = Make("Background", go->GetTransform(), {36, 36});
    RectTransform* brt = background->GetRectTransform();
    // Both anchors share one point, the middle of the left edge, so the 36×36 size is taken as it
    // is. Centred 20 from the edge, the box spans 2 to 38, and the label starts at 48.
    brt->SetAnchorMin({0, 0.5f});
    brt->SetAnchorMax({0, 0.5f});
    brt->SetAnchoredPosition({20, 0});
    Image* box = Rounded(background, Style().field);
    GameObject* check = Make("Checkmark", background->GetTransform(), {});
    Stretch(check, {4, 4}, {-4, -4});
    auto* mark = check->AddComponent<Image>();
    mark->SetSprite(UIResources::CheckmarkSprite());
    mark->SetColor(Style().accent);
    mark->SetRaycastTarget(false);
    GameObject* label = Make("Label", go->GetTransform(), {});
    Stretch(label, {48, 0}, {0, 0});
    // The label is part of what can be clicked.
    Text(label, text, Style().text, TextAnchor::MiddleLeft)->SetRaycastTarget(true);
    toggle->SetTargetGraphic(box);
    // A Toggle starts with IsOn true, so the new widget is on until the caller changes it.
    toggle->SetCheckmark(mark);
    return toggle;
}

Slider* UIFactory::CreateSlider(Transform* parent, SliderDirection direction) {
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    GameObject* go = Make("Slider", parent, horizontal ? Vector2{320, 40} : Vector2{40, 320});
    auto* slider = go->AddComponent<Slider>();
    GameObject* background = Make("Background", go->GetTransform(), {});
    // The inset of 12 on both long sides leaves a track 16 thick in the 40 thick widget.
    Stretch(background, horizontal ? Vector2{0, 12} : Vector2{12, 0},
            horizontal ? Vector2{0, -12} : Vector2{-12, 0});
    Rounded(background, Style().control);
    GameObject* fillArea = Make("Fill Area", go->GetTransform(), {});
    Stretch(fillArea, horizontal ? Vector2{8, 12} : Vector2{12, 8},
            horizontal ? Vector2{-8, -12} : Vector2{-12, -8});
    GameObject* fill = Make("Fill", fillArea->GetTransform(), {});
    RectTransform* frt = Stretch(fill);
    // On a stretched rectangle the size delta is added to the anchored size. The fill area is 320
    // - 16 = 304 long, so a fill across all of it measures 320 and reaches both ends of the track.
    frt->SetSizeDelta(horizontal ? Vector2{16, 0} : Vector2{0, 16});
    Rounded(fill, Style().accent);
    GameObject* handleArea = Make("Handle Slide Area", go->GetTransform(), {});
    // The inset is half the handle's length of 32, so a handle centred on either end of this area
    // still lies within the widget.
    Stretch(handleArea, horizontal ? Vector2{16, 0} : Vector2{0, 16},
            horizontal ? Vector2{-16, 0} : Vector2{0, -16});
    GameObject* handle = Make("Handle", handleArea->GetTransform(), {});
    RectTransform* hrt = handle->GetRectTransform();
    hrt->SetAnchorMin({0, 0});
    hrt->SetAnchorMax({0, 1});
    hrt->SetSizeDelta(horizontal ? Vector2{32, 0} : Vector2{0, 32});
    auto* knob = handle->AddComponent<Image>();
    knob->SetSprite(UIResources::KnobSprite());
    // The handle's rectangle is not square, 32×40 in a horizontal slider, so the sprite must keep
    // its proportions to stay undistorted.
    knob->SetPreserveAspect(true);
    slider->SetTargetGraphic(knob);
    slider->SetFillRect(frt);
    slider->SetHandleRect(hrt);
    slider->SetDirection(direction);
    return slider;
}

Scrollbar* UIFactory::CreateScrollbar(Transform* parent, SliderDirection direction) {
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    GameObject* go = Make("Scrollbar", parent, horizontal ? Vector2{300, 24} : Vector2{24, 300});
    Rounded(go, Style().control);
    auto* bar = go->AddComponent<Scrollbar>();
    GameObject* area = Make("Sliding Area", go->GetTransform(), {});
    // Leaves a rim of 4 around the handle, which makes it 16 thick in the 24 thick bar.
    Stretch(area, {4, 4}, {-4, -4});
    GameObject* handle = Make("Handle", area->GetTransform(), {});
    RectTransform* hrt = Stretch(handle);
    Image* image = Rounded(handle, Style().accent);
    bar->SetTargetGraphic(image);
    bar->SetHandleRect(hrt);
    bar->SetDirection(direction);
    return bar;
}

ScrollRect* UIFactory::CreateScrollView(Transform* parent) {
    GameObject* go = Make("Scroll View", parent, {480, 600});
    Rounded(go, Style().panel);
    auto* scroll = go->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* viewport = Make("Viewport", go->GetTransform(), {});
    // The right inset of 40 holds the scrollbar: 8 to the edge, 24 for the bar and a gap of 8.
    // Change it together with the bar's size and position below.
    RectTransform* vrt = Stretch(viewport, {8, 8}, {-40, -8});
    auto* mask = viewport->AddComponent<RectMask>();
    // Softness is set only on the vertical axis, the one that scrolls.
    mask->SetSoftness({0, 24});
    GameObject* content = Make("Content", viewport->GetTransform(), {});
    RectTransform* crt = content->GetRectTransform();
    // Anchored along the viewport's top edge with the pivot at the top, the content grows
    // downwards as rows are added and its first row stays in place. The zero width delta below
    // makes it exactly as wide as the viewport.
    crt->SetAnchorMin({0, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    crt->SetAnchoredPosition({0, 0});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    // Rows keep the height they were given, and the fitter below sizes the content to fit them.
    // Three rows of 50 need 150 plus two gaps of 4, so 158 before any padding.
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(true);
    layout->SetSpacing(4);
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Scrollbar* bar = CreateScrollbar(go->GetTransform(), SliderDirection::BottomToTop);
    RectTransform* brt = bar->GetRectTransform();
    // Replaces the centred placement that CreateScrollbar gives. With the pivot on the right side,
    // -8 is the distance of the bar's right edge from the view's, and the height delta of -16
    // leaves 8 free at both ends, level with the viewport.
    brt->SetAnchorMin({1, 0});
    brt->SetAnchorMax({1, 1});
    brt->SetPivot({1, 0.5f});
    brt->SetSizeDelta({24, -16});
    brt->SetAnchoredPosition({-8, 0});
    scroll->SetContent(crt);
    scroll->SetViewport(vrt);
    scroll->SetVerticalScrollbar(bar);
    return scroll;
}

Dropdown* UIFactory::CreateDropdown(Transform* parent, const std::vector<std::string>& options) {
    GameObject* go = Make("Dropdown", parent, {320, 60});
    Image* background = Rounded(go, Style().control);
    auto* dropdown = go->AddComponent<Dropdown>();
    dropdown->SetTargetGraphic(background);
    GameObject* caption = Make("Label", go->GetTransform(), {});
    // The right inset of 52 keeps the caption off the arrow, which is centred 26 from the edge and
    // 28 wide. It covers 12 to 40 from the edge, leaving a gap of 12.
    Stretch(caption, {16, 4}, {-52, -4});
    Label* label = Text(caption, "", Style().text, TextAnchor::MiddleLeft);
    // A long option stays on one line and is cut with an ellipsis.
    label->SetWrapping(false);
    label->SetOverflow(TextOverflow::Ellipsis);
    GameObject* arrow = Make("Arrow", go->GetTransform(), {28, 28});
    RectTransform* art = arrow->GetRectTransform();
    art->SetAnchorMin({1, 0.5f});
    art->SetAnchorMax({1, 0.5f});
    art->SetAnchoredPosition({-26, 0});
    auto* arrowImage = arrow->AddComponent<Image>();
    arrowImage->SetSprite(UIResources::ArrowSprite());
    arrowImage->SetColor(Style().text);
    arrowImage->SetRaycastTarget(false);
    // The caption is assigned before the options and the value, so that RefreshShownValue has a
    // label to show the first option in.
    dropdown->SetCaptionText(label);
    dropdown->AddOptions(options);
    dropdown->SetValueWithoutNotify(0);
    dropdown->RefreshShownValue();
    return dropdown;
}

InputField* UIFactory::CreateInputField(Transform* parent, const std::string& placeholder) {
    GameObject* go = Make("Input Field", parent, {320, 60});
    Image* background = Rounded(go, Style().field);
    auto* field = go->AddComponent<InputField>();
    field->SetTargetGraphic(background);
    GameObject* area = Make("Text Area", go->GetTransform(), {});
    Stretch(area, {14, 6}, {-14, -6});
    // Neither label below wraps, so text longer than the field has to be clipped here to stay
    // inside it.
    area->AddComponent<RectMask>();
    GameObject* hint = Make("Placeholder", area->GetTransform(), {});
    Stretch(hint);
    // A copy, so halving the opacity for the hint leaves the shared style alone.
    Color hintColor = Style().fieldText;
    hintColor.a = 0.5f;
    Label* hintLabel = Text(hint, placeholder, hintColor, TextAnchor::MiddleLeft);
    hintLabel->SetFontStyle(FontStyle::Italic);
    hintLabel->SetWrapping(false);
    GameObject* text = Make("Text", area->GetTransform(), {});
    // Fills the same rectangle as the hint with the same alignment, so typed text begins where the
    // hint stood.
    Stretch(text);
    Label* textLabel = Text(text, "", Style().fieldText, TextAnchor::MiddleLeft);
    textLabel->SetWrapping(false);
    field->SetTextComponent(textLabel);
    field->SetPlaceholder(hintLabel);
    // The caret takes the text's colour to stand out equally well from the field's background.
    field->SetCaretColor(Style().fieldText);
    return field;
}

} // namespace Engine
