// Input fields: validation, editing, caret and selection, clipboard and the caret's graphic.
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them and
// for no lead or ASCII byte. The helpers below step and snap by whole characters with this test.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t NextChar(std::string_view s, std::size_t i) {
    if (i >= s.size())
        return s.size();
    ++i;
    while (i < s.size() && IsContinuation(s[i]))
        ++i;
    return i;
}

// Steps back one byte, then on over continuation bytes to the lead byte. With "aé" (3 bytes) and i
// = 3 it passes the continuation byte at 2 and returns 1.
std::size_t PreviousChar(std::string_view s, std::size_t i) {
    if (i == 0)
        return 0;
    --i;
    while (i > 0 && IsContinuation(s[i]))
        --i;
    return i;
}

// Clamps an offset to the text and moves it back to the start of the character it falls in, so
// later erases and inserts at it don't split a character. In "é", offset 1 becomes 0; the end of
// the text is left as it is.
std::size_t SnapToChar(std::string_view s, std::size_t i) {
    i = std::min(i, s.size());
    while (i > 0 && i < s.size() && IsContinuation(s[i]))
        --i;
    return i;
}

// The code point at i (advancing i past it); invalid bytes read as U+FFFD.
char32_t Decode(std::string_view s, std::size_t& i) {
    // Needs i < s.size(), since the byte at i is read at once. Callers loop on that condition.
    const auto b = static_cast<unsigned char>(s[i]);
    // The sequence length comes from the continuation bytes that follow, and must match what the
    // lead byte announces. C3 A9 gives (3 << 6) | 0x29 = 0xE9; a three-byte lead with just one
    // continuation byte matches no branch, stays U+FFFD, and both bytes are passed.
    const std::size_t next = NextChar(s, i);
    const std::size_t n = next - i;
    char32_t c = 0xFFFD;
    if (b < 0x80 && n == 1)
        c = b;
    else if ((b & 0xE0) == 0xC0 && n == 2)
        c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    else if ((b & 0xF0) == 0xE0 && n == 3)
        c = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
            (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    else if ((b & 0xF8) == 0xF0 && n == 4)
        c = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
            ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
            (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
    i = next;
    return c;
}

// Counts code points by leaving out continuation bytes, so the character limit treats "é" as one
// although it takes two bytes.
std::size_t CharCount(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

// Bytes of multi-byte characters count as word characters, so a word scan stops only beside an
// ASCII space or tab.
bool IsWordChar(char c) {
    return c != ' ' && c != '\t';
}

// Skips the blanks before i, then the word before them. In "foo bar  " from 9 it goes to 7 and
// then to 4, the start of "bar".
std::size_t PreviousWord(std::string_view s, std::size_t i) {
    while (i > 0 && !IsWordChar(s[i - 1]))
        --i;
    while (i > 0 && IsWordChar(s[i - 1]))
        --i;
    return SnapToChar(s, i);
}

// Skips the rest of the word, then the blanks after it, landing on the next word's start: in "foo
// bar" from 0 it stops at 3 and returns 4.
std::size_t NextWord(std::string_view s, std::size_t i) {
    while (i < s.size() && IsWordChar(s[i]))
        ++i;
    while (i < s.size() && !IsWordChar(s[i]))
        ++i;
    return SnapToChar(s, i);
}

// Draws the caret, or the selection, of an input field over its text.
class InputCaret final : public Graphic {
public:
    // A Ref rather than a raw pointer, looked up on every mesh build; nothing is drawn when it
    // yields no field.
    Ref<InputField> field;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override {
        InputField* f = field.Get();
        if (!f || !f->TextComponent())
            return;
        const InputField::CaretView view = f->GetCaretView();
        // Returning without geometry is what makes the caret vanish when editing ends:
        // DeactivateInputField marks the mesh dirty and the rebuild comes out empty.
        if (!view.focused)
            return;
        Label& label = *f->TextComponent();
        const Color32 caret = Color32::FromColor(view.caretColor);
        const Color32 selection = Color32::FromColor(view.selectionColor);
        // Equal ends mean no selection, so a single bar is drawn, centred on the caret position: a
        // width of 2 at x = 10 covers 9 to 11.
        if (view.anchor == view.caret) {
            const CaretPlace p = label.CaretAt(view.caret);
            mesh.AddQuad({p.bottom.x - view.width * 0.5f, p.bottom.y},
                         {p.bottom.x + view.width * 0.5f, p.bottom.y + p.height}, {0, 0}, {1, 1}, caret);
            return;
        }
        // The anchor may lie after the caret when selecting backwards, so the ends are ordered
        // before the lines are walked.
        const std::size_t from = std::min(view.anchor, view.caret), to = std::max(view.anchor, view.caret);
        const CaretPlace a = label.CaretAt(from), b = label.CaretAt(to);
        const TextLayout& layout = label.DisplayLayout();
        const Vector2 origin = label.DisplayOrigin();
        // One quad per line. The first line starts at the selection's start and the last stops at
        // its end; lines between are covered over their full width. With the selection inside one
        // line, both ends apply to the same quad.
        for (int line = a.line; line <= b.line && line < static_cast<int>(layout.lines.size()); ++line) {
            const TextLine& l = layout.lines[static_cast<std::size_t>(line)];
            const float x0 = line == a.line ? a.bottom.x : origin.x + l.x;
            const float x1 = line == b.line ? b.bottom.x : origin.x + l.x + l.width;
            const float y0 = origin.y + l.baseline - l.descent, y1 = origin.y + l.baseline + l.ascent;
            if (x1 > x0)
                mesh.AddQuad({x0, y0}, {x1, y1}, {0, 0}, {1, 1}, selection);
        }
    }
};

} // namespace

InputField::InputField() = default;

InputField::~InputField() = default;

// Rich text is turned off so that typed markup shows as plain characters and byte offsets in the
// label correspond to those in text_.
void InputField::SetTextComponent(Label* label) {
    textComponent_ = label;
    if (label)
        label->SetRichText(false);
    if (IsActiveAndEnabled())
        EnsureCaretGraphic();
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder_ = graphic;
    UpdateLabel();
}

// Text already present is passed through the new type's filter, and listeners hear of it only if
// something was dropped. Switching "a1b2" to IntegerNumber leaves "12".
void InputField::SetContentType(InputContentType type) {
    contentType_ = type;
    Set(text_, true);
}

void InputField::SetCharacterLimit(int limit) {
    // Zero means no limit, and negative values are turned into it.
    characterLimit_ = std::max(limit, 0);
    Set(text_, true);
}

void InputField::SetCaretColor(Color color) {
    caretColor_ = color;
    if (Graphic* g = caretGraphic_.Get())
        g->SetVerticesDirty();
}

void InputField::SetSelectionColor(Color color) {
    selectionColor_ = color;
    if (Graphic* g = caretGraphic_.Get())
        g->SetVerticesDirty();
}

void InputField::SetCaretWidth(float width) {
    caretWidth_ = std::max(width, 0.5f);
    if (Graphic* g = caretGraphic_.Get())
        g->SetVerticesDirty();
}

// Decides on one character from the text on either side of the insertion point, so the number
// types hold at most one leading minus and one point. Control characters and line separators are
// refused for every type, which keeps the text to one line.
bool InputField::Accepts(char32_t c, std::string_view before, std::string_view after, InputContentType type) {
    if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029)
        return false;
    switch (type) {
    case InputContentType::Standard:
        return true;
    case InputContentType::IntegerNumber:
    case InputContentType::DecimalNumber:
        if (c >= '0' && c <= '9')
            // Nothing may stand before a minus sign.
            return !(before.empty() && !after.empty() && after.front() == '-');
        // A minus is taken only at the very start and when none follows: with the caret at 0, "5"
        // can become "-5", but "-5" can't become "--5".
        if (c == '-')
            return before.empty() && after.find('-') == std::string_view::npos;
        if (c == '.' && type == InputContentType::DecimalNumber)
            return before.find('.') == std::string_view::npos && after.find('.') == std::string_view::npos &&
                   !(before.empty() && !after.empty() && after.front() == '-');
        return false;
    }
    return false;
}

// Rebuilds the text from the left, judging each character against what was kept so far and an
// empty tail. As DecimalNumber, "1.2.3" becomes "1.23". Refused characters don't count towards the
// limit.
std::string InputField::Filter(std::string_view text) const {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = Decode(text, i);
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_))
            break;
        if (!Accepts(c, out, {}, contentType_))
            continue;
        out.append(text.substr(start, i - start));
        ++count;
    }
    return out;
}

