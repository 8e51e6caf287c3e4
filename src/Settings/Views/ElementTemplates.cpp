// The view templates: each builds one row (title, control, reset button) and wires its events.
#include "src/Settings/Views/ElementTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "src/Settings/Views/OffsetSettingView.h"
#include "src/Settings/Views/SettingViews.h"
#include "src/Settings/Views/SettingUserControl.h"
#include "src/Rpc/Region/RegionLocale.h"
#include "src/Translation/LanguageManager.h"

namespace Settings {

namespace {

using Engine::GameObject;
using Engine::Label;
using Engine::Transform;
using Engine::UIFactory;
using L = SettingsLayout;

// Puts rect at (x, y) from its parent's top-left corner with size w × h.
void Place(Engine::RectTransform* rect, float x, float y, float w, float h) {
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    // Anchored positions grow upwards, so a distance down from the top goes in negated: y = 12
    // becomes -12.
    rect->SetAnchoredPosition({x, -y});
    rect->SetSizeDelta({w, h});
}

// Creates the empty base of a row. Width and height are set on the rectangle, and the height is
// repeated on the layout element.
GameObject* Row(Transform* parent, const std::string& name, float height) {
    GameObject* row = GameObject::CreateUI(name, parent);
    row->GetRectTransform()->SetSizeDelta({L::RowWidth, height});
    auto* layout = row->AddComponent<Engine::LayoutElement>();
    layout->SetPreferredHeight(height);
    // The minimum equals the preferred height, so a layout group that runs short of space does not
    // squeeze the row and make its fixed-position children overlap the next one.
    layout->SetMinHeight(height);
    // The row's backdrop: clear, lit while the keyboard focus is in the row.
    row->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0});
    return row;
}

// The label starts empty; callers set its text later through the returned pointer. The coordinates
// are those of Place, from the parent's top-left corner.
Label* RowLabel(Transform* parent, float x, float y, float w, float h, float size,
                Engine::TextAnchor anchor) {
    Label* label = UIFactory::CreateLabel(parent, "", size);
    Place(label->GetGameObject()->GetRectTransform(), x, y, w, h);
    label->SetAlignment(anchor);
    return label;
}

Label* TitleLabel(Transform* row, float height) {
    // The title runs from 24 to 24 + 440 = 464 and so ends 6 units before the controls at 470. A
    // wider title needs ControlX moved too.
    return RowLabel(row, 24, 0, L::TitleWidth, height, 30, Engine::TextAnchor::MiddleLeft);
}

// The reset button at the row's right end; its click runs reset.
GameObject* ResetButton(Transform* row, float y, std::function<void()> reset) {
    Engine::Button* button = UIFactory::CreateButton(row, Translation::Lang::Get("Settings.Reset"));
    // The left edge is at 1480 - 150 = 1330 and the button is 130 wide, so it ends at 1460, 20
    // units inside the row.
    Place(button->GetGameObject()->GetRectTransform(), L::RowWidth - 150, y, 130, 48);
    if (auto* label = button->GetGameObject()->GetTransform()->Find("Label")) {
        label->GetGameObject()->GetComponent<Label>()->SetFontSize(22);
    }
    button->OnClick().Subscribe(std::move(reset));
    // Starts hidden. The builders store the returned object as the view's ResetBtn, which is the
    // handle for showing it.
    button->GetGameObject()->SetActive(false);
    return button->GetGameObject();
}

template <typename V> V* AddView(GameObject* row) {
    return row->AddComponent<V>();
}

// Serves the three plain text entries, which differ in name, font size, height and anchor. Here
// mono does no more than move the text from the middle left to the upper left, where a block of
// several lines starts.
SettingElementView* BuildText(Transform* parent, const std::string& name, float size, float height,
                              bool mono) {
    GameObject* row = Row(parent, name, height);
    auto* view = AddView<TextSettingView>(row);
    view->Text = RowLabel(row->GetTransform(), 24, 0, L::RowWidth - 48, height, size,
                          mono ? Engine::TextAnchor::UpperLeft : Engine::TextAnchor::MiddleLeft);
    // The colour hangs on the row's name: "Title" is light blue, other names are grey. Renaming
    // that entry in the catalogue changes its colour as well.
    if (name == "Title") {
        view->Text->SetColor({0.55f, 0.78f, 1.0f, 1});
    } else {
        view->Text->SetColor({0.78f, 0.8f, 0.85f, 1});
    }
    return view;
}

