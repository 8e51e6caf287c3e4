// Ranking::RankingView: opening, paging, the detail panel, share link and replay start of the
// ranking screen, and the template it is built from.
#include "src/Ranking/Screens/RankingView.h"

#include "src/Charts/BeatmapResPack.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Format/I18nUtils.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/Integration/Cirrova.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"
#include "src/Ranking/AfterPlay/ReplayDownload.h"
#include "src/Ranking/Screens/SaveChooser.h"
#include "src/Ranking/Screens/ScreenParts.h"
#include "src/Ranking/Screens/ShareLink.h"
#include "src/Ranking/Screens/SharedScoreLink.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Storage/StorageItems.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Popup/BubbleUI.h"
#include "src/Util/GameRules/GradeIconUtils.h"
#include "src/Util/Hashing.h"

#include "engine/content/Resources.h"
#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIFactory.h"
#include "engine/render/Sprite.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Ranking {

using Corvik::Storage::Model::ScoreModel;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Modifier = Util::GameRules::Modifier;

namespace {

// Builds the ranking screen in code and runs it from opening to closing. Open or
// PrepareReusableInstance creates the view from its template, Show fills the tabs and starts a
// load, and LoadFirstPage feeds podium, list and detail panel. Update drives the rest: it advances
// the tweens queued by Play, folds the podium and requests more rows. Three pieces of shared state
// tie this together: switching_ refuses actions during transitions and a replay start, the token
// source cancels an overtaken load, and alive_ tells a resumed coroutine that its view is gone.
constexpr const char* RowTemplate = "UI/RankingView/RankListItem";
constexpr const char* TabTemplate = "UI/RankingView/RankModeListItem";
constexpr const char* RippleTemplate = "UI/RankingView/RippleListItem";

const Color kPanel{0.10f, 0.11f, 0.17f, 0.88f};
const Color kRow{0.16f, 0.18f, 0.27f, 0.92f};
const Color kText{0.95f, 0.95f, 0.97f, 1};
const Color kDim{0.68f, 0.71f, 0.80f, 1};
const Color kGold{1.0f, 0.84f, 0.35f, 1};
// Show fades the background to this tint and Back fades away from it; with two different values
// the picture would jump when closing begins.
const Color kBackdrop{58 / 255.0f, 58 / 255.0f, 58 / 255.0f, 1};

// Starts fast and ends slowly: half the time gives 1 - 0.5 × 0.5 = 0.75 of the way. Input 1 gives
// exactly 1, so a tween's last step lands on its target.
float QuadOut(float t) { return 1 - (1 - t) * (1 - t); }
// Blends all four channels, alpha included. Nothing is clamped here; the tweens pass a progress
// from 0 to 1.
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Engine::RectTransform* Place(GameObject* o, Vector2 pos, Vector2 size) {
    auto* rect = o->GetRectTransform();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(pos);
    return rect;
}

using ScreenParts::Box;
using ScreenParts::Text;

Engine::Button* ButtonAt(Engine::Transform* parent, const std::string& text, Vector2 pos, Vector2 size,
                         std::function<void()> click) {
    Engine::Button* button = Engine::UIFactory::CreateButton(parent, text);
    Place(button->GetGameObject(), pos, size);
    button->OnClick().Subscribe(std::move(click));
    return button;
}

// The list object: a rectangle with a list view whose rows come from a template.
Tweska::Core::VexListView* List(Engine::Transform* parent, const char* name, Vector2 pos, Vector2 size,
                                const char* rowTemplate, bool vertical, float spacing) {
    GameObject* o = GameObject::CreateUI(name, parent);
    Place(o, pos, size);
    o->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0}); // takes drags and wheel steps
    o->AddComponent<Engine::RectMask>();
    auto* list = o->AddComponent<Tweska::Core::VexListView>();
    // The template is given by name, which is why RegisterTemplates registers the row templates
    // before the screen that refers to them.
    list->SetItemTemplate(rowTemplate);
    list->SetVertical(vertical);
    list->SetSpacing(spacing);
    return list;
}

std::string PageTitleKey(RankPage page) {
    switch (page) {
    case RankPage::LocalLeaderBoard: return "ranking.page.local";
    case RankPage::OnlineTouchLeaderBoard: return "ranking.page.online_touch";
    case RankPage::OnlineKeyboardLeaderBoard: return "ranking.page.online_keyboard";
    case RankPage::ShareLink: return "ranking.page.share_link";
    }
    // Reached for a number outside the enumeration, which a cast can produce; it gets the title of
    // the local page.
    return "ranking.page.local";
}

// The grade icon's status of a detail score.
Util::GameRules::SummaryStatus DetailStatus(const ScoreModel& model) {
    using Util::GameRules::SummaryStatus;
    // The threshold just below 1 absorbs rounding in the stored accuracy. With no plain Perfect at
    // full accuracy the status is RhythmOfRain; a single Perfect moves it to AllPerfect in the
    // next rule.
    if (model.ScorePerfectCount == 0 && model.ScoreAccuracy >= 0.999999) return SummaryStatus::RhythmOfRain;
    if (model.ScoreAccuracy >= 0.999999) return SummaryStatus::AllPerfect;
    // Tested before the misses, so one Bad rules out FullCombo even when nothing was missed.
    // Accuracy 0.98 with no Bad and no Miss gives FullCombo.
    if (model.ScoreBadCount != 0) return SummaryStatus::Complete;
    if (model.ScoreMissCount == 0) return SummaryStatus::FullCombo;
    return SummaryStatus::Complete;
}

std::optional<Modifier> ModifierNamed(std::string_view name) {
    // Compares the exact spelling, including case, and returns no value for an unknown name;
    // UpdateDetailView then skips that entry.
    for (std::int32_t i = 0; i < Modifiers::ModifierCount; ++i) {
        const auto m = static_cast<Modifier>(i);
        if (Modifiers::ToString(m) == name) return m;
    }
    return std::nullopt;
}

std::string Trim(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    // Both positions are inclusive, hence the + 1: in "  a b " they are 2 and 4, and three
    // characters remain. Inner blanks are kept.
    return std::string(text.substr(begin, end - begin + 1));
}

// Whether the song or chart is locked or, hidden before its reveal, not yet revealed.
bool IsLockedOrUnrevealed(const std::string& chartId, bool& hidden) {
    const auto& info = General::Catalogue::BeatmapUtils::GetChartInfo(chartId);
    const auto song = General::Catalogue::BeatmapUtils::GetSongByChartID(chartId);
    // A chart without a song, or a song without an unlock rule, counts as unlocked. Song and chart
    // must both be open for the chart to be playable.
    const bool songUnlocked = !song || !song->UnlockConfig || song->UnlockConfig->IsMeetRequirement(false);
    const bool chartUnlocked = !info.ChartInfo.UnlockConfig || info.ChartInfo.UnlockConfig->IsMeetRequirement(false);
    const bool unlocked = songUnlocked && chartUnlocked;
    // A song that hides before its reveal needs a player file that confirms the reveal; without a
    // player file it stays unrevealed.
    const bool revealed =
        !song || !song->HideBeforeReveal || (PlayerFile::PlayerFile::Instance() && PlayerFile::PlayerFile::IsSongRevealed(song->SongID));
    // Hidden is narrower than locked. A revealed but locked song that sets neither hiding flag
    // returns true here with hidden false: its illustration is still shown, while its replay is
    // refused.
    hidden = !revealed || (!unlocked && song && (song->HideInfoBeforeUnlock || song->InvisibleBeforeUnlock));
    return !unlocked || !revealed;
}

