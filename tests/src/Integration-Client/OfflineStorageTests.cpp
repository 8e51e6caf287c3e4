// The signed offline cache: an answer signed by the service double's test key, captured by the
// signature option and stored, is handed back only while its signature verifies, its window is
// open and it belongs to the signed-in account; the option's header cases.
#include "src/Integration/CirrovaConfiguration.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/Integration/OfflineStorage.h"

#include "src/PGP/PgpKey.h"
#include "src/Rpc/HTTP.h"
#include "src/Storage/VexStore.h"

#include "tests/engine/content/FramePump.h"
#include "tests/src/PGP/GpgHome.h"
#include "tests/support/CirrovaDouble.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace Integration;
using TestSupport::CirrovaDouble;
using TestSupport::DoubleAnswer;
using SysClock = std::chrono::system_clock;

std::string B64Url(const std::string& text) {
    std::string out = OfflineStorage::Base64Encode(text);
    for (char& c : out) c = c == '+' ? '-' : (c == '/' ? '_' : c);
    while (!out.empty() && out.back() == '=') out.pop_back();
    return out;
}
Token SignedInAs(const std::string& sub) {
    return Token{"Bearer", 3600, B64Url(R"({"alg":"none"})") + "." + B64Url(R"({"sub":")" + sub + R"("})") + ".s", "", "r"};
}

class OfflineStorageTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        gpg_ = new PgpTesting::GpgHome;
        gpg_->NewKey("service", "never");
        gpg_->NewKey("forger", "never");
    }
    static void TearDownTestSuite() {
        delete gpg_;
        gpg_ = nullptr;
    }
    void SetUp() override { Storage::VexStore::SetFoldersForTesting({folder.Path().string(), folder.Path().string()}); }
    void TearDown() override { Storage::VexStore::Dispose(); }

    // The Base64 of a binary detached signature of body by name.
    static std::string Sign(const std::string& name, const std::string& body) {
        const std::string file = gpg_->File("body.json");
        std::ofstream(file, std::ios::binary) << body;
        return OfflineStorage::Base64Encode(gpg_->Sign(name, file, false));
    }
    static std::string Inventory(const std::string& user, const std::string& respondAt, const std::string& until) {
        nlohmann::ordered_json data{{"uid", "g"}, {"level", 3}, {"user_id", user}};
        if (!respondAt.empty()) data["respond_at"] = respondAt;
        if (!until.empty()) data["validate_until"] = until;
        return nlohmann::ordered_json{{"code", "OK"}, {"message", ""}, {"data", data}}.dump();
    }
    // Fetches a signed answer through the client's pipeline and stores what the option captured.
    void FetchAndStore(const std::string& body, const std::string& signature) {
        DoubleAnswer answer = DoubleAnswer::Raw(200, body, "application/json");
        answer.Headers = {{"X-Cirrova-Signature", signature}};
        service.Script("GET", "/api/v1/game/inventory", answer);
        auto rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
        CirrovaTransport transport(rest, service.ApiBase());
        auto option = std::make_shared<WithSignature>();
        auto task = transport.SendRequestAndDeserializeBaseResponse({}, transport.BuildGetRequest("v1/game/inventory"), {option});
        ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
        (void)std::move(task).GetResult();
        ASSERT_FALSE(option->IsError);
        EXPECT_EQ(service.Requests().back().Header("x-cirrova-signature-request"), "true");
        ASSERT_TRUE(option->Body);
        const std::string sig = OfflineStorage::Base64Decode(option->Signature);
        storage().Set("GetPlayerInventory", *option->Body, std::vector<std::uint8_t>(sig.begin(), sig.end()));
    }
    OfflineStorage storage() {
        return OfflineStorage(Storage::VexStore::SecretStore(), PGP::PgpKey::GetPublicKeyFromString(gpg_->Export("service")),
                              [this] { return now; });
    }

    static inline PgpTesting::GpgHome* gpg_ = nullptr;
    TestSupport::TempFolder folder{"offline-storage"};
    Engine::Testing::FramePump pump;
    CirrovaDouble service;
    SysClock::time_point now = *OfflineStorage::ParseDate("2026-03-01T12:00:00+00:00");
};

