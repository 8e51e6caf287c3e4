// The sign-in dialog's template: the browser screen (a hint, the paste field, confirm and close)
// and the web-view screen (a bar above the embedded view with a close button).
#include "src/UI/Webview/Webview.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

namespace UI {

namespace {

// Builds the sign-in dialog's object tree and registers the builder under
// UniversalWebviewUI::TemplatePath. BuildDialog puts the canvas and the dialog component on the
// root and two full-size screens below it, and stores the screens and the paste field in the
// component, whose Start then shows one screen and hides the other. Place and Stretch set the
// rectangles; Place leaves the anchors as they are. The buttons reach the component through a
// captured reference.
Engine::RectTransform* Place(Engine::Component* c, Engine::Vector2 position, Engine::Vector2 size) {
    auto* rect = c->GetGameObject()->GetRectTransform();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// With the anchors at the parent's corners the size delta is what is added to the parent's size,
// so zero makes the object follow it at any resolution.
void Stretch(Engine::GameObject* go) {
    auto* rect = go->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

void BuildDialog(Engine::GameObject& root) {
    root.AddComponent<Engine::Canvas>()->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
    // A high order, so that the dialog is drawn over canvases with a lower one.
    root.GetComponent<Engine::Canvas>()->SetSortingOrder(30000);
    auto* scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    // The positions and sizes below are in units of a 1920x1080 screen; the scaler fits them to
    // the real one, weighing width and height equally.
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(0.5f);
    root.AddComponent<Engine::GraphicRaycaster>();
    auto* dialog = root.AddComponent<UniversalWebviewUI>();

    auto* pc = Engine::GameObject::CreateUI("PCScreen", root.GetTransform());
    Stretch(pc);
    pc->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.6f});
    Engine::Image* panel = Engine::UIFactory::CreatePanel(pc->GetTransform(), {0.11f, 0.12f, 0.15f, 1});
    Place(panel, {0, 0}, {1100, 520});
    Engine::Label* hint =
        Engine::UIFactory::CreateLabel(panel->GetTransform(),
                                       "Sign in in the browser window that opened. If the game does not "
                                       "continue by itself, paste the link the page shows below.",
                                       32);
    Place(hint, {0, 140}, {1000, 160});
    // HandleOK reads the pasted link through this pointer and sends nothing on while it is null.
    dialog->PasteField = Engine::UIFactory::CreateInputField(panel->GetTransform(), "orvane://…");
    Place(dialog->PasteField, {0, 0}, {1000, 80});
    Engine::Button* confirm = Engine::UIFactory::CreateButton(panel->GetTransform(), "Confirm");
    confirm->GetGameObject()->SetName("Confirm");
    Place(confirm, {220, -170}, {360, 90});
    Engine::Button* close = Engine::UIFactory::CreateButton(panel->GetTransform(), "Close");
    close->GetGameObject()->SetName("Close");
    // The button centres are 440 apart and each button is 360 wide, which leaves a gap of 80
    // between them.
    Place(close, {-220, -170}, {360, 90});
    dialog->PCScreen = pc;

    auto* web = Engine::GameObject::CreateUI("WebViewScreen", root.GetTransform());
    Stretch(web);
    auto* bar = Engine::UIFactory::CreatePanel(web->GetTransform(), {0.11f, 0.12f, 0.15f, 1});
    auto* barRect = bar->GetRectTransform();
    barRect->SetAnchorMin({0, 1});
    barRect->SetAnchorMax({1, 1});
    // Anchors and pivot both lie on the top edge, so the bar hangs down from it over the full
    // width. Its height of 170 equals TopMargin(1080), where the embedded view's window begins;
    // change both together, or the window covers the bar or leaves a gap.
    barRect->SetPivot({0.5f, 1});
    barRect->SetSizeDelta({0, 170});
    barRect->SetAnchoredPosition({0, 0});
    Engine::Button* webClose = Engine::UIFactory::CreateButton(bar->GetTransform(), "Close");
    webClose->GetGameObject()->SetName("Close");
    Place(webClose, {0, -85}, {300, 90});
    dialog->WebViewScreen = web;

    // The handlers hold this reference rather than the raw pointer and ask it at each click, so a
    // click that finds no dialog does nothing.
    Engine::Ref<UniversalWebviewUI> self = dialog;
    confirm->OnClick().Subscribe([self] {
        if (auto* d = self.Get())
            d->HandleOK();
    });
    // Each screen has its own close button, and both end in HandleClose, which acts only the first
    // time.
    for (auto* button : {close, webClose})
        button->OnClick().Subscribe([self] {
            if (auto* d = self.Get())
                d->HandleClose();
        });
}

} // namespace

void RegisterWebviewTemplate() {
    Engine::Templates::Register(UniversalWebviewUI::TemplatePath, BuildDialog, true);
}

} // namespace UI
