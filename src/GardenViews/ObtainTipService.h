// GardenViews::ObtainTipService: where an item can be obtained, for its description box. A
// plantable plant's tip names the garden level that unlocks it; tapping the tip leads into the
// garden, to that level's gifts while the garden is below it, else to planting the plant in a free
// pot. Other items have no tip. Holds no state; main thread.
#pragma once

#include "src/Inventory/Inventory.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace UI {
class DescriptionBox;
}

namespace GardenViews {

class ObtainTipService {
public:
    struct ObtainTipData {
        Inventory::ItemModel Item;
        std::string Title;
        // The picture under "resources:///TipIcon/".
        std::string Icon;
        std::function<void(const ObtainTipData&, UI::DescriptionBox*)> JumpAction;
        std::optional<Inventory::PlantData> More;

        void InvokeJumpAction(UI::DescriptionBox* box) const {
            if (JumpAction) JumpAction(*this, box);
        }
    };

    static ObtainTipService& Instance();

    // The tip of an item; none for an item without one. An item of category "plant" from the item
    // list takes the plant entry of its number; a missing entry throws std::out_of_range.
    std::optional<ObtainTipData> GetObtainTip(const Inventory::ItemModel& item) const;
    // Starts the jump and returns at once; its failures end it quietly.
    static void OnPlantTipJump(const ObtainTipData& data, UI::DescriptionBox* box);
    static Engine::Task<> OnPlantTipJumpImpl(Engine::CancellationToken token, ObtainTipData data,
                                             UI::DescriptionBox* box);

    // Where a jump from outside the garden goes, by the garden's level: the level's gifts while
    // the garden is below the plant's level, else planting it.
    static std::string DeepLinkFor(std::uint32_t gardenLevel, const ObtainTipData& data);
};

// Opens the description box of an item: its name and text, its picture and its where-to-obtain
// tip (the box hides the tip row without one).
void PopupItemDescription(const Inventory::ItemModel& item);

} // namespace GardenViews
