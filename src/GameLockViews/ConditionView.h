// GameLockViews::ConditionView: the modal popup that lists what a locked song, chart, chapter or
// episode asks: one row per condition (struck through with a tick once met), "or" rows between
// the alternatives, a met/total counter in the title of a single alternative, the boss routes'
// background and a coming-soon note. ConditionViewManager::Popup is its one entry.
#pragma once

#include "engine/core/Component.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/GameLock/Texts/GameLockTexts.h"

#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Label;
} // namespace Engine

namespace GameLockViews {

struct ConditionData {
    std::string Content;
    bool Achieved = false;
};

// What the popup shows for a group, worked out before anything is drawn.
struct ConditionListing {
    std::vector<ConditionData> Rows;
    std::string Title;
    // A condition of the chapter-1 boss routes is listed.
    bool BossBackground = false;
    bool ComingSoon = false;
    int Met = 0;
    int Total = 0;

    // Evaluates every condition in order. Evaluation and text errors propagate.
    static ConditionListing Of(const GameLock::GameLockConfigGroup& group, const GameLock::GameLockContext* context);
};

// A row's label: "<s><color=#FFFFFF60>" + text when met, "<color=#FFFFFFA0>" + text otherwise.
std::string ConditionRowText(const ConditionData& row);

class ConditionView final : public Engine::Behaviour {
public:
    static constexpr float ShowSeconds = 0.5f;
    static constexpr float HideSeconds = 0.5f;

    void Show(const GameLock::GameLockConfigGroup& condition, const GameLock::GameLockContext* context);
    // Plays the closing and then destroys the popup; a second call does nothing.
    void Close();
    bool Closed() const { return closed_; }
    const ConditionListing& Listing() const { return listing_; }

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Apply();

    ConditionListing listing_;
    Engine::CanvasGroup* group_ = nullptr;
    Engine::Image* panel_ = nullptr;
    Engine::Image* background_ = nullptr;
    Engine::Label* title_ = nullptr;
    Engine::Label* comingSoon_ = nullptr;
    std::vector<Engine::Label*> rows_;
    std::vector<Engine::Image*> icons_;
    float time_ = 0;
    float hideTime_ = 0;
    bool closed_ = false;
};

class ConditionViewManager {
public:
    // The popup opened last (an earlier one is not closed by a new one).
    static inline ConditionView* View = nullptr;
    static void Popup(const GameLock::GameLockConfigGroup& config, const GameLock::GameLockContext* context);
};

} // namespace GameLockViews
