// Ranking::RankingView: the leaderboard screen of one chart — page tabs, the podium, the list
// from the fourth place on that loads more as it nears its end, the detail panel of one score
// with its share link and its replay button.
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "src/Ranking/AfterPlay/Leaderboard.h"
#include "src/Ranking/Replay/ReplayFiles.h"
#include "src/Ranking/Screens/RankingListItems.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvik::Images {
class Veximg;
}
namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Label;
class RectTransform;
class Sprite;
} // namespace Engine
namespace Tweska::Core {
class VexListView;
}

namespace Ranking {

// What the ranking screen asks of the rest of the game. Every member has a working default;
// the song-selection screen and the play set theirs when they exist.
struct RankingServices {
    // Loads the replay of a score for the play to show; false when it cannot be loaded.
    // Default: reads (or, for a cloud link, downloads) and unpacks the score's replay file and
    // keeps it in PendingPlayBack.
    std::function<Engine::Task<bool>(const Corvik::Storage::Model::ScoreModel&)> LoadPlayBack;
    // Switches replay playback on or off for the next play. Default: PlayBackEnabled.
    std::function<void(bool)> SetPlayBackEnabled;
    // Launches the chart with an audio state. Default: the chart launcher with the standard
    // play-loading template and no previous scene.
    std::function<void(const std::string& chartId, const std::optional<std::string>& audioState)> LaunchPlay;
    // The song selection's list is shown (its panels are hidden while the ranking screen is open).
    std::function<bool()> IsInSongList;
    std::function<void()> HideSongListPanels;
    std::function<void()> ShowSongListPanels;
    // Shows a one-button box of already rendered texts. Default: the shared message box.
    std::function<void(const std::string& title, const std::string& content)> ShowMessage;
    // Shows a short toast. Default: the shared bubble.
    std::function<void(const std::string& text)> ShowBubble;
    // The host of the score pages.
    std::string ShareHost = "orvane.game";

    static RankingServices& Current();

    // What the default LoadPlayBack keeps for the play: the score and its unpacked replay.
    struct PlayBack {
        Corvik::Storage::Model::ScoreModel Score;
        Replay::ReplayModel Replay;
    };
    static std::optional<PlayBack>& PendingPlayBack();
    static bool& PlayBackEnabled();
};

class RankingView;

// The root component of the screen's template; View is the view inside it.
class RankingViewContainer final : public Engine::Behaviour {
public:
    RankingView* View = nullptr;
};

class RankingView final : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "UI/RankingView";
    static constexpr float SCROLL_VIEW_RAISE_UP = 248.4f;
    static constexpr float LoadMoreLookAhead = 400;

    // The last view made; null when none lives.
    static inline RankingView* Instance = nullptr;

    // Registers the screen's template and row templates (once; later calls do nothing).
    static void RegisterTemplates();
    // The view of an opened score link (or any opening without song selection): shows the live
    // view again, or makes one that is destroyed when it closes.
    static RankingView* Open(const std::string& chartId, std::shared_ptr<LeaderboardProvider> shareLeaderboard);
    // The song selection's view: the live one, or a new inactive one that closing only hides.
    static RankingView* PrepareReusableInstance();

    // Opens the board of a chart; throws std::invalid_argument "ChartID can't be empty" for an
    // empty id, and the catalogue's error for an unknown one. Ignored while switching.
    void Show(const std::string& chartID, std::shared_ptr<LeaderboardProvider> shareLinkLeaderboard);
    void Back();
    void LoadScoreList(RankPage page);
    void SwitchDetailView(std::int32_t rankIndex, const Corvik::Storage::Model::ScoreModel& model);
    void ShowFirstDetail();
    void ShowSecondDetail();
    void ShowThirdDetail();
    void CopyShareLink();
    void OpenReplay();

    // What the screen shows, for its callers and tests.
    bool Switching() const { return switching_; }
    bool Reusable() const { return reusable_; }
    const std::string& OpeningChart() const { return openingChart_; }
    const std::optional<Corvik::Storage::Model::ScoreModel>& CurrentScoreModel() const { return currentScoreModel_; }
    const RankInfo& First() const { return first_; }
    const RankInfo& Second() const { return second_; }
    const RankInfo& Third() const { return third_; }
    const std::string& EmptyContentMsg() const { return emptyContentMsg_; }
    const std::shared_ptr<LeaderboardProvider>& Provider() const { return leaderboardProvider_; }
    bool IsAppendingScoreList() const { return isAppendingScoreList_; }
    const std::map<std::string, std::shared_ptr<Engine::Sprite>>& ModiferIcons() const { return modiferIcons_; }
    // The detail panel's values.
    struct DetailValues {
        std::string UserName;
        std::int32_t Rank = 0, Score = 0;
        double Accuracy = 0;
        std::int32_t Exact = 0, Perfect = 0, Great = 0, Good = 0, Bad = 0, Miss = 0;
        std::string AchievedTime;
    };
    const DetailValues& Detail() const { return detail_; }

