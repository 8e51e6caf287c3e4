// Ranking screens: layout of the result and ranking screens.
#include "src/Ranking/Screens/ResultScreens.h"

#include "src/Corvik/Images/Veximg.h"
#include "src/Format/I18nUtils.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/GamePlay/HitObject.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Ranking/AfterPlay/ResultSummary.h"
#include "src/Ranking/Screens/RealityView.h"
#include "src/Ranking/Screens/ResultScreenShow.h"
#include "src/Ranking/Screens/ResultWidgets.h"
#include "src/Ranking/Screens/ScreenParts.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Util/GameRules/GradeIconUtils.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Ranking {

namespace {

// The veil over the illustration reuses these r, g, b values with its own alpha, so a change here
// also retints the picture.
const Engine::Color kBackground{0.09f, 0.10f, 0.16f, 1};
const Engine::Color kPanel{0.16f, 0.18f, 0.27f, 1};
const Engine::Color kText{0.95f, 0.95f, 0.97f, 1};
const Engine::Color kDim{0.65f, 0.68f, 0.78f, 1};
const Engine::Color kGain{0.55f, 0.9f, 0.6f, 1};
const Engine::Color kWarn{0.95f, 0.65f, 0.2f, 1};

using ScreenParts::Box;
using ScreenParts::Text;

} // namespace

// Sorts the biases into equal bins over -range..+range, then scales the counts by the fullest bin.
// With 10 bins and a range of 0.1, a bias of 0.03 gives t = 0.13 / 0.2 = 0.65 and lands in bin 6.
// Negative biases fall in the left half, positive ones in the right.
BiasHistogram BiasHistogram::Build(const std::vector<float>& biases, int bins, float range) {
    BiasHistogram h;
    // At least one bin is kept even for bins <= 0: the size() - 1 below would wrap on an empty
    // vector, and max_element would have nothing to point at.
    h.Counts.assign(static_cast<std::size_t>(std::max(bins, 1)), 0);
    h.Heights.assign(h.Counts.size(), 0.0f);
    for (float b : biases) {
        // A NaN would pass through the clamp and make the cast to an index undefined; a range of 0
        // would divide by zero. With range <= 0 no bias is counted and the result stays flat.
        if (!std::isfinite(b) || range <= 0) continue;
        // Biases beyond the range are pulled to its edge, so they count in the first or last bin
        // instead of being dropped.
        const float t = (std::clamp(b, -range, range) + range) / (2 * range);
        // A bias at +range gives t = 1, which is one past the last bin (10 of 0..9), hence the
        // min.
        const auto i = std::min(static_cast<std::size_t>(t * static_cast<float>(h.Counts.size())), h.Counts.size() - 1);
        ++h.Counts[i];
    }
    const std::int32_t most = *std::max_element(h.Counts.begin(), h.Counts.end());
    if (most == 0) return h; // nothing counted: flat, no 0/0
    // The heights are relative, not shares of the total: counts of 2, 8 and 4 become 0.25, 1 and
    // 0.5.
    for (std::size_t i = 0; i < h.Counts.size(); ++i)
        h.Heights[i] = static_cast<float>(h.Counts[i]) / static_cast<float>(most);
    return h;
}

// A loss reads the same as no change: 0.126 gives "+0.13", while 0 and -0.5 both give "+0.00". The
// test is on the unrounded value, so a rise of 0.001 also ends up as "+0.00".
std::string ResultScreenView::DeltaRealityText(double deltaReality) {
    return deltaReality > 0 ? fmt::format("+{:.2f}", deltaReality) : std::string("+0.00");
}

// Build() leaves these modifiers out of the icon row even when they are active. It affects the
// display alone; the modifier data is not touched.
bool ResultScreenView::IsHiddenModifier(Util::GameRules::Modifier m) {
    using M = Util::GameRules::Modifier;
    return m == M::PerfectionismI || m == M::PerfectionismII || m == M::DiffExactPerfect;
}