void BuildRowTemplates() {
    Engine::Templates::Register(
        RowTemplate,
        [](GameObject& root) {
            auto* rect = root.GetRectTransform();
            // Rows stretch over the width of the list and keep a height of 84, so the width in the
            // size delta is 0. The pivot sits on the top edge because the board runs downwards.
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({1, 1});
            rect->SetPivot({0.5f, 1});
            rect->SetSizeDelta({0, 84});
            root.AddComponent<Engine::Image>()->SetColor(kRow);
            auto* row = root.AddComponent<RankListItem>();
            row->Rank = Text(root.GetTransform(), "", 36, {-300, 0}, {150, 80}, kDim);
            row->UserName = Text(root.GetTransform(), "", 36, {-50, 0}, {360, 80});
            row->Score = Text(root.GetTransform(), "", 36, {250, 0}, {240, 80}, kText, Engine::TextAnchor::MiddleRight);
        },
        true);
    Engine::Templates::Register(
        TabTemplate,
        [](GameObject& root) {
            auto* rect = root.GetRectTransform();
            // Tabs lie side by side: they stretch over the list's height and keep a fixed width of
            // 300.
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 0.5f});
            rect->SetSizeDelta({300, 0});
            auto* row = root.AddComponent<RankModeListItem>();
            row->Back = root.AddComponent<Engine::Image>();
            // Gives the tab its unselected colour from the start, before any state has been
            // applied to it.
            row->Back->SetColor(row->DeactiveColor);
            row->Icon = Box(root.GetTransform(), "Icon", {-110, 0}, {48, 48}, {1, 1, 1, 1});
            row->Icon->SetPreserveAspect(true);
            row->Title = Text(root.GetTransform(), "", 30, {20, 0}, {240, 60}, kText, Engine::TextAnchor::MiddleCenter);
        },
        true);
    Engine::Templates::Register(
        RippleTemplate,
        [](GameObject& root) {
            auto* rect = root.GetRectTransform();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 0.5f});
            rect->SetSizeDelta({84, 0});
            auto* row = root.AddComponent<RippleListItem>();
            row->Border = root.AddComponent<Engine::Image>();
            row->Icon = Box(root.GetTransform(), "Icon", {0, 0}, {68, 68}, {1, 1, 1, 1});
            row->Icon->SetPreserveAspect(true);
        },
        true);
}

