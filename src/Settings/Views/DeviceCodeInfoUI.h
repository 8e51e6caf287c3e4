// Settings::DeviceCodeInfoUI: the device-code sign-in's dialog: a QR code of the address with the
// code in it, the user code with its copy button, and a close button. It closes itself when its
// sign-in ends (any outcome published for its device code).
#pragma once

#include "src/Integration/Oidc/DeviceCodeClient.h"
#include "src/Integration/Oidc/DeviceCodePoll.h"
#include "src/Quenta/UI/ManagedUI.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Label;
class RawImage;
class Texture2D;
} // namespace Engine

namespace Settings {

class DeviceCodeInfoUI final
    : public Quenta::ManagedUI<DeviceCodeInfoUI, Integration::Oidc::DeviceAuthorizationResponse> {
public:
    static constexpr const char* TemplatePath = "UI/DeviceCodeInfoUI";
    // 20 × 20 pixels per module.
    static constexpr int PixelsPerModule = 20;
    // Registers the dialog's template (once).
    static void RegisterTemplate();

    Engine::RawImage* QrCodeDisplay = nullptr;
    Engine::Label* UserCodeDisplay = nullptr;
    Engine::Label* CopyBtnText = nullptr;

    // Copies the user code, shows "✔️" and brings the caption back 2 s after the last press.
    void OnCopyClick();
    void OnDeviceLoginFinished(Integration::Oidc::DeviceCodeLoginArgs args);
    void Quit() { Close(); }
    const std::shared_ptr<Engine::Texture2D>& QrTexture() const { return qrTexture_; }

protected:
    void Begin() override;
    void AboutToOpen(Integration::Oidc::DeviceAuthorizationResponse response) override;
    void AboutToClose() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Texture2D> qrTexture_;
    std::optional<Tweska::Core::VexInstantAnimator> copyAnimation_;
    std::string deviceCode_;
    bool subscribed_ = false;
};

} // namespace Settings