// averageBias is in seconds and printed in milliseconds with its sign: -0.0123 becomes "-12.3 ms".
std::string ResultScreenView::DetailLine(const ResultScreenData& data, float averageBias) {
    std::string line = fmt::format("{} {}   {} {}", Translation::Lang::Get("result.early"), data.Early,
                                   Translation::Lang::Get("result.late"), data.Late);
    // The mean counts the misses' biases too: without a single hit it says nothing about timing.
    const std::int64_t hits = static_cast<std::int64_t>(data.Exact) + data.Perfect + data.Great + data.Good + data.Bad;
    // Without a hit the line ends after the late count.
    if (hits > 0) line += fmt::format("   {:+.1f} ms", averageBias * 1000.0f);
    return line;
}

// Reads the judged biases straight from the live notes, so it has to run while HitObject::All()
// still holds the notes of this play. Build() turns to it when the screen data brings no biases of
// its own.
std::vector<float> ResultScreenView::CountedBiases() {
    std::vector<float> out;
    for (const GamePlay::HitObject* note : GamePlay::HitObject::All()) {
        // Fake and always-perfect notes would distort the timing picture, as their judgement says
        // nothing about the player's accuracy.
        if (note->IsFake || note->IsAlwaysPerfect) continue;
        if (note->Type != GamePlay::HitType::Tap && note->Type != GamePlay::HitType::Hold) continue;
        // Notes in other states, such as those not reached when the play ended, are left out;
        // misses stay in.
        if (note->Status != GamePlay::HitStatus::Completed && note->Status != GamePlay::HitStatus::Missed) continue;
        out.push_back(note->JudgeBias);
    }
    return out;
}

namespace {

// These names tie the registration below to the lists in Build(): a list finds its row layout by
// the same string it was registered under.
constexpr const char* PageTabTemplate = "UI/Result/ResultPageItem";
constexpr const char* ModIconTemplate = "UI/Result/ModListItem";
constexpr const char* BiasBarTemplate = "UI/Result/BiasViewItem";

// Registers the row layouts of the three lists. Build() calls it first, before a list names its
// template, and calls it again for each new screen.
void RegisterWidgetTemplates() {
    // The tab template stands for the whole set, since the three are registered together. A
    // template registered elsewhere under this name would make the other two be skipped.
    if (Engine::Templates::Exists(PageTabTemplate)) return;
    Engine::Templates::Register(
        PageTabTemplate,
        [](Engine::GameObject& root) {
            // Anchors from (0,0) to (0,1) with a height delta of 0 make the row as tall as its
            // list; just the width, 260, is fixed. The other two templates use the same scheme.
            auto* rect = root.GetRectTransform();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 0.5f});
            rect->SetSizeDelta({260, 0});
            root.AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0});
            auto* tab = root.AddComponent<ResultPageItem>();
            tab->On = Box(root.GetTransform(), "On", {0, 0}, {560, 150}, {0.36f, 0.45f, 0.75f, 1});
            tab->Off = Box(root.GetTransform(), "Off", {0, 0}, {560, 150}, kPanel);
            // Both backgrounds lie over the root's transparent image and let clicks pass through,
            // so the root receives them whichever of the two is showing.
            tab->On->SetRaycastTarget(false);
            tab->Off->SetRaycastTarget(false);
            tab->Title = Text(root.GetTransform(), "", 34, {0, 0}, {250, 64}, kText, Engine::TextAnchor::MiddleCenter);
        },
        true);
    Engine::Templates::Register(
        ModIconTemplate,
        [](Engine::GameObject& root) {
            auto* rect = root.GetRectTransform();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 0.5f});
            rect->SetSizeDelta({84, 0});
            auto* item = root.AddComponent<ModListItem>();
            // The icon sits on the row's root itself, so it is stretched to the row; preserving
            // the aspect keeps the art from being distorted by the 84-wide cell.
            item->Icon = root.AddComponent<Engine::Image>();
            item->Icon->SetPreserveAspect(true);
        },
        true);
    Engine::Templates::Register(
        BiasBarTemplate,
        [](Engine::GameObject& root) {
            auto* rect = root.GetRectTransform();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 0.5f});
            rect->SetSizeDelta({38, 0});
            root.AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0});
            auto* bar = root.AddComponent<BiasViewItem>();
            Engine::GameObject* b = Engine::GameObject::CreateUI("Bar", root.GetTransform());
            auto* barRect = b->GetRectTransform();
            // Anchor and pivot are both at the bottom centre, so a change of height grows the bar
            // upwards from a fixed foot 90 above the row's edge. The height starts at 0 until the
            // item is given its data.
            barRect->SetAnchorMin({0.5f, 0});
            barRect->SetAnchorMax({0.5f, 0});
            barRect->SetPivot({0.5f, 0});
            barRect->SetAnchoredPosition({0, 90});
            barRect->SetSizeDelta({26, 0});
            bar->Bar = b->AddComponent<Engine::Image>();
            bar->Title = Text(root.GetTransform(), "", 18, {0, 0}, {60, 50}, kText, Engine::TextAnchor::MiddleCenter);
            // The bin's title hangs from the bottom edge, under the bar's foot at 90, and the
            // count from the top edge, so neither moves with the bar's height.
            bar->Title->GetRectTransform()->SetAnchorMin({0.5f, 0});
            bar->Title->GetRectTransform()->SetAnchorMax({0.5f, 0});
            bar->Title->GetRectTransform()->SetAnchoredPosition({0, 40});
            bar->Count = Text(root.GetTransform(), "", 20, {0, 0}, {60, 30}, kText, Engine::TextAnchor::MiddleCenter);
            bar->Count->GetRectTransform()->SetAnchorMin({0.5f, 1});
            bar->Count->GetRectTransform()->SetAnchorMax({0.5f, 1});
            bar->Count->GetRectTransform()->SetAnchoredPosition({0, -20});
        },
        true);
}