// The whole screen under its container; every reference of the view is set here.
void BuildScreen(GameObject& root) {
    auto* rootRect = root.GetRectTransform();
    rootRect->SetAnchorMin({0, 0});
    rootRect->SetAnchorMax({1, 1});
    rootRect->SetSizeDelta({0, 0});
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(1500);
    root.AddComponent<Engine::CanvasScaler>()->SetReferenceResolution({1920, 1080});
    root.AddComponent<Engine::GraphicRaycaster>();
    // Instantiating the template yields the root object, so the container component is the way
    // from there to the view on its child.
    auto* container = root.AddComponent<RankingViewContainer>();

    GameObject* viewObject = GameObject::CreateUI("RankingView", root.GetTransform());
    Place(viewObject, {0, 0}, {1920, 1080});
    auto* view = viewObject->AddComponent<RankingView>();
    container->View = view;
    view->ViewContainer = &root;
    view->ViewFadeGroup = viewObject->AddComponent<Engine::CanvasGroup>();
    Engine::Transform* t = viewObject->GetTransform();

    GameObject* backgroundCanvas = GameObject::CreateUI("BackgroundCanvas", t);
    Place(backgroundCanvas, {0, 0}, {1920, 1080});
    view->BackgroundCanvas = backgroundCanvas;
    view->Background = Box(backgroundCanvas->GetTransform(), "Background", {0, 0}, {1920, 1080}, {0, 0, 0, 0});
    view->Background->SetPreserveAspect(false);

    // The detail panel, left.
    Box(t, "DetailPanel", {-440, -40}, {900, 900}, kPanel);
    view->Illustration = Box(t, "Illustration", {-440, 250}, {860, 300}, {1, 1, 1, 1});
    view->Illustration->SetPreserveAspect(false);
    // An alias for the label struct of the view. The bare name Text in this function is the helper
    // that creates a label, whereas inside the methods of RankingView it is the struct.
    auto& text = view->Text;
    text.UserName = Text(t, "", 48, {-620, 40}, {520, 70});
    text.Rank = Text(t, "", 40, {-160, 40}, {300, 70}, kGold, Engine::TextAnchor::MiddleRight);
    text.Score = Text(t, "", 80, {-560, -50}, {620, 100});
    text.Accuracy = Text(t, "", 40, {-560, -120}, {620, 60}, kDim);
    view->DetailViewGrade = Box(t, "DetailViewGrade", {-140, -80}, {180, 180}, {1, 1, 1, 1});
    view->DetailViewGrade->SetPreserveAspect(true);
    const char* countNames[] = {"Perfect", "Good", "Bad", "Miss"};
    // Runs parallel to countNames: both arrays must keep the same order, or a count appears under
    // the wrong heading.
    Engine::Label** countLabels[] = {&text.Perfect, &text.Good, &text.Bad, &text.Miss};
    for (int i = 0; i < 4; ++i) {
        const float x = -780 + 180.0f * static_cast<float>(i);
        Text(t, countNames[i], 28, {x + 80, -200}, {170, 40}, kDim, Engine::TextAnchor::MiddleCenter);
        *countLabels[i] = Text(t, "", 40, {x + 80, -245}, {170, 50}, kText, Engine::TextAnchor::MiddleCenter);
    }
    // Exact sits in the column of Perfect and Great in the column of Good, since each is a part of
    // the total above it. The columns are centred at -700, -520, -340 and -160.
    text.Exact = Text(t, "", 26, {-700, -290}, {170, 36}, kDim, Engine::TextAnchor::MiddleCenter);
    text.Great = Text(t, "", 26, {-520, -290}, {170, 36}, kDim, Engine::TextAnchor::MiddleCenter);
    text.AchievedTime = Text(t, "", 30, {-560, -340}, {620, 44}, kDim);
    GameObject* rippleSection = GameObject::CreateUI("RippleSection", t);
    Place(rippleSection, {-440, -400}, {860, 84});
    view->RippleSection = rippleSection;
    view->RippleList = List(rippleSection->GetTransform(), "RippleList", {0, 0}, {860, 84}, RippleTemplate, false, 8);

    // Replay button with its share part.
    GameObject* replay = GameObject::CreateUI("ReplayBtn", t);
    Place(replay, {-200, -460}, {420, 80});
    view->ReplayBtn = replay;
    GameObject* main = GameObject::CreateUI("MainContent", replay->GetTransform());
    auto* mainRect = Place(main, {-8, 23}, {240, 72});
    // The handlers hold the plain view pointer. That works because the buttons are part of the
    // view's own hierarchy.
    Engine::Button* replayButton = ButtonAt(main->GetTransform(), "", {0, 0}, {240, 72}, [view] { view->OpenReplay(); });
    view->ReplayIcon = Text(replayButton->GetGameObject()->GetTransform(), Translation::Lang::Get("ranking.replay"), 32,
                            {0, 0}, {230, 64}, kText, Engine::TextAnchor::MiddleCenter)
                           ->GetGameObject();
    view->ReplayLoadingIcon = Text(replayButton->GetGameObject()->GetTransform(), "…", 40, {0, 0}, {230, 64}, kGold,
                                   Engine::TextAnchor::MiddleCenter)
                                  ->GetGameObject();
    view->ReplayLoadingIcon->SetActive(false);
    GameObject* share = GameObject::CreateUI("SharePart", replay->GetTransform());
    Place(share, {140, 23}, {140, 72});
    Engine::Button* shareButton = ButtonAt(share->GetTransform(), "", {0, 0}, {140, 72}, [view] { view->CopyShareLink(); });
    Text(shareButton->GetGameObject()->GetTransform(), Translation::Lang::Get("ranking.share"), 30, {0, 0}, {130, 64},
         kText, Engine::TextAnchor::MiddleCenter);
    auto* replayState = replay->AddComponent<RankingReplayBtnState>();
    // Both references have to be in place before the first Show, whose initialisation builds the
    // two button layouts from them. The starting place of the main content equals that of the
    // Default layout.
    replayState->MainContent = mainRect;
    replayState->SharePart = share;
    view->ReplayBtnState = replayState;

    // The cover over the detail while it is rewritten.
    GameObject* cover = GameObject::CreateUI("PlayerRecordFadeGroup", t);
    Place(cover, {-440, -230}, {900, 480});
    cover->AddComponent<Engine::Image>()->SetColor({0.10f, 0.11f, 0.17f, 1});
    // The cover stays active at alpha 0, so it must not take pointer input that is meant for what
    // lies beneath it.
    cover->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    view->PlayerRecordFadeGroup = cover->AddComponent<Engine::CanvasGroup>();
    view->PlayerRecordFadeGroup->SetAlpha(0);

    // Tabs, top right.
    view->ModeList = List(t, "ModeList", {470, 470}, {940, 76}, TabTemplate, false, 10);

    // The board, right: podium and list.
    GameObject* screen = GameObject::CreateUI("Screen", t);
    // LoadFirstPage and Back repeat the position (470, -40) in their slides. Whoever moves the
    // board has to change those numbers too, or it jumps when a slide begins.
    auto* screenRect = Place(screen, {470, -40}, {940, 900});
    view->Screen = screenRect;
    view->ScreenFadeGroup = screen->AddComponent<Engine::CanvasGroup>();
    Engine::Transform* s = screen->GetTransform();
    Box(s, "Board", {0, 0}, {940, 900}, kPanel);
    const Color podium[] = {kGold, {0.82f, 0.84f, 0.90f, 1}, {0.85f, 0.58f, 0.38f, 1}};
    Engine::Label** names[] = {&text.FirstName, &text.SecondName, &text.ThirdName};
    Engine::Label** scores[] = {&text.FirstScore, &text.SecondScore, &text.ThirdScore};
    // In podium order, like the arrays of names and scores: index i is place i + 1 in all of them.
    void (RankingView::*show[])() = {&RankingView::ShowFirstDetail, &RankingView::ShowSecondDetail,
                                      &RankingView::ShowThirdDetail};
    GameObject* top = GameObject::CreateUI("TopSection", s);
    Place(top, {0, 0}, {940, 900});
    view->TopSection = top->GetRectTransform();
    view->TopSectionFade = top->AddComponent<Engine::CanvasGroup>();
    for (int i = 0; i < 3; ++i) {
        const float y = 370 - 100.0f * static_cast<float>(i);
        // The member pointer is copied into the handler, because the array it comes from ends with
        // this function.
        Engine::Button* place = ButtonAt(top->GetTransform(), "", {0, y}, {900, 90}, [view, f = show[i]] { (view->*f)(); });
        place->GetGameObject()->GetComponent<Engine::Image>()->SetColor(kRow);
        Engine::Transform* p = place->GetGameObject()->GetTransform();
        Text(p, fmt::format("#{}", i + 1), 44, {-360, 0}, {150, 80}, podium[i]);
        *names[i] = Text(p, "", 40, {-80, 0}, {400, 80});
        *scores[i] = Text(p, "", 44, {290, 0}, {280, 80}, podium[i], Engine::TextAnchor::MiddleRight);
    }
    // The list spans the board; its first rows start under the podium, whose band its mask
    // hides until the podium folds away.
    view->RankList = List(s, "RankList", {0, -5}, {900, 870}, RowTemplate, true, 8);
    // With centred rectangles the list's top edge is at -5 + 435 = 430, so its first row starts at
    // 430 - 330 = 100. The third place is centred at 170 and 90 high, ending at 125, which leaves
    // a gap of 25.
    view->RankList->SetStartPadding(330);
    // Equal to the start padding, so the unfolded mask begins where the rows do. Initialize stores
    // this value as the unfolded state, and MoveFold scales it down to 0.
    view->RankList->GetGameObject()->GetComponent<Engine::RectMask>()->SetPadding({0, 0, 0, 330});
    view->RankList->SetEndPadding(40);
    view->NoMoreRecord = Text(s, Translation::Lang::Get("ranking.no_more_record"), 32, {0, -120}, {900, 60}, kDim,
                              Engine::TextAnchor::MiddleCenter)
                             ->GetGameObject();
    view->OnlineDelayTip = Text(s, Translation::Lang::Get("ranking.online_delay_tip"), 26, {0, -420}, {900, 44}, kDim,
                                Engine::TextAnchor::MiddleCenter)
                               ->GetGameObject();

    // Outside the sliding board: the empty message and the loading indicator.
    GameObject* noAny = GameObject::CreateUI("NoAnyRecord", t);
    Place(noAny, {470, -40}, {900, 200});
    text.EmptyContentMsg = Text(noAny->GetTransform(), "", 40, {0, 0}, {880, 180}, kDim, Engine::TextAnchor::MiddleCenter);
    view->NoAnyRecord = noAny;
    view->ScoreListLoading =
        Text(t, Translation::Lang::Get("ranking.loading"), 40, {470, -40}, {900, 80}, kDim, Engine::TextAnchor::MiddleCenter)
            ->GetGameObject();

    ButtonAt(t, "<", {-880, 480}, {110, 80}, [view] { view->Back(); });

    GameObject* block = GameObject::CreateUI("ClickBlockLayer", t);
    Place(block, {0, 0}, {1920, 1080});
    block->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.35f});
    view->ClickBlockLayer = block;
    block->SetActive(false);

    // These tabs have titles but no icons, so each tab hides its icon object when it is filled.
    for (RankPage page : {RankPage::LocalLeaderBoard, RankPage::OnlineTouchLeaderBoard, RankPage::OnlineKeyboardLeaderBoard})
        view->RankModeListItems.push_back({page, nullptr, Translation::Lang::Get(PageTitleKey(page))});
    // Kept apart from the regular tabs because Show adds it only when a share leaderboard was
    // passed.
    view->ShareTab = {RankPage::ShareLink, nullptr, Translation::Lang::Get(PageTitleKey(RankPage::ShareLink))};
    view->HiddenIllustration = "";
}

} // namespace

