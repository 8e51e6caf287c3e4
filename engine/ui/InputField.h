// Engine::InputField: a single-line text field: typing from the platform's text events, a caret
// and a selection, clipboard keys, and content types that accept only integers or decimals.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Selectable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Graphic;
class Label;

// What an input field accepts.
enum class InputContentType : std::uint8_t {
    Standard,      // any printable text on one line
    IntegerNumber, // digits, with one leading minus sign
    DecimalNumber, // digits and one decimal point, with one leading minus sign
};

// Shows its text in TextComponent (rich text off) and Placeholder while the text is empty.
// Selecting the field (clicking it, navigating to it and pressing Enter) starts editing with the
// whole text selected; a further click places the caret, dragging selects, a double click
// selects all. While editing, text input is on (Input::SetTextInputEnabled; off again when editing
// ends, so no input method takes game keys), the input method's composition is shown at the caret
// until it is committed, and typed text replaces the selection, filtered by the content type and CharacterLimit (in
// characters, 0 for none); Left, Right (with Ctrl by words, with Shift selecting), Home, End,
// Backspace and Delete (with Ctrl by words) edit; Ctrl+A selects all, Ctrl+C copies, Ctrl+X cuts
// and Ctrl+V pastes (line breaks dropped). Enter submits and ends editing; Escape puts back the
// text from when editing began and ends editing; deselecting ends editing. OnValueChanged
// reports every change of Text, OnEndEdit the text when editing ends, OnSubmitted the text on Enter.
// Positions are byte offsets of the UTF-8 text, always at character boundaries.
class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public ISubmitHandler {
public:
    InputField();
    ~InputField() override;

    const std::string& Text() const { return text_; }
    // Sets the text, keeping only what the content type and the limit accept.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    Label* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Label* label);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* graphic);
    InputContentType ContentType() const { return contentType_; }
    void SetContentType(InputContentType type);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    Color CaretColor() const { return caretColor_; }
    void SetCaretColor(Color color);
    Color SelectionColor() const { return selectionColor_; }
    void SetSelectionColor(Color color);
    // Blinks per second (0 keeps the caret shown).
    float CaretBlinkRate() const { return blinkRate_; }
    void SetCaretBlinkRate(float rate) { blinkRate_ = rate < 0 ? 0 : rate; }
    float CaretWidth() const { return caretWidth_; }
    void SetCaretWidth(float width);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    std::size_t CaretPosition() const { return caret_; }
    // Moves the caret and collapses the selection there.
    void SetCaretPosition(std::size_t position);
    std::size_t SelectionAnchor() const { return anchor_; }
    // Selects from anchor to caret (the caret end moves with Shift+arrows).
    void SetSelection(std::size_t anchor, std::size_t caret);
    void SelectAll();
    bool HasTextSelection() const { return anchor_ != caret_; }
    std::string SelectedText() const;

    // Types text: replaces the selection with the characters the field accepts.
    void Insert(std::string_view utf8);
    // A key pressed while editing; true when the field used it.
    bool KeyPressed(KeyCode key, bool shift, bool control);

    // Whether a character typed between before and after would be accepted by a content type.
    static bool Accepts(char32_t c, std::string_view before, std::string_view after, InputContentType type);

    Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
    Event<const std::string&>& OnEndEdit() { return onEndEdit_; }
    Event<const std::string&>& OnSubmitted() { return onSubmit_; }

    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // The caret graphic's view of the field.
    struct CaretView {
        bool focused;
        std::size_t anchor, caret;
        float width;
        Color caretColor, selectionColor;
    };
    CaretView GetCaretView() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string text, bool notify);
    std::string Filter(std::string_view text) const;
    void Changed(bool notify);
    void UpdateLabel();
    void CaretMoved();
    bool DeleteSelection();
    std::size_t PositionAt(const PointerEventData& eventData) const;
    void EnsureCaretGraphic();
    // Fields being edited now (text input stays on while there is one).
    static int& EditingFields();

    std::string text_;
    std::string original_;
    // The input method's composition shown at the caret while editing.
    std::string composition_;
    Ref<Label> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<Graphic> caretGraphic_;
    InputContentType contentType_ = InputContentType::Standard;
    int characterLimit_ = 0;
    bool readOnly_ = false;
    Color caretColor_{0.2f, 0.2f, 0.2f, 1};
    Color selectionColor_{0.66f, 0.81f, 1, 0.75f};
    float blinkRate_ = 0.85f;
    float caretWidth_ = 2;
    bool focused_ = false;
    bool focusedAtPress_ = false;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    float blinkTime_ = 0;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
    Event<const std::string&> onSubmit_;
};

} // namespace Engine
