// GardenViews popups: the plant picker, the tag payment popup, the obtained-items popup and the
// bag. Each is a modal panel over the garden; the awaitable ones complete when they close.
#pragma once

#include "src/Integration/CirrovaGardenModels.h"
#include "src/Inventory/Inventory.h"
#include "src/Inventory/TagItemReqState.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Label;
class Transform;
} // namespace Engine

namespace GardenViews {

class PlantUI final : public Engine::Behaviour {
public:
    struct PlantUIOption {
        std::optional<std::string> AutoSelectPlant;
    };
    static inline PlantUI* Instance = nullptr;

    // The plantable plants of the catalogue, in its order.
    static std::vector<Inventory::ItemModel> PlantablePlants();
    // The chosen plant; none when the player leaves without choosing.
    static Engine::Task<std::optional<Inventory::ItemModel>> OpenAsync(std::optional<PlantUIOption> option);
    void FinishSelect(std::optional<Inventory::ItemModel> plant);
    void Quit() { FinishSelect(std::nullopt); }
    // The row (of columns per row) that holds the preselected plant; none without one.
    static std::optional<std::size_t> RowOf(const std::vector<Inventory::ItemModel>& plants,
                                            const std::optional<std::string>& plantId, std::size_t columns);

protected:
    void OnDestroy() override;

private:
    Engine::TaskCompletionSource<std::optional<Inventory::ItemModel>> result_;
};

class TagItemReqUI final : public Engine::Behaviour {
public:
    static inline TagItemReqUI* Instance = nullptr;
    // The payment entries, or none when the player cancelled.
    static Engine::Task<std::optional<std::vector<Integration::GameGardenRequireReq>>>
    OpenAsync(const std::string& title, const std::vector<Inventory::ItemRequirement>& requirements);

    void Plus(std::size_t candidate);
    void Minus(std::size_t candidate);
    void AutoSelect();
    void ClearSelection();
    void Submit();
    void Cancel();

protected:
    void OnDestroy() override;

private:
    Engine::Task<> List(std::vector<Inventory::ItemRequirement> requirements);
    void Redraw();
    void Close(std::optional<std::vector<Integration::GameGardenRequireReq>> result);
    std::optional<Inventory::TagItemReqState> state_;
    std::vector<Inventory::ItemModel> candidates_;
    Engine::Transform* grid_ = nullptr;
    Engine::Transform* needList_ = nullptr;
    Engine::GameObject* loading_ = nullptr;
    Engine::Button* submitBtn_ = nullptr;
    std::vector<Engine::Label*> candidateCounts_;
    std::vector<Engine::Label*> needCounts_;
    Engine::TaskCompletionSource<std::optional<std::vector<Integration::GameGardenRequireReq>>> result_;
};

class ItemObtainUI final : public Engine::Behaviour {
public:
    // closed runs when the player has confirmed.
    static void Open(const std::vector<Inventory::ItemArgument>& items, std::function<void()> closed = {});
    // The cell text of an obtained item: "x4", with the boost " (+50%)" when its factor is not 1.
    static std::string CountText(const Inventory::ItemArgument& item);
};

class BagUI final : public Engine::Behaviour {
public:
    static inline BagUI* Instance = nullptr;
    static void Open();
    void Close();

protected:
    void OnDestroy() override;

private:
    Engine::Task<> List();
    Engine::Transform* grid_ = nullptr;
    Engine::GameObject* loading_ = nullptr;
};

// The sorting order of the garden's popups.
inline constexpr int GardenPopupSortingOrder = 2000;

// The full-screen modal layer of a popup (a dimmed backdrop that takes the clicks) with its
// centred panel.
Engine::GameObject* ModalPanel(const std::string& name, Engine::Vector2 size, Engine::Transform*& panel);

} // namespace GardenViews
