// The modifier panel headless: conflicts between toggles, the forbidden set of a chart's rules, the
// title and the empty notice, the click sounds and effect, the sweet-dream state, the detail cards,
// and the opening and closing sequences.
#include "PanelSupport.h"

#include "src/Judgements/PlayFeedback.h"
#include "src/Modifiers/Panel/ModifierDetailItem.h"
#include "src/Modifiers/Panel/ModifierPanelLayout.h"
#include "src/Tweska/Utils/ColorUtils.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace PanelTesting;
using Modifiers::Panel::ModifierDetailItem;
using Util::GameRules::ModifierUtils;
using M = Modifier;

// Reads the live switches through IsOn, not the published copy that Cache returns, so a change
// shows here as soon as a click or Set has made it.
std::set<Modifier> OnSet() {
    std::set<Modifier> on;
    for (Modifier m : ModifierUtils::All())
        if (ModifierManager::IsOn(m))
            on.insert(m);
    return on;
}

// Colours blend in OKLCH: compare within a rounding step.
::testing::AssertionResult Near(Engine::Color a, Engine::Color b) {
    // The largest difference of the four channels decides, alpha included, so a colour that has
    // faded only partly does not pass as its end value.
    const float d =
        std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
    // One 8-bit step is 1/255, about 0.0039, so this limit lets float rounding through but still
    // tells neighbouring 8-bit colours apart.
    if (d < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r << ", " << b.g
           << ", " << b.b << ", " << b.a << ")";
}

// Adds to what is already on. Set changes one switch and leaves its conflicts alone, unlike a
// click on a toggle, so a test can put conflicting modifiers on together.
void SwitchOn(std::initializer_list<Modifier> modifiers) {
    for (Modifier m : modifiers)
        ModifierManager::Set(m, true);
}

// The bench is started but the panel is not built here, because some tests must change the
// switches before the panel wakes or look at it before it opens. TearDown also runs after a failed
// ASSERT, so the static hooks and switches are reset for the next test in any case.
class ModifierPanelTest : public ::testing::Test {
protected:
    void SetUp() override { bench.Start(); }
    void TearDown() override { bench.Stop(); }
    PanelBench bench;
};

// The before set is applied directly, so it may hold pairs that clicking would separate, such as
// AutoPlay with PerfectionismI. The after set is the whole expected state, not just the change.
struct ConflictCase {
    const char* name;
    std::set<Modifier> before;
    Modifier clicked;
    std::set<Modifier> after;
};

TEST_F(ModifierPanelTest, SwitchingOnTurnsOffExactlyTheConflictsThatWereOn) {
    // In the second case PerfectionismI and Mirror are on and AutoPlay is clicked: PerfectionismI
    // goes off as a conflict, Mirror stays, and the result is AutoPlay with Mirror. When the
    // clicked modifier was already on, it goes off and nothing that it had excluded comes back.
    const ConflictCase cases[] = {
        {"alone", {}, M::AutoPlay, {M::AutoPlay}},
        {"auto play ends perfectionism",
         {M::PerfectionismI, M::Mirror},
         M::AutoPlay,
         {M::AutoPlay, M::Mirror}},
        {"the two levels exclude each other", {M::PerfectionismI}, M::PerfectionismII, {M::PerfectionismII}},
        {"sweet dream keeps the basic ones",
         {M::AutoPlay, M::Dance, M::Invisible, M::Mirror, M::DiffExactPerfect},
         M::SweetDream,
         {M::SweetDream, M::Mirror, M::DiffExactPerfect}},
        {"a challenge ends the sweet dream", {M::SweetDream, M::Mirror}, M::Dance, {M::Dance, M::Mirror}},
        {"no conflicts",
         {M::Nightmare, M::PerfectionismII},
         M::Mirror,
         {M::Nightmare, M::PerfectionismII, M::Mirror}},
        {"switching off changes nothing else",
         {M::AutoPlay, M::PerfectionismI},
         M::AutoPlay,
         {M::PerfectionismI}},
        {"off again", {M::Mirror, M::DiffExactPerfect}, M::Mirror, {M::DiffExactPerfect}},
    };
    bench.Build();
    bench.Open();
    // All cases share one open panel, so each must first clear what the case before it left on.
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierManager::ClearModifiers();
        for (Modifier m : c.before)
            ModifierManager::Set(m, true);
        PanelBench::Seconds(0.1f); // the icons follow the state
        bench.Icon(c.clicked)->Click();
        EXPECT_EQ(OnSet(), c.after);
        // No frame runs between the click and this loop: the toggles that lost a conflict must
        // show their new value as promptly as the clicked one.
        for (const auto& entry : Modifiers::Panel::ModifierIconLayout())
            EXPECT_EQ(bench.Icon(entry.Mod)->Value(), c.after.count(entry.Mod) == 1)
                << Modifiers::ToString(entry.Mod);
    }
    // The count is per click, not per changed switch: the sweet-dream case turns three modifiers
    // off and one on, yet adds one refresh. The direct Set calls that prepare a case add none.
    EXPECT_EQ(bench.refreshes, static_cast<int>(std::size(cases))) << "each toggle refreshes the song list";
}

