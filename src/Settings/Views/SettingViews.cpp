// The element views: value mapping between a controller's boxed values and the widgets.
#include "src/Settings/Views/SettingViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "src/Translation/StringTemplate.h"
#include "src/UI/MessageBox.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeinfo>

namespace Settings {

// Splits the text into string template nodes and joins them in order: a PARAMETER node is looked
// up as a translation key, and any other node is copied as it stands. Option texts of the enum
// slider and the drop-down both pass through here.
std::string LocalizeOption(const std::string& text) {
    Translation::StringTemplateLexer lexer(text);
    Translation::StringTemplateParser parser(lexer);
    std::string out;
    for (const auto& node : parser.ParseST()) {
        out += node.Type == Translation::StringTemplateASTNodeType::PARAMETER
                   ? Translation::Lang::Get(node.Data)
                   : node.Data;
    }
    return out;
}

namespace {

void SetInteractable(Engine::Selectable* selectable, bool on) {
    if (selectable != nullptr) {
        selectable->SetInteractable(on);
    }
}

// ResetBtn is a plain scene object, so the clickable part has to be looked up on it. A row without
// a reset object, or whose object has no Button component, is left alone.
void SetResetInteractable(Engine::GameObject* reset, bool on) {
    if (reset != nullptr) {
        if (auto* button = reset->GetComponent<Engine::Button>()) {
            button->SetInteractable(on);
        }
    }
}

// The integer of a boxed int or enumeration-free number.
int AsInt(const std::any& data) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, which lets
    // the two integer types be tried in turn. The match is exact: a boxed enumeration, bool or
    // float fits neither and ends in bad_any_cast.
    if (const int* v = std::any_cast<int>(&data)) {
        return *v;
    }
    if (const std::int64_t* v = std::any_cast<std::int64_t>(&data)) {
        // Narrows to int, so the value survives unchanged only within int's range.
        return static_cast<int>(*v);
    }
    throw std::bad_any_cast();
}

} // namespace

// An object already marked for destruction counts as gone even though its pointer is still set.
bool SettingElementView::IsSceneObjectAlive() const {
    return GetGameObject() != nullptr && !IsDestroyPending();
}

void SettingElementView::SetActive(bool active) {
    GetGameObject()->SetActive(active);
}

void SettingElementView::ShowReset(bool visible) {
    if (ResetBtn != nullptr) {
        ResetBtn->SetActive(visible);
    }
}

// ---- slider ----

Engine::Color SliderSettingView::FillColor(float value, float maxOverflow) {
    // Returning here also keeps a maxOverflow of 0 out of the division for every value up to 1.
    // Above it, value 1.25 with maxOverflow 0.5 gives d = 0.5 and the colour (1, 0.5, 0.5, 1).
    if (value <= 1.0f) {
        return {1, 1, 1, 1};
    }
    const float d = (value - 1.0f) / maxOverflow;
    return {1, 1 - d, 1 - d, 1};
}

bool SliderSettingView::Approximately(float a, float b) {
    // The tolerance grows with the larger operand: 0.5 and 0.5000002 differ by about 2e-7, under
    // the limit of 5e-7, and count as equal. The tiny floor is there for zeros: the comparison is
    // strict, so 0 against 0 would fail with a tolerance of 0.
    return std::fabs(b - a) < std::max(1e-06f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8.0f);
}

void SliderSettingView::Initialize(const std::any& data, const std::string& title,
                                   const std::vector<std::any>& args) {
    // args is [describer, max overflow], and both may be left out. An absent or empty first slot
    // leaves the describer empty, and UpdateUI then writes empty texts. The casts want the exact
    // boxed types: a bare lambda instead of SliderValueDescribe, or a double instead of a float,
    // throws bad_any_cast.
    describer = args.size() > 0 && args[0].has_value() ? std::any_cast<SliderValueDescribe>(args[0])
                                                       : SliderValueDescribe{};
    MaxOverflow = args.size() > 1 ? std::any_cast<float>(args[1]) : 0.0f;
    Slider->SetMinValue(0);
    Slider->SetMaxValue(1 + MaxOverflow);
    // One unit of value has the same width on every part. With MaxOverflow 0.5 the unit is 1408.5
    // × 0.4 = 563.4, so the slider is 845.1 wide, Background covers the first 563.4, and the
    // overflow track starts there and is 281.7 wide.
    const float unit = DEFAULT_WIDTH * TrackScale;
    if (SliderRect != nullptr) {
        SliderRect->SetSizeDelta({(MaxOverflow + 1) * unit, SliderRect->SizeDelta().y});
    }
    if (Background != nullptr) {
        auto* rect = Background->GetGameObject()->GetRectTransform();
        rect->SetSizeDelta({unit, rect->SizeDelta().y});
    }
    if (OverflowTrack != nullptr) {
        OverflowTrack->SetAnchoredPosition({unit, 0});
        OverflowTrack->SetSizeDelta({MaxOverflow * unit, OverflowTrack->SizeDelta().y});
        OverflowTrack->GetGameObject()->SetActive(MaxOverflow > 0);
    }
    Title->SetText(title);
    // The knob must hold the value before UpdateUI runs, because the description is made from
    // Slider->Value() and not from data.
    SetUIValue(data);
    UpdateUI(data);
}

