// GardenViews popups: plant picker, tag payment, obtained items, bag.
#include "src/GardenViews/GardenPopups.h"

#include "src/Format/TimeSpanUtil.h"
#include "src/GardenViews/GardenScene.h"
#include "src/GardenViews/GardenWidgets.h"
#include "src/GardenViews/ObtainTipService.h"
#include "src/Translation/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace GardenViews {

namespace {

using Translation::Lang;

constexpr int PopupSortingOrder = GardenPopupSortingOrder;
const Engine::Color Dim{0, 0, 0, 0.6f};
const Engine::Color PanelColour{0.93f, 0.95f, 0.9f, 1};
const Engine::Color CellColour{0.82f, 0.88f, 0.78f, 1};
const Engine::Color Ink{0.12f, 0.16f, 0.12f, 1};

// Hands the same label back, so that it can be wrapped around a Text call.
Engine::Label* Dark(Engine::Label* label) {
    label->SetColor(Ink);
    return label;
}

// One item cell: picture, name and a count line; returns the count line.
Engine::Label* ItemCell(Engine::Transform* parent, const Inventory::ItemModel& item, const std::string& count,
                        Engine::Vector2 pos, Engine::Vector2 size) {
    // Offsets and icon size follow the cell's size, so one layout serves the payment, obtained and
    // bag cells. In a 250 × 175 cell the icon is 87.5 wide.
    Engine::Image* cell = Box(parent, "Item." + item.id, CellColour, pos, size);
    Engine::Transform* t = cell->GetGameObject()->GetTransform();
    Picture(t, "Icon", item.icon, {0, size.y * 0.12f}, {size.y * 0.5f, size.y * 0.5f});
    Dark(Text(t, "Name", Lang::Get(item.name), 22, {0, -size.y * 0.22f}, {size.x - 8, 30}));
    return Dark(Text(t, "Count", count, 22, {0, -size.y * 0.38f}, {size.x - 8, 28}));
}

std::map<std::uint32_t, Inventory::PaymentItemConfig> PaymentCatalogue() {
    std::map<std::uint32_t, Inventory::PaymentItemConfig> out;
    // rfind with position 0 is a prefix test, so only ids that begin with "item" are taken. The
    // map is keyed by the numeric payment id, and emplace keeps the first entry if two share one.
    for (const auto& [id, entry] : Inventory::Inventory::ItemList())
        if (id.rfind("item", 0) == 0) out.emplace(entry.PaymentConfig().Id, entry.PaymentConfig());
    return out;
}

} // namespace

// Returns the canvas object, to which the caller adds its popup component and which is destroyed
// to close the popup. panel is an output: the caller places its content there.
Engine::GameObject* ModalPanel(const std::string& name, Engine::Vector2 size, Engine::Transform*& panel) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas(name);
    canvas->SetSortingOrder(PopupSortingOrder);
    Engine::GameObject* root = canvas->GetGameObject();
    auto* backdrop = Engine::GameObject::CreateUI("Backdrop", root->GetTransform());
    Stretch(backdrop);
    backdrop->AddComponent<Engine::Image>()->SetColor(Dim);
    panel = Box(root->GetTransform(), "Panel", PanelColour, {0, 0}, size)->GetGameObject()->GetTransform();
    return root;
}

// ---- plant picker ----

std::vector<Inventory::ItemModel> PlantUI::PlantablePlants() {
    std::vector<Inventory::ItemModel> out;
    for (const auto& [id, entry] : Inventory::Inventory::ItemList())
        if (id.rfind("plant", 0) == 0 && entry.more && entry.more->can_plant) out.push_back(entry);
    return out;
}

std::optional<std::size_t> PlantUI::RowOf(const std::vector<Inventory::ItemModel>& plants,
                                          const std::optional<std::string>& plantId, std::size_t columns) {
    // Zero columns would divide by zero below. Otherwise the row is the index divided by the
    // columns: index 7 of 3 columns lies in row 2.
    if (!plantId || columns == 0) return std::nullopt;
    for (std::size_t i = 0; i < plants.size(); ++i)
        if (plants[i].id == *plantId) return i / columns;
    return std::nullopt;
}

