// GardenViews: the pot slots, their operations and the pot detail panel.
#include "src/Format/TimeSpanUtil.h"
#include "src/Garden/GardenProperty.h"
#include "src/Garden/GardenUtils.h"
#include "src/GardenViews/GardenPopups.h"
#include "src/GardenViews/GardenScene.h"
#include "src/GardenViews/GardenWidgets.h"
#include "src/Integration/OfflineStorage.h"
#include "src/Notifications/Notifications.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/FrameAwaitables.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace GardenViews {

namespace {

using Integration::PotStatus;
using Translation::Lang;

// The reminders go through the notification manager, which drops them while reminders are off.
class ManagedCenter final : public Notifications::INotifyCenter {
public:
    // Holds the manager by reference, so an adapter must not outlive it. Both users build one for
    // a single call on the pot state.
    explicit ManagedCenter(Notifications::NotifyCenterManager& manager) : manager_(manager) {}
    void Initialize() override {}
    void ScheduleNotification(const Notifications::GameNotificationData& data) override {
        manager_.ScheduleNotification(data);
    }
    void CancelNotification(std::int32_t id) override { manager_.CancelNotification(id); }
    void CancelAllNotifications() override { manager_.CancelAllNotifications(); }
    void ClearBadgeAndShownNotifications() override {}
    // Answers yes so that code which checks first still goes on to schedule; the manager decides
    // what becomes of a reminder.
    bool CheckPermission() override { return true; }
    void RequestPermission() override {}

private:
    Notifications::NotifyCenterManager& manager_;
};

std::string StatusKey(PotStatus status) {
    switch (status) {
    case PotStatus::Empty: return "garden.pot.empty";
    case PotStatus::Default: return "garden.pot.still";
    case PotStatus::Water: return "garden.action.water";
    case PotStatus::Harvest: return "garden.pot.harvest";
    case PotStatus::Locked: return "garden.pot.inactive";
    }
    return "garden.pot.empty";
}

// Turns a stored instant into the countdown of the detail panel. An instant 90 s ahead gives 90 s,
// one that passed 5 s ago is held at zero instead of going negative, and text that does not parse
// gives a dash.
std::string TimeLeft(const std::string& instant) {
    const auto at = Integration::OfflineStorage::ParseDate(instant);
    if (!at) return "-";
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*at - std::chrono::system_clock::now());
    return Format::TimeSpanUtil::ToLocalString(std::max(left, std::chrono::microseconds(0)));
}

} // namespace

// ---- GardenPotView ----

std::vector<GardenPotView*>& GardenPotView::PotViews() {
    // A function-local static is built on first use, so registering a pot does not depend on the
    // order in which globals are set up. The list does not own its pointers: Awake adds them,
    // OnDestroy removes them.
    static std::vector<GardenPotView*> views;
    return views;
}

std::map<std::int32_t, GardenPotView*>& GardenPotView::PotMap() {
    static std::map<std::int32_t, GardenPotView*> map;
    return map;
}

// Registers the view in the list and the map that GardenView works from. Index must hold its final
// value by now, as it keys both the pot state and the map entry.
void GardenPotView::Awake() {
    static std::mt19937 random{std::random_device{}()};
    refreshTick_ = std::uniform_real_distribution<double>(0, 1)(random);
    state_ = Garden::GardenPotState(Index);
    PotViews().push_back(this);
    if (!PotMap().emplace(Index, this).second)
        throw std::invalid_argument(fmt::format("a second pot view for index {}", Index));
}

void GardenPotView::OnDestroy() {
    loadingTokenSource_.Cancel();
    auto& views = PotViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    // The map entry goes only if it is this view's own. A view whose index was already taken fails
    // in Awake and must not remove the first one's entry when it is destroyed.
    if (const auto found = PotMap().find(Index); found != PotMap().end() && found->second == this)
        PotMap().erase(found);
}

// Takes the service's data for this pot. PlantId 0 means no plant, and the item fields then keep
// their last value. For a planted pot the catalogue has to be loaded first, which UpdateGarden
// sees to, because a missing entry such as plant7 makes at() throw.
void GardenPotView::SetPotInfo(const Integration::GameGardenPotJson& pot) {
    if (pot.PlantId != 0) {
        itemModel_ = Inventory::Inventory::ItemList().at(fmt::format("plant{}", pot.PlantId));
        plantData_ = itemModel_.more;
    }
    state_.SetPotInfo(pot);
    UpdateAppearance();
}

