// PGP::PGPUtils: the game's built-in public keys and the checks made against them: verification
// of detached signatures and the expiry check of the start-up chain; and signing, encrypting and
// decrypting with secret keys the caller supplies.
//
// The keys are the project's own: content "PGP/OstruneKey.asc" (the main key: an Ed25519
// certification and signing key with a Curve25519 encryption subkey) and "PGP/OstruneAudioKey.asc"
// (a second key whose user ID the main key has certified). Only the public blocks are shipped.
#pragma once

#include "src/PGP/PgpKey.h"
#include "src/PGP/PgpSecretKeyRingBundle.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

    // PgpSigning::Sign.
    static std::vector<std::uint8_t> Sign(std::span<const std::uint8_t> data,
                                          const PgpSecretKeyRingBundle& secretKeys, std::string_view keyId,
                                          std::string_view passphrase = {});
    // PgpEncrypt::EncryptAndSign with the sender's own public keys added to the recipients (those
    // whose key ID no recipient ring holds yet), so that the sender can decrypt the message too.
    static std::vector<std::uint8_t>
    EncryptWithMyselfRecipientAndSign(std::string_view fileName, std::span<const std::uint8_t> data,
                                      const PgpSecretKeyRingBundle& secretKeys, std::string_view keyId,
                                      const PgpPublicKeyRingBundle& recipientKeys,
                                      std::string_view passphrase = {});
    // PgpEncrypt::DecryptAndVerify.
    static std::vector<std::uint8_t> DecryptAndVerify(std::span<const std::uint8_t> message,
                                                      const PgpSecretKeyRingBundle& receiverKeys,
                                                      const PgpPublicKeyRingBundle& senderKeys,
                                                      const PgpPublicKeyRingBundle* parentKeys,
                                                      std::string_view passphrase = {});
};

} // namespace PGP