// Builds the picker and then waits on result_, which FinishSelect sets with the choice or
// OnDestroy sets to nothing. A caller therefore gets an answer however the popup ends.
Engine::Task<std::optional<Inventory::ItemModel>> PlantUI::OpenAsync(std::optional<PlantUIOption> option) {
    Engine::Transform* panel = nullptr;
    Engine::GameObject* root = ModalPanel("PlantUI", {1500, 860}, panel);
    auto* ui = root->AddComponent<PlantUI>();
    Instance = ui;
    Dark(Text(panel, "Title", Lang::Get("plant.title"), 40, {0, 380}, {1200, 60}));
    const auto plants = PlantablePlants();
    constexpr std::size_t columns = 3;
    const auto selectedRow = RowOf(plants, option ? option->AutoSelectPlant : std::nullopt, columns);
    // The buttons hold this reference instead of a bare pointer and ask it on each tap, because
    // the component may be gone by then.
    Engine::Ref<PlantUI> self = ui;
    for (std::size_t i = 0; i < plants.size(); ++i) {
        const auto& plant = plants[i];
        const float x = (static_cast<float>(i % columns) - 1) * 470;
        // Rows past the second are brought up when the preselected plant lies there.
        const std::size_t firstRow = selectedRow && *selectedRow > 1 ? *selectedRow - 1 : 0;
        const std::size_t row = i / columns;
        // Three rows are built. A preselected plant at index 10 lies in row 3, so firstRow is 2
        // and rows 2 to 4 appear; one at index 4 lies in row 1 and leaves firstRow at 0.
        if (row < firstRow || row >= firstRow + 3) continue;
        const float y = 220 - static_cast<float>(row - firstRow) * 250;
        // The plant is captured by copy, so the callback doesn't depend on the local list. The
        // level is compared at the tap, and a tap on a plant above it does nothing.
        Engine::Button* cell = Btn(panel, "Plant." + plant.id, "", {x, y}, {440, 230}, [self, plant] {
            auto* picker = self.Get();
            if (picker && GardenView::CurrentLevel >= plant.more->unlock_level) picker->FinishSelect(plant);
        });
        Engine::Transform* t = cell->GetGameObject()->GetTransform();
        Picture(t, "Icon", plant.icon, {-140, 20}, {130, 130});
        Text(t, "Name", Lang::Get(plant.name), 26, {70, 75}, {280, 36}, Engine::TextAnchor::MiddleLeft);
        Text(t, "Tags", fmt::format("{}", fmt::join(plant.tags, " · ")), 20, {70, 40}, {280, 30},
             Engine::TextAnchor::MiddleLeft);
        // Fractions are cut off for display: a base harvest of 3.7 reads "x3".
        Text(t, "Harvest", fmt::format("x{}", static_cast<int>(std::floor(plant.more->base_harvest))), 24, {70, 5},
             {280, 32}, Engine::TextAnchor::MiddleLeft);
        // harvest_need is in seconds. It is widened to 64 bits before the multiplication because
        // one hour is already 3,600,000,000 microseconds, more than 32 bits hold.
        Text(t, "Time",
             Format::TimeSpanUtil::ToLocalString(std::chrono::microseconds(
                 static_cast<std::int64_t>(plant.more->harvest_need) * 1000000)),
             22, {70, -30}, {280, 32}, Engine::TextAnchor::MiddleLeft);
        std::string need;
        for (const auto& requirement : plant.more->plant_need)
            need += fmt::format("{}{} ×{}", need.empty() ? "" : "  ", requirement.Target, requirement.Need);
        Text(t, need.empty() ? "FreeTip" : "NeedList", need.empty() ? Lang::Get("garden.plant.free") : need, 22,
             {0, -80}, {400, 32});
        if (GardenView::CurrentLevel < plant.more->unlock_level) {
            Engine::Image* lock = Box(t, "LockedPanel", {0.1f, 0.1f, 0.1f, 0.7f}, {0, 0}, {440, 230});
            // The cover takes no taps itself; the level check in the cell's own callback is what
            // turns a locked plant down.
            lock->SetRaycastTarget(false);
            Text(lock->GetGameObject()->GetTransform(), "Lock",
                 Lang::Get("plant.fetch.tip", "level", std::to_string(plant.more->unlock_level)), 26, {0, 0},
                 {420, 40});
        }
    }
    Btn(panel, "Quit", Lang::Get("General.Cancel"), {0, -380}, {300, 64}, [self] {
        if (auto* picker = self.Get()) picker->Quit();
    });
    // The popup may already be destroyed when this resumes, so nothing after it touches ui or
    // panel.
    auto chosen = co_await ui->result_.Task();
    co_return chosen;
}