void GardenPotView::Update() {
    if (!state_.PotInfo()) return;
    refreshTick_ += Engine::Time::DeltaTime();
    if (refreshTick_ > REFRESH_INTERVAL) {
        // Subtracting the interval, not resetting to zero, keeps the overshoot of a long frame and
        // so the pot's random phase from Awake.
        refreshTick_ -= REFRESH_INTERVAL;
        UpdateAppearance();
    }
}

void GardenPotView::UpdateAppearance() {
    state_.Redraw();
    const PotStatus status = state_.Status();
    const bool growing = status == PotStatus::Default || status == PotStatus::Water || status == PotStatus::Harvest;
    std::string picture = status == PotStatus::Harvest
                              ? itemModel_.icon
                              : "Garden/Seedlings/" + Garden::GardenUtils::SeedlingPicture(PotInfo() ? PotInfo()->PlantId : 0);
    NotActivated->SetActive(status == PotStatus::Locked);
    // A locked pot is faded to an alpha of 1/255 rather than switched off, leaving the lock
    // picture to stand in its place.
    Pot->SetColor(status == PotStatus::Locked ? Engine::Color{1, 1, 1, 1.0f / 255} : Engine::Color{1, 1, 1, 1});
    // The sprite is set only when the picture changes, which spares a lookup on each timed redraw.
    // A pot with nothing growing keeps the old sprite, hidden below.
    if (growing && picture != lstFlowerSprite_) {
        lstFlowerSprite_ = picture;
        Flower->SetSprite(GardenSprite(picture));
    }
    const bool badge = status == PotStatus::Water || status == PotStatus::Harvest;
    if (badge) StatusBar->SetSprite(GardenSprite(status == PotStatus::Water ? "Garden/Badges/water" : "Garden/Badges/harvest"));
    StatusBar->GetGameObject()->SetActive(badge);
    Flower->GetGameObject()->SetActive(growing);
    StatusText->SetText(Lang::Get(StatusKey(status)));
}

void GardenPotView::OnClick() {
    if (auto* detail = GardenPotDetailView::Instance()) detail->Show(this);
}

// Shows the panel first, so that the waiting page set by OnOperate appears for this pot. The token
// is cancelled with the view, and the task can be left unawaited because OnOperate handles its own
// failures.
void GardenPotView::ClickOperate() {
    OnClick();
    OnOperate(loadingTokenSource_.Token(), std::nullopt).Forget();
}

void GardenPotView::UpdateNotifications() {
    if (auto* manager = Notifications::NotifyCenterManager::Instance()) {
        ManagedCenter center(*manager);
        state_.UpdateNotifications(center);
    }
}

// Wraps Operate with the waiting state and the error handling. The garden stays blocked from
// SetWaiting until the last line, which is reached after success, a cancelled popup, cancellation
// and failure alike.
Engine::Task<> GardenPotView::OnOperate(Engine::CancellationToken token, std::optional<OperationContext> context) {
    Engine::Ref<GardenPotView> self = this;
    GardenPotDetailView* detail = GardenPotDetailView::Instance();
    Engine::Ref<GardenPotDetailView> detailRef = detail;
    if (detail) detail->SetWaiting();
    try {
        co_await Operate(token, std::move(context)).OnMainThread();
    } catch (...) {
        // Cancellation ends quietly. After any other failure it is unknown whether the service
        // carried out the request, so the cached pots are dropped before the player is sent back.
        if (!Engine::Detail::IsCancellation(std::current_exception())) {
            Garden::GardenProperty::Instance().PotsInfo.Invalidate();
            PopupAndReturnToMainUI(std::current_exception());
        }
    }
    if (auto* d = detailRef.Get()) d->SetAvaliable();
}

