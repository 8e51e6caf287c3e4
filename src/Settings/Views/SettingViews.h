// Settings::*SettingView: the element views (slider, enum slider, drop-down, toggle, text field,
// text, empty, button, licence item) on the engine's UI widgets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "src/Settings/SettingElement.h"
#include "src/Translation/LanguageManager.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class Label;
class RectTransform;
class Slider;
class Toggle;
class Transform;
} // namespace Engine

namespace Settings {

// A text with every localisation reference in braces replaced by its localised text
// ("{mainmenu.setting}  >  {Tab.Play}"); plain text passes unchanged.
std::string LocalizeOption(const std::string& text);

// Base of the views: a scene component whose object is one row of the page.
class SettingElementView : public Engine::Behaviour, public ISettingElementView {
public:
    void UpdateUI(const std::any&) override {}
    void SetUIValue(const std::any&) override {}
    void Reset() override {}
    void SetEnable(bool) override {}
    bool IsSceneObjectAlive() const override;
    void SetActive(bool active) override;
    // The widget that keyboard navigation selects in this row (null: none).
    virtual Engine::GameObject* NavigationTarget() const { return nullptr; }

    Engine::GameObject* ResetBtn = nullptr;
    Engine::Label* Title = nullptr;

protected:
    void ShowReset(bool visible);
};

// A 0..1 slider with an optional overflow zone 1..1 + MaxOverflow whose fill turns red.
class SliderSettingView : public SettingElementView {
public:
    // Layout units per unit of value of the design; the row draws it at TrackScale.
    static constexpr float DEFAULT_WIDTH = 1408.5f;
    static constexpr float TrackScale = 0.4f;
    using SliderValueDescribe = std::function<std::string(float)>;

    Engine::Label* Description = nullptr;
    Engine::Label* OverflowDescription = nullptr;
    Engine::Image* Background = nullptr;
    Engine::Image* Fill = nullptr;
    Engine::RectTransform* SliderRect = nullptr;
    // The overflow zone's track, right of Background (may be null).
    Engine::RectTransform* OverflowTrack = nullptr;
    Engine::Slider* Slider = nullptr;
    float MaxOverflow = 0;
    SliderValueDescribe describer;

    void Initialize(const std::any& data, const std::string& title,
                    const std::vector<std::any>& args) override;
    void SetUIValue(const std::any& data) override;
    // Throws std::invalid_argument "data" for an empty value.
    void UpdateUI(const std::any& data) override;
    void OnChange();
    void Reset() override { SetUIValue(DefaultValue); }
    void SetEnable(bool enable) override;
    Engine::GameObject* NavigationTarget() const override;

    // White up to 1, then towards red: (1, 1 - d, 1 - d, 1) with d = (value - 1) / maxOverflow.
    static Engine::Color FillColor(float value, float maxOverflow);
    // |a - b| < max(1e-6 × max(|a|, |b|), 8 × the smallest positive float).
    static bool Approximately(float a, float b);
};

// A slider with one stop per option; positions 0..count-1, the knob snaps (ties to even).
class EnumSliderSettingView : public SettingElementView {
public:
    Engine::Label* Description = nullptr;
    Engine::Slider* Slider = nullptr;
    std::map<int, std::string> optionDict;
    bool disableChangeEvent = false;

    // args[0] must be a std::map<int, std::string>; otherwise std::invalid_argument "arguments invalid".
    void Initialize(const std::any& data, const std::string& title,
                    const std::vector<std::any>& args) override;
    void SetUIValue(const std::any& data) override;
    void UpdateUI(const std::any& data) override;
    void OnChange();
    void Reset() override { SetUIValue(DefaultValue); }
    void SetEnable(bool enable) override;
    Engine::GameObject* NavigationTarget() const override;

    // The stop of a raw slider value: value × (count - 1) rounded to nearest, ties to even.
    static int PositionOf(float sliderValue, int count);
};

// The options of an enumeration for a drop-down: every member in ascending order, its text from
// the dictionary or its name.
class EnumOptionWrapper {
public:
    virtual ~EnumOptionWrapper() = default;
    virtual void Initialize() = 0;
    virtual std::vector<std::string> GetDescriptions() const = 0;
    virtual std::any GetValue(int optionIdx) const = 0;
    // The integer value of a boxed member.
    virtual int IntegerOf(const std::any& value) const = 0;
};

template <typename T, typename Names> class EnumOptionWrapperOf : public EnumOptionWrapper {
public:
    explicit EnumOptionWrapperOf(std::map<T, std::string> dict) : _dict(std::move(dict)) {}
    void Initialize() override {
        _options.clear();
        _values.clear();
        for (std::size_t i = 0; i < Names::Names.size(); ++i) {
            const T value = static_cast<T>(i);
            const auto it = _dict.find(value);
            _options.push_back(it != _dict.end() ? it->second : std::string(Names::Names[i]));
            _values.push_back(value);
        }
    }
    std::vector<std::string> GetDescriptions() const override { return _options; }
    std::any GetValue(int optionIdx) const override {
        return std::any(_values.at(static_cast<std::size_t>(optionIdx)));
    }
    int IntegerOf(const std::any& value) const override { return static_cast<int>(std::any_cast<T>(value)); }

private:
    std::map<T, std::string> _dict;
    std::vector<std::string> _options;
    std::vector<T> _values;
};

class DropdownSettingView : public SettingElementView {
public:
    Engine::Dropdown* Dropdown = nullptr;
    std::shared_ptr<EnumOptionWrapper> _enumOptionWrapper;

