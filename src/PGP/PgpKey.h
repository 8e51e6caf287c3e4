// PGP::PgpKey: reading public keys, the expiry rule and trust through a parent key's certification.
#pragma once

#include "src/PGP/PgpPublicKeyRingBundle.h"
#include "src/PGP/PgpSecretKeyRingBundle.h"

#include <chrono>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace PGP {

using KeyRing = std::shared_ptr<const PgpPublicKeyRingBundle>;

struct PgpKey {
    // Armoured or binary key text; throws PgpException when it holds no public key.
    static KeyRing GetPublicKeyFromString(std::string_view text);
    static KeyRing GetPublicKeyFromStream(std::istream& stream);
    static KeyRing GetPublicKeyFromBytes(std::span<const std::uint8_t> bytes);

    // Expired when the key has a validity period and creation + validity lies strictly before
    // the current time (UTC); a validity of 0 never expires.
    static bool IsPublicKeyExpired(const PgpPublicKey& key);
    // The rule itself at a given instant (seconds since 1970 UTC).
    static bool IsExpired(std::int64_t creation, std::int64_t validSeconds, std::int64_t now);
    // True when any primary key or subkey of the collection is expired.
    static bool IsAnyKeyExpired(const PgpPublicKeyRingBundle& keys);
    // The instant the key expires (seconds since 1970 UTC), or none when it never does.
    static std::optional<std::int64_t> ExpiresAt(const PgpPublicKey& key);

    // Whether a parent key certified the signer's one user ID: true when a certification by a
    // key of parentKeys verifies, false when none does. Throws PgpCredentialException "signing
    // public key expired" or "parent key expired", and InvalidDataException for a signer key
    // without exactly one user ID. A subkey is judged by its primary key's user ID and
    // certifications (its own expiry counts).
    // Secret key collections, armour detected; throw PgpException when the input holds none.
    static SecretKeyRing GetPrivateKeyFromString(std::string_view text);
    static SecretKeyRing GetPrivateKeyFromString(std::istream& stream);
    static SecretKeyRing GetPrivateKeyFromBytes(std::span<const std::uint8_t> bytes);
    // With a blank key ID: the first signing key in ring and key order. Otherwise the ID read as
    // hexadecimal (else decimal): the key with that ID, else the first whose 16-digit upper-case ID
    // ends with the trimmed, upper-cased text (so short IDs work). Throws ArgumentException "no
    // signing secret key found in key ring bundle", "invalid keyId '<text>'" or "secret key with
    // id '<text>' not found".
    static const PgpSecretKey& FindSecretKey(const PgpSecretKeyRingBundle& keys, std::string_view keyId);

    static bool VerifyPublicKeyTrustStatue(const PgpPublicKey& key, const PgpPublicKeyRingBundle& parentKeys);
};

} // namespace PGP
