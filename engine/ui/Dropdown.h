// Engine::Dropdown: a widget that shows its selected option and, when clicked, a list of all its
// options to choose from.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Image;
class Label;
class Sprite;

// One choice of a dropdown.
struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

// Shows the selected option (Value) in its caption label and image. Clicking it or submitting it
// opens a list of every option in front of everything (on its root canvas, in a canvas sorted
// 30000 above, scrolling when there are more than MaxVisibleItems), with the selected option
// checked and selected for keyboard navigation; choosing an option sets Value and closes the list,
// and clicking beside the list or Escape closes it without a change. List items are built in code
// (a toggle with a check mark and a label), or from ItemTemplate, a registered template whose
// instance carries a Toggle and a Label below it. OnValueChanged reports every change of Value.
class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
public:
    ~Dropdown() override;

    const std::vector<DropdownOption>& Options() const { return options_; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(DropdownOption option);
    void ClearOptions();

    // The selected option's index: 0..count−1 (0 without options; other values are clamped).
    int Value() const { return value_; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    Event<int>& OnValueChanged() { return onValueChanged_; }

    Label* CaptionText() const { return caption_.Get(); }
    void SetCaptionText(Label* label);
    Image* CaptionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* image);
    // Shows the selected option in the caption again.
    void RefreshShownValue();

    // The look of the list.
    float ItemHeight() const { return itemHeight_; }
    void SetItemHeight(float height) { itemHeight_ = height > 1 ? height : 1; }
    int MaxVisibleItems() const { return maxVisible_; }
    void SetMaxVisibleItems(int count) { maxVisible_ = count > 1 ? count : 1; }
    Color ListColor() const { return listColor_; }
    void SetListColor(Color color) { listColor_ = color; }
    Color ItemTextColor() const { return itemTextColor_; }
    void SetItemTextColor(Color color) { itemTextColor_ = color; }
    const std::string& ItemTemplate() const { return itemTemplate_; }
    void SetItemTemplate(std::string path) { itemTemplate_ = std::move(path); }

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.IsAlive(); }
    // The list's object while it is shown.
    GameObject* ListObject() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void Choose(int index);
    GameObject* BuildItem(Transform* parent, int index);

    std::vector<DropdownOption> options_;
    int value_ = 0;
    Ref<Label> caption_;
    Ref<Image> captionImage_;
    float itemHeight_ = 40;
    int maxVisible_ = 6;
    Color listColor_{0.16f, 0.17f, 0.2f, 1};
    Color itemTextColor_{1, 1, 1, 1};
    std::string itemTemplate_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    Event<int> onValueChanged_;
};

} // namespace Engine