// A click switches off the conflicts of the clicked toggle. If A named B but B did not name A,
// clicking A after B would end B, while clicking B after A would leave both on, so the result
// would depend on the order of clicks.
TEST_F(ModifierPanelTest, TheLayoutsConflictsGoBothWaysAndNameOtherToggles) {
    const auto& layout = Modifiers::Panel::ModifierIconLayout();
    const auto has = [&](Modifier m) {
        return std::any_of(layout.begin(), layout.end(), [m](const auto& s) { return s.Mod == m; });
    };
    for (const auto& entry : layout)
        for (Modifier other : entry.Conflicts) {
            // Must stop the test on failure, since the next statement dereferences the search
            // result and a missing entry would make that the end iterator.
            ASSERT_TRUE(has(other)) << Modifiers::ToString(entry.Mod);
            const auto& back = std::find_if(layout.begin(), layout.end(), [other](const auto& s) {
                                   return s.Mod == other;
                               })->Conflicts;
            EXPECT_NE(std::find(back.begin(), back.end(), entry.Mod), back.end())
                << Modifiers::ToString(entry.Mod) << " / " << Modifiers::ToString(other);
        }
    // Checked in this direction only: a toggle without a card is accepted, but a card without a
    // toggle would describe a modifier the player cannot switch here.
    for (const auto& [modifier, key] : Modifiers::Panel::ModLangKeyMap())
        EXPECT_TRUE(has(modifier)) << key << " has a card but no toggle";
}

// The first five rule fields feed the provider and the chart hook, the last two are what the view
// must compute. The forbidden list is a vector, so its order is part of the expectation, and
// hasForbidden is true only when one of its members is also on.
struct ForbiddenCase {
    const char* name;
    std::vector<Modifier> allowed, disallowed;
    bool always, enabled, chartSelected;
    std::set<Modifier> on;
    std::vector<Modifier> forbidden;
    bool hasForbidden;
};

// Keeps the order of ModifierUtils::All(), which matters because the result is compared element by
// element with the view's list.
std::vector<Modifier> AllExcept(const std::vector<Modifier>& kept) {
    std::vector<Modifier> out;
    for (Modifier m : ModifierUtils::All())
        if (std::find(kept.begin(), kept.end(), m) == kept.end())
            out.push_back(m);
    return out;
}

