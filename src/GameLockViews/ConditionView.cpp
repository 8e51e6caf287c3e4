/*
 * Shows the unlock conditions of a group as a pop-up on its own canvas, with a timed opening and
 * closing. Popup creates the canvas and the view; Show then takes a listing of the conditions,
 * builds the widgets from it and draws the first state. The listing is a snapshot, so progress
 * made while the view is open does not change it. Update moves two clocks and Apply derives every
 * colour from them; Close only starts the closing clock, and Update destroys the object when it
 * runs out. ConditionViewManager::View names the newest view, and a view clears it only while it
 * still points to itself.
 */
#include "src/GameLockViews/ConditionView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Translation/LanguageManager.h"

#include <algorithm>

#include <fmt/core.h>

namespace GameLockViews {

namespace {

using GameLock::UnlockConditionType;

bool IsBossRoute(UnlockConditionType type) {
    return type == UnlockConditionType::Zidazodaveve || type == UnlockConditionType::ContrastyAngels ||
           type == UnlockConditionType::ZidazodaveveSpecific || type == UnlockConditionType::ContrastyAngelsSpecific;
}

// The clamp lets Apply pass times before the start or past the end: -1 gives 0 and 3 gives 1.
// Halfway this curve is at 0.75, while QuadIn is at 0.25.
float QuadOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1 - (1 - t) * (1 - t);
}
float QuadIn(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t;
}

void Place(Engine::Component* c, Engine::Vector2 at, Engine::Vector2 size) {
    auto* rect = c->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
}

constexpr float RowStep = 70;

} // namespace

// Every condition of every alternative gets a row and is counted, Redeem included, unlike in the
// group form of RequirementText.
ConditionListing ConditionListing::Of(const GameLock::GameLockConfigGroup& group, const GameLock::GameLockContext* context) {
    ConditionListing listing;
    for (std::size_t i = 0; i < group.Configs.size(); ++i) {
        for (const auto& condition : group.Configs[i].Conditions) {
            // Asked once and kept, so that the row's look and the count cannot disagree.
            const bool met = condition.IsMeetRequirement();
            listing.BossBackground = listing.BossBackground || IsBossRoute(condition.ConditionType);
            listing.ComingSoon = listing.ComingSoon || condition.ConditionType == UnlockConditionType::ComingSoon;
            listing.Rows.push_back({GameLock::RequirementText(condition, context), met});
            ++listing.Total;
            listing.Met += met ? 1 : 0;
        }
        // The separator is a row but not a condition, so Total is left alone: two alternatives of
        // two conditions make 5 rows and a Total of 4.
        if (i + 1 < group.Configs.size())
            listing.Rows.push_back({Translation::Lang::Get("Term.Or"), false});
    }
    listing.Title = Translation::Lang::Get("UnlockConditionType.Title");
    // With several alternatives, meeting one is enough, so a sum over all of them would mislead;
    // only a single alternative gets a count such as " (1/3)".
    if (group.Configs.size() == 1)
        listing.Title += fmt::format(" ({}/{})", listing.Met, listing.Total);
    return listing;
}

std::string ConditionRowText(const ConditionData& row) {
    return row.Achieved ? "<s><color=#FFFFFF60>" + row.Content : "<color=#FFFFFFA0>" + row.Content;
}

void ConditionViewManager::Popup(const GameLock::GameLockConfigGroup& config, const GameLock::GameLockContext* context) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("ConditionCanvas");
    canvas->SetSortingOrder(25000);
    auto* view = canvas->GetGameObject()->AddComponent<ConditionView>();
    // Replaces the pointer to any earlier view without closing that view.
    View = view;
    // Show can throw, for instance when a parameter has no text. The half-built canvas is then
    // removed, so it does not stay on screen, and the error goes on to the caller.
    try {
        view->Show(config, context);
    } catch (...) {
        Engine::GameObject::Destroy(canvas->GetGameObject());
        if (View == view)
            View = nullptr;
        throw;
    }
}

