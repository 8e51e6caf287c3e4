// PGP::PgpSecretKeyRingBundle and PGP::PgpSecretKey: the transferable secret keys read from one
// input (each a ring: primary key and subkeys with their public parts) and the facts of each key.
// No secret key ships with the game: these hold keys a caller reads from its own input.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PGP {

// One secret primary key or subkey of a collection.
struct PgpSecretKey {
    // The 64-bit key ID as 16 upper-case hexadecimal digits.
    std::string KeyId;
    std::string Fingerprint;
    // The primary key's fingerprint (its own for a primary key).
    std::string PrimaryFingerprint;
    bool IsMasterKey = false;
    bool IsSigningKey = false;
    bool IsEncryptionKey = false;
    // True when the secret part is protected by a pass phrase.
    bool IsProtected = false;
    // The ring (transferable key) it belongs to, in input order.
    std::size_t Ring = 0;
};

class PgpSecretKeyRingBundle {
public:
    // Reads the secret keys (armour detected); throws PgpException when the input holds none.
    static std::shared_ptr<const PgpSecretKeyRingBundle> Parse(std::span<const std::uint8_t> data);
    static std::shared_ptr<const PgpSecretKeyRingBundle> Parse(std::string_view data);
    ~PgpSecretKeyRingBundle();

    // Secret keys, ring by ring, each primary key followed by its subkeys.
    const std::vector<PgpSecretKey>& Keys() const { return keys_; }
    // The input's bytes as read.
    const std::string& Data() const { return data_; }
    // The public keys of every ring, as binary OpenPGP data.
    const std::string& PublicData() const { return publicData_; }

    PgpSecretKeyRingBundle(const PgpSecretKeyRingBundle&) = delete;
    PgpSecretKeyRingBundle& operator=(const PgpSecretKeyRingBundle&) = delete;

private:
    PgpSecretKeyRingBundle() = default;
    std::string data_;
    std::string publicData_;
    std::vector<PgpSecretKey> keys_;
};

using SecretKeyRing = std::shared_ptr<const PgpSecretKeyRingBundle>;

} // namespace PGP