    enum class ScrollState : std::int32_t { Default = 0, Folded = 1 };
    // The podium folds away when the list is scrolled up, giving the list its room.
    ScrollState FoldState() const { return foldState_; }

    // Template references.
    Tweska::Core::VexListView* RankList = nullptr;
    Engine::RectTransform* TopSection = nullptr;
    Engine::CanvasGroup* TopSectionFade = nullptr;
    Tweska::Core::VexListView* RippleList = nullptr;
    Tweska::Core::VexListView* ModeList = nullptr;
    std::vector<RankModeListItem::Data> RankModeListItems;
    RankModeListItem::Data ShareTab;
    Engine::GameObject* BackgroundCanvas = nullptr;
    Engine::Image* Background = nullptr;
    Engine::Image* Illustration = nullptr;
    std::string HiddenIllustration;
    Engine::RectTransform* Screen = nullptr;
    Engine::CanvasGroup* ScreenFadeGroup = nullptr;
    Engine::CanvasGroup* PlayerRecordFadeGroup = nullptr;
    Engine::CanvasGroup* ViewFadeGroup = nullptr;
    Engine::Image* DetailViewGrade = nullptr;
    Engine::GameObject* RippleSection = nullptr;
    Engine::GameObject* NoMoreRecord = nullptr;
    Engine::GameObject* NoAnyRecord = nullptr;
    Engine::GameObject* ScoreListLoading = nullptr;
    Engine::GameObject* OnlineDelayTip = nullptr;
    Engine::GameObject* ReplayBtn = nullptr;
    Engine::GameObject* ReplayIcon = nullptr;
    Engine::GameObject* ReplayLoadingIcon = nullptr;
    RankingReplayBtnState* ReplayBtnState = nullptr;
    Engine::GameObject* ClickBlockLayer = nullptr;
    Engine::GameObject* ViewContainer = nullptr;
    // Labels the bound values show in.
    struct Labels {
        Engine::Label *UserName = nullptr, *Rank = nullptr, *Score = nullptr, *Accuracy = nullptr;
        Engine::Label *Perfect = nullptr, *Good = nullptr, *Bad = nullptr, *Miss = nullptr, *Exact = nullptr,
                      *Great = nullptr;
        Engine::Label* AchievedTime = nullptr;
        Engine::Label* EmptyContentMsg = nullptr;
        Engine::Label *FirstName = nullptr, *FirstScore = nullptr, *SecondName = nullptr, *SecondScore = nullptr,
                      *ThirdName = nullptr, *ThirdScore = nullptr;
    } Text;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Tween {
        float Duration = 0.25f, Elapsed = 0;
        std::function<void(float)> Apply; // eased progress 0..1
        std::function<void()> Done;
    };
    void EnsureInitialized();
    void Initialize();
    // Plays the parts together over their durations (Quad Out); done runs at the end.
    void Play(std::vector<Tween> parts, std::function<void()> done = {});
    Engine::Task<> LoadFirstPage(std::shared_ptr<LeaderboardProvider> provider, Engine::CancellationToken token);
    Engine::Task<> LoadMoreRows(std::shared_ptr<LeaderboardProvider> provider, Engine::CancellationToken token);
    Engine::Task<> RunReplay();
    void UpdateDetailView(std::int32_t rankIndex, const Corvik::Storage::Model::ScoreModel& model);
    void ShowEmptyContentMsg(const std::string& message);
    void RefreshPodium();
    void ShowBackground(const std::string& chartID);
    void ReplayIdleLook();
    void MoveFold(ScrollState state, bool instant);
    void SettleFold();
    std::string ExpectedChartHash() const;

    bool initialized_ = false;
    bool switching_ = false;
    bool disableSwitchDetailView_ = false;
    bool reusable_ = false;
    bool isAppendingScoreList_ = false;
    bool enableShareTab_ = false;
    std::string openingChart_;
    std::optional<Corvik::Storage::Model::ScoreModel> currentScoreModel_;
    RankInfo first_, second_, third_;
    std::string emptyContentMsg_;
    DetailValues detail_;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> modiferIcons_;
    std::shared_ptr<Corvik::Images::Veximg> illustration_;
    std::shared_ptr<Engine::CancellationTokenSource> scoreListLoadingTokenSource_;
    std::shared_ptr<LeaderboardProvider> leaderboardProvider_;
    std::shared_ptr<LeaderboardProvider> shareLeaderboard_;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ScrollState foldState_ = ScrollState::Default;
    float initialPosition_ = 0;
    bool initialPositionTaken_ = false;
    int settleIn_ = -1; // frames until the fold is settled after a release; below 0: none pending
    Engine::Vector2 topSectionHome_{};
    Engine::Vector4 rankListPadding_{};
    Engine::ScopedSubscription scrollDone_;
};

// Registers the templates of the ranking screen and of the save chooser ("UI/PlayerFileChoiceUI",
// which the start-up's dialog list can then name). The ranking screen also registers its own on
// first use.
void InstallRankingScreens();

} // namespace Ranking
