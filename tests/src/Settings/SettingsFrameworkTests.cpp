// The page list, the element controller's change order and reboot tips, the views' value mappings.
#include "SettingsTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "src/Settings/Pages/SettingsPages.h"

#include <cmath>

namespace {

using namespace Settings;
using SettingsTest::SettingsFixture;
using B = SettingsBoostrapper;

// The seven ordinary pages keep their order in each case. A failed configuration puts its error
// page in front, so it becomes the first page shown, and Debug and Log follow at the end in that
// order. Experiment is listed in each case because its visibility decides about its tab, not about
// the page.
TEST(SettingsPageList, FollowsTheConditions) {
    const struct {
        PageConditions conditions;
        std::vector<std::string> ids;
    } cases[] = {
        {{}, {"Play", "Offset", "Audio", "Graphics", "User", "Info", "Experiment"}},
        {{.ConfigurationSucceeded = false},
         {"ConfigurationError", "Play", "Offset", "Audio", "Graphics", "User", "Info", "Experiment"}},
        {{.EnableDev = true}, {"Play", "Offset", "Audio", "Graphics", "User", "Info", "Experiment", "Debug"}},
        {{.EnableLog = true}, {"Play", "Offset", "Audio", "Graphics", "User", "Info", "Experiment", "Log"}},
        {{.ConfigurationSucceeded = false, .EnableDev = true, .EnableLog = true},
         {"ConfigurationError", "Play", "Offset", "Audio", "Graphics", "User", "Info", "Experiment", "Debug",
          "Log"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(B::PageIDs(c.conditions), c.ids);
    }
}

// A page whose visibility follows a flag, as the experiments page follows its stored flag.
class FlagPage : public ISettingsPage {
public:
    // Without a pointer the page is visible for good. With one, the flag is read on each call, so
    // a test can flip it while the screen is open; the page doesn't own the flag.
    explicit FlagPage(std::string id, bool* visible = nullptr) : visible_(visible) {
        ID = std::move(id);
        Title = ID;
    }
    bool Visibility() const override { return visible_ == nullptr || *visible_; }
    SettingElementConfigs GetConfigs() override {
        // Counts the calls, so a test can tell whether the screen asked a page for its elements
        // once, twice or not at all.
        ++configs;
        return {B::Title(ID)};
    }
    void OnLoad() override { ++loads; }
    void OnUnload() override { ++unloads; }
    int configs = 0, loads = 0, unloads = 0;

private:
    bool* visible_;
};

// Runs the real bootstrapper with counting pages in place of the real ones, so tab, load and
// render behaviour can be checked without their contents.
class ScreenTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        for (const char* id :
             {"Play", "Offset", "Audio", "Graphics", "User", "Info", "Experiment", "ConfigurationError"}) {
            // Experiment alone gets the flag, which starts as false, so its page exists without a
            // tab until a test sets experiments_.
            pages_[id] =
                std::make_shared<FlagPage>(id, std::string(id) == "Experiment" ? &experiments_ : nullptr);
            // The factory returns the same shared page each time, so the counters the tests read
            // through pages_ belong to the page on the screen and keep counting when a test opens
            // a second one.
            auto page = pages_[id];
            B::RegisterPage(id, [page] { return page; });
        }
    }
    SettingsBoostrapper* Open() {
        canvas_ = Engine::UIFactory::CreateCanvas("Screen");
        // Adding the component is enough to build the tabs and show the first page; the tests read
        // both right after Open.
        auto* bootstrapper = canvas_->GetGameObject()->AddComponent<SettingsBoostrapper>();
        return bootstrapper;
    }
    static std::vector<std::string> TabIDs(const SettingsBoostrapper& b) {
        std::vector<std::string> ids;
        for (auto* page : b.Tabs) {
            ids.push_back(page->ID);
        }
        return ids;
    }

    // Destroys the screen while the test's locals it points at still live.
    void Close() {
        // The getters and setters of the rendered elements refer to locals of the test, so tests
        // call this at their end, before those go out of scope. The frame that follows lets the
        // pending destruction happen. A second call finds no canvas and just runs the frame.
        if (canvas_ != nullptr) {
            Engine::Object::Destroy(canvas_->GetGameObject());
            canvas_ = nullptr;
        }
        Frames(1);
    }

    std::map<std::string, std::shared_ptr<FlagPage>> pages_;
    bool experiments_ = false;
    Engine::Canvas* canvas_ = nullptr;
};

TEST_F(ScreenTest, TabsFirstPageAndPreSelection) {
    SettingsBoostrapper* b = Open();
    EXPECT_EQ(TabIDs(*b), (std::vector<std::string>{"Play", "Offset", "Audio", "Graphics", "User", "Info"}));
    EXPECT_EQ(b->Pages.size(), 7u) << "the experiments page exists without a tab";
    EXPECT_EQ(b->lastPage->ID, "Play");
    // Opening asks each listed page for its elements once, including the hidden Experiment;
    // ConfigurationError isn't listed while the configuration is good.
    for (auto& [id, page] : pages_) {
        EXPECT_EQ(page->configs, id == "ConfigurationError" ? 0 : 1) << id;
    }
    // The info page switches the experiments flag on: its tab follows, the selection stays.
    b->RenderPage(*b->FindPage("Audio"));
    experiments_ = true;
    // Tabs are built anew from each page's visibility. SelectedTab is an index into them, so it is
    // checked through the page it points at.
    b->UpdatePageListView();
    EXPECT_EQ(TabIDs(*b).back(), "Experiment");
    EXPECT_EQ(b->Tabs[static_cast<std::size_t>(b->SelectedTab)]->ID, "Audio");
    Close();

    // Set before Open, because the choice of the first page falls while the screen is built.
    B::PreSelectPage = "Offset";
    b = Open();
    EXPECT_EQ(b->lastPage->ID, "Offset");
    EXPECT_EQ(b->Tabs[static_cast<std::size_t>(b->SelectedTab)]->ID, "Offset");
    EXPECT_TRUE(B::PreSelectPage.empty());
    Close();

    // With the error page in front of the list, the screen opens on it instead of on Play.
    B::ConditionsOverride = PageConditions{.ConfigurationSucceeded = false};
    b = Open();
    EXPECT_EQ(b->lastPage->ID, "ConfigurationError");
    Close();
}

TEST_F(ScreenTest, PageChangesLoadAndUnloadOnce) {
    SettingsBoostrapper* b = Open();
    auto& play = *pages_["Play"];
    auto& audio = *pages_["Audio"];
    EXPECT_EQ(play.loads, 1);
    // Rendering the page already shown must neither unload nor load it again, or a click on the
    // current tab would restart the page's work.
    b->RenderPage(*b->FindPage("Play"));
    EXPECT_EQ(play.loads, 1) << "the shown page's tab does nothing";
    EXPECT_EQ(play.unloads, 0);
    b->RenderPage(*b->FindPage("Audio"));
    EXPECT_EQ(play.unloads, 1);
    EXPECT_EQ(audio.loads, 1);
    // Closing unloads through this call without loading a successor, so the page on show gets its
    // OnUnload once.
    b->UnloadCurrentPage();
    EXPECT_EQ(audio.unloads, 1);
    Close();
}

TEST_F(ScreenTest, ChangeOrderWakeUpAndRebootTip) {
    SettingsBoostrapper* b = Open();
    std::vector<std::string> order;
    bool stored = false;
    // TipRebootOnChange attaches a tip to the toggle, and FlatSettingElements lays both out in a
    // row, hence two configurations from one. The setter and the callback write to the same list,
    // which makes their order visible.
    auto config = TipRebootOnChange(B::Toggle(
        "{Tab.Play}", [&] { return stored; },
        [&](const bool& v) {
            order.push_back(v ? "set on" : "set off");
            stored = v;
        },
        false,
        [&](SettingElement<bool>&, const bool& v) { order.push_back(v ? "callback on" : "callback off"); }));
    EXPECT_EQ(std::static_pointer_cast<SettingElement<bool>>(config.ElementController)->Content, "Play")
        << "the title is localised when the element is made";
    SettingPage page{"T", "", pages_["Play"], B::FlatSettingElements({config})};
    ASSERT_EQ(page.Configs.size(), 2u);
    // Rendering calls the callback with the current value so that dependent views can adjust, but
    // not the setter: merely showing a page must not write a setting.
    b->PostRenderPage(page);
    EXPECT_EQ(order, (std::vector<std::string>{"callback off"})) << "the wake-up runs the callback only";
    auto* toggle = dynamic_cast<ToggleSettingView*>(b->Views()[0]);
    auto* tip = b->Views()[1];
    EXPECT_FALSE(tip->GetGameObject()->ActiveSelf());
    order.clear();
    toggle->Toggle->SetIsOn(true);
    // The setter runs first, so a callback that reads the setting finds the new value.
    EXPECT_EQ(order, (std::vector<std::string>{"set on", "callback on"}));
    EXPECT_TRUE(tip->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(toggle->ResetBtn->ActiveSelf());
    // Rendered again while it differs from the first-shown value: the tip shows at once.
    b->PostRenderPage(page);
    EXPECT_TRUE(b->Views()[1]->GetGameObject()->ActiveSelf());
    // Rendering makes new views, so the pointer has to be fetched again before it is used.
    toggle = dynamic_cast<ToggleSettingView*>(b->Views()[0]);
    // The default, false, is also the first-shown value here, so one reset hides both the tip and
    // the reset button.
    toggle->Reset();
    EXPECT_FALSE(stored);
    EXPECT_FALSE(b->Views()[1]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(toggle->ResetBtn->ActiveSelf());
    Close();
}

TEST_F(ScreenTest, SliderOverflowFillAndResetButton) {
    // A difference of 0.0000001 counts as equal and one of 0.0001 does not, so float noise can't
    // keep the reset button visible.
    EXPECT_TRUE(SliderSettingView::Approximately(0.7500001f, 0.75f));
    EXPECT_FALSE(SliderSettingView::Approximately(0.7501f, 0.75f));
    SettingsBoostrapper* b = Open();
    // Green and blue fall with the share of the overflow in use: 1.25 with 0.5 allowed gives 1 -
    // 0.25 / 0.5 = 0.5, and 1.5 gives 0, pure red. Up to and including 1.0 the fill stays white.
    const struct {
        float maxOverflow;
        float stored;
        float shown;
        Engine::Color fill;
        bool overflowText;
    } cases[] = {
        {0.5f, 0.3f, 0.3f, {1, 1, 1, 1}, false},        {0.5f, 1.0f, 1.0f, {1, 1, 1, 1}, false},
        {0.5f, 1.25f, 1.25f, {1, 0.5f, 0.5f, 1}, true}, {0.5f, 1.5f, 1.5f, {1, 0, 0, 1}, true},
        {0.5f, 2.0f, 1.5f, {1, 0, 0, 1}, true},         {0.0f, 2.0f, 1.0f, {1, 1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        float value = c.stored;
        // The getter caps the value at the slider's end, so a stored 2.0 is shown as 1.5, or as
        // 1.0 where no overflow is allowed.
        auto config = B::Slider(
            "Volume", [&] { return std::min(value, 1 + c.maxOverflow); }, [&](const float& v) { value = v; },
            0.75f, [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100))); }, {},
            c.maxOverflow);
        SettingPage page{"S", "", pages_["Play"], {config}};
        b->PostRenderPage(page);
        auto* view = dynamic_cast<SliderSettingView*>(b->Views()[0]);
        EXPECT_FLOAT_EQ(view->Slider->MaxValue(), 1 + c.maxOverflow);
        // The slider is widened by the same factor as its range, so 1.0 stays at the right edge of
        // the background and the overflow sticks out beyond it.
        EXPECT_FLOAT_EQ(view->SliderRect->SizeDelta().x,
                        (1 + c.maxOverflow) *
                            view->Background->GetGameObject()->GetRectTransform()->SizeDelta().x);
        EXPECT_FLOAT_EQ(view->Slider->Value(), c.shown);
        const auto fill = view->Fill->Color();
        EXPECT_NEAR(fill.g, c.fill.g, 1e-5) << c.stored;
        EXPECT_NEAR(fill.b, c.fill.b, 1e-5);
        EXPECT_EQ(view->OverflowDescription->GetGameObject()->ActiveSelf(), c.overflowText) << c.stored;
        // Exactly one of the two texts is visible at a time.
        EXPECT_NE(view->Description->GetGameObject()->ActiveSelf(), c.overflowText);
        // No row starts at the default 0.75, so the button has to show in each of them until
        // Reset.
        EXPECT_TRUE(view->ResetBtn->ActiveSelf());
        view->Reset();
        EXPECT_FLOAT_EQ(value, 0.75f);
        EXPECT_FALSE(view->ResetBtn->ActiveSelf());
        EXPECT_EQ(view->Description->Text(), "75");
    }
    Close();
}

TEST_F(ScreenTest, EnumSliderRoundsHalfToEvenAndCallsEveryTime) {
    // Nine stops mean eight steps, so the position is raw * 8. Ties go to the even stop: 0.5625
    // gives 4.5 and then 4, 0.6875 gives 5.5 and then 6, 0.0625 gives 0.5 and then 0. These
    // fractions are exact in binary, so they are true ties.
    const struct {
        float raw;
        int position;
    } cases[] = {{0.5625f, 4}, {0.6875f, 6}, {0.0625f, 0}, {0.1875f, 2}, {0.9f, 7}, {1.0f, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(EnumSliderSettingView::PositionOf(c.raw, 9), c.position) << c.raw;
    }
    SettingsBoostrapper* b = Open();
    std::vector<int> stored;
    std::map<int, std::string> names;
    for (int i = 0; i < 9; ++i) {
        // The last stop's name is a key in braces, which the view has to localise like a title.
        names[i] = i == 8 ? "{FPS.Infinity}" : std::to_string(i);
    }
    // The getter stays at 3 whatever is stored, so the view opens at 3/8, and the later positions
    // come from the slider's moves alone.
    auto config = B::EnumSlider(
        "Steps", [] { return 3; }, [&](const int& v) { stored.push_back(v); }, 8, names);
    SettingPage page{"E", "", pages_["Play"], {config}};
    b->PostRenderPage(page);
    auto* view = dynamic_cast<EnumSliderSettingView*>(b->Views()[0]);
    EXPECT_FLOAT_EQ(view->Slider->Value(), 3.0f / 8);
    for (const auto& c : cases) {
        view->Slider->SetValue(c.raw);
        EXPECT_FLOAT_EQ(view->Slider->Value(), static_cast<float>(c.position) / 8) << "snapped onto its stop";
    }
    // 0.99 * 8 = 7.92 rounds to 8, the stop the slider is already on. The move must still be
    // reported, and snapping back must not add a report of its own.
    view->Slider->SetValue(0.99f);
    std::vector<int> expected;
    for (const auto& c : cases) {
        expected.push_back(c.position);
    }
    expected.push_back(8);
    EXPECT_EQ(stored, expected) << "also a move within one stop reports its index";
    EXPECT_EQ(view->Description->Text(), "Unlimited");
    EXPECT_FALSE(view->ResetBtn->ActiveSelf());
    EXPECT_THROW(view->Initialize(std::any(0), "x", {}), std::invalid_argument);
    Close();
}

TEST_F(ScreenTest, DropdownTextsIndexesAndEnumerations) {
    SettingsBoostrapper* b = Open();
    int stored = 0;
    using Priority = Configurations::NonexistentDifficultyEntryPriorityEnum;
    // Starts away from its default, so the reset button has to show on the first render.
    Priority priority = Priority::AlwaysBottom;
    auto positions = B::Dropdown(
        "Retry", [&] { return stored; }, [&](const int& v) { stored = v; }, 0,
        {"{PS.SIB.Default}", "{PS.SIB.Reverse}"});
    // Names all members but gives a text for one of them, so the options mix localised texts with
    // plain member names. Options follow the order of the members: index 2 is AlwaysBottom and
    // index 3 is AlwaysTop.
    auto enumeration = B::DropdownOf<Priority, Configurations::EnumNames<Priority>>(
        "Priority", [&] { return priority; }, [&](const Priority& v) { priority = v; },
        Priority::GreaterThanAllValid,
        {{Priority::GreaterThanAllValid,
          "{PlaySettings.NonexistentDifficultyEntryPriority.Options.GreaterThanAllValid}"}});
    SettingPage page{"D", "", pages_["Play"], {positions, enumeration}};
    b->PostRenderPage(page);
    auto* first = dynamic_cast<DropdownSettingView*>(b->Views()[0]);
    ASSERT_EQ(first->Dropdown->Options().size(), 2u);
    EXPECT_EQ(first->Dropdown->Options()[0].text, "Single click");
    EXPECT_EQ(first->Dropdown->Options()[1].text, "Double click");
    first->Dropdown->SetValue(1);
    EXPECT_EQ(stored, 1);
    auto* second = dynamic_cast<DropdownSettingView*>(b->Views()[1]);
    ASSERT_EQ(second->Dropdown->Options().size(), 4u);
    EXPECT_EQ(second->Dropdown->Options()[0].text, "After all rated songs");
    EXPECT_EQ(second->Dropdown->Options()[2].text, "AlwaysBottom") << "a member without text shows its name";
    EXPECT_EQ(second->Dropdown->Value(), 2);
    EXPECT_TRUE(second->ResetBtn->ActiveSelf());
    second->Dropdown->SetValue(3);
    EXPECT_EQ(priority, Priority::AlwaysTop);
    // Reset stores the default as an enumeration value, not as an option's index.
    second->Reset();
    EXPECT_EQ(priority, Priority::GreaterThanAllValid);
    Close();
}

TEST_F(ScreenTest, TextFieldPerType) {
    SettingsBoostrapper* b = Open();
    float f = 1.5f;
    int i = 7;
    std::string s = "abc";
    std::vector<std::any> changes;
    // One generic callback serves the three element types, so changes counts the callbacks of all
    // fields together.
    auto record = [&](auto&, const auto& v) { changes.emplace_back(v); };
    SettingPage page{"F",
                     "",
                     pages_["Play"],
                     {B::InputField<float>(
                          "f", [&] { return f; }, [&](const float& v) { f = v; }, 0.25f, record),
                      B::InputField<int>(
                          "i", [&] { return i; }, [&](const int& v) { i = v; }, 3, record),
                      B::InputField<std::string>(
                          "s", [&] { return s; }, [&](const std::string& v) { s = v; }, "def", record)}};
    b->PostRenderPage(page);
    EXPECT_EQ(changes.size(), 3u) << "each callback once after the render";
    // Forgets the three wake-up calls, so the later count holds just the typed changes.
    changes.clear();
    auto field = [&](int n) {
        return dynamic_cast<TextFieldSettingView*>(b->Views()[static_cast<std::size_t>(n)]);
    };
    const struct {
        int view;
        const char* type;
        const char* shown;
        const char* typed;
        const char* emptied;
    } cases[] = {{0, "float", "1.5", "-2.25", "0.25"},
                 {1, "int", "7", "-12", "3"},
                 {2, "string", "abc", "x y", "def"}};
    for (const auto& c : cases) {
        auto* view = field(c.view);
        EXPECT_EQ(view->type, c.type);
        EXPECT_EQ(view->InputField->Text(), c.shown);
        view->InputField->SetText(c.typed);
        view->OnChange();
        // Emptying a field restores the default in the text alone. The first field then reads 0.25
        // while f is still -2.25, and neither the setter nor the callback runs.
        view->InputField->SetText("");
        view->OnChange();
        EXPECT_EQ(view->InputField->Text(), c.emptied) << "empty input puts the default back";
    }
    EXPECT_FLOAT_EQ(f, -2.25f);
    EXPECT_EQ(i, -12);
    EXPECT_EQ(s, "x y");
    EXPECT_EQ(changes.size(), 3u) << "emptying changes no setting";
    // A lone minus is not empty, so it goes to the parser, which throws before the setter is
    // reached; i keeps its -12.
    field(1)->InputField->SetText("-");
    EXPECT_THROW(field(1)->OnChange(), std::invalid_argument);
    EXPECT_EQ(i, -12);
    // A double is none of the three supported types. TypeOf names it "unknown" instead of
    // throwing, and the error comes once that type is parsed.
    EXPECT_EQ(TextFieldSettingView::TypeOf(std::any(2.0)), "unknown");
    EXPECT_THROW(TextFieldSettingView::Parse("unknown", "1"), std::runtime_error);
    Close();
}

TEST_F(ScreenTest, ButtonsTextsAndOtherElements) {
    SettingsBoostrapper* b = Open();
    int clicks = 0;
    auto other = B::Other("OffsetAdjuster");
    auto controller = std::static_pointer_cast<SettingElement<std::string>>(other.ElementController);
    EXPECT_FALSE(controller->Content.has_value());
    EXPECT_TRUE(controller->ViewArgs.empty());
    // An unknown template name gives an empty Template instead of an exception.
    EXPECT_EQ(B::Other("NoSuchTemplate").Template, "");
    SettingPage page{
        "B",
        "",
        pages_["Play"],
        {B::Title("{Tab.Audio}"), B::Description("plain text", true), B::Button("Go", [&] { ++clicks; })}};
    b->PostRenderPage(page);
    // Text in braces is looked up as a key, and other text is shown as it stands.
    EXPECT_EQ(dynamic_cast<TextSettingView*>(b->Views()[0])->Text->Text(), "Audio");
    EXPECT_EQ(dynamic_cast<TextSettingView*>(b->Views()[1])->Text->Text(), "plain text");
    auto* button = dynamic_cast<ButtonSettingView*>(b->Views()[2]);
    button->Click();
    EXPECT_EQ(clicks, 1);
    // The three clicks separate the cases: the action given by the page counts to 1, an argument
    // of the wrong type leaves it in place and counts to 2, and an empty argument list removes it,
    // so the last click does nothing.
    button->Initialize({}, "Go", {std::any(42)});
    button->Click();
    EXPECT_EQ(clicks, 2) << "an argument that is not an action keeps the old one";
    button->Initialize({}, "Go", {});
    button->Click();
    EXPECT_EQ(clicks, 2);
    Close();
}

} // namespace
