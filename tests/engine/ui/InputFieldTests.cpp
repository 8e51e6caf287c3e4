// Tests of input fields: what each content type accepts, the character limit, caret and selection
// editing with keys, the clipboard, end edit and submit, and typing through the event system.
#include "UITestSupport.h"

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <string>
#include <vector>

namespace Engine {
namespace {

class InputFieldTest : public UITest::UIFixture {
protected:
    // The handlers capture this and append to the lists, so tests can check how often and in which
    // order events came. The closing Frames lets the new field be laid out before a test clicks on
    // it.
    void SetUp() override {
        UIFixture::SetUp();
        events_ = MakeEventSystem();
        Canvas* canvas = MakeCanvas("Canvas");
        field_ = UIFactory::CreateInputField(canvas->GetTransform(), "Enter a number");
        field_->OnValueChanged().Subscribe([this](const std::string& t) { changes_.push_back(t); });
        field_->OnEndEdit().Subscribe([this](const std::string& t) { ends_.push_back(t); });
        field_->OnSubmitted().Subscribe([this](const std::string& t) { submits_.push_back(t); });
        Frames();
    }

    // Asked which object is selected, which is separate from whether the field is being edited:
    // after Escape the field is idle but still selected.
    EventSystem* events_ = nullptr;
    InputField* field_ = nullptr;
    // One entry for each event, holding the text it carried. Setting the text from code may add to
    // changes_ as well, so a test that does this clears the list before it counts.
    std::vector<std::string> changes_, ends_, submits_;
};

// Insert is called on the field directly, so the filter is tested without focus, key events or the
// event system.
TEST_F(InputFieldTest, EachContentTypeAcceptsOnlyItsCharacters) {
    struct Case {
        const char* what;
        InputContentType type;
        const char* typed;
        const char* expected;
    };
    // Characters are judged one by one: a refused one is dropped and the rest goes on, so "-4-2"
    // loses its second minus and gives "-42". The last literal is split after \x01 because a hex
    // escape takes in the hex digits that follow and would swallow the c.
    const Case cases[] = {
        {"integer keeps the digits", InputContentType::IntegerNumber, "12ab3", "123"},
        {"integer takes one leading minus", InputContentType::IntegerNumber, "-4-2", "-42"},
        {"integer has no decimal point", InputContentType::IntegerNumber, "3.14", "314"},
        {"integer refuses spaces, signs and other digits", InputContentType::IntegerNumber, " +7 ٣", "7"},
        {"decimal takes one point", InputContentType::DecimalNumber, "3.1.4", "3.14"},
        {"decimal with a minus", InputContentType::DecimalNumber, "-0.5", "-0.5"},
        {"decimal has no comma or exponent", InputContentType::DecimalNumber, "1,5e3", "153"},
        {"standard takes any printable text", InputContentType::Standard, "Orvane 星 1.0!", "Orvane 星 1.0!"},
        {"standard drops control characters", InputContentType::Standard,
         "a\tb\x01"
         "c",
         "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field_->SetContentType(c.type);
        // Emptied after the type is set, so that text left by the case before cannot influence
        // where a minus or a point is allowed.
        field_->SetText("");
        field_->Insert(c.typed);
        EXPECT_EQ(field_->Text(), c.expected);
    }
}

TEST_F(InputFieldTest, TypingInIntegerModeThroughTheEventSystemKeepsOnlyDigits) {
    field_->SetContentType(InputContentType::IntegerNumber);
    Click({960, 540});
    // Fatal, because without focus the typed text would go nowhere and the later failures would
    // mislead.
    ASSERT_TRUE(field_->IsFocused());
    Type("4");
    Type("x");
    Type("2");
    Type("-");
    // Arrives as one piece of two characters; the point is dropped and the 5 is kept, so a refused
    // character does not reject its neighbours.
    Type(".5");
    EXPECT_EQ(field_->Text(), "425");
    // Refused input raises no event: "x" and "-" left the text as it was and have no entry. The
    // extra parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(changes_, (std::vector<std::string>{"4", "42", "425"}));
    EXPECT_EQ(field_->TextComponent()->Text(), "425");
    EXPECT_FALSE(field_->Placeholder()->IsActiveAndEnabled());
    // A minus sign is taken at the front only.
    Key(KeyCode::Home);
    Type("-");
    EXPECT_EQ(field_->Text(), "-425");
    // Keys typed while editing do not navigate.
    Key(KeyCode::RightArrow);
    // An arrow key would otherwise be able to move the selection to another control; here it
    // belongs to the field while it is edited.
    EXPECT_EQ(events_->CurrentSelectedGameObject(), field_->GetGameObject());
    Key(KeyCode::Return);
    // Return both submits and ends the edit, with one event of each kind. Escape, by contrast,
    // ends the edit without submitting.
    EXPECT_EQ(submits_, std::vector<std::string>{"-425"});
    EXPECT_EQ(ends_, std::vector<std::string>{"-425"});
    EXPECT_FALSE(field_->IsFocused());
}

TEST_F(InputFieldTest, SettingTextFiltersItAndRespectsTheLimit) {
    struct Case {
        const char* what;
        InputContentType type;
        int limit;
        const char* set;
        const char* expected;
    };
    // Four Chinese characters are 12 bytes in UTF-8, and a limit of 3 keeps 9 of them. For
    // "x1y2z3" the filter runs first and leaves "123", cut to "12"; cutting first would leave "x1"
    // and then just "1".
    const Case cases[] = {
        {"limit in characters, not bytes", InputContentType::Standard, 3, "星之歌歌", "星之歌"},
        {"integer filter on set", InputContentType::IntegerNumber, 0, "1a2b", "12"},
        {"limit after filtering", InputContentType::IntegerNumber, 2, "x1y2z3", "12"},
        {"no limit", InputContentType::Standard, 0, "long enough text", "long enough text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zero lifts the limit of the case before, so it plays no part while the type changes. The
        // text is set last, to pass through both the new type and the new limit.
        field_->SetCharacterLimit(0);
        field_->SetContentType(c.type);
        field_->SetCharacterLimit(c.limit);
        field_->SetText(c.set);
        EXPECT_EQ(field_->Text(), c.expected);
    }
    // Typing stops at the limit; what replaces a selection counts after the selection is gone.
    field_->SetContentType(InputContentType::Standard);
    field_->SetCharacterLimit(4);
    field_->SetText("abc");
    field_->SetCaretPosition(3);
    // Three of four places are taken, so "d" fits and the rest is dropped; the insertion is cut,
    // not refused as a whole.
    field_->Insert("def");
    EXPECT_EQ(field_->Text(), "abcd");
    // Selects "bc" in "abcd". Removing it leaves two characters and room for two more, so "XYZ" is
    // cut to "XY".
    field_->SetSelection(1, 3);
    field_->Insert("XYZ");
    EXPECT_EQ(field_->Text(), "aXYd");
}

TEST_F(InputFieldTest, KeysMoveTheCaretSelectAndDelete) {
    field_->SetText("one two 星");
    // Steps depend on each other: each starts from the text, caret and anchor the previous one
    // left, so their order matters. Caret and anchor are byte offsets, and equal values mean that
    // nothing is selected.
    struct Step {
        KeyCode key;
        bool shift, control;
        const char* text;
        std::size_t caret, anchor;
    };
    // "one two " takes 8 bytes and the last character 3, so one press of the left arrow goes from
    // 11 to 8 and does not stop inside the character.
    const std::size_t end = std::string("one two 星").size(); // 11 bytes
    // Word moves stop at the start of a word: 8 goes back to 4, and forwards again to 8. That
    // selects "two " with its space, so Delete leaves "one 星" with the caret at 4, and
    // Ctrl+Backspace then removes "one ".
    const Step steps[] = {
        {KeyCode::End, false, false, "one two 星", end, end},
        {KeyCode::LeftArrow, false, false, "one two 星", 8, 8}, // over the three-byte character
        {KeyCode::LeftArrow, false, true, "one two 星", 4, 4},  // a word back
        {KeyCode::RightArrow, true, true, "one two 星", 8, 4},  // select a word forwards
        {KeyCode::Delete, false, false, "one 星", 4, 4},
        {KeyCode::Backspace, false, true, "星", 0, 0}, // the word before the caret
        {KeyCode::RightArrow, true, false, "星", 3, 0},
        {KeyCode::Backspace, false, false, "", 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "after " << KeyCodeName(s.key));
        EXPECT_TRUE(field_->KeyPressed(s.key, s.shift, s.control));
        EXPECT_EQ(field_->Text(), s.text);
        EXPECT_EQ(field_->CaretPosition(), s.caret);
        EXPECT_EQ(field_->SelectionAnchor(), s.anchor);
    }
}

TEST_F(InputFieldTest, ClipboardKeysCopyCutAndPaste) {
    // The clipboard belongs to the platform and outlives a field, so it is emptied first; old
    // contents could otherwise pass for a copy.
    Platform::SetClipboardText("");
    field_->SetText("hello world");
    field_->SetSelection(0, 5);
    field_->KeyPressed(KeyCode::C, false, true);
    EXPECT_EQ(Platform::GetClipboardText(), "hello");
    EXPECT_EQ(field_->Text(), "hello world");
    // Offsets 5 to 11 hold " world" with its leading space, which is why pasting at the front
    // gives " worldhello".
    field_->SetSelection(5, 11);
    field_->KeyPressed(KeyCode::X, false, true);
    EXPECT_EQ(Platform::GetClipboardText(), " world");
    EXPECT_EQ(field_->Text(), "hello");
    field_->SetCaretPosition(0);
    field_->KeyPressed(KeyCode::V, false, true);
    EXPECT_EQ(field_->Text(), " worldhello");
    // Pasted line breaks go; the content type filters pasted text too.
    Platform::SetClipboardText("1\n2\r\n3x");
    field_->SetContentType(InputContentType::IntegerNumber);
    field_->SetText("");
    field_->KeyPressed(KeyCode::V, false, true);
    EXPECT_EQ(field_->Text(), "123");
    // Read-only fields copy but do not change.
    field_->SetReadOnly(true);
    field_->SelectAll();
    field_->KeyPressed(KeyCode::X, false, true);
    field_->KeyPressed(KeyCode::Backspace, false, false);
    field_->Insert("4");
    EXPECT_EQ(field_->Text(), "123");
    EXPECT_EQ(Platform::GetClipboardText(), "123");
    // Ctrl+A selects everything.
    field_->SetCaretPosition(1);
    field_->KeyPressed(KeyCode::A, false, true);
    EXPECT_EQ(field_->SelectedText(), "123");
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndDeselectingEndsTheEdit) {
    field_->SetText("keep");
    // Drops what setting the text may have recorded, so the list starts with the user's edits.
    changes_.clear();
    Click({960, 540});
    ASSERT_TRUE(field_->IsFocused());
    EXPECT_EQ(field_->SelectedText(), "keep") << "focus selects all";
    // Focus selected the whole text, so typing replaces "keep" instead of adding to it.
    Type("gone");
    EXPECT_EQ(field_->Text(), "gone");
    Key(KeyCode::Escape);
    EXPECT_EQ(field_->Text(), "keep");
    EXPECT_FALSE(field_->IsFocused());
    // Escape ends the edit with the restored text, and the restoring counts as a change, which is
    // why "keep" appears in changes_ after "gone".
    EXPECT_EQ(ends_, std::vector<std::string>{"keep"});
    EXPECT_TRUE(submits_.empty());
    // Enter on the selected but idle field starts editing again; clicking elsewhere ends it.
    Key(KeyCode::Return);
    EXPECT_TRUE(field_->IsFocused());
    // Editing again selects everything again, so the result is "x" and not "keepx".
    Type("x");
    Click({100, 100});
    EXPECT_FALSE(field_->IsFocused());
    EXPECT_EQ(ends_, (std::vector<std::string>{"keep", "x"}));
    EXPECT_EQ(changes_, (std::vector<std::string>{"gone", "keep", "x"}));
    EXPECT_EQ(events_->CurrentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, TextInputIsOnWhileEditingAndTheCompositionShowsAtTheCaret) {
    field_->SetText("ab");
    EXPECT_FALSE(Input::TextInputEnabled()) << "no input method while nothing is edited";
    Click({960, 540});
    ASSERT_TRUE(field_->IsFocused());
    EXPECT_TRUE(Input::TextInputEnabled());
    // Clicking selected the whole text; setting the caret drops that selection and puts it between
    // "a" and "b", where the composition must appear.
    field_->SetCaretPosition(1);
    Input::SetComposition("かな", 1);
    Frames();
    EXPECT_EQ(field_->TextComponent()->Text(), "aかなb") << "shown at the caret";
    EXPECT_EQ(field_->Text(), "ab") << "not part of the text until committed";
    Input::SetComposition({}, 0);
    Frames();
    EXPECT_EQ(field_->TextComponent()->Text(), "ab");
    // Left open on purpose when the click comes: ending the edit has to take the uncommitted text
    // out of the label, which must read "ab" again.
    Input::SetComposition("仮", 0);
    Frames();
    Click({100, 100});
    EXPECT_FALSE(field_->IsFocused());
    EXPECT_FALSE(Input::TextInputEnabled()) << "off again once editing ends";
    EXPECT_EQ(field_->TextComponent()->Text(), "ab");
}

TEST_F(InputFieldTest, AClickOnTheFocusedFieldPlacesTheCaret) {
    field_->SetText("abcdef");
    Click({960, 540});
    // The first click gives focus and selects everything, so the second one has a selection to
    // clear.
    ASSERT_EQ(field_->SelectedText(), "abcdef");
    // The label's own caret places map back to the text.
    Label* label = field_->TextComponent();
    const CaretPlace third = label->CaretAt(3);
    // CaretAt answers in the label's local space, so its x distance from the centre of the
    // rectangle is added to the centre on screen. This holds while one local unit is one screen
    // pixel; the height is simply the middle of the label.
    const Vector2 screen = UITest::ScreenRect(label->GetRectTransform()).Center() +
                           Vector2{third.bottom.x - label->GetRectTransform()->GetRect().Center().x, 0};
    // Keeps the two clicks well apart in time, so that the second counts as a click of its own.
    Frames(40);
    Click(screen);
    EXPECT_FALSE(field_->HasTextSelection());
    EXPECT_EQ(field_->CaretPosition(), 3u);
    const CaretPlace end = label->CaretAt(6);
    // Guards against caret places that all coincide, with which the click test alone could
    // mislead.
    EXPECT_GT(end.bottom.x, third.bottom.x);
    EXPECT_GT(third.height, 10);
}

} // namespace
} // namespace Engine