RankingServices& RankingServices::Current() {
    // Created once, on first use, and returned by reference, so a service replaced by a caller
    // stays replaced. Some services get no default here; the view tests those before calling them.
    static RankingServices services = [] {
        RankingServices s;
        // The coroutine takes the score by reference, so its caller must keep the score alive
        // until the task ends. RunReplay does this with a local copy in its own coroutine frame.
        s.LoadPlayBack = [](const ScoreModel& score) -> Engine::Task<bool> {
            // Cleared first, so that after a failed load no earlier replay is left and the result
            // below is false.
            PendingPlayBack().reset();
            try {
                Replay::ReplayModel replay = co_await ReplayDownload::LoadReplayFile(score, true);
                PendingPlayBack() = PlayBack{score, std::move(replay)};
            } catch (const std::exception& e) {
                // A load error ends here and becomes the result false; RunReplay turns that into
                // its own failure path.
                Engine::Log::Error("The replay of score {} cannot be loaded: {}", score.ID, e.what());
            }
            co_return PendingPlayBack().has_value();
        };
        s.SetPlayBackEnabled = [](bool on) { PlayBackEnabled() = on; };
        s.LaunchPlay = [](const std::string& chartId, const std::optional<std::string>& audioState) {
            Charts::BeatmapLauncher::LaunchGameplay(Charts::LaunchServices::Current().GetChartInfo(chartId), std::nullopt,
                                                    std::string(ScenesControl::LoadingArgs::StandardTemplate), audioState);
        };
        s.ShowMessage = [](const std::string& title, const std::string& content) { UI::MessageBox::Show(title, content); };
        s.ShowBubble = [](const std::string& text) { UI::BubbleUI::Open(text); };
        return s;
    }();
    return services;
}

// Holds the score and replay between the load and the play that uses them. Callers get a reference
// and can also empty it.
std::optional<RankingServices::PlayBack>& RankingServices::PendingPlayBack() {
    static std::optional<PlayBack> pending;
    return pending;
}

bool& RankingServices::PlayBackEnabled() {
    static bool enabled = false;
    return enabled;
}

void RankingView::RegisterTemplates() {
    // Makes repeated calls harmless: Open, PrepareReusableInstance and the installation all come
    // through here. The screen is registered last, so its presence implies that the row templates
    // exist.
    if (Engine::Templates::Exists(TemplatePath)) return;
    BuildRowTemplates();
    Engine::Templates::Register(TemplatePath, BuildScreen, true);
}

void InstallRankingScreens() {
    RankingView::RegisterTemplates();
    PlayerFileChoiceUI::RegisterTemplate();
    SharedScoreLink::Install();
}

RankingView* RankingView::Open(const std::string& chartId, std::shared_ptr<LeaderboardProvider> shareLeaderboard) {
    // An existing view is shown again instead of building a second one. Show ignores the request
    // while a transition runs, and the instance is returned all the same.
    if (Instance) {
        Instance->Show(chartId, std::move(shareLeaderboard));
        return Instance;
    }
    RegisterTemplates();
    GameObject* root = Engine::Templates::Instantiate(TemplatePath);
    RankingView* view = root->GetComponent<RankingViewContainer>()->View;
    // Set before Show because list items reach the view through Instance, for example to load a
    // page or to find a modifier icon.
    Instance = view;
    view->Show(chartId, std::move(shareLeaderboard));
    root->SetActive(true);
    return view;
}

RankingView* RankingView::PrepareReusableInstance() {
    // An existing view is returned as it is, and its reusable_ flag does not change.
    if (Instance) return Instance;
    RegisterTemplates();
    GameObject* root = Engine::Templates::Instantiate(TemplatePath);
    RankingView* view = root->GetComponent<RankingViewContainer>()->View;
    // Makes Back deactivate the container without destroying it. The container stays inactive
    // until the first Show, which also performs the delayed initialisation.
    view->reusable_ = true;
    root->SetActive(false);
    Instance = view;
    return view;
}

void RankingView::EnsureInitialized() {
    if (initialized_) return;
    // Set before the work, so Initialize runs at most once even if it throws.
    initialized_ = true;
    Initialize();
}

void RankingView::Initialize() {
    for (std::int32_t i = 0; i < Modifiers::ModifierCount; ++i) {
        const std::string name(Modifiers::ToString(static_cast<Modifier>(i)));
        try {
            // A failed load costs only this icon: the loop goes on, and the item of that modifier
            // later shows no sprite.
            modiferIcons_[name] = Engine::Resources::LoadOrThrow<Engine::Sprite>("Mods/" + name);
        } catch (const std::exception& e) {
            Engine::Log::Warning("No icon of the modifier {}: {}", name, e.what());
        }
    }
    if (ReplayBtnState) ReplayBtnState->Initialize();
    // Position and mask padding are taken before the first fold. MoveFold calculates from these
    // stored values, so repeated folds do not add up to a drift.
    if (TopSection) topSectionHome_ = TopSection->AnchoredPosition();
    if (RankList) {
        rankListPadding_ = RankList->GetGameObject()->GetComponent<Engine::RectMask>()->Padding();
        // The event only arms a countdown; Update performs the settling later.
        scrollDone_ = Engine::ScopedSubscription(RankList->OnScrollDone(), [this] { settleIn_ = 1; });
    }
}

// The fold: the podium rises by SCROLL_VIEW_RAISE_UP and fades, the list's mask opens.
void RankingView::MoveFold(ScrollState state, bool instant) {
    if (!TopSection || !RankList) return;
    const ScrollState from = foldState_;
    // Changed at once and not when the tween ends, so Update sees the new state and does not start
    // the same fold again in the next frame.
    foldState_ = state;
    auto* mask = RankList->GetGameObject()->GetComponent<Engine::RectMask>();
    const Vector2 home = topSectionHome_;
    const Engine::Vector4 padding = rankListPadding_;
    // One number drives all three parts, with 0 for unfolded and 1 for folded. At 0.5 the podium
    // has risen half the distance, its alpha is 0.5 and a padding of 330 has shrunk to 165.
    auto apply = [this, mask, home, padding](float folded) {
        TopSection->SetAnchoredPosition({home.x, home.y + SCROLL_VIEW_RAISE_UP * folded});
        TopSectionFade->SetAlpha(1 - folded);
        mask->SetPadding({padding.x * (1 - folded), padding.y * (1 - folded), padding.z * (1 - folded),
                          padding.w * (1 - folded)});
    };
    const float start = from == ScrollState::Folded ? 1.0f : 0.0f, end = state == ScrollState::Folded ? 1.0f : 0.0f;
    // With no distance to travel the end values are written directly, which also restores the
    // exact layout when the state is unchanged.
    if (instant || start == end) {
        apply(end);
        return;
    }
    Play({{0.25f, 0, [apply, start, end](float p) { apply(start + (end - start) * p); }, {}}});
}