// Builds the richest row: besides title, slider and reset button it has a second track and a
// second description for values beyond the normal range. The widgets are stored in the view before
// the events are wired, so a callback finds them in place.
SettingElementView* BuildSlider(Transform* parent) {
    GameObject* row = Row(parent, "Slider", 110);
    auto* view = AddView<SliderSettingView>(row);
    view->Title = TitleLabel(row->GetTransform(), 110);
    // The overflow zone shows as a reddish track behind the base track.
    Engine::Slider* slider = UIFactory::CreateSlider(row->GetTransform());
    // The width is that of the normal range alone. SliderRect gives the view access to this
    // rectangle when the slider needs another width.
    Place(slider->GetGameObject()->GetRectTransform(), L::ControlX, 56,
          SliderSettingView::DEFAULT_WIDTH * SliderSettingView::TrackScale, 36);
    view->Slider = slider;
    view->SliderRect = slider->GetGameObject()->GetRectTransform();
    Transform* sliderT = slider->GetGameObject()->GetTransform();
    // The parts are found by name in the widget the factory made. If "Background" is absent,
    // neither Background nor OverflowTrack is assigned here.
    if (Transform* bg = sliderT->Find("Background")) {
        // The base track covers 0..1 from the left; the overflow zone beyond it is a reddish
        // track that the view sizes and shows only when the slider has one.
        auto* bgRect = bg->GetGameObject()->GetRectTransform();
        // Both anchors sit on the same point at the left edge, so the track has a fixed width.
        // With stretched anchors it would grow along with the slider and cover the overflow zone
        // too.
        bgRect->SetAnchorMin({0, 0.5f});
        bgRect->SetAnchorMax({0, 0.5f});
        bgRect->SetPivot({0, 0.5f});
        bgRect->SetAnchoredPosition({0, 0});
        bgRect->SetSizeDelta({SliderSettingView::DEFAULT_WIDTH * SliderSettingView::TrackScale, 14});
        view->Background = bg->GetGameObject()->GetComponent<Engine::Image>();
        GameObject* over = GameObject::CreateUI("OverflowTrack", sliderT);
        auto* overRect = over->GetRectTransform();
        overRect->SetAnchorMin({0, 0.5f});
        overRect->SetAnchorMax({0, 0.5f});
        overRect->SetPivot({0, 0.5f});
        // Zero width keeps the overflow track invisible until the view sizes it.
        overRect->SetSizeDelta({0, 14});
        over->AddComponent<Engine::Image>()->SetColor({0.45f, 0.2f, 0.22f, 1});
        // Later siblings are drawn on top, and a new child starts as the last one. Moving it to
        // index 1 puts it beneath the parts that follow, such as the fill, which it would
        // otherwise hide.
        over->GetTransform()->SetSiblingIndex(1);
        view->OverflowTrack = overRect;
    }
    if (Transform* fill = sliderT->Find("Fill Area/Fill")) {
        view->Fill = fill->GetGameObject()->GetComponent<Engine::Image>();
    }
    view->Description =
        RowLabel(row->GetTransform(), L::ControlX, 4, 600, 44, 26, Engine::TextAnchor::MiddleLeft);
    // Both descriptions take up the same rectangle and differ in colour, so text shown in both at
    // once would overprint.
    view->OverflowDescription =
        RowLabel(row->GetTransform(), L::ControlX, 4, 600, 44, 26, Engine::TextAnchor::MiddleLeft);
    view->OverflowDescription->SetColor({1, 0.45f, 0.45f, 1});
    // The lambdas hold a raw view pointer. The view is a component of the row and the widgets are
    // the row's children, so they belong to one object tree; a handler moved to a longer-lived
    // object would need an Engine::Ref.
    view->ResetBtn = ResetButton(row->GetTransform(), 4, [view] { view->Reset(); });
    slider->OnValueChanged().Subscribe([view](float) { view->OnChange(); });
    return view;
}

// Has the geometry of the plain slider row but a fixed width of 800 and no overflow track. The
// float the slider reports is dropped, so OnChange has to take the value from the view's Slider.
SettingElementView* BuildEnumSlider(Transform* parent) {
    GameObject* row = Row(parent, "EnumSlider", 110);
    auto* view = AddView<EnumSliderSettingView>(row);
    view->Title = TitleLabel(row->GetTransform(), 110);
    Engine::Slider* slider = UIFactory::CreateSlider(row->GetTransform());
    Place(slider->GetGameObject()->GetRectTransform(), L::ControlX, 56, 800, 36);
    view->Slider = slider;
    view->Description =
        RowLabel(row->GetTransform(), L::ControlX, 4, 600, 44, 26, Engine::TextAnchor::MiddleLeft);
    view->ResetBtn = ResetButton(row->GetTransform(), 4, [view] { view->Reset(); });
    slider->OnValueChanged().Subscribe([view](float) { view->OnChange(); });
    return view;
}