void InputField::Set(std::string text, bool notify) {
    std::string filtered = Filter(text);
    // The filtered text is compared, so an assignment that filters down to the current text
    // changes nothing and raises no event.
    if (filtered == text_)
        return;
    text_ = std::move(filtered);
    // Both offsets must be within the new text before Changed runs, because UpdateLabel cuts the
    // text at caret_ and substr throws past the end.
    caret_ = std::min(caret_, text_.size());
    anchor_ = std::min(anchor_, text_.size());
    Changed(notify);
}

// The label and caret are brought up to date before listeners run, so a handler sees the field in
// its new state.
void InputField::Changed(bool notify) {
    UpdateLabel();
    CaretMoved();
    if (notify)
        onValueChanged_.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Label* label = textComponent_.Get()) {
        // Unfinished input-method text is shown at the caret but kept out of text_: with "abcd",
        // the caret at 2 and "x" being composed, the label reads "abxcd" while the field's value
        // remains "abcd".
        if (composition_.empty())
            label->SetText(text_);
        else
            label->SetText(text_.substr(0, caret_) + composition_ + text_.substr(caret_));
    }
    if (Graphic* placeholder = placeholder_.Get())
        placeholder->SetEnabled(text_.empty() && composition_.empty());
}

void InputField::CaretMoved() {
    // Restarting the blink and resetting the tint keeps the caret visible right after each move or
    // keystroke.
    blinkTime_ = 0;
    if (Graphic* g = caretGraphic_.Get()) {
        g->SetVerticesDirty();
        g->SetTintColor(Color::White());
    }
}

