// Inventory::TagItemReqState: unit assignment, withdrawal and the automatic choice.
#include "src/Inventory/TagItemReqState.h"

#include <algorithm>
#include <stdexcept>

namespace Inventory {

// Tracks a payment from two sides: each requirement counts the units it received and from which
// item numbers, and each bag cell counts the units it has given. Plus, Minus, AutoSelect and
// ClearSelection change both sides together, while SubmitAndCheck and RevokeSubmit touch the
// requirements alone. Each of these except ClearSelection recounts the met requirements and stores
// the answer in didMeetRequirements_, which decides whether Submit returns a payment.
bool PaymentItemConfig::HasTag(const std::string& tag) const {
    return std::find(Tags.begin(), Tags.end(), tag) != Tags.end();
}

bool ItemSubmitItemData::Accepts(const PaymentItemConfig& item) const {
    // A requirement for a given item compares catalogue ids and ignores tags; the tag test applies
    // only when no item is set.
    if (ItemConfig) return ItemConfig->Id == item.Id;
    return item.HasTag(TagName);
}

void ItemSubmitItemData::TickUserChoice(std::uint32_t id, std::int32_t count) {
    // A missing id starts at 0 through operator[]. Erasing it at 0 lets RevokeSubmit take the mere
    // presence of a key as proof that units are held.
    auto& units = UserChoice[id];
    units += count;
    if (units <= 0) UserChoice.erase(id);
}

TagItemReqState::TagItemReqState(const std::vector<ItemRequirement>& requirements,
                                 const std::map<std::uint32_t, PaymentItemConfig>& catalogue) {
    for (const auto& requirement : requirements) {
        ItemSubmitItemData entry;
        if (requirement.Type == "id") {
            // A target that does not start with a number makes std::stoul throw, before the
            // catalogue is searched.
            const auto id = static_cast<std::uint32_t>(std::stoul(requirement.Target));
            const auto found = catalogue.find(id);
            if (found == catalogue.end())
                throw std::out_of_range("The given key '" + requirement.Target + "' was not present in the catalogue.");
            entry.ItemConfig = found->second;
        }
        // Filled for "id" requirements too, as Submit names every payment entry by it.
        entry.TagName = requirement.Target;
        entry.Require = requirement.Need;
        submitted_.push_back(std::move(entry));
    }
}

bool TagItemReqState::SubmitAndCheck(const PaymentItemConfig& item) {
    std::size_t met = 0;
    bool placed = false;
    // The loop runs on after the unit is placed, because the later requirements still have to be
    // counted. With needs of 1 and 2 for the same tag, the first unit meets the first requirement,
    // the next two go to the second, and only the third brings met to 2.
    for (auto& entry : submitted_) {
        if (entry.Met()) {
            ++met;
            continue;
        }
        if (placed || !entry.Accepts(item)) continue;
        ++entry.Submit;
        entry.TickUserChoice(item.MapId, 1);
        placed = true;
        if (entry.Met()) ++met;
    }
    didMeetRequirements_ = met >= submitted_.size();
    return placed;
}

void TagItemReqState::RevokeSubmit(const PaymentItemConfig& item) {
    std::size_t unmet = 0;
    bool taken = false;
    // Walks backwards, so units leave in the reverse of the order in which SubmitAndCheck fills
    // requirements, and the earlier ones stay paid longest.
    for (auto entry = submitted_.rbegin(); entry != submitted_.rend(); ++entry) {
        // Only an entry that holds units of this very item gives one back: a tag requirement
        // paid with other items bearing the tag keeps them.
        if (!taken && entry->Submit > 0 && entry->Accepts(item) && entry->UserChoice.count(item.MapId) != 0) {
            --entry->Submit;
            entry->TickUserChoice(item.MapId, -1);
            taken = true;
        }
        // Counted after the withdrawal, so a requirement that has just lost its last needed unit
        // is seen as unmet.
        if (!entry->Met()) ++unmet;
    }
    didMeetRequirements_ = unmet == 0;
}

bool TagItemReqState::Plus(std::size_t candidate) {
    auto& cell = bag_.at(candidate);
    // SubmitAndCheck must come last in this condition: it already assigns the unit, so it may run
    // only once the cell is known to have one left. An index outside the bag throws from at().
    if (cell.Submit >= cell.Count || cell.Count <= 0 || !SubmitAndCheck(cell.ItemConfig)) return false;
    ++cell.Submit;
    return true;
}

bool TagItemReqState::Minus(std::size_t candidate) {
    auto& cell = bag_.at(candidate);
    if (cell.Submit <= 0 || cell.Count <= 0) return false;
    --cell.Submit;
    RevokeSubmit(cell.ItemConfig);
    return true;
}

void TagItemReqState::AutoSelect() {
    // The pointers refer into bag_, which must not be resized while these maps are in use. A cell
    // with several tags is listed under each of them, and its Submit count keeps it from being
    // spent twice.
    std::map<std::string, std::vector<BagSubmitItemData*>> byTag;
    std::map<std::uint32_t, std::vector<BagSubmitItemData*>> byId;
    for (auto& cell : bag_) {
        for (const auto& tag : cell.ItemConfig.Tags) byTag[tag].push_back(&cell);
        byId[cell.ItemConfig.Id].push_back(&cell);
    }
    std::size_t met = 0;
    for (auto& entry : submitted_) {
        if (entry.Met()) {
            ++met;
            continue;
        }
        std::vector<BagSubmitItemData*>* candidates = nullptr;
        if (entry.ItemConfig) {
            const auto found = byId.find(entry.ItemConfig->Id);
            if (found != byId.end()) candidates = &found->second;
        } else {
            const auto found = byTag.find(entry.TagName);
            if (found != byTag.end()) candidates = &found->second;
        }
        if (!candidates) continue;
        // Sorted anew for each requirement, because filling the previous one changed the Submit
        // counts. The stable sort keeps bag order among equal cells.
        std::vector<BagSubmitItemData*> order = *candidates;
        std::stable_sort(order.begin(), order.end(),
                         [](const BagSubmitItemData* a, const BagSubmitItemData* b) { return a->Submit > b->Submit; });
        for (BagSubmitItemData* cell : order) {
            // Takes what the cell has left or what is still needed, whichever is less. For a need
            // of 5, a cell holding 4 with 2 used goes first and gives 2, then an unused cell of 3
            // gives the other 3. If the cells run out, the partial units stay assigned.
            const std::int32_t amount = std::min(cell->Count - cell->Submit, entry.Require - entry.Submit);
            if (amount <= 0) continue;
            cell->Submit += amount;
            entry.Submit += amount;
            entry.TickUserChoice(cell->ItemConfig.MapId, amount);
            if (entry.Met()) {
                ++met;
                break;
            }
        }
    }
    didMeetRequirements_ = met >= submitted_.size();
}

void TagItemReqState::ClearSelection() {
    for (auto& entry : submitted_) {
        entry.Submit = 0;
        entry.UserChoice.clear();
    }
    // The cells are reset along with the requirements; otherwise Plus would still treat the
    // released units as spent.
    for (auto& cell : bag_) cell.Submit = 0;
    didMeetRequirements_ = false;
}

std::optional<std::vector<Integration::GameGardenRequireReq>> TagItemReqState::Submit() const {
    if (!didMeetRequirements_) return std::nullopt;
    std::vector<Integration::GameGardenRequireReq> out;
    for (const auto& entry : submitted_) {
        Integration::GameGardenRequireReq payment{entry.TagName, {}};
        // Units here are above 0, since TickUserChoice removes the others, so the cast to unsigned
        // keeps their value. Items come out in ascending number.
        for (const auto& [id, units] : entry.UserChoice)
            payment.Items.push_back({id, static_cast<std::uint32_t>(units)});
        out.push_back(std::move(payment));
    }
    return out;
}

} // namespace Inventory
