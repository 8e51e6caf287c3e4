// GardenViews::SimpleItemReqUI: its template, its cells and its guarded answers.
#include "src/GardenViews/SimpleItemReqUI.h"

#include "src/GardenViews/GardenWidgets.h"
#include "src/Translation/LanguageManager.h"

#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"

#include <fmt/format.h>

#include <algorithm>

namespace GardenViews {

// Shows a row of item cells and returns the player's yes or no. RegisterTemplate builds the
// canvas, panel and buttons once as a template; each opening then passes through AboutToOpen,
// which locks the answers and rebuilds the cells. Update lifts the lock when the opening is over,
// and Confirm or Cancel sets it again and closes with the answer. CanConfirm, RequirementText and
// ListPosition are free of popup state and supply the button's state, the cell text and the
// layout.
bool SimpleItemReqUI::CanConfirm(const std::vector<Inventory::ItemArgument>& items) {
    return std::none_of(items.begin(), items.end(), [](const Inventory::ItemArgument& item) {
        // Holding exactly the needed amount is enough. Items without a requirement never block, so
        // an empty list can be confirmed.
        return item.Requirement && item.Requirement->Has < item.Requirement->Need;
    });
}

std::string SimpleItemReqUI::RequirementText(const Inventory::ItemRequirementByID& requirement) {
    return fmt::format("{}/{}", requirement.Need, requirement.Has);
}

float SimpleItemReqUI::ListPosition(std::size_t count, float spacing) {
    // Gaps lie only between cells, so one spacing is taken off: two cells with spacing 40 are 2 ×
    // 200 − 40 = 360 wide and start at 2000 − 180 = 1820. From ten cells on, the lower bound 1080
    // wins (ten would start at 1020), and the row is no longer centred.
    const float width = static_cast<float>(count) * (CellWidth + spacing) - spacing;
    return std::max(spacing + 1040, 2000 - width / 2);
}

void SimpleItemReqUI::AboutToOpen(std::vector<Inventory::ItemArgument> items) {
    locking_ = true;
    opened_ = false;
    // Cells of an earlier opening are removed first. Counting down keeps the remaining indices
    // right even if a child leaves the list at once.
    for (int i = ItemList->ChildCount() - 1; i >= 0; --i)
        Engine::Object::Destroy(ItemList->GetChild(i)->GetGameObject());
    // The list's left edge on the 4000-wide strip the rule measures, centred on the panel.
    const float left = ListPosition(items.size(), Spacing) - 2000;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // Cells are placed by their centre, hence the added half width. For two cells left is
        // −180, which puts the centres at −100 and 100.
        const float x = left + static_cast<float>(i) * (CellWidth + Spacing) + CellWidth / 2;
        Engine::Image* cell = Box(ItemList, "Item." + item.ItemConfig.id, {0.82f, 0.88f, 0.78f, 1}, {x, 0},
                                  {CellWidth, 200});
        Engine::Transform* t = cell->GetGameObject()->GetTransform();
        Picture(t, "Icon", item.ItemConfig.icon, {0, 30}, {100, 100});
        Engine::Label* count = Text(t, "Count", "", 26, {0, -60}, {CellWidth - 8, 34});
        if (item.Requirement) {
            count->SetText(RequirementText(*item.Requirement));
            count->SetColor(item.Requirement->Has < item.Requirement->Need ? Engine::Color{1, 0, 0, 1}
                                                                           : Engine::Color{0, 0, 0, 1});
        } else if (item.UserItem) {
            count->SetText(fmt::format("x{}", item.UserItem->Count));
            count->SetColor({0, 0, 0, 1});
        }
    }
    ConfirmButton->SetInteractable(CanConfirm(items));
}

void SimpleItemReqUI::Update() {
    // The opening ends with the fade-in; only then are the answers taken.
    if (!opened_ && !IsOpening()) {
        // This flag lets the unlock happen once per opening. Without it, the next Update after an
        // answer would clear the lock that the answer has just set.
        opened_ = true;
        locking_ = false;
    }
}

void SimpleItemReqUI::Confirm() {
    if (locking_) return;
    // Locked before Close, so a second tap while the popup is closing cannot send another answer.
    locking_ = true;
    Close(true);
}

void SimpleItemReqUI::Cancel() {
    if (locking_) return;
    locking_ = true;
    Close(false);
}

void SimpleItemReqUI::RegisterTemplate() {
    if (Engine::Templates::Exists(TemplatePath)) return;
    Engine::Templates::Register(
        TemplatePath,
        [](Engine::GameObject& root) {
            root.AddComponent<Engine::Canvas>()->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
            auto* scaler = root.AddComponent<Engine::CanvasScaler>();
            scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
            scaler->SetReferenceResolution({1920, 1080});
            scaler->SetMatchWidthOrHeight(0.5f);
            root.AddComponent<Engine::GraphicRaycaster>();
            root.AddComponent<Engine::CanvasGroup>();
            auto* dim = Engine::GameObject::CreateUI("Dim", root.GetTransform());
            Stretch(dim);
            dim->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.6f});
            auto* popup = root.AddComponent<SimpleItemReqUI>();
            Engine::Image* panel = Box(root.GetTransform(), "Panel", {0.93f, 0.95f, 0.9f, 1}, {0, 0}, {1200, 520});
            Engine::Transform* t = panel->GetGameObject()->GetTransform();
            auto* list = Engine::GameObject::CreateUI("ItemList", t);
            Place(list, {0, 40}, {1100, 220});
            popup->ItemList = list->GetRectTransform();
            // The button callbacks reach the popup through a Ref, so a tap that arrives after its
            // destruction does nothing.
            Engine::Ref<SimpleItemReqUI> self = popup;
            popup->ConfirmButton = Btn(t, "Confirm", Translation::Lang::Get("General.Confirm"), {220, -190},
                                       {300, 70}, [self] {
                                           if (auto* p = self.Get()) p->Confirm();
                                       });
            Btn(t, "Cancel", Translation::Lang::Get("General.Cancel"), {-220, -190}, {300, 70}, [self] {
                if (auto* p = self.Get()) p->Cancel();
            });
        },
        true);
}

} // namespace GardenViews