    // args: [wrapper] or one option text (std::string) each.
    void Initialize(const std::any& data, const std::string& title,
                    const std::vector<std::any>& args) override;
    void SetUIValue(const std::any& data) override;
    void UpdateUI(const std::any& data) override;
    void OnChange();
    void Reset() override { SetUIValue(DefaultValue); }
    void SetEnable(bool enable) override;
    Engine::GameObject* NavigationTarget() const override;
};

class ToggleSettingView : public SettingElementView {
public:
    Engine::Toggle* Toggle = nullptr;

    void Initialize(const std::any& data, const std::string& title,
                    const std::vector<std::any>& args) override;
    void SetUIValue(const std::any& data) override;
    void UpdateUI(const std::any& data) override;
    void OnChange();
    void Reset() override { SetUIValue(DefaultValue); }
    void SetEnable(bool enable) override;
    Engine::GameObject* NavigationTarget() const override;
};

// A text input for a float, int or string value; empty input puts the default back.
class TextFieldSettingView : public SettingElementView {
public:
    Engine::InputField* InputField = nullptr;
    std::string type = "unknown";

    void Initialize(const std::any& data, const std::string& title,
                    const std::vector<std::any>& args) override;
    void SetUIValue(const std::any& data) override;
    // Throws std::runtime_error for an unknown type and std::invalid_argument for text that does not parse.
    void OnChange();
    void SetEnable(bool enable) override;
    Engine::GameObject* NavigationTarget() const override;

    // The type name of a boxed value: "float", "int", "string" or "unknown".
    static std::string TypeOf(const std::any& data);
    // The boxed value of text for a type name (throws as OnChange).
    static std::any Parse(const std::string& type, const std::string& text);
    static std::string Format(const std::any& data);
};

// One text (titles and descriptions).
class TextSettingView : public SettingElementView {
public:
    Engine::Label* Text = nullptr;
    // Sets the text; a text taller than the row makes the row as tall as the text.
    void Initialize(const std::any& data, const std::string& title,
                    const std::vector<std::any>& args) override;

private:
    float baseHeight_ = 0;
};

class EmptySettingView : public SettingElementView {
public:
    void Initialize(const std::any&, const std::string&, const std::vector<std::any>&) override {}
};

class ButtonSettingView : public SettingElementView {
public:
    Engine::Button* Button = nullptr;
    Engine::Label* Text = nullptr;
    std::function<void()> onClick;

    // args[0]: a std::function<void()>; anything else logs "argument invalid" and keeps onClick.
    void Initialize(const std::any& data, const std::string& title,
                    const std::vector<std::any>& args) override;
    void Click();
    // Sets the caption; a long one widens the button instead of wrapping.
    void SetCaption(const std::string& text);
    void SetEnable(bool enable) override;
    Engine::GameObject* NavigationTarget() const override;

private:
    float baseWidth_ = 0;
};

// An entry of the licence list: icon, title; a click shows its text in a message box.
class ThirdPartyItemView : public SettingElementView {
public:
    Engine::Label* Content = nullptr;
    Engine::Image* Icon = nullptr;
    Engine::Button* Button = nullptr;
    std::string contentText;

    // args: [icon name, content text].
    void Initialize(const std::any& data, const std::string& title,
                    const std::vector<std::any>& args) override;
    void OnClick();
    Engine::GameObject* NavigationTarget() const override;
};

} // namespace Settings

namespace Settings {

class CirrovaAdditionalSettings;

// The account panel row of the user page: the base of the panel (SettingUserControl) and of any
// panel that replaces the template through AccountPanelView::Template.
class AccountPanelView : public SettingElementView {
public:
    Engine::Label* Status = nullptr;
    std::shared_ptr<CirrovaAdditionalSettings> Additional;

    void Initialize(const std::any& data, const std::string& title, const std::vector<std::any>& args) override;
    // Keeps the options and shows them exactly while a player is signed in.
    virtual void SetAdditionalSettings(std::shared_ptr<CirrovaAdditionalSettings> settings);
    // Builds the panel row under a parent; unset: the signed-out panel.
    static inline std::function<SettingElementView*(Engine::Transform*)> Template;
};

} // namespace Settings
