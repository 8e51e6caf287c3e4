// UI::PopupSequence, UI::PopupUI and UI::PopupCamera: popups shown one at a time, the next opening
// when the current one starts closing, each drawn through a camera stacked above the last.
#pragma once

#include "engine/core/Component.h"
#include "src/Quenta/UI/ManagedUI.h"

#include <deque>
#include <functional>
#include <vector>

namespace Engine {
class Camera;
}

namespace UI {

// A queue of open actions; whatever an action shows calls PopupNext exactly once when it goes
// away. Main thread only.
class PopupSequence {
public:
    // Runs the action now when nothing shows, otherwise queues it. An action that throws does not
    // leave the queue locked: the next queued action runs (or the queue goes idle) and the
    // exception reaches the caller.
    static void Enqueue(std::function<void()> openAction);
    // Runs the next queued action or marks the queue idle. A queued action that throws is logged
    // and the one after it runs.
    static void PopupNext();
    static bool Locking();
    static std::size_t Queued();
    // Back to idle (the end of a run, tests).
    static void Reset();
};

// The camera of one popup's template; the newest popup draws on top.
class PopupCamera : public Engine::Behaviour {
public:
    static constexpr float BASE_DEPTH = 10.0f;
    static const std::vector<PopupCamera*>& Cameras();
    // The camera beneath the newest popup (the engine's main camera with fewer than two popups).
    static Engine::Camera* CurrentCamera();
    static float CurrentDepth();

    // Takes the camera out of the stack (once).
    void Unregister();
    float Depth() const { return depth_; }
    Engine::Camera* GetCamera() const { return camera_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Camera* camera_ = nullptr;
    float depth_ = BASE_DEPTH;
    bool registered_ = false;
    bool removed_ = false;
};

// A dialog shown through the popup queue. Each opening advances the queue once, when it first
// starts closing: a close dropped while fading in still lets the next popup open, and a second
// Close opens nothing more.
template <typename T, typename P, typename R = void> class PopupUI : public Quenta::ManagedUI<T, P, R> {
public:
    using Base = Quenta::ManagedUI<T, P, R>;
    PopupCamera* Camera = nullptr;

    // Queues the opening of T; parameter and callback are captured now.
    static void EnqueuePopup(P parameter, typename Base::Callback_t callback = {}) {
        PopupSequence::Enqueue(
            [parameter = std::move(parameter), callback = std::move(callback)] { Base::Open(parameter, callback); });
    }
    void OpenParameter(const std::any& parameter) override {
        queueReleased_ = false;
        Base::OpenParameter(parameter);
    }

protected:
    virtual void AboutToClosePopup() = 0;
    void AboutToClose() final {
        AboutToClosePopup();
        if (Camera)
            Camera->Unregister();
        if (!queueReleased_) {
            queueReleased_ = true;
            PopupSequence::PopupNext();
        }
    }

private:
    bool queueReleased_ = false;
};

} // namespace UI
