// Message boxes: building from the templates, buttons, remembered answers, results on destruction.
#include "src/UI/MessageBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Toggle.h"
#include "src/GraphicComponents/MsgBoxButton.h"
#include "src/Quenta/Infra/TemplateCopy.h"
#include "src/Quenta/UI/UIMembers.h"
#include "src/Tweska/DSL/DSL.h"
#include "src/UI/FontControl/FontReplacer.h"
#include "src/UI/Templates/UITemplates.h"
#include "src/UI/TextHooks.h"

#include <algorithm>
#include <stdexcept>

namespace UI {

namespace {
// Builds message boxes from templates, keeps the newest usable one in control of the keyboard
// selection and reports the answer when the box is destroyed. Build makes an inactive copy; the
// Show functions add texts, callbacks, buttons and navigation, and only then activate it. A button
// or the cancel key leads to Close, which stores the choice and fades the box out; OnDestroy then
// runs the callback. BoxState is shared by all boxes: the next sorting order, the remembered
// answers and the list of open boxes.
struct BoxState {
    std::int32_t uiOrder = MessageBox::FirstSortingOrder;
    std::map<std::string, std::int32_t> ignoredChoices;
    // Every box shown and not yet destroyed, oldest first.
    std::vector<Engine::Ref<MessageBox>> open;
};
BoxState& State() {
    static BoxState state;
    return state;
}
const std::vector<std::string>& YesNo() {
    static const std::vector<std::string> keys{"General.Confirm", "General.Cancel"};
    return keys;
}

// Escape on a selected control of the box cancels the box.
class CancelKey final : public Engine::Behaviour, public Engine::ICancelHandler {
public:
    // Holds the box by Ref, so a cancel event that comes after the box is gone is left unused for
    // others.
    explicit CancelKey(MessageBox* box) : box_(box) {}
    void OnCancel(Engine::BaseEventData& eventData) override {
        if (MessageBox* box = box_.Get()) {
            eventData.Use();
            box->Cancel();
        }
    }

private:
    Engine::Ref<MessageBox> box_;
};

// Makes a click close the box with this button's index, and lets the cancel key work while the
// button is selected. The click handler checks the box first and uses data only while the box
// lives.
void WireButton(MessageBox* box, Engine::Button* button, GraphicComponents::MsgBoxButton* data) {
    Engine::Ref<MessageBox> ref = box;
    button->OnClick().Subscribe([ref, data] {
        if (MessageBox* live = ref.Get())
            live->Close(data);
    });
    // The cancel event goes to the selected control, so each button needs a handler of its own;
    // the check keeps a button from getting two.
    if (!button->GetComponent<CancelKey>())
        button->GetGameObject()->AddComponent<CancelKey>(box);
}

// Names all four neighbours. A null one means that the direction leads nowhere, so the arrow keys
// can't move the selection to controls behind the box.
Engine::Navigation ExplicitNavigation(Engine::Selectable* left, Engine::Selectable* right, Engine::Selectable* up,
                                      Engine::Selectable* down) {
    Engine::Navigation navigation;
    navigation.mode = Engine::NavigationMode::Explicit;
    navigation.selectOnLeft = left;
    navigation.selectOnRight = right;
    navigation.selectOnUp = up;
    navigation.selectOnDown = down;
    return navigation;
}
} // namespace

std::int32_t MessageBox::UIOrder() {
    return State().uiOrder;
}
const std::map<std::string, std::int32_t>& MessageBox::IgnoredChoices() {
    return State().ignoredChoices;
}
void MessageBox::ForgetIgnoredChoices() {
    State().ignoredChoices.clear();
}

void MessageBox::Awake() {
    if (IgnoreTipText)
        IgnoreTipText->SetText(TextHooks::Get("general.tip.ignore"));
}

void MessageBox::OnEnable() {
    auto& open = State().open;
    // Drops dead references first, then adds this box unless it is listed already. A box that is
    // disabled and enabled again thus keeps its place in the order and isn't entered twice.
    std::erase_if(open, [](const Engine::Ref<MessageBox>& box) { return !box.IsAlive(); });
    if (std::none_of(open.begin(), open.end(), [this](const Engine::Ref<MessageBox>& box) { return box.Get() == this; }))
        open.emplace_back(this);
}

void MessageBox::Update() { HoldSelection(); }

// Walks from the newest box to the oldest. A box that is fading out is skipped because closed_ is
// already set, so the box below gets the keys back at once and not only when the fade ends.
MessageBox* MessageBox::Topmost() {
    const auto& open = State().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        MessageBox* box = it->Get();
        if (box && !box->closed_ && !box->IsDestroyPending() && box->IsActiveAndEnabled())
            return box;
    }
    return nullptr;
}

