// Dropdowns: options, the caption and the list shown for choosing.
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIResources.h"

#include <algorithm>

namespace Engine {

namespace {

// Lists sort this far above the canvas of their dropdown; the blocker one below that.
constexpr int ListSortingOffset = 30000;
// Free space on each side of the rows, in canvas units; it makes the list 8 units taller than its
// visible rows.
constexpr float ListPadding = 4;

// Ties the object's edges to its parent's. The offsets then move the edges, so an inset is
// positive at the bottom left and negative at the top right.
RectTransform* Stretch(GameObject* go, Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
    RectTransform* rt = go->GetRectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

// On each list item: Escape closes the list.
class ListCancel final : public Behaviour, public ICancelHandler {
public:
    Ref<Dropdown> owner;
    void OnCancel(BaseEventData&) override {
        if (Dropdown* d = owner.Get())
            d->Hide();
    }
};

} // namespace

// The list and the blocker are children of the root canvas, not of this object, so they would
// outlive the dropdown if they were not destroyed here.
Dropdown::~Dropdown() {
    if (GameObject* go = list_.Get())
        Object::Destroy(go);
    if (GameObject* go = blocker_.Get())
        Object::Destroy(go);
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    options_ = std::move(options);
    // Fits the old index to the new options and notifies if it moves: index 5 with 3 options
    // becomes 2. An unchanged index returns early from Set, so the caption needs its own refresh,
    // as the text at that index may be new.
    Set(value_, true);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        options_.push_back({t, nullptr});
    // The first option added to an empty dropdown becomes the shown one, because value_ is already
    // 0.
    RefreshShownValue();
}

void Dropdown::AddOption(DropdownOption option) {
    options_.push_back(std::move(option));
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Written directly, so OnValueChanged does not fire here.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
    const int count = static_cast<int>(options_.size());
    // The empty case is split off because std::clamp is undefined when its upper bound, here -1,
    // is below the lower one.
    value = count == 0 ? 0 : std::clamp(value, 0, count - 1);
    if (value == value_)
        return;
    value_ = value;
    // The caption is updated before listeners run, so they see it in step with the new value.
    RefreshShownValue();
    if (notify)
        onValueChanged_.Invoke(value_);
}

void Dropdown::SetCaptionText(Label* label) {
    caption_ = label;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    captionImage_ = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const DropdownOption* option = value_ >= 0 && value_ < static_cast<int>(options_.size())
                                       ? &options_[static_cast<std::size_t>(value_)]
                                       : nullptr;
    if (Label* caption = caption_.Get())
        caption->SetText(option ? option->text : std::string());
    if (Image* image = captionImage_.Get()) {
        image->SetSprite(option ? option->image : nullptr);
        // Disabled for an option without a sprite, and enabled again by the next option that has
        // one.
        image->SetEnabled(option && option->image);
    }
}

// Makes one row from the template or in code, then places and wires it the same way in both cases.
// The index must be valid for options_. A template without a toggle yields a row that cannot be
// chosen.
GameObject* Dropdown::BuildItem(Transform* parent, int index) {
    const DropdownOption& option = options_[static_cast<std::size_t>(index)];
    GameObject* item = nullptr;
    Toggle* toggle = nullptr;
    if (!itemTemplate_.empty() && Templates::Exists(itemTemplate_)) {
        item = Templates::Instantiate(itemTemplate_, parent);
        toggle = item->GetComponentInChildren<Toggle>();
        if (Label* label = item->GetComponentInChildren<Label>())
            label->SetText(option.text);
    } else {
        item = GameObject::CreateUI("Item " + std::to_string(index) + ": " + option.text, parent);
        auto* background = item->AddComponent<Image>();
        background->SetColor({1, 1, 1, 1});
        toggle = item->AddComponent<Toggle>();
        toggle->SetTargetGraphic(background);
        ColorBlock colors;
        // Transparent at rest, so the list's background shows through; the other states differ
        // only in how much white they add.
        colors.normal = {1, 1, 1, 0};
        colors.highlighted = {1, 1, 1, 0.15f};
        colors.pressed = {1, 1, 1, 0.25f};
        colors.selected = {1, 1, 1, 0.1f};
        toggle->SetColors(colors);
        GameObject* check = GameObject::CreateUI("Checkmark", item->GetTransform());
        RectTransform* crt = check->GetRectTransform();
        crt->SetAnchorMin({0, 0.5f});
        crt->SetAnchorMax({0, 0.5f});
        crt->SetSizeDelta({itemHeight_ * 0.5f, itemHeight_ * 0.5f});
        crt->SetAnchoredPosition({itemHeight_ * 0.4f, 0});
        auto* mark = check->AddComponent<Image>();
        mark->SetSprite(UIResources::CheckmarkSprite());
        mark->SetColor(itemTextColor_);
        // Neither the mark nor the label catches pointer rays, so clicks land on the row's
        // background, which the toggle uses as its target.
        mark->SetRaycastTarget(false);
        toggle->SetCheckmark(mark);
        GameObject* text = GameObject::CreateUI("Label", item->GetTransform());
        Stretch(text, {itemHeight_ * 0.8f, 0}, {-ListPadding * 2, 0});
        auto* label = text->AddComponent<Label>();
        label->SetText(option.text);
        label->SetColor(itemTextColor_);
        // Option text is data, so markup characters in it are shown as written.
        label->SetRichText(false);
        label->SetWrapping(false);
        label->SetOverflow(TextOverflow::Ellipsis);
        label->SetAlignment(TextAnchor::MiddleLeft);
        label->SetRaycastTarget(false);
        if (const Label* caption = caption_.Get())
            label->SetFontSize(caption->FontSize());
        else
            label->SetFontSize(itemHeight_ * 0.55f);
    }
    RectTransform* rt = item->GetRectTransform();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, itemHeight_});
    // Rows hang from the top edge of the content: with a height of 40, index 2 sits at -80.
    rt->SetAnchoredPosition({0, -itemHeight_ * static_cast<float>(index)});
    item->AddComponent<ListCancel>()->owner = this;
    if (toggle) {
        // Set silently and before the subscription below, so building the list does not choose an
        // option.
        toggle->SetIsOnWithoutNotify(index == value_);
        toggle->SetFadeCheckmark(false);
        // The toggle's new state is ignored: a change in either direction chooses the row, so
        // unticking the current option closes the list with the value unchanged.
        toggle->OnValueChanged().Subscribe([this, index](bool) { Choose(index); });
    }
    return item;
}