void SliderSettingView::SetUIValue(const std::any& data) {
    Slider->SetValue(std::any_cast<float>(data));
}

void SliderSettingView::UpdateUI(const std::any& data) {
    // Tested before the cast, which would otherwise report an empty value as bad_any_cast, the
    // same as a wrong type.
    if (!data.has_value()) {
        throw std::invalid_argument("data");
    }
    const float value = std::any_cast<float>(data);
    if (Fill != nullptr) {
        Fill->SetColor(FillColor(value, MaxOverflow));
    }
    // Both labels get the same text and exactly one of them is shown. A value of exactly 1 still
    // belongs to the normal label, in step with FillColor, which stays white up to and including
    // 1.
    const std::string text = describer ? describer(Slider->Value()) : std::string();
    Description->SetText(text);
    OverflowDescription->SetText(text);
    Description->GetGameObject()->SetActive(value <= 1.0f);
    OverflowDescription->GetGameObject()->SetActive(value > 1.0f);
    ShowReset(!Approximately(std::any_cast<float>(DefaultValue), value));
}

void SliderSettingView::OnChange() {
    if (OnChangeCallback) {
        OnChangeCallback(std::any(Slider->Value()));
    }
}

void SliderSettingView::SetEnable(bool enable) {
    SetInteractable(Slider, enable);
    SetResetInteractable(ResetBtn, enable);
}

Engine::GameObject* SliderSettingView::NavigationTarget() const {
    return Slider->GetGameObject();
}

// ---- enum slider ----

int EnumSliderSettingView::PositionOf(float sliderValue, int count) {
    // With 5 options a slider value of 0.6 gives 2.4 and stop 2; 0.375 gives 1.5 and stop 2; 0.625
    // gives 2.5 and also stop 2. nearbyint follows the current rounding mode, whose default is
    // nearest with ties to even.
    const double raw = static_cast<double>(sliderValue) * (count - 1);
    return static_cast<int>(std::nearbyint(raw));
}

void EnumSliderSettingView::Initialize(const std::any& data, const std::string& title,
                                       const std::vector<std::any>& args) {
    // A missing argument and one of another type both end as a null pointer, so one check covers
    // the two cases.
    const auto* dict = args.empty() ? nullptr : std::any_cast<std::map<int, std::string>>(&args[0]);
    if (dict == nullptr) {
        throw std::invalid_argument("arguments invalid");
    }
    optionDict = *dict;
    Title->SetText(title);
    SetUIValue(data);
    UpdateUI(data);
}

void EnumSliderSettingView::SetUIValue(const std::any& data) {
    const int count = static_cast<int>(optionDict.size());
    // The inverse of PositionOf: with 5 options, value 3 puts the knob at 0.75. The value itself
    // serves as the position, so the keys of optionDict have to run from 0 to count - 1, and there
    // must be at least two options for the divisor to be non-zero.
    Slider->SetValue(static_cast<float>(AsInt(data)) / static_cast<float>(count - 1));
}

void EnumSliderSettingView::UpdateUI(const std::any& data) {
    const int value = AsInt(data);
    const auto it = optionDict.find(value);
    Description->SetText(it != optionDict.end() ? LocalizeOption(it->second) : std::to_string(value));
    ShowReset(value != AsInt(DefaultValue));
}

