// The shared UI's templates, built with the engine's UI toolkit on a 1920 × 1080 reference canvas.
#include "src/UI/Templates/UITemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIResources.h"
#include "src/GraphicComponents/MsgBoxButton.h"
#include "src/UI/DescriptionBox.h"
#include "src/UI/ErrorPopup.h"
#include "src/UI/LoadingView.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Popup/BubbleUI.h"

namespace UI {

namespace {

using Engine::Color;
using Engine::Vector2;

// Builds the shared dialogs in code. For each screen a builder puts a canvas, the graphics and the
// behaviour component on a root object, then stores the children it made in that component's
// public fields, which is how the behaviour finds them later. RegisterUITemplates files the
// builders under their template paths. BuildBox instantiates "FullDialog/Button" while it runs, so
// the button template has to be registered before a box is built. Click handlers reach their
// component through an Engine::Ref that they test on each click.
const Color PanelColor{0.11f, 0.12f, 0.15f, 0.98f};
const Color Accent{0.33f, 0.62f, 0.96f, 1};
const Color Secondary{0.24f, 0.26f, 0.31f, 1};
const Color Body{0.86f, 0.88f, 0.92f, 1};

// A full-screen overlay canvas on root.
void OverlayCanvas(Engine::GameObject& root) {
    root.AddComponent<Engine::Canvas>()->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
    auto* scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    // Halfway between following the width and following the height, so a screen that isn't 16:9 is
    // scaled by both.
    scaler->SetMatchWidthOrHeight(0.5f);
    root.AddComponent<Engine::GraphicRaycaster>();
    root.AddComponent<Engine::CanvasGroup>();
}

// Anchors on the parent's corners with zero offsets make the rect follow the parent's size,
// whatever it becomes.
Engine::RectTransform* Fill(Engine::GameObject* go) {
    Engine::RectTransform* rt = go->GetRectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return rt;
}

// The callers create this before their panel or label; siblings draw in order, so it lies behind
// them.
Engine::Image* Dim(Engine::GameObject& root, float alpha) {
    Engine::GameObject* dim = Engine::GameObject::CreateUI("Dim", root.GetTransform());
    Fill(dim);
    auto* image = dim->AddComponent<Engine::Image>();
    image->SetColor({0, 0, 0, alpha});
    return image;
}

// A width or height of 0 leaves that axis unset for the layout group to decide: the divider's (0,
// 4) fixes a height of 4 while its width comes from the panel.
void Preferred(Engine::GameObject* go, float width, float height) {
    auto* element = go->AddComponent<Engine::LayoutElement>();
    if (width > 0)
        element->SetPreferredWidth(width);
    if (height > 0)
        element->SetPreferredHeight(height);
}

// A message-box button: 260 × 72, its label in MsgBoxButton.
void BuildButton(Engine::GameObject& root) {
    root.GetRectTransform()->SetSizeDelta({260, 72});
    auto* image = root.AddComponent<Engine::Image>();
    image->SetSprite(Engine::UIResources::RoundedRectSprite());
    image->SetType(Engine::ImageType::Sliced);
    image->SetColor(Secondary);
    auto* button = root.AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    // The selected button (Enter presses it) and the one under the pointer show at full colour,
    // the others dimmed, so the keyboard's choice can be seen.
    Engine::ColorBlock colors;
    // A state colour of 1 leaves the image's own colour as it is, so one block serves both the
    // Secondary buttons and the Accent one.
    colors.normal = {0.72f, 0.72f, 0.72f, 1};
    colors.highlighted = {1, 1, 1, 1};
    colors.selected = {1, 1, 1, 1};
    colors.pressed = {0.6f, 0.6f, 0.6f, 1};
    button->SetColors(colors);
    Engine::Label* label = Engine::UIFactory::CreateLabel(root.GetTransform(), "", 30);
    Fill(label->GetGameObject());
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor({1, 1, 1, 1});
    auto* data = root.AddComponent<GraphicComponents::MsgBoxButton>();
    // BuildBox reads this field for the box's ButtonTitle, so it has to be set while the template
    // is built.
    data->Title = label;
    // The button row sets its children's sizes from their preferred sizes, so the size delta above
    // isn't enough there and the same 260 × 72 is given again.
    Preferred(&root, 260, 72);
}

// Serves both box templates; the flag changes nothing but the content label. The panel stacks its
// children in the order they are created (title, divider, content, toggle, buttons), so moving one
// of these blocks moves its row on screen.
void BuildBox(Engine::GameObject& root, bool monospaced) {
    OverlayCanvas(root);
    Dim(root, 0.6f);
    auto* box = root.AddComponent<MessageBox>();
    Engine::Image* panel = Engine::UIFactory::CreatePanel(root.GetTransform(), PanelColor);
    panel->GetGameObject()->SetName("Panel");
    panel->GetRectTransform()->SetSizeDelta({1000, 400});
    auto* layout = panel->GetGameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetPadding({56, 56, 44, 44});
    layout->SetSpacing(24);
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(false);
    // The height of 400 is just a start: the fitter replaces it with what the rows need, so the
    // box grows with its text. The width stays 1000, which leaves 1000 - 2 × 56 = 888 for the
    // content to wrap in.
    panel->GetGameObject()->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);

