// Message boxes: sorting orders, buttons in key order, remembered answers, one press only, the
// result of a box destroyed unanswered, the builder.
#include "src/GraphicComponents/MsgBoxButton.h"
#include "src/UI/MessageBox.h"
#include "src/UI/TextHooks.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

namespace {

using UI::MessageBox;
using UI::MessageBoxBuilder;

// Runs each test with no remembered answers and with a text provider that wraps a key in angle
// brackets. An expected "<Key.A>" therefore proves that a string went through the lookup, while a
// bare "Pick" proves that it did not.
class Boxes : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MessageBox::ForgetIgnoredChoices();
        UI::TextHooks::SetTextProvider([](std::string_view key) { return "<" + std::string(key) + ">"; });
    }
    // The provider is set through a static hook, so it is cleared here and cannot reach tests that
    // run later.
    void TearDown() override {
        UI::TextHooks::SetTextProvider({});
        EngineFixture::TearDown();
    }
    static std::vector<MessageBox*> Open() { return Engine::FindObjectsOfType<MessageBox>(); }
    static std::vector<GraphicComponents::MsgBoxButton*> Buttons(MessageBox* box) {
        return box->GetGameObject()->GetComponentsInChildren<GraphicComponents::MsgBoxButton>();
    }
    // Clicks button i of the newest box and lets it animate away.
    static void Press(int i, bool toggle = false) {
        // Relies on the search listing boxes in creation order, so the last one is the newest. At
        // least one box must be open, because back() on an empty vector is undefined.
        MessageBox* box = Open().back();
        if (toggle)
            box->IgnoreToggle->SetIsOn(true);
        Buttons(box)[static_cast<std::size_t>(i)]->GetComponent<Engine::Button>()->Click();
        // A click alone reports nothing. The callback or task gets its answer once the box has
        // gone, which these frames allow for.
        Frames(3);
    }
};

// A new box takes 30000 plus the number of boxes still alive. A, B and C get 30000, 30001 and
// 30002. After A closes two are left, so D gets 30002 as well, the same as C.
TEST_F(Boxes, OrdersStartAt30000AndFollowTheLiveBoxes) {
    MessageBox::Show("A", "a");
    MessageBox::ShowMonospaced("B", "b");
    MessageBox::ShowYesNo("C", "c");
    auto boxes = Open();
    ASSERT_EQ(boxes.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(boxes[static_cast<std::size_t>(i)]->GetComponent<Engine::Canvas>()->SortingOrder(), 30000 + i);
    // Clicks the oldest box directly, since Press would take the newest.
    Buttons(boxes[0])[0]->GetComponent<Engine::Button>()->Click();
    Frames(3);
    MessageBox::Show("D", "d");
    EXPECT_EQ(Open().back()->GetComponent<Engine::Canvas>()->SortingOrder(), 30002) << "shares the youngest's order";
    for (int i = 0; i < 3; ++i)
        Press(0);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(MessageBox::UIOrder(), 30000);
}

TEST_F(Boxes, ButtonsFollowTheKeysAndOnlyTheFirstPressCounts) {
    std::vector<std::int32_t> results;
    MessageBox::Show("Pick", "one", [&](std::int32_t i) { results.push_back(i); }, std::nullopt,
                     {"Key.A", "Key.B", "Key.C"});
    MessageBox* box = Open().back();
    auto buttons = Buttons(box);
    ASSERT_EQ(buttons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->ButtonIndex, i);
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->Title->Text(), std::string("<Key.") + char('A' + i) + ">");
    }
    EXPECT_EQ(box->Title->Text(), "Pick") << "titles are shown as given";
    EXPECT_EQ(box->IgnoreTipText->Text(), "<general.tip.ignore>");
    // No frame runs between the two clicks, so the box still exists for the second one. Only index
    // 2 may arrive.
    buttons[2]->GetComponent<Engine::Button>()->Click();
    buttons[1]->GetComponent<Engine::Button>()->Click();
    EXPECT_TRUE(results.empty()) << "reported once the box is gone";
    Frames(3);
    EXPECT_EQ(results, (std::vector<std::int32_t>{2}));
    // An empty key list is refused before a box is left on screen, as the next check confirms.
    EXPECT_THROW(MessageBox::Show("x", "y", {}, std::nullopt, {}), std::invalid_argument);
    EXPECT_TRUE(Open().empty());
}

