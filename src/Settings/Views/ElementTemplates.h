// Settings::ElementTemplates: the view templates of the settings screen, built from engine widgets.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace Settings {

class SettingElementView;

// One entry of the catalogue: a name and the builder that makes the row under a parent and returns its view.
struct SettingElementTemplate {
    std::string Name;
    std::function<SettingElementView*(Engine::Transform* parent)> Template;
};

// The screen's catalogue: "Title", "Description", "MonospacedDescription", "Toggle", "Slider",
// "EnumSlider", "Dropdown", "InputField", "Button", "ThirdPartyItem", "LineScalePreview",
// "OffsetAdjuster" (the calibration view).
std::vector<SettingElementTemplate> DefaultElementTemplates();

// Row geometry shared by the templates (layout units of the 1920 × 1080 canvas).
struct SettingsLayout {
    static constexpr float RowWidth = 1480;
    static constexpr float TitleWidth = 440;
    static constexpr float ControlX = 470;
};

} // namespace Settings
