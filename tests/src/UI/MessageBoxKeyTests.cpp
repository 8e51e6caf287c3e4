// Message boxes worked by a player through the event system: Enter presses the selected button
// (the first at the start), the arrows move between buttons and the ignore toggle, Escape presses
// the last button, a click presses the button under the pointer; the youngest box takes the keys
// first, and keeps them when something else of the scene was selected.
#include "src/GraphicComponents/MsgBoxButton.h"
#include "src/UI/MessageBox.h"
#include "src/UI/TextHooks.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using Engine::KeyCode;
using UI::MessageBox;

// The tests open boxes, queue raw input events and run frames, so a key or click reaches a box
// through the event system as a player's would. The callbacks append the index of the pressed
// button to a vector, which shows both which button was pressed and how often. Frames have to run
// between events, and the boxes need a few more to disappear after an answer.
class BoxKeys : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Remembered choices are static. One left under the key "k" by an earlier test would
        // answer the next box with that key at once, without showing it.
        MessageBox::ForgetIgnoredChoices();
        // Returning the key itself makes the captions independent of any translation.
        UI::TextHooks::SetTextProvider([](std::string_view key) { return std::string(key); });
        Engine::UIFactory::CreateEventSystem();
    }
    void TearDown() override {
        // The text provider is static as well, so it is taken out before the engine fixture ends.
        UI::TextHooks::SetTextProvider({});
        EngineFixture::TearDown();
    }

    // Each key pressed and released in frames of its own, then time for the box to animate away.
    static void Keys(std::initializer_list<KeyCode> keys) {
        // A key takes two frames, down and up, and three more follow the whole list: one key costs
        // 5 frames, a list of five costs 13.
        for (KeyCode key : keys) {
            Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(key));
            Frames(1);
            Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(key));
            Frames(1);
        }
        Frames(3);
    }
    static void ClickAt(Engine::Vector2 p) {
        // The pointer arrives a frame before the press, and the press and release share the same
        // point, so together they count as a click on what lies there.
        Engine::Input::QueueEvent(Engine::InputEvent::MouseMove(p));
        Frames(1);
        Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, true, p));
        Frames(1);
        Engine::Input::QueueEvent(Engine::InputEvent::MouseButton(0, false, p));
        Frames(4);
    }
    static Engine::Vector2 ScreenPointOf(Engine::Component* c) {
        // No camera is passed, so the position is converted without any camera's projection.
        return Engine::RectTransformUtility::WorldToScreenPoint(nullptr, c->GetTransform()->Position());
    }
    // The answers are captured by reference, so the caller's vector must outlive the box. "k" is
    // the key under which a choice is remembered.
    static void MessageBoxBuilderShow(std::vector<std::int32_t>& answers) {
        UI::MessageBoxBuilder::Create("Question").WithYesNo().SetIgnore("k").Show(
            [&answers](std::int32_t i) { answers.push_back(i); });
    }
    // The tests index this list in the order of the row: 0 is the first button, 1 the second.
    static std::vector<GraphicComponents::MsgBoxButton*> Buttons(MessageBox* box) {
        return box->GetGameObject()->GetComponentsInChildren<GraphicComponents::MsgBoxButton>();
    }
};