void InputField::SetCaretPosition(std::size_t position) {
    SetSelection(position, position);
}

void InputField::SetSelection(std::size_t anchor, std::size_t caret) {
    anchor_ = SnapToChar(text_, anchor);
    caret_ = SnapToChar(text_, caret);
    CaretMoved();
}

void InputField::SelectAll() {
    SetSelection(0, text_.size());
}

std::string InputField::SelectedText() const {
    const std::size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    return text_.substr(from, to - from);
}

// Leaves text_ changed without telling anyone; callers compare with their earlier copy and call
// Changed. The result says whether there was a selection, which lets Backspace and Delete fall
// back to removing one character or word.
bool InputField::DeleteSelection() {
    if (anchor_ == caret_)
        return false;
    const std::size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    text_.erase(from, to - from);
    caret_ = anchor_ = from;
    return true;
}

void InputField::Insert(std::string_view utf8) {
    if (readOnly_)
        return;
    // Kept so that replacing a selection with the same text raises no change event.
    const std::string before = text_;
    DeleteSelection();
    // Counted after the selection is gone, so a full field can still be typed over: with a limit
    // of 5 and "ell" selected in "hello", two characters remain and three more fit.
    std::size_t count = CharCount(text_);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t c = Decode(utf8, i);
        if (c == '\n' || c == '\r')
            continue;
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_))
            break;
        // The views are taken anew in each pass, since the insert below may reallocate text_ and
        // moves the caret.
        const std::string_view head(text_.data(), caret_);
        const std::string_view tail(text_.data() + caret_, text_.size() - caret_);
        if (!Accepts(c, head, tail, contentType_))
            continue;
        const std::string_view bytes = utf8.substr(start, i - start);
        text_.insert(caret_, bytes);
        caret_ += bytes.size();
        ++count;
    }
    anchor_ = caret_;
    if (text_ != before)
        Changed(true);
    else
        CaretMoved();
}