TEST_F(OfflineStorageTest, ACachedAnswerIsHandedBackOnlyWhenItsSignatureWindowAndAccountHold) {
    const std::string good = Inventory("u1", "2026-03-01T19:00:00+08:00", "2026-03-02T12:00:00+00:00");
    struct Case {
        const char* name;
        std::string body;
        std::function<std::string(const std::string&)> sign;
        std::optional<Token> token;
        SysClock::duration clockShift;
        bool returned;
    } cases[] = {
        {"valid", good, [](const std::string& b) { return Sign("service", b); }, SignedInAs("u1"), {}, true},
        {"valid at the last instant of its window", good, [](const std::string& b) { return Sign("service", b); },
         SignedInAs("u1"), std::chrono::hours(24), true},
        {"expired", good, [](const std::string& b) { return Sign("service", b); }, SignedInAs("u1"),
         std::chrono::hours(24) + std::chrono::seconds(1), false},
        {"from the future (device clock behind)", good, [](const std::string& b) { return Sign("service", b); },
         SignedInAs("u1"), -std::chrono::hours(1) - std::chrono::minutes(1), false},
        {"another account", good, [](const std::string& b) { return Sign("service", b); }, SignedInAs("u2"), {}, false},
        {"signed out", good, [](const std::string& b) { return Sign("service", b); }, std::nullopt, {}, false},
        {"signed by another key", good, [](const std::string& b) { return Sign("forger", b); }, SignedInAs("u1"), {},
         false},
        {"no validate_until", Inventory("u1", "2026-03-01T11:00:00+00:00", ""),
         [](const std::string& b) { return Sign("service", b); }, SignedInAs("u1"), {}, false},
        {"token without readable claims", good, [](const std::string& b) { return Sign("service", b); },
         Token{"Bearer", 1, "opaque", "", ""}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FetchAndStore(c.body, c.sign(c.body));
        now = *OfflineStorage::ParseDate("2026-03-01T12:00:00+00:00") + c.clockShift;
        const auto got = storage().GetString("GetPlayerInventory", c.token);
        EXPECT_EQ(got.has_value(), c.returned);
        if (c.returned) {
            EXPECT_EQ(*got, c.body);
            EXPECT_EQ((*storage().Get("GetPlayerInventory", c.token))["level"], 3);
        }
    }
}

TEST_F(OfflineStorageTest, OneChangedByteOfTheStoredPayloadMakesItUnusable) {
    const std::string body = Inventory("u1", "2026-03-01T11:00:00+00:00", "2026-03-02T12:00:00+00:00");
    FetchAndStore(body, Sign("service", body));
    ASSERT_TRUE(storage().GetString("GetPlayerInventory", SignedInAs("u1")));
    auto& store = Storage::VexStore::SecretStore();
    nlohmann::json entry = nlohmann::json::parse(*store.GetString("cirrova_offline:GetPlayerInventory"));
    std::string payload = OfflineStorage::Base64Decode(entry["payload"].get<std::string>());
    payload[payload.find("\"level\":3") + 8] = '9';
    entry["payload"] = OfflineStorage::Base64Encode(payload);
    store.SetString("cirrova_offline:GetPlayerInventory", entry.dump());
    EXPECT_FALSE(storage().GetString("GetPlayerInventory", SignedInAs("u1")));
    // A damaged entry is an error of its own.
    store.SetString("cirrova_offline:GetPlayerInventory", R"({"payload":"%%%","signature":""})");
    EXPECT_THROW(storage().GetString("GetPlayerInventory", SignedInAs("u1")), std::invalid_argument);
}

TEST_F(OfflineStorageTest, TheSignatureOptionReadsItsHeadersInAnyLetterCase) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> headers;
        bool error;
        std::string signature;
    } cases[] = {
        {"error in capitals", {{"X-Cirrova-Signature", "c2ln"}, {"X-CIRROVA-SIGNATURE-ERROR", "TRUE"}}, true, ""},
        {"error false with a signature", {{"x-cirrova-signature-error", "false"}, {"x-cirrova-signature", "c2ln"}},
         false, "c2ln"},
        {"no signature header", {}, true, ""},
        {"empty signature", {{"X-Cirrova-Signature", ""}}, false, ""},
    };
    auto rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
    CirrovaTransport transport(rest, service.ApiBase());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DoubleAnswer answer = DoubleAnswer::Ok({{"user_id", "u1"}});
        answer.Headers = c.headers;
        service.Script("GET", "/api/v1/game/inventory", answer);
        auto option = std::make_shared<WithSignature>();
        auto task = transport.SendRequest({}, transport.BuildGetRequest("v1/game/inventory"), {option});
        ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
        const CirrovaResponse response = std::move(task).GetResult();
        EXPECT_EQ(option->IsError, c.error);
        EXPECT_EQ(option->Signature, c.signature);
        if (!c.error) {
            EXPECT_EQ(*option->Body, response.Body);
        }
    }
}

