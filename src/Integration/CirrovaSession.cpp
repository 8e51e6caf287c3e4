// Integration::CirrovaSession: the credential store and the session refresh.
#include "src/Integration/CirrovaSession.h"

#include "src/Integration/CirrovaTransport.h"

#include "engine/core/Log.h"
#include "src/Util/LogRedaction.h"
#include "engine/tasks/FrameAwaitables.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <stdexcept>

namespace Integration {

namespace {

using SysClock = std::chrono::system_clock;

// The default time_point::min(), the guard's value before any expiry is known, gets a fixed text
// instead of going through the formatter. Other times are floored to whole seconds and labelled Z,
// since system_clock counts in UTC.
std::string Iso(SysClock::time_point time) {
    if (time == SysClock::time_point::min()) return "0001-01-01T00:00:00Z";
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", std::chrono::floor<std::chrono::seconds>(time));
}

// Accepts both the URL-safe and the standard alphabet, with or without padding; decoding stops at
// the first '='. An empty text gives an empty result, any other foreign character throws.
std::string Base64UrlDecode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '-' || c == '+') return 62;
        if (c == '_' || c == '/') return 63;
        return -1;
    };
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        const int v = value(c);
        if (v < 0) throw std::runtime_error("The access token is not a JWT.");
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        // At most 12 bits are pending here, so older bits shifted off the top of buffer no longer
        // matter. "eyI" gives 18 bits: two bytes, '{' and '"', and the last two bits are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

std::string HostOf(std::string_view address) {
    const auto scheme = address.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = address.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // A bracketed IPv6 host contains colons itself, so it is cut at the bracket before the port
    // rule below: "[::1]:80" gives "[::1]". With no closing bracket, npos + 1 wraps to 0 and the
    // host is empty.
    if (!rest.empty() && rest.front() == '[') return std::string(rest.substr(0, rest.find(']') + 1));
    return std::string(rest.substr(0, rest.find(':')));
}

// Changes ASCII letters alone, so the comparison of hosts does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

SysClock::time_point Token::GetExpiration() const {
    const auto first = AccessToken.find('.');
    const auto second = first == std::string::npos ? std::string::npos : AccessToken.find('.', first + 1);
    // Exactly two dots are required; the claims are the text between them.
    if (second == std::string::npos || AccessToken.find('.', second + 1) != std::string::npos)
        throw std::runtime_error("The access token is not a JWT.");
    const std::string payload = Base64UrlDecode(std::string_view(AccessToken).substr(first + 1, second - first - 1));
    // With exceptions off, malformed JSON comes back as a discarded value, which the is_object
    // check turns into the same error as a non-object.
    const nlohmann::json claims = nlohmann::json::parse(payload, nullptr, false);
    if (!claims.is_object()) throw std::runtime_error("The access token's claims are not readable.");
    const auto exp = claims.find("exp");
    if (exp == claims.end() || !exp->is_number()) throw std::runtime_error("The access token has no \"exp\" claim.");
    const double seconds = exp->get<double>();
    // Written as a negated range so that NaN is refused too, and checked before the cast to an
    // integer, which drops any fraction of a second.
    if (!(seconds > 0 && seconds < 253402300800.0)) throw std::runtime_error("The access token's \"exp\" is out of range.");
    return SysClock::time_point(std::chrono::seconds(static_cast<std::int64_t>(seconds)));
}

void to_json(nlohmann::json& json, const Token& value) {
    json = nlohmann::json::object();
    json["token_type"] = value.TokenType;
    // An unknown lifetime is written as null, which TokenFromJson reads back as no value.
    json["expires_in"] = value.ExpiresIn ? nlohmann::json(*value.ExpiresIn) : nlohmann::json(nullptr);
    json["access_token"] = value.AccessToken;
    json["scope"] = value.Scope;
    json["refresh_token"] = value.RefreshToken;
}

// Lenient by design of its checks: a field that is missing or of another type keeps its default,
// so the result may have empty strings. A fractional "expires_in" counts as absent.
Token TokenFromJson(const nlohmann::json& json) {
    Token token;
    auto text = [&](const char* name, std::string& into) {
        if (const auto found = json.find(name); found != json.end() && found->is_string()) into = found->get<std::string>();
    };
    text("token_type", token.TokenType);
    text("access_token", token.AccessToken);
    text("scope", token.Scope);
    text("refresh_token", token.RefreshToken);
    if (const auto found = json.find("expires_in"); found != json.end() && found->is_number_integer())
        token.ExpiresIn = found->get<std::int64_t>();
    return token;
}

