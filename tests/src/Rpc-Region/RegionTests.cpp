// The region decision: the probe's outcome decides IsCN (no network is not mainland China).
#include "tests/src/Rpc/LoopbackServer.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Rpc/HTTP.h"
#include "src/Rpc/NetworkTimeouts.h"
#include "src/Rpc/Region/RegionLocale.h"
#include "src/Storage/VexStore.h"
#include "tests/engine/content/FramePump.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Region::LocaleManager;

class RegionDecision : public testing::Test {
protected:
    void SetUp() override {
        Storage::VexStore::SetFoldersForTesting({folder.Path().string(), folder.Path().string()});
        Configurations::VexCfg::ResetForTesting(folder / "config.toml");
        LocaleManager::ResetForTesting();
    }
    void TearDown() override {
        LocaleManager::SetEndpoints({});
        LocaleManager::ResetForTesting();
        Configurations::VexCfg::ResetForTesting("");
        Storage::VexStore::Dispose();
    }
    void Decide() {
        auto task = LocaleManager::Initialize();
        ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
        task.GetResult();
    }

    TestSupport::TempFolder folder{"orvane-region"};
    Engine::Testing::FramePump pump;
};

TEST_F(RegionDecision, UndefinedUntilDecided) {
    EXPECT_EQ(LocaleManager::GetRegion(), "undefined");
    EXPECT_THROW(LocaleManager::IsCN(), std::logic_error);
}

TEST_F(RegionDecision, ReachedRegionHostCountsAsMainlandChina) {
    RpcTestSupport::LoopbackServer server;
    LocaleManager::SetEndpoints({server.Url(""), ""});
    Decide();
    EXPECT_TRUE(LocaleManager::IsCN());
    EXPECT_EQ(LocaleManager::GetRegion(), "cn");
    EXPECT_TRUE(LocaleManager::StoredLocaleInCnFlag());
    EXPECT_EQ(Storage::VexStore::SecretStore().GetString("LocaleInCn", ""), "True");
}

TEST_F(RegionDecision, NoNetworkOrNoAddressIsNotMainlandChina) {
    for (const char* url : {"http://127.0.0.1:1", ""}) {
        LocaleManager::ResetForTesting();
        LocaleManager::SetEndpoints({url, ""});
        Decide();
        EXPECT_FALSE(LocaleManager::IsCN()) << url;
        EXPECT_EQ(LocaleManager::GetRegion(), "international");
        EXPECT_FALSE(LocaleManager::StoredLocaleInCnFlag());
    }
}

TEST_F(RegionDecision, BothProbesReachALiveHost) {
    RpcTestSupport::LoopbackServer server;
    LocaleManager::SetEndpoints({server.Url(""), server.Url("")});
    auto brenlo = LocaleManager::CanConnectBrenlo();
    ASSERT_TRUE(pump.RunUntil([&] { return brenlo.IsCompleted(); }));
    EXPECT_TRUE(brenlo.GetResult());
    auto google = LocaleManager::CanConnectGoogle();
    ASSERT_TRUE(pump.RunUntil([&] { return google.IsCompleted(); }));
    EXPECT_TRUE(google.GetResult());
}

TEST_F(RegionDecision, NetworkTimeoutsFollowTheConfiguration) {
    auto& network = Configurations::VexCfg::Config().NetworkSetting;
    EXPECT_EQ(Rpc::NetworkTimeouts::General(), std::chrono::milliseconds(20000));
    EXPECT_EQ(Rpc::NetworkTimeouts::NetworkEnvironmentCheck(), std::chrono::milliseconds(2000));
    network.OrvaneHttpClient.OnlineConfigurationRetrievingTimeout = Configurations::Duration(0);
    EXPECT_EQ(Rpc::NetworkTimeouts::OnlineConfiguration(), std::nullopt) << "0 is no time-out of our own";
    network.GeneralHttpClient.DownloadTimeout = Configurations::Duration(93600);
    EXPECT_EQ(Rpc::NetworkTimeouts::Download(), std::chrono::hours(26));
}

} // namespace