TEST_F(ModifierPanelTest, TheForbiddenSetFollowsTheRulesOfTheChartsProvider) {
    // When both lists are filled, only the allowed one counts: with Mirror in both, everything
    // except Mirror is forbidden, and since only Mirror is on, the flag stays false. A disallowed
    // list is expected back in the order the provider gave it.
    const ForbiddenCase cases[] = {
        {"allowed list forbids every other modifier, iconless ones too",
         ModifierUtils::Basic,
         {},
         false,
         true,
         true,
         {M::Mirror},
         AllExcept(ModifierUtils::Basic),
         false},
        {"a forbidden one is on",
         ModifierUtils::Basic,
         {},
         false,
         true,
         true,
         {M::Mirror, M::AutoPlay},
         AllExcept(ModifierUtils::Basic),
         true},
        {"the allowed list wins over the disallowed one",
         {M::Mirror},
         {M::Mirror},
         false,
         true,
         true,
         {M::Mirror},
         AllExcept({M::Mirror}),
         false},
        {"disallowed list",
         {},
         {M::SweetDream, M::Dance},
         false,
         true,
         true,
         {M::Dance},
         {M::SweetDream, M::Dance},
         true},
        {"no rules", {}, {}, false, true, true, {M::AutoPlay}, {}, false},
        {"not enabled for the chart", {}, {M::AutoPlay}, false, false, true, {M::AutoPlay}, {}, false},
        {"not enabled, but the rule always applies",
         {},
         {M::AutoPlay},
         true,
         false,
         true,
         {M::AutoPlay},
         {M::AutoPlay},
         true},
        {"no chart selected", {}, {M::AutoPlay}, false, true, false, {M::AutoPlay}, {}, false},
        {"no chart, the rule always applies",
         ModifierUtils::BasicWithGarden,
         {},
         true,
         true,
         false,
         {M::Dance},
         AllExcept(ModifierUtils::BasicWithGarden),
         true},
    };
    ModifierView* view = bench.Build();
    // The optional keeps two states apart: no value means nothing has been computed yet, an empty
    // list means a computation found nothing forbidden.
    EXPECT_FALSE(view->ForbiddenModeList.has_value()) << "none before the first computation";
    view->UpdateModForbiddenStatus();
    ASSERT_TRUE(view->ForbiddenModeList.has_value());
    EXPECT_TRUE(view->ForbiddenModeList->empty()) << "no provider forbids nothing";
    for (const ForbiddenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierManager::ClearModifiers();
        for (Modifier m : c.on)
            ModifierManager::Set(m, true);
        // A new provider for each case, so its record of asked charts starts empty.
        auto provider = std::make_shared<RuleProvider>(c.allowed, c.disallowed, c.always, c.enabled);
        bench.hasChart = c.chartSelected;
        // Sets the provider directly and so bypasses the factory that the selection hook uses. The
        // chart and the provider must both be in place before the update, which reads them.
        view->CurrentAnomaliesProvider = provider;
        view->UpdateModForbiddenStatus();
        EXPECT_EQ(*view->ForbiddenModeList, c.forbidden);
        EXPECT_EQ(view->HasForbiddenMod, c.hasForbidden);
        // With a chart selected the provider is asked exactly once, even when its rule always
        // applies and the answer cannot change the outcome. Without a chart there is nothing to
        // ask about and IsEnabled is not called.
        EXPECT_EQ(provider->asked,
                  c.chartSelected ? std::vector<std::string>{"chart-1"} : std::vector<std::string>{});
        // The update publishes the switches as they are, forbidden ones included: in the second
        // case AutoPlay is banned and still reads as on in the cache.
        for (Modifier m : ModifierUtils::All())
            EXPECT_EQ(ModifierManager::Cache(m), c.on.count(m) == 1) << "the cache is published";
    }
    // The forbidden state is cleared again without a provider.
    view->CurrentAnomaliesProvider = nullptr;
    view->UpdateModForbiddenStatus();
    // The last case left a filled list and a true flag, so both are seen to change here. Dance is
    // still on, which alone does not make it forbidden.
    EXPECT_TRUE(view->ForbiddenModeList->empty());
    EXPECT_FALSE(view->HasForbiddenMod);
}