// After a release or a wheel step: back to the top and unfolded when the list rests near its
// start, folded otherwise.
void RankingView::SettleFold() {
    // Judged by where the list is heading, not by where it is now, so a fling that is still moving
    // settles according to its target.
    if (RankList->IntendingPosition() < initialPosition_ + SCROLL_VIEW_RAISE_UP) {
        MoveFold(ScrollState::Default, false);
        // Near the start, unfolding alone would leave the rows slightly scrolled under the podium,
        // so the list also returns to its first position.
        RankList->SlideTo(initialPosition_, false, false);
    } else {
        MoveFold(ScrollState::Folded, false);
    }
}

// Runs the given tweens side by side and calls done once, after the last of them has finished.
// Update advances them, so nothing progresses while the view is not updated.
void RankingView::Play(std::vector<Tween> parts, std::function<void()> done) {
    // Shared by the callbacks of all parts: each finished part lowers it by one, and the part that
    // brings it to 0 calls done.
    auto remaining = std::make_shared<std::size_t>(parts.size());
    auto finish = [remaining, done = std::move(done)] {
        if (--*remaining == 0 && done) done();
    };
    if (parts.empty() && done) {
        done();
        return;
    }
    for (auto& part : parts) {
        auto tween = std::make_shared<Tween>(std::move(part));
        auto inner = std::move(tween->Done);
        // The part's own callback runs before the common count, so all of these have run by the
        // time done is called.
        tween->Done = [inner = std::move(inner), finish] {
            if (inner) inner();
            finish();
        };
        // Writes the start value now; otherwise the old look would remain until the next Update.
        tween->Apply(0);
        tweens_.push_back(std::move(tween));
    }
}

void RankingView::Update() {
    // Tweens on unscaled time.
    const float dt = Engine::Time::UnscaledDeltaTime();
    // Iterates over a copy while tweens_ is refilled with the unfinished ones, so a Play call made
    // during the loop cannot invalidate the iteration.
    auto running = tweens_;
    tweens_.clear();
    std::vector<std::shared_ptr<Tween>> finished;
    for (auto& tween : running) {
        tween->Elapsed += dt;
        // A duration of 0 finishes in its first Update and avoids a division by zero. The limit of
        // 1 keeps a long frame from overshooting the target.
        const float t = tween->Duration <= 0 ? 1 : std::min(tween->Elapsed / tween->Duration, 1.0f);
        tween->Apply(QuadOut(t));
        (t >= 1 ? finished : tweens_).push_back(tween);
    }
    // Callbacks run after all tweens have moved. They may queue new tweens, as SwitchDetailView
    // does, and those advance from the next Update on.
    for (auto& tween : finished)
        if (tween->Done) tween->Done();

    // The fold follows the list: scrolling up folds the podium away; a release settles it.
    if (RankList && RankList->Items().size() > 0) {
        // The rest position is known only once the list holds rows. It is taken a single time and
        // then serves as the reference for folding and settling.
        if (!initialPositionTaken_) {
            initialPosition_ = RankList->Position();
            initialPositionTaken_ = true;
        }
        // The countdown starts at 1: the first Update lowers it to 0, the next one settles and
        // leaves -1, which means idle. While it runs, the folding branch below is off. That branch
        // needs both the current and the intended position more than one unit past the start, so a
        // list on its way back to the top does not fold again.
        if (settleIn_ >= 0 && settleIn_-- == 0) SettleFold();
        else if (foldState_ == ScrollState::Default && settleIn_ < 0 && RankList->Position() > initialPosition_ + 1 &&
                 RankList->IntendingPosition() > initialPosition_ + 1)
            MoveFold(ScrollState::Folded, false);
    }

    // Loading more rows as the list nears its end.
    if (!third_.ScoreModel() || !leaderboardProvider_ || leaderboardProvider_->IsEndOfList() || isAppendingScoreList_ ||
        !RankList)
        return;
    const auto count = static_cast<std::int32_t>(RankList->Items().size());
    // Near the end: the last row is within the look-ahead below the view's bottom edge.
    const float viewBottom = RankList->Position() + RankList->GetGameObject()->GetRectTransform()->GetRect().height;
    // Row positions grow downwards. With a view 870 high and the last row at 2000, loading starts
    // once the position reaches 1130 - LoadMoreLookAhead. The lower limit of 0 for the index keeps
    // an empty list from asking for row -1.
    if (viewBottom < RankList->GetItemPosition(std::max(count - 1, 0)) - LoadMoreLookAhead) return;
    Engine::Log::Info("Load more score info...");
    // Set before the task starts, because Update runs each frame and would otherwise request the
    // same rows several times.
    isAppendingScoreList_ = true;
    // Stored in the view so that a page change, Back or the destruction of the view can cancel
    // this request.
    scoreListLoadingTokenSource_ = std::make_shared<Engine::CancellationTokenSource>();
    LoadMoreRows(leaderboardProvider_, scoreListLoadingTokenSource_->Token()).Forget();
}

// Coroutines hold their own reference to the flag behind alive_ and can still read it after the
// view is gone. Clearing it stops them at their next check, and cancelling lets a waiting load end
// early. Instance is reset only if it still points here, so a newer view is not unregistered.
void RankingView::OnDestroy() {
    *alive_ = false;
    if (scoreListLoadingTokenSource_) scoreListLoadingTokenSource_->Cancel();
    if (illustration_) illustration_->Dispose();
    illustration_.reset();
    if (Instance == this) Instance = nullptr;
}

void RankingView::Show(const std::string& chartID, std::shared_ptr<LeaderboardProvider> shareLinkLeaderboard) {
    // Checked before anything changes, so a bad call leaves an open board as it was.
    if (chartID.empty()) throw std::invalid_argument("ChartID can't be empty");
    EnsureInitialized();
    // During a transition the call has no effect: neither the chart nor the leaderboard is
    // replaced.
    if (switching_) return;
    openingChart_ = chartID;
    // Rebuilt at each opening, which also removes the share tab of an earlier one.
    ModeList->Clear();
    for (const auto& tab : RankModeListItems) ModeList->Add(tab);
    enableShareTab_ = shareLinkLeaderboard != nullptr;
    if (enableShareTab_) {
        shareLeaderboard_ = std::move(shareLinkLeaderboard);
        ModeList->Add(ShareTab);
    }
    // The board remains hidden until LoadFirstPage has rows for it, so rows of the previous chart
    // do not show through.
    Screen->GetGameObject()->SetActive(false);
    ViewContainer->SetActive(true);

    ShowBackground(chartID);

    // A share leaderboard takes precedence over the stored page. The stored number is cast
    // unchecked, which is why the tab search below must be able to fail.
    const RankPage page = enableShareTab_ ? RankPage::ShareLink
                                          : static_cast<RankPage>(Storage::StorageItems::LeaderboardModePreference());
    const auto tab = ModeList->FindItemIndex([page](const Tweska::Core::VexListItemData& item) {
        const auto* data = item.Get<RankModeListItem::Data>();
        return data && data->Page == page;
    });
    ModeList->Select(tab, true);
    // A page without a tab, such as an outdated stored number, falls back to the local board.
    LoadScoreList(tab >= 0 ? page : RankPage::LocalLeaderBoard);

    // Blocks Back, OpenReplay and another Show for the 0.25 seconds of the fade; the callback
    // below releases it.
    switching_ = true;
    BackgroundCanvas->SetActive(true);
    Play({{0.25f, 0, [this](float p) { ViewFadeGroup->SetAlpha(p); }, {}},
          {0.25f, 0, [this](float p) { Background->SetColor(Lerp({0, 0, 0, 0}, kBackdrop, p)); }, {}}},
         [this] {
             auto& services = RankingServices::Current();
             // The panels of the song list go away only after the fade, when the screen already
             // covers them. All three conditions are needed because these services are optional.
             if (services.IsInSongList && services.IsInSongList() && services.HideSongListPanels)
                 services.HideSongListPanels();
             switching_ = false;
         });
    ViewContainer->SetActive(true);
}

