// The item popups over a small catalogue: the description box of a bag item with and without its
// where-to-obtain row, and the simple requirement popup's confirm rule, texts, list position and
// guarded answers, and the developer check that opens them one after the other.
#include "src/GardenViews/GardenPopups.h"
#include "src/GardenViews/ItemTest.h"
#include "src/GardenViews/ObtainTipService.h"
#include "src/GardenViews/SimpleItemReqUI.h"
#include "src/Quenta/UI/UIManager.h"
#include "src/UI/DescriptionBox.h"
#include "src/UI/Templates/UITemplates.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using Inventory::ItemArgument;
using Inventory::ItemModel;
using Inventory::ItemRequirementByID;

// The name repeats the id so that a box's title can be compared with it. Without a plantLevel the
// entry has no plant data, even when its category is "plant"; the number in map_from is then its
// link to a plant entry.
ItemModel Entry(std::string id, std::string category, std::uint32_t number, std::optional<std::uint32_t> plantLevel = {}) {
    ItemModel item;
    item.id = std::move(id);
    item.name = item.id;
    item.description = "about " + item.id;
    item.category = std::move(category);
    item.visibility = true;
    item.map_from.Id = number;
    if (plantLevel) {
        Inventory::PlantData data;
        data.unlock_level = *plantLevel;
        data.can_plant = true;
        item.more = data;
    }
    return item;
}

class ItemPopupTest : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // plant3 and item3 share the number 3, but plant3 alone carries plant data. That pair lets
        // the first test show a tip for an item that has no plant data of its own.
        Inventory::Inventory::Initialize({Entry("plant3", "plant", 3, 4), Entry("item3", "plant", 3),
                                          Entry("item1", "stem", 1), Entry("item2", "stem", 2)});
        // Starts from an empty manager, then registers the templates before Setup names them by
        // their paths.
        Quenta::UIManager::Reset();
        UI::RegisterUITemplates();
        GardenViews::SimpleItemReqUI::RegisterTemplate();
        Quenta::UIManager::Setup({Quenta::UI::FromResources(UI::DescriptionBox::TemplatePath),
                                  Quenta::UI::FromResources(GardenViews::SimpleItemReqUI::TemplatePath)});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the UI manager is cleared while the engine of the
        // base fixture still stands.
        Quenta::UIManager::Reset();
        EngineFixture::TearDown();
    }
    // Returns a reference into the catalogue itself, and at() throws for an unknown id instead of
    // adding an entry.
    const ItemModel& At(const char* id) { return Inventory::Inventory::ItemList().at(id); }
};

TEST_F(ItemPopupTest, ABagItemsDescriptionShowsItsTipRowOnlyWhenItHasOne) {
    GardenViews::PopupItemDescription(At("item3"));
    Frames(4); // opened
    auto* box = Engine::FindObjectOfType<UI::DescriptionBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Title->Text(), "item3");
    EXPECT_TRUE(box->ItemPreview->ActiveSelf());
    EXPECT_TRUE(box->ObtainSection->ActiveSelf()) << "the item form of a plantable plant has a tip";
    EXPECT_FALSE(box->TipTitle->Text().empty());
    box->Close();
    // Closing takes some frames. The first box must be gone before the second opens, or the search
    // by type below could find the old one.
    Frames(8);
    ASSERT_EQ(Engine::FindObjectOfType<UI::DescriptionBox>(), nullptr);

    GardenViews::PopupItemDescription(At("item1"));
    Frames(1);
    box = Engine::FindObjectOfType<UI::DescriptionBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->ObtainSection->ActiveSelf()) << "an item of another category has no tip";
    // Called on a box without a tip, this must simply return; the test would fail on an exception.
    box->InvokeObtainTip(); // no jump to run
}

TEST_F(ItemPopupTest, SimpleRequirementsConfirmOnlyWhenEveryItemIsHeld) {
    // The three values are the id, the amount needed and the amount held: 10 of 233 can be met,
    // 500 of 233 cannot.
    const auto enough = ItemArgument::Create(ItemRequirementByID{"item1", 10, 233});
    const auto shortOf = ItemArgument::Create(ItemRequirementByID{"item2", 500, 233});
    EXPECT_EQ(enough.ItemConfig.id, "item1");
    EXPECT_EQ(enough.Factor, 1);
    // The held amount stays in the requirement, so UserItem remains empty. This differs from
    // obtained entries, whose count is read from UserItem.
    EXPECT_FALSE(enough.UserItem.has_value());
    EXPECT_THROW(ItemArgument::Create(ItemRequirementByID{"item9", 1, 1}), std::out_of_range);
    // An empty list has nothing unmet and can be confirmed; in a longer one, a single short item
    // blocks the confirmation.
    EXPECT_TRUE(GardenViews::SimpleItemReqUI::CanConfirm({}));
    EXPECT_TRUE(GardenViews::SimpleItemReqUI::CanConfirm({enough}));
    EXPECT_FALSE(GardenViews::SimpleItemReqUI::CanConfirm({enough, shortOf}));
    EXPECT_EQ(GardenViews::SimpleItemReqUI::RequirementText(*shortOf.Requirement), "500/233");
    // max(S + 1040, 2000 − (n × (160 + S) − S) ÷ 2)
    struct Case {
        std::size_t n;
        float spacing, position;
    };
    // In the formula above n is the number of items and S the spacing. Three items at 40 give 3 x
    // 200 - 40 = 560, and 2000 - 280 = 1720. Ten give 2000 - 980 = 1020, which is below the floor
    // of 40 + 1040, so 1080 holds. Two without spacing give 2000 - 160 = 1840.
    for (const Case& c : {Case{1, 40, 1920}, Case{3, 40, 1720}, Case{10, 40, 1080}, Case{2, 0, 1840}})
        EXPECT_FLOAT_EQ(GardenViews::SimpleItemReqUI::ListPosition(c.n, c.spacing), c.position) << c.n;
}