TEST_F(ModifierPanelTest, TheSelectionHookAsksTheAnomalyTableWhichAnswersNoneInThisBuild) {
    ModifierView* view = bench.Build();
    SwitchOn({M::AutoPlay, M::SweetDream});
    // The hook is static and takes only the chart; it reaches the panel that was built and stores
    // its result there.
    ModifierView::OnChartSelected(&bench.chart);
    ASSERT_TRUE(view->ForbiddenModeList.has_value());
    EXPECT_TRUE(view->ForbiddenModeList->empty());
    EXPECT_FALSE(ModifierView::IsForbidden(M::SweetDream))
        << "the start of play may open the character screen";

    std::vector<std::string> asked;
    // The factory is global and captures a local by reference. The bench removes it in Stop(), so
    // no chart may be selected between the end of this test body and that point.
    Modifiers::Panel::AnomaliesDeterminer::SetFactory(
        [&](const std::string& id) -> std::shared_ptr<Modifiers::Panel::IAnomaliesProvider> {
            asked.push_back(id);
            // The rule always applies and is not enabled for the chart, so the ban below must come
            // from the always flag.
            return std::make_shared<RuleProvider>(std::vector<Modifier>{},
                                                  std::vector<Modifier>{M::SweetDream}, true, false);
        });
    ModifierView::OnChartSelected(&bench.chart);
    EXPECT_EQ(asked, std::vector<std::string>{"chart-1"});
    EXPECT_TRUE(ModifierView::IsForbidden(M::SweetDream));
    // AutoPlay is on but not listed: IsForbidden follows the rules, not the switches.
    EXPECT_FALSE(ModifierView::IsForbidden(M::AutoPlay));
    EXPECT_TRUE(view->HasForbiddenMod);
    // Deselecting must drop the old provider without asking the factory again. If the provider
    // stayed, its rule would still ban SweetDream, since it needs no chart to apply.
    ModifierView::OnChartSelected(nullptr);
    EXPECT_FALSE(ModifierView::IsForbidden(M::SweetDream)) << "no chart, no provider";
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(ModifierPanelTest, TheTitleCountsDescribedModifiersAndShowsTheForbiddenOnesStruckOut) {
    ModifierView* view = bench.Build();
    bench.Open();
    // The empty notice has this grey while it shows and fades to a clear white when it has nothing
    // to say.
    const Engine::Color grey{214 / 255.0f, 214 / 255.0f, 214 / 255.0f, 1};
    EXPECT_EQ(view->Title2->Text(), "Modifiers (0)");
    EXPECT_TRUE(Near(view->NoModText->Color(), grey)) << "nothing on";
    EXPECT_FALSE(view->ModOnBar->ActiveSelf());

    SwitchOn({M::AutoPlay, M::Mirror, M::PerfectionismI, M::PerfectionismIII}); // the last one has no card
    // 24 frames at 60 per second, enough for the notice's fade to finish before its colour is
    // compared.
    PanelBench::Seconds(0.4f);
    EXPECT_EQ(view->Title2->Text(), "Modifiers (3)");
    EXPECT_TRUE(Near(view->NoModText->Color(), Tweska::Utils::ColorUtils::WhiteClear));
    EXPECT_TRUE(view->ModOnBar->ActiveSelf());

    view->CurrentAnomaliesProvider = std::make_shared<RuleProvider>(
        std::vector<Modifier>{}, std::vector<Modifier>{M::AutoPlay}, false, true);
    view->UpdateModForbiddenStatus();
    PanelBench::Seconds(0.4f);
    // The grey number is what is on, the second what remains once banned ones are taken away:
    // AutoPlay, Mirror and PerfectionismI make 3, and without AutoPlay 2 are left.
    EXPECT_EQ(view->Title2->Text(), "Modifiers (<b><color=grey>3</color></b> <b>→</b> 2)");
    EXPECT_TRUE(view->ForbiddenIcon->ActiveSelf());
    // The warning text needs longer than the title and the icon, so it is checked 0.8 seconds
    // after the update instead of 0.4.
    PanelBench::Seconds(0.4f);
    EXPECT_TRUE(Near(view->BanText->Color(), (Engine::Color{1, 1, 1, 1})));
    EXPECT_EQ(view->BanText->Text(), "⚠ This chart does not allow some of the modifiers that are on");
    // The container's height makes room for the warning: 600 while a banned modifier is on and 0
    // otherwise, at a constant width.
    EXPECT_EQ(view->BanTipContainer->GetRectTransform()->SizeDelta(), (Engine::Vector2{1300, 600}));

    // Every modifier that is on is forbidden: the empty notice shows again.
    ModifierManager::ClearModifiers();
    // The provider from above still bans AutoPlay, so the title goes from 1 to 0. The notice
    // depends on the second number, not on whether any switch is on.
    SwitchOn({M::AutoPlay});
    view->UpdateModForbiddenStatus();
    PanelBench::Seconds(0.4f);
    EXPECT_EQ(view->Title2->Text(), "Modifiers (<b><color=grey>1</color></b> <b>→</b> 0)");
    EXPECT_TRUE(Near(view->NoModText->Color(), grey));

    ModifierManager::ClearModifiers();
    // AutoPlay remains on the disallowed list, but with nothing on there is nothing to warn about:
    // the icon and the warning follow the modifiers in use, not the length of the list.
    view->UpdateModForbiddenStatus();
    PanelBench::Seconds(0.6f);
    EXPECT_FALSE(view->ForbiddenIcon->ActiveSelf());
    EXPECT_TRUE(Near(view->BanText->Color(), Tweska::Utils::ColorUtils::WhiteClear));
    EXPECT_EQ(view->BanTipContainer->GetRectTransform()->SizeDelta(), (Engine::Vector2{1300, 0}));
}

TEST_F(ModifierPanelTest, AForbiddenModifierStillSwitchesWithTheRefusalSoundAndNoEffect) {
    ModifierView* view = bench.Build();
    bench.Open();
    // One rule covers both halves of the test: AutoPlay is outside the allowed list, Mirror is in
    // it, so the two clicks differ only in being banned or not.
    view->CurrentAnomaliesProvider =
        std::make_shared<RuleProvider>(ModifierUtils::Basic, std::vector<Modifier>{}, false, true);
    view->UpdateModForbiddenStatus();
    const auto& pool =
        Quenta::ObjectPool::Context(Quenta::EnumIdentifier::Wrap(Judgements::HitEffects::UIHit));
    // Counts only active objects, because an effect returned to its pool still exists and would
    // otherwise be counted as shown.
    const auto shownEffects = [] {
        int n = 0;
        for (auto* object : Engine::FindObjectsOfType<Modifiers::Panel::ModifierHitEffect>())
            n += object->GetGameObject()->ActiveInHierarchy() ? 1 : 0;
        return n;
    };
    (void)pool;

    bench.Icon(M::AutoPlay)->Click();
    EXPECT_TRUE(ModifierManager::IsOn(M::AutoPlay)) << "the panel only shows the ban";
    // No update was called after the click, so the click itself must have recomputed the flag.
    EXPECT_TRUE(view->HasForbiddenMod);
    EXPECT_TRUE(bench.Icon(M::AutoPlay)->BanIcon->ActiveSelf());
    EXPECT_EQ(bench.Icon(M::AutoPlay)->ActiveImage->GetSprite(), bench.Icon(M::AutoPlay)->DisableActive);
    EXPECT_EQ(bench.Loaded("UI_Buttons_Pack2/Button_18_Pack2"), 1);
    // The refusal sound replaces the note and does not play on top of it. The bench records a
    // sound when it is asked for, before it looks for the file, so these counts do not depend on
    // the content being there.
    EXPECT_EQ(bench.Loaded("Piano/"), 0);
    EXPECT_EQ(shownEffects(), 0);

    bench.Icon(M::Mirror)->Click();
    EXPECT_FALSE(bench.Icon(M::Mirror)->BanIcon->ActiveSelf());
    EXPECT_EQ(bench.Icon(M::Mirror)->ActiveImage->GetSprite(), bench.Icon(M::Mirror)->NormalActive);
    // Matches by prefix, so the check holds whichever note was picked.
    EXPECT_EQ(bench.Loaded("Piano/piano"), 1) << "one of the seven notes";
    EXPECT_EQ(shownEffects(), 1);
    PanelBench::Seconds(0.6f);
    EXPECT_EQ(shownEffects(), 0) << "the effect went back to its pool";
}

TEST_F(ModifierPanelTest, SweetDreamFadesOutEveryToggleOutsideItsGroupAndStartsTheLeaves) {
    ModifierView* view = bench.Build();
    bench.Open();
    const auto alpha = [&](Modifier m) {
        return bench.Icon(m)->GetGameObject()->GetComponent<Engine::CanvasGroup>()->Alpha();
    };
    bench.Icon(M::SweetDream)->Click();
    EXPECT_EQ(bench.Loaded("garden_transition"), 1);
    EXPECT_TRUE(view->BlowingLeaves->ActiveSelf());
    PanelBench::Seconds(0.4f);
    // The comparison is exact: after 24 frames a fade must have landed on its end value, not
    // merely be close to it.
    for (const auto& entry : Modifiers::Panel::ModifierIconLayout())
        EXPECT_EQ(alpha(entry.Mod), entry.SweetDreamGroup ? 1.0f : 0.0f) << Modifiers::ToString(entry.Mod);
    // State 1 is the sweet dream; the animator is back at 0 once that modifier is off.
    EXPECT_EQ(view->UIStateAnimator().CurrentState(), 1);
    bench.Icon(M::SweetDream)->Click();
    EXPECT_FALSE(view->BlowingLeaves->ActiveSelf());
    PanelBench::Seconds(0.4f);
    for (const auto& entry : Modifiers::Panel::ModifierIconLayout())
        EXPECT_EQ(alpha(entry.Mod), 1.0f) << Modifiers::ToString(entry.Mod);
    EXPECT_EQ(bench.Loaded("garden_transition"), 1) << "only switching on plays it";
}

TEST_F(ModifierPanelTest, ChangesMadeElsewhereShowAtOnceAndAPanelOpenedInSweetDreamStartsThere) {
    // Must come before Build(), since the state in which the panel wakes is what is tested. The
    // next check runs without a single frame in between.
    SwitchOn({M::SweetDream});
    ModifierView* view = bench.Build();
    EXPECT_EQ(view->UIStateAnimator().CurrentState(), 1) << "the panel wakes in the sweet-dream state";
    bench.Open();
    EXPECT_TRUE(bench.Icon(M::SweetDream)->Value());
    EXPECT_TRUE(view->BlowingLeaves->ActiveSelf());
    // The start of play's hint switches modifiers without the panel.
    ModifierManager::Set(M::SweetDream, false);
    ModifierManager::Set(M::Mirror, true);
    // Three frames. The values must follow the switches by themselves here, because Set does not
    // pass through a toggle's click; the colours need the longer wait below to finish fading.
    PanelBench::Seconds(0.05f);
    EXPECT_FALSE(bench.Icon(M::SweetDream)->Value());
    EXPECT_TRUE(bench.Icon(M::Mirror)->Value());
    PanelBench::Seconds(0.4f);
    EXPECT_EQ(view->UIStateAnimator().CurrentState(), 0);
    EXPECT_TRUE(Near(bench.Icon(M::Mirror)->ActiveImage->Color(), (Engine::Color{1, 1, 1, 1})));
    EXPECT_TRUE(Near(bench.Icon(M::SweetDream)->ActiveImage->Color(), Tweska::Utils::ColorUtils::WhiteClear));
}

// Returns the first card whose Mod matches, or null for a modifier that has no card.
ModifierDetailItem* Card(Modifier m) {
    for (auto* card : Engine::FindObjectsOfType<ModifierDetailItem>(true))
        if (card->Mod == m)
            return card;
    return nullptr;
}

TEST_F(ModifierPanelTest, TheCardOfAnAllowedModifierThatIsOnUnfoldsAtTheTop) {
    ModifierView* view = bench.Build();
    // Stops the test on a mismatch because the sibling indexes below rely on this make-up: one
    // notice and ten cards.
    ASSERT_EQ(view->ModDetailContainer->ChildCount(), 11) << "the notice and one card per described modifier";
    view->CurrentAnomaliesProvider = std::make_shared<RuleProvider>(
        std::vector<Modifier>{}, std::vector<Modifier>{M::AutoPlay}, false, true);
    view->UpdateModForbiddenStatus();
    bench.Open();
    ModifierDetailItem* mirror = Card(M::Mirror);
    ModifierDetailItem* autoPlay = Card(M::AutoPlay);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->Title->Text(), "Mirror");
    EXPECT_EQ(mirror->Content->Text(), "The chart is flipped left to right.");
    EXPECT_NE(mirror->Icon->GetSprite(), nullptr) << "resources:///Mods/Mirror";
    EXPECT_EQ(Card(M::Downpour)->Title->Text(), "Downpour");
    EXPECT_EQ(mirror->GetGameObject()->GetRectTransform()->SizeDelta().y, ModifierDetailItem::FoldedHeight);

    bench.Icon(M::Mirror)->Click();
    bench.Icon(M::AutoPlay)->Click();
    PanelBench::Seconds(0.05f);
    // The flag changes as soon as the card notices the switch, while the height is still moving;
    // the height is therefore measured only after another 42 frames.
    EXPECT_TRUE(mirror->Unfolded());
    EXPECT_FALSE(autoPlay->Unfolded()) << "forbidden: folded";
    // The warning keeps the first place, so the top of the list for a card is index 1. AutoPlay
    // was clicked later than Mirror but does not take that place, as a banned card stays folded.
    EXPECT_EQ(view->BanText->GetTransform()->GetSiblingIndex(), 0);
    EXPECT_EQ(mirror->GetTransform()->GetSiblingIndex(), 1);
    PanelBench::Seconds(0.7f);
    const float height = mirror->GetGameObject()->GetRectTransform()->SizeDelta().y;
    EXPECT_NEAR(height, mirror->UnfoldedHeight(), 0.5f);
    // Guards against a card that opens to its title and margin only: more than 20 units must be
    // left for the description.
    EXPECT_GT(height, ModifierDetailItem::TitleBand + ModifierDetailItem::BottomMargin + 20)
        << "room for its text";
    // An exact match is right here because this card never moved; the one that was animated is
    // compared with a tolerance.
    EXPECT_EQ(autoPlay->GetGameObject()->GetRectTransform()->SizeDelta().y, ModifierDetailItem::FoldedHeight);

    bench.Icon(M::Mirror)->Click();
    PanelBench::Seconds(0.7f);
    EXPECT_FALSE(mirror->Unfolded());
    EXPECT_NEAR(mirror->GetGameObject()->GetRectTransform()->SizeDelta().y, ModifierDetailItem::FoldedHeight,
                0.5f);
}

