// Ranking list items: drawing and selection of the board rows, tabs and icons.
#include "src/Ranking/Screens/RankingListItems.h"

#include "src/Ranking/Screens/RankingView.h"
#include "src/Storage/StorageItems.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <fmt/format.h>

namespace Ranking {

namespace {

// Fills the list items of the ranking screen from their bound data and passes a selection on to
// RankingView::Instance. Looks that change with a state are expressed as FnStateParameter objects,
// whose key joins the address of the target object and a member name, so equal members of two
// objects get different keys. Each item tolerates a missing binding or view by doing nothing.
std::string Hash(const void* target, const char* member) {
    return fmt::format("{}{}", reinterpret_cast<std::uintptr_t>(target), member);
}

Engine::Color Lerp(Engine::Color a, Engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

// An empty prepare is allowed and skipped; apply must be callable, because ApplyState calls it
// without a test and an empty std::function throws.
FnStateParameter::FnStateParameter(std::string memberHash, std::function<void()> prepare,
                                   std::function<void(float)> apply)
    : prepare_(std::move(prepare)), apply_(std::move(apply)) {
    MemberHash = std::move(memberHash);
}

void FnStateParameter::Prepare() {
    if (prepare_) prepare_();
}

void FnStateParameter::ApplyState(float progress) { apply_(progress); }

// Pads to seven digits but never cuts: 98765 becomes 0098765.
std::string RankInfo::ScoreText() const { return fmt::format("{:07d}", score_); }

// Name and score are derived from the stored model here, so the three fields change together.
void RankInfo::SetScoreModel(std::optional<Corvik::Storage::Model::ScoreModel> model) {
    model_ = std::move(model);
    userName_ = model_ ? model_->Username : NoRecord;
    score_ = model_ ? model_->Score : 0;
}

void RankListItem::UpdateAppearance() {
    const auto* row = Binding().Get<RankListItemData>();
    if (!row) return;
    if (UserName) UserName->SetText(row->UserName);
    if (Score) Score->SetText(fmt::format("{:07d}", row->Score));
    if (Rank) Rank->SetText(fmt::format("#{}", row->Rank));
}

// The row carries its own rank and score, so the list position plays no part in what the detail
// panel shows.
void RankListItem::OnSelect(Engine::PointerEventData*) {
    const auto* row = Binding().Get<RankListItemData>();
    if (row && RankingView::Instance) RankingView::Instance->SwitchDetailView(row->Rank, row->ScoreModel);
}

Tweska::Core::VexStateParameters RankModeListItem::Look(bool active) {
    // Shared by both functions: the first stores the colour found when the change begins, the
    // second blends from it. A change that interrupts another thus starts from the colour on
    // screen.
    auto start = std::make_shared<Engine::Color>();
    Engine::Image* back = Back;
    // Sprite and target colour are copied now; changing the members later does not affect
    // parameters already built.
    auto sprite = active ? Active : Deactive;
    const Engine::Color target = active ? ActiveColor : DeactiveColor;
    auto parameter = std::make_shared<FnStateParameter>(
        Hash(back, "sprite+color"), [back, start] { if (back) *start = back->Color(); },
        [back, start, sprite, target](float p) {
            if (!back) return;
            // Progress 0 keeps the old sprite, and a look without a sprite changes the colour
            // alone.
            if (sprite && p > 0) back->SetSprite(sprite);
            back->SetColor(Lerp(*start, target, p));
        });
    parameter->EaseFunction = Tweska::Utils::EaseFunction::Quad;
    parameter->EaseType = Tweska::Utils::EaseType::In;
    return {parameter};
}

Tweska::Core::VexStateParameters RankModeListItem::ConfigDefaultState() { return Look(false); }
Tweska::Core::VexStateParameters RankModeListItem::ConfigSelectedState() { return Look(true); }

void RankModeListItem::UpdateAppearance() {
    const auto* data = Binding().Get<Data>();
    if (!data) return;
    if (Icon) {
        Icon->SetSprite(data->Icon);
        // A tab without an icon hides the whole icon object, not just its sprite.
        Icon->GetGameObject()->SetActive(data->Icon != nullptr);
    }
    if (Title) Title->SetText(data->Title);
}

void RankModeListItem::OnSelect(Engine::PointerEventData*) {
    const auto* data = Binding().Get<Data>();
    if (!data) return;
    // The share page is not remembered: its tab exists only in an opening that brings a share
    // leaderboard, while the stored page is used by later openings.
    if (data->Page != RankPage::ShareLink)
        Storage::StorageItems::SetLeaderboardModePreference(static_cast<std::int32_t>(data->Page));
    if (RankingView::Instance) RankingView::Instance->LoadScoreList(data->Page);
}

void RippleListItem::UpdateAppearance() {
    const auto* data = Binding().Get<RippleListItemData>();
    if (!data) return;
    if (Border) {
        const auto& sprite = data->IsEnabled ? EnableBorder : DisableBorder;
        if (sprite) Border->SetSprite(sprite);
        Border->SetColor(data->IsEnabled ? EnableBorderColor : DisableBorderColor);
    }
    if (Icon) {
        Icon->SetColor(data->IsEnabled ? Engine::Color{1, 1, 1, 1} : Engine::Color{0, 0, 0, 1});
        // Stays null when the view or the icon is missing, which clears the sprite of an earlier
        // binding.
        std::shared_ptr<Engine::Sprite> sprite;
        if (RankingView::Instance) {
            const auto& icons = RankingView::Instance->ModiferIcons();
            if (const auto found = icons.find(data->Modifier); found != icons.end()) sprite = found->second;
        }
        Icon->SetSprite(sprite);
    }
}

bool RankingReplayBtnState::SharePartActiveProxy() const { return SharePart && SharePart->ActiveSelf(); }

void RankingReplayBtnState::SetSharePartActiveProxy(bool on) {
    if (SharePart) SharePart->SetActive(on);
}

void RankingReplayBtnState::Initialize() {
    auto layout = [this](Engine::Vector2 position, bool share) {
        // The pointer is copied here, so MainContent and SharePart must be set before the states
        // are used, and MainContent before this call.
        Engine::RectTransform* rect = MainContent;
        auto move = std::make_shared<FnStateParameter>(Hash(rect, "anchoredPosition"), nullptr, [rect, position](float) {
            if (rect) rect->SetAnchoredPosition(position);
        });
        auto part = std::make_shared<FnStateParameter>(Hash(this, "SharePartActiveProxy"), nullptr,
                                                       [this, share](float) { SetSharePartActiveProxy(share); });
        return Tweska::Core::VexStateParameters{move, part};
    };
    // Without the share part the main content moves right, from x = -8 to x = 48.
    StateAnimator = StateAnimator.AddState(State::Default, 0, layout({-8, 23}, true))
                        .AddState(State::CannotShare, 0, layout({48, 23}, false))
                        .SetDefaultState(State::Default);
}

} // namespace Ranking