Engine::Task<> GardenPotView::Operate(Engine::CancellationToken token, std::optional<OperationContext> context) {
    Engine::Ref<GardenPotView> self = this;
    // Copied because the view may be gone by the time a popup or a request completes.
    const std::int32_t index = Index;
    auto garden = [] { return GardenView::Instance(); };
    // Reloads the cached properties first, then redraws from them; the other way round
    // UpdateGarden could draw the pots as they were before the operation. The view is looked up
    // before each step, since the scene can be left in between. The captured references hold
    // because Operate awaits the lambda within its own frame.
    auto refresh = [&]() -> Engine::Task<> {
        if (auto* g = garden()) co_await g->RefreshGardenProperties(token).OnMainThread();
        if (auto* g = garden()) co_await g->UpdateGarden(token).OnMainThread();
    };
    switch (state_.Status()) {
    case PotStatus::Empty: {
        PlantUI::PlantUIOption option;
        if (context) option.AutoSelectPlant = context->TargetPlant;
        const auto plant = co_await PlantUI::OpenAsync(option).OnMainThread();
        if (!plant) co_return;
        std::vector<Integration::GameGardenRequireReq> payment;
        // A plant that needs nothing skips the payment popup and is planted with an empty payment.
        // A cancelled popup gives no value, which is different from an empty list.
        if (plant->more && !plant->more->plant_need.empty()) {
            auto paid = co_await TagItemReqUI::OpenAsync(Lang::Get("plant.title"), plant->more->plant_need).OnMainThread();
            if (!paid) co_return;
            payment = std::move(*paid);
        }
        co_await Garden::GardenClient()
            .PostGardenPotPlanting(index, static_cast<std::int32_t>(plant->map_from.Id), payment)
            .OnMainThread();
        Engine::Log::Info("[Garden] planted {} in pot {}", plant->id, index);
        co_await refresh().OnMainThread();
        co_await Inventory::Inventory::FetchUserItems(token).OnMainThread();
        // The reminders come from the pot state, which the refresh above has just filled with the
        // new plant.
        if (auto* p = self.Get()) p->UpdateNotifications();
        PlayUISound("garden_rate");
        break;
    }
    case PotStatus::Default: break;
    case PotStatus::Water: {
        // Watering takes a whole droplet while the balance can be fractional, so 0.75 is turned
        // down here before any request.
        if (GardenView::CurrentDropletCount < 1) {
            UI::MessageBox::Show(Lang::Get("nouns.general.info"), Lang::Get("garden.lack.droplet"), {},
                                 "General.Confirm");
            co_return;
        }
        co_await Garden::GardenClient().PostGardenPotWatering(index).OnMainThread();
        Engine::Log::Info("[Garden] watered pot {}", index);
        co_await refresh().OnMainThread();
        if (auto* d = GardenPotDetailView::Instance()) d->ShowWaterEffect();
        if (auto* p = self.Get()) p->UpdateNotifications();
        break;
    }
    case PotStatus::Harvest: {
        const auto gained = co_await Garden::GardenClient().PostGardenPotHarvest(index).OnMainThread();
        Engine::Log::Info("[Garden] harvested {} of item {} from pot {}", gained.Count, gained.PlantId, index);
        Inventory::ItemArgument argument;
        argument.ItemConfig = Inventory::Inventory::ItemList().at(fmt::format("item{}", gained.PlantId));
        argument.UserItem = Inventory::Item{{}, static_cast<std::int32_t>(gained.Count)};
        // The factor compares the yield with the plant's base: 6 gained on a base of 4 gives 1.5,
        // which the popup shows as a boost. Without plant data, or with a base of 0, it stays 1
        // and the division is skipped.
        const float base = plantData_ ? plantData_->base_harvest : 0;
        argument.Factor = base > 0 ? static_cast<float>(gained.Count) / base : 1;
        ItemObtainUI::Open({argument});
        co_await refresh().OnMainThread();
        co_await Inventory::Inventory::FetchUserItems(token).OnMainThread();
        break;
    }
    case PotStatus::Locked: {
        // The prices are filled in by GardenView's upgrade list. A pot without one throws, and
        // OnOperate turns that into the error popup.
        const auto found = GardenView::PotActivateData.find(static_cast<std::uint32_t>(index));
        if (found == GardenView::PotActivateData.end())
            throw std::out_of_range(fmt::format("no activation for pot {}", index));
        const auto requirements = Inventory::Inventory::ConvertItemRequirement(found->second.Require);
        const auto paid = co_await TagItemReqUI::OpenAsync(Lang::Get("garden.action.activate"), requirements).OnMainThread();
        if (!paid) co_return;
        co_await Garden::GardenClient().PostGardenPotActivate(index, *paid).OnMainThread();
        Engine::Log::Info("[Garden] activated pot {}", index);
        co_await refresh().OnMainThread();
        co_await Inventory::Inventory::FetchUserItems(token).OnMainThread();
        PlayUISound("garden_rate");
        break;
    }
    default: throw std::out_of_range("pot status out of range");
    }
}