// The order of the calls matters: it gives the left-to-right navigation, the button HoldSelection
// tries first, and the last button, which Cancel takes.
void MessageBox::AddButton(GraphicComponents::MsgBoxButton* button) {
    if (button)
        buttons_.emplace_back(button);
}

// Must run after all buttons are added and the toggle is switched on. With three buttons and an
// active toggle, button 1 gets button 0 on its left, button 2 on its right and the toggle above;
// down from the toggle leads to button 0.
void MessageBox::LinkNavigation() {
    std::vector<Engine::Selectable*> row;
    for (const auto& ref : buttons_)
        if (GraphicComponents::MsgBoxButton* data = ref.Get())
            if (auto* button = data->GetComponent<Engine::Button>())
                row.push_back(button);
    // ActiveSelf looks at the toggle's own switch, which counts here because the box around it is
    // still inactive.
    Engine::Selectable* toggle =
        IgnoreToggle && IgnoreToggle->GetGameObject()->ActiveSelf() ? IgnoreToggle : nullptr;
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i]->SetNavigation(ExplicitNavigation(i > 0 ? row[i - 1] : nullptr,
                                                 i + 1 < row.size() ? row[i + 1] : nullptr, toggle, nullptr));
    if (toggle) {
        toggle->SetNavigation(ExplicitNavigation(nullptr, nullptr, nullptr, row.empty() ? nullptr : row.front()));
        if (!toggle->GetComponent<CancelKey>())
            toggle->GetGameObject()->AddComponent<CancelKey>(this);
    }
}

// Brings the selection back when it is empty, inactive or outside this box. Update calls it every
// frame, so a click elsewhere or a control behind the box can't keep the keys for long.
void MessageBox::HoldSelection() {
    if (closed_ || Topmost() != this)
        return;
    Engine::EventSystem* events = Engine::EventSystem::Current();
    // The event system is in the middle of changing the selection, so this waits for a later
    // frame.
    if (!events || events->AlreadySelecting())
        return;
    Engine::GameObject* selected = events->CurrentSelectedGameObject();
    // Any active control inside the box may keep the selection, the ignore toggle too, not just
    // the buttons.
    if (selected && selected->ActiveInHierarchy() && selected->GetTransform()->IsChildOf(GetTransform()))
        return;
    for (const auto& ref : buttons_) {
        GraphicComponents::MsgBoxButton* data = ref.Get();
        if (data && data->GetGameObject()->ActiveInHierarchy()) {
            events->SetSelectedGameObject(data->GetGameObject());
            return;
        }
    }
}

// Acts as a press on the last button: in a yes/no box that is "General.Cancel", index 1. As it
// goes through Close, the answer is remembered too if the toggle is on. In a box with one button
// it simply presses that one.
void MessageBox::Cancel() {
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if (GraphicComponents::MsgBoxButton* data = it->Get()) {
            Close(data);
            return;
        }
}

// Returns a box that is still inactive, so the callers can finish it before its first frame. Its
// first button is wired and added here, which makes it the first in the row; callers only set its
// title.
MessageBox* MessageBox::Build(const char* templatePath, const std::string& title,
                              const std::string& content) {
    RegisterUITemplates();
    Engine::GameObject* copy = Quenta::InstantiateInactive(templatePath);
    FontReplacer::ReplaceFontsInChild(copy->GetTransform());
    auto* box = copy->GetComponent<MessageBox>();
    box->Title->SetText(title);
    box->Content->SetText(content);
    // Each box is sorted above the one built before it: the first gets FirstSortingOrder, a second
    // one opened over it gets one more.
    if (auto* canvas = copy->GetComponent<Engine::Canvas>())
        canvas->SetSortingOrder(State().uiOrder);
    ++State().uiOrder;
    // Marks that this box raised uiOrder, so that OnDestroy lowers it exactly once.
    box->counted_ = true;
    if (auto* button = box->FirstButton ? box->FirstButton->GetComponent<Engine::Button>() : nullptr)
        WireButton(box, button, box->FirstButton);
    box->AddButton(box->FirstButton);
    return box;
}