// Returns whether the key was handled. Keys that may edit break out of the switch to the
// comparison at the end, which raises at most one change event; the others return directly.
bool InputField::KeyPressed(KeyCode key, bool shift, bool control) {
    const std::string before = text_;
    // Without shift the anchor follows the caret and the selection collapses; with shift it stays
    // and the selection grows or shrinks.
    auto move = [&](std::size_t to) {
        caret_ = to;
        if (!shift)
            anchor_ = caret_;
        CaretMoved();
    };
    switch (key) {
    case KeyCode::Backspace:
        if (!readOnly_ && !DeleteSelection() && caret_ > 0) {
            const std::size_t from = control ? PreviousWord(text_, caret_) : PreviousChar(text_, caret_);
            text_.erase(from, caret_ - from);
            caret_ = anchor_ = from;
        }
        break;
    case KeyCode::Delete:
        if (!readOnly_ && !DeleteSelection() && caret_ < text_.size()) {
            const std::size_t to = control ? NextWord(text_, caret_) : NextChar(text_, caret_);
            text_.erase(caret_, to - caret_);
        }
        break;
    case KeyCode::LeftArrow:
        // With a selection and no shift, the arrow only collapses it to its near edge; with "bcd"
        // selected in "abcde", left goes to 1 and right to 4.
        if (!shift && HasTextSelection())
            move(std::min(anchor_, caret_));
        else
            move(control ? PreviousWord(text_, caret_) : PreviousChar(text_, caret_));
        return true;
    case KeyCode::RightArrow:
        if (!shift && HasTextSelection())
            move(std::max(anchor_, caret_));
        else
            move(control ? NextWord(text_, caret_) : NextChar(text_, caret_));
        return true;
    case KeyCode::Home:
    case KeyCode::UpArrow:
        move(0);
        return true;
    case KeyCode::End:
    case KeyCode::DownArrow:
        move(text_.size());
        return true;
    case KeyCode::A:
        if (!control)
            return false;
        SelectAll();
        return true;
    case KeyCode::C:
        if (!control)
            return false;
        if (HasTextSelection())
            Platform::SetClipboardText(SelectedText());
        return true;
    case KeyCode::X:
        if (!control)
            return false;
        if (HasTextSelection()) {
            // Copied before the deletion, as SelectedText reads the live text. A read-only field
            // still copies but keeps its text.
            Platform::SetClipboardText(SelectedText());
            if (!readOnly_)
                DeleteSelection();
        }
        break;
    case KeyCode::V:
        if (!control)
            return false;
        Insert(Platform::GetClipboardText());
        return true;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
        // Submit is raised while the field is still focused; the end-edit event follows from
        // DeactivateInputField.
        onSubmit_.Invoke(text_);
        DeactivateInputField();
        return true;
    case KeyCode::Escape:
        // Puts back the text saved when editing began. This precedes the deactivation, so the
        // end-edit event carries the restored text.
        if (text_ != original_) {
            text_ = original_;
            caret_ = anchor_ = std::min(caret_, text_.size());
            Changed(true);
        }
        DeactivateInputField();
        return true;
    default:
        return false;
    }
    if (text_ != before)
        Changed(true);
    else
        CaretMoved();
    return true;
}

InputField::CaretView InputField::GetCaretView() const {
    return {focused_, anchor_, caret_, caretWidth_, caretColor_, selectionColor_};
}

// One count shared by all input fields, because text input is switched on and off for the whole
// application.
int& InputField::EditingFields() {
    static int editing = 0;
    return editing;
}

void InputField::ActivateInputField() {
    // The focus test also keeps a field from being counted twice when both selection and a click
    // activate it.
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable())
        return;
    focused_ = true;
    original_ = text_;
    ++EditingFields();
    Input::SetTextInputEnabled(true);
    EnsureCaretGraphic();
    SelectAll();
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    focused_ = false;
    // Off once no field edits, whichever order a change of selection ends and begins edits in.
    if (--EditingFields() <= 0) {
        EditingFields() = 0;
        Input::SetTextInputEnabled(false);
    }
    // A composition still open is discarded, not committed, and the label returns to the plain
    // text.
    if (!composition_.empty()) {
        composition_.clear();
        UpdateLabel();
    }
    anchor_ = caret_;
    CaretMoved();
    onEndEdit_.Invoke(text_);
}