// Builds the blocker and the list from scratch at each opening, and Hide destroys them. The rows
// are a snapshot, so options or colours changed while the list is open appear at the next opening.
// Nothing happens if it is already open, inactive, not interactable, without options or outside a
// canvas.
void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable() || options_.empty())
        return;
    const Canvas* canvas = UIDetail::FindCanvas(GetGameObject());
    if (!canvas)
        return;
    const Canvas* root = canvas->RootCanvas();
    Transform* rootTransform = root->GetTransform();
    const RectTransform* rootRect = root->GetGameObject()->GetRectTransform();
    const RectTransform* mine = GetRectTransform();
    const int baseOrder = canvas->SortingOrder();

    // A full-screen catcher of clicks beside the list.
    GameObject* blocker = GameObject::CreateUI("Blocker", rootTransform);
    Stretch(blocker);
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    blockerCanvas->SetSortingOrder(baseOrder + ListSortingOffset - 1);
    blocker->AddComponent<GraphicRaycaster>();
    // Invisible, but still a graphic, so the raycaster has something to hit.
    blocker->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    auto* closer = blocker->AddComponent<Button>();
    closer->SetTransitionMode(SelectableTransition::None);
    closer->OnClick().Subscribe([this] { Hide(); });
    blocker_ = blocker;

    // The list, below the dropdown (above it when there is no room below), as wide as it.
    const int count = static_cast<int>(options_.size());
    const int shown = std::min(count, maxVisible_);
    GameObject* list = GameObject::CreateUI("Dropdown List", rootTransform);
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(baseOrder + ListSortingOffset);
    list->AddComponent<GraphicRaycaster>();
    auto* background = list->AddComponent<Image>();
    background->SetSprite(UIResources::RoundedRectSprite());
    background->SetType(ImageType::Sliced);
    background->SetColor(listColor_);
    RectTransform* lrt = list->GetRectTransform();
    // The list is a child of the root canvas, so the dropdown's corners are converted to that
    // space, whatever nesting or scaling lies between.
    const Matrix4x4 toRoot = rootTransform->WorldToLocalMatrix();
    const auto corners = mine->GetWorldCorners(); // bottom-left, top-left, top-right, bottom-right
    const Vector3 bottomLeft = toRoot.MultiplyPoint3x4(corners[0]);
    const Vector3 topLeft = toRoot.MultiplyPoint3x4(corners[1]);
    const Vector3 bottomRight = toRoot.MultiplyPoint3x4(corners[3]);
    const float width = bottomRight.x - bottomLeft.x;
    const float height = static_cast<float>(shown) * itemHeight_ + ListPadding * 2;
    // Ten options with 6 visible rows of 40 need 6 * 40 + 8 = 248 units. If the dropdown's bottom
    // is at -300 and the canvas ends at -540, the list would reach -548, so it opens upwards.
    const bool below = bottomLeft.y - height >= rootRect->GetRect().YMin();
    lrt->SetAnchorMin({0.5f, 0.5f});
    lrt->SetAnchorMax({0.5f, 0.5f});
    // The pivot is the corner that touches the dropdown: top left when opening down, bottom left
    // when opening up.
    lrt->SetPivot({0, below ? 1.0f : 0.0f});
    lrt->SetSizeDelta({width, height});
    lrt->SetAnchoredPosition(below ? Vector2{bottomLeft.x, bottomLeft.y} : Vector2{topLeft.x, topLeft.y});

    GameObject* viewport = GameObject::CreateUI("Viewport", list->GetTransform());
    RectTransform* vrt = Stretch(viewport, {ListPadding, ListPadding}, {-ListPadding, -ListPadding});
    viewport->AddComponent<RectMask>();
    GameObject* content = GameObject::CreateUI("Content", viewport->GetTransform());
    RectTransform* crt = content->GetRectTransform();
    crt->SetAnchorMin({0, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({0.5f, 1});
    // Tall enough for every option, not just the visible ones; the excess over the viewport is
    // what can be scrolled.
    crt->SetSizeDelta({0, static_cast<float>(count) * itemHeight_});
    crt->SetAnchoredPosition({0, 0});
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->SetContent(crt);
    scroll->SetViewport(vrt);
    scroll->SetHorizontal(false);
    scroll->SetMovement(MovementType::Clamped);
    scroll->SetScrollSensitivity(itemHeight_);
    list_ = list;

    GameObject* selectedItem = nullptr;
    for (int i = 0; i < count; ++i) {
        GameObject* item = BuildItem(content->GetTransform(), i);
        if (i == value_)
            selectedItem = item;
    }
    // The selected option in view.
    if (value_ >= shown)
        crt->SetAnchoredPosition({0, static_cast<float>(value_ - shown + 1) * itemHeight_});
    if (EventSystem* es = EventSystem::Current(); es && selectedItem && !es->AlreadySelecting())
        es->SetSelectedGameObject(selectedItem);
}

void Dropdown::Hide() {
    // Read before the references are reset, so hiding a list that is not open leaves the selection
    // alone.
    const bool wasShown = list_.IsAlive();
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* go = r->Get()) {
            // Deactivated first, so it disappears at once even if destruction completes later.
            go->SetActive(false);
            Object::Destroy(go);
        }
        r->Reset();
    }
    // Keyboard focus returns from the vanished row to the dropdown, unless the dropdown is itself
    // inactive.
    if (wasShown && IsActiveAndEnabled())
        if (EventSystem* es = EventSystem::Current(); es && !es->AlreadySelecting())
            es->SetSelectedGameObject(GetGameObject());
}

void Dropdown::Choose(int index) {
    // Ignores a toggle change that arrives after Hide has reset list_.
    if (!list_.IsAlive())
        return;
    // Set before hiding, so OnValueChanged listeners run while the list still exists.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    // Touches count as the left button, so a tap opens the list too.
    if (eventData.Button == PointerButton::Left && IsInteractable())
        Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    if (IsInteractable())
        Show();
}

void Dropdown::OnCancel(BaseEventData&) {
    // Handles a cancel sent to the dropdown itself; the rows pass theirs on through ListCancel.
    Hide();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // Deactivating this object would not take the list along, since it hangs from the root canvas,
    // so it is closed explicitly.
    Hide();
    Selectable::OnDisable();
}

} // namespace Engine