// Keeps a pointer to the store, which must outlive this object. The key is worked out from the
// member apiEndpoint_, as the parameter has been moved from by then; this relies on apiEndpoint_
// being declared before storeKey_.
CirrovaCredentialManager::CirrovaCredentialManager(const Corvik::Storage::KVStoreService& store, std::string apiEndpoint,
                                                   std::vector<std::string> releaseHosts)
    : store_(&store), apiEndpoint_(std::move(apiEndpoint)),
      storeKey_(IsNormalCredential(apiEndpoint_, releaseHosts) ? CredentialStoreKey : StagingCredentialStoreKey) {}

// Compares whole hosts, so a subdomain of a release host does not match. An address without a
// readable host returns false and thereby selects the staging key.
bool CirrovaCredentialManager::IsNormalCredential(std::string_view address, const std::vector<std::string>& releaseHosts) {
    const std::string host = Lower(HostOf(address));
    if (host.empty()) return false;
    for (const auto& release : releaseHosts)
        if (Lower(release) == host) return true;
    return false;
}

void CirrovaCredentialManager::UpdateCredential(const Token& token) const {
    // Written before the older entry is deleted: if this throws, the older entry is still there
    // for GetCredential to fall back on.
    store_->SetString(storeKey_, nlohmann::json(token).dump());
    try {
        store_->Delete(OldCredentialStoreKey);
    } catch (const std::exception& e) {
        Engine::Log::Warning("[Cirrova] Failed to delete the older credential: {}", Util::LogRedaction::Redact(e.what()));
    }
}

// The older key is consulted when the current one has no entry, not when its text is damaged; a
// parse error goes to the caller.
Token CirrovaCredentialManager::GetCredential() const {
    auto text = store_->GetString(storeKey_);
    if (!text) text = store_->GetString(OldCredentialStoreKey);
    if (!text) throw NullReferenceException("Token not found in secret store.");
    return TokenFromJson(nlohmann::json::parse(*text));
}

void CirrovaCredentialManager::RemoveCredential() const {
    for (const char* key : {storeKey_.c_str(), OldCredentialStoreKey}) {
        // Caught per key, so a failure on the first does not stop the removal of the second.
        try {
            store_->Delete(key);
        } catch (const std::exception& e) {
            Engine::Log::Warning("[Cirrova] Failed to delete a credential: {}", Util::LogRedaction::Redact(e.what()));
        }
    }
}

CirrovaSession::CirrovaSession(Seams seams) : seams_(std::move(seams)) {}

CirrovaSession::~CirrovaSession() { Dispose(); }

SysClock::time_point CirrovaSession::Now() const { return seams_.Now ? seams_.Now() : SysClock::now(); }

SysClock::time_point CirrovaSession::GuardTime() const {
    std::lock_guard lock(mutex_);
    return guard_;
}

// Takes mutex_ itself, so it must be called without the lock held.
void CirrovaSession::NoteTokenApplied() {
    std::lock_guard lock(mutex_);
    appliedAt_ = Now();
}

Engine::Task<RefreshSessionResult> CirrovaSession::RefreshSession() {
    if (!seams_.IsLogin || !seams_.IsLogin()) {
        Engine::Log::Info("[Cirrova] no login, skipped");
        co_return RefreshSessionResult::Skipped(Now() + Retry);
    }
    const auto guard = GuardTime();
    // A guard set by an earlier pass ends this one before the secret store is read. The default
    // guard lies in the past and lets the first pass through.
    if (guard > Now()) {
        Engine::Log::Info("[Cirrova] no need to refresh, skipped, next refresh session task will run at {}", Iso(guard));
        co_return RefreshSessionResult::Skipped(guard);
    }
    const std::optional<Token> token = seams_.StoredToken ? seams_.StoredToken() : std::nullopt;
    if (!token) {
        Engine::Log::Info("[Cirrova] no session, skipped");
        co_return RefreshSessionResult::Skipped(Now() + Retry);
    }
    std::optional<SysClock::time_point> expiration;
    try {
        expiration = token->GetExpiration();
    } catch (const std::exception& e) {
        Engine::Log::Error("[Cirrova] Failed to read the session's expiration: {}", Util::LogRedaction::Redact(e.what()));
        // appliedAt_ is known once a token was applied during this object's life. Applied at 12:00
        // with 3600 seconds, the token counts as expiring at 13:00; without that time or a
        // positive lifetime, expiration stays empty.
        std::lock_guard lock(mutex_);
        if (token->ExpiresIn && *token->ExpiresIn > 0 && appliedAt_)
            expiration = *appliedAt_ + std::chrono::seconds(*token->ExpiresIn);
    }
    bool unknownExpiry = false;
    if (expiration) {
        // For an expiry at 12:00 the guard is 11:30. A pass at 11:20 skips and names 11:30 as the
        // next time; at 11:30 the comparison below no longer holds and the refresh goes ahead.
        const auto newGuard = *expiration - RefreshAhead;
        {
            std::lock_guard lock(mutex_);
            guard_ = newGuard;
        }
        if (*expiration > Now() + RefreshAhead) {
            Engine::Log::Info("[Cirrova] no need to refresh, skipped, expiration: {}", Iso(*expiration));
            co_return RefreshSessionResult::Skipped(newGuard);
        }
    } else {
        // No expiry known: one refresh, then a long look instead of one every few seconds.
        unknownExpiry = true;
        std::lock_guard lock(mutex_);
        // After a refresh at 12:00, passes before 12:10 skip until 12:10. The time is recorded
        // after a successful refresh, so a failed one does not start this wait.
        if (unknownExpiryRefreshAt_ && Now() < *unknownExpiryRefreshAt_ + UnknownExpiryWait)
            co_return RefreshSessionResult::Skipped(*unknownExpiryRefreshAt_ + UnknownExpiryWait);
    }
    if (!seams_.OidcEnabled || !seams_.OidcEnabled()) {
        Engine::Log::Info("[Cirrova] no client, skipped");
        co_return RefreshSessionResult::Skipped(Now() + Retry);
    }
    // A refresh token made up of nothing but whitespace is treated like an empty one.
    bool blank = true;
    for (char c : token->RefreshToken)
        if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
    if (blank) {
        Engine::Log::Info("[Cirrova] no refresh token, skipped");
        co_return RefreshSessionResult::Skipped(Now() + Retry);
    }
    // No lock is held across this suspension. The Refresh function must be set whenever
    // OidcEnabled returns true. If it throws, nothing below runs and the daemon tries again after
    // FailureRetry.
    const Token refreshed = co_await seams_.Refresh(token->RefreshToken);
    if (seams_.Apply) seams_.Apply(refreshed);
    NoteTokenApplied();
    if (unknownExpiry) {
        std::lock_guard lock(mutex_);
        unknownExpiryRefreshAt_ = Now();
        co_return RefreshSessionResult::Succeed(Now() + UnknownExpiryWait);
    }
    // The new token's expiry is not read here. The pass five seconds later reads the stored token
    // and moves the guard forward.
    co_return RefreshSessionResult::Succeed(Now() + Retry);
}