// The keyring named in the configuration is the one that verifies: the service's key accepts its
// signed copy, another key refuses it, and a keyring that cannot be read fails loudly.
TEST_F(OfflineStorageTest, TheConfiguredKeyringIsTheOneThatVerifies) {
    const auto keyringFile = [&](const std::string& name, const std::string& text) {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    Configurations::CirrovaServiceSettingModel settings;
    const std::string body = Inventory("u1", "2026-03-01T11:00:00+00:00", "2026-03-02T00:00:00+00:00");
    const std::string signature = OfflineStorage::Base64Decode(Sign("service", body));
    struct Case {
        const char* name;
        std::string keyring; // the file's armoured keys
        bool accepted;
    };
    const Case cases[] = {{"the service's key", gpg_->Export("service"), true},
                          {"another key", gpg_->Export("forger"), false}};
    for (const auto& c : cases) {
        settings.VerificationKeyring = keyringFile("keys.asc", c.keyring);
        OfflineStorage configured(Storage::VexStore::SecretStore(), CirrovaConfiguration::VerificationKeysFor(settings),
                                  [this] { return now; });
        configured.Set("GetPlayerInventory", body, std::vector<std::uint8_t>(signature.begin(), signature.end()));
        EXPECT_EQ(configured.GetString("GetPlayerInventory", SignedInAs("u1")).has_value(), c.accepted) << c.name;
    }
    settings.VerificationKeyring = (folder.Path() / "missing.asc").string();
    EXPECT_THROW((void)CirrovaConfiguration::VerificationKeysFor(settings), std::exception);
    settings.VerificationKeyring = keyringFile("garbage.asc", "not a key");
    EXPECT_THROW((void)CirrovaConfiguration::VerificationKeysFor(settings), std::exception);
}

// The player's items: the signed answer is stored; with the service gone the stored copy answers
// for the account it belongs to.
TEST_F(OfflineStorageTest, ThePlayersItemsComeFromTheStoredCopyWhenTheServiceIsGone) {
    const std::string body = nlohmann::ordered_json{
        {"code", "OK"}, {"message", ""},
        {"data", {{"uid", "g"}, {"items", {{"5", {{"item_id", 5}, {"count", 1}}}}}, {"user_id", "u1"},
                  {"respond_at", "2026-03-01T11:00:00+00:00"}, {"validate_until", "2026-03-02T00:00:00+00:00"}}}}.dump();
    DoubleAnswer answer = DoubleAnswer::Raw(200, body, "application/json");
    answer.Headers = {{"X-Cirrova-Signature", Sign("service", body)}};
    service.Script("GET", "/api/v1/game/garden/", answer);

    auto rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
    RestCirrovaClient client(rest, service.ApiBase(), "");
    auto credentials = std::make_shared<CirrovaCredentialManager>(Storage::VexStore::SecretStore(), service.ApiBase(),
                                                                  std::vector<std::string>{});
    credentials->UpdateCredential(SignedInAs("u1"));
    client.AttachCredentials(credentials);
    client.SetOfflineStorage(std::make_shared<OfflineStorage>(storage()));

    const auto fetch = [&] {
        auto task = client.FetchUserItems({});
        EXPECT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
        return std::move(task).GetResult();
    };
    EXPECT_EQ(fetch(), std::vector<std::uint32_t>{5});
    service.Stop();
    EXPECT_EQ(fetch(), std::vector<std::uint32_t>{5}) << "the stored copy did not answer";
    // Another account's sign-in gets nothing from it.
    credentials->UpdateCredential(SignedInAs("u2"));
    client.AttachCredentials(credentials);
    EXPECT_THROW((void)fetch(), std::exception);
}

} // namespace