void MessageBox::Show(const std::string& title, const std::string& content, std::function<void()> callback,
                      const std::string& confirmBtnKey) {
    MessageBox* box = Build(BoxTemplate, title, content);
    box->callback_ = std::move(callback);
    box->ButtonTitle->SetText(TextHooks::Get(confirmBtnKey));
    box->LinkNavigation();
    // The layout is computed from the new text before the box becomes visible.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box->Content->GetRectTransform());
    box->GetGameObject()->SetActive(true);
    // The buttons are active only now: the keys go to the new box from the next frame's input on.
    box->HoldSelection();
}

void MessageBox::ShowMonospaced(const std::string& title, const std::string& content,
                                std::function<void()> callback, const std::string& confirmBtnKey) {
    MessageBox* box = Build(MonospacedBoxTemplate, title, content);
    box->callback_ = std::move(callback);
    box->ButtonTitle->SetText(TextHooks::Get(confirmBtnKey));
    box->LinkNavigation();
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box->Content->GetRectTransform());
    box->GetGameObject()->SetActive(true);
    // The buttons are active only now: the keys go to the new box from the next frame's input on.
    box->HoldSelection();
}

Engine::Task<> MessageBox::ShowAsync(const std::string& title, const std::string& content,
                                     const std::string& confirmBtnKey) {
    // The callback runs from OnDestroy, so the task completes once the box has faded out and been
    // destroyed, not at the click.
    Engine::TaskCompletionSource<> source;
    Show(
        title, content, [source]() mutable { source.TrySetResult(); }, confirmBtnKey);
    return source.Task();
}

void MessageBox::ShowYesNo(const std::string& title, const std::string& content,
                           std::function<void(std::int32_t)> callback) {
    Show(title, content, std::move(callback), std::nullopt, YesNo());
}

Engine::Task<bool> MessageBox::ShowYesNoAsync(const std::string& title, const std::string& content) {
    Engine::TaskCompletionSource<bool> source;
    // Only index 0, the "General.Confirm" button, gives true; "General.Cancel" is index 1 and
    // gives false.
    ShowYesNo(title, content, [source](std::int32_t choice) mutable { source.TrySetResult(choice == 0); });
    return source.Task();
}

void MessageBox::Show(const std::string& title, const std::string& content,
                      std::function<void(std::int32_t)> callback, std::optional<IgnoreInfo> ignoreInfo,
                      const std::vector<std::string>& buttonKeys) {
    // Checked before the remembered answers, so an empty list throws even if an answer is stored
    // for the key.
    if (buttonKeys.empty())
        throw std::invalid_argument("消息框的按钮个数不应该少于1个");
    if (ignoreInfo) {
        // With a remembered answer no box is built, and the callback runs at once, before Show
        // returns. Callers must be ready for it to come either now or much later.
        if (auto it = State().ignoredChoices.find(ignoreInfo->Key); it != State().ignoredChoices.end()) {
            if (callback)
                callback(it->second);
            return;
        }
    }
    MessageBox* box = Build(BoxTemplate, title, content);
    box->choiceCallback_ = std::move(callback);
    box->ButtonTitle->SetText(TextHooks::Get(buttonKeys[0]));
    // Starts at 1 because button 0 is the template's own FirstButton from Build. For three keys
    // this makes two copies, with ButtonIndex 1 and 2.
    for (std::size_t i = 1; i < buttonKeys.size(); ++i) {
        Engine::GameObject* copy =
            Engine::Templates::Instantiate(box->ButtonTemplate, box->ButtonRow->GetTransform());
        copy->SetActive(true);
        auto* data = copy->GetComponent<GraphicComponents::MsgBoxButton>();
        data->ButtonIndex = static_cast<int>(i);
        data->Title->SetText(TextHooks::Get(buttonKeys[i]));
        WireButton(box, copy->GetComponent<Engine::Button>(), data);
        box->AddButton(data);
    }
    // Has to come before LinkNavigation, which links the toggle only if it is active. The toggle
    // is used here without a null check, so a template shown with an IgnoreInfo must have one.
    if (ignoreInfo) {
        box->ignoreInfo_ = std::move(ignoreInfo);
        box->IgnoreToggle->GetGameObject()->SetActive(true);
    }
    box->LinkNavigation();
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box->Content->GetRectTransform());
    box->GetGameObject()->SetActive(true);
    // The buttons are active only now: the keys go to the new box from the next frame's input on.
    box->HoldSelection();
}

Engine::Task<std::int32_t> MessageBox::ShowAsync(const std::string& title, const std::string& content,
                                                 const std::vector<std::string>& buttonKeys) {
    Engine::TaskCompletionSource<std::int32_t> source;
    Show(
        title, content, [source](std::int32_t choice) mutable { source.TrySetResult(choice); }, std::nullopt,
        buttonKeys);
    return source.Task();
}