    box->Title = Engine::UIFactory::CreateLabel(panel->GetTransform(), "", 44);
    box->Title->GetGameObject()->SetName("Title");
    box->Title->SetFontStyle(Engine::FontStyle::Bold);
    box->Title->SetColor({1, 1, 1, 1});

    Engine::GameObject* divider = Engine::GameObject::CreateUI("Divider", panel->GetTransform());
    divider->AddComponent<Engine::Image>()->SetColor(Accent);
    Preferred(divider, 0, 4);

    box->Content = Engine::UIFactory::CreateLabel(panel->GetTransform(), "", 30);
    box->Content->GetGameObject()->SetName("Content");
    box->Content->SetWrapping(true);
    box->Content->SetColor(Body);
    box->Content->SetAlignment(Engine::TextAnchor::UpperLeft);
    if (monospaced)
        box->Content->SetMonospace(18);

    Engine::Toggle* toggle = Engine::UIFactory::CreateToggle(panel->GetTransform(), "");
    toggle->GetGameObject()->SetName("IgnoreToggle");
    // Set without notifying, so building the template doesn't count as the player's answer.
    toggle->SetIsOnWithoutNotify(false);
    Preferred(toggle->GetGameObject(), 0, 44);
    // Hidden until a box offers the ignore option; an inactive child takes no room in the layout,
    // so other boxes show no gap.
    toggle->GetGameObject()->SetActive(false);
    box->IgnoreToggle = toggle;
    // Depends on CreateToggle naming its text child "Label"; a change of that name has to be made
    // here as well.
    box->IgnoreTipText =
        toggle->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Engine::Label>();