// Option -1 lets any button be remembered, while another value lets only the button with that
// index be remembered. With option 0, pressing button 1 stores nothing and pressing button 0
// stores 0. With the toggle off nothing is stored, whatever the option.
TEST_F(Boxes, RememberedAnswersFollowTheToggleAndTheOption) {
    struct Case {
        std::int32_t option;
        bool toggle;
        int pressed;
        std::optional<std::int32_t> remembered;
    };
    const Case cases[] = {
        {-1, true, 1, 1},
        {0, true, 1, std::nullopt},
        {0, true, 0, 0},
        {-1, false, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        // The cases share the key "K". Without this, the answer 1 stored by the first case would
        // answer the second case's opening Show, and no box would appear.
        MessageBox::ForgetIgnoredChoices();
        MessageBox::Show("Q", "q", {}, MessageBox::IgnoreInfo{"K", c.option}, {"Yes", "No"});
        EXPECT_TRUE(Open().back()->IgnoreToggle->GetGameObject()->ActiveSelf());
        Press(c.pressed, c.toggle);
        std::optional<std::int32_t> got;
        // Read before the second Show to prove that a remembered answer takes no sorting order.
        const std::int32_t order = MessageBox::UIOrder();
        MessageBox::Show("Q", "q", [&](std::int32_t i) { got = i; }, MessageBox::IgnoreInfo{"K", c.option}, {"Yes", "No"});
        if (c.remembered) {
            EXPECT_EQ(got, c.remembered) << "called back before Show returns";
            EXPECT_TRUE(Open().empty());
            EXPECT_EQ(MessageBox::UIOrder(), order);
        } else {
            EXPECT_FALSE(got.has_value());
            ASSERT_EQ(Open().size(), 1u) << "shown again";
            // Closes the repeated box while got, which its callback writes to by reference, is
            // still in scope. It also leaves no box behind for the next case.
            Press(0);
        }
    }
}

// Destruction counts as an answer: the yes/no task yields false, the index callback receives
// Cancelled, and the single-button task completes without an error. No waiting code is left
// hanging.
TEST_F(Boxes, ABoxDestroyedUnansweredReportsCancelledNotYes) {
    auto yesNo = MessageBox::ShowYesNoAsync("Delete?", "all saves");
    std::optional<std::int32_t> index;
    MessageBox::ShowYesNo("Again?", "", [&](std::int32_t i) { index = i; });
    auto once = MessageBox::ShowAsync("Note", "n");
    // Open returns a separate vector, so destroying boxes inside the loop does not disturb the
    // iteration.
    for (MessageBox* box : Open())
        Engine::Object::DestroyImmediate(box->GetGameObject());
    ASSERT_TRUE(yesNo.IsCompleted());
    EXPECT_FALSE(yesNo.GetResult());
    EXPECT_EQ(index, MessageBox::Cancelled);
    EXPECT_TRUE(once.IsCompletedSuccessfully());
    EXPECT_EQ(MessageBox::UIOrder(), 30000);
}

// Button 0 of the yes/no form means yes and becomes true, while the general form yields the index
// itself, here 1.
TEST_F(Boxes, TheAwaitedFormsYieldTheChoice) {
    auto yes = MessageBox::ShowYesNoAsync("Sure?", "");
    Press(0);
    ASSERT_TRUE(yes.IsCompleted());
    EXPECT_TRUE(yes.GetResult());
    auto general = MessageBox::ShowAsync("Pick", "", std::vector<std::string>{"A", "B"});
    Press(1);
    EXPECT_EQ(general.GetResult(), 1);
    bool done = false;
    MessageBox::Show("Hi", "there", [&] { done = true; }, "General.OK");
    EXPECT_EQ(Open().back()->ButtonTitle->Text(), "<General.OK>");
    Press(0);
    EXPECT_TRUE(done);
}

TEST_F(Boxes, TheBuilderShowsTheGeneralForm) {
    auto context = MessageBoxBuilder::Create("Body text");
    // Create with one argument takes it as the body and fills the title from a looked-up key.
    EXPECT_EQ(context.Title, "<nouns.general.info>");
    EXPECT_THROW(context.Show(), std::invalid_argument) << "no keys";
    auto task = MessageBoxBuilder::Create("Body").WithYesNo().SetIgnore("Skip", 0).SetTitle("T").ShowAsync();
    MessageBox* box = Open().back();
    EXPECT_EQ(box->Title->Text(), "T");
    EXPECT_EQ(Buttons(box).size(), 2u);
    // Button 0 matches the option given to SetIgnore, so with the toggle on the answer is stored
    // under "Skip".
    Press(0, true);
    EXPECT_EQ(task.GetResult(), 0);
    EXPECT_EQ(MessageBox::IgnoredChoices().at("Skip"), 0);
    std::optional<std::int32_t> again;
    // The stored 0 answers this box too, although its title, text and buttons differ: only the
    // ignore key links the two. No frames are needed, because the callback runs inside Show.
    MessageBoxBuilder::Create("t", "b").SetButtonKey("OK").SetIgnore("Skip").Show([&](std::int32_t i) { again = i; });
    EXPECT_EQ(again, 0);
}

} // namespace
