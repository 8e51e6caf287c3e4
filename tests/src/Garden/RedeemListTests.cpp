// The redeem list: one request fills the cache for later calls, a failed or ambiguous load leaves
// it empty so the next call asks again, and an id the service did not list fails only its call.
#include "src/Garden/RedeemList.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Integration::GameGardenShopListResp;
using Integration::GameGardenShopListRespItem;

GameGardenShopListRespItem Pack(std::uint32_t id, const std::string& name) {
    GameGardenShopListRespItem item;
    item.Id = id;
    item.Name = name;
    item.Goods = {{5001, 1}};
    return item;
}

class RedeemListTest : public ::testing::Test {
protected:
    void Serve(std::vector<GameGardenShopListRespItem> items) {
        Garden::RedeemList::SetSource([this, items] {
            ++requests;
            if (fail) return Engine::Task<GameGardenShopListResp>::FromException(std::runtime_error("refused"));
            return Engine::Task<GameGardenShopListResp>::FromResult(GameGardenShopListResp{items});
        });
    }
    void TearDown() override { Garden::RedeemList::SetSource({}); }
    int requests = 0;
    bool fail = false;
};

TEST_F(RedeemListTest, OneRequestServesFetchAndGetInTheServicesOrder) {
    Serve({Pack(9, "later"), Pack(3, "earlier")});
    auto all = Garden::RedeemList::Fetch();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    ASSERT_EQ(all.GetResult().size(), 2u);
    EXPECT_EQ(all.GetResult()[0].Id, 9u);
    EXPECT_EQ(all.GetResult()[1].Id, 3u);
    EXPECT_EQ(Garden::RedeemList::Get(3).GetResult().Name, "earlier");
    EXPECT_EQ(Garden::RedeemList::Get(9).GetResult().Name, "later");
    EXPECT_EQ(requests, 1);
}

TEST_F(RedeemListTest, AFailedOrAmbiguousLoadIsAskedAgainAndAMissingIdFailsOnlyItsCall) {
    fail = true;
    Serve({Pack(1, "one"), Pack(1, "again")});
    EXPECT_THROW(Garden::RedeemList::Get(1).GetResult(), std::runtime_error);
    fail = false;
    // Two packs under one id fail the load the same way.
    EXPECT_THROW(Garden::RedeemList::Fetch().GetResult(), std::invalid_argument);
    EXPECT_EQ(requests, 2);

    Serve({Pack(1, "one"), Pack(2, "two")});
    EXPECT_THROW(Garden::RedeemList::Get(7).GetResult(), std::out_of_range);
    EXPECT_EQ(Garden::RedeemList::Get(2).GetResult().Name, "two");
    EXPECT_EQ(requests, 3);
}

} // namespace