void RankingView::ShowBackground(const std::string& chartID) {
    // The previous picture is released before the next is loaded. The new one stays in
    // illustration_ so that the next call or OnDestroy can dispose of it.
    if (illustration_) illustration_->Dispose();
    illustration_.reset();
    const auto& info = General::Catalogue::BeatmapUtils::GetChartInfo(chartID);
    bool hidden = false;
    IsLockedOrUnrevealed(chartID, hidden);
    std::string uri = info.ChartInfo.MetaData.IllustrationUri;
    // A hidden song must not reveal itself through its picture, so its own address is replaced
    // before loading.
    if (hidden) uri = HiddenIllustration;
    std::shared_ptr<Engine::Sprite> sprite;
    if (!uri.empty()) {
        try {
            illustration_ = General::ResUtils::LoadVeximg(uri);
            if (illustration_) sprite = illustration_->ToSprite(true);
        } catch (const std::exception& e) {
            // A picture that fails to load does not stop the opening; the panel then gets a plain
            // colour.
            Engine::Log::Warning("The illustration of {} cannot be loaded: {}", chartID, e.what());
        }
    }
    Background->SetSprite(sprite);
    Illustration->SetSprite(sprite);
    Illustration->SetColor(sprite ? Color{1, 1, 1, 1} : Color{0.16f, 0.18f, 0.27f, 1});
}

void RankingView::LoadScoreList(RankPage page) {
    // Cancelling before replacing the source keeps a slow answer for the old page from filling the
    // board of the new one: the old task finds its token cancelled when it resumes.
    if (scoreListLoadingTokenSource_) scoreListLoadingTokenSource_->Cancel();
    scoreListLoadingTokenSource_ = std::make_shared<Engine::CancellationTokenSource>();
    // A cancelled LoadMoreRows returns without clearing this flag. Without the reset here the new
    // page would never load more rows.
    isAppendingScoreList_ = false;
    // The share page uses the leaderboard handed to Show. Other pages, and a share page without
    // such a leaderboard, ask the selector.
    leaderboardProvider_ = page == RankPage::ShareLink && shareLeaderboard_
                               ? shareLeaderboard_
                               : RankDataSourceSelector::Instance().GetDataSource(page);
    LoadFirstPage(leaderboardProvider_, scoreListLoadingTokenSource_->Token()).Forget();
}

Engine::Task<> RankingView::LoadFirstPage(std::shared_ptr<LeaderboardProvider> provider, Engine::CancellationToken token) {
    // A local copy of the pointer, held by the coroutine frame. Reading the member after an await
    // would touch a view that may already be destroyed.
    const std::shared_ptr<bool> alive = alive_;
    NoAnyRecord->SetActive(false);
    ScoreListLoading->SetActive(false);
    // Shared with the tween's callback, since either side can outlive the other: the coroutine may
    // be cancelled while the slide is still running.
    auto slid = std::make_shared<bool>(false);
    Play({{0.25f, 0, [this](float p) { Screen->SetAnchoredPosition({470, -40 - 400 * p}); }, {}},
          {0.25f, 0, [this](float p) { ScreenFadeGroup->SetAlpha(1 - p); }, {}}},
         [slid] { *slid = true; });
    try {
        while (!*slid && *alive) co_await Engine::DelayFrame(1, token);
        // Repeated after each await. The token covers a change of page or closing, the flag the
        // destruction of the view; members may be used only after both have been tested.
        if (token.IsCancellationRequested() || !*alive) co_return;
        Screen->GetGameObject()->SetActive(false);
        ScoreListLoading->SetActive(true);
        // The answer may arrive on a worker; the view is touched on the main thread only.
        RankRows rows = co_await provider->ResetAndLoadFirstPage(openingChart_, token).OnMainThread();
        if (token.IsCancellationRequested() || !*alive) co_return;
        ScoreListLoading->SetActive(false);
        // Places beyond the answer become empty models. Two rows fill the first and second place,
        // and the third shows NO RECORD.
        auto at = [&rows](std::size_t i) -> std::optional<ScoreModel> {
            return i < rows.size() ? std::optional<ScoreModel>(rows[i]->ScoreModel) : std::nullopt;
        };
        first_.SetScoreModel(at(0));
        second_.SetScoreModel(at(1));
        third_.SetScoreModel(at(2));
        RefreshPodium();
        if (first_.ScoreModel()) {
            RankList->Clear();
            // The first three rows are on the podium. Of five rows, those at index 3 and 4 go into
            // the list; with fewer than four the list is empty and the note about no more records
            // appears.
            for (std::size_t i = 3; i < rows.size(); ++i) RankList->Add(rows[i]);
            NoMoreRecord->SetActive(rows.size() < 4);
            // Called directly, without the cover of SwitchDetailView, so the first place replaces
            // the shown details at once.
            UpdateDetailView(1, *first_.ScoreModel());
            // Unfolds without a tween while the board is still hidden; a fold left over from the
            // previous page would otherwise be seen moving.
            MoveFold(ScrollState::Default, true);
            RankList->SlideToTop(true);
            Screen->GetGameObject()->SetActive(true);
            // The reverse of the slide above: the board rises from -440 back to -40 while it fades
            // in.
            Play({{0.25f, 0, [this](float p) { Screen->SetAnchoredPosition({470, -440 + 400 * p}); }, {}},
                  {0.25f, 0, [this](float p) { ScreenFadeGroup->SetAlpha(p); }, {}}});
        } else {
            ShowEmptyContentMsg(Translation::Lang::Get("ranking.no_other_record"));
        }
    } catch (const RankDataException& e) {
        if (!*alive) co_return;
        ScoreListLoading->SetActive(false);
        // The text of this exception is shown to the player, while the general handler below only
        // logs. Handlers are tried in order, so the specific ones have to come first.
        ShowEmptyContentMsg(e.what());
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        Engine::Log::Error("The first page of the board failed: {}", e.what());
    }
}