void PlantUI::FinishSelect(std::optional<Inventory::ItemModel> plant) {
    // Only the first result is accepted, and only that call destroys the popup; a further tap or a
    // late cancel changes nothing.
    if (result_.TrySetResult(std::move(plant))) Engine::Object::Destroy(GetGameObject());
}

void PlantUI::OnDestroy() {
    // Covers a popup destroyed without a choice: the waiting OpenAsync gets nothing instead of
    // hanging. After FinishSelect the result is already set and this has no effect.
    result_.TrySetResult(std::nullopt);
    // A newer picker may have taken Instance over already; it must not be cleared by the older
    // one.
    if (Instance == this) Instance = nullptr;
}

// ---- tag payment ----

Engine::Task<std::optional<std::vector<Integration::GameGardenRequireReq>>>
TagItemReqUI::OpenAsync(const std::string& title, const std::vector<Inventory::ItemRequirement>& requirements) {
    Engine::Transform* panel = nullptr;
    Engine::GameObject* root = ModalPanel("TagItemReqUI", {1600, 880}, panel);
    auto* ui = root->AddComponent<TagItemReqUI>();
    Instance = ui;
    // The state has to exist before the need list and Redraw read it. Its bag is filled only
    // later, by List.
    ui->state_.emplace(requirements, PaymentCatalogue());
    Dark(Text(panel, "Title", title, 40, {0, 390}, {1400, 60}));
    ui->needList_ = Box(panel, "NeedList", CellColour, {560, 90}, {400, 500})->GetGameObject()->GetTransform();
    ui->grid_ = Engine::GameObject::CreateUI("GridView", panel)->GetTransform();
    Place(ui->grid_->GetGameObject(), {-230, 90}, {1100, 560});
    ui->loading_ = Dark(Text(panel, "Loading", "…", 40, {-230, 90}, {400, 60}))->GetGameObject();
    Engine::Ref<TagItemReqUI> self = ui;
    // Turns a member function into a button callback that does nothing once the popup is gone.
    auto call = [self](void (TagItemReqUI::*method)()) {
        return [self, method] {
            if (auto* popup = self.Get()) (popup->*method)();
        };
    };
    Btn(panel, "AutoSelect", Lang::Get("garden.pay.auto"), {-560, -360}, {300, 70}, call(&TagItemReqUI::AutoSelect));
    Btn(panel, "ClearSelection", Lang::Get("garden.pay.clear"), {-220, -360}, {300, 70},
        call(&TagItemReqUI::ClearSelection));
    Btn(panel, "Cancel", Lang::Get("General.Cancel"), {220, -360}, {300, 70}, call(&TagItemReqUI::Cancel));
    ui->submitBtn_ = Btn(panel, "SubmitBtn", Lang::Get("General.Confirm"), {560, -360}, {300, 70},
                         call(&TagItemReqUI::Submit));
    ui->submitBtn_->SetInteractable(false);
    // The need list.
    const auto& submitted = ui->state_->Submitted();
    for (std::size_t i = 0; i < submitted.size(); ++i) {
        const float y = 200 - static_cast<float>(i) * 70;
        Dark(Text(ui->needList_, "Need." + submitted[i].TagName, submitted[i].TagName, 28, {-60, y}, {240, 50},
                  Engine::TextAnchor::MiddleLeft));
        // One count label per submitted entry, in the same order; Redraw matches the two by index.
        ui->needCounts_.push_back(Text(ui->needList_, "NeedCount", "", 28, {120, y}, {140, 50}));
    }
    ui->Redraw();
    // Loading runs beside this coroutine, which goes on to wait for the result, so Cancel works
    // while the inventory is still on its way.
    ui->List(requirements).Forget();
    auto result = co_await ui->result_.Task();
    co_return result;
}

