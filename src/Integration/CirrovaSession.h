// Integration::CirrovaSession: the sign-in token kept in the secret store, and the session
// refresh: its decision, run from 30 minutes before the access token expires, and the daemon loop
// that runs it, waits until the next one is due and can be woken early.
#pragma once

#include "src/Corvik/Storage/KVStoreService.h"

#include <limits>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Integration {

// The OAuth token of a sign-in, stored as its JSON text ("token_type", "expires_in",
// "access_token", "scope", "refresh_token").
struct Token {
    std::string TokenType;
    std::optional<std::int64_t> ExpiresIn; // seconds, from the token answer
    std::string AccessToken;
    std::string Scope;
    std::string RefreshToken;

    // The access token's "exp" claim (a three-part JWT); throws std::runtime_error otherwise.
    std::chrono::system_clock::time_point GetExpiration() const;
};
void to_json(nlohmann::json& json, const Token& value);
Token TokenFromJson(const nlohmann::json& json);

// Keeps the token in the secret store under the key of the API host: the release key for the
// release hosts, the staging key for any other; the older key is read as a fall-back and deleted
// on every write and removal.
class CirrovaCredentialManager {
public:
    static constexpr const char* CredentialStoreKey = "Cirrova.Credential.Cirrova";
    static constexpr const char* StagingCredentialStoreKey = "Cirrova.Credential.CirrovaStaging";
    static constexpr const char* OldCredentialStoreKey = "Cirrova.Credential";

    CirrovaCredentialManager(const Corvik::Storage::KVStoreService& store, std::string apiEndpoint,
                             std::vector<std::string> releaseHosts);

    // The host of an absolute address equals one of the release hosts (letter case ignored).
    static bool IsNormalCredential(std::string_view address, const std::vector<std::string>& releaseHosts);
    const std::string& StoreKey() const { return storeKey_; }

    // Write failures propagate; the older key's delete failure is logged.
    void UpdateCredential(const Token& token) const;
    // Throws NullReferenceException "Token not found in secret store." when neither key holds one.
    Token GetCredential() const;
    void RemoveCredential() const;

private:
    const Corvik::Storage::KVStoreService* store_;
    std::string apiEndpoint_;
    std::string storeKey_;
};

enum class RefreshSessionState { Skipped = 0, Succeed = 1, Failed = 2 };

struct RefreshSessionResult {
    RefreshSessionState State = RefreshSessionState::Skipped;
    std::chrono::system_clock::time_point RefreshSessionTime;
    static RefreshSessionResult Succeed(std::chrono::system_clock::time_point time) { return {RefreshSessionState::Succeed, time}; }
    static RefreshSessionResult Failed(std::chrono::system_clock::time_point time) { return {RefreshSessionState::Failed, time}; }
    static RefreshSessionResult Skipped(std::chrono::system_clock::time_point time) { return {RefreshSessionState::Skipped, time}; }
};

// The refresh decision and the daemon; everything it needs from the client comes in as functions.
class CirrovaSession {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Wait = std::function<Engine::Task<>(std::chrono::milliseconds, Engine::CancellationToken)>;
    struct Seams {
        std::function<bool()> IsLogin;
        // The stored token; none when there is none or it cannot be read.
        std::function<std::optional<Token>()> StoredToken;
        std::function<bool()> OidcEnabled;
        // The refresh-token request of the sign-in provider.
        std::function<Engine::Task<Token>(std::string refreshToken)> Refresh;
        // Stores the new token and rebuilds the authorisation.
        std::function<void(const Token&)> Apply;
        Clock Now;          // the system clock when empty
        Wait WaitFor;       // the frame loop's delay when empty
    };

    static constexpr std::chrono::minutes RefreshAhead{30};
    static constexpr std::chrono::seconds Retry{5};
    static constexpr std::chrono::seconds FailureRetry{10};
    static constexpr std::chrono::minutes UnknownExpiryWait{10};

    explicit CirrovaSession(Seams seams);
    ~CirrovaSession();

    // The decision: skip while signed out, before the guard time or far from the expiry; else
    // refresh. A refresh failure propagates. A token whose "exp" cannot be read expires
    // "expires_in" after it was applied here; without that either, it is refreshed once and the
    // next look comes 10 minutes later.
    Engine::Task<RefreshSessionResult> RefreshSession();
    // The loop: runs a pass, waits until the next is due (10 s after a failure), repeats until
    // Dispose. Started once; it is the caller's to keep.
    Engine::Task<> StartSessionDaemon();
    // Ends the current wait at once.
    void EmitRefreshSession();
    // Ends the daemon at its next wait. Idempotent.
    void Dispose();
    // A token was just obtained (sign-in or refresh): its "expires_in" counts from now.
    void NoteTokenApplied();

    std::chrono::system_clock::time_point GuardTime() const;

private:
    std::chrono::system_clock::time_point Now() const;
    Seams seams_;
    mutable std::mutex mutex_;
    std::chrono::system_clock::time_point guard_ = std::chrono::system_clock::time_point::min();
    std::optional<std::chrono::system_clock::time_point> appliedAt_;
    std::optional<std::chrono::system_clock::time_point> unknownExpiryRefreshAt_;
    Engine::CancellationTokenSource exit_;
    Engine::CancellationTokenSource loopWait_;
    std::atomic<bool> disposed_{false};
};

} // namespace Integration
