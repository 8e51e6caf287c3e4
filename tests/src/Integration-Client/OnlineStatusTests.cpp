// The minimum-version gate: the semantic-version texts and their order, and the remote
// configuration with its cache in the secret store and its fall-backs, against the service double.
#include "src/Integration/CirrovaRestClient.h"
#include "src/Integration/SemanticVersion.h"

#include "src/Rpc/HTTP.h"
#include "src/Storage/VexStore.h"

#include "tests/engine/content/FramePump.h"
#include "tests/support/CirrovaDouble.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace Integration;
using TestSupport::CirrovaDouble;
using TestSupport::DoubleAnswer;
using nlohmann::json;

TEST(SemanticVersionTest, ParsesOnlyStrictTexts) {
    const char* accepted[] = {"2.0.0", "v2.0.0", "V10.20.30", "1.0.0-alpha.1", "1.0.0-0.3.7", "1.0.0-x-y-z.--",
                              "1.0.0+20130313144700", "1.0.0-beta+exp.sha.5114f85", "0.0.0"};
    for (const char* text : accepted) EXPECT_NO_THROW(SemanticVersion::Parse(text)) << text;
    const char* refused[] = {"2.1", "2", "", "v", "01.0.0", "1.02.0", "1.0.00", "1.0.0-01", "1.0.0-", "1.0.0+",
                             "1.0.0-a..b", " 1.0.0", "1.0.0 ", "vv1.0.0", "1.0.0.0", "1.0.0-a_b", "-1.0.0",
                             "1.0.0+build..x", "99999999999999999999.0.0"};
    for (const char* text : refused) EXPECT_THROW(SemanticVersion::Parse(text), SemanticVersionFormatException) << text;
    EXPECT_THROW(SemanticVersion::Parse("1.0.0-" + std::string(1100, 'a')), SemanticVersionFormatException);
    // Build metadata may carry leading zeros; pre-release numbers may not.
    EXPECT_NO_THROW(SemanticVersion::Parse("1.0.0+001"));
}