void EnumSliderSettingView::OnChange() {
    // SetUIValue below moves the knob, which can raise the change event again from inside this
    // handler. The flag makes such a nested call return at once, so one drag step is snapped and
    // reported once.
    if (disableChangeEvent) {
        return;
    }
    disableChangeEvent = true;
    // Snap first, then report: the raw position becomes a stop, the knob and text are put on that
    // stop, and the callback receives the integer stop instead of the raw fraction.
    const int index = PositionOf(Slider->Value(), static_cast<int>(optionDict.size()));
    SetUIValue(std::any(index));
    UpdateUI(std::any(index));
    disableChangeEvent = false;
    if (OnChangeCallback) {
        OnChangeCallback(std::any(index));
    }
}

void EnumSliderSettingView::SetEnable(bool enable) {
    SetInteractable(Slider, enable);
    SetResetInteractable(ResetBtn, enable);
}

Engine::GameObject* EnumSliderSettingView::NavigationTarget() const {
    return Slider->GetGameObject();
}

// ---- drop-down ----

void DropdownSettingView::Initialize(const std::any& data, const std::string& title,
                                     const std::vector<std::any>& args) {
    Title->SetText(title);
    Dropdown->ClearOptions();
    std::vector<std::string> texts;
    const auto* wrapper =
        args.empty() ? nullptr : std::any_cast<std::shared_ptr<EnumOptionWrapper>>(&args[0]);
    // The cast matches std::shared_ptr<EnumOptionWrapper> exactly; a pointer to a derived wrapper
    // must be converted before it is boxed. Anything else, a null wrapper included, falls to the
    // text branch, where an argument that is not a std::string throws bad_any_cast.
    if (wrapper != nullptr && *wrapper) {
        _enumOptionWrapper = *wrapper;
        // Builds the wrapper's option list, which GetDescriptions and GetValue then read.
        _enumOptionWrapper->Initialize();
        texts = _enumOptionWrapper->GetDescriptions();
    } else {
        for (const auto& arg : args) {
            texts.push_back(std::any_cast<std::string>(arg));
        }
    }
    for (auto& text : texts) {
        text = LocalizeOption(text);
    }
    // The options go in before SetUIValue, which selects one of them by index.
    Dropdown->AddOptions(texts);
    SetUIValue(data);
    UpdateUI(data);
}

namespace {
// The integer of an int, or of an enumeration value through the wrapper.
int DropdownInt(const std::any& data, const std::shared_ptr<EnumOptionWrapper>& wrapper) {
    // With a wrapper, whatever is not an int is handed to it for conversion. Without one, AsInt
    // decides and throws for a boxed enumeration. The result doubles as the option index, which
    // fits EnumOptionWrapperOf because it lists value i at position i.
    if (data.type() != typeid(int) && wrapper) {
        return wrapper->IntegerOf(data);
    }
    return AsInt(data);
}
} // namespace

void DropdownSettingView::SetUIValue(const std::any& data) {
    Dropdown->SetValue(DropdownInt(data, _enumOptionWrapper));
}

void DropdownSettingView::UpdateUI(const std::any& data) {
    ShowReset(DropdownInt(data, _enumOptionWrapper) != DropdownInt(DefaultValue, _enumOptionWrapper));
}

void DropdownSettingView::OnChange() {
    if (!OnChangeCallback) {
        return;
    }
    // The callback gets the type the setting works with: the boxed enumeration member when there
    // is a wrapper, otherwise the plain int index.
    if (_enumOptionWrapper) {
        OnChangeCallback(_enumOptionWrapper->GetValue(Dropdown->Value()));
    } else {
        OnChangeCallback(std::any(Dropdown->Value()));
    }
}

void DropdownSettingView::SetEnable(bool enable) {
    SetInteractable(Dropdown, enable);
    SetResetInteractable(ResetBtn, enable);
}

Engine::GameObject* DropdownSettingView::NavigationTarget() const {
    return Dropdown->GetGameObject();
}

// ---- toggle ----

void ToggleSettingView::Initialize(const std::any& data, const std::string& title,
                                   const std::vector<std::any>&) {
    Title->SetText(title);
    SetUIValue(data);
    UpdateUI(data);
}

void ToggleSettingView::SetUIValue(const std::any& data) {
    // The cast accepts a boxed bool and nothing else; an int of 0 or 1 throws bad_any_cast.
    Toggle->SetIsOn(std::any_cast<bool>(data));
}

