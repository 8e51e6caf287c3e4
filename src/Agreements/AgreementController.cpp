// The agreement dialog: its template, the text split into labels, the lit accept button, and
// acceptance into the save file.
#include "src/Agreements/AgreementController.h"

#include "src/Common/Util/DatetimeUtil.h"
#include "src/Format/CultureInfo.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Quenta/ResourceManager/ObjectTemplate.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Translation/LanguageManager.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIFactory.h"

#include <algorithm>

namespace Agreements {

namespace {

using Translation::Lang;

// Turns an agreement's data into a running dialog and its outcome. Show makes sure the template is
// registered, loads it through ResManager, fills an inactive copy with Initialize and then
// activates it. From there Update calls Refresh, which turns the scroll bar's position into
// cache_, the flag that Accept tests before it writes anything. Accept ends by playing the state
// whose timed event destroys the dialog. BuildDialog has to set the component's pointers, since
// Initialize and Accept use them without a null check.
Engine::RectTransform* Place(Engine::Component* c, Engine::Vector2 position, Engine::Vector2 size) {
    auto* rect = c->GetGameObject()->GetRectTransform();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// A text label of the body, styled like the dialog's own Content label.
Engine::Label* BodyLabel(Engine::Transform* parent, const std::string& text) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, text, 30);
    label->GetGameObject()->SetName("Content");
    label->SetAlignment(Engine::TextAnchor::UpperLeft);
    label->SetWrapping(true);
    label->SetColor({0.86f, 0.88f, 0.92f, 1});
    return label;
}

// Builds the object tree once for the template and wires the component to its parts. Texts that
// depend on the agreement stay empty here and are set by Initialize.
void BuildDialog(Engine::GameObject& root) {
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(25000);
    auto* scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(0.5f);
    root.AddComponent<Engine::GraphicRaycaster>();
    auto* group = root.AddComponent<Engine::CanvasGroup>();
    auto* dialog = root.AddComponent<AgreementController>();

    auto* dim = Engine::GameObject::CreateUI("Dim", root.GetTransform());
    auto* dimRect = dim->GetRectTransform();
    // Anchors at opposite corners with a zero size delta stretch the backdrop over the whole
    // canvas, whatever its resolution.
    dimRect->SetAnchorMin({0, 0});
    dimRect->SetAnchorMax({1, 1});
    dimRect->SetSizeDelta({0, 0});
    dim->AddComponent<Engine::Image>()->SetColor({0.02f, 0.03f, 0.06f, 0.92f});

    Engine::Image* panel = Engine::UIFactory::CreatePanel(root.GetTransform(), {0.11f, 0.12f, 0.15f, 1});
    panel->GetGameObject()->SetName("Panel");
    Place(panel, {0, 0}, {1500, 960});
    Engine::Transform* p = panel->GetTransform();

    dialog->Title = Engine::UIFactory::CreateLabel(p, "", 46);
    dialog->Title->GetGameObject()->SetName("Title");
    dialog->Title->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Place(dialog->Title, {0, 420}, {1400, 70});
    dialog->UpdateTime = Engine::UIFactory::CreateLabel(p, "", 26);
    dialog->UpdateTime->GetGameObject()->SetName("UpdateTime");
    dialog->UpdateTime->SetAlignment(Engine::TextAnchor::MiddleCenter);
    dialog->UpdateTime->SetColor({0.6f, 0.65f, 0.72f, 1});
    Place(dialog->UpdateTime, {0, 365}, {1400, 40});

    Engine::ScrollRect* scroll = Engine::UIFactory::CreateScrollView(p);
    Place(scroll, {0, -10}, {1400, 680});
    auto* rows = scroll->Content()->GetGameObject()->GetComponent<Engine::VerticalLayoutGroup>();
    // Each label is as tall as its wrapped text.
    rows->SetChildControlHeight(true);
    rows->SetSpacing(0);
    rows->SetPadding({16, 16, 12, 12});
    // Initialize adds its extra body labels under this label's parent, so it has to sit directly
    // in the scroll view's content for the layout group to stack them together.
    dialog->Content = BodyLabel(scroll->Content()->GetGameObject()->GetTransform(), "");
    dialog->Slider = scroll->VerticalScrollbar();

    Engine::Button* deny = Engine::UIFactory::CreateButton(p, Lang::Get("Agreement.Deny"));
    deny->GetGameObject()->SetName("Deny");
    Place(deny, {-260, -410}, {400, 84});
    Engine::Button* accept = Engine::UIFactory::CreateButton(p, "");
    accept->GetGameObject()->SetName("Accept");
    Place(accept, {260, -410}, {400, 84});
    // The button's own background image, which Refresh tints; it starts in the dim colour to match
    // the waiting text set below.
    dialog->AcBtn = accept->GetGameObject()->GetComponent<Engine::Image>();
    dialog->AcBtn->SetColor({1, 1, 1, 0.5f});
    dialog->AcBtnText = accept->GetGameObject()
                            ->GetTransform()
                            ->Find("Label")
                            ->GetGameObject()
                            ->GetComponent<Engine::Label>();
    dialog->AcBtnText->SetText(Lang::Get("Agreement.Wait"));
    // Dark on the button, which is white when lit and half-transparent white while dim.
    dialog->AcBtnText->SetColor({0.08f, 0.09f, 0.12f, 1});

    // The click handlers hold a Ref and look it up at each click, so a click arriving after the
    // dialog is destroyed does nothing.
    Engine::Ref<AgreementController> self = dialog;
    accept->OnClick().Subscribe([self] {
        if (auto* d = self.Get())
            d->Accept();
    });
    deny->OnClick().Subscribe([self] {
        if (auto* d = self.Get())
            d->Deny();
    });

    // Shown at once; after acceptance the dialog fades out, stops catching taps, and goes away.
    auto* animator = root.AddComponent<Engine::Animator>();
    Engine::Ref<Engine::CanvasGroup> fade = group;
    // A zero-length clip with a single key: the default state just holds alpha at 1.
    auto shown = std::make_shared<Engine::AnimationClip>(0.0f);
    shown->AddTrack<float>(
        [fade](float alpha) {
            if (auto* g = fade.Get())
                g->SetAlpha(alpha);
        },
        {{0, 1}});
    animator->AddState("Shown", shown);
    animator->SetDefaultState("Shown");
    auto close = std::make_shared<Engine::AnimationClip>(0.3f);
    close->AddTrack<float>(
        [fade](float alpha) {
            if (auto* g = fade.Get()) {
                g->SetAlpha(alpha);
                // Set with each sample of the fade, so taps pass through the dialog as soon as the
                // fade starts rather than when it ends.
                g->SetBlocksRaycasts(false);
            }
        },
        {{0, 1}, {0.3f, 0}});
    Engine::Ref<Engine::GameObject> rootRef = &root;
    // The event time equals the clip's length and its last key, so the object goes once alpha has
    // reached 0. Changing the fade's duration means changing all three.
    animator->AddState(AgreementController::AcceptState, close).AddEvent(0.3f, [rootRef] {
        if (auto* go = rootRef.Get())
            Engine::Object::Destroy(go);
    });
    dialog->Animator = animator;
}

// The local short date of the current culture.
std::string LocalShortDate(const Common::Util::DateTimeOffset& time) {
    // The offset is looked up for the moment itself, not for today, so daylight saving is right
    // for old dates. The day can differ from the one in the agreement table: midnight of 17 March
    // at +8 hours is 16:00 on 16 March in UTC, and a player on UTC sees the 16th.
    const auto utc = time.UtcDateTime();
    const Common::Util::DateTime local{
        Common::Util::ClockTime{utc.time_since_epoch() + Common::Util::LocalZone::OffsetAt(utc)},
        Common::Util::DateTimeKind::Local};
    return Format::CultureInfo::Current().FormatDate(local, "d");
}

// A label's text: the gathered lines without the last line break, which would only add an empty
// line below them.
std::string Shown(std::string buffer) {
    if (!buffer.empty() && buffer.back() == '\n')
        buffer.pop_back();
    return buffer;
}

// Splits at either line break character and drops empty pieces, so "\r\n" needs no special case.
// For "A\r\n\nB" the pieces are "A", two empty ones and "B", giving two lines. A line of spaces
// counts as non-empty and is kept.
std::vector<std::string> NonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further break, npos is cut down to the text's size; start then becomes size +
        // 1 and ends the loop.
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

void AgreementController::RegisterTemplate() {
    if (!Engine::Templates::Exists(TemplatePath))
        Engine::Templates::Register(TemplatePath, BuildDialog, true);
}

// The caller gets a pointer to an object that destroys itself after acceptance, so it must not be
// kept beyond the callback without a Ref.
AgreementController* AgreementController::Show(const AgreementData& data, std::function<void()> callback) {
    RegisterTemplate();
    const std::string uri = std::string("resources:///") + TemplatePath;
    const auto dialogTemplate = Quenta::ResManager::Instance().Load<Quenta::ObjectTemplate>(
        uri, Quenta::ResUsage::Temp(0), Quenta::ResManager::DEFAULT_RES_TIME_OUT);
    if (!dialogTemplate)
        throw std::runtime_error("No template at '" + uri + "'");
    // The copy stays inactive until it is filled, so the player does not see a dialog with empty
    // texts.
    Engine::GameObject* copy = dialogTemplate->InstantiateInactive();
    auto* dialog = copy->GetComponent<AgreementController>();
    try {
        dialog->Initialize(data, std::move(callback));
    } catch (...) {
        // A failed fill, such as an unreadable agreement text, must not leave the inactive copy
        // behind; the caller still receives the exception.
        Engine::Object::Destroy(copy);
        throw;
    }
    copy->SetActive(true);
    return dialog;
}

// The text is read before the other overload starts, so if reading throws, no member has been
// changed.
void AgreementController::Initialize(const AgreementData& data, std::function<void()> callback) {
    Initialize(data, data.Text(), std::move(callback));
}

// Expects a fresh copy of the template: body labels are added to the scroll content, and those of
// an earlier call would remain.
void AgreementController::Initialize(const AgreementData& data, const std::string& text,
                                     std::function<void()> callback) {
    // A copy, because Accept needs the data long after the caller's reference may have ended.
    binding_ = data;
    Callback = std::move(callback);
    const std::vector<std::string> lines = NonEmptyLines(text);
    Title->SetText(lines.empty() ? std::string() : lines.front());
    Engine::Transform* parent = Content->GetTransform()->Parent();
    std::string buffer;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        buffer += lines[i];
        buffer += '\n';
        if (static_cast<int>(i) > LINE_LIMIT) {
            BodyLabel(parent, Shown(buffer))->GetGameObject()->SetActive(true);
            buffer.clear();
        }
    }
    Content->SetText(Shown(buffer));
    // Content existed before the extra labels but holds what was left after them, so it has to
    // move below them.
    Content->GetTransform()->SetAsLastSibling();
    UpdateTime->SetText(Lang::Get("Agreement.UpdateTime", "0", LocalShortDate(data.UpdateTime)));
    // The new labels change the content's height; laying it out now lets the scroll position below
    // apply to the final size.
    if (auto* rect = parent->GetGameObject()->GetRectTransform())
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    Slider->SetValue(1);
}