// The requirements are taken by value because the task is not awaited: the copy lives in the
// coroutine and doesn't depend on the caller's vector.
Engine::Task<> TagItemReqUI::List(std::vector<Inventory::ItemRequirement> requirements) {
    Engine::Ref<TagItemReqUI> self = this;
    std::set<std::string> needTags, needItems;
    // Type "id" names one particular item; every other type is treated as a tag that several items
    // can carry.
    for (const auto& r : requirements) (r.Type == "id" ? needItems : needTags).insert(r.Target);
    std::vector<Inventory::Item> owned;
    try {
        owned = co_await Inventory::Inventory::FetchInventory({}).OnMainThread();
    } catch (...) {
        // Nobody awaits this task, so the failure has to be reported here. If the popup has been
        // closed meanwhile, the failure is dropped silently.
        if (self.Get()) PopupAndReturnToMainUI(std::current_exception());
        co_return;
    }
    // The popup may have been destroyed during the await, and from here on members are used.
    if (!self.Get()) co_return;
    const auto& catalogue = Inventory::Inventory::ItemList();
    // An entry fits when its id is asked for or when at least one of its tags is.
    auto wanted = [&](const Inventory::ItemModel& entry) {
        if (needItems.count(entry.id)) return true;
        return std::any_of(entry.tags.begin(), entry.tags.end(), [&](const std::string& t) { return needTags.count(t) > 0; });
    };
    // bag and candidates_ are filled in step, so one index means the same item in both. Plus,
    // Minus and Redraw rely on this; an entry added to or sorted in only one of them would change
    // the wrong item.
    std::vector<Inventory::BagSubmitItemData> bag;
    std::set<std::string> ownedIds;
    for (const auto& item : owned) {
        const auto found = catalogue.find(item.ID);
        // Skips items that the catalogue doesn't know or hides, those with nothing left, and those
        // that no requirement asks for.
        if (found == catalogue.end() || !found->second.visibility || item.Count <= 0 || !wanted(found->second)) continue;
        bag.push_back({found->second.PaymentConfig(), item.Count, 0});
        candidates_.push_back(found->second);
        ownedIds.insert(item.ID);
    }
    // Fitting items that the player doesn't own follow with count 0, so the grid also shows what
    // could be used; Redraw greys their counts.
    for (const auto& [id, entry] : catalogue)
        if (entry.visibility && !ownedIds.count(id) && id.rfind("item", 0) == 0 && wanted(entry)) {
            bag.push_back({entry.PaymentConfig(), 0, 0});
            candidates_.push_back(entry);
        }
    // The bag must be handed over before the Redraw at the end, which reads the counts from the
    // state.
    state_->SetBag(std::move(bag));
    loading_->SetActive(false);
    constexpr std::size_t columns = 4;
    // Four columns by three rows. Candidate 5 lies in column 1 of row 1, at x = -135 and y = 0.
    for (std::size_t i = 0; i < candidates_.size() && i < 12; ++i) {
        const float x = (static_cast<float>(i % columns) - 1.5f) * 270;
        const float y = 190 - static_cast<float>(i / columns) * 190;
        Engine::Label* count = ItemCell(grid_, candidates_[i], "", {x, y}, {250, 175});
        candidateCounts_.push_back(count);
        // ItemCell returns only the count label, so the cell that receives the two buttons is
        // reached through the label's parent.
        Engine::Transform* cell = count->GetGameObject()->GetTransform()->Parent();
        // The callback keeps the index and not the item, since the state is addressed by position
        // in the bag.
        Btn(cell, "MinusBtn", "-", {-95, 55}, {50, 50}, [self, i] {
            if (auto* popup = self.Get()) popup->Minus(i);
        });
        Btn(cell, "PlusBtn", "+", {95, 55}, {50, 50}, [self, i] {
            if (auto* popup = self.Get()) popup->Plus(i);
        });
    }
    if (candidates_.empty()) Dark(Text(grid_, "EmptyText", Lang::Get("garden.pay.empty"), 30, {0, 0}, {800, 60}));
    Redraw();
}