// Makes a horizontal list of fixed size whose rows are built from the named template. It does not
// scroll, so the content has to fit: n rows need n * width + (n - 1) * spacing. The two tabs take
// 2 * 260 + 10 = 530 of 540.
Tweska::Core::VexListView* HorizontalList(Engine::Transform* parent, const char* name, Engine::Vector2 pos,
                                          Engine::Vector2 size, const char* rowTemplate, float spacing) {
    Engine::GameObject* o = Engine::GameObject::CreateUI(name, parent);
    o->GetRectTransform()->SetSizeDelta(size);
    o->GetRectTransform()->SetAnchoredPosition(pos);
    auto* list = o->AddComponent<Tweska::Core::VexListView>();
    list->SetItemTemplate(rowTemplate);
    list->SetVertical(false);
    list->SetSpacing(spacing);
    list->SetScrollable(false);
    return list;
}

// A page covers the whole canvas, so its children use the same centred coordinates as the root's.
// deactiveX is where it rests when switched away; Build() passes one canvas width to the left or
// right.
PageSwitchAnimation* Page(Engine::Transform* root, const char* name, float deactiveX) {
    Engine::GameObject* o = Engine::GameObject::CreateUI(name, root);
    o->GetRectTransform()->SetSizeDelta({1920, 1080});
    auto* page = o->AddComponent<PageSwitchAnimation>();
    page->DeactiveX = deactiveX;
    return page;
}

} // namespace