TEST(SemanticVersionTest, OrdersByPrecedence) {
    struct Case {
        const char* a;
        const char* b;
        int order; // sign of Compare(a, b)
    } cases[] = {
        {"v2.0.0", "2.0.0", 0},
        {"2.0.1", "2.0.1-beta", 1},
        {"1.0.0-alpha", "1.0.0-alpha.1", -1},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
        {"1.0.0-alpha.beta", "1.0.0-beta", -1},
        {"1.0.0-beta.2", "1.0.0-beta.11", -1},
        {"1.0.0-beta.11", "1.0.0-rc.1", -1},
        {"1.0.0-rc.1", "1.0.0", -1},
        {"1.9.0", "1.10.0", -1},
        {"2.0.0", "10.0.0", -1},
        {"1.0.0+b", "1.0.0+a", 1},
        {"1.0.0+a", "1.0.0", 1},
    };
    for (const auto& c : cases) {
        const int got = SemanticVersion::Compare(SemanticVersion::Parse(c.a), SemanticVersion::Parse(c.b));
        EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(SemanticVersion::ComparePrecedence(SemanticVersion::Parse("1.0.0+a"), SemanticVersion::Parse("1.0.0+b")), 0);
}

class OnlineStatusTest : public testing::Test {
protected:
    void SetUp() override {
        Storage::VexStore::SetFoldersForTesting({folder.Path().string(), folder.Path().string()});
        Cirrova::ResetForTesting();
        OnlineStatus::SetInstance(nullptr);
        auto rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
        auto client = std::make_unique<RestCirrovaClient>(rest, service.ApiBase(), "tok");
        restClient = client.get();
        Cirrova::SetClient(std::move(client), true);
    }
    void TearDown() override {
        Cirrova::ResetForTesting();
        OnlineStatus::SetInstance(nullptr);
        Storage::VexStore::Dispose();
    }
    // Runs the initialisation; the error text when it failed.
    std::string Initialize(const std::string& appVersion) {
        auto task = OnlineStatus::InitializeFromServer(Storage::VexStore::SecretStore(), appVersion);
        for (int i = 0; i < 20000 && !task.IsCompleted(); ++i) {
            pump.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        try {
            std::move(task).GetResult();
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    std::optional<std::string> Cached() { return Storage::VexStore::SecretStore().GetString(OnlineStatus::CacheKey); }
    TestSupport::TempFolder folder{"online-status"};
    Engine::Testing::FramePump pump;
    CirrovaDouble service;
    RestCirrovaClient* restClient = nullptr;
};

TEST_F(OnlineStatusTest, GateFollowsTheServiceMinimum) {
    struct Case {
        const char* name;
        const char* minimum;
        const char* app;
        bool outdated;
        bool fails;
    } cases[] = {
        {"equal, leading v ignored", "v2.0.0", "2.0.0", false, false},
        {"pre-release before its release", "2.0.1", "2.0.1-beta", true, false},
        {"newer build passes", "1.9.9", "2.0.0", false, false},
        {"no patch number fails the start", "2.1", "2.0.0", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cirrova::ResetForTesting();
        auto rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
        auto client = std::make_unique<RestCirrovaClient>(rest, service.ApiBase(), "tok");
        restClient = client.get();
        Cirrova::SetClient(std::move(client), true);
        service.Script("GET", "/api/v1/game/config", DoubleAnswer::Ok({{"minimal_supported_version", c.minimum}}));
        const std::string error = Initialize(c.app);
        EXPECT_EQ(!error.empty(), c.fails) << error;
        EXPECT_EQ(OnlineStatus::IsCurrentVersionOutDated.load(), c.outdated);
        EXPECT_EQ(restClient->IsLogin(), !c.outdated);
        if (c.outdated) {
            restClient->SetToken("again");
            EXPECT_FALSE(restClient->IsLogin()) << "a closed gate keeps the client signed out";
        }
    }
}

TEST_F(OnlineStatusTest, ConfigurationFallsBackToTheCacheThenTheDefaults) {
    // First launch without a service: defaults, gate open, nothing cached.
    service.Script("GET", "/api/v1/game/config", DoubleAnswer::Error(503, "Down", "down"));
    EXPECT_EQ(Initialize("1.0.0"), "");
    EXPECT_EQ(OnlineStatus::Instance()->MinimalSupportedVersion, "v0.0.0");
    EXPECT_FALSE(Cached());

    // A good fetch is kept in the secret store in the document's order.
    service.Script("GET", "/api/v1/game/config",
                   DoubleAnswer::Ok({{"minimal_supported_version", "1.0.0"}, {"event_april_fool_2026", "started"},
                                     {"endpoints", nullptr}}));
    EXPECT_EQ(Initialize("1.0.0"), "");
    EXPECT_EQ(OnlineStatus::Instance()->EventAprilFool2026, "started");
    EXPECT_FALSE(OnlineStatus::Instance()->Endpoints);
    ASSERT_TRUE(Cached());
    EXPECT_EQ(*Cached(), R"({"enable_rainshower":false,"event_april_fool_2026":"started","minimal_supported_version":"1.0.0",)"
                         R"("login_callback_mode":{"ios":"universal_link","android":"scheme"},"endpoints":null,)"
                         R"("site_config":{"base_url":"","base_path":"","base_origin":"","api_url":""}})");
    const std::string good = *Cached();

    // "OK" without data: the cache is used and stays as it was.
    service.Script("GET", "/api/v1/game/config", DoubleAnswer::Envelope("OK", ""));
    EXPECT_EQ(Initialize("1.0.0"), "");
    EXPECT_EQ(OnlineStatus::Instance()->EventAprilFool2026, "started");
    EXPECT_EQ(*Cached(), good);

    // A malformed minimum fails this start but never reaches the cache, so the next offline start
    // keeps working from the good copy.
    service.Script("GET", "/api/v1/game/config", DoubleAnswer::Ok({{"minimal_supported_version", "1.x"}}));
    EXPECT_NE(Initialize("1.0.0"), "");
    EXPECT_EQ(*Cached(), good);
    service.Stop();
    EXPECT_EQ(Initialize("1.0.0"), "");
    EXPECT_EQ(OnlineStatus::Instance()->MinimalSupportedVersion, "1.0.0");

    // An obsolete build stays blocked offline through the cached minimum.
    EXPECT_EQ(Initialize("0.9.0"), "");
    EXPECT_TRUE(OnlineStatus::IsCurrentVersionOutDated.load());
}

} // namespace
