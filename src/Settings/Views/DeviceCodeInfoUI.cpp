// The device-code sign-in's dialog.
#include "src/Settings/Views/DeviceCodeInfoUI.h"

#include "src/Quenta/Event/EventBus.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexInstantAnimatorExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/render/QrCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <stdexcept>

namespace Settings {

namespace {

// U+2714 U+FE0F.
constexpr const char* CopiedMark = "\u2714\uFE0F";

// Leaves the anchors and the pivot as they are, so the position counts from wherever the widget's
// anchors already lie.
Engine::RectTransform* Put(Engine::Component* c, Engine::Vector2 position, Engine::Vector2 size) {
    auto* rect = c->GetGameObject()->GetRectTransform();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// Builds the widget tree under root and fills the component's public pointers. AboutToOpen and
// OnCopyClick use those pointers without a null check, so the picture, the user code and the copy
// caption must all be assigned here.
void BuildDialog(Engine::GameObject& root) {
    auto* rootRect = root.GetRectTransform();
    rootRect->SetAnchorMin({0, 0});
    rootRect->SetAnchorMax({1, 1});
    rootRect->SetSizeDelta({0, 0});
    root.AddComponent<Engine::Canvas>();
    auto* scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(1.0f);
    root.AddComponent<Engine::GraphicRaycaster>();
    root.AddComponent<Engine::CanvasGroup>();
    auto* dialog = root.AddComponent<DeviceCodeInfoUI>();
    Engine::Transform* t = root.GetTransform();

    auto* shade = Engine::UIFactory::CreatePanel(t, {0, 0, 0, 0.75f});
    auto* shadeRect = shade->GetRectTransform();
    shadeRect->SetAnchorMin({0, 0});
    shadeRect->SetAnchorMax({1, 1});
    shadeRect->SetSizeDelta({0, 0});
    Engine::Image* panel = Engine::UIFactory::CreatePanel(t, {0.11f, 0.12f, 0.15f, 1});
    Put(panel, {0, 0}, {1600, 1000});
    Engine::Transform* p = panel->GetGameObject()->GetTransform();

    // The code's picture on white, so the quiet zone a reader needs is there.
    Engine::Image* quiet = Engine::UIFactory::CreatePanel(p, {1, 1, 1, 1});
    Put(quiet, {-330, 0}, {900, 900});
    Engine::GameObject* qr = Engine::GameObject::CreateUI("QrCodeDisplay", quiet->GetGameObject()->GetTransform());
    dialog->QrCodeDisplay = qr->AddComponent<Engine::RawImage>();

    Engine::Label* hint = Engine::UIFactory::CreateLabel(p, Translation::Lang::Get("web.login.device.tip"), 34);
    // The text column is 620 wide around x 450, so it spans 140 to 760. The white square is 900
    // wide around -330 and ends at 120, which leaves a gap of 20.
    Put(hint, {450, 300}, {620, 200});
    dialog->UserCodeDisplay = Engine::UIFactory::CreateLabel(p, "", 64);
    Put(dialog->UserCodeDisplay, {450, 90}, {620, 110});
    Engine::Button* copy = Engine::UIFactory::CreateButton(p, Translation::Lang::Get("general.copy"));
    Put(copy, {450, -60}, {360, 90});
    dialog->CopyBtnText = copy->GetGameObject()->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Engine::Label>();
    Engine::Button* close = Engine::UIFactory::CreateButton(p, "×");
    Put(close, {720, 420}, {100, 90});

    // The handlers ask this reference for the dialog at each click and do nothing when it yields
    // null, instead of using a raw pointer that could dangle.
    Engine::Ref<DeviceCodeInfoUI> self = dialog;
    copy->OnClick().Subscribe([self] {
        if (auto* d = self.Get()) d->OnCopyClick();
    });
    close->OnClick().Subscribe([self] {
        if (auto* d = self.Get()) d->Quit();
    });
}

} // namespace

// The existence check makes repeated calls harmless: the template is registered under its path a
// single time.
void DeviceCodeInfoUI::RegisterTemplate() {
    if (Engine::Templates::Exists(TemplatePath)) return;
    Engine::Templates::Register(TemplatePath, BuildDialog, true);
}

void DeviceCodeInfoUI::Begin() {
    Quenta::EventBus::Instance().Subscribe(Quenta::EventListener<Integration::Oidc::DeviceCodeLoginArgs>::Of(
        this, &DeviceCodeInfoUI::OnDeviceLoginFinished, "OnDeviceLoginFinished"));
    // Tells AboutToClose that there is a subscription to take back.
    subscribed_ = true;
}

// Fills the dialog from the server's answer. The device code is kept to recognise the matching
// outcome later; the user code is what people see and copy. A response without the complete
// address throws before a texture is made.
void DeviceCodeInfoUI::AboutToOpen(Integration::Oidc::DeviceAuthorizationResponse response) {
    deviceCode_ = response.DeviceCode;
    UserCodeDisplay->SetText(response.UserCode);
    if (!response.VerificationUriComplete) throw std::runtime_error("QR Code could not be generated");
    const Engine::QrCode code = Engine::QrCode::Encode(*response.VerificationUriComplete, Engine::QrErrorCorrection::Q);
    qrTexture_ = code.ToTexture(PixelsPerModule);
    // Point filtering keeps the borders between modules sharp when the picture is scaled; blurred
    // borders are harder for a camera to read.
    qrTexture_->SetFilterMode(Engine::FilterMode::Point);
    qrTexture_->SetWrapMode(Engine::TextureWrapMode::Clamp);
    QrCodeDisplay->SetTexture(qrTexture_);
    // The picture takes its size from the texture, so it grows with the length of the address: 37
    // modules at 20 pixels come to 740.
    QrCodeDisplay->SetNativeSize();
}

void DeviceCodeInfoUI::OnCopyClick() {
    Engine::Platform::SetClipboardText(UserCodeDisplay->Text());
    // Stops the pending restore of an earlier press. With presses at 0 and 1.5 s the caption would
    // otherwise return at 2 s; this way it returns at 3.5 s.
    if (copyAnimation_) copyAnimation_->Stop();
    CopyBtnText->SetText(CopiedMark);
    Engine::Ref<DeviceCodeInfoUI> self = this;
    copyAnimation_ = Tweska::Core::AsTweskaKeyEvent(
        [self] {
            if (auto* d = self.Get()) d->CopyBtnText->SetText(Translation::Lang::Get("general.copy"));
        },
        2.0f);
    copyAnimation_->Play();
}

// An outcome with an empty device code passes the filter as well and closes the dialog, whatever
// code it holds.
void DeviceCodeInfoUI::OnDeviceLoginFinished(Integration::Oidc::DeviceCodeLoginArgs args) {
    // Only the outcome of this dialog's own sign-in closes it.
    if (!args.DeviceCode.empty() && args.DeviceCode != deviceCode_) return;
    // The close button may already have started the closing, so a late outcome must not start it
    // again.
    if (IsClosing()) return;
    Close();
}

void DeviceCodeInfoUI::AboutToClose() {
    // Runs on closing and again from OnDestroy. The flag lets the first call unsubscribe and turns
    // later ones, or one without a preceding Begin, into no-ops.
    if (!subscribed_) return;
    subscribed_ = false;
    Quenta::EventBus::Instance().UnSubscribe(Quenta::EventListener<Integration::Oidc::DeviceCodeLoginArgs>::Of(
        this, &DeviceCodeInfoUI::OnDeviceLoginFinished, "OnDeviceLoginFinished"));
}

// Covers a dialog destroyed without being closed first: the subscription and the caption timer are
// ended before the base class does its own cleanup.
void DeviceCodeInfoUI::OnDestroy() {
    AboutToClose();
    if (copyAnimation_) copyAnimation_->Stop();
    qrTexture_.reset();
    ManagedUIBase::OnDestroy();
}

} // namespace Settings
