// Modifiers::Panel::ModifierView: the panel's sequences, title, notice and forbidden set.
#include "src/Modifiers/Panel/ModifierView.h"

#include "src/Modifiers/Panel/ModifierDetailItem.h"
#include "src/Modifiers/Panel/ModifierIcon.h"
#include "src/Modifiers/Panel/ModifierPanelLayout.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/UIMembers.h"
#include "src/Tweska/Core/VexInstantAnimatorExtension.h"
#include "src/Tweska/Core/VexStateAnimatorExtension.h"
#include "src/Tweska/DSL/DSL.h"
#include "src/Tweska/Utils/ColorUtils.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <fmt/format.h>

#include <algorithm>

namespace Modifiers::Panel {

namespace {

using Tweska::Core::AnimationResetMode;
using Tweska::Core::VexInstantAnimator;
namespace DSL = Tweska::DSL;
namespace Members = Tweska::Members;
using Tweska::Utils::ColorUtils::WhiteClear;

constexpr Engine::Color White{1, 1, 1, 1};
constexpr Engine::Color Grey{214 / 255.0f, 214 / 255.0f, 214 / 255.0f, 1};
// Both sizes share the width 1300, so moving between them changes just the height, 0 to 600 and
// back.
constexpr Engine::Vector2 BanTipFolded{1300, 0};
constexpr Engine::Vector2 BanTipOpen{1300, 600};

// Returns a reference so that Awake and OnDestroy can write the slot as well as read it. The
// static sits inside the function and therefore exists before its first use, whatever the start-up
// order.
ModifierView*& InstanceSlot() {
    static ModifierView* instance = nullptr;
    return instance;
}

bool Contains(const std::vector<Modifier>& list, Modifier modifier) {
    return std::find(list.begin(), list.end(), modifier) != list.end();
}

// Callers use the result without a null check, so the object of every toggle in the groups must
// carry a CanvasGroup.
Engine::CanvasGroup* OpacityGroup(Common::Components::CirclePositionAdapter* adapter) {
    return adapter->GetGameObject()->GetComponent<Engine::CanvasGroup>();
}

} // namespace

ModifierView* ModifierView::Instance() {
    return InstanceSlot();
}

// One link serves all panels and outlives them. Its hooks are std::function objects, and calling
// an empty one throws, which is why each use in this file tests the hook first.
SongListLink& ModifierView::SongList() {
    static SongListLink link;
    return link;
}

// The provider is replaced before the recomputation because UpdateModForbiddenStatus reads it. A
// null chart clears the provider, and the recomputation then ends with an empty forbidden list.
void ModifierView::OnChartSelected(const General::Catalogue::BeatmapObject::DifficultyObject* chart) {
    ModifierView* view = Instance();
    if (view == nullptr)
        return;
    view->CurrentAnomaliesProvider =
        chart != nullptr ? AnomaliesDeterminer::CreateAnomaliesByChart(chart->BeatmapID) : nullptr;
    view->UpdateModForbiddenStatus();
}

// Answers from the list left by the last UpdateModForbiddenStatus and computes nothing itself.
bool ModifierView::IsForbidden(Modifier modifier) {
    const ModifierView* view = Instance();
    return view != nullptr && view->ForbiddenModeList && Contains(*view->ForbiddenModeList, modifier);
}

// The results are cleared first, so each early return leaves a present but empty list and a false
// flag. HasForbiddenMod is settled here and not per frame: Update counts the bans afresh but shows
// the notice according to this flag.
void ModifierView::UpdateModForbiddenStatus() {
    ForbiddenModeList = std::vector<Modifier>();
    HasForbiddenMod = false;
    if (!CurrentAnomaliesProvider)
        return;
    ModifierManager::SetCache();
    const SongListLink::Chart* chart = SongList().CurrentChart ? SongList().CurrentChart() : nullptr;
    // With no hook or no current chart the provider counts as not enabled. Its rule then still
    // applies if AlwaysApplyModifierRule says so.
    const bool enabled = chart != nullptr && CurrentAnomaliesProvider->IsEnabled(*chart);
    if (!enabled && !CurrentAnomaliesProvider->AlwaysApplyModifierRule())
        return;
    const auto& allowed = CurrentAnomaliesProvider->AllowedModifiers();
    const auto& disallowed = CurrentAnomaliesProvider->DisallowedModifiers();
    // A non-empty allow list wins, and the disallow list is then not looked at. If All() gave A, B
    // and C and the allow list held A, the forbidden list would be B and C. With both lists empty
    // nothing is forbidden.
    if (!allowed.empty()) {
        for (Modifier modifier : Util::GameRules::ModifierUtils::All())
            if (!Contains(allowed, modifier))
                ForbiddenModeList->push_back(modifier);
    } else if (!disallowed.empty()) {
        *ForbiddenModeList = disallowed;
    }
    HasForbiddenMod = std::any_of(ForbiddenModeList->begin(), ForbiddenModeList->end(),
                                  [](Modifier m) { return ModifierManager::IsOn(m); });
}

// The scene references must be set before this runs, because the icon states and the sequences
// take their pointers here. The icon states also have to exist before SetUIState at the end can
// select one.
void ModifierView::Awake() {
    InstanceSlot() = this;
    InitializeIconUIStates();
    // A warning sign and the notice's text (our localisation never expands an argument as a template).
    BanText->SetText("⚠ " + Translation::Lang::Get("Modifier.Forbbiden"));
    BuildSequences();
    for (const auto& [modifier, key] : ModLangKeyMap()) {
        (void)key;
        Engine::GameObject* card = Engine::Templates::Instantiate(DetailItemTemplate, ModDetailContainer);
        // The card is inactive while its Mod is assigned, so the activation that follows finds the
        // modifier already in place.
        card->SetActive(false);
        card->GetComponent<ModifierDetailItem>()->Mod = modifier;
        card->SetActive(true);
    }
    if (ModifierManager::IsOn(Modifier::SweetDream))
        SetUIState(UIState::SweetDream);
}

void ModifierView::OnDestroy() {
    // A panel that woke later may have taken the slot. Clearing it unconditionally would make
    // Instance() lose that newer panel.
    if (InstanceSlot() == this)
        InstanceSlot() = nullptr;
    showAnimator.Stop();
    hideAnimator.Stop();
    uiStateAnimator.Stop();
}

// Builds the opening and closing sequences once, and Show and Hide replay them. Their events
// capture this, so both are bound to the life of the game object. Each sequence clears transiting
// in its last event, which is what lets the next Show or Hide through.
void ModifierView::BuildSequences() {
    const auto fadeIn = [](Engine::Image* image, float duration, float delay) {
        return delay + (duration / DSL::VQuad(image, Members::Image::Color, WhiteClear, White));
    };
    const auto fadeInLabel = [](Engine::Label* label) {
        return 0.25f + (0.5f / DSL::VQuad(label, Members::Label::Color, WhiteClear, White));
    };
    // The backdrop takes 0.25 s, while the shadows, back button and titles wait 0.25 s and fade
    // for 0.5 s, ending at 0.75 s. The song list's canvases are switched off in the event after
    // the fades, so they stay visible until the panel covers them.
    showAnimator =
        VexInstantAnimator::Begin(0.25f / DSL::VQuad(Panel, Members::Image::Color, Engine::Color{0, 0, 0, 0},
                                                     Engine::Color{0, 0, 0, 1}),
                                  fadeIn(Ripple, 0.5f, 0), fadeIn(TopShadow, 0.5f, 0.25f),
                                  fadeIn(RightShadow, 0.5f, 0.25f), fadeIn(BackBtn, 0.5f, 0.25f),
                                  fadeInLabel(Title1), fadeInLabel(Title2))
            .Then(Tweska::Core::AsTweskaKeyEvent([this] {
                if (SongList().SetCanvasesActive)
                    SongList().SetCanvasesActive(false);
                transiting = false;
            }))
            .UsingResetMode(AnimationResetMode::ResetToInitialState)
            .BindLifeCycle(GetGameObject());
    // The song list's canvases come back first, then BlackPanel fades to opaque black, and the
    // panel's canvas is turned off behind that black. BlackPanel is left opaque at the end, and
    // Show has to undo this.
    hideAnimator = Tweska::Core::AsTweskaKeyEvent([] {
                       if (SongList().SetCanvasesActive)
                           SongList().SetCanvasesActive(true);
                   })
                       .Then(0.25f / DSL::VQuad(BlackPanel, Members::Image::Color, Engine::Color{0, 0, 0, 0},
                                                Engine::Color{0, 0, 0, 1}))
                       .Then(Tweska::Core::AsTweskaKeyEvent([this] {
                           Canvas->SetActive(false);
                           if (SongList().ShowSongList)
                               SongList().ShowSongList();
                           transiting = false;
                       }))
                       .BindLifeCycle(GetGameObject());
}

// The text is for the case where no modifier takes effect. With 2 on and both forbidden the
// difference is 0 and it fades to grey; with 3 on and 1 forbidden it is 2 and the text stays
// clear. Before the first Update both counters are -1, which also gives 0.
void ModifierView::FadeNoModText(float duration, float delay) {
    const Engine::Color to = lstCount - lstBanCount <= 0 ? Grey : WhiteClear;
    noModAnimator.Stop();
    noModAnimator = (delay + (duration / DSL::VQuad(NoModText, Members::Label::Color, WhiteClear, to)))
                        .UsingResetMode(AnimationResetMode::ResetToInitialState)
                        .BindLifeCycle(GetGameObject());
    noModAnimator.Play();
}

// Used when the ban status changes while the panel exists. It passes end values alone, unlike
// Show, which states both ends because it plays the notice from its folded form.
void ModifierView::AnimateBanTip(bool forbidden) {
    const Engine::Color to = forbidden ? White : WhiteClear;
    banAnimator.Pause();
    banAnimator =
        VexInstantAnimator::Begin(
            0.5f / DSL::VQuadOut(BanText, Members::Label::Color, DSL::ToThis(to)),
            0.5f / DSL::VQuadOut(BanTipContainer, Members::Image::Color, DSL::ToThis(to)),
            0.5f / DSL::VQuadOut(BanTipContainer->GetRectTransform(), Members::RectTransform::SizeDelta,
                                 DSL::ToThis(forbidden ? BanTipOpen : BanTipFolded)))
            .BindLifeCycle(GetGameObject());
    banAnimator.Play();
}

// Calls made while an opening or closing is still running are dropped, not queued. The flag set
// here is released by the last event of showAnimator.
void ModifierView::Show() {
    if (transiting)
        return;
    transiting = true;
    // Takes back the opaque BlackPanel left by the previous closing, which would otherwise cover
    // the reopened panel.
    hideAnimator.Reset(AnimationResetMode::ResetToOriginalState);
    showAnimator.Play();
    FadeNoModText(0.5f, 0.25f);
    // Halts a notice animation started by AnimateBanTip before the notice is set up again below,
    // so that two animations do not drive the same colour and size.
    banAnimator.Pause();
    if (HasForbiddenMod) {
        banAnimator =
            (0.5f + VexInstantAnimator::Begin(
                        0.5f / DSL::VQuadOut(BanText, Members::Label::Color, WhiteClear, White),
                        0.5f / DSL::VQuadOut(BanTipContainer, Members::Image::Color, WhiteClear, White),
                        0.5f / DSL::VQuadOut(BanTipContainer->GetRectTransform(),
                                             Members::RectTransform::SizeDelta, BanTipFolded, BanTipOpen)))
                .BindLifeCycle(GetGameObject());
        banAnimator.Play();
    } else {
        // Nothing is forbidden, so the notice is folded and cleared directly. An earlier chart may
        // have left it open.
        BanText->SetColor(WhiteClear);
        BanTipContainer->SetColor(WhiteClear);
        BanTipContainer->GetRectTransform()->SetSizeDelta(BanTipFolded);
    }
    if (SongList().FadeInLowpass)
        SongList().FadeInLowpass();
    Canvas->SetActive(true);
}

// The low-pass is released as the closing starts, whereas the canvas stays active until the
// sequence has reached black.
void ModifierView::Hide() {
    if (transiting)
        return;
    transiting = true;
    if (SongList().FadeOutLowpass)
        SongList().FadeOutLowpass();
    hideAnimator.Play();
}

// Collects the opacity of each toggle for the two states. If the groups hold A, B and C and the
// dream group holds B, Default gives all three alpha 1, and SweetDream gives B alpha 1 and the
// others 0. Just the first dream group and at most the first three icon groups are read.
void ModifierView::InitializeIconUIStates() {
    Tweska::Core::VexStateParameters defaults;
    Tweska::Core::VexStateParameters sweetDream;
    const std::size_t groups = std::min<std::size_t>(IconGroup.size(), 3);
    const auto* dreamers = SweetDreamIconGroup.empty() ? nullptr : &SweetDreamIconGroup.front().Items;
    for (std::size_t g = 0; g < groups; ++g) {
        for (auto* adapter : IconGroup[g].Items) {
            Engine::CanvasGroup* group = OpacityGroup(adapter);
            defaults.push_back(Tweska::Core::VexState(group, Members::CanvasGroup::Alpha, 1.0f));
            const bool dreamer = dreamers != nullptr &&
                                 std::find(dreamers->begin(), dreamers->end(), adapter) != dreamers->end();
            // Dream toggles are left out here because the loop below adds them with alpha 1.
            // Adding both would give one toggle two values in the same state.
            if (!dreamer)
                sweetDream.push_back(Tweska::Core::VexState(group, Members::CanvasGroup::Alpha, 0.0f));
        }
    }
    if (dreamers != nullptr)
        for (auto* adapter : *dreamers)
            sweetDream.push_back(
                Tweska::Core::VexState(OpacityGroup(adapter), Members::CanvasGroup::Alpha, 1.0f));
    uiStateAnimator = Tweska::Core::VexStateAnimator();
    uiStateAnimator.AddState(UIState::Default, 0.25f, std::move(defaults))
        .AddState(UIState::SweetDream, 0.25f, std::move(sweetDream))
        .SetDefaultState(UIState::Default);
}

namespace {
// Faded-out toggles take no clicks: only the sweet-dream group answers while SweetDream is on.
void SetIconsInteractable(const std::vector<ModifierView::CirclePositionAdapterCollection>& groups,
                          const std::vector<ModifierView::CirclePositionAdapterCollection>& dreamGroups,
                          bool sweetDream) {
    // The lookup and the limit of three groups match InitializeIconUIStates. Change them together,
    // or a toggle could be faded out and still take clicks.
    const auto* dreamers = dreamGroups.empty() ? nullptr : &dreamGroups.front().Items;
    for (std::size_t g = 0; g < std::min<std::size_t>(groups.size(), 3); ++g)
        for (auto* adapter : groups[g].Items) {
            const bool dreamer = dreamers != nullptr &&
                                 std::find(dreamers->begin(), dreamers->end(), adapter) != dreamers->end();
            OpacityGroup(adapter)->SetBlocksRaycasts(!sweetDream || dreamer);
        }
}
} // namespace

// Clickability switches at once, without waiting for the animator to finish the fade.
void ModifierView::DoUIStateTransition(UIState state) {
    uiStateAnimator.Transition(state);
    SetIconsInteractable(IconGroup, SweetDreamIconGroup, state == UIState::SweetDream);
}

void ModifierView::SetUIState(UIState state) {
    uiStateAnimator.SetState(state);
    SetIconsInteractable(IconGroup, SweetDreamIconGroup, state == UIState::SweetDream);
}

// Compares the live modifier state with the values of the last frame and touches the interface
// when something differs. The counters start at -1, so the first run always writes the title.
void ModifierView::Update() {
    int count = 0;
    for (const auto& [modifier, key] : ModLangKeyMap()) {
        (void)key;
        count += ModifierManager::IsOn(modifier) ? 1 : 0;
    }
    int bans = 0;
    if (ForbiddenModeList)
        for (Modifier modifier : *ForbiddenModeList)
            bans += ModifierManager::IsOn(modifier) ? 1 : 0;
    if (count != lstCount || bans != lstBanCount) {
        // With 3 modifiers on and 1 of them forbidden, the title shows a grey 3, an arrow and 2,
        // the number that still counts. Without bans it shows the plain count.
        const std::string placeholder =
            bans <= 0 ? std::to_string(count)
                      : fmt::format("<b><color=grey>{0}</color></b> <b>→</b> {1}", count, count - bans);
        Title2->SetText(Translation::Lang::Get("Modifier.Title2", "0", placeholder));
        // Must come before lstCount is overwritten below. When the bans alone changed, the bar
        // keeps its state.
        if (count != lstCount)
            ModOnBar->SetActive(count > 0);
        lstCount = count;
        lstBanCount = bans;
        const Engine::Color to = count - bans <= 0 ? Grey : WhiteClear;
        // Replaces whatever fade is running on the text, including the one Show started.
        noModAnimator.Stop();
        noModAnimator = (0.25f / DSL::VQuad(NoModText, Members::Label::Color, DSL::ToThis(to)))
                            .BindLifeCycle(GetGameObject());
        noModAnimator.Play();
    }
    // lstBan starts false, so a panel that has met no ban leaves the icon and the notice as the
    // scene set them.
    if (HasForbiddenMod != lstBan) {
        lstBan = HasForbiddenMod;
        ForbiddenIcon->SetActive(lstBan);
        AnimateBanTip(lstBan);
    }
}

} // namespace Modifiers::Panel
