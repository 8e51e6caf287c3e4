// Ranking::RealityView: drawing the card and the online fetch.
#include "src/Ranking/Screens/RealityView.h"

#include "src/Integration/Cirrova.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Ranking/Screens/ScreenParts.h"
#include "src/Translation/LanguageManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

namespace Ranking {

namespace {

Engine::Label* CardText(Engine::Transform* parent, float size, Engine::Vector2 pos, Engine::Vector2 box,
                        Engine::TextAnchor anchor) {
    return ScreenParts::Text(parent, "", size, pos, box, {1, 1, 1, 1}, anchor);
}

Engine::Image* CardBox(Engine::Transform* parent, const char* name, Engine::Vector2 pos, Engine::Vector2 size,
                       Engine::Color color) {
    Engine::Image* image = ScreenParts::Box(parent, name, pos, size, color);
    // The card's boxes are only drawn; they must not catch presses meant for what lies under them.
    image->SetRaycastTarget(false);
    return image;
}

} // namespace

RealityView* RealityView::Create(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("RealityView", parent);
    root->GetRectTransform()->SetSizeDelta({420, 110});
    // Awake calls UpdateAppearance, which fills the labels and boxes through the member pointers,
    // so those have to be assigned before the object becomes active.
    root->SetActive(false); // wake once the parts are in place
    Engine::Transform* t = root->GetTransform();
    CardBox(t, "Back", {0, 0}, {420, 110}, {0.10f, 0.11f, 0.17f, 0.9f});
    auto* view = root->AddComponent<RealityView>();
    view->UserName = CardText(t, 34, {-30, 22}, {320, 50}, Engine::TextAnchor::MiddleLeft);
    view->RealityBar = CardBox(t, "RealityBar", {-70, -26}, {240, 40}, view->NormalRlt);
    // The value label is a child of the bar, so hiding the bar would hide the text with it.
    // UpdateAppearance moves the label out for the playback look.
    view->Reality = CardText(view->RealityBar->GetTransform(), 28, {0, 0}, {230, 40}, Engine::TextAnchor::MiddleCenter);
    view->Star = CardBox(t, "Star", {150, -24}, {40, 40}, view->StarColors[0]);
    view->UnreadIcon = CardBox(t, "UnreadIcon", {190, 36}, {22, 22}, {0.95f, 0.3f, 0.3f, 1})->GetGameObject();
    view->Loading = CardText(t, 28, {-70, -26}, {240, 40}, Engine::TextAnchor::MiddleCenter)->GetGameObject();
    view->Loading->GetComponent<Engine::Label>()->SetText("…");
    root->SetActive(true);
    return view;
}

void RealityView::Awake() {
    Instance = this;
    // The count has to be read before UpdateAppearance, which decides from UnreadCount whether the
    // badge shows.
    RefreshUnreadCount();
    replaced_ = Engine::ScopedSubscription(PlayerFile::PlayerFile::OnPlayerFileReplaced(), [this] { UpdateAppearance(); });
    renamed_ = Engine::ScopedSubscription(PlayerFile::PlayerFile::OnNickNameUpdated(), [this] { UpdateAppearance(); });
    UpdateAppearance();
}

// Fetch holds its own share of alive_, so after this it can tell that the card is gone. The
// subscriptions capture this and are dropped here. Instance is cleared only when it still names
// this card, since a newer card may have taken it over.
void RealityView::OnDestroy() {
    *alive_ = false;
    replaced_ = {};
    renamed_ = {};
    if (Instance == this) Instance = nullptr;
}

void RealityView::RefreshUnreadCount() {
    UnreadCount = UnreadSource ? UnreadSource() : 0;
    Engine::Log::Info("未读条数：{}", UnreadCount);
}

// Rebuilds look_ from the view type, the save and the static fetch state, then copies it to the
// parts that exist. It can be called again at any time after one of those inputs changes.
void RealityView::UpdateAppearance() {
    if (viewType_ == Type::PlayBackAvatar) {
        look_ = RealityCard::Playback(playBackNick_, Translation::Lang::Get("noun.playback"));
    } else {
        const auto save = PlayerFile::PlayerFile::Instance();
        // A present FetchTokenSource is what "fetching" means here: the look then has Loading set
        // and an empty Value.
        look_ = save ? RealityCard::Default(*save, CachedCloudReality, FetchTokenSource != nullptr) : RealityCardLook{};
        if (!save) {
            look_.Name = "Guest";
            look_.Value = "--"; // no save loaded: no value to show
        }
    }
    if (UserName) UserName->SetText(look_.Name);
    if (Reality) Reality->SetText(look_.Value);
    // The badge belongs to the player's own card, so a playback card hides it whatever the count
    // is.
    if (UnreadIcon) UnreadIcon->SetActive(viewType_ == Type::Default && UnreadCount > 0);
    if (Loading) Loading->SetActive(look_.Loading);
    if (RealityBar) {
        RealityBar->GetGameObject()->SetActive(!look_.Playback);
        RealityBar->SetColor(look_.AllCurrentBar ? V3Rlt : NormalRlt);
        // The playback word stands where the bar was.
        if (look_.Playback && Reality && Reality->GetTransform()->Parent() == RealityBar->GetTransform())
            Reality->GetTransform()->SetParent(RealityBar->GetTransform()->Parent(), false);
    }
    if (Star) {
        Star->GetGameObject()->SetActive(look_.Star >= 0);
        // Star is -1 when there is no grade, so the colour array is indexed only after the test
        // for 0 or more.
        if (look_.Star >= 0) Star->SetColor(StarColors[look_.Star]);
    }
}

void RealityView::SetAsPlayBackAvatar(const Corvik::Storage::Model::ScoreModel& score) {
    viewType_ = Type::PlayBackAvatar;
    playBackNick_ = score.Username;
    UpdateAppearance();
}

// Writes straight to the label of the current Instance without rebuilding look_. An empty nickname
// or a missing save shows "Guest", the same fallback the full update uses.
void RealityView::UpdateUserName() {
    if (!Instance || !Instance->UserName) return;
    const auto save = PlayerFile::PlayerFile::Instance();
    Instance->UserName->SetText(save && !save->Nickname.empty() ? save->Nickname : "Guest");
}

void RealityView::FetchCloudReality() {
    if (!Integration::Cirrova::IsEnableAndLogin()) return;
    // A new request replaces a running one: the old source is cancelled, and the old Fetch later
    // finds that FetchTokenSource is no longer its own.
    if (FetchTokenSource) FetchTokenSource->Cancel();
    FetchTokenSource = std::make_shared<Engine::CancellationTokenSource>();
    // Must follow the assignment of the new source, because the loading look is derived from it.
    UpdateAppearance();
    Fetch(FetchTokenSource).Forget();
}

Engine::Task<> RealityView::Fetch(std::shared_ptr<Engine::CancellationTokenSource> source) {
    // The coroutine can outlive the card, so it keeps a share of the flag instead of reading the
    // member after the wait.
    const std::shared_ptr<bool> alive = alive_;
    std::optional<double> value;
    try {
        // On an exception value stays empty, so the last cached Reality is kept and the code below
        // still ends the loading state.
        value = co_await Integration::Cirrova::Client().GetPlayerReality(source->Token());
    } catch (const std::exception& e) {
        Engine::Log::Error("The online Reality was not fetched: {}", e.what());
    }
    // The statics and the labels below are touched on the main thread, wherever the request
    // resumed.
    co_await Engine::SwitchToMainThread();
    if (value) CachedCloudReality = value;
    // Success or failure, this fetch is over: no card keeps loading for it.
    if (FetchTokenSource == source) FetchTokenSource.reset();
    // The cache is static and is updated even when this card has been destroyed; only the redraw
    // needs the card.
    if (*alive) UpdateAppearance();
}

} // namespace Ranking