void ToggleSettingView::UpdateUI(const std::any& data) {
    ShowReset(std::any_cast<bool>(data) != std::any_cast<bool>(DefaultValue));
}

void ToggleSettingView::OnChange() {
    if (OnChangeCallback) {
        OnChangeCallback(std::any(Toggle->IsOn()));
    }
}

void ToggleSettingView::SetEnable(bool enable) {
    SetInteractable(Toggle, enable);
    SetResetInteractable(ResetBtn, enable);
}

Engine::GameObject* ToggleSettingView::NavigationTarget() const {
    return Toggle->GetGameObject();
}

// ---- text field ----

std::string TextFieldSettingView::TypeOf(const std::any& data) {
    // Exact type comparison without conversions: a double, bool or 64-bit integer is "unknown",
    // shown as empty text by Format and refused by Parse.
    if (data.type() == typeid(float)) {
        return "float";
    }
    if (data.type() == typeid(int)) {
        return "int";
    }
    if (data.type() == typeid(std::string)) {
        return "string";
    }
    return "unknown";
}

std::string TextFieldSettingView::Format(const std::any& data) {
    if (const float* v = std::any_cast<float>(&data)) {
        // The shortest text that reads back as the same float, so 0.1f shows as "0.1" where
        // std::to_string would give "0.100000". Parse can therefore restore the value without
        // loss.
        return fmt::format("{}", *v);
    }
    if (const int* v = std::any_cast<int>(&data)) {
        return std::to_string(*v);
    }
    if (const std::string* v = std::any_cast<std::string>(&data)) {
        return *v;
    }
    return {};
}

std::any TextFieldSettingView::Parse(const std::string& kind, const std::string& text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (kind == "float") {
        float value = 0;
        // from_chars ignores the locale: the decimal mark is a point, and leading blanks or a plus
        // sign are refused.
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // Requiring ptr to reach the end refuses partly numeric text: "12abc" yields 12 but stops
        // at "a". An out-of-range number sets ec and ends in the same exception.
        if (ec != std::errc{} || ptr != end) {
            throw std::invalid_argument("Input string was not in a correct format.");
        }
        return std::any(value);
    }
    if (kind == "int") {
        int value = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // "3.5" is refused here, since an integer parse stops at the point.
        if (ec != std::errc{} || ptr != end) {
            throw std::invalid_argument("Input string was not in a correct format.");
        }
        return std::any(value);
    }
    if (kind == "string") {
        return std::any(text);
    }
    throw std::runtime_error("unknown type of the text field");
}

void TextFieldSettingView::Initialize(const std::any& data, const std::string& title,
                                      const std::vector<std::any>&) {
    Title->SetText(title);
    // Remembered so that OnChange turns the typed text back into the type the value came in. The
    // content type set below guides the input field, but Parse still checks the text.
    type = TypeOf(data);
    InputField->SetContentType(type == "float" ? Engine::InputContentType::DecimalNumber
                               : type == "int" ? Engine::InputContentType::IntegerNumber
                                               : Engine::InputContentType::Standard);
    SetUIValue(data);
}

void TextFieldSettingView::SetUIValue(const std::any& data) {
    InputField->SetText(Format(data));
}

void TextFieldSettingView::OnChange() {
    const std::string text = InputField->Text();
    // Handled before the callback test, so the default's text returns even with no callback set.
    // This branch reports no value itself.
    if (text.empty()) {
        SetUIValue(DefaultValue);
        return;
    }
    if (!OnChangeCallback) {
        return;
    }
    OnChangeCallback(Parse(type, text));
}

void TextFieldSettingView::SetEnable(bool enable) {
    SetInteractable(InputField, enable);
}

Engine::GameObject* TextFieldSettingView::NavigationTarget() const {
    return InputField->GetGameObject();
}

// ---- text, button, licence item ----

