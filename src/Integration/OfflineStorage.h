// Integration::OfflineStorage: signed server answers kept in the secret store, handed back only
// while their signature verifies against our keyring, their own time window is open and they
// belong to the account signed in now.
#pragma once

#include "src/Corvik/Storage/KVStoreService.h"
#include "src/Integration/CirrovaSession.h"
#include "src/PGP/PgpKey.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Integration {

class OfflineStorage {
public:
    static constexpr const char* Prefix = "cirrova_offline:";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // keys: the public keys that may have signed an answer; now: the system clock when empty.
    OfflineStorage(const Corvik::Storage::KVStoreService& store, PGP::KeyRing keys, Clock now = {});

    // Stores {"payload", "signature"} (standard Base64 each) under Prefix + key; store failures
    // propagate.
    void Set(const std::string& key, const std::string& payload, const std::vector<std::uint8_t>& signature) const;
    // The payload text, or none: signed out, no entry, a signature that does not verify, an
    // unreadable payload, a missing "user_id", "respond_at" or "validate_until", an answer from
    // the future or past its window, or one for another account (the token's "sub"). A damaged
    // entry (not JSON, bad Base64) throws.
    std::optional<std::string> GetString(const std::string& key, const std::optional<Token>& token) const;
    // The envelope's "data" of the payload, or none.
    std::optional<nlohmann::json> Get(const std::string& key, const std::optional<Token>& token) const;
    void Delete(const std::string& key) const;

    static std::string Base64Encode(std::string_view bytes);
    // Throws std::invalid_argument for text that is not standard Base64.
    static std::string Base64Decode(std::string_view text);
    // ISO 8601 date-time with an offset or "Z" (fractions allowed) as an instant; none otherwise.
    static std::optional<std::chrono::system_clock::time_point> ParseDate(std::string_view text);

private:
    const Corvik::Storage::KVStoreService* store_;
    PGP::KeyRing keys_;
    Clock now_;
};

} // namespace Integration
