// The session refresh on an injected clock: the decision of each pass, the token without a
// readable expiry, the daemon's waits, wake-up and clean exit; and the credential store in the
// secret store (its keys, the older key's fall-back, the file's mode).
#include "src/Integration/CirrovaSession.h"
#include "src/Integration/CirrovaTransport.h"

#include "src/Storage/VexStore.h"

#include "tests/engine/content/FramePump.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

using namespace Integration;
using namespace std::chrono_literals;
using SysClock = std::chrono::system_clock;

std::string Base64Url(const std::string& bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += alphabet[(buffer >> bits) & 63];
        }
    }
    if (bits > 0) out += alphabet[(buffer << (6 - bits)) & 63];
    return out;
}

std::string Jwt(SysClock::time_point exp) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(exp.time_since_epoch()).count();
    return Base64Url(R"({"alg":"none"})") + "." + Base64Url(R"({"sub":"u1","exp":)" + std::to_string(seconds) + "}") + ".sig";
}

template <typename T> T Complete(Engine::Testing::FramePump& pump, Engine::Task<T> task) {
    EXPECT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    return std::move(task).GetResult();
}

// A client's view for the session: a clock that tests move, a stored token, a refresh that
// counts its calls.
struct Fixture {
    SysClock::time_point now = SysClock::time_point(std::chrono::seconds(1'800'000'000));
    bool login = true;
    bool oidc = true;
    std::optional<Token> stored;
    int refreshes = 0;
    bool refreshFails = false;
    std::optional<Token> next;
    CirrovaSession::Seams Seams() {
        CirrovaSession::Seams seams;
        seams.IsLogin = [this] { return login; };
        seams.StoredToken = [this] { return stored; };
        seams.OidcEnabled = [this] { return oidc; };
        seams.Refresh = [this](std::string) -> Engine::Task<Token> {
            ++refreshes;
            if (refreshFails) throw std::runtime_error("no connection");
            co_return next ? *next : Token{"Bearer", 3600, Jwt(now + 2h), "", "r2"};
        };
        seams.Apply = [this](const Token& token) { stored = token; };
        seams.Now = [this] { return now; };
        return seams;
    }
};

TEST(SessionRefreshTest, EachPassDecidesByTheTokenAndTheGuard) {
    const auto base = SysClock::time_point(std::chrono::seconds(1'800'000'000));
    struct Case {
        const char* name;
        std::function<void(Fixture&)> arrange;
        RefreshSessionState state;
        SysClock::duration next; // after base
        int refreshes;
    } cases[] = {
        {"expires in 2 hours: wait until 30 minutes before",
         [&](Fixture& f) { f.stored = Token{"Bearer", 7200, Jwt(base + 2h), "", "r"}; }, RefreshSessionState::Skipped,
         90min, 0},
        {"expires in 20 minutes: refresh now, look again in 5 s",
         [&](Fixture& f) { f.stored = Token{"Bearer", 1200, Jwt(base + 20min), "", "r"}; },
         RefreshSessionState::Succeed, 5s, 1},
        {"signed out", [&](Fixture& f) { f.login = false; }, RefreshSessionState::Skipped, 5s, 0},
        {"no stored token", [&](Fixture& f) { f.stored.reset(); }, RefreshSessionState::Skipped, 5s, 0},
        {"provider not ready",
         [&](Fixture& f) {
             f.stored = Token{"Bearer", 1200, Jwt(base + 20min), "", "r"};
             f.oidc = false;
         },
         RefreshSessionState::Skipped, 5s, 0},
        {"blank refresh token", [&](Fixture& f) { f.stored = Token{"Bearer", 1200, Jwt(base + 20min), "", "  "}; },
         RefreshSessionState::Skipped, 5s, 0},
        {"no exp and no expires_in: one refresh, then 10 minutes",
         [&](Fixture& f) {
             f.stored = Token{"Bearer", std::nullopt, "opaque", "", "r"};
             f.next = Token{"Bearer", std::nullopt, "opaque-2", "", "r"};
         },
         RefreshSessionState::Succeed, 10min, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::FramePump pump;
        Fixture f;
        c.arrange(f);
        CirrovaSession session(f.Seams());
        const RefreshSessionResult result = Complete(pump, session.RefreshSession());
        EXPECT_EQ(result.State, c.state);
        EXPECT_EQ(result.RefreshSessionTime - base, c.next);
        EXPECT_EQ(f.refreshes, c.refreshes);
    }
}

TEST(SessionRefreshTest, GuardAndExpiresInKeepAnOpaqueTokenFromRefreshingEveryFewSeconds) {
    Engine::Testing::FramePump pump;
    Fixture f;
    f.stored = Token{"Bearer", 7200, Jwt(f.now + 2h), "", "r"};
    CirrovaSession session(f.Seams());
    Complete(pump, session.RefreshSession());
    // Woken again before the guard: the same time again, no refresh.
    f.now += 10min;
    const auto again = Complete(pump, session.RefreshSession());
    EXPECT_EQ(again.State, RefreshSessionState::Skipped);
    EXPECT_EQ(again.RefreshSessionTime, session.GuardTime());
    EXPECT_EQ(f.refreshes, 0);

    // An opaque token with "expires_in", applied now, lasts that long.
    Fixture opaque;
    opaque.stored = Token{"Bearer", 3600, "opaque", "", "r"};
    CirrovaSession second(opaque.Seams());
    second.NoteTokenApplied();
    const auto first = Complete(pump, second.RefreshSession());
    EXPECT_EQ(first.State, RefreshSessionState::Skipped);
    EXPECT_EQ(first.RefreshSessionTime, opaque.now + 30min);

    // Neither readable: refreshed once; passes within 10 minutes do not refresh again.
    Fixture unknown;
    unknown.stored = Token{"Bearer", std::nullopt, "opaque", "", "r"};
    unknown.next = unknown.stored;
    CirrovaSession third(unknown.Seams());
    Complete(pump, third.RefreshSession());
    for (int i = 0; i < 3; ++i) {
        unknown.now += 5s;
        EXPECT_EQ(Complete(pump, third.RefreshSession()).State, RefreshSessionState::Skipped);
    }
    EXPECT_EQ(unknown.refreshes, 1);
    unknown.now += 10min;
    Complete(pump, third.RefreshSession());
    EXPECT_EQ(unknown.refreshes, 2);

    // A failing refresh raises to the caller.
    Fixture failing;
    failing.stored = Token{"Bearer", 600, Jwt(failing.now + 10min), "", "r"};
    failing.refreshFails = true;
    CirrovaSession fourth(failing.Seams());
    auto task = fourth.RefreshSession();
    EXPECT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_THROW(std::move(task).GetResult(), std::runtime_error);
}

TEST(SessionDaemonTest, WaitsAsDecidedRetriesFailuresAndExitsCleanly) {
    Engine::Testing::FramePump pump;
    Fixture f;
    f.stored = Token{"Bearer", 7200, Jwt(f.now + 2h), "", "r"};
    std::vector<std::chrono::milliseconds> waits;
    CirrovaSession* self = nullptr;
    auto seams = f.Seams();
    seams.WaitFor = [&](std::chrono::milliseconds wait, Engine::CancellationToken token) -> Engine::Task<> {
        waits.push_back(wait);
        if (waits.size() == 1) {
            // The player comes back: the wait ends at once; the guard holds the same time.
            self->EmitRefreshSession();
        } else if (waits.size() == 2) {
            // The connection drops before the refresh is due.
            f.now = f.stored->GetExpiration() - 10min;
            f.refreshFails = true;
            co_return;
        } else {
            self->Dispose();
        }
        if (token.IsCancellationRequested()) throw Engine::OperationCanceledException();
    };
    CirrovaSession session(seams);
    self = &session;
    auto daemon = session.StartSessionDaemon();
    ASSERT_TRUE(pump.RunUntil([&] { return daemon.IsCompleted(); }));
    EXPECT_NO_THROW(std::move(daemon).GetResult());
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_EQ(waits[0], std::chrono::milliseconds(90min));
    EXPECT_EQ(waits[1], std::chrono::milliseconds(90min));
    EXPECT_EQ(waits[2], std::chrono::milliseconds(10s)) << "a failed refresh is tried again after 10 s";
    EXPECT_EQ(f.refreshes, 1);
}

class CredentialStoreTest : public testing::Test {
protected:
    void SetUp() override { Storage::VexStore::SetFoldersForTesting({folder.Path().string(), folder.Path().string()}); }
    void TearDown() override { Storage::VexStore::Dispose(); }
    TestSupport::TempFolder folder{"credentials"};
    const std::vector<std::string> release{"cn.cirrova.invalid", "global.cirrova.invalid"};
};

TEST_F(CredentialStoreTest, KeysOlderKeyFallBackAndRemoval) {
    auto& store = Storage::VexStore::SecretStore();
    struct Case {
        const char* api;
        const char* key;
    } cases[] = {
        {"https://global.cirrova.invalid/api/", CirrovaCredentialManager::CredentialStoreKey},
        {"https://CN.cirrova.invalid:443/api/", CirrovaCredentialManager::CredentialStoreKey},
        {"https://staging.cirrova.invalid/api/", CirrovaCredentialManager::StagingCredentialStoreKey},
        {"https://global.cirrova.invalid.evil.example/api/", CirrovaCredentialManager::StagingCredentialStoreKey},
    };
    for (const auto& c : cases) EXPECT_EQ(CirrovaCredentialManager(store, c.api, release).StoreKey(), c.key) << c.api;

    const CirrovaCredentialManager manager(store, "https://global.cirrova.invalid/api/", release);
    // An earlier version's token is found under the older key ...
    store.SetString(CirrovaCredentialManager::OldCredentialStoreKey,
                    R"({"token_type":"Bearer","expires_in":60,"access_token":"old","scope":"s","refresh_token":"r"})");
    EXPECT_EQ(manager.GetCredential().AccessToken, "old");
    // ... and the first write moves it to the new key.
    manager.UpdateCredential(Token{"Bearer", 3600, "new", "openid", "r2"});
    EXPECT_FALSE(store.HasKey(CirrovaCredentialManager::OldCredentialStoreKey));
    EXPECT_EQ(*store.GetString(CirrovaCredentialManager::CredentialStoreKey),
              R"({"access_token":"new","expires_in":3600,"refresh_token":"r2","scope":"openid","token_type":"Bearer"})");
    EXPECT_EQ(manager.GetCredential().RefreshToken, "r2");
    EXPECT_FALSE(store.HasKey(CirrovaCredentialManager::StagingCredentialStoreKey));

    struct stat info {};
    ASSERT_EQ(::stat((folder.Path() / "secrets.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    manager.RemoveCredential();
    try {
        manager.GetCredential();
        ADD_FAILURE() << "a token after removal";
    } catch (const NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "Token not found in secret store.");
    }
}

TEST(TokenTest, ExpirationComesFromTheJwtExpClaim) {
    const auto exp = SysClock::time_point(std::chrono::seconds(1'900'000'000));
    EXPECT_EQ((Token{"Bearer", 1, Jwt(exp), "", ""}.GetExpiration()), exp);
    for (const char* bad : {"opaque", "a.b", "a.b.c.d", "e30.e30.x" /* {} without exp */, "a.!!.c"})
        EXPECT_THROW((Token{"Bearer", 1, bad, "", ""}.GetExpiration()), std::runtime_error) << bad;
}

} // namespace