void TextSettingView::Initialize(const std::any&, const std::string& title, const std::vector<std::any>&) {
    Text->SetText(title);
    // A text of several lines makes its row taller (never shorter than the template's row).
    auto* row = GetGameObject()->GetRectTransform();
    auto* layout = GetGameObject()->GetComponent<Engine::LayoutElement>();
    auto* label = Text->GetGameObject()->GetRectTransform();
    if (row == nullptr || layout == nullptr || label == nullptr) {
        return;
    }
    // Taken once, while the row still has its template height, because the code below overwrites
    // that height. Measuring anew on each call would make the height of one long text the minimum
    // for every later one.
    if (baseHeight_ <= 0) {
        baseHeight_ = row->SizeDelta().y;
    }
    // The text has just changed, so its measures are recomputed before PreferredHeight is read.
    Text->CalculateLayoutInputHorizontal();
    Text->CalculateLayoutInputVertical();
    // With a base of 60, a text 100.2 high gives 101 + 24 = 125, while one 30 high gives 54 and
    // keeps the row at 60.
    const float height = std::max(baseHeight_, std::ceil(Text->PreferredHeight()) + 24.0f);
    row->SetSizeDelta({row->SizeDelta().x, height});
    layout->SetPreferredHeight(height);
    layout->SetMinHeight(height);
    label->SetSizeDelta({label->SizeDelta().x, height});
}

void ButtonSettingView::SetCaption(const std::string& text) {
    Text->SetText(text);
    // A long caption widens the button (up to the reset button's column) instead of wrapping.
    if (Button != nullptr) {
        if (auto* rect = Button->GetGameObject()->GetRectTransform()) {
            // Kept from the first call for the same reason as the row height of TextSettingView:
            // the button's width is overwritten below.
            if (baseWidth_ <= 0) {
                baseWidth_ = rect->SizeDelta().x;
            }
            Text->CalculateLayoutInputHorizontal();
            // With a base of 300, a caption 310.4 wide gives 311 + 48 = 359, and one 900 wide
            // stops at 840. std::clamp needs its lower bound not above the upper one, so the
            // template's button must be at most 840 wide.
            const float width = std::clamp(std::ceil(Text->PreferredWidth()) + 48.0f, baseWidth_, 840.0f);
            rect->SetSizeDelta({width, rect->SizeDelta().y});
        }
    }
}

void ButtonSettingView::Initialize(const std::any&, const std::string& title,
                                   const std::vector<std::any>& args) {
    SetCaption(title);
    // No argument clears an action left from an earlier Initialize, unlike a wrongly typed one.
    if (args.empty()) {
        onClick = {};
        return;
    }
    // Only a boxed std::function<void()> matches; a lambda boxed directly does not.
    if (const auto* action = std::any_cast<std::function<void()>>(&args[0])) {
        onClick = *action;
    } else {
        Engine::Log::Error("argument invalid");
    }
}

void ButtonSettingView::Click() {
    if (onClick) {
        onClick();
    }
}

void ButtonSettingView::SetEnable(bool enable) {
    SetInteractable(Button, enable);
}

Engine::GameObject* ButtonSettingView::NavigationTarget() const {
    return Button->GetGameObject();
}

void ThirdPartyItemView::Initialize(const std::any&, const std::string& title,
                                    const std::vector<std::any>& args) {
    Title->SetText(title);
    // A string literal boxed as const char* is not a std::string and gives empty text. The text is
    // kept in contentText because Content may be absent, while OnClick still needs it for the
    // message box.
    contentText =
        args.size() > 1 && args[1].type() == typeid(std::string) ? std::any_cast<std::string>(args[1]) : "";
    if (Content != nullptr) {
        Content->SetText(contentText);
    }
}

void ThirdPartyItemView::OnClick() {
    UI::MessageBox::Show(Title->Text(), contentText);
}

Engine::GameObject* ThirdPartyItemView::NavigationTarget() const {
    return Button != nullptr ? Button->GetGameObject() : nullptr;
}

} // namespace Settings

#include "src/Integration/Cirrova.h"
#include "src/Settings/Pages/UserPage.h"

namespace Settings {

void AccountPanelView::Initialize(const std::any&, const std::string&, const std::vector<std::any>&) {
    if (Status != nullptr) {
        // The choice rests on whether the service is enabled, not on a login, which this line does
        // not look at.
        Status->SetText(Translation::Lang::Get(Integration::Cirrova::Enabled() ? "web.login.notlogin"
                                                                               : "web.login.offline"));
    }
}

void AccountPanelView::SetAdditionalSettings(std::shared_ptr<CirrovaAdditionalSettings> settings) {
    Additional = std::move(settings);
    if (Additional) {
        // The login state is read at the moment of this call.
        Additional->SetVisible(Integration::Cirrova::IsEnableAndLogin());
    }
}

} // namespace Settings
