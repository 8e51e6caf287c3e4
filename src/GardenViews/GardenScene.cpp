// GardenViews: the garden screen, its page switcher, level gifts and tag bar, and the scene.
#include "src/GardenViews/GardenScene.h"

#include "src/Garden/GardenProperty.h"
#include "src/Garden/GardenUtils.h"
#include "src/GardenViews/GardenPopups.h"
#include "src/GardenViews/GardenWidgets.h"
#include "src/Integration/Cirrova.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Translation/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <algorithm>

namespace GardenViews {

namespace {

using Translation::Lang;

const Engine::Color Ink{0.12f, 0.16f, 0.12f, 1};

void LeaveToMainScene() {
    ScenesControl::Cutscene::Run("MainScene", GardenView::SceneName, ScenesControl::LoadingArgs::BlackLoading());
}

} // namespace

// ---- GardenView ----

namespace {

// Loads items and plants and registers them as one catalogue. Nothing is registered until both
// requests have succeeded, so a failure leaves the item list empty and EnsureCatalogue can try
// again.
Engine::Task<> LoadCatalogue() {
    auto& client = Garden::GardenClient();
    const auto items = co_await client.GetGardenItems().OnMainThread();
    const auto plants = co_await client.GetGardenPlants().OnMainThread();
    std::vector<Integration::GameGardenItem> itemList;
    std::vector<Integration::GameGardenPlant> plantList;
    for (const auto& [id, item] : items.List) itemList.push_back(item);
    for (const auto& [id, plant] : plants.List) plantList.push_back(plant);
    std::vector<Inventory::ItemModel> catalogue = Inventory::Inventory::MapItemModel(itemList);
    for (auto& entry : Inventory::Inventory::MapPlantModel(plantList)) catalogue.push_back(std::move(entry));
    for (auto& entry : Inventory::Inventory::MapPlantUnlockModel(plantList)) catalogue.push_back(std::move(entry));
    Inventory::Inventory::Initialize(catalogue);
    Engine::Log::Info("[Garden] catalogue of {} entries", catalogue.size());
}

} // namespace

// Must be awaited before anything looks up ItemList. A filled catalogue returns at once, also on
// later visits to the scene.
Engine::Task<> GardenView::EnsureCatalogue() {
    if (!Inventory::Inventory::ItemList().empty()) co_return;
    // One load for every caller; a failed one is tried again by the next caller.
    static Engine::Task<> loading;
    // Awake and Start of GardenView both lead here shortly after each other; the second caller
    // finds a running task and awaits it instead of sending the requests again.
    if (!loading.IsValid() || loading.IsFaulted() || loading.IsCanceled()) loading = LoadCatalogue();
    co_await loading.OnMainThread();
}

void GardenView::Awake() {
    instance_ = this;
    // The table is static and still holds the pots of an earlier visit, which would make the
    // emplace in UpdateUpgradeListInternal throw for a duplicate.
    PotActivateData.clear();
    if (Integration::Cirrova::IsEnableAndLogin(true, LeaveToMainScene)) UpdateUpgradeList();
}

void GardenView::Start() {
    // Pots register themselves in their own Awake. They are hidden until UpdateGarden shows those
    // the service knows.
    for (auto* pot : GardenPotView::PotViews()) pot->GetGameObject()->SetActive(false);
    CurrentLevel = 0;
    if (Integration::Cirrova::IsEnableAndLogin()) UpdateGarden(updateGardenToken_.Token()).Forget();
}

void GardenView::OnDestroy() {
    updateGardenToken_.Cancel();
    if (instance_ == this) instance_ = nullptr;
}

void GardenView::SetBlocked(bool on) {
    if (InputBlockLayer) InputBlockLayer->SetActive(on);
}

void GardenView::UpdateUpgradeList() { UpdateUpgradeListInternal().Forget(); }

// Splits the upgrades into two uses: pot entries become the activation prices that
// GardenPotView::Operate looks up, garden entries fill the rows of the reward page. The catalogue
// comes first, as binding a row looks up its gifts there.
Engine::Task<> GardenView::UpdateUpgradeListInternal() {
    Engine::Ref<GardenView> self = this;
    co_await EnsureCatalogue().OnMainThread();
    const auto list = co_await Garden::GardenClient().GetGardenUpgradeList().OnMainThread();
    // The view may have been destroyed while the request ran; the rows below are its members.
    if (!self.Get()) co_return;
    std::vector<Integration::GameGardenUpgrade> upgrades;
    for (const auto& [id, upgrade] : list.List) upgrades.push_back(upgrade);
    // Rows are handed out in ascending level; entries of the same level keep the order they had in
    // the service's list.
    std::stable_sort(upgrades.begin(), upgrades.end(),
                     [](const auto& a, const auto& b) { return a.UnlockLevel < b.UnlockLevel; });
    std::size_t row = 0;
    for (auto& upgrade : upgrades) {
        if (upgrade.Category == "pot") {
            if (!PotActivateData.emplace(upgrade.UnlockIndex, upgrade).second)
                throw std::invalid_argument(fmt::format("a second activation of pot {}", upgrade.UnlockIndex));
        } else if (upgrade.Category == "garden") {
            // The plants that this level unlocks are added to its gifts before Bind copies the
            // entry, so both the row and the popup after the upgrade show them.
            const auto& unlocks = Inventory::Inventory::PlantUnlocks();
            if (const auto found = unlocks.find(upgrade.UnlockLevel); found != unlocks.end())
                for (const auto& gift : found->second) upgrade.Gift.push_back(gift);
            if (row < UpgradeRows.size()) {
                UpgradeRows[row]->GetGameObject()->SetActive(true);
                UpgradeRows[row]->Bind(upgrade);
            }
            ++row;
        }
    }
}

// Draws the garden from the cached properties: level and droplets first, then the pots. Avaliable
// is false for the whole run and becomes true only when all of it has succeeded, so after a
// failure or a cancellation the reward page stays closed.
Engine::Task<> GardenView::UpdateGarden(Engine::CancellationToken token) {
    Engine::Ref<GardenView> self = this;
    Avaliable = false;
    try {
        co_await EnsureCatalogue().OnMainThread();
        const Integration::GameGarden garden =
            co_await Garden::GardenProperty::Instance().DropletInfo.Get(token).OnMainThread();
        if (!self.Get()) co_return;
        CurrentLevel = garden.Level;
        LevelText->SetText(fmt::format("{} {}", Lang::Get("garden.level"), garden.Level));
        RewardUILevelText->SetText(fmt::format("{} {}", Lang::Get("garden.level"), garden.Level));
        DropletText->SetText(fmt::format("{:.2f}/{:.2f}", garden.Water, garden.WaterLimit));
        CurrentDropletCount = garden.Water;
        const Integration::GameGarden pots = co_await Garden::GardenProperty::Instance().PotsInfo.Get(token).OnMainThread();
        if (!self.Get()) co_return;
        // All pots are hidden again so that one the service no longer lists disappears.
        for (auto* pot : GardenPotView::PotViews()) pot->GetGameObject()->SetActive(false);
        for (const auto& [index, pot] : pots.Pots) {
            const auto found = GardenPotView::PotMap().find(static_cast<std::int32_t>(index));
            // An index without a view is an error, which the handler below turns into the popup;
            // BuildScene creates indices 0 to 4.
            if (found == GardenPotView::PotMap().end())
                throw std::out_of_range(fmt::format("the garden has no pot {}", index));
            found->second->GetGameObject()->SetActive(true);
            found->second->SetPotInfo(pot);
        }
        for (auto* row : UpgradeRows) row->UpdateUnlockBtnState();
        Avaliable = true;
        Engine::Log::Info("[Garden] level {}, {:.2f}/{:.2f} droplets, {} pots", garden.Level, garden.Water,
                          garden.WaterLimit, pots.Pots.size());
    } catch (...) {
        if (Engine::Detail::IsCancellation(std::current_exception())) co_return;
        PopupAndReturnToMainUI(std::current_exception());
    }
}

// Fetches both properties anew for a following UpdateGarden. Errors are dealt with here and not
// thrown on, so the caller continues after a failure too.
Engine::Task<> GardenView::RefreshGardenProperties(Engine::CancellationToken token) {
    try {
        co_await Garden::GardenProperty::Instance().DropletInfo.Refresh(token).OnMainThread();
        co_await Garden::GardenProperty::Instance().PotsInfo.Refresh(token).OnMainThread();
    } catch (...) {
        if (Engine::Detail::IsCancellation(std::current_exception())) co_return;
        PopupAndReturnToMainUI(std::current_exception());
    }
}

// Starts planting in the first free pot, in the order the pots registered. True means that the
// operation was started, not that it succeeded; false means that no visible pot is free.
bool GardenView::TryToPlantAuto(std::uint32_t plantID) {
    for (auto* pot : GardenPotView::PotViews()) {
        // Hidden pots are skipped, as they may hold no data or data the last update did not
        // confirm.
        if (!pot->GetGameObject()->ActiveSelf() || !pot->PotInfo() || pot->PotInfo()->PlantId != 0 ||
            pot->Status() != Integration::PotStatus::Empty)
            continue;
        AutoPlant(pot->Index, fmt::format("plant{}", plantID), updateGardenToken_.Token()).Forget();
        return true;
    }
    return false;
}

// The target is taken by value because the coroutine runs on after its caller has returned.
Engine::Task<> GardenView::AutoPlant(std::int32_t index, std::string target, Engine::CancellationToken token) {
    co_await Engine::SwitchToMainThread();
    // Looked up by index after the switch, since the pot may have been removed by then.
    const auto found = GardenPotView::PotMap().find(index);
    if (found == GardenPotView::PotMap().end()) co_return;
    // Opens the panel on this pot first, so that it shows the waiting page while the plant picker
    // is open with the target preselected.
    found->second->OnClick();
    co_await found->second->OnOperate(token, GardenPotView::OperationContext{std::move(target)}).OnMainThread();
}

void GardenView::OpenInventory() { BagUI::Open(); }

// ---- GardenUISwitcher ----

void GardenUISwitcher::Awake() { instance_ = this; }

void GardenUISwitcher::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void GardenUISwitcher::GoToDefaultPage() {
    if (switching_) return;
    page_ = Page::Default;
    switching_ = true;
    progress_ = 0;
}

void GardenUISwitcher::GoToRewardPage(std::int32_t rewardLevel) {
    // Needs a loaded garden, because the target level is worked out from CurrentLevel, which is 0
    // until then.
    if (switching_ || !GardenView::Instance() || !GardenView::Instance()->Avaliable) return;
    PlayUISound("garden_transition");
    JumpToReward(rewardLevel);
    page_ = Page::Reward;
    switching_ = true;
    progress_ = 0;
}

void GardenUISwitcher::JumpToReward(std::int32_t rewardLevel) {
    // A negative argument, such as the -1 of the rewards button, stands for the next level: 4
    // while the garden is at 3.
    const std::uint32_t level =
        rewardLevel < 0 ? GardenView::CurrentLevel + 1 : static_cast<std::uint32_t>(rewardLevel);
    Engine::Log::Info("[Garden] reward page at level {}", level);
}

void GardenUISwitcher::Update() {
    if (!switching_) return;
    // The fade takes half a second in unscaled time, and the minimum stops a long frame from
    // overshooting. A quarter of the way back to the default page, to is 0.75: the reward page has
    // alpha 0.75 and the default page 0.25.
    progress_ = std::min(1.0f, progress_ + Engine::Time::UnscaledDeltaTime() / 0.5f);
    const float to = page_ == Page::Reward ? progress_ : 1 - progress_;
    Page1->SetAlpha(std::max(0.01f, 1 - to));
    Page2->SetAlpha(std::max(0.01f, to));
    // A faded-out page takes no input.
    Page1->SetBlocksRaycasts(page_ == Page::Default);
    Page2->SetBlocksRaycasts(page_ == Page::Reward);
    // Both pages stay active while the fade runs; the one left behind is switched off on the last
    // step.
    Page1->GetGameObject()->SetActive(page_ == Page::Default || progress_ < 1);
    Page2->GetGameObject()->SetActive(page_ == Page::Reward || progress_ < 1);
    if (progress_ >= 1) switching_ = false;
}

// ---- GardenLevelGiftItem ----

void GardenLevelGiftItem::Bind(const Integration::GameGardenUpgrade& upgrade) {
    // Binding the same upgrade again keeps the cells. bound_ is needed as well, because a fresh
    // row's default data could match by chance.
    if (bound_ && upgrade.Id == upgradeData_.Id && upgrade.UnlockLevel == upgradeData_.UnlockLevel) return;
    bound_ = true;
    upgradeData_ = upgrade;
    // Goes backwards so that removing a child does not shift the ones still to be visited.
    for (int i = GiftList->ChildCount() - 1; i >= 0; --i)
        Engine::Object::Destroy(GiftList->GetChild(i)->GetGameObject());
    // Cells are 150 wide and 165 apart, so they stand at -330, -165, 0 and so on with a gap of 15.
    float x = -330;
    for (const auto& gift : upgrade.Gift) {
        const auto& entry = Inventory::Inventory::ItemList().at(fmt::format("item{}", gift.ItemId));
        Engine::Image* cell = Box(GiftList, "Gift." + entry.id, {0.82f, 0.88f, 0.78f, 1}, {x, 0}, {150, 150});
        Picture(cell->GetGameObject()->GetTransform(), "Icon", entry.icon, {0, 15}, {90, 90});
        Text(cell->GetGameObject()->GetTransform(), "Count", fmt::format("x{}", gift.Count), 24, {0, -55}, {140, 30})
            ->SetColor(Ink);
        x += 165;
    }
    Level->SetText(fmt::format("{} {}", Lang::Get("garden.level"), upgrade.UnlockLevel));
    UpdateUnlockBtnState();
}

// At garden level 2, the row of level 2 has no button, the row of level 3 a usable one, and the
// row of level 4 a locked one. A row without an upgrade shows none.
void GardenLevelGiftItem::UpdateUnlockBtnState() {
    const std::uint32_t level = upgradeData_.UnlockLevel;
    const std::uint32_t current = GardenView::CurrentLevel;
    Button->GetGameObject()->SetActive(bound_ && current < level);
    Button->SetInteractable(level == current + 1);
    ButtonLabel(Button)->SetText(level == current + 1 ? Lang::Get("garden.level.up") : Lang::Get("garden.level.locked"));
}

void GardenLevelGiftItem::Update() {
    // Follows the shared level, so the row is right whoever changed it and needs no call.
    if (GardenView::CurrentLevel != lstLevel_) {
        lstLevel_ = GardenView::CurrentLevel;
        UpdateUnlockBtnState();
    }
}

void GardenLevelGiftItem::OperateUpgrade() { OperateUpgrade(Engine::CancellationToken()).Forget(); }

// Buys the next level: payment popup, request, reload, then the gifts. Once the garden is blocked,
// each way out has to unblock it, the early returns as well as the last line.
Engine::Task<> GardenLevelGiftItem::OperateUpgrade(Engine::CancellationToken token) {
    GardenView* view = GardenView::Instance();
    if (!view) co_return;
    Engine::Ref<GardenView> garden = view;
    view->SetBlocked(true);
    // Worked on as a copy, since the row can be bound anew or destroyed during the awaits below.
    const Integration::GameGardenUpgrade upgrade = upgradeData_;
    if (upgrade.UnlockLevel != GardenView::CurrentLevel + 1) {
        view->SetBlocked(false);
        co_return;
    }
    try {
        const auto payment = co_await TagItemReqUI::OpenAsync(
            Lang::Get("garden.level.up"), Inventory::Inventory::ConvertItemRequirement(upgrade.Require)).OnMainThread();
        if (!payment) {
            if (auto* g = garden.Get()) g->SetBlocked(false);
            co_return;
        }
        co_await Garden::GardenClient().PostGardenLevelUpgrade(*payment).OnMainThread();
        // The payment has used up items and the level has changed, so both inventory and garden
        // are fetched again. The Ref is asked before each garden step, as the scene may be left
        // meanwhile.
        co_await Inventory::Inventory::FetchUserItems(token).OnMainThread();
        if (auto* g = garden.Get()) co_await g->RefreshGardenProperties(token).OnMainThread();
        if (auto* g = garden.Get()) co_await g->UpdateGarden(token).OnMainThread();
        std::vector<Inventory::ItemArgument> gifts;
        for (const auto& gift : upgrade.Gift) {
            Inventory::ItemArgument argument;
            argument.ItemConfig = Inventory::Inventory::ItemList().at(fmt::format("item{}", gift.ItemId));
            argument.UserItem = Inventory::Item{fmt::format("item{}", gift.ItemId), static_cast<std::int32_t>(gift.Count)};
            gifts.push_back(std::move(argument));
        }
        if (!upgrade.Gift.empty()) {
            if (garden.Get()) ItemObtainUI::Open(gifts);
        } else {
            PlayUISound("garden_rate");
        }
        Engine::Log::Info("[Garden] level up to {}", upgrade.UnlockLevel);
    } catch (...) {
        // The cached level and droplets may no longer match the service, so the next read has to
        // fetch them again.
        Garden::GardenProperty::Instance().DropletInfo.Invalidate();
        PopupAndReturnToMainUI(std::current_exception());
    }
    if (auto* g = garden.Get()) g->SetBlocked(false);
}

// ---- GardenTagStatusBar ----

std::map<std::string, std::int32_t> GardenTagStatusBar::CountTags(const std::vector<std::string>& tags,
                                                                  const std::vector<Inventory::Item>& items) {
    // Counts the owned items per requested tag. An item with several of the tags counts for each:
    // 3 with stem and function plus 2 with stem give stem 5 and function 3. Hidden entries and
    // empty stacks are left out, tags nobody asked for are ignored, and a requested tag without
    // items stays at 0.
    std::map<std::string, std::int32_t> counts;
    for (const auto& tag : tags)
        if (!counts.emplace(tag, 0).second) throw std::invalid_argument("the tag " + tag + " is counted twice");
    for (const auto& item : items) {
        const auto& entry = Inventory::Inventory::ItemList().at(item.ID);
        if (!entry.visibility || item.Count <= 0) continue;
        for (const auto& tag : entry.tags)
            if (const auto found = counts.find(tag); found != counts.end()) found->second += item.Count;
    }
    return counts;
}

void GardenTagStatusBar::Start() {
    auto token = refreshToken_.Token();
    Refresh(token).Forget();
}

void GardenTagStatusBar::OnDestroy() { refreshToken_.Cancel(); }

// The catalogue is needed first, because CountTags reads each item's tags from it. If loading or
// counting fails, the labels stay at the dash and only a warning is logged; the garden itself
// stays open.
Engine::Task<> GardenTagStatusBar::Refresh(Engine::CancellationToken token) {
    Engine::Ref<GardenTagStatusBar> self = this;
    for (auto& bar : TagStatusBars) bar.Text->SetText("-");
    try {
        co_await GardenView::EnsureCatalogue().OnMainThread();
        const auto items = co_await Inventory::Inventory::FetchInventory(token).OnMainThread();
        if (!self.Get()) co_return;
        std::vector<std::string> tags;
        for (const auto& bar : TagStatusBars) tags.push_back(bar.Tag);
        tagCounts_ = CountTags(tags, items);
        for (auto& bar : TagStatusBars)
            bar.Text->SetText(fmt::format("{} {}", Lang::Get("item.tag." + bar.Tag), tagCounts_[bar.Tag]));
    } catch (const std::exception& e) {
        Engine::Log::Warning("[Garden] the tag counts failed: {}", e.what());
    }
}

// Gives 0 for a tag that is not on the bar, and for every tag until the first refresh has
// finished.
std::int32_t GardenTagStatusBar::GetTagCount(const std::string& tagName) const {
    const auto found = tagCounts_.find(tagName);
    return found == tagCounts_.end() ? 0 : found->second;
}

// ---- GardenStatusNotify ----

bool GardenStatusNotify::AnyPotNeedsAction(const Integration::GameGarden& pots, std::chrono::system_clock::time_point now) {
    for (const auto& [index, pot] : pots.Pots)
        if (Garden::GardenUtils::IsPotNeedAction(pot, now)) return true;
    return false;
}

void GardenStatusNotify::Start() {
    // The marker starts hidden and stays so without a login. The callback holds a Ref, as the
    // button may be gone when the pots arrive.
    NotifyObj->SetActive(false);
    if (!Integration::Cirrova::IsEnableAndLogin()) return;
    Engine::Ref<GardenStatusNotify> self = this;
    Garden::GardenProperty::Instance()
        .PotsInfo.Get(loadingTokenSource_.Token(),
                      [self](const Integration::GameGarden& pots) {
                          if (auto* notify = self.Get())
                              notify->NotifyObj->SetActive(AnyPotNeedsAction(pots, std::chrono::system_clock::now()));
                      },
                      {})
        .Forget();
}

void GardenStatusNotify::OnDestroy() { loadingTokenSource_.Cancel(); }

// The marker hangs on the button's top right corner, 6 units inwards. The component sits on the
// button and not on the marker, so hiding the marker leaves it running. NotifyObj must be set
// before its Start runs.
void AddGardenStatusNotify(Engine::GameObject* button) {
    auto* marker = Picture(button->GetTransform(), "GardenStatusNotify", "Garden/Badges/water", {0, 0}, {40, 40});
    auto* rect = marker->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({-6, -6});
    button->AddComponent<GardenStatusNotify>()->NotifyObj = marker->GetGameObject();
}

// ---- the scene ----

namespace {

constexpr std::int32_t PotCount = 5;

GardenPotView* BuildPot(Engine::Transform* parent, std::int32_t index, Engine::Vector2 pos) {
    Engine::Button* button = Btn(parent, fmt::format("Pot{}", index), "", pos, {300, 380}, nullptr);
    // Nearly invisible, yet still a graphic that can take the clicks of the whole pot area.
    button->GetGameObject()->GetComponent<Engine::Image>()->SetColor({1, 1, 1, 0.08f});
    Engine::Transform* t = button->GetGameObject()->GetTransform();
    ButtonLabel(button)->GetGameObject()->SetActive(false);
    auto* pot = button->GetGameObject()->AddComponent<GardenPotView>();
    pot->Index = index;
    pot->Pot = Picture(t, "Pot", "Garden/Pot", {0, -90}, {220, 180});
    pot->Flower = Picture(t, "Flower", "Garden/Seedlings/seedling", {0, 60}, {200, 200});
    pot->StatusBar = Picture(t, "StatusBar", "Garden/Badges/water", {100, 150}, {80, 80});
    pot->NotActivated = Picture(t, "NotActivated", "Garden/Badges/lock", {0, -60}, {120, 120})->GetGameObject();
    pot->StatusText = Text(t, "Status", "", 26, {0, -175}, {300, 34});
    Text(t, "Number", fmt::format("#{}", index + 1), 24, {-115, 165}, {60, 30});
    Engine::Ref<GardenPotView> self = pot;
    button->OnClick().Subscribe([self] {
        if (auto* p = self.Get()) p->OnClick();
    });
    return pot;
}

// The panel has two pages that SetWaiting and SetAvaliable swap. All of its buttons are on the
// default page, so none can be pressed while an operation runs.
void BuildDetailPanel(Engine::Transform* parent) {
    Engine::Image* panel = Box(parent, "PotDetail", {0.95f, 0.96f, 0.92f, 0.97f}, {560, -20}, {640, 760});
    Engine::GameObject* go = panel->GetGameObject();
    auto* detail = go->AddComponent<GardenPotDetailView>();
    Engine::Transform* t = go->GetTransform();
    detail->DefaultPage = Engine::GameObject::CreateUI("DefaultPage", t);
    Stretch(detail->DefaultPage);
    Engine::Transform* page = detail->DefaultPage->GetTransform();
    detail->IndexText = Text(page, "IndexText", "#1", 30, {-250, 340}, {100, 40});
    detail->IndexText->SetColor(Ink);
    detail->ItemPreview = Picture(page, "ItemPreview", "Garden/Pot", {0, 170}, {260, 260});
    detail->Title = Text(page, "Title", "", 36, {0, 10}, {600, 50});
    detail->Title->SetColor(Ink);
    detail->SubTitle = Text(page, "SubTitle", "", 28, {0, -40}, {600, 44});
    detail->SubTitle->SetColor(Ink);
    detail->WaterWaitText = Text(page, "WaterWaitText", "", 26, {0, -90}, {600, 40});
    detail->WaterWaitText->SetColor(Ink);
    detail->DropletConsumeTip = Engine::GameObject::CreateUI("DropletConsumeTip", page);
    Place(detail->DropletConsumeTip, {0, -140}, {600, 44});
    Picture(detail->DropletConsumeTip->GetTransform(), "Droplet", "Garden/Badges/droplet", {-60, 0}, {40, 40});
    detail->DropletConsumeText = Text(detail->DropletConsumeTip->GetTransform(), "DropletConsumeText", "-1", 28,
                                      {10, 0}, {100, 40});
    Engine::Ref<GardenPotDetailView> self = detail;
    auto* action = Btn(page, "Button", "", {0, -230}, {360, 80}, [self] {
        if (auto* d = self.Get()) d->Operate();
    });
    detail->Button = action->GetGameObject();
    detail->ButtonTitle = ButtonLabel(action);
    detail->RemoveBtn = Btn(page, "RemoveBtn", Lang::Get("garden.action.remove"), {-150, -330}, {260, 64}, [self] {
                            if (auto* d = self.Get()) d->RemovePlant();
                        })->GetGameObject();
    Btn(page, "Close", Lang::Get("General.Close"), {150, -330}, {260, 64}, [self] {
        if (auto* d = self.Get()) d->Close();
    });
    // A child of the panel, not of the default page: ShowWaterEffect runs while that page is still
    // hidden by the waiting state.
    detail->WaterEffect = Picture(t, "WaterEffect", "Garden/Badges/droplet", {0, 250}, {120, 120})->GetGameObject();
    detail->LoadingPage = Text(t, "LoadingPage", "…", 60, {0, 0}, {400, 100})->GetGameObject();
    detail->LoadingPage->GetComponent<Engine::Label>()->SetColor(Ink);
    detail->LoadingPage->SetActive(false);
}

void BuildScene() {
    // An event system that already exists is used as it is; a second one is not created.
    if (Engine::EventSystem::Current() == nullptr) Engine::UIFactory::CreateEventSystem();
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("GardenUI");
    // Below the popups' 2000, so that they stay usable above the block layer of this canvas.
    canvas->SetSortingOrder(100);
    Engine::GameObject* root = canvas->GetGameObject();
    Engine::Transform* r = root->GetTransform();
    auto* bg = Engine::GameObject::CreateUI("Background", r);
    Stretch(bg);
    auto* bgImage = bg->AddComponent<Engine::Image>();
    bgImage->SetSprite(GardenSprite("Garden/Background"));

    // The two pages.
    auto* page1 = Engine::GameObject::CreateUI("Page1", r);
    Stretch(page1);
    auto* page2 = Engine::GameObject::CreateUI("Page2", r);
    Stretch(page2);
    auto* switcher = root->AddComponent<GardenUISwitcher>();
    switcher->Page1 = page1->AddComponent<Engine::CanvasGroup>();
    switcher->Page2 = page2->AddComponent<Engine::CanvasGroup>();
    switcher->Page2->SetAlpha(0.01f);
    page2->SetActive(false);

    auto* view = root->AddComponent<GardenView>();
    // The header: level, droplets, tag counts, the bag and the way back.
    Engine::Image* header = Box(r, "StatusBar", {0.1f, 0.16f, 0.1f, 0.75f}, {0, 490}, {1880, 90});
    Engine::Transform* h = header->GetGameObject()->GetTransform();
    view->LevelText = Text(h, "LevelText", Lang::Get("garden.level"), 34, {-700, 0}, {400, 60});
    Picture(h, "DropletIcon", "Garden/Badges/droplet", {-440, 0}, {56, 56});
    view->DropletText = Text(h, "DropletText", "-/-", 34, {-290, 0}, {260, 60});
    auto* tags = header->GetGameObject()->AddComponent<GardenTagStatusBar>();
    tags->TagStatusBars = {{"stem", Text(h, "Tag.stem", "-", 28, {-20, 0}, {240, 60})},
                           {"function", Text(h, "Tag.function", "-", 28, {230, 0}, {240, 60})}};
    Engine::Ref<GardenView> self = view;
    Engine::Ref<GardenUISwitcher> sw = switcher;
    Btn(h, "BagButton", Lang::Get("garden.bag"), {480, 0}, {200, 64}, [self] {
        if (auto* v = self.Get()) v->OpenInventory();
    });
    Btn(h, "RewardButton", Lang::Get("garden.rewards"), {690, 0}, {200, 64}, [sw] {
        if (auto* s = sw.Get())
            s->GetCurrentPage() == GardenUISwitcher::Page::Reward ? s->GoToDefaultPage() : s->GoToRewardPage(-1);
    });
    Btn(r, "BackButton", Lang::Get("garden.back"), {-820, -480}, {220, 70}, [] { LeaveToMainScene(); });

    // The garden page: the shelf of pots and the pot detail panel.
    Engine::Transform* p1 = page1->GetTransform();
    Picture(p1, "Shelf", "Garden/Shelf", {-500, 0}, {1060, 70});
    Picture(p1, "LowerShelf", "Garden/Shelf", {-500, -360}, {1060, 70});
    // Three pots stand on the upper shelf at x -830, -500 and -170, and two on the lower one,
    // shifted by half a step to -665 and -335, so both rows are centred on -500.
    for (std::int32_t i = 0; i < PotCount; ++i)
        BuildPot(p1, i, {-830 + static_cast<float>(i % 3) * 330 + (i >= 3 ? 165.0f : 0.0f), i < 3 ? 190.0f : -170.0f});
    BuildDetailPanel(p1);

    // The reward page: one row per garden level.
    Engine::Transform* p2 = page2->GetTransform();
    view->RewardUILevelText = Text(p2, "RewardUILevelText", Lang::Get("garden.level"), 40, {0, 390}, {800, 60});
    view->UpgradeList = Engine::GameObject::CreateUI("UpgradeList", p2)->GetTransform();
    Place(view->UpgradeList->GetGameObject(), {0, -40}, {1500, 760});
    // Rows run from top to bottom in the order the levels are bound to them, 190 apart and 175
    // high. Each stays hidden until an upgrade is bound to it.
    for (int i = 0; i < 4; ++i) {
        Engine::Image* rowBox = Box(view->UpgradeList, fmt::format("LevelRow{}", i), {0.95f, 0.96f, 0.92f, 0.9f},
                                    {0, 280 - static_cast<float>(i) * 190}, {1500, 175});
        Engine::Transform* rt = rowBox->GetGameObject()->GetTransform();
        auto* row = rowBox->GetGameObject()->AddComponent<GardenLevelGiftItem>();
        row->Level = Text(rt, "Level", "", 32, {-600, 0}, {260, 50});
        row->Level->SetColor(Ink);
        row->GiftList = Engine::GameObject::CreateUI("GiftList", rt)->GetTransform();
        Place(row->GiftList->GetGameObject(), {0, 0}, {900, 160});
        Engine::Ref<GardenLevelGiftItem> rowRef = row;
        row->Button = Btn(rt, "UnlockButton", "", {590, 0}, {280, 80}, [rowRef] {
            if (auto* g = rowRef.Get()) g->OperateUpgrade();
        });
        row->Button->GetGameObject()->SetActive(false);
        view->UpgradeRows.push_back(row);
        rowBox->GetGameObject()->SetActive(false);
    }

    // Over everything of the garden while an operation runs.
    view->InputBlockLayer = Engine::GameObject::CreateUI("InputBlockLayer", r);
    Stretch(view->InputBlockLayer);
    view->InputBlockLayer->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.001f});
    view->InputBlockLayer->SetActive(false);
}

} // namespace

// Only stores the builder, so it has to be called before the first switch to the garden; the
// objects are created when the scene is loaded.
void RegisterGardenScene() {
    Engine::SceneManager::RegisterScene(GardenView::SceneName, [](Engine::Scene) { BuildScene(); });
}

} // namespace GardenViews
