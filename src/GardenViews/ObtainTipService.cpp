// GardenViews::ObtainTipService: plant tips and their jumps, inside the garden or by deep link.
#include "src/GardenViews/ObtainTipService.h"

#include "src/Garden/GardenProperty.h"
#include "src/GardenViews/GardenPopups.h"
#include "src/GardenViews/GardenScene.h"
#include "src/GardenViews/GardenWidgets.h"
#include "src/Integration/Cirrova.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/DescriptionBox.h"
#include "src/UI/Webview/Webview.h"

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/FrameAwaitables.h"

#include <fmt/format.h>

namespace GardenViews {

// Turns a plantable plant into a tip and carries out the tap on it. PopupItemDescription asks
// GetObtainTip for the tip and stores its jump in the box's row; a tap then reaches
// OnPlantTipJump, which starts the coroutine OnPlantTipJumpImpl. With a garden view present the
// coroutine steers the open screens directly, otherwise it fetches the garden's level and fires a
// deep link. Both ways compare that level with the plant's unlock level to choose between the
// reward page and planting.
ObtainTipService& ObtainTipService::Instance() {
    static ObtainTipService instance;
    return instance;
}

std::optional<ObtainTipService::ObtainTipData> ObtainTipService::GetObtainTip(const Inventory::ItemModel& item) const {
    ObtainTipData tip;
    tip.Item = item;
    if (item.category == Inventory::ItemCategory::PLANT) {
        std::optional<Inventory::PlantData> plant = item.more;
        // Only an item without its own plant data is looked up in the list: number 7 reads the
        // entry "plant7".
        if (!plant) plant = Inventory::Inventory::ItemList().at(fmt::format("plant{}", item.map_from.Id)).more;
        if (plant && plant->can_plant) {
            tip.More = plant;
            tip.Icon = "plant";
            tip.Title = Translation::Lang::Get("plant.fetch.tip", {{"level", std::to_string(plant->unlock_level)}});
            tip.JumpAction = &ObtainTipService::OnPlantTipJump;
        }
    }
    // The title doubles as the mark of a tip: it is filled only for a plant that can be planted.
    if (tip.Title.empty()) return std::nullopt;
    return tip;
}

std::string ObtainTipService::DeepLinkFor(std::uint32_t gardenLevel, const ObtainTipData& data) {
    const std::uint32_t unlock = data.More ? data.More->unlock_level : 0;
    if (gardenLevel < unlock) return fmt::format("orvane://garden/reward?level={}", unlock);
    return fmt::format("orvane://garden/plant?id={}", data.Item.map_from.Id);
}

void ObtainTipService::OnPlantTipJump(const ObtainTipData& data, UI::DescriptionBox* box) {
    // The lambda captures nothing and takes its data as parameters, because a coroutine keeps its
    // parameters in its own frame but not the captures of a temporary lambda. The box travels as a
    // Ref, since it may be destroyed before the main thread is reached.
    [](ObtainTipData data, Engine::Ref<UI::DescriptionBox> box) -> Engine::Task<> {
        co_await Engine::SwitchToMainThread();
        try {
            Engine::CancellationTokenSource source;
            co_await OnPlantTipJumpImpl(source.Token(), std::move(data), box.Get());
        } catch (const std::exception& e) {
            Engine::Log::Warning("the obtain tip's jump ended: {}", e.what());
        }
    }(data, box)
        .Forget();
}

Engine::Task<> ObtainTipService::OnPlantTipJumpImpl(Engine::CancellationToken token, ObtainTipData data,
                                                    UI::DescriptionBox* box) {
    if (!Integration::Cirrova::IsEnableAndLogin(true)) co_return;
    if (!data.More) co_return;
    const std::uint32_t unlock = data.More->unlock_level;
    if (GardenView* garden = GardenView::Instance()) {
        // The raw box pointer is used only here, before this coroutine's first wait; after a wait
        // it could point to a destroyed box.
        if (box) box->Close();
        if (BagUI::Instance) BagUI::Instance->Close();
        if (TagItemReqUI::Instance) TagItemReqUI::Instance->Cancel();
        GardenUISwitcher* switcher = GardenUISwitcher::Instance();
        const bool onReward = switcher && switcher->GetCurrentPage() == GardenUISwitcher::Page::Reward;
        if (GardenView::CurrentLevel < unlock) {
            // Below the unlock level nothing can be planted, so an open plant selection is ended
            // with no choice before the reward page is shown.
            if (PlantUI::Instance) PlantUI::Instance->FinishSelect(std::nullopt);
            if (!switcher) co_return;
            if (onReward)
                switcher->JumpToReward(static_cast<std::int32_t>(unlock));
            else
                switcher->GoToRewardPage(static_cast<std::int32_t>(unlock));
        } else if (onReward) {
            // The view can disappear during the delay, so it is held as a Ref and asked for again
            // before planting.
            Engine::Ref<GardenView> view = garden;
            switcher->GoToDefaultPage();
            co_await Engine::Delay(500, token);
            if (GardenView* g = view.Get()) g->TryToPlantAuto(data.Item.map_from.Id);
        } else if (!PlantUI::Instance) {
            // Reached only when no plant selection is open; with one open, the jump ends after
            // closing the other popups.
            garden->TryToPlantAuto(data.Item.map_from.Id);
        }
        co_return;
    }
    // No garden view exists here, so the level comes from the garden property instead of
    // GardenView::CurrentLevel.
    const Integration::GameGarden info = co_await Garden::GardenProperty::Instance().DropletInfo.Get(token);
    UI::DeepLinkIntake::TriggerManually(DeepLinkFor(info.Level, data));
}

void PopupItemDescription(const Inventory::ItemModel& item) {
    auto data = std::make_shared<UI::DescriptionBoxData>();
    data->IsItem = true;
    data->Title = Translation::Lang::Get(item.name);
    data->Content = Translation::Lang::Get(item.description);
    data->Icon = GardenSprite(item.icon);
    std::optional<ObtainTipService::ObtainTipData> tip;
    try {
        tip = ObtainTipService::Instance().GetObtainTip(item);
    } catch (const std::exception& e) {
        // A plant item whose plant entry the catalogue lacks: the box goes without its tip.
        Engine::Log::Warning("no obtain tip for {}: {}", item.id, e.what());
    }
    if (tip) {
        UI::DescriptionBoxData::ObtainTip row;
        row.Icon = GardenSprite("resources:///TipIcon/" + tip->Icon);
        row.Title = tip->Title;
        // The row outlives this function, so the callback owns a copy of the tip.
        row.Jump = [tip = *tip](UI::DescriptionBox* box) { tip.InvokeJumpAction(box); };
        data->Tip = std::move(row);
    }
    UI::DescriptionBox::Open(data);
    // Above the garden's popups (the bag it is opened from).
    if (auto* box = Engine::FindObjectOfType<UI::DescriptionBox>()) box->SetSortingOrder(GardenPopupSortingOrder + 10);
}

} // namespace GardenViews