void AgreementController::Refresh() {
    if (!Slider)
        return;
    // A small tolerance, since a dragged or settling scroll bar may stop just short of exactly 0.
    const bool atEnd = Slider->Value() < 0.001f;
    // Colour and text are touched only when the state flips. The flag follows the bar both ways,
    // so scrolling back up dims the button again.
    if (atEnd == cache_)
        return;
    cache_ = atEnd;
    AcBtn->SetColor({1, 1, 1, atEnd ? 1.0f : 0.5f});
    AcBtnText->SetText(Lang::Get(atEnd ? "Agreement.Accept" : "Agreement.Wait"));
}

void AgreementController::Accept() {
    if (!cache_)
        return;
    // Without a save file nothing could be recorded, so the dialog stays open and the callback
    // does not run.
    const auto save = PlayerFile::PlayerFile::Instance();
    if (!save) {
        Engine::Log::Error("Agreement '{}' cannot be recorded: no save file is loaded", binding_.ID);
        return;
    }
    // One record per agreement ID: accepting a newer version overwrites the earlier record instead
    // of adding a second.
    auto record = std::find_if(save->Agreements.begin(), save->Agreements.end(),
                               [&](const Model::AgreementRecord& r) { return r.ID == binding_.ID; });
    if (record == save->Agreements.end()) {
        save->Agreements.push_back({});
        // push_back may move the vector's storage and invalidate the iterator, so it is taken anew
        // from the end.
        record = std::prev(save->Agreements.end());
        record->ID = binding_.ID;
    }
    record->AcceptTime = Common::Util::DatetimeUtil::ToISO8601(Common::Util::DateTime::Now());
    record->AgreementUpdateTime = Common::Util::DatetimeUtil::ToISO8601(binding_.UpdateTime);
    // This number, not the dates, decides later whether the agreement has to be shown again.
    record->AgreementVersion = binding_.VersionCode;
    PlayerFile::PlayerFile::Save();
    // The record is saved before the fade starts and before the callback, so a callback that
    // checks the agreements again already finds this one accepted. The dialog still exists,
    // fading, while the callback runs.
    Animator->Play(AcceptState, 0, 0);
    if (Callback)
        Callback();
}

void AgreementController::Deny() {
    Engine::Application::Quit(0);
}

} // namespace Agreements
