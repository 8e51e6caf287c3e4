// GardenViews::SimpleItemReqUI: the simple requirement popup. It lists required items with the
// amounts needed and held and answers confirm (true) or cancel (false); confirm is refused while
// any item is short. Registered with the UI manager under "UI/SimpleItemReqUI".
#pragma once

#include "src/Inventory/Inventory.h"
#include "src/Quenta/UI/ManagedUI.h"

#include <cstddef>
#include <vector>

namespace Engine {
class Button;
class RectTransform;
class Transform;
} // namespace Engine

namespace GardenViews {

class SimpleItemReqUI final
    : public Quenta::ManagedUI<SimpleItemReqUI, std::vector<Inventory::ItemArgument>, bool> {
public:
    static constexpr const char* TemplatePath = "UI/SimpleItemReqUI";
    static constexpr float CellWidth = 160;
    static constexpr float Spacing = 40;

    Engine::RectTransform* ItemList = nullptr;
    Engine::Button* ConfirmButton = nullptr;

    // Ignored while the popup opens or after a choice.
    void Confirm();
    void Cancel();
    bool Locking() const { return locking_; }

    // Confirm is offered unless some argument needs more than the player holds.
    static bool CanConfirm(const std::vector<Inventory::ItemArgument>& items);
    // The cell text of a requirement: "{need}/{has}".
    static std::string RequirementText(const Inventory::ItemRequirementByID& requirement);
    // Where the list of n cells starts: max(S + 1040, 2000 − (n × (160 + S) − S) ÷ 2).
    static float ListPosition(std::size_t count, float spacing);

    // Registers the popup's template (once).
    static void RegisterTemplate();

protected:
    void Begin() override {}
    void AboutToOpen(std::vector<Inventory::ItemArgument> items) override;
    void AboutToClose() override {}
    void Update() override;

private:
    bool locking_ = true;
    bool opened_ = false;
};

} // namespace GardenViews
