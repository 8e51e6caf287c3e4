// UI::BubbleUI: a one-line toast that appears, stays two seconds and fades out by itself; each new
// bubble pushes the ones still shown up by 120 units.
#pragma once

#include "src/Quenta/Event/EventBus.h"
#include "src/Quenta/UI/ManagedUI.h"

#include <string>

namespace Engine {
class CanvasGroup;
class Label;
class RectTransform;
} // namespace Engine

namespace UI {

class BubbleUI : public Quenta::ManagedUI<BubbleUI, std::string> {
public:
    // Published when a bubble opens.
    struct OnBubbleOpen : Quenta::IEventArgs {};

    static constexpr float Height = 356;
    static constexpr float Rise = 120;

    Engine::CanvasGroup* CanvasGroup = nullptr;
    Engine::RectTransform* RectTransform = nullptr;
    Engine::Label* Content = nullptr;

    // The panel width for a label width: width / 0.45 + 400.
    static float PanelWidth(float labelWidth) { return labelWidth / 0.45f + 400.0f; }

protected:
    void Begin() override {}
    void AboutToOpen(std::string text) override;
    void AboutToClose() override;
    void OnDestroy() override;

private:
    void OnNewBubble(OnBubbleOpen);
    Quenta::EventListener<OnBubbleOpen> Listener();
    Engine::Task<> Show();
    bool subscribed_ = false;
};

} // namespace UI
