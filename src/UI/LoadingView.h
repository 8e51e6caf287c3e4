// UI::LoadingView: a full-screen waiting overlay that any thread can show and hide.
#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <mutex>
#include <optional>

namespace Engine {
class CanvasGroup;
}

namespace UI {

class LoadingView : public Engine::Behaviour {
public:
    static constexpr const char* TemplateUri = "resources:///UI/LoadingView";
    static constexpr float FadeSeconds = 0.5f;

    Engine::CanvasGroup* CanvasGroup = nullptr;

    // Fire and forget from any thread; the work happens on the main thread. A failure is logged.
    static void Show();
    static void Hide();
    // The live overlay, or nullptr.
    static LoadingView* Instance();
    bool WantsToHide() const;

private:
    static Engine::Task<> ShowOnMain();
    static Engine::Task<> HideOnMain();
    void Fade(float to, bool deactivateAtEnd);

    mutable std::mutex lock_;
    bool wantsToHide_ = false;
    std::optional<Tweska::Core::VexInstantAnimator> fade_;
};

} // namespace UI
