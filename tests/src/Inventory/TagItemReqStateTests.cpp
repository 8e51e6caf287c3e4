// The requirement payment: plus and minus per unit, withdrawal that only touches an entry holding
// the item, the automatic choice (most used first), clearing, and the exact "require" JSON sent.
#include "src/Inventory/TagItemReqState.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Inventory;

const PaymentItemConfig Both{1, 101, {"stem", "function"}};
const PaymentItemConfig StemA{2, 102, {"stem"}};
const PaymentItemConfig StemB{3, 103, {"stem"}};
const PaymentItemConfig Seed{4, 104, {"seed"}};

std::string Sent(const TagItemReqState& state) {
    const auto submit = state.Submit();
    return submit ? Integration::ToWire(*submit).dump() : "none";
}

TEST(TagItemReqStateTest, PaymentScenariosSendTheExactEntries) {
    const std::map<std::uint32_t, PaymentItemConfig> catalogue{{1, Both}, {2, StemA}, {3, StemB}, {4, Seed}};
    struct Case {
        const char* name;
        std::vector<ItemRequirement> requirements;
        std::vector<BagSubmitItemData> bag;
        std::function<void(TagItemReqState&)> steps;
        bool met;
        std::string sent;
    } cases[] = {
        {"two tags paid by one item: the third plus is refused",
         {{"tag", "stem", 2}, {"tag", "function", 1}},
         {{Both, 2, 0}},
         [](TagItemReqState& s) {
             EXPECT_TRUE(s.Plus(0));
             EXPECT_TRUE(s.Plus(0));
             EXPECT_FALSE(s.Plus(0));
             EXPECT_EQ(s.Submitted()[0].Submit, 2);
             EXPECT_EQ(s.Submitted()[1].Submit, 0);
         },
         false, "none"},
        {"auto takes the most used first, then the next",
         {{"tag", "stem", 3}},
         {{StemB, 5, 0}, {StemA, 1, 0}},
         [](TagItemReqState& s) {
             EXPECT_TRUE(s.Plus(1));
             s.AutoSelect();
             EXPECT_EQ(s.Bag()[0].Submit, 2);
         },
         true, R"([{"tag":"stem","items":[{"item_id":102,"count":1},{"item_id":103,"count":2}]}])"},
        {"id requirement and tag requirement in order",
         {{"id", "4", 1}, {"tag", "stem", 2}},
         {{StemA, 1, 0}, {Seed, 3, 0}, {StemB, 4, 0}},
         [](TagItemReqState& s) { s.AutoSelect(); },
         true,
         R"([{"tag":"4","items":[{"item_id":104,"count":1}]},{"tag":"stem","items":[{"item_id":102,"count":1},{"item_id":103,"count":1}]}])"},
        {"minus back to zero removes the item from the entry",
         {{"tag", "stem", 1}},
         {{StemA, 2, 0}},
         [](TagItemReqState& s) {
             EXPECT_TRUE(s.Plus(0));
             EXPECT_TRUE(s.Minus(0));
             EXPECT_TRUE(s.Submitted()[0].UserChoice.empty());
             EXPECT_FALSE(s.Minus(0));
         },
         false, "none"},
        {"withdrawing leaves an entry paid with another item alone",
         {{"tag", "function", 1}, {"tag", "stem", 1}},
         {{Both, 1, 0}, {StemA, 1, 0}},
         [](TagItemReqState& s) {
             EXPECT_TRUE(s.Plus(0)); // function <- Both
             EXPECT_TRUE(s.Plus(1)); // stem <- A
             EXPECT_TRUE(s.Minus(0)); // stem accepts Both too, but only function holds it
             EXPECT_EQ(s.Submitted()[0].Submit, 0);
             EXPECT_TRUE(s.Submitted()[0].UserChoice.empty());
             EXPECT_EQ(s.Submitted()[1].Submit, 1);
             s.RevokeSubmit(StemB); // holds nothing: no change
             EXPECT_EQ(s.Submitted()[1].Submit, 1);
             EXPECT_TRUE(s.Plus(0));
         },
         true, R"([{"tag":"function","items":[{"item_id":101,"count":1}]},{"tag":"stem","items":[{"item_id":102,"count":1}]}])"},
        {"a tag nobody bears stays unmet", {{"tag", "leaf", 1}}, {{StemA, 3, 0}},
         [](TagItemReqState& s) { s.AutoSelect(); }, false, "none"},
        {"an empty list is met after auto and sends []", {}, {}, [](TagItemReqState& s) {
             EXPECT_FALSE(s.DidMeetRequirements());
             s.AutoSelect();
         },
         true, "[]"},
        {"a lacking item does not pay", {{"id", "4", 1}}, {{Seed, 0, 0}}, [](TagItemReqState& s) {
             EXPECT_FALSE(s.Plus(0));
             s.AutoSelect();
         },
         false, "none"},
        {"clear drops every unit", {{"tag", "stem", 1}}, {{StemA, 3, 0}}, [](TagItemReqState& s) {
             s.AutoSelect();
             s.ClearSelection();
             EXPECT_EQ(s.Bag()[0].Submit, 0);
         },
         false, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TagItemReqState state(c.requirements, catalogue);
        state.SetBag(c.bag);
        c.steps(state);
        EXPECT_EQ(state.DidMeetRequirements(), c.met);
        EXPECT_EQ(Sent(state), c.sent);
    }
}

TEST(TagItemReqStateTest, AnIdRequirementMissingFromTheCatalogueFailsTheOpening) {
    EXPECT_THROW(TagItemReqState({{"id", "99", 1}}, {}), std::out_of_range);
}

} // namespace
