// Inventory::TagItemReqState: the assignment behind the tag payment popup: which units of the
// candidate items pay each requirement, unit by unit or automatically, and the payment entries it
// closes with. Headless: the popup's cells call it and redraw from it.
#pragma once

#include "src/Integration/CirrovaGardenModels.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Inventory {

// What the payment needs to know of a catalogue entry.
struct PaymentItemConfig {
    std::uint32_t Id = 0;    // catalogue id
    std::uint32_t MapId = 0; // the item number sent to the service
    std::vector<std::string> Tags;
    bool HasTag(const std::string& tag) const;
};

// One requirement: "tag" needs Need units of items bearing Target, "id" Need units of item Target.
struct ItemRequirement {
    std::string Type; // "tag" or "id"
    std::string Target;
    std::int32_t Need = 0;
};

// One requirement being paid.
struct ItemSubmitItemData {
    std::optional<PaymentItemConfig> ItemConfig; // the required item of an "id" requirement
    std::string TagName;
    std::int32_t Submit = 0;
    std::int32_t Require = 0;
    std::map<std::uint32_t, std::int32_t> UserChoice; // item number -> units

    bool Met() const { return Submit >= Require; }
    bool Accepts(const PaymentItemConfig& item) const;
    // Adds count to id's units; an entry that drops to 0 or less is removed.
    void TickUserChoice(std::uint32_t id, std::int32_t count);
};

// One candidate item.
struct BagSubmitItemData {
    PaymentItemConfig ItemConfig;
    std::int32_t Count = 0; // units held
    std::int32_t Submit = 0;
};

class TagItemReqState {
public:
    // catalogue: looks up the entry of an "id" requirement's target (throws when it is missing).
    TagItemReqState(const std::vector<ItemRequirement>& requirements,
                    const std::map<std::uint32_t, PaymentItemConfig>& catalogue);

    void SetBag(std::vector<BagSubmitItemData> bag) { bag_ = std::move(bag); }
    std::vector<BagSubmitItemData>& Bag() { return bag_; }
    const std::vector<ItemSubmitItemData>& Submitted() const { return submitted_; }
    bool DidMeetRequirements() const { return didMeetRequirements_; }

    // One unit of item to the first unmet requirement that accepts it; true when one took it.
    bool SubmitAndCheck(const PaymentItemConfig& item);
    // Withdraws one unit of item from the last requirement that holds it.
    void RevokeSubmit(const PaymentItemConfig& item);
    // The cell's plus and minus: bounded by the units held, reported to the requirements.
    bool Plus(std::size_t candidate);
    bool Minus(std::size_t candidate);
    // Fills the unmet requirements from the candidates, the most used first.
    void AutoSelect();
    void ClearSelection();
    // The payment entries, one per requirement in order; none while a requirement is unmet.
    std::optional<std::vector<Integration::GameGardenRequireReq>> Submit() const;

private:
    std::vector<ItemSubmitItemData> submitted_;
    std::vector<BagSubmitItemData> bag_;
    bool didMeetRequirements_ = false;
};

} // namespace Inventory