TEST_F(ModifierPanelTest, ShowAndHideRunOneAtATimeAndHandTheScreenBack) {
    ModifierView* view = bench.Build();
    EXPECT_FALSE(view->Canvas->ActiveSelf());
    view->Show();
    EXPECT_TRUE(view->Transiting());
    EXPECT_TRUE(view->Canvas->ActiveSelf());
    // The lowpass starts inside Show() itself, before any frame has run.
    EXPECT_EQ(bench.lowpass, std::vector<bool>{true});
    view->Hide(); // dropped while the opening runs
    view->Show();
    // Had either call been accepted, the list would now hold a false or a second true. Calls made
    // during a transition are ignored and not queued, so the panel is still open after the wait
    // below.
    EXPECT_EQ(bench.lowpass, std::vector<bool>{true});
    PanelBench::Seconds(1.0f);
    EXPECT_FALSE(view->Transiting());
    EXPECT_EQ(bench.canvases, std::vector<bool>{false}) << "the song list hides behind the panel";
    EXPECT_TRUE(Near(view->Panel->Color(), (Engine::Color{0, 0, 0, 1})));
    EXPECT_TRUE(Near(view->Title1->Color(), (Engine::Color{1, 1, 1, 1})));
    EXPECT_EQ(view->Title1->Text(), "Play modifiers");

    view->Hide();
    // As with opening, the sound changes at the start of the closing.
    EXPECT_EQ(bench.lowpass, (std::vector<bool>{true, false}));
    view->Show(); // dropped while the closing runs
    PanelBench::Seconds(0.6f);
    EXPECT_FALSE(view->Transiting());
    EXPECT_FALSE(view->Canvas->ActiveSelf());
    // The list records both changes in order: hidden by the opening, shown again by the closing. A
    // repeated call would show up as an extra entry.
    EXPECT_EQ(bench.canvases, (std::vector<bool>{false, true}));
    EXPECT_EQ(bench.songListShown, 1);

    // Opening again starts from the beginning.
    view->Show();
    // Checked before any frame runs: Show() must reset what the last run left behind, or the
    // opening would start from a panel that is already dark.
    EXPECT_EQ(view->BlackPanel->Color().a, 0.0f);
    PanelBench::Seconds(1.0f);
    EXPECT_EQ(bench.canvases, (std::vector<bool>{false, true, false}));
}