// Creates the screen's objects in drawing order, from the backdrop to the cover, and hands the
// animated ones to the ResultScreenShow on the canvas. Moving a block changes what lies over what.
// The report must outlive the screen's use of it, because the share button keeps its address.
void ResultScreenView::Build(Engine::Canvas& canvas, const ResultReport& report, const ResultScreenData& data) {
    RegisterWidgetTemplates();
    Engine::Transform* root = canvas.GetTransform();
    Box(root, "Backdrop", {0, 0}, {1920, 1080}, kBackground);
    auto* show = canvas.GetGameObject()->AddComponent<ResultScreenShow>();
    // The chart's illustration behind a dark veil (the show animation fades it in).
    if (!data.IllustrationUri.empty()) {
        // The illustration is decoration: when it fails to load, Artwork stays null, the plain
        // backdrop remains and the rest of the screen is still built.
        try {
            show->Artwork = General::ResUtils::LoadVeximg(data.IllustrationUri);
        } catch (const std::exception& e) {
            Engine::Log::Warning("The illustration {} cannot be loaded: {}", data.IllustrationUri, e.what());
        }
        if (show->Artwork) {
            Engine::Image* background = Box(root, "Background", {0, 0}, {1920, 1080}, {1, 1, 1, 1});
            background->SetSprite(show->Artwork->ToSprite(true));
            background->SetRaycastTarget(false);
            show->Background = background;
            // Created after the picture, so it lies on top and lets 18% of it through.
            Box(root, "Veil", {0, 0}, {1920, 1080}, {kBackground.r, kBackground.g, kBackground.b, 0.82f})
                ->SetRaycastTarget(false);
        }
    }
    show->ReportScore = static_cast<std::int32_t>(report.Score);
    show->ChartID = data.ChartID;
    show->NeedFullRetry = report.NeedFullRetry;
    show->ReportAccuracy = report.Accuracy;
    // The show needs valid flags in each frame, so its own default set is replaced only when the
    // after-play work offers one. Sharing that set is how the show learns that the server is
    // ready.
    if (auto flags = ResultSummary::ScreenFlags()) show->Flags = std::move(flags);
    show->Title = Text(root, data.Title, 64, {-380, 430}, {1000, 90});
    show->Difficulty = Text(root, data.Difficulty, 40, {-380, 360}, {1000, 60}, kDim);

    // The histogram of this play, also kept for the offset settings page.
    float average = 0;
    // Collect() also writes the mean into average, which the saved statistic and the detail line
    // below both read, so this has to come before them. Biases brought by the data win over those
    // of the live notes.
    const auto bars = BiasStatistics::Collect(data.Biases.empty() ? CountedBiases() : data.Biases, average);
    auto& last = LastBiasStatistic::Instance();
    last.Bias = bars;
    last.AverageBias = average;
    // The chart is stored with the histogram so that a reader can tell which chart it belongs to.
    last.ChartID = data.ChartID;
    show->BiasCollected = true;

    PageSwitchAnimation* basic = Page(root, "BasicPage", -1920);
    PageSwitchAnimation* detail = Page(root, "DetailPage", 1920);
    Engine::Transform* b = basic->GetTransform();
    Engine::Transform* d = detail->GetTransform();

    // Summary page: grade icon and score panel.
    Box(b, "ScorePanel", {-480, 40}, {820, 560}, kPanel);
    // The grade art at full size, shown at 0.3 (where the show animation brings it).
    // The top grades (R, M, SS) at 0.8 of that size.
    const float gradeSize = static_cast<std::int32_t>(report.GradeInfo.second) <= 2 ? 800.0f : 1000.0f;
    auto* icon = Box(b, "Grade", {-700, 90}, {gradeSize, gradeSize}, {1, 1, 1, 1});
    // On screen the art is 0.3 * 1000 = 300 across, or 240 for the top grades.
    icon->GetGameObject()->GetTransform()->SetLocalScale({0.3f, 0.3f, 1});
    show->Grade = icon;
    icon->SetSprite(Util::GameRules::GradeIconUtils::GetLevelIcon(report.GradeInfo.second, report.GradeInfo.first));
    icon->SetPreserveAspect(true);
    // The word of the first status above the score, at its native size.
    if (!report.GradeInfo.first.empty()) {
        // The file name carries the number of the status, so renumbering SummaryStatus would pick
        // other pictures. Statuses after the first get no word.
        const std::string word =
            fmt::format("Summary/fore{}", static_cast<std::int32_t>(report.GradeInfo.first.front()));
        try {
            auto sprite = Engine::Resources::LoadOrThrow<Engine::Sprite>(word);
            auto* image = Box(b, "Word", {-320, 270}, {480, 96}, {1, 1, 1, 1});
            image->SetSprite(sprite);
            // Replaces the 480 x 96 given above with the sprite's own size, so it must follow
            // SetSprite().
            image->SetNativeSize();
            image->SetRaycastTarget(false);
            show->Word = image;
        } catch (const std::exception& e) {
            Engine::Log::Warning("No status word {}: {}", word, e.what());
        }
    }
    // Padded to seven digits: 987654 shows as "0987654". This is the final value; the show counts
    // up to the same score through ReportScore.
    show->Score = Text(b, fmt::format("{:07d}", report.Score), 96, {-300, 160}, {460, 120});
    show->Acc = Text(b, Format::I18nUtils::ToPercentString(report.Accuracy), 44, {-300, 70}, {460, 60}, kDim);
    // Without a gain the label is not made and the show's pointer stays null, which it accepts;
    // the same goes for the accuracy gain.
    if (report.BoostedScore > 0)
        show->DeltaScore = Text(b, fmt::format("+{:07d}", report.BoostedScore), 36, {-300, 10}, {460, 50}, kGain);
    if (report.BoostedAccuracy > 0)
        show->DeltaAcc = Text(b, "+" + Format::I18nUtils::ToPercentString(report.BoostedAccuracy), 36, {-300, -40}, {460, 50}, kGain);
    // The score in plain digits under the grade, for an all-perfect play or a rhythm of rain, in
    // the grade's colours.
    const auto& statuses = report.GradeInfo.first;
    const auto holds = [&statuses](Util::GameRules::SummaryStatus status) {
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    };
    // One of the two statuses is enough, wherever it stands in the list.
    if (holds(Util::GameRules::SummaryStatus::AllPerfect) || holds(Util::GameRules::SummaryStatus::RhythmOfRain)) {
        Engine::Label* ap = Text(b, fmt::format("{}", report.Score), 34, {-700, -80}, {300, 40}, {1, 1, 1, 1},
                                 Engine::TextAnchor::MiddleCenter);
        ap->SetEnableGradient(true);
        ap->SetGradient(Util::GameRules::SummaryLevelUtils::GetAPColor(report.GradeInfo.second));
        show->APScore = ap;
    }
    Text(b, fmt::format("{} {}", Translation::Lang::Get("result.max_combo"), data.MaxCombo), 40, {-480, -130},
         {760, 60}, kDim, Engine::TextAnchor::MiddleCenter);

    // Active modifiers.
    auto* mods = HorizontalList(b, "ModListView", {-480, -200}, {760, 84}, ModIconTemplate, 10);
    show->ModListView = mods->GetGameObject()->GetRectTransform();
    for (std::int32_t i = 0; i < Modifiers::ModifierCount; ++i) {
        // The loop index serves both as the enum value and as the position in Data(), so the two
        // must keep the same order.
        const auto m = static_cast<Util::GameRules::Modifier>(i);
        if (!Modifiers::ModifierManager::Data()[static_cast<std::size_t>(i)] || IsHiddenModifier(m)) continue;
        try {
            // The icon's path is built from the modifier's name, so renaming one in ToString()
            // means renaming its picture. A missing picture costs that icon and no other.
            mods->Add(Engine::Resources::LoadOrThrow<Engine::Sprite>("Mods/" + std::string(Modifiers::ToString(m))));
        } catch (const std::exception& e) {
            Engine::Log::Warning("No icon of the modifier {}: {}", Modifiers::ToString(m), e.what());
        }
    }

    // Counts: Perfect with the Exact count, Good with the Great count, Bad / Miss.
    Box(b, "CountPanel", {480, 120}, {820, 400}, kPanel);
    // With 500 Exact, 120 Perfect, 30 Great, 10 Good, 2 Bad and 3 Miss the rows read "620(500)",
    // "40(30)" and "2/3".
    const std::pair<const char*, std::string> counts[] = {
        {"Perfect", fmt::format("{}({})", data.Exact + data.Perfect, data.Exact)},
        {"Good", fmt::format("{}({})", data.Great + data.Good, data.Great)},
        {"Bad / Miss", fmt::format("{}/{}", data.Bad, data.Miss)}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Rows at 250, 170 and 90, inside the panel, which spans -80 to 320; the early and late
        // line takes the space below.
        const float y = 250 - 80 * static_cast<float>(i);
        Text(b, counts[i].first, 44, {300, y}, {360, 70}, kDim);
        Text(b, counts[i].second, 44, {660, y}, {300, 70}, kText, Engine::TextAnchor::MiddleRight);
    }
    Text(b, fmt::format("{} {}   {} {}", Translation::Lang::Get("result.early"), data.Early,
                        Translation::Lang::Get("result.late"), data.Late),
         36, {480, -30}, {760, 50}, kDim, Engine::TextAnchor::MiddleCenter);
    // The sweet-dream mode's character, HP and droplet factor under the counts.
    for (std::size_t i = 0; i < report.SweetDreamLines.size(); ++i)
        Text(b, report.SweetDreamLines[i], 34, {480, -100 - 50 * static_cast<float>(i)}, {760, 46}, kText,
             Engine::TextAnchor::MiddleCenter)
            ->GetGameObject()
            ->SetName("SweetDreamLine");

    // Detail page: the bias bars over a darkening backdrop, late to the right.
    auto* darkness = Box(d, "Darkness", {0, 0}, {1920, 1080}, {0, 0, 0, 0});
    // The backdrop covers the whole page, so it must not take the clicks meant for what lies
    // beneath it.
    darkness->SetRaycastTarget(false);
    auto* entrance = detail->GetGameObject()->AddComponent<DetailPageAnimation>();
    entrance->Darkness = darkness;
    Box(d, "HistogramPanel", {0, -60}, {1100, 700}, kPanel);
    // By its width the list holds 19 bars (19 * 38 + 18 * 18 = 1046 of 1060).
    auto* biasList = HorizontalList(d, "BiasList", {0, -60}, {1060, 660}, BiasBarTemplate, 18);
    auto* properties = biasList->GetGameObject()->AddComponent<BiasListViewProperties>();
    // From its foot at 90 a bar of this height ends at 552.25 of the list's 660, clear of the
    // count at the top.
    properties->MaxItemHeight = 462.25f;
    for (const auto& bar : bars) biasList->Add(bar);
    Text(d, DetailLine(data, average), 34, {0, 330}, {1000, 50}, kDim, Engine::TextAnchor::MiddleCenter);

    // Tabs, top right, clear of both pages' panels.
    auto* tabs = HorizontalList(root, "PageList", {560, 430}, {540, 80}, PageTabTemplate, 10);
    show->PageList = tabs->GetGameObject()->GetRectTransform();
    show->BasicPage = basic->GetGameObject()->GetRectTransform();
    // Each tab carries the page it opens. The order matters: index 0, selected below, must be the
    // summary page.
    tabs->Add(ResultPageData{Translation::Lang::Get("result.basic"), basic});
    tabs->Add(ResultPageData{Translation::Lang::Get("result.detailed"), detail});
    tabs->Select(0, true);
    // The selected tab, the state of both pages and LastPageObject have to agree on the summary
    // page, or the first switch would start from the wrong page.
    basic->ResetAnimation(PageSwitchAnimation::PageStatus::Active);
    detail->ResetAnimation(PageSwitchAnimation::PageStatus::Deactive);
    detail->GetGameObject()->SetActive(false);
    // Static, so it outlives a screen: without this it could still point at a page of the previous
    // result.
    ResultPageItem::LastPageObject = basic;

    // The warning stack's icon, top left of the title.
    Engine::Button* warning = Engine::UIFactory::CreateButton(root, "!");
    warning->GetGameObject()->GetRectTransform()->SetAnchoredPosition({220, 430});
    warning->GetGameObject()->GetRectTransform()->SetSizeDelta({72, 72});
    warning->GetGameObject()->GetComponent<Engine::Image>()->SetColor(kWarn);
    auto* warnings = canvas.GetGameObject()->AddComponent<SummaryWarning>();
    warnings->WarningIcon = warning->GetGameObject();
    // Hidden before the warnings are added; hiding it afterwards would also hide an icon that a
    // warning had brought up.
    warning->GetGameObject()->SetActive(false);
    // The raw pointer is fine to capture because the component sits on the canvas that also holds
    // the button. The callbacks capturing show below rely on the same.
    warning->OnClick().Subscribe([warnings] { warnings->ShowWarnings(); });
    // The report's warnings go in first, then those of the screen data, then the touch notice.
    for (const auto& [title, content] : report.Warnings) warnings->AddWarning(title, content);
    for (const auto& [title, content] : data.Warnings) warnings->AddWarning(title, content);
    if (data.SystemTouchAbnormal)
        warnings->AddWarning(Translation::Lang::Get("JSE.Title"), Translation::Lang::Get("JSE.Content"));

    // The player card, bottom right, with the rise of the rating rounded to two decimals.
    RealityView* card = RealityView::Create(root);
    card->GetGameObject()->GetRectTransform()->SetAnchoredPosition({460, -460});
    show->RealityView = card->GetGameObject()->GetRectTransform();
    // Unlike the score and accuracy gains, this label is made even without a rise and then reads
    // "+0.00".
    show->DeltaRlt = Text(root, DeltaRealityText(report.DeltaReality), 32, {760, -420}, {180, 44}, kGain);

    // The marker of a play whose results may not be shown.
    if (!Modifiers::ModifierManager::CanDisplayResult()) {
        Engine::GameObject* marker = Engine::GameObject::CreateUI("NotRecorded", root);
        marker->GetRectTransform()->SetAnchoredPosition({560, 430});
        marker->GetRectTransform()->SetSizeDelta({340, 64});
        show->NotRecordedPanel = Box(marker->GetTransform(), "NotRecordedPanel", {0, 0}, {340, 64}, kPanel);
        // Its text fades in with the panel.
        show->NotRecordedIcon = Text(marker->GetTransform(), Translation::Lang::Get("NotRecorded.Title"), 30, {0, 0},
                                     {320, 50}, kWarn, Engine::TextAnchor::MiddleCenter);
    }

    // The score link, bottom left; shown once the play has an online score id.
    Engine::Button* share = Engine::UIFactory::CreateButton(root, Translation::Lang::Get("ranking.share"));
    share->GetGameObject()->GetRectTransform()->SetAnchoredPosition({-370, -470});
    share->GetGameObject()->GetRectTransform()->SetSizeDelta({220, 64});
    auto* shareButton = share->GetGameObject()->AddComponent<ShareReportBtn>();
    // Keeps the address, not a copy, in a pointer shared by all screens; the newest screen's
    // report replaces the one before.
    ShareReportBtn::ShownReport = &report;
    share->OnClick().Subscribe([shareButton] { shareButton->Share(); });
    // Runs after ShownReport has been switched, so no earlier report is current when the
    // visibility is worked out.
    shareButton->RefreshVisibility();

    // The avatar: the player card opens the avatar panel.
    auto* avatar = card->GetGameObject()->AddComponent<Engine::Button>();
    avatar->OnClick().Subscribe([show] { show->OpenAvatarPanel(); });

    // The ways out, bottom left, shown once the server work is over; the tip until then.
    Engine::GameObject* group = Engine::GameObject::CreateUI("ButtonGroup", root);
    // As large as the canvas, so the buttons inside are placed in the root's coordinates while the
    // one CanvasGroup controls them together.
    group->GetRectTransform()->SetSizeDelta({1920, 1080});
    show->ButtonGroup = group->AddComponent<Engine::CanvasGroup>();
    // Object name and translation key. The click handlers below go by position: the first entry
    // leaves, the second restarts.
    const std::pair<const char*, const char*> buttons[] = {{"BackBtn", "result.back"}, {"RestartBtn", "result.restart"}};
    for (std::size_t i = 0; i < 2; ++i) {
        Engine::Button* button = Engine::UIFactory::CreateButton(group->GetTransform(), Translation::Lang::Get(buttons[i].second));
        button->GetGameObject()->SetName(buttons[i].first);
        // Centres at -830 and -610; with a width of 200 that leaves 20 between the buttons.
        button->GetGameObject()->GetRectTransform()->SetAnchoredPosition({-830 + 220 * static_cast<float>(i), -470});
        button->GetGameObject()->GetRectTransform()->SetSizeDelta({200, 64});
        if (i == 0)
            button->OnClick().Subscribe([show] { show->Back(); });
        else
            button->OnClick().Subscribe([show] { show->Restart(); });
    }
    Engine::GameObject* tip = Engine::GameObject::CreateUI("ServerWaitTip", root);
    tip->GetRectTransform()->SetSizeDelta({520, 64});
    // Spans -930 to -410, over the place of the two buttons, whose left edge is also -930.
    tip->GetRectTransform()->SetAnchoredPosition({-670, -470});
    show->ServerWaitTip = tip->AddComponent<Engine::CanvasGroup>();
    Text(tip->GetTransform(), Translation::Lang::Get("result.server_wait"), 32, {0, 0}, {520, 64}, kDim);
    tip->SetActive(false);

    // The cover the show animation holds over everything while it plays (it takes the clicks).
    Engine::Image* cover = Box(root, "Cover", {0, 0}, {1920, 1080}, {0, 0, 0, 0});
    // Made last, so it lies over everything built above. It starts inactive, as it would otherwise
    // swallow clicks even while transparent; Build() only prepares it and does not call
    // ShowResultScreen() itself.
    cover->GetGameObject()->SetActive(false);
    show->Cover = cover;
}

} // namespace Ranking