// The order matters: Build reads the listing, and Apply needs the widgets. Applying at time 0
// keeps the full colours given in Build from showing before the first Update.
void ConditionView::Show(const GameLock::GameLockConfigGroup& condition, const GameLock::GameLockContext* context) {
    listing_ = ConditionListing::Of(condition, context);
    Build();
    time_ = 0;
    Apply();
    Engine::Log::Info("Unlock conditions shown: {} of {} met", listing_.Met, listing_.Total);
}

// Meant to run once per view: it appends to rows_ and icons_ without clearing them.
void ConditionView::Build() {
    Engine::GameObject* root = GetGameObject();
    group_ = root->AddComponent<Engine::CanvasGroup>();
    Engine::Transform* parent = root->GetTransform();
    panel_ = Engine::UIFactory::CreatePanel(parent, {0, 0, 0, 0});
    panel_->GetGameObject()->SetName("Panel");
    auto* rect = panel_->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    // The panel spans the whole canvas, so a click on it closes the view just as the button does.
    panel_->GetGameObject()->AddComponent<Engine::Button>()->OnClick().Subscribe([this] { Close(); });
    // The boss routes' backdrop: a faint red wash behind the list.
    background_ = Engine::UIFactory::CreatePanel(parent, {0.75f, 0.2f, 0.3f, 0});
    background_->GetGameObject()->SetName("Background");
    Place(background_, {0, 0}, {1920, 1080});
    // Created even when it is not wanted, because Apply colours it without a null check; the same
    // holds for the coming-soon label.
    background_->GetGameObject()->SetActive(listing_.BossBackground);
    // The lock: a shackle over a body.
    Engine::Image* shackle = Engine::UIFactory::CreatePanel(parent, {1, 1, 1, 1});
    shackle->GetGameObject()->SetName("LockShackle");
    Place(shackle, {0, 392}, {56, 44});
    Engine::Image* shackleHole = Engine::UIFactory::CreatePanel(shackle->GetTransform(), {0, 0, 0, 1});
    Place(shackleHole, {0, -6}, {32, 32});
    Engine::Image* body = Engine::UIFactory::CreatePanel(parent, {1, 1, 1, 1});
    body->GetGameObject()->SetName("LockIcon");
    Place(body, {0, 345}, {90, 64});
    // Apply relies on this order: the first two icons are the lock and take white, everything
    // after them is a tick and takes green.
    icons_.push_back(shackle);
    icons_.push_back(body);
    title_ = Engine::UIFactory::CreateLabel(parent, listing_.Title, 52);
    title_->GetGameObject()->SetName("Title");
    title_->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Place(title_, {0, 250}, {1600, 80});
    const float top = 140;
    for (std::size_t i = 0; i < listing_.Rows.size(); ++i) {
        const ConditionData& row = listing_.Rows[i];
        // Rows step down from 140: 140, 70, 0, -70. The list neither scrolls nor shrinks, so a
        // long one runs on towards the close button.
        const float y = top - RowStep * static_cast<float>(i);
        Engine::Label* label = Engine::UIFactory::CreateLabel(parent, ConditionRowText(row), 38);
        label->GetGameObject()->SetName("ConditionItem");
        // Needed for the colour and strike-through tags of ConditionRowText to work as markup.
        label->SetRichText(true);
        label->SetAlignment(Engine::TextAnchor::MiddleLeft);
        Place(label, {40, y}, {1300, 60});
        rows_.push_back(label);
        Engine::Image* tick = Engine::UIFactory::CreatePanel(parent, {0.45f, 0.85f, 0.6f, 1});
        tick->GetGameObject()->SetName("AchievedIcon");
        Place(tick, {-650, y}, {28, 28});
        tick->GetGameObject()->SetActive(row.Achieved);
        icons_.push_back(tick);
    }
    comingSoon_ = Engine::UIFactory::CreateLabel(parent, Translation::Lang::Get("unlock.condition.coming_soon"), 34);
    comingSoon_->GetGameObject()->SetName("ComingSoonTip");
    comingSoon_->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // Sits below the last row: with 3 rows, 140 - 210 - 30 = -100.
    Place(comingSoon_, {0, top - RowStep * static_cast<float>(listing_.Rows.size()) - 30}, {1400, 60});
    comingSoon_->GetGameObject()->SetActive(listing_.ComingSoon);
    Engine::Button* close = Engine::UIFactory::CreateButton(parent, Translation::Lang::Get("General.Close"));
    close->GetGameObject()->SetName("CloseBtn");
    Place(close, {0, -420}, {320, 80});
    close->OnClick().Subscribe([this] { Close(); });
}

