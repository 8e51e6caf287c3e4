// Key reading, expiry and certification trust over librnp.
#include "src/PGP/PgpKey.h"

#include "src/PGP/RnpSupport.h"
#include "src/Util/StreamExtension.h"

#include <chrono>

namespace PGP {

namespace {

// Parses public keys, decides whether they have expired and checks whether a parent key has
// certified a signer. All expiry checks go through IsExpired with the current time in whole
// seconds. The trust check combines the key objects' metadata with a temporary librnp store, which
// does the cryptographic check of each certification.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

KeyRing PgpKey::GetPublicKeyFromString(std::string_view text) {
    return PgpPublicKeyRingBundle::Parse(text);
}

KeyRing PgpKey::GetPublicKeyFromStream(std::istream& stream) {
    const auto bytes = Util::StreamUtils::ReadFully(stream);
    return GetPublicKeyFromBytes(bytes);
}

KeyRing PgpKey::GetPublicKeyFromBytes(std::span<const std::uint8_t> bytes) {
    return PgpPublicKeyRingBundle::Parse(bytes);
}

bool PgpKey::IsExpired(std::int64_t creation, std::int64_t validSeconds, std::int64_t now) {
    if (validSeconds == 0)
        return false;
    // The last second still counts as valid: created at 1000 with 500 seconds of validity, a key
    // is good at 1500 and expired at 1501.
    return creation + validSeconds < now;
}

bool PgpKey::IsPublicKeyExpired(const PgpPublicKey& key) {
    return IsExpired(key.CreationTime(), key.ValidSeconds(), NowSeconds());
}

bool PgpKey::IsAnyKeyExpired(const PgpPublicKeyRingBundle& keys) {
    for (const auto& key : keys.Keys())
        if (IsPublicKeyExpired(key))
            return true;
    return false;
}

std::optional<std::int64_t> PgpKey::ExpiresAt(const PgpPublicKey& key) {
    if (key.ValidSeconds() == 0)
        return std::nullopt;
    return key.CreationTime() + key.ValidSeconds();
}

bool PgpKey::VerifyPublicKeyTrustStatue(const PgpPublicKey& key, const PgpPublicKeyRingBundle& parentKeys) {
    // Tests the key that was passed in, so an expired subkey is refused even when its primary key
    // is still valid.
    if (IsPublicKeyExpired(key))
        throw PgpCredentialException("signing public key expired");
    const PgpPublicKeyRingBundle& ring = key.Bundle();
    // User IDs and certifications belong to the primary key, so a subkey is traced back to its
    // holder in the same ring.
    const std::string& holderFingerprint = key.PrimaryFingerprint();
    const PgpPublicKey* holder = nullptr;
    for (const auto& candidate : ring.Keys())
        if (candidate.Fingerprint() == holderFingerprint)
            holder = &candidate;
    if (holder == nullptr || holder->UserIds().size() != 1)
        throw InvalidDataException();

    // Certifications are checked in a store that holds both the signer's and the parents' keys.
    auto ffi = Rnp::NewFfi();
    Rnp::ImportPublicKeys(ffi.get(), ring.Data());
    // The parents' keys must be in this store too, since librnp needs the certifier's public key
    // to validate a certification.
    Rnp::ImportPublicKeys(ffi.get(), parentKeys.Data());
    rnp_key_handle_t rawKey = nullptr;
    Rnp::Check(rnp_locate_key(ffi.get(), "fingerprint", holderFingerprint.c_str(), &rawKey),
               "cannot find the signer");
    Rnp::Key holderKey(rawKey);
    if (!holderKey)
        throw InvalidDataException();
    rnp_uid_handle_t rawUid = nullptr;
    // Index 0 is enough because a holder without exactly one user ID was rejected above.
    Rnp::Check(rnp_key_get_uid_handle_at(holderKey.get(), 0, &rawUid), "cannot read the signer's user ID");
    Rnp::Uid uid(rawUid);
    std::size_t count = 0;
    Rnp::Check(rnp_uid_get_signature_count(uid.get(), &count), "cannot read certifications");
    for (std::size_t i = 0; i < count; ++i) {
        rnp_signature_handle_t rawSig = nullptr;
        if (rnp_uid_get_signature_at(uid.get(), i, &rawSig) != RNP_SUCCESS)
            continue;
        Rnp::Signature signature(rawSig);
        char* keyId = nullptr;
        if (rnp_signature_get_keyid(signature.get(), &keyId) != RNP_SUCCESS)
            continue;
        // The key ID only selects a candidate parent; trust comes from the validity check below.
        // Certifications by keys outside parentKeys, usually including the holder's
        // self-signature, are passed over.
        const PgpPublicKey* parent = parentKeys.FindKey(Rnp::Take(keyId));
        if (parent == nullptr)
            continue;
        // An expired parent ends the whole check with an exception, even if a later certification
        // would have verified.
        if (IsPublicKeyExpired(*parent))
            throw PgpCredentialException("parent key expired");
        // One valid certification is enough; one that fails validation only moves the loop to the
        // next.
        if (rnp_signature_is_valid(signature.get(), 0) == RNP_SUCCESS)
            return true;
    }
    return false;
}

} // namespace PGP