// Provider and token are taken by value, so the coroutine keeps its own copies even when the view
// switches to another provider.
Engine::Task<> RankingView::LoadMoreRows(std::shared_ptr<LeaderboardProvider> provider, Engine::CancellationToken token) {
    const std::shared_ptr<bool> alive = alive_;
    try {
        RankRows rows = co_await provider->LoadMore(token).OnMainThread();
        if (token.IsCancellationRequested() || !*alive) co_return;
        for (auto& row : rows) RankList->Add(row);
        // Cleared after the rows are in the list, so the next Update measures the distance to the
        // new last row.
        isAppendingScoreList_ = false;
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        Engine::Log::Error("Loading more of the board failed: {}", e.what());
    }
}

void RankingView::ShowEmptyContentMsg(const std::string& message) {
    // The message object lies outside the sliding board and is therefore visible while the board
    // itself is inactive.
    NoAnyRecord->SetActive(true);
    emptyContentMsg_ = message;
    Text.EmptyContentMsg->SetText(message);
}

void RankingView::RefreshPodium() {
    // The three arrays share one index. An empty place shows NO RECORD and 0000000, so labels of a
    // previous board do not remain.
    const RankInfo* places[] = {&first_, &second_, &third_};
    Engine::Label* names[] = {Text.FirstName, Text.SecondName, Text.ThirdName};
    Engine::Label* scores[] = {Text.FirstScore, Text.SecondScore, Text.ThirdScore};
    for (int i = 0; i < 3; ++i) {
        names[i]->SetText(places[i]->UserName());
        scores[i]->SetText(places[i]->ScoreText());
    }
}