// Brings the labels and the confirm button into line with state_. Each handler that changes the
// selection calls it afterwards.
void TagItemReqUI::Redraw() {
    const auto& submitted = state_->Submitted();
    // Both loops stop at the shorter list. That makes the first call valid, when the candidates
    // have no labels yet, and covers candidates beyond the twelve cells.
    for (std::size_t i = 0; i < submitted.size() && i < needCounts_.size(); ++i) {
        needCounts_[i]->SetText(fmt::format("{}/{}", submitted[i].Submit, submitted[i].Require));
        needCounts_[i]->SetColor(submitted[i].Met() ? Engine::Color{0.1f, 0.5f, 0.1f, 1} : Engine::Color{1, 0, 0, 1});
    }
    auto& bag = state_->Bag();
    for (std::size_t i = 0; i < bag.size() && i < candidateCounts_.size(); ++i) {
        candidateCounts_[i]->SetText(fmt::format("{}/{}", bag[i].Submit, bag[i].Count));
        candidateCounts_[i]->SetColor(bag[i].Count <= 0 ? Engine::Color{0.5f, 0.5f, 0.5f, 1} : Ink);
    }
    // The confirm button follows the requirements both ways: taking an item back can disable it
    // again.
    submitBtn_->SetInteractable(state_->DidMeetRequirements());
}

void TagItemReqUI::Plus(std::size_t candidate) {
    state_->Plus(candidate);
    Redraw();
}
void TagItemReqUI::Minus(std::size_t candidate) {
    state_->Minus(candidate);
    Redraw();
}
void TagItemReqUI::AutoSelect() {
    state_->AutoSelect();
    Redraw();
}
void TagItemReqUI::ClearSelection() {
    state_->ClearSelection();
    Redraw();
}
void TagItemReqUI::Submit() {
    // If the state returns no entries, the popup stays open with the selection as it was.
    if (auto entries = state_->Submit()) Close(std::move(entries));
}
// An empty optional stands for cancelled, which the caller can tell from a submitted list.
void TagItemReqUI::Cancel() { Close(std::nullopt); }

void TagItemReqUI::Close(std::optional<std::vector<Integration::GameGardenRequireReq>> result) {
    // As in the picker, the first result wins and only that call destroys the popup.
    if (result_.TrySetResult(std::move(result))) Engine::Object::Destroy(GetGameObject());
}

void TagItemReqUI::OnDestroy() {
    // Ends the wait in OpenAsync as cancelled if the popup is destroyed before Submit or Cancel.
    result_.TrySetResult(std::nullopt);
    if (Instance == this) Instance = nullptr;
}

// ---- obtained items ----

std::string ItemObtainUI::CountText(const Inventory::ItemArgument& item) {
    // An argument without a user item is shown as "x0".
    const std::int32_t count = item.UserItem ? item.UserItem->Count : 0;
    std::string text = fmt::format("x{}", count);
    // A factor of 1.25 adds " (+25%)" and 0.9 adds " (-10%)"; exactly 1 adds nothing.
    if (item.Factor != 1.0f) text += fmt::format(" ({:+.0f}%)", (static_cast<double>(item.Factor) - 1) * 100);
    return text;
}