Engine::Task<> GardenPotView::RemovePlant(Engine::CancellationToken token) {
    Engine::Ref<GardenPotDetailView> detail = GardenPotDetailView::Instance();
    if (auto* d = detail.Get()) d->SetWaiting();
    try {
        const bool confirmed =
            co_await UI::MessageBox::ShowYesNoAsync(Lang::Get("nouns.general.info"), Lang::Get("garden.tip.remove"))
                .OnMainThread();
        if (confirmed) {
            auto* manager = Notifications::NotifyCenterManager::Instance();
            if (manager) {
                // With a manager the state runs the removal and gets the reminder center along
                // with the client; without one only the request is sent. The adapter lives in this
                // coroutine's frame and so lasts through the await.
                ManagedCenter center(*manager);
                co_await state_.RemovePlant(Garden::GardenClient(), center).OnMainThread();
            } else {
                co_await Garden::GardenClient().PostGardenPotRemove(Index).OnMainThread();
            }
            Engine::Log::Info("[Garden] removed the plant of pot {}", Index);
            if (auto* g = GardenView::Instance()) co_await g->RefreshGardenProperties(token).OnMainThread();
            if (auto* g = GardenView::Instance()) co_await g->UpdateGarden(token).OnMainThread();
        }
    } catch (...) {
        if (!Engine::Detail::IsCancellation(std::current_exception())) {
            Garden::GardenProperty::Instance().PotsInfo.Invalidate();
            PopupAndReturnToMainUI(std::current_exception());
        }
    }
    if (auto* d = detail.Get()) d->SetAvaliable();
}

// ---- GardenPotDetailView ----

void GardenPotDetailView::Awake() {
    // The instance is published before the panel hides itself, so pots can find and open it while
    // it is inactive.
    instance_ = this;
    GetGameObject()->SetActive(false);
}

void GardenPotDetailView::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void GardenPotDetailView::Show(GardenPotView* potView) {
    PotView = potView;
    WaterEffect->SetActive(false);
    GetGameObject()->SetActive(true);
    UpdateAppearance();
}

void GardenPotDetailView::UpdateAppearance() {
    if (!PotView || !PotView->PotInfo()) return;
    const PotStatus s = PotView->Status();
    const bool growing = s == PotStatus::Default || s == PotStatus::Water || s == PotStatus::Harvest;
    const std::string id = growing ? fmt::format("plant{}", PotView->PotInfo()->PlantId)
                                   : std::string(Inventory::ItemConsts::POT_PLACEHOLDER_ID);
    const auto& entry = Inventory::Inventory::ItemList().at(id);
    // Remembered so that Update can tell when the pot has moved on from what is drawn.
    lstStatus_ = s;
    lstPotInfo_ = PotView->PotInfo();
    IndexText->SetText(fmt::format("#{}", PotView->Index + 1));
    ItemPreview->SetSprite(GardenSprite(entry.icon));
    // Operate has nothing to do while a plant is just growing, so the button is hidden, and
    // UpdateText leaves its title alone in that status.
    Button->SetActive(s != PotStatus::Default);
    RemoveBtn->SetActive(growing);
    DropletConsumeTip->SetActive(s == PotStatus::Water);
    WaterWaitText->GetGameObject()->SetActive(s == PotStatus::Default);
    DropletConsumeText->SetColor(GardenView::CurrentDropletCount < 1 ? Engine::Color{1, 0, 0, 1}
                                                                    : Engine::Color{0, 0, 0, 1});
    UpdateText();
}