// The SHA-1 of the chart file's bytes as they are now, which UpdateDetailView passes to the check
// for an available replay. A missing asset or an error gives an empty string and does not keep the
// detail panel from being filled.
std::string RankingView::ExpectedChartHash() const {
    try {
        const auto& info = General::Catalogue::BeatmapUtils::GetChartInfo(openingChart_);
        auto asset = General::ResUtils::LoadRes<Engine::TextAsset>(info.ChartInfo.BeatmapUri, Quenta::ResUsage::Temp(0));
        if (!asset) return {};
        const auto bytes = asset->Bytes();
        return Util::Sha1Utils::ComputeSHA1(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    } catch (const std::exception& e) {
        Engine::Log::Warning("The chart of {} cannot be hashed: {}", openingChart_, e.what());
        return {};
    }
}

void RankingView::UpdateDetailView(std::int32_t rankIndex, const ScoreModel& model) {
    // Replay and share link act on this copy, so it changes together with what the panel shows.
    currentScoreModel_ = model;
    detail_.UserName = model.Username;
    detail_.Rank = rankIndex;
    detail_.Score = model.Score;
    detail_.Accuracy = model.ScoreAccuracy;
    detail_.Exact = model.ScoreExactCount;
    // The panel counts in four groups, while the score stores finer ones. 900 Exact, 50 Perfect,
    // 20 Great and 10 Good appear as Perfect 950 and Good 30, with Exact 900 and Great 20 below.
    detail_.Perfect = model.ScoreExactCount + model.ScorePerfectCount;
    detail_.Great = model.ScoreGreatCount;
    detail_.Good = model.ScoreGreatCount + model.ScoreGoodCount;
    detail_.Bad = model.ScoreBadCount;
    detail_.Miss = model.ScoreMissCount;
    const std::time_t played = static_cast<std::time_t>(model.PlayedAt.ToUnixTimeSeconds());
    // Shown in the time zone of the device, not in UTC.
    detail_.AchievedTime = fmt::format("{:%Y-%m-%d %H:%M}", fmt::localtime(played));
    Text.UserName->SetText(detail_.UserName);
    Text.Rank->SetText(fmt::format("#{}", detail_.Rank));
    Text.Score->SetText(fmt::format("{:07d}", detail_.Score));
    Text.Accuracy->SetText(Format::I18nUtils::ToPercentString(detail_.Accuracy));
    Text.Perfect->SetText(std::to_string(detail_.Perfect));
    Text.Good->SetText(std::to_string(detail_.Good));
    Text.Bad->SetText(std::to_string(detail_.Bad));
    Text.Miss->SetText(std::to_string(detail_.Miss));
    Text.Exact->SetText(fmt::format("Exact {}", detail_.Exact));
    Text.Great->SetText(fmt::format("Great {}", detail_.Great));
    Text.AchievedTime->SetText(detail_.AchievedTime);

    DetailViewGrade->SetSprite(Util::GameRules::GradeIconUtils::GetLevelIcon(model.Grade, DetailStatus(model)));

    RippleList->Clear();
    // Only a view of the model's string, so the model has to stay alive until the loop ends.
    std::string_view rest = model.Modifiers;
    while (true) {
        const auto comma = rest.find(',');
        // Without another comma the count is npos and the whole remainder is taken. Blanks around
        // a name are dropped, so "A, B" yields A and B.
        const std::string name = Trim(rest.substr(0, comma));
        const auto modifier = name.empty() ? std::nullopt : ModifierNamed(name);
        // Empty and unknown names get no icon, and neither do KeyboardMode and TouchMode.
        if (modifier && *modifier != Modifier::KeyboardMode && *modifier != Modifier::TouchMode)
            RippleList->Add(RippleListItemData{name, true});
        // Must come before the removal: npos + 1 wraps to 0, nothing would be removed, and the
        // loop would not end.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    RippleSection->SetActive(!RippleList->Items().empty());

    OnlineDelayTip->SetActive(leaderboardProvider_ && !leaderboardProvider_->IsRealTime());

    // Hidden while its layout changes, then shown again only if a replay is available for this
    // score.
    ReplayBtn->SetActive(false);
    // The share link is built from the online ID, so a score without one gets the layout without
    // the share part.
    ReplayBtnState->StateAnimator.SetState(model.OnlineID.empty() ? RankingReplayBtnState::State::CannotShare
                                                                  : RankingReplayBtnState::State::Default);
    ReplayBtn->SetActive(Replay::ReplayFiles::IsReplayAvailable(model, ExpectedChartHash(),
                                                                Integration::Cirrova::IsEnableAndLogin()));
}

void RankingView::SwitchDetailView(std::int32_t rankIndex, const ScoreModel& model) {
    // Presses during the cover's fade in and out, 0.5 seconds together, are dropped and not
    // queued.
    if (disableSwitchDetailView_) return;
    // The score on display is not loaded again. Several fields are compared together, so two
    // scores that share an ID are still told apart by score, name or time.
    if (currentScoreModel_ && currentScoreModel_->ID == model.ID && currentScoreModel_->OnlineID == model.OnlineID &&
        currentScoreModel_->Score == model.Score && currentScoreModel_->Username == model.Username &&
        currentScoreModel_->PlayedAt == model.PlayedAt)
        return;
    // Set before the cover closes, so a replay or share pressed during the fade already refers to
    // the new score.
    currentScoreModel_ = model;
    disableSwitchDetailView_ = true;
    // The callback copies the model, since the reference may belong to a row that is gone 0.25
    // seconds later. The texts change under the closed cover, and only the second fade releases
    // the lock.
    Play({{0.25f, 0, [this](float p) { PlayerRecordFadeGroup->SetAlpha(p); }, {}}}, [this, rankIndex, model] {
        UpdateDetailView(rankIndex, model);
        Play({{0.25f, 0, [this](float p) { PlayerRecordFadeGroup->SetAlpha(1 - p); }, {}}},
             [this] { disableSwitchDetailView_ = false; });
    });
}

void RankingView::ShowFirstDetail() {
    // An empty place has no details, so a press on it does nothing.
    if (first_.ScoreModel()) SwitchDetailView(1, *first_.ScoreModel());
}
void RankingView::ShowSecondDetail() {
    if (second_.ScoreModel()) SwitchDetailView(2, *second_.ScoreModel());
}
void RankingView::ShowThirdDetail() {
    if (third_.ScoreModel()) SwitchDetailView(3, *third_.ScoreModel());
}

void RankingView::CopyShareLink() {
    // Repeats the condition of the button layout, because without an online ID there is no link to
    // copy.
    if (!currentScoreModel_ || currentScoreModel_->OnlineID.empty()) return;
    auto& services = RankingServices::Current();
    Engine::Platform::SetClipboardText(ShareLink::ScoreLink(currentScoreModel_->OnlineID, services.ShareHost));
    if (services.ShowBubble) services.ShowBubble(Translation::Lang::Get("leaderboard.score_link.copied"));
}

// Undoes the three changes with which RunReplay begins; the two have to be kept in step.
void RankingView::ReplayIdleLook() {
    ReplayLoadingIcon->SetActive(false);
    ReplayIcon->SetActive(true);
    ClickBlockLayer->SetActive(false);
}

void RankingView::OpenReplay() {
    if (switching_ || !currentScoreModel_) return;
    bool hidden = false;
    // Starts as locked, so a chart whose lookup throws is refused with the same message and not
    // played.
    bool locked = true;
    try {
        locked = IsLockedOrUnrevealed(openingChart_, hidden);
    } catch (const std::exception& e) {
        Engine::Log::Error("The chart {} of the board is unknown: {}", openingChart_, e.what());
    }
    if (locked) {
        auto& services = RankingServices::Current();
        if (services.ShowMessage)
            services.ShowMessage(Translation::Lang::Get("nouns.general.info"), Translation::Lang::Get("replay.chart.locked.tip"));
        return;
    }
    // Set before the task starts, so a second press cannot begin another replay. RunReplay clears
    // it only after a failure.
    switching_ = true;
    RunReplay().Forget();
}

Engine::Task<> RankingView::RunReplay() {
    const std::shared_ptr<bool> alive = alive_;
    auto& services = RankingServices::Current();
    try {
        ReplayLoadingIcon->SetActive(true);
        ReplayIcon->SetActive(false);
        ClickBlockLayer->SetActive(true);
        // Copied because the current score may change during the awaits below, and because
        // LoadPlayBack keeps a reference to what it receives.
        const ScoreModel score = *currentScoreModel_;
        // A false result is turned into an exception, so this failure takes the same way back as
        // the ones below.
        if (!co_await services.LoadPlayBack(score).OnMainThread()) throw std::runtime_error("Fail to load playback");
        services.SetPlayBackEnabled(true);
        for (std::int32_t i = 0; i < Modifiers::ModifierCount; ++i)
            Modifiers::ModifierManager::Set(static_cast<Modifier>(i), false);
        // The individual switches are cleared first and then published together. Readers of the
        // cache, such as ResultReporter::Judge, see the change from here on.
        Modifiers::ModifierManager::SetCache();
        // An empty string would not parse as JSON either; this check gives the log a clearer
        // reason.
        if (score.ChartEnv.empty()) throw std::runtime_error("The score has no chart environment");
        const nlohmann::json env = nlohmann::json::parse(score.ChartEnv);
        std::optional<std::string> audioState;
        // An object may name an audio state, and a value that is not a string is ignored. JSON
        // null counts as no settings, any other kind is an error.
        if (env.is_object()) {
            const auto found = env.find("game.audio.state");
            if (found != env.end() && found->is_string()) audioState = found->get<std::string>();
        } else if (!env.is_null()) {
            throw std::runtime_error("The chart environment is not an object");
        }
        co_await Engine::DelayFrame(2);
        // The view may have been closed during the two frames; openingChart_ below is one of its
        // members.
        if (!*alive) co_return;
        const auto& chart = General::Catalogue::BeatmapUtils::GetChartInfo(openingChart_).ChartInfo;
        // An audio state that the chart enforces overrides the one stored with the score.
        if (auto enforced = General::Catalogue::BeatmapUtils::GetEnforcedAudioState(chart); enforced && !enforced->empty())
            audioState = enforced;
        services.LaunchPlay(openingChart_, audioState);
        co_return; // the scene change closes the screen; switching stays set
    } catch (const std::exception& e) {
        Engine::Log::Error("The replay cannot be started: {}", e.what());
    }
    // Stands after the handler because C++ does not allow co_await inside a catch block. The
    // loading look and the click block remain for three seconds after a failure, and only then can
    // the button be pressed again.
    co_await Engine::Delay(3000, Engine::DelayType::UnscaledDeltaTime);
    if (!*alive) co_return;
    // Takes back the switch set before the failure, so the next normal play does not start as a
    // playback.
    services.SetPlayBackEnabled(false);
    ReplayIdleLook();
    switching_ = false;
}

void RankingView::Back() {
    // Closing is refused while the screen opens, already closes, or starts a replay.
    if (switching_) return;
    switching_ = true;
    // Stops a running load, so its answer does not touch the board while it fades out or after it
    // is gone.
    if (scoreListLoadingTokenSource_) scoreListLoadingTokenSource_->Cancel();
    scoreListLoadingTokenSource_.reset();
    auto& services = RankingServices::Current();
    // Shown before the fade, so the song list is already there as this screen becomes transparent.
    if (services.IsInSongList && services.IsInSongList() && services.ShowSongListPanels) services.ShowSongListPanels();
    Play({{0.25f, 0, [this](float p) { Screen->SetAnchoredPosition({470, -40 - 400 * p}); }, {}},
          {0.25f, 0, [this](float p) { ViewFadeGroup->SetAlpha(1 - p); }, {}},
          {0.25f, 0, [this](float p) { ScreenFadeGroup->SetAlpha(1 - p); }, {}},
          {0.25f, 0, [this](float p) { Background->SetColor(Lerp(kBackdrop, {0, 0, 0, 0}, p)); }, {}}},
         [this] {
             // Released before the container goes, since a reusable view keeps its state and the
             // next Show would return early if this were still set.
             switching_ = false;
             ViewContainer->SetActive(false);
             // A view made by Open is destroyed, and the next Open builds a new one. A prepared
             // view stays inactive, with its icons and stored layout, for the next Show.
             if (!reusable_) Engine::Object::Destroy(ViewContainer);
         });
}

} // namespace Ranking
