// PGP::PgpSigning: verification of detached OpenPGP signatures over data with given signing keys
// and, optionally, parent keys that must have certified the signer.
#pragma once

#include "src/PGP/PgpKey.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PGP {

// One run of consecutive signature packets of a signature input, as binary OpenPGP data.
struct PgpSignatureList {
    std::string Packets;
    // The number of signatures in the run.
    std::size_t Count = 0;
};

struct PgpSigning {
    // An ASCII-armoured detached SHA-512 signature (binary document) of data by the key chosen
    // with PgpKey::FindSecretKey; passphrase unlocks a protected key (an unprotected one needs
    // none). Throws InvalidOperationException "selected secret key is not a signing key", the
    // key choice's ArgumentException or the OpenPGP implementation's error, each also printed as
    // "sign failed: <message>" and its description on the standard output.
    static std::vector<std::uint8_t> Sign(std::span<const std::uint8_t> data,
                                          const PgpSecretKeyRingBundle& secretKeys, std::string_view keyId,
                                          std::string_view passphrase = {});
    // True when a signature of the (armoured or binary) signature input verifies over data by
    // the rules below; never throws. Each problem is printed on the standard output as
    // "verification failed: <message>" followed by the error's description.
    static bool VerifySignature(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature,
                                const PgpPublicKeyRingBundle& signingKeys,
                                const PgpPublicKeyRingBundle* parentKeys);
    // One list, signature by signature: the issuer must be among signingKeys ("no public key
    // matched"), be certified by parentKeys when given ("signature not trusted"), not be expired
    // ("signing public key expired"), and the signature must verify over data. The first that
    // passes makes the list true; errors are printed and the next signature is tried.
    static bool VerifySignature(std::span<const std::uint8_t> data, const PgpSignatureList& list,
                                const PgpPublicKeyRingBundle& signingKeys,
                                const PgpPublicKeyRingBundle* parentKeys);
    // Every signature list of the input (armour blocks are decoded one after another), in order;
    // other OpenPGP objects are skipped. Throws PgpException for damaged or non-OpenPGP input.
    static std::vector<PgpSignatureList> GetSignatureFromStream(std::span<const std::uint8_t> signature);
};

} // namespace PGP
