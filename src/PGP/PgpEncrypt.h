// PGP::PgpEncrypt: one signed and encrypted OpenPGP message for a set of recipients, and its
// decryption with the signature checked by the signing and parent keys.
#pragma once

#include "src/PGP/PgpKey.h"
#include "src/PGP/PgpSecretKeyRingBundle.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PGP {

struct PgpEncrypt {
    // A binary message: AES-256 with integrity protection for every encryption key of
    // recipientKeys, ZLib-compressed, holding a one-pass signature, the literal data (binary, named
    // fileName, stamped now) and a SHA-512 signature by the key chosen with PgpKey::FindSecretKey.
    // passphrase unlocks a protected signing key (an unprotected one needs none). Throws
    // ArgumentException "no encryption key found in recipientKeys", InvalidOperationException
    // "selected secret key is not a signing key", or the OpenPGP implementation's error; each
    // failure is also printed as "sign failed: ..." on the standard output.
    static std::vector<std::uint8_t>
    EncryptAndSign(std::string_view fileName, std::span<const std::uint8_t> data,
                   const PgpSecretKeyRingBundle& secretKeys, std::string_view keyId,
                   const PgpPublicKeyRingBundle& recipientKeys, std::string_view passphrase = {});
    // The literal data of message (armoured or binary) once a signature verified. passphrase
    // unlocks the receiver's protected key. Throws InvalidDataException "encrypted data not found"
    // or "no literal data found after decryption", PgpCredentialException "no matching secret key
    // found for encrypted message", "no signature found to verify" or "signature verification
    // failed"; each failure is also logged as "decrypt/verify failed: ..." in the game's log.
    static std::vector<std::uint8_t> DecryptAndVerify(std::span<const std::uint8_t> message,
                                                      const PgpSecretKeyRingBundle& receiverKeys,
                                                      const PgpPublicKeyRingBundle& senderKeys,
                                                      const PgpPublicKeyRingBundle* parentKeys,
                                                      std::string_view passphrase = {});
};

} // namespace PGP
