// Ranking list items: the rows of the ranking screen's board, its page tabs and its modifier
// icons; the podium places; the two layouts of the replay button.
#pragma once

#include "src/Ranking/AfterPlay/Leaderboard.h"
#include "src/Tweska/Core/VexListViewItem.h"
#include "src/Tweska/Core/VexStateAnimator.h"

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Image;
class Label;
class RectTransform;
class Sprite;
} // namespace Engine

namespace Ranking {

// A state value given by two functions: what to read at the start of a change, and how to write
// the member at a progress 0..1.
class FnStateParameter final : public Tweska::Core::VexStateParameter {
public:
    FnStateParameter(std::string memberHash, std::function<void()> prepare, std::function<void(float)> apply);
    void Prepare() override;
    void ApplyState(float progress) override;

private:
    std::function<void()> prepare_;
    std::function<void(float)> apply_;
};

// One podium place: name ("NO RECORD" without a score) and score.
class RankInfo {
public:
    static constexpr const char* NoRecord = "NO RECORD";
    const std::string& UserName() const { return userName_; }
    std::int32_t Score() const { return score_; }
    // The score as shown: seven digits with leading zeros.
    std::string ScoreText() const;
    const std::optional<Corvik::Storage::Model::ScoreModel>& ScoreModel() const { return model_; }
    // A score sets name and score from it; none sets "NO RECORD" and 0.
    void SetScoreModel(std::optional<Corvik::Storage::Model::ScoreModel> model);

private:
    std::string userName_ = NoRecord;
    std::int32_t score_ = 0;
    std::optional<Corvik::Storage::Model::ScoreModel> model_;
};

// One board row from the fourth place on; bound to a shared RankListItemData.
class RankListItem final : public Tweska::Core::VexListViewItem {
public:
    Engine::Label* UserName = nullptr;
    Engine::Label* Score = nullptr;
    Engine::Label* Rank = nullptr;

    void OnSelect(Engine::PointerEventData* pointerEvent) override;
    void UpdateAppearance() override;
    std::optional<Tweska::Core::VexInstantAnimator> ConfigClickAnimation() override { return std::nullopt; }
};

// One page tab.
class RankModeListItem final : public Tweska::Core::VexListViewItem {
public:
    struct Data {
        RankPage Page = RankPage::LocalLeaderBoard;
        std::shared_ptr<Engine::Sprite> Icon;
        std::string Title; // shown beside the icon, already localised
    };
    Engine::Image* Back = nullptr;
    Engine::Image* Icon = nullptr;
    Engine::Label* Title = nullptr;
    std::shared_ptr<Engine::Sprite> Active;
    std::shared_ptr<Engine::Sprite> Deactive;
    // The looks without sprites: the tab back's colour.
    Engine::Color ActiveColor{0.36f, 0.45f, 0.75f, 1};
    Engine::Color DeactiveColor{0.16f, 0.18f, 0.27f, 0.85f};

    Tweska::Core::VexStateParameters ConfigDefaultState() override;
    Tweska::Core::VexStateParameters ConfigSelectedState() override;
    void OnSelect(Engine::PointerEventData* pointerEvent) override;
    void UpdateAppearance() override;

private:
    Tweska::Core::VexStateParameters Look(bool active);
};

struct RippleListItemData {
    std::string Modifier;
    bool IsEnabled = true;
};

// One modifier icon of the detail score.
class RippleListItem final : public Tweska::Core::VexListViewItem {
public:
    Engine::Image* Border = nullptr;
    Engine::Image* Icon = nullptr;
    std::shared_ptr<Engine::Sprite> EnableBorder;
    std::shared_ptr<Engine::Sprite> DisableBorder;
    Engine::Color EnableBorderColor{0.55f, 0.75f, 1.0f, 1};
    Engine::Color DisableBorderColor{0.35f, 0.35f, 0.4f, 1};

    void OnSelect(Engine::PointerEventData*) override {}
    void UpdateAppearance() override;
    std::optional<Tweska::Core::VexInstantAnimator> ConfigClickAnimation() override { return std::nullopt; }
};

// The replay button's two layouts: with the share part (Default) and without it (CannotShare).
class RankingReplayBtnState final : public Engine::Behaviour {
public:
    enum class State : std::int32_t { Default = 0, CannotShare = 1 };
    Engine::RectTransform* MainContent = nullptr;
    Engine::GameObject* SharePart = nullptr;
    Tweska::Core::VexStateAnimator StateAnimator;

    bool SharePartActiveProxy() const;
    void SetSharePartActiveProxy(bool on);
    // Builds the two states (duration 0) and starts in Default.
    void Initialize();
};

} // namespace Ranking