TEST_F(ItemPopupTest, SimpleRequirementPopupTakesOneAnswerAfterItHasOpened) {
    // An optional tells "no answer yet" from the answer false, which a plain bool could not.
    std::optional<bool> answer;
    GardenViews::SimpleItemReqUI::Open({ItemArgument::Create(ItemRequirementByID{"item1", 10, 233}),
                                        ItemArgument::Create(ItemRequirementByID{"item2", 500, 233})},
                                       [&answer](bool result) { answer = result; });
    auto* popup = Engine::FindObjectOfType<GardenViews::SimpleItemReqUI>();
    ASSERT_NE(popup, nullptr);
    // One unmet item out of two is enough to disable the button.
    EXPECT_FALSE(popup->ConfirmButton->IsInteractable()) << "500 needed, 233 held";
    EXPECT_TRUE(popup->Locking());
    // No frame has run since Open, so the popup still locks its answers. This call must be
    // dropped, not kept for later: eight frames on, the popup is unlocked and still has no answer.
    popup->Cancel();
    Frames(8);
    EXPECT_FALSE(answer.has_value()) << "an answer during the opening is ignored";
    ASSERT_FALSE(popup->Locking());
    // Both calls come in the same frame, before the popup can close, so closing alone cannot be
    // what stops a second answer. The recorded value must remain that of the first call.
    popup->Cancel();
    popup->Confirm(); // the first answer holds
    Frames(8);
    EXPECT_EQ(answer, std::optional<bool>(false));
}

// The developer check: a few random entries of its three items, then the requirement that can be
// met and the one that cannot; the second popup's answer is told.
TEST_F(ItemPopupTest, TheItemCheckOpensItsPopupsOneAfterTheOther) {
    // Fixed seeds make a failing draw repeatable, and twenty of them exercise the ranges rather
    // than one lucky outcome.
    for (unsigned seed = 0; seed < 20; ++seed) {
        std::mt19937 random{seed};
        const auto entries = GardenViews::ItemTest::ObtainedEntries(random);
        ASSERT_GE(entries.size(), 1u);
        ASSERT_LE(entries.size(), 9u);
        for (const auto& entry : entries) {
            // Checks membership only. With up to nine entries drawn from three items, the same id
            // may well appear more than once.
            EXPECT_NE(std::find(GardenViews::ItemTest::TestIDs().begin(), GardenViews::ItemTest::TestIDs().end(),
                                entry.ItemConfig.id),
                      GardenViews::ItemTest::TestIDs().end());
            // Stops the test here when there is no item, because the next lines dereference it.
            ASSERT_TRUE(entry.UserItem.has_value());
            EXPECT_GE(entry.UserItem->Count, 1);
            EXPECT_LE(entry.UserItem->Count, 19);
            EXPECT_GE(entry.Factor, 0);
            EXPECT_LE(entry.Factor, 5);
        }
    }
    EXPECT_EQ(GardenViews::ItemTest::AnswerText(false), "你的选择：false");

    // Collects each title and text reported by the check, so both the number of reports and their
    // timing can be tested.
    std::vector<std::pair<std::string, std::string>> told;
    GardenViews::ItemTest::Run([&told](const std::string& title, const std::string& text) { told.emplace_back(title, text); });
    Frames(2);
    ASSERT_NE(Engine::FindObjectOfType<GardenViews::ItemObtainUI>(), nullptr) << "no obtained items first";
    EXPECT_EQ(Engine::FindObjectOfType<GardenViews::SimpleItemReqUI>(), nullptr) << "a requirement before the items closed";
    // Looks up a button by its object's name and clicks the first match, passing on the result of
    // Click. It returns false when no such button exists, which the ASSERT below turns into a
    // clear failure.
    auto press = [](const char* name) {
        for (auto* button : Engine::FindObjectsOfType<Engine::Button>())
            if (button->GetGameObject()->Name() == name) return button->Click();
        return false;
    };
    ASSERT_TRUE(press("Confirm"));
    // Covers the closing of the obtained items and the opening of the first requirement, which
    // must accept an answer at once in the lines below.
    Frames(8);
    auto* first = Engine::FindObjectOfType<GardenViews::SimpleItemReqUI>();
    ASSERT_NE(first, nullptr) << "the obtained items' confirmation opened no requirement";
    EXPECT_TRUE(first->ConfirmButton->IsInteractable()) << "10 needed, 233 held";
    first->Confirm();
    Frames(12);
    auto* second = Engine::FindObjectOfType<GardenViews::SimpleItemReqUI>();
    ASSERT_NE(second, nullptr) << "no second requirement";
    EXPECT_FALSE(second->ConfirmButton->IsInteractable()) << "500 needed, 233 held";
    // The first requirement has been confirmed by now, yet nothing was reported: its answer just
    // leads on to the second popup.
    EXPECT_TRUE(told.empty());
    // Cancel takes effect only after the popup has opened, so the twelve frames before it are
    // needed as well as those after it.
    second->Cancel();
    Frames(12);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, "OK");
    EXPECT_EQ(told[0].second, "你的选择：false");
}

} // namespace