TEST_F(ModifierPanelTest, TheSongListsButtonOpensThePanelWhoseButtonsWork) {
    // The button and the panel are created by hand on one canvas, so the bench's own view pointer
    // stays null and Open() cannot be used. Icon() still works, as it searches the toggles' static
    // list.
    Engine::Canvas* screen = Engine::UIFactory::CreateCanvas("SongSelect");
    Engine::Button* open = ModifierView::CreateOpenButton(screen->GetTransform());
    ModifierView* view = ModifierView::Create(screen->GetTransform());
    PanelBench::Seconds(0.05f);
    auto* caption = open->GetGameObject()->GetComponentInChildren<Engine::Label>();
    EXPECT_EQ(caption->Text(), "Modifiers");
    // Goes through the engine's button and not through Show(), so the wiring between them is
    // tested too. Click() reports whether it was accepted, and the rest makes no sense if it was
    // not.
    ASSERT_TRUE(open->Click());
    PanelBench::Seconds(1.0f);
    EXPECT_TRUE(view->Canvas->ActiveSelf());
    EXPECT_EQ(bench.canvases, std::vector<bool>{false});
    // The toggles' own buttons.
    ASSERT_TRUE(bench.Icon(M::Mirror)->GetGameObject()->GetComponent<Engine::Button>()->Click());
    ASSERT_TRUE(bench.Icon(M::AutoPlay)->GetGameObject()->GetComponent<Engine::Button>()->Click());
    EXPECT_EQ(OnSet(), (std::set<Modifier>{M::Mirror, M::AutoPlay}));
    PanelBench::Seconds(0.05f);
    // The caption adds the number of modifiers that are on and leaves it out when there are none,
    // as the first check showed.
    EXPECT_EQ(caption->Text(), "Modifiers  <b>2</b>");
    ASSERT_TRUE(view->BackBtn->GetGameObject()->GetComponent<Engine::Button>()->Click());
    PanelBench::Seconds(0.6f);
    EXPECT_FALSE(view->Canvas->ActiveSelf());
    EXPECT_EQ(bench.canvases, (std::vector<bool>{false, true}));
    EXPECT_EQ(bench.songListShown, 1);
    EXPECT_EQ(OnSet(), (std::set<Modifier>{M::Mirror, M::AutoPlay})) << "closing keeps the choice";
}

