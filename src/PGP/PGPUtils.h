// PGP::PGPUtils: the game's built-in public keys and the checks made against them: verification
// of detached signatures and the expiry check of the start-up chain.
//
// The keys are the project's own: content "PGP/OstruneKey.asc" (the main key: an Ed25519
// certification and signing key with a Curve25519 encryption subkey) and "PGP/OstruneAudioKey.asc"
// (a second key whose user ID the main key has certified). Only the public blocks are shipped.
#pragma once

#include "src/PGP/PgpKey.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <span>

namespace PGP {

struct PGPUtils {
    // The built-in collections, each read on first use, once per process (thread-safe). A key
    // text that does not parse throws PgpException at that use and at every later one.
    static const KeyRing& OstruneKey();
    static const KeyRing& OstruneAudioKey();

    // True when any primary key or subkey of the main key is expired.
    static bool IsOstruneKeyExpired();
    // The earliest instant (seconds since 1970 UTC) at which a key of the main key expires, or
    // none when none of them ever does; the start-up chain reports it with the expiry notice.
    static std::optional<std::int64_t> OstruneKeyExpiresAt();
    static bool IsPublicKeyExpired(const PgpPublicKey& key);

    // A detached signature over data by the main key; false (with the reason printed) otherwise.
    static bool VerifySignature(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature);
    // The same with the signature read from a stream to its end (a stream that fails to read is
    // false, with the reason printed).
    static bool VerifySignature(std::span<const std::uint8_t> data, std::istream& signature);
    // A detached signature by a signing key that the main key has certified. With a key stream,
    // a stream without a public key throws PgpException.
    static bool VerifySignatureWithCertifiedPublicKey(std::span<const std::uint8_t> data,
                                                      std::span<const std::uint8_t> signature,
                                                      const PgpPublicKeyRingBundle& signingKeys);
    static bool VerifySignatureWithCertifiedPublicKey(std::span<const std::uint8_t> data,
                                                      std::span<const std::uint8_t> signature,
                                                      std::istream& signingKey);
};

} // namespace PGP