    Engine::GameObject* row = Engine::GameObject::CreateUI("Buttons", panel->GetTransform());
    auto* rowLayout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    rowLayout->SetSpacing(24);
    // Buttons gather at the right edge at their own width. Two take 2 × 260 + 24 = 544 of the 888
    // units, three take 828, and four would ask for 1112.
    rowLayout->SetChildAlignment(Engine::TextAnchor::MiddleRight);
    rowLayout->SetChildControlWidth(true);
    rowLayout->SetChildControlHeight(true);
    rowLayout->SetChildForceExpandWidth(false);
    rowLayout->SetChildForceExpandHeight(false);
    Preferred(row, 0, 72);
    // Made from the same template that ButtonTemplate names below, so buttons added later match
    // this one in all but colour.
    Engine::GameObject* first = Engine::Templates::Instantiate("FullDialog/Button", row->GetTransform());
    // Replaces the template's Secondary on this instance alone, which marks the first button as
    // the main choice.
    first->GetComponent<Engine::Image>()->SetColor(Accent);
    box->FirstButton = first->GetComponent<GraphicComponents::MsgBoxButton>();
    box->ButtonTitle = box->FirstButton->Title;
    box->ButtonTemplate = "FullDialog/Button";
    box->ButtonRow = row;
}

void BuildBubble(Engine::GameObject& root) {
    OverlayCanvas(root);
    // A toast must not take clicks meant for the screen under it; the group on the root covers
    // everything inside.
    root.GetComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
    auto* bubble = root.AddComponent<BubbleUI>();
    Engine::Image* panel = Engine::UIFactory::CreatePanel(root.GetTransform(), {0.08f, 0.09f, 0.11f, 0.92f});
    panel->GetGameObject()->SetName("Panel");
    Engine::RectTransform* rt = panel->GetRectTransform();
    rt->SetAnchorMin({0.5f, 0});
    rt->SetAnchorMax({0.5f, 0});
    rt->SetPivot({0.5f, 0});
    // Starts with no width; BubbleUI::Show opens it to PanelWidth while the height stays the same.
    rt->SetSizeDelta({0, BubbleUI::Height});
    // Drawn at half scale, so the height of 356 covers 178 canvas units and a width of 1400 covers
    // 700.
    rt->SetLocalScale({0.5f, 0.5f, 1});
    rt->SetAnchoredPosition({0, 160});
    bubble->RectTransform = rt;
    // A second group, apart from the one on the root: Show fades this one, while the root's keeps
    // raycasts off.
    bubble->CanvasGroup = panel->GetGameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::Label* label = Engine::UIFactory::CreateLabel(panel->GetTransform(), "", 72);
    label->GetGameObject()->SetName("Content");
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor({1, 1, 1, 1});
    label->SetRaycastTarget(false);
    // Makes the label as wide as its text. Show reads that width to size the panel, so without the
    // fitter the panel wouldn't follow the message.
    label->GetGameObject()->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    bubble->Content = label;
}

void BuildLoadingView(Engine::GameObject& root) {
    OverlayCanvas(root);
    Dim(root, 0.7f);
    auto* view = root.AddComponent<LoadingView>();
    // Uses the root's own group, so the dimmed background and the label fade as one; it starts
    // invisible.
    view->CanvasGroup = root.GetComponent<Engine::CanvasGroup>();
    view->CanvasGroup->SetAlpha(0);
    Engine::Label* label = Engine::UIFactory::CreateLabel(root.GetTransform(), "Loading…", 40);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->GetRectTransform()->SetAnchoredPosition({0, -60});
    label->GetRectTransform()->SetSizeDelta({600, 60});
}

void BuildErrorPopup(Engine::GameObject& root) {
    OverlayCanvas(root);
    // Above MessageBox::FirstSortingOrder (30000), so an error shows over an ordinary message box.
    root.GetComponent<Engine::Canvas>()->SetSortingOrder(32000);
    auto* popup = root.AddComponent<ErrorPopup>();
    Engine::Image* panel = Engine::UIFactory::CreatePanel(root.GetTransform(), {0.35f, 0.08f, 0.08f, 0.95f});
    panel->GetGameObject()->SetName("Panel");
    Engine::RectTransform* rt = panel->GetRectTransform();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    // With the anchors stretched across the top, the width is relative to the canvas: -80 leaves
    // 40 units free on either side, 1840 of 1920. The height of 220 is absolute, and the panel
    // hangs 40 below the top edge.
    rt->SetSizeDelta({-80, 220});
    rt->SetAnchoredPosition({0, -40});
    popup->Panel = panel->GetGameObject();
    popup->LogMsg = Engine::UIFactory::CreateLabel(panel->GetTransform(), "", 26);
    popup->LogMsg->SetWrapping(true);
    Engine::RectTransform* log = popup->LogMsg->GetRectTransform();
    log->SetAnchorMin({0, 0});
    log->SetAnchorMax({1, 1});
    // The 84 units at the bottom are kept for the buttons. Their row, 64 high and centred 70 below
    // the panel's middle, spans 8 to 72 from the bottom edge, and the text gets 220 - 84 - 16 =
    // 120.
    log->SetOffsetMin({24, 84});
    log->SetOffsetMax({-24, -16});
    Engine::GameObject* operations = Engine::GameObject::CreateUI("Operations", panel->GetTransform());
    operations->GetRectTransform()->SetAnchoredPosition({0, -70});
    operations->GetRectTransform()->SetSizeDelta({1200, 64});
    operations->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(16);
    Engine::Ref<ErrorPopup> ref = popup;
    // This helper captures by reference because it is used only while the template is built. The
    // click handler inside runs long after that, so it copies ref and action; capturing those by
    // reference would leave it with dangling locals.
    auto add = [&](Engine::GameObject* parent, const char* text, void (ErrorPopup::*action)()) {
        Engine::Button* button = Engine::UIFactory::CreateButton(parent->GetTransform(), text);
        button->OnClick().Subscribe([ref, action] {
            if (ErrorPopup* p = ref.Get())
                (p->*action)();
        });
    };
    add(operations, "Copy", &ErrorPopup::CopyAndClose);
    add(operations, "Suppress", &ErrorPopup::Suppress);
    Engine::Button* dump = Engine::UIFactory::CreateButton(operations->GetTransform(), "Dump");
    // Subscribed directly with a plain call, as add takes only members of the exact type void
    // (ErrorPopup::*)().
    dump->OnClick().Subscribe([ref] {
        if (ErrorPopup* p = ref.Get())
            p->Dump();
    });
    popup->OperationGroup = operations;
    Engine::GameObject* tip = Engine::GameObject::CreateUI("Tip", panel->GetTransform());
    // Same place as the operations row: the two groups take turns, and the tip starts hidden.
    tip->GetRectTransform()->SetAnchoredPosition({0, -70});
    tip->GetRectTransform()->SetSizeDelta({400, 64});
    add(tip, "Close", &ErrorPopup::CloseTip);
    tip->SetActive(false);
    popup->TipGroup = tip;
    // Hides the panel and not the root, so the ErrorPopup component on the root stays active and
    // can show the panel when needed.
    panel->GetGameObject()->SetActive(false);
}

void BuildDescriptionBox(Engine::GameObject& root) {
    OverlayCanvas(root);
    Dim(root, 0.5f);
    auto* box = root.AddComponent<DescriptionBox>();
    Engine::Image* panel = Engine::UIFactory::CreatePanel(root.GetTransform(), PanelColor);
    panel->GetGameObject()->SetName("Box");
    panel->GetRectTransform()->SetSizeDelta({1100, 420});
    box->Box = panel->GetRectTransform();
    Engine::GameObject* avatarBack = Engine::GameObject::CreateUI("AvatarBack", panel->GetTransform());
    avatarBack->AddComponent<Engine::Image>()->SetColor({0.2f, 0.22f, 0.3f, 1});
    avatarBack->GetRectTransform()->SetSizeDelta({260, 260});
    // The background, the icon and the item preview share this centre. The later two draw over the
    // 260 square at 220, which leaves a rim of 20.
    avatarBack->GetRectTransform()->SetAnchoredPosition({-380, 0});
    box->AvatarBack = avatarBack;
    Engine::GameObject* icon = Engine::GameObject::CreateUI("Icon", panel->GetTransform());
    box->Icon = icon->AddComponent<Engine::Image>();
    icon->GetRectTransform()->SetSizeDelta({220, 220});
    icon->GetRectTransform()->SetAnchoredPosition({-380, 0});
    Engine::GameObject* preview = Engine::GameObject::CreateUI("ItemPreview", panel->GetTransform());
    preview->GetRectTransform()->SetSizeDelta({220, 220});
    preview->GetRectTransform()->SetAnchoredPosition({-380, 0});
    box->ItemPreview = preview;
    box->Title = Engine::UIFactory::CreateLabel(panel->GetTransform(), "", 40);
    box->Title->GetRectTransform()->SetSizeDelta({680, 60});
    // The text column is 680 wide around x = 140, from -200 to 480. The picture column ends at
    // -380 + 130 = -250, so 50 units separate them.
    box->Title->GetRectTransform()->SetAnchoredPosition({140, 140});
    box->Title->SetFontStyle(Engine::FontStyle::Bold);
    box->Content = Engine::UIFactory::CreateLabel(panel->GetTransform(), "", 28);
    box->Content->GetRectTransform()->SetSizeDelta({680, 240});
    box->Content->GetRectTransform()->SetAnchoredPosition({140, -40});
    box->Content->SetWrapping(true);
    box->Content->SetAlignment(Engine::TextAnchor::UpperLeft);
    box->Content->SetColor(Body);
    Engine::GameObject* obtain = Engine::GameObject::CreateUI("ObtainSection", panel->GetTransform());
    obtain->GetRectTransform()->SetAnchoredPosition({140, -150});
    obtain->GetRectTransform()->SetSizeDelta({680, 72});
    obtain->AddComponent<Engine::Image>()->SetColor({0.2f, 0.3f, 0.22f, 1});
    // On the same object as the section's image, so the whole strip is clickable and not just its
    // icon or title.
    Engine::Button* tipButton = obtain->AddComponent<Engine::Button>();
    Engine::GameObject* tipIcon = Engine::GameObject::CreateUI("TipIcon", obtain->GetTransform());
    tipIcon->GetRectTransform()->SetSizeDelta({56, 56});
    tipIcon->GetRectTransform()->SetAnchoredPosition({-300, 0});
    box->TipIcon = tipIcon->AddComponent<Engine::Image>();
    box->TipTitle = Engine::UIFactory::CreateLabel(obtain->GetTransform(), "", 28);
    box->TipTitle->GetRectTransform()->SetSizeDelta({580, 60});
    // Spans -250 to 330 inside the strip's ±340; the icon ends at -300 + 28 = -272, so the text
    // starts 22 units after it.
    box->TipTitle->GetRectTransform()->SetAnchoredPosition({40, 0});
    box->TipTitle->SetAlignment(Engine::TextAnchor::MiddleLeft);
    box->ObtainSection = obtain;
    Engine::Ref<DescriptionBox> tipRef = box;
    tipButton->OnClick().Subscribe([tipRef] {
        if (DescriptionBox* b = tipRef.Get())
            b->InvokeObtainTip();
    });
    Engine::Button* close = Engine::UIFactory::CreateButton(panel->GetTransform(), "×");
    close->GetRectTransform()->SetSizeDelta({64, 64});
    // The corner of the 64 square lies at (532, 202), just inside the panel's (550, 210).
    close->GetRectTransform()->SetAnchoredPosition({500, 170});
    Engine::Ref<DescriptionBox> ref = box;
    close->OnClick().Subscribe([ref] {
        if (DescriptionBox* b = ref.Get())
            b->Close();
    });
}

} // namespace

void RegisterUITemplates() {
    // The box template stands for the whole set: once it exists, a repeated call registers
    // nothing. A template added below is therefore skipped too if that path was already taken.
    if (Engine::Templates::Exists(MessageBox::BoxTemplate))
        return;
    // Goes first because both box builders instantiate it.
    Engine::Templates::Register("FullDialog/Button", BuildButton, true);
    // A builder receives only the root, so the lambdas here supply the monospaced flag.
    Engine::Templates::Register(
        MessageBox::BoxTemplate, [](Engine::GameObject& root) { BuildBox(root, false); }, true);
    Engine::Templates::Register(
        MessageBox::MonospacedBoxTemplate, [](Engine::GameObject& root) { BuildBox(root, true); }, true);
    Engine::Templates::Register("UI/BubbleUI", BuildBubble, true);
    Engine::Templates::Register("UI/LoadingView", BuildLoadingView, true);
    Engine::Templates::Register("DebugErrorPopup", BuildErrorPopup, true);
    Engine::Templates::Register(DescriptionBox::TemplatePath, BuildDescriptionBox, true);
}

} // namespace UI
