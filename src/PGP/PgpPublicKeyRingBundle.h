// PGP::PgpPublicKeyRingBundle and PGP::PgpPublicKey: a collection of transferable public keys read
// from one input, and the facts of each primary key and subkey in it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PGP {

class PgpPublicKeyRingBundle;

// One primary key or subkey of a collection; lives as long as its collection.
class PgpPublicKey {
public:
    // The 64-bit key ID as 16 upper-case hexadecimal digits.
    const std::string& KeyId() const { return keyId_; }
    const std::string& Fingerprint() const { return fingerprint_; }
    // True for a primary key, false for a subkey.
    bool IsMasterKey() const { return primary_; }
    // Seconds since 1970-01-01 UTC.
    std::int64_t CreationTime() const { return creation_; }
    // The key expiration time of its self-signature (a subkey's: its binding signature) in
    // seconds after creation; 0 when the key never expires.
    std::int64_t ValidSeconds() const { return validity_; }
    // The user IDs (a subkey has none).
    const std::vector<std::string>& UserIds() const { return userIds_; }
    // The fingerprint of the primary key this key belongs to (its own for a primary key).
    const std::string& PrimaryFingerprint() const { return primaryFingerprint_; }
    const PgpPublicKeyRingBundle& Bundle() const { return *bundle_; }

private:
    friend class PgpPublicKeyRingBundle;
    const PgpPublicKeyRingBundle* bundle_ = nullptr;
    std::string keyId_;
    std::string fingerprint_;
    std::string primaryFingerprint_;
    bool primary_ = false;
    std::int64_t creation_ = 0;
    std::int64_t validity_ = 0;
    std::vector<std::string> userIds_;
};

// Every transferable public key of one input, armoured or binary. Immutable once read; safe to
// share between threads.
class PgpPublicKeyRingBundle {
public:
    // Reads the keys; throws PgpException when the input holds no public key or cannot be read.
    static std::shared_ptr<const PgpPublicKeyRingBundle> Parse(std::span<const std::uint8_t> data);
    static std::shared_ptr<const PgpPublicKeyRingBundle> Parse(std::string_view data);
    ~PgpPublicKeyRingBundle();

    // Primary keys and subkeys, each primary key followed by its subkeys.
    const std::vector<PgpPublicKey>& Keys() const { return keys_; }
    // The primary key or subkey with this key ID (hexadecimal, any case), or nullptr.
    const PgpPublicKey* FindKey(std::string_view keyId) const;
    // The input's bytes as read.
    const std::string& Data() const { return data_; }

    // The OpenPGP implementation's key store of this collection, for this library's operations;
    // hold Lock() while using it.
    void* Store() const { return ffi_; }
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(mutex_); }

    PgpPublicKeyRingBundle(const PgpPublicKeyRingBundle&) = delete;
    PgpPublicKeyRingBundle& operator=(const PgpPublicKeyRingBundle&) = delete;

private:
    PgpPublicKeyRingBundle() = default;
    std::string data_;
    void* ffi_ = nullptr;
    std::vector<PgpPublicKey> keys_;
    mutable std::mutex mutex_;
};

} // namespace PGP