// The first press wins: closed_ turns away more clicks and cancel keys during the fade. The
// callback doesn't run here but in OnDestroy.
void MessageBox::Close(GraphicComponents::MsgBoxButton* button) {
    if (closed_)
        return;
    closed_ = true;
    const std::int32_t index = button->ButtonIndex;
    // The answer is remembered if the toggle is on and DefaultOption allows it: -1 allows every
    // button, another value only that index. With DefaultOption 0, pressing button 1 still reports
    // 1 but stores nothing, so the box appears again next time.
    if (ignoreInfo_ && IgnoreToggle && IgnoreToggle->IsOn() &&
        (ignoreInfo_->DefaultOption == -1 || ignoreInfo_->DefaultOption == index))
        State().ignoredChoices[ignoreInfo_->Key] = index;
    choice_ = index;
    PlayQuit();
}

void MessageBox::PlayQuit() {
    auto* group = GetComponent<Engine::CanvasGroup>();
    // Without a CanvasGroup there is nothing to fade, so the box goes at once.
    if (!group) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    Engine::Ref<MessageBox> self = this;
    (0.25f / Tweska::DSL::VQuad(group, Quenta::Members::CanvasGroupAlpha, 1.0f, 0.0f))
        .BindLifeCycle(GetGameObject())
        .Play(
            [self] {
                // The box can be destroyed by other means during the quarter second, so it is
                // looked up again.
                if (MessageBox* box = self.Get())
                    Engine::Object::Destroy(box->GetGameObject());
            },
            true);
}

// The one place where results are reported, so a caller gets its answer even if the box is
// destroyed without a press, such as with its scene; a choice callback then receives Cancelled.
void MessageBox::OnDestroy() {
    std::erase_if(State().open, [this](const Engine::Ref<MessageBox>& box) { return !box.IsAlive() || box.Get() == this; });
    // The order is given back before the callbacks run, so a box opened from one of them takes the
    // freed place.
    if (counted_) {
        counted_ = false;
        --State().uiOrder;
    }
    // Moved into a local first, so the member can't be run a second time.
    if (auto callback = std::move(callback_))
        callback();
    if (auto choiceCallback = std::move(choiceCallback_))
        choiceCallback(closed_ ? choice_ : Cancelled);
}

MessageBoxBuilder::Context& MessageBoxBuilder::Context::SetTitle(std::string title) {
    Title = std::move(title);
    return *this;
}
MessageBoxBuilder::Context& MessageBoxBuilder::Context::SetButtonKey(std::string key) {
    // Replaces the whole list: the box gets this one button, even after WithYesNo.
    ButtonKeys = std::vector<std::string>{std::move(key)};
    return *this;
}
MessageBoxBuilder::Context& MessageBoxBuilder::Context::WithYesNo() {
    ButtonKeys = YesNo();
    return *this;
}
MessageBoxBuilder::Context& MessageBoxBuilder::Context::SetIgnore(std::string key,
                                                                  std::int32_t defaultOption) {
    // Under this key the pressed button's index is stored for later boxes; defaultOption limits
    // which index may be stored, as in Close.
    IgnoreInfo = MessageBox::IgnoreInfo{std::move(key), defaultOption};
    return *this;
}
void MessageBoxBuilder::Context::Show(std::function<void(std::int32_t)> callback) {
    Callback = std::move(callback);
    // Without button keys an empty list is passed, which MessageBox::Show answers with
    // std::invalid_argument; SetButtonKey or WithYesNo sets them.
    MessageBox::Show(Title, Content, Callback, IgnoreInfo, ButtonKeys.value_or(std::vector<std::string>{}));
}
Engine::Task<std::int32_t> MessageBoxBuilder::Context::ShowAsync() {
    Engine::TaskCompletionSource<std::int32_t> source;
    // If an answer is remembered for the key, the callback runs inside this call and the returned
    // task is already complete.
    MessageBox::Show(
        Title, Content, [source](std::int32_t choice) mutable { source.TrySetResult(choice); }, IgnoreInfo,
        ButtonKeys.value_or(std::vector<std::string>{}));
    return source.Task();
}

MessageBoxBuilder::Context MessageBoxBuilder::Create(std::string title, std::string content) {
    Context context;
    context.Title = std::move(title);
    context.Content = std::move(content);
    return context;
}
MessageBoxBuilder::Context MessageBoxBuilder::Create(std::string content) {
    return Create(TextHooks::Get("nouns.general.info"), std::move(content));
}

} // namespace UI
