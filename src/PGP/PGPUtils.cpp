// The built-in keys, read from content on first use, and the checks against them.
#include "src/PGP/PGPUtils.h"

#include "src/PGP/PgpSigning.h"

#include "engine/content/Resources.h"
#include "src/Util/StreamExtension.h"

#include <iostream>

namespace PGP {

namespace {

// Loads two public key rings from packaged content and answers signature and expiry questions by
// forwarding to PgpSigning and PgpKey. Each accessor keeps its ring in a function-local static, so
// later checks share one parsed object. The plain checks use the main ring as signing keys with no
// parent, while the certified ones take the caller's ring as signing keys and the main ring as
// parent.
KeyRing LoadBuiltIn(const char* path) {
    const auto asset = Engine::Resources::LoadOrThrow<Engine::BinaryAsset>(path);
    return PgpKey::GetPublicKeyFromBytes(asset->Bytes());
}

} // namespace

const KeyRing& PGPUtils::OstruneKey() {
    // A static whose initialiser throws stays uninitialised, so a failed load is attempted again
    // on the next call.
    static const KeyRing key = LoadBuiltIn("PGP/OstruneKey");
    return key;
}

const KeyRing& PGPUtils::OstruneAudioKey() {
    static const KeyRing key = LoadBuiltIn("PGP/OstruneAudioKey");
    return key;
}

bool PGPUtils::IsOstruneKeyExpired() {
    return PgpKey::IsAnyKeyExpired(*OstruneKey());
}

std::optional<std::int64_t> PGPUtils::OstruneKeyExpiresAt() {
    std::optional<std::int64_t> earliest;
    // Keys without an expiry are skipped: with expiries 500, none and 300 the result is 300.
    for (const auto& key : OstruneKey()->Keys())
        if (const auto at = PgpKey::ExpiresAt(key); at && (!earliest || *at < *earliest))
            earliest = at;
    return earliest;
}

bool PGPUtils::IsPublicKeyExpired(const PgpPublicKey& key) {
    return PgpKey::IsPublicKeyExpired(key);
}

bool PGPUtils::VerifySignature(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) {
    return PgpSigning::VerifySignature(data, signature, *OstruneKey(), nullptr);
}

bool PGPUtils::VerifySignature(std::span<const std::uint8_t> data, std::istream& signature) {
    std::vector<std::uint8_t> bytes;
    // Only a failed read becomes false here; the verification below runs outside the try.
    try {
        bytes = Util::StreamUtils::ReadFully(signature);
    } catch (const std::exception& e) {
        std::cout << "verification failed: " << e.what() << "\n"
                  << "error: " << e.what() << std::endl;
        return false;
    }
    return VerifySignature(data, bytes);
}

bool PGPUtils::VerifySignatureWithCertifiedPublicKey(std::span<const std::uint8_t> data,
                                                     std::span<const std::uint8_t> signature,
                                                     const PgpPublicKeyRingBundle& signingKeys) {
    return PgpSigning::VerifySignature(data, signature, signingKeys, OstruneKey().get());
}

bool PGPUtils::VerifySignatureWithCertifiedPublicKey(std::span<const std::uint8_t> data,
                                                     std::span<const std::uint8_t> signature,
                                                     std::istream& signingKey) {
    // The named pointer keeps the parsed ring alive while the other overload uses it by reference.
    const KeyRing keys = PgpKey::GetPublicKeyFromStream(signingKey);
    return VerifySignatureWithCertifiedPublicKey(data, signature, *keys);
}

} // namespace PGP