// The opening: the panel darkens, the lock pops in, then the title and the rows; the closing runs
// it back in half a second.
void ConditionView::Apply() {
    // Everything follows from the two clocks. time_ keeps running during the closing and the two
    // curves are multiplied, so closing halfway through the opening causes no jump.
    const float t = time_;
    float fade = 1;
    if (closed_)
        fade = 1 - QuadOut(hideTime_ / HideSeconds);
    // The panel stays dark for the first 0.25 s of the closing and fades in the next 0.25 s. At
    // hideTime_ 0.375 the closing factor is 1 - 0.75 = 0.25, which makes the alpha 0.22.
    const float panel = QuadOut(t / 0.25f) * (closed_ ? 1 - QuadOut((hideTime_ - 0.25f) / 0.25f) : 1);
    panel_->SetColor({0, 0, 0, 0.88f * panel});
    const float lock = QuadIn(t / 0.5f) * fade;
    for (std::size_t i = 0; i < 2 && i < icons_.size(); ++i)
        icons_[i]->SetColor({1, 1, 1, lock});
    // Starts 0.25 s after the lock; until then the argument is negative and clamps to 0. At t =
    // 0.375 the text is at a quarter of its strength.
    const float text = QuadIn((t - 0.25f) / 0.25f) * fade;
    title_->SetColor({1, 1, 1, text});
    for (Engine::Label* row : rows_)
        row->SetColor({1, 1, 1, text});
    // SetColor replaces the whole colour, so the green is repeated here; a change to it in Build
    // alone would be lost at the first Apply.
    for (std::size_t i = 2; i < icons_.size(); ++i)
        icons_[i]->SetColor({0.45f, 0.85f, 0.6f, text});
    background_->SetColor({0.75f, 0.2f, 0.3f, 75.0f / 255.0f * QuadIn(t / 0.5f) * fade});
    comingSoon_->SetColor({1, 1, 1, QuadOut(t / 0.5f) * fade});
    // The close button and the hole in the shackle get no colour here, so the group's alpha is
    // what fades them out.
    group_->SetAlpha(closed_ ? fade : 1);
}

void ConditionView::Update() {
    // Unscaled time keeps the animation going, and the view closable, while game time is stopped.
    const float dt = Engine::Time::UnscaledDeltaTime();
    time_ += dt;
    if (closed_) {
        hideTime_ += dt;
        // The shared pointer is cleared before the object goes, and the return keeps Apply from
        // touching widgets that are being destroyed.
        if (hideTime_ >= HideSeconds) {
            if (ConditionViewManager::View == this)
                ConditionViewManager::View = nullptr;
            Engine::GameObject::Destroy(GetGameObject());
            return;
        }
    }
    Apply();
}

// Covers the ways out that bypass the closing, such as the canvas being destroyed from outside.
void ConditionView::OnDestroy() {
    if (ConditionViewManager::View == this)
        ConditionViewManager::View = nullptr;
}

// Further clicks during the fade are ignored; without this test each one would set hideTime_ back
// to 0 and restart the closing.
void ConditionView::Close() {
    if (closed_)
        return;
    closed_ = true;
    hideTime_ = 0;
    // Lets clicks through to what lies beneath while the view is still fading.
    group_->SetBlocksRaycasts(false);
}

} // namespace GameLockViews