// Doesn't wait: it returns once the popup is built, and closed is called from the confirm button.
void ItemObtainUI::Open(const std::vector<Inventory::ItemArgument>& items, std::function<void()> closed) {
    Engine::Transform* panel = nullptr;
    Engine::GameObject* root = ModalPanel("ItemObtainUI", {1300, 560}, panel);
    root->AddComponent<ItemObtainUI>();
    Dark(Text(panel, "Title", Lang::Get("garden.obtained"), 40, {0, 220}, {1100, 60}));
    // At most five items get a cell.
    const std::size_t shown = std::min<std::size_t>(items.size(), 5);
    for (std::size_t i = 0; i < shown; ++i) {
        // Centres the row: three cells lie at -240, 0 and 240, two at -120 and 120. shown - 1
        // can't wrap below zero, because the loop body runs only when shown is at least 1.
        const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * 240;
        ItemCell(panel, items[i].ItemConfig, CountText(items[i]), {x, 20}, {220, 220});
    }
    Engine::Ref<Engine::GameObject> self = root;
    Btn(panel, "Confirm", Lang::Get("General.Confirm"), {0, -210}, {300, 70}, [self, closed = std::move(closed)] {
        auto* go = self.Get();
        if (!go) return;
        Engine::Object::Destroy(go);
        // The callback is optional and runs after the popup has been told to go, so it may open
        // the next one.
        if (closed) closed();
    });
}

// ---- bag ----

void BagUI::Open() {
    // A second call while the bag is open does nothing.
    if (Instance) return;
    Engine::Transform* panel = nullptr;
    Engine::GameObject* root = ModalPanel("BagUI", {1600, 880}, panel);
    auto* bag = root->AddComponent<BagUI>();
    Instance = bag;
    Dark(Text(panel, "Title", Lang::Get("garden.bag"), 40, {0, 390}, {1400, 60}));
    bag->grid_ = Engine::GameObject::CreateUI("GridView", panel)->GetTransform();
    Place(bag->grid_->GetGameObject(), {0, 20}, {1500, 700});
    bag->loading_ = Dark(Text(panel, "Loading", "…", 40, {0, 20}, {400, 60}))->GetGameObject();
    Engine::Ref<BagUI> self = bag;
    Btn(panel, "Close", Lang::Get("General.Confirm"), {0, -390}, {300, 70}, [self] {
        if (auto* b = self.Get()) b->Close();
    });
    // Not awaited, so Open returns with the loading sign up and the cells follow when the
    // inventory arrives.
    bag->List().Forget();
}

Engine::Task<> BagUI::List() {
    Engine::Ref<BagUI> self = this;
    std::vector<Inventory::Item> owned;
    try {
        owned = co_await Inventory::Inventory::FetchInventory({}).OnMainThread();
    } catch (...) {
        // The task has no awaiter to receive the exception, so it is shown from here, but only
        // while the bag is still open.
        if (self.Get()) PopupAndReturnToMainUI(std::current_exception());
        co_return;
    }
    if (!self.Get()) co_return;
    loading_->SetActive(false);
    const auto& catalogue = Inventory::Inventory::ItemList();
    std::size_t shown = 0;
    for (const auto& item : owned) {
        const auto found = catalogue.find(item.ID);
        if (found == catalogue.end() || !found->second.visibility || item.Count <= 0) continue;
        // Six columns by three rows. shown counts drawn cells and not inventory entries, so
        // skipped items leave no gaps.
        if (shown >= 18) break;
        const float x = (static_cast<float>(shown % 6) - 2.5f) * 245;
        const float y = 230 - static_cast<float>(shown / 6) * 235;
        Engine::Label* count = ItemCell(grid_, found->second, fmt::format("x{}", item.Count), {x, y}, {225, 220});
        // A tap on the cell describes the item, with where to obtain more.
        Engine::GameObject* cell = count->GetGameObject()->GetTransform()->Parent()->GetGameObject();
        // The callback gets its own copy of the entry and doesn't hold on to the loop's iterator.
        Inventory::ItemModel entry = found->second;
        cell->AddComponent<Engine::Button>()->OnClick().Subscribe([entry] { PopupItemDescription(entry); });
        ++shown;
    }
    // This also appears when the player owns items but each of them was skipped above.
    if (shown == 0) Dark(Text(grid_, "EmptyText", Lang::Get("garden.bag.empty"), 30, {0, 0}, {800, 60}));
}

void BagUI::Close() { Engine::Object::Destroy(GetGameObject()); }

void BagUI::OnDestroy() {
    // Clearing Instance is what lets Open build a bag again.
    if (Instance == this) Instance = nullptr;
}

} // namespace GardenViews
