// Reading secret key collections through librnp and choosing a secret key by its ID.
#include "src/PGP/PgpKey.h"
#include "src/PGP/RnpOperations.h"

#include "src/Util/StreamExtension.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace PGP {

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Strips white space from both ends without copying; the result points into the caller's text, and
// is empty when the text is all white space.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Accepts the text only if all of it is one number that fits 64 bits. Empty text, a sign, a "0x"
// prefix, trailing characters or overflow all give nullopt, because std::from_chars stops early or
// reports an error.
std::optional<std::uint64_t> ParseNumber(std::string_view text, int base) {
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A failed query counts as "not allowed", so a key that librnp cannot judge is never offered for
// that use.
bool Allows(rnp_key_handle_t key, const char* usage) {
    bool allowed = false;
    return rnp_key_allows_usage(key, usage, &allowed) == RNP_SUCCESS && allowed;
}

} // namespace

std::shared_ptr<const PgpSecretKeyRingBundle> PgpSecretKeyRingBundle::Parse(std::string_view data) {
    return Parse(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

std::shared_ptr<const PgpSecretKeyRingBundle>
PgpSecretKeyRingBundle::Parse(std::span<const std::uint8_t> data) {
    std::shared_ptr<PgpSecretKeyRingBundle> bundle(new PgpSecretKeyRingBundle);
    // The bytes are kept because the bundle holds no librnp store: Rnp::OperationStore imports
    // Data() again for each operation.
    bundle->data_.assign(reinterpret_cast<const char*>(data.data()), data.size());
    auto ffi = Rnp::NewFfi();
    {
        auto input = Rnp::MemoryInput(bundle->data_);
        char* results = nullptr;
        const rnp_result_t result = rnp_import_keys(
            ffi.get(), input.get(),
            RNP_LOAD_SAVE_SECRET_KEYS | RNP_LOAD_SAVE_PUBLIC_KEYS | RNP_LOAD_SAVE_BASE64, &results);
        rnp_buffer_destroy(results);
        Rnp::Check(result, "no OpenPGP secret key could be read");
    }
    std::size_t secretCount = 0;
    Rnp::Check(rnp_get_secret_key_count(ffi.get(), &secretCount), "cannot count OpenPGP keys");
    if (secretCount == 0)
        throw PgpException("no OpenPGP secret key could be read: the input holds no secret key");

    std::vector<PgpSecretKey> all;
    // Public-only keys and stubs are visited as well. They add what they must to the ring data and
    // are dropped further down, before reaching all.
    for (const auto& fingerprint : Rnp::Fingerprints(ffi.get())) {
        auto key = Rnp::LocateKey(ffi.get(), fingerprint);
        bool secret = false;
        rnp_key_have_secret(key.get(), &secret);
        PgpSecretKey facts;
        facts.Fingerprint = Upper(fingerprint);
        char* text = nullptr;
        Rnp::Check(rnp_key_get_keyid(key.get(), &text), "cannot read a key ID");
        facts.KeyId = Upper(Rnp::Take(text));
        Rnp::Check(rnp_key_is_primary(key.get(), &facts.IsMasterKey), "cannot read a key's kind");
        if (facts.IsMasterKey) {
            // A primary key is its own ring's identity. Its public export happens before the test
            // for a secret part, so a ring whose primary is only a stub still appears in
            // PublicData().
            facts.PrimaryFingerprint = facts.Fingerprint;
            // The ring's public keys, kept for callers that add the sender as a recipient.
            bundle->publicData_ += Rnp::ExportPublic(key.get());
        } else if (text = nullptr; rnp_key_get_primary_fprint(key.get(), &text) == RNP_SUCCESS) {
            facts.PrimaryFingerprint = Upper(Rnp::Take(text));
        }
        if (secret) {
            // A secret key exported without its secret part (a stub of GnuPG's, or on a card) is
            // only there to carry its subkeys.
            text = nullptr;
            // If the protection type cannot be read, the key keeps the answer rnp_key_have_secret
            // gave.
            if (rnp_key_get_protection_type(key.get(), &text) == RNP_SUCCESS) {
                const std::string protection = Rnp::Take(text);
                secret = protection != "GPG-None" && protection != "GPG-Smartcard" && protection != "Unknown";
            }
        }
        if (!secret)
            continue;
        facts.IsSigningKey = Allows(key.get(), "sign");
        facts.IsEncryptionKey = Allows(key.get(), "encrypt");
        rnp_key_is_protected(key.get(), &facts.IsProtected);
        all.push_back(std::move(facts));
    }
    // Ring by ring in the order librnp listed the primary keys, each followed by its subkeys.
    std::vector<std::string> rings;
    // Rings are numbered by the first key that names them, subkeys included, so a ring whose
    // primary was dropped as a stub still gets its place.
    for (const auto& key : all)
        if (std::find(rings.begin(), rings.end(), key.PrimaryFingerprint) == rings.end())
            rings.push_back(key.PrimaryFingerprint);
    // Two passes per ring put the primary first wherever it stood in all. For A, B, a1 (subkey of
    // A), rings is A, B and keys_ becomes A, a1, B, with Ring values 0, 0 and 1.
    for (std::size_t ring = 0; ring < rings.size(); ++ring) {
        for (const auto& key : all)
            if (key.IsMasterKey && key.PrimaryFingerprint == rings[ring])
                bundle->keys_.push_back(key);
        for (const auto& key : all)
            if (!key.IsMasterKey && key.PrimaryFingerprint == rings[ring])
                bundle->keys_.push_back(key);
    }
    // The search always succeeds, since each fingerprint in keys_ was matched against an entry of
    // rings.
    for (auto& key : bundle->keys_)
        key.Ring = static_cast<std::size_t>(std::find(rings.begin(), rings.end(), key.PrimaryFingerprint) -
                                            rings.begin());
    return bundle;
}

PgpSecretKeyRingBundle::~PgpSecretKeyRingBundle() = default;

SecretKeyRing PgpKey::GetPrivateKeyFromString(std::string_view text) {
    return PgpSecretKeyRingBundle::Parse(text);
}

SecretKeyRing PgpKey::GetPrivateKeyFromString(std::istream& stream) {
    const auto bytes = Util::StreamUtils::ReadFully(stream);
    return GetPrivateKeyFromBytes(bytes);
}

SecretKeyRing PgpKey::GetPrivateKeyFromBytes(std::span<const std::uint8_t> bytes) {
    return PgpSecretKeyRingBundle::Parse(bytes);
}

// Tries the ID as a number first, then as the end of a key ID. The returned reference points into
// keys, so the bundle must outlive it. The key found by an ID need not be able to sign;
// ChooseSigningKey checks that.
const PgpSecretKey& PgpKey::FindSecretKey(const PgpSecretKeyRingBundle& keys, std::string_view keyId) {
    const std::string_view trimmed = Trim(keyId);
    // With no ID given, the first key able to sign is taken, in ring order with primaries before
    // subkeys.
    if (trimmed.empty()) {
        for (const auto& key : keys.Keys())
            if (key.IsSigningKey)
                return key;
        throw ArgumentException("no signing secret key found in key ring bundle");
    }
    // Hexadecimal takes precedence, so "1234" means 0x1234. Decimal is reached when the
    // hexadecimal reading fails: "1234567890123456789" has 19 digits, too many for 64 bits in base
    // 16, yet fits in base 10.
    auto number = ParseNumber(trimmed, 16);
    if (!number)
        number = ParseNumber(trimmed, 10);
    if (!number)
        throw ArgumentException("invalid keyId '" + std::string(keyId) + "'");
    // Comparing numbers makes letter case and leading zeros in the caller's ID irrelevant.
    for (const auto& key : keys.Keys())
        if (ParseNumber(key.KeyId, 16) == number)
            return key;
    // Short IDs are matched against the end of the key ID: "89abcdef" becomes "89ABCDEF" and finds
    // 0123456789ABCDEF. If several keys share the ending, the first in Keys() order is returned.
    const std::string suffix = Upper(trimmed);
    for (const auto& key : keys.Keys())
        if (key.KeyId.size() >= suffix.size() &&
            key.KeyId.compare(key.KeyId.size() - suffix.size(), suffix.size(), suffix) == 0)
            return key;
    throw ArgumentException("secret key with id '" + std::string(keyId) + "' not found");
}

} // namespace PGP