void GardenPotDetailView::UpdateText() {
    if (!PotView || !PotView->PotInfo()) return;
    const auto& pot = *PotView->PotInfo();
    switch (PotView->Status()) {
    case PotStatus::Empty:
        Title->SetText("");
        SubTitle->SetText(Lang::Get("garden.pot.empty"));
        ButtonTitle->SetText(Lang::Get("garden.action.plant"));
        break;
    case PotStatus::Default: {
        Title->SetText(Lang::Get("garden.pot.still"));
        SubTitle->SetText(TimeLeft(pot.NextGainUntil));
        const auto water = Integration::OfflineStorage::ParseDate(pot.NextWaterUntil);
        const auto gain = Integration::OfflineStorage::ParseDate(pot.NextGainUntil);
        // The wait for water is shown only if it ends before the harvest: water in 10 minutes and
        // harvest in 30 gives the line, water in 30 and harvest in 10 an empty one. A time that
        // does not parse also gives an empty one.
        WaterWaitText->SetText(water && gain && *water < *gain
                                   ? Lang::Get("garden.water.wait", "time", TimeLeft(pot.NextWaterUntil))
                                   : std::string());
        break;
    }
    case PotStatus::Water:
        Title->SetText(Lang::Get("garden.pot.still"));
        SubTitle->SetText(TimeLeft(pot.NextGainUntil));
        ButtonTitle->SetText(Lang::Get("garden.action.water"));
        break;
    case PotStatus::Harvest:
        Title->SetText("");
        SubTitle->SetText(Lang::Get("garden.pot.harvest"));
        ButtonTitle->SetText(Lang::Get("garden.action.harvest"));
        break;
    case PotStatus::Locked:
        Title->SetText("");
        SubTitle->SetText(Lang::Get("garden.pot.inactive"));
        ButtonTitle->SetText(Lang::Get("garden.action.buy"));
        break;
    }
}

void GardenPotDetailView::Update() {
    if (waterEffectTime_ > 0) {
        waterEffectTime_ -= Engine::Time::DeltaTime();
        if (waterEffectTime_ <= 0) WaterEffect->SetActive(false);
    }
    if (!PotView) return;
    const auto& info = PotView->PotInfo();
    // The first test settles the case where only one side holds a value, so the fields are
    // compared only when both do and lstPotInfo_ is not read while empty.
    const bool changed = info.has_value() != lstPotInfo_.has_value() ||
                         (info && (info->PlantId != lstPotInfo_->PlantId || info->Level != lstPotInfo_->Level ||
                                   info->NextGainUntil != lstPotInfo_->NextGainUntil ||
                                   info->NextWaterUntil != lstPotInfo_->NextWaterUntil));
    if (changed || PotView->Status() != lstStatus_) UpdateAppearance();
    updateTick_ += Engine::Time::DeltaTime();
    if (updateTick_ > 1) {
        updateTick_ = 0;
        UpdateText();
    }
}

void GardenPotDetailView::Operate() {
    if (PotView) PotView->OnOperate(Engine::CancellationToken(), std::nullopt).Forget();
}

void GardenPotDetailView::RemovePlant() {
    if (PotView) PotView->RemovePlant(Engine::CancellationToken()).Forget();
}

void GardenPotDetailView::Close() { GetGameObject()->SetActive(false); }

// Must be paired with SetAvaliable. The block is a plain switch, not a count, so the first
// SetAvaliable lifts it. The panel's own buttons sit on the default page and vanish with it.
void GardenPotDetailView::SetWaiting() {
    if (auto* g = GardenView::Instance()) g->SetBlocked(true);
    DefaultPage->SetActive(false);
    LoadingPage->SetActive(true);
}

void GardenPotDetailView::SetAvaliable() {
    if (auto* g = GardenView::Instance()) g->SetBlocked(false);
    DefaultPage->SetActive(true);
    LoadingPage->SetActive(false);
}

// Switching off and on restarts the effect if it is still showing; Update hides it after one
// second.
void GardenPotDetailView::ShowWaterEffect() {
    PlayUISound("garden_rate");
    WaterEffect->SetActive(false);
    WaterEffect->SetActive(true);
    waterEffectTime_ = 1.0f;
}

} // namespace GardenViews