TEST_F(BoxKeys, KeysPickTheButtonOfEachKindOfBox) {
    const std::vector<std::string> yesNo{"General.Confirm", "General.Cancel"};
    const std::vector<std::string> three{"Key.A", "Key.B", "Key.C"};
    const struct {
        const char* name;
        std::vector<std::string> buttons;
        std::vector<KeyCode> keys;
        // The expected choice is the zero-based index into buttons. With yes/no the selection
        // starts at 0; right, left leads 0, 1, 0, while right, right leads 0, 1, 1, because it
        // does not wrap around.
        std::int32_t choice;
    } cases[] = {
        {"one button, Enter", {"General.Confirm"}, {KeyCode::Return}, 0},
        {"one button, keypad Enter", {"General.Confirm"}, {KeyCode::KeypadEnter}, 0},
        {"one button, Escape", {"General.Confirm"}, {KeyCode::Escape}, 0},
        {"yes/no, Enter confirms", yesNo, {KeyCode::Return}, 0},
        {"yes/no, Escape cancels", yesNo, {KeyCode::Escape}, 1},
        {"yes/no, right then Enter", yesNo, {KeyCode::RightArrow, KeyCode::Return}, 1},
        {"yes/no, right, left, Enter", yesNo, {KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::Return}, 0},
        {"yes/no, right past the last stays", yesNo, {KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::Return}, 1},
        {"three, Escape takes the last", three, {KeyCode::Escape}, 2},
        {"three, arrows down and up stay in the row", three, {KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::Return}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> answers;
        MessageBox::Show("Title", "Content", [&](std::int32_t i) { answers.push_back(i); }, std::nullopt, c.buttons);
        // Keys is called once per key, so the box also gets the three extra frames between two
        // keys.
        for (KeyCode key : c.keys)
            Keys({key});
        // Comparing the whole vector catches a wrong button as well as a callback that runs twice
        // or not at all.
        EXPECT_EQ(answers, std::vector<std::int32_t>{c.choice});
        // The box must be gone before the next round, as a leftover one would still be there to
        // take keys.
        EXPECT_TRUE(Engine::FindObjectsOfType<MessageBox>().empty());
    }
}

TEST_F(BoxKeys, OneButtonBoxAndItsTaskEndOnEnter) {
    bool called = false;
    // This box is opened first and stays open below the second one, so its callback must wait for
    // the second Enter.
    MessageBox::Show("Settings could not be read", "defaults", [&] { called = true; });
    auto task = MessageBox::ShowAsync("Second", "box");
    Keys({KeyCode::Return});
    EXPECT_TRUE(task.IsCompleted()) << "the younger box takes the first Enter";
    EXPECT_FALSE(called);
    Keys({KeyCode::Return});
    EXPECT_TRUE(called);
}

TEST_F(BoxKeys, UpReachesTheIgnoreToggleAndEnterTurnsItOn) {
    std::vector<std::int32_t> answers;
    MessageBoxBuilderShow(answers);
    // Up moves from the first button to the toggle, where Enter switches it on and leaves the box
    // open. Down returns to the row, Right brings the selection to the second button, and the last
    // Enter answers 1.
    Keys({KeyCode::UpArrow, KeyCode::Return, KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::Return});
    EXPECT_EQ(answers, std::vector<std::int32_t>{1});
    // What is remembered is the index of the chosen button, not merely that the box is to be
    // ignored. A missing key would make at throw and fail the test.
    EXPECT_EQ(MessageBox::IgnoredChoices().at("k"), 1) << "the toggle was on";
    // No frame runs after this call, so the second 1 must have been delivered from within Show
    // itself.
    MessageBoxBuilderShow(answers);
    EXPECT_EQ(answers, (std::vector<std::int32_t>{1, 1})) << "answered at once, no box";
    EXPECT_TRUE(Engine::FindObjectsOfType<MessageBox>().empty());
}

TEST_F(BoxKeys, ClickPressesTheButtonUnderThePointer) {
    std::vector<std::int32_t> answers;
    MessageBox::ShowYesNo("Title", "Content", [&](std::int32_t i) { answers.push_back(i); });
    Frames(1);
    MessageBox* box = Engine::FindObjectsOfType<MessageBox>().back();
    // The second button is clicked because the first is selected from the start: an answer of 1
    // can only come from the pointer's position.
    ClickAt(ScreenPointOf(Buttons(box)[1]));
    EXPECT_EQ(answers, std::vector<std::int32_t>{1});
}

TEST_F(BoxKeys, BoxKeepsTheKeysWhenTheSceneSelectsSomethingElse) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Menu");
    Engine::Button* menuButton = Engine::UIFactory::CreateButton(canvas->GetGameObject()->GetTransform(), "Play");
    int menuClicks = 0;
    menuButton->OnClick().Subscribe([&] { ++menuClicks; });
    std::vector<std::int32_t> answers;
    MessageBox::ShowYesNo("Title", "Content", [&](std::int32_t i) { answers.push_back(i); });
    Frames(1);
    // The selection is taken from the box twice, first by the menu button and then by the click on
    // the background, before Enter is pressed.
    Engine::EventSystem::Current()->SetSelectedGameObject(menuButton->GetGameObject());
    // A click on the box's dim background selects nothing.
    ClickAt({5, 5});
    Keys({KeyCode::Return});
    // Index 0 shows that the box went back to its first button, and the menu's count of 0 that the
    // same Enter did not reach the button behind it.
    EXPECT_EQ(answers, std::vector<std::int32_t>{0});
    EXPECT_EQ(menuClicks, 0);
    // With the box gone the keys are the menu's again.
    Engine::EventSystem::Current()->SetSelectedGameObject(menuButton->GetGameObject());
    // The same key now has to reach the menu button, which shows that the closed box no longer
    // holds on to the keys.
    Keys({KeyCode::Return});
    EXPECT_EQ(menuClicks, 1);
}

} // namespace
