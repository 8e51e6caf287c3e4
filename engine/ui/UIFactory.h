// Engine::UIFactory: ready-made widget hierarchies (canvases, panels, labels, buttons, toggles,
// sliders, scrollbars, scroll views, dropdowns, input fields) built in code with the built-in sprites.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Button;
class Dropdown;
class Font;
class GameObject;
class Image;
class InputField;
class Label;
class ScrollRect;
class Scrollbar;
class Toggle;
class Transform;

// Colours and the font of the widgets the factory makes.
struct UIStyle {
    std::shared_ptr<Font> font; // nullptr: Font::Default()
    float fontSize = 28;
    Color text{1, 1, 1, 1};
    Color control{0.24f, 0.26f, 0.31f, 1};
    Color accent{0.33f, 0.62f, 0.96f, 1};
    Color panel{0.12f, 0.13f, 0.16f, 0.95f};
    Color field{0.92f, 0.93f, 0.95f, 1};
    Color fieldText{0.1f, 0.1f, 0.12f, 1};
};

// Each builder makes the widget's object under parent, centred, at the size given in its comment,
// with the standard children named as listed. The widgets keep working when restyled or
// rearranged afterwards.
class UIFactory {
public:
    static UIStyle& Style();

    // A root canvas with a CanvasScaler (reference resolution, matching width or height by
    // match) and a GraphicRaycaster, filling the screen.
    static Canvas* CreateCanvas(const std::string& name,
                                CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay,
                                Vector2 referenceResolution = {1920, 1080}, float match = 0);
    // An object with an EventSystem.
    static GameObject* CreateEventSystem();
    // A rounded, nine-sliced image, 400×300.
    static Image* CreatePanel(Transform* parent, Color color);
    // A label, 400×50.
    static Label* CreateLabel(Transform* parent, const std::string& text, float size = 0);
    // A button 320×64 with a child "Label".
    static Button* CreateButton(Transform* parent, const std::string& text);
    // A toggle 320×44: "Background" with "Checkmark", and "Label".
    static Toggle* CreateToggle(Transform* parent, const std::string& text);
    // A slider 320×40: "Background", "Fill Area"/"Fill", "Handle Slide Area"/"Handle".
    static Slider* CreateSlider(Transform* parent, SliderDirection direction = SliderDirection::LeftToRight);
    // A scrollbar 24×300 (vertical) or 300×24: "Sliding Area"/"Handle".
    static Scrollbar* CreateScrollbar(Transform* parent,
                                      SliderDirection direction = SliderDirection::BottomToTop);
    // A vertical scroll view 480×600: "Viewport" (with a soft RectMask) holding "Content" (a
    // VerticalLayoutGroup whose rows keep their heights and fill its width, sized by a
    // ContentSizeFitter, anchored at the top), and "Scrollbar".
    static ScrollRect* CreateScrollView(Transform* parent);
    // A dropdown 320×60: "Label" (the caption) and "Arrow".
    static Dropdown* CreateDropdown(Transform* parent, const std::vector<std::string>& options);
    // An input field 320×60: "Text Area" holding "Placeholder" and "Text".
    static InputField* CreateInputField(Transform* parent, const std::string& placeholder);
};

} // namespace Engine