// Cancels the source of the current wait under the lock, because the daemon replaces that source
// there before each wait.
void CirrovaSession::EmitRefreshSession() {
    std::lock_guard lock(mutex_);
    loopWait_.Cancel();
}

void CirrovaSession::Dispose() {
    // The exchange lets the first call through, so an explicit Dispose followed by the destructor
    // cancels once.
    if (disposed_.exchange(true)) return;
    exit_.Cancel();
}

Engine::Task<> CirrovaSession::StartSessionDaemon() {
    while (true) {
        std::chrono::milliseconds wait{0};
        try {
            const RefreshSessionResult result = co_await RefreshSession();
            // The pass returns a point in time; it may already have passed by now, which gives a
            // negative wait that is raised to zero below.
            wait = std::chrono::duration_cast<std::chrono::milliseconds>(result.RefreshSessionTime - Now());
        } catch (const std::exception& e) {
            Engine::Log::Error("[Cirrova] Session refresh failed: {}", Util::LogRedaction::Redact(e.what()));
            wait = FailureRetry;
        }
        if (wait.count() < 0) wait = std::chrono::milliseconds(0);
        // A wait never exceeds what a frame-loop delay counts.
        wait = std::min(wait, std::chrono::milliseconds(std::numeric_limits<int>::max()));
        Engine::Log::Info("[Cirrova] next refresh session task will run at {}", Iso(Now() + wait));
        Engine::CancellationToken linked;
        // Declared outside the locked block so that the linked source lives until the wait is
        // over.
        Engine::CancellationTokenSource link;
        {
            std::lock_guard lock(mutex_);
            // A cancelled source stays cancelled, so each wait needs a fresh one; otherwise a
            // single wake-up would end all later waits at once. Linking it with exit_ lets either
            // a wake-up or Dispose end the wait.
            loopWait_ = Engine::CancellationTokenSource();
            link = Engine::CancellationTokenSource::CreateLinkedTokenSource(loopWait_.Token(), exit_.Token());
            linked = link.Token();
        }
        try {
            if (seams_.WaitFor)
                co_await seams_.WaitFor(wait, linked);
            else
                co_await Engine::Delay(static_cast<int>(wait.count()), linked);
        } catch (const Engine::OperationCanceledException&) {
            // Reached for a wake-up and for Dispose alike; the check of exit_ after the wait tells
            // them apart.
            Engine::Log::Info("[Cirrova] skip delay");
        } catch (const std::exception& e) {
            Engine::Log::Error("[Cirrova] Session wait failed: {}", Util::LogRedaction::Redact(e.what()));
        }
        if (exit_.IsCancellationRequested()) {
            Engine::Log::Info("[Cirrova] session daemon worker exit requested, exiting");
            co_return;
        }
    }
}

} // namespace Integration