SettingElementView* BuildDropdown(Transform* parent) {
    GameObject* row = Row(parent, "Dropdown", 84);
    auto* view = AddView<DropdownSettingView>(row);
    view->Title = TitleLabel(row->GetTransform(), 84);
    // The list is created without options, so the row is not usable until they are filled in
    // through the view.
    Engine::Dropdown* dropdown = UIFactory::CreateDropdown(row->GetTransform(), {});
    Place(dropdown->GetGameObject()->GetRectTransform(), L::ControlX, 12, 640, 60);
    view->Dropdown = dropdown;
    // The offset centres the button: 18 + 48 + 18 = 84, the row's height. A new row height needs
    // new offsets here and for the dropdown, 12 + 60 + 12.
    view->ResetBtn = ResetButton(row->GetTransform(), 18, [view] { view->Reset(); });
    dropdown->OnValueChanged().Subscribe([view](int) { view->OnChange(); });
    return view;
}

SettingElementView* BuildToggle(Transform* parent) {
    GameObject* row = Row(parent, "Toggle", 76);
    auto* view = AddView<ToggleSettingView>(row);
    view->Title = TitleLabel(row->GetTransform(), 76);
    // The toggle's own caption stays empty because the row's title label already names the
    // setting.
    Engine::Toggle* toggle = UIFactory::CreateToggle(row->GetTransform(), "");
    Place(toggle->GetGameObject()->GetRectTransform(), L::ControlX, 16, 200, 44);
    view->Toggle = toggle;
    view->ResetBtn = ResetButton(row->GetTransform(), 14, [view] { view->Reset(); });
    toggle->OnValueChanged().Subscribe([view](bool) { view->OnChange(); });
    return view;
}

SettingElementView* BuildInputField(Transform* parent) {
    GameObject* row = Row(parent, "InputField", 84);
    auto* view = AddView<TextFieldSettingView>(row);
    view->Title = TitleLabel(row->GetTransform(), 84);
    Engine::InputField* field = UIFactory::CreateInputField(row->GetTransform(), "");
    Place(field->GetGameObject()->GetRectTransform(), L::ControlX, 12, 400, 60);
    view->InputField = field;
    // Reacts to the end of editing, not to each keystroke, so a half-typed value is not passed on.
    // This row has no reset button.
    field->OnEndEdit().Subscribe([view](const std::string&) { view->OnChange(); });
    return view;
}

// The row has no title label; the caption on the button is its only text and becomes the view's
// Text.
SettingElementView* BuildButton(Transform* parent) {
    GameObject* row = Row(parent, "Button", 84);
    auto* view = AddView<ButtonSettingView>(row);
    Engine::Button* button = UIFactory::CreateButton(row->GetTransform(), "");
    Place(button->GetGameObject()->GetRectTransform(), L::ControlX, 10, 360, 64);
    view->Button = button;
    // Relies on the button having a child named "Label" that carries a Label component; the result
    // is used directly.
    view->Text =
        button->GetGameObject()->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Label>();
    button->OnClick().Subscribe([view] { view->Click(); });
    return view;
}

// The button fills the row apart from 24 units on either side, 1480 - 48 = 1432 wide, and its
// caption doubles as the view's Title. Clicks go to OnClick, whereas the plain button row calls
// Click.
SettingElementView* BuildThirdPartyItem(Transform* parent) {
    GameObject* row = Row(parent, "ThirdPartyItem", 84);
    auto* view = AddView<ThirdPartyItemView>(row);
    Engine::Button* button = UIFactory::CreateButton(row->GetTransform(), "");
    Place(button->GetGameObject()->GetRectTransform(), 24, 10, L::RowWidth - 48, 64);
    view->Button = button;
    view->Title =
        button->GetGameObject()->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Label>();
    button->OnClick().Subscribe([view] { view->OnClick(); });
    return view;
}

