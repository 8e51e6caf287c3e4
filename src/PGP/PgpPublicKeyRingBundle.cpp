// Reading public key collections through librnp and listing their keys.
#include "src/PGP/PgpPublicKeyRingBundle.h"

#include "src/PGP/RnpSupport.h"

#include <algorithm>
#include <cctype>

namespace PGP {

namespace Rnp {

// Loads one input into the store and makes sure something public came of it. An import can report
// success without yielding a public key, so in the fresh store that PgpPublicKeyRingBundle::Parse
// passes, a count of zero is a failure too.
void ImportPublicKeys(rnp_ffi_t ffi, std::string_view bytes) {
    CheckInputBounds(bytes, MaxKeyInputBytes, "key");
    auto input = MemoryInput(bytes);
    char* results = nullptr;
    const rnp_result_t result =
        rnp_import_keys(ffi, input.get(), RNP_LOAD_SAVE_PUBLIC_KEYS | RNP_LOAD_SAVE_BASE64, &results);
    // The import summary is not used; it is released before Check, which may throw and would
    // otherwise leak it.
    rnp_buffer_destroy(results);
    Check(result, "no OpenPGP public key could be read");
    std::size_t count = 0;
    Check(rnp_get_public_key_count(ffi, &count), "cannot count OpenPGP keys");
    if (count == 0)
        throw PgpException("no OpenPGP public key could be read: the input holds no public key");
}

} // namespace Rnp

namespace {

// Key IDs and fingerprints pass through here before they are stored or compared, so comparisons
// ignore case. The cast to unsigned char matters because std::toupper is undefined for negative
// char values.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::shared_ptr<const PgpPublicKeyRingBundle> PgpPublicKeyRingBundle::Parse(std::string_view data) {
    return Parse(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

std::shared_ptr<const PgpPublicKeyRingBundle>
PgpPublicKeyRingBundle::Parse(std::span<const std::uint8_t> data) {
    // The constructor is private, so std::make_shared cannot be used here. The object stays at
    // this address for good, which is what lets every key hold a plain pointer to it.
    std::shared_ptr<PgpPublicKeyRingBundle> bundle(new PgpPublicKeyRingBundle);
    bundle->data_.assign(reinterpret_cast<const char*>(data.data()), data.size());
    auto ffi = Rnp::NewFfi();
    Rnp::ImportPublicKeys(ffi.get(), bundle->data_);

    rnp_identifier_iterator_t iterator = nullptr;
    Rnp::Check(rnp_identifier_iterator_create(ffi.get(), &iterator, "fingerprint"),
               "cannot list OpenPGP keys");
    // The identifiers are copied out first, because the text behind id belongs to the iterator.
    std::vector<std::string> fingerprints;
    for (const char* id = nullptr;
         rnp_identifier_iterator_next(iterator, &id) == RNP_SUCCESS && id != nullptr;)
        fingerprints.emplace_back(id);
    rnp_identifier_iterator_destroy(iterator);

    for (const auto& fingerprint : fingerprints) {
        rnp_key_handle_t raw = nullptr;
        Rnp::Check(rnp_locate_key(ffi.get(), "fingerprint", fingerprint.c_str(), &raw),
                   "cannot find an OpenPGP key");
        Rnp::Key key(raw);
        PgpPublicKey facts;
        facts.bundle_ = bundle.get();
        facts.fingerprint_ = Upper(fingerprint);
        char* text = nullptr;
        Rnp::Check(rnp_key_get_keyid(key.get(), &text), "cannot read a key ID");
        facts.keyId_ = Upper(Rnp::Take(text));
        Rnp::Check(rnp_key_is_primary(key.get(), &facts.primary_), "cannot read a key's kind");
        if (facts.primary_) {
            facts.primaryFingerprint_ = facts.fingerprint_;
        } else {
            // For a subkey whose primary cannot be named, primaryFingerprint_ stays empty and the
            // last ordering pass below places it.
            text = nullptr;
            if (rnp_key_get_primary_fprint(key.get(), &text) == RNP_SUCCESS)
                facts.primaryFingerprint_ = Upper(Rnp::Take(text));
        }
        std::uint32_t seconds = 0;
        Rnp::Check(rnp_key_get_creation(key.get(), &seconds), "cannot read a key's creation time");
        facts.creation_ = seconds;
        Rnp::Check(rnp_key_get_expiration(key.get(), &seconds), "cannot read a key's expiration time");
        facts.validity_ = seconds;
        std::size_t uidCount = 0;
        if (facts.primary_ && rnp_key_get_uid_count(key.get(), &uidCount) == RNP_SUCCESS)
            for (std::size_t i = 0; i < uidCount; ++i) {
                text = nullptr;
                if (rnp_key_get_uid_at(key.get(), i, &text) == RNP_SUCCESS)
                    facts.userIds_.push_back(Rnp::Take(text));
            }
        bundle->keys_.push_back(std::move(facts));
    }
    // Each primary key followed by its subkeys, in the order librnp listed the primary keys.
    std::vector<PgpPublicKey> ordered;
    // Keys are copied, not moved, because the inner loop scans keys_ again for each primary. With
    // P1, S2 (of P2), P2, S1 (of P1) as listed, ordered becomes P1, S1, P2, S2.
    for (const auto& primary : bundle->keys_) {
        if (!primary.primary_)
            continue;
        ordered.push_back(primary);
        for (const auto& sub : bundle->keys_)
            if (!sub.primary_ && sub.primaryFingerprint_ == primary.fingerprint_)
                ordered.push_back(sub);
    }
    // Subkeys whose primary is not in the collection were not reached above; they go to the end so
    // that no key is lost.
    for (const auto& sub : bundle->keys_)
        if (!sub.primary_ && std::none_of(ordered.begin(), ordered.end(), [&](const PgpPublicKey& k) {
                return k.fingerprint_ == sub.fingerprint_;
            }))
            ordered.push_back(sub);
    bundle->keys_ = std::move(ordered);
    // Ownership moves to the bundle only once nothing more can throw. Until then the local handle
    // frees the store and the destructor sees a null ffi_, so the store is destroyed exactly once.
    bundle->ffi_ = ffi.release();
    return bundle;
}

PgpPublicKeyRingBundle::~PgpPublicKeyRingBundle() {
    if (ffi_)
        rnp_ffi_destroy(static_cast<rnp_ffi_t>(ffi_));
}

// Needs the whole key ID, since it compares for equality: a short ID or a "0x" prefix finds
// nothing. The first match in Keys() order wins, and the pointer is valid only while the bundle
// lives.
const PgpPublicKey* PgpPublicKeyRingBundle::FindKey(std::string_view keyId) const {
    const std::string wanted = Upper(keyId);
    for (const auto& key : keys_)
        if (key.keyId_ == wanted)
            return &key;
    return nullptr;
}

} // namespace PGP
