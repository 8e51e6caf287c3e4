// Ranking result widgets: the result screen's page tabs and sliding pages, the detail page's
// entrance with the timing-bias bars, the modifier icons, the score-link button, the warning
// stack, the last play's bias histogram and the extra information stored with a score.
#pragma once

#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Ranking/Screens/RankingListItems.h"
#include "src/Tweska/Core/VexListViewItem.h"
#include "src/Tweska/Core/VexStateAnimator.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Label;
class RectTransform;
class Sprite;
class Button;
} // namespace Engine

namespace Ranking {

// One bar of the timing-bias histogram.
struct BiasData {
    std::int32_t Bias = 0; // the bar's label, ms
    float Percent = 0;     // height as a share of the tallest bar
    std::int32_t Count = 0;
    float Opacity = 0;
};

// The 19 bars −72, −64, …, 72 ms of a play's judgement biases (seconds). A bias counts in the
// bar b when it lies in [(b − 4)/1000, (b + 4)/1000) (single precision). Opacity falls by 0.2 per
// rank of the bar's count among the distinct counts (at most 3 ranks); Percent is the count over
// the largest count, 0 for every bar when nothing counted.
struct BiasStatistics {
    static std::vector<BiasData> Collect(const std::vector<float>& biases, float& averageBias);
};

// The last summarised play's histogram, kept for the offset settings page.
class LastBiasStatistic {
public:
    static LastBiasStatistic& Instance();
    std::optional<std::vector<BiasData>> Bias; // none until a play was summarised
    float AverageBias = 0;                     // seconds
    std::string ChartID;                       // the chart played
};

// On the object that holds a bias list.
class BiasListViewProperties final : public Engine::Behaviour {
public:
    float MaxItemHeight = 462.25f;
    bool EnableTransitionAnimation = true;
    Engine::Color TextColor{1, 1, 1, 1};
};

// The detail page's entrance: the backdrop darkens and Progress rises from 0 to 1.
class DetailPageAnimation final : public Engine::Behaviour {
public:
    static inline DetailPageAnimation* Instance = nullptr;
    Engine::Image* Darkness = nullptr;
    float Progress() const { return progress_; }
    // Plays the entrance from its start.
    void Play();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    float progress_ = 0;
    float elapsed_ = -1; // below 0: not playing
};

// One histogram bar, growing with the detail page.
class BiasViewItem final : public Tweska::Core::VexListViewItem {
public:
    Engine::Image* Bar = nullptr;
    Engine::Label* Title = nullptr;
    Engine::Label* Count = nullptr;
    float Progress() const { return progress_; }

    void OnSelect(Engine::PointerEventData*) override {}
    void OnInitialize() override;
    void UpdateAppearance() override;
    std::optional<Tweska::Core::VexInstantAnimator> ConfigClickAnimation() override { return std::nullopt; }

protected:
    void Update() override;

private:
    BiasListViewProperties* properties_ = nullptr;
    float progress_ = 0;
};

// One active modifier's icon.
class ModListItem final : public Tweska::Core::VexListViewItem {
public:
    Engine::Image* Icon = nullptr;
    void OnSelect(Engine::PointerEventData*) override {}
    void UpdateAppearance() override;
    std::optional<Tweska::Core::VexInstantAnimator> ConfigClickAnimation() override { return std::nullopt; }
};

// One result page that slides in and out.
class PageSwitchAnimation final : public Engine::Behaviour {
public:
    enum class PageStatus : std::int32_t { Active = 0, Deactive = 1 };
    float DeactiveX = 1920;
    void Active();
    void Deactive();
    void ResetAnimation(PageStatus status);
    PageStatus Status() const { return status_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Build();
    Tweska::Core::VexStateAnimator animator_;
    bool built_ = false;
    PageStatus status_ = PageStatus::Active;
    float sinceChange_ = 0;
};

struct ResultPageData {
    std::string Title;
    PageSwitchAnimation* PageObject = nullptr;
};

// One page tab.
class ResultPageItem final : public Tweska::Core::VexListViewItem {
public:
    static inline Engine::Ref<PageSwitchAnimation> LastPageObject;
    Engine::Image* On = nullptr;
    Engine::Image* Off = nullptr;
    Engine::Label* Title = nullptr;

    Tweska::Core::VexStateParameters ConfigDefaultState() override { return Look(false); }
    Tweska::Core::VexStateParameters ConfigSelectedState() override { return Look(true); }
    void OnSelect(Engine::PointerEventData*) override;
    void UpdateAppearance() override;
    std::optional<Tweska::Core::VexInstantAnimator> ConfigClickAnimation() override { return std::nullopt; }

private:
    Tweska::Core::VexStateParameters Look(bool selected);
};

// The score-link button: shown once the play has an online score id; a click copies the link.
class ShareReportBtn final : public Engine::Behaviour {
public:
    static inline ShareReportBtn* Instance = nullptr;
    // The report the result screen shows (set by the screen, cleared with it).
    static inline const ResultReport* ShownReport = nullptr;
    Engine::Image* ShareIcon = nullptr;
    Engine::Image* FinishIcon = nullptr;
    std::string Host = "orvane.game";

    static bool IsShareAvaliable();
    void RefreshVisibility();
    void Share();
    bool Playing() const { return playing_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool playing_ = false;
    float elapsed_ = 0;
};

// Warnings of the play, shown newest first one box after another.
class SummaryWarning final : public Engine::Behaviour {
public:
    static inline SummaryWarning* Instance = nullptr;
    Engine::GameObject* WarningIcon = nullptr;
    // Shows one box of rendered texts and calls back when it is closed. Default: the shared box.
    std::function<void(const std::string&, const std::string&, std::function<void()>)> ShowBox;

    void AddWarning(std::string title, std::string content);
    void ShowWarnings();
    std::size_t Pending() const { return warnings_.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::stack<std::pair<std::string, std::string>> warnings_;
};

// The extra information stored with a score record, as JSON.
struct ResultExtraInfo {
    std::optional<std::string> CharacterID;
    std::optional<std::string> CharacterStateID;
    double CharacterBoost = 0;
    std::optional<std::map<std::string, std::string>> CharacterExtraInfo;
    std::string ToJson() const;
};

} // namespace Ranking