// The note-size preview: three note bars whose scale follows the note size.
SettingElementView* BuildLineScalePreview(Transform* parent) {
    GameObject* row = Row(parent, "LineScalePreview", 150);
    auto* view = AddView<EmptySettingView>(row);
    const Engine::Color colours[] = {
        {0.35f, 0.75f, 1.0f, 1}, {1.0f, 0.85f, 0.35f, 1}, {1.0f, 0.45f, 0.65f, 1}};
    for (int i = 0; i < 3; ++i) {
        GameObject* note = GameObject::CreateUI("Note" + std::to_string(i), row->GetTransform());
        auto* rect = note->GetRectTransform();
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        // The index maps 0, 1 and 2 to -360, 0 and 360 from the row's centre. The bars are 200
        // wide, which leaves gaps of 160 between them at this size.
        rect->SetAnchoredPosition({(static_cast<float>(i) - 1) * 360, 0});
        rect->SetSizeDelta({200, 26});
        note->AddComponent<Engine::Image>()->SetColor(colours[i]);
    }
    // The judgement line under the notes.
    GameObject* line = GameObject::CreateUI("Line", row->GetTransform());
    line->GetRectTransform()->SetAnchorMin({0.5f, 0.5f});
    line->GetRectTransform()->SetAnchorMax({0.5f, 0.5f});
    // The line lies 40 below the centre. The bars reach 13 below it, and the row's lower edge is
    // at 75, so all of it fits.
    line->GetRectTransform()->SetAnchoredPosition({0, -40});
    line->GetRectTransform()->SetSizeDelta({1200, 4});
    line->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 0.8f});
    return view;
}

// The account panel (a sign-in panel may replace it through AccountPanelView::Template).
SettingElementView* BuildAccountPanel(Transform* parent) {
    // The replacement is looked up each time a panel is built, so one installed later affects only
    // panels built after that. It must return a view of its own, since nothing else is added here.
    if (AccountPanelView::Template) {
        return AccountPanelView::Template(parent);
    }
    return BuildSettingUserControl(parent);
}

// The legacy save migration's entry. It belongs to players of the China region only: anywhere
// else the row stays removed, whatever visibility the page gives it.
class TapTapDataTransfer final : public EmptySettingView {
public:
    // A request to show the row passes only when the region matches as well, while a request to
    // hide it always passes. The region is read again at each showing and is not remembered.
    void SetActive(bool active) override { EmptySettingView::SetActive(active && InChinaRegion()); }

    static bool InChinaRegion() { return Region::LocaleManager::GetRegion() == "cn"; }
};

// The legacy save migration's entry (listed only while the online service is enabled). The
// migration itself needs the outside provider's SDK, which this build does not carry, so in the
// China region the row says so.
SettingElementView* BuildTapTapArchive(Transform* parent) {
    GameObject* row = Row(parent, "TapTapArchive", 84);
    auto* view = AddView<TapTapDataTransfer>(row);
    RowLabel(row->GetTransform(), 24, 0, L::RowWidth - 48, 84, 26, Engine::TextAnchor::MiddleLeft)
        ->SetText(Translation::Lang::Get("web.taptap.unavailable"));
    // Goes through the override above, so outside the region the row is hidden as soon as it is
    // built, without waiting for the page to set its visibility.
    view->SetActive(true);
    return view;
}

} // namespace

// Returns a new list on each call, so a caller may change its copy freely. Each text entry repeats
// its own name in the lambda because BuildText names the row and picks the colour by it; the other
// entries are plain builder functions with the same signature.
std::vector<SettingElementTemplate> DefaultElementTemplates() {
    return {
        {"Title", [](Transform* p) { return BuildText(p, "Title", 40, 80, false); }},
        {"Description", [](Transform* p) { return BuildText(p, "Description", 24, 70, false); }},
        {"MonospacedDescription",
         [](Transform* p) { return BuildText(p, "MonospacedDescription", 22, 120, true); }},
        {"Toggle", BuildToggle},
        {"Slider", BuildSlider},
        {"EnumSlider", BuildEnumSlider},
        {"Dropdown", BuildDropdown},
        {"InputField", BuildInputField},
        {"Button", BuildButton},
        {"ThirdPartyItem", BuildThirdPartyItem},
        {"LineScalePreview", BuildLineScalePreview},
        {"OffsetAdjuster", BuildOffsetAdjuster},
        {"CirrovaUserControl", BuildAccountPanel},
        {"TapTapArchive", BuildTapTapArchive},
    };
}

} // namespace Settings