TEST_F(ModifierPanelTest, TheClickEffectPoolLivesAsLongAsTheToggles) {
    ModifierView* view = bench.Build();
    const auto id = Quenta::EnumIdentifier::Wrap(Judgements::HitEffects::UIHit);
    // Building leaves the canvas inactive, so the toggles wake, and the pool is registered, only
    // with the first opening.
    EXPECT_FALSE(Quenta::ObjectPool::IsRegistered(id)) << "the toggles have not woken yet";
    bench.Open();
    EXPECT_TRUE(Quenta::ObjectPool::IsRegistered(id));
    // Each toggle must enter the static list exactly once; a missing or doubled entry changes the
    // size.
    EXPECT_EQ(ModifierIcon::AllModifierViews().size(), Modifiers::Panel::ModifierIconLayout().size());
    Engine::Object::Destroy(view->GetGameObject());
    // Gives the destruction three frames to take effect before its results are checked. The
    // bench's view pointer is not cleared, so it must not be used from here on.
    PanelBench::Seconds(0.05f);
    EXPECT_FALSE(Quenta::ObjectPool::IsRegistered(id));
    EXPECT_TRUE(ModifierIcon::AllModifierViews().empty());
    EXPECT_EQ(ModifierView::Instance(), nullptr);
}

} // namespace