std::size_t InputField::PositionAt(const PointerEventData& eventData) const {
    Label* label = textComponent_.Get();
    Vector2 local;
    // When there is no label or the point can't be converted, the caret's present position is
    // returned, so a drag leaves it where it is.
    if (!label || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                      label->GetRectTransform(), eventData.Position, eventData.PressEventCamera(), local))
        return caret_;
    // Snapping also clamps to text_, which may be shorter than the label's text while a
    // composition is shown.
    return SnapToChar(text_, label->ByteOffsetAt(local));
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused_)
        return;
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl) ||
                         Input::GetKey(KeyCode::LeftCommand) || Input::GetKey(KeyCode::RightCommand);
    for (const InputEvent& e : Input::FrameEvents()) {
        // Return or Escape can end the edit partway through the frame's events; those after it
        // must not alter the text.
        if (!focused_)
            break;
        if (e.Type == InputEventType::KeyDown)
            KeyPressed(e.Key, shift, control);
        else if (e.Type == InputEventType::Text && !control)
            Insert(e.Text());
    }
    eventData.Use();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    // Read before the base handler, so that if that call leads to OnSelect, the press which gives
    // focus doesn't place the caret and undo the select-all made on activation.
    focusedAtPress_ = focused_;
    Selectable::OnPointerDown(eventData);
    if (focusedAtPress_ && eventData.Button == PointerButton::Left)
        SetCaretPosition(PositionAt(eventData));
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left || !IsInteractable())
        return;
    if (!focused_) {
        ActivateInputField();
        return;
    }
    if (eventData.ClickCount >= 2)
        SelectAll();
}

void InputField::OnBeginDrag(PointerEventData& eventData) {
    // The anchor stays where the press put it and only the caret follows the pointer.
    if (focused_ && eventData.Button == PointerButton::Left)
        SetSelection(anchor_, PositionAt(eventData));
}

void InputField::OnDrag(PointerEventData& eventData) {
    if (focused_ && eventData.Button == PointerButton::Left)
        SetSelection(anchor_, PositionAt(eventData));
}

void InputField::OnEndDrag(PointerEventData&) {}

void InputField::OnSubmit(BaseEventData&) {
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::EnsureCaretGraphic() {
    Label* label = textComponent_.Get();
    // Makes the caret object once, and again only if the earlier one has been destroyed.
    if (!label || caretGraphic_.IsAlive())
        return;
    GameObject* go = GameObject::CreateUI("Caret", label->GetTransform());
    RectTransform* rt = go->GetRectTransform();
    // Stretched anchors, zero size delta and the label's own pivot give the caret the label's
    // rectangle and local origin, so positions from CaretAt can be used as mesh coordinates
    // unchanged.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot(label->GetRectTransform()->Pivot());
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    auto* caret = go->AddComponent<InputCaret>();
    caret->field = this;
    // The caret lies over the text and must not catch pointer events meant for the field.
    caret->SetRaycastTarget(false);
    caretGraphic_ = caret;
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    EnsureCaretGraphic();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends a running edit when the field is disabled, which keeps the shared count of editing
    // fields balanced.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    // The label is rebuilt only when the composition differs from the one last shown.
    if (focused_ && Input::CompositionString() != composition_) {
        composition_ = Input::CompositionString();
        UpdateLabel();
    }
    Graphic* caret = caretGraphic_.Get();
    // A selection isn't blinked, and a blink rate of zero or less leaves the caret steadily
    // visible.
    if (!focused_ || !caret || HasTextSelection() || blinkRate_ <= 0)
        return;
    blinkTime_ += Time::UnscaledDeltaTime();
    // The rate is in blinks per second: at 2 the period is 0.5 s, with the caret shown for the
    // first 0.25 s and clear for the rest. Only the tint changes, so the mesh needn't be marked
    // dirty here.
    const float period = 1.0f / blinkRate_;
    const bool shown = std::fmod(blinkTime_, period) < period * 0.5f;
    caret->SetTintColor(shown ? Color::White() : Color::Clear());
}

} // namespace Engine
