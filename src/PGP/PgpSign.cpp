// Detached SHA-512 signatures and signed, encrypted messages made with a caller's secret key; the
// decryption of such messages with their signature judged by the verification rules.
#include "src/PGP/PgpEncrypt.h"
#include "src/PGP/PgpSigning.h"
#include "src/PGP/RnpOperations.h"

#include "engine/core/Log.h"
#include "engine/tasks/Task.h"

#include <chrono>
#include <cstring>
#include <iostream>

namespace PGP {

namespace Rnp {

// Gathers all fingerprints before returning, so callers can look up and export keys with no
// iterator open on the store. Each id is copied because its text belongs to the iterator.
std::vector<std::string> Fingerprints(rnp_ffi_t ffi) {
    rnp_identifier_iterator_t iterator = nullptr;
    Check(rnp_identifier_iterator_create(ffi, &iterator, "fingerprint"), "cannot list OpenPGP keys");
    std::vector<std::string> fingerprints;
    for (const char* id = nullptr;
         rnp_identifier_iterator_next(iterator, &id) == RNP_SUCCESS && id != nullptr;)
        fingerprints.emplace_back(id);
    rnp_identifier_iterator_destroy(iterator);
    return fingerprints;
}

// The view need not end in a null character, so it is copied into a string before it goes to the C
// interface.
Key LocateKey(rnp_ffi_t ffi, std::string_view fingerprint) {
    rnp_key_handle_t raw = nullptr;
    const std::string text(fingerprint);
    Check(rnp_locate_key(ffi, "fingerprint", text.c_str(), &raw), "cannot find an OpenPGP key");
    // librnp reports success with a null handle when no key matches, so the result code alone does
    // not prove that the key exists.
    if (raw == nullptr)
        throw PgpException("cannot find an OpenPGP key: " + text);
    return Key(raw);
}

Output MemoryOutput() {
    rnp_output_t output = nullptr;
    // A limit of 0 lets the memory output grow without a fixed bound.
    Check(rnp_output_to_memory(&output, 0), "cannot write OpenPGP data");
    return Output(output);
}

// Passing false asks librnp for its own buffer rather than a copy. That buffer dies with the
// output, so the bytes are copied into the vector while the output is still alive.
std::vector<std::uint8_t> OutputBytes(rnp_output_t output) {
    std::uint8_t* buffer = nullptr;
    std::size_t length = 0;
    Check(rnp_output_memory_get_buf(output, &buffer, &length, false), "cannot read written OpenPGP data");
    return std::vector<std::uint8_t>(buffer, buffer + length);
}

// Exports the primary key together with its subkeys as binary packets, without armour, so the
// results for several keys can simply be joined, as PgpSecretKeyRingBundle::Parse does.
std::string ExportPublic(rnp_key_handle_t key) {
    auto output = MemoryOutput();
    Check(rnp_key_export(key, output.get(), RNP_KEY_EXPORT_PUBLIC | RNP_KEY_EXPORT_SUBKEYS),
          "cannot export a public key");
    const auto bytes = OutputBytes(output.get());
    return std::string(bytes.begin(), bytes.end());
}

namespace {
// librnp calls this when it needs to unlock a key; context is the string that OperationStore
// registered. The same pass phrase is given for every key and every purpose.
bool ProvidePassphrase(rnp_ffi_t, void* context, rnp_key_handle_t, const char*, char buffer[],
                       std::size_t size) {
    const auto& passphrase = *static_cast<const std::string*>(context);
    // The terminating null must fit too: a pass phrase of 8 bytes needs a buffer of at least 9.
    // Refusing is better than truncating, which would hand over a different pass phrase.
    if (passphrase.size() + 1 > size)
        return false;
    std::memcpy(buffer, passphrase.c_str(), passphrase.size() + 1);
    return true;
}
} // namespace

// Builds a private store for one operation by importing the raw bytes again, so the store shared
// inside a public bundle is not touched and its lock is not needed. The store keeps a pointer to
// passphrase, which must therefore outlive the returned handle.
Ffi OperationStore(const PgpSecretKeyRingBundle& secretKeys,
                   std::initializer_list<std::string_view> publicData, const std::string& passphrase) {
    auto ffi = NewFfi();
    {
        auto input = MemoryInput(secretKeys.Data());
        char* results = nullptr;
        const rnp_result_t result = rnp_import_keys(
            ffi.get(), input.get(),
            RNP_LOAD_SAVE_SECRET_KEYS | RNP_LOAD_SAVE_PUBLIC_KEYS | RNP_LOAD_SAVE_BASE64, &results);
        rnp_buffer_destroy(results);
        Check(result, "no OpenPGP secret key could be read");
    }
    for (const auto data : publicData)
        ImportPublicKeys(ffi.get(), data);
    // Only the address is registered. The const_cast is there because the C interface takes a
    // plain void pointer; ProvidePassphrase only reads through it.
    Check(rnp_ffi_set_pass_provider(ffi.get(), ProvidePassphrase, const_cast<std::string*>(&passphrase)),
          "cannot set the pass phrase");
    return ffi;
}

} // namespace Rnp

namespace {

struct SignDelete {
    void operator()(rnp_op_sign_t op) const { rnp_op_sign_destroy(op); }
};
struct EncryptDelete {
    void operator()(rnp_op_encrypt_t op) const { rnp_op_encrypt_destroy(op); }
};

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void PrintSignFailure(const std::exception& e) {
    std::cout << "sign failed: " << e.what() << "\n" << Rnp::DescribeFailure(e) << std::endl;
}

// An explicit ID can select an encryption-only key, which is refused here before any store is
// built. The reference points into secretKeys.
const PgpSecretKey& ChooseSigningKey(const PgpSecretKeyRingBundle& secretKeys, std::string_view keyId) {
    const auto& key = PgpKey::FindSecretKey(secretKeys, keyId);
    if (!key.IsSigningKey)
        throw Engine::InvalidOperationException("selected secret key is not a signing key");
    return key;
}

} // namespace

// Makes an armoured detached signature; the data itself is not part of the result. A failure is
// printed and then rethrown with its original type, so callers still have to handle it.
std::vector<std::uint8_t> PgpSigning::Sign(std::span<const std::uint8_t> data,
                                           const PgpSecretKeyRingBundle& secretKeys, std::string_view keyId,
                                           std::string_view passphrase) {
    try {
        const auto& chosen = ChooseSigningKey(secretKeys, keyId);
        // Declared before ffi so that it is destroyed after it: the store holds a pointer to this
        // string and may ask for it until signing is done.
        const std::string pass(passphrase);
        auto ffi = Rnp::OperationStore(secretKeys, {}, pass);
        // The key is looked up by fingerprint in the new store, since the facts in chosen carry no
        // librnp handle.
        auto key = Rnp::LocateKey(ffi.get(), chosen.Fingerprint);
        auto input = Rnp::MemoryInput(AsText(data));
        auto output = Rnp::MemoryOutput();
        rnp_op_sign_t raw = nullptr;
        Rnp::Check(rnp_op_sign_detached_create(&raw, ffi.get(), input.get(), output.get()),
                   "cannot start signing");
        // Declared after the store, input and output it works on, so on an exception the operation
        // is destroyed before them.
        std::unique_ptr<std::remove_pointer_t<rnp_op_sign_t>, SignDelete> op(raw);
        // This handle belongs to the operation and is not released separately.
        rnp_op_sign_signature_t signature = nullptr;
        Rnp::Check(rnp_op_sign_add_signature(op.get(), key.get(), &signature), "cannot sign with the key");
        Rnp::Check(rnp_op_sign_signature_set_hash(signature, "SHA512"), "cannot choose SHA-512");
        Rnp::Check(rnp_op_sign_set_armor(op.get(), true), "cannot armour the signature");
        Rnp::Check(rnp_op_sign_execute(op.get()), "signing failed");
        // The operation is finished and released before its output is read; output itself stays
        // alive until the copy is made.
        op.reset();
        return Rnp::OutputBytes(output.get());
    } catch (const std::exception& e) {
        PrintSignFailure(e);
        throw;
    }
}

std::vector<std::uint8_t>
PgpEncrypt::EncryptAndSign(std::string_view fileName, std::span<const std::uint8_t> data,
                           const PgpSecretKeyRingBundle& secretKeys, std::string_view keyId,
                           const PgpPublicKeyRingBundle& recipientKeys, std::string_view passphrase) {
    try {
        const auto& chosen = ChooseSigningKey(secretKeys, keyId);
        const std::string pass(passphrase);
        // Both the sender's secret keys and the recipients' public keys go into one store, because
        // the operation takes its signer and its recipients from the store it was created with.
        auto ffi = Rnp::OperationStore(secretKeys, {recipientKeys.Data()}, pass);
        auto signer = Rnp::LocateKey(ffi.get(), chosen.Fingerprint);
        auto input = Rnp::MemoryInput(AsText(data));
        auto output = Rnp::MemoryOutput();
        rnp_op_encrypt_t raw = nullptr;
        Rnp::Check(rnp_op_encrypt_create(&raw, ffi.get(), input.get(), output.get()),
                   "cannot start encrypting");
        std::unique_ptr<std::remove_pointer_t<rnp_op_encrypt_t>, EncryptDelete> op(raw);
        Rnp::Check(rnp_op_encrypt_set_cipher(op.get(), "AES256"), "cannot choose AES-256");
        // With AEAD off, librnp protects the message with the older modification detection code
        // instead.
        Rnp::Check(rnp_op_encrypt_set_aead(op.get(), "None"), "cannot choose integrity protection");
        std::size_t recipients = 0;
        // Every key able to encrypt becomes a recipient, subkeys included, and the holder of any
        // one of them can read the message. A ring with a sign-only primary and one encryption
        // subkey therefore adds one recipient, not two.
        for (const auto& key : recipientKeys.Keys()) {
            auto handle = Rnp::LocateKey(ffi.get(), key.Fingerprint());
            bool encrypts = false;
            if (rnp_key_allows_usage(handle.get(), "encrypt", &encrypts) != RNP_SUCCESS || !encrypts)
                continue;
            Rnp::Check(rnp_op_encrypt_add_recipient(op.get(), handle.get()), "cannot add a recipient");
            ++recipients;
        }
        // Must come before execution: a message without recipients could be opened by nobody.
        if (recipients == 0)
            throw ArgumentException("no encryption key found in recipientKeys");
        rnp_op_sign_signature_t signature = nullptr;
        Rnp::Check(rnp_op_encrypt_add_signature(op.get(), signer.get(), &signature),
                   "cannot sign with the key");
        Rnp::Check(rnp_op_sign_signature_set_hash(signature, "SHA512"), "cannot choose SHA-512");
        Rnp::Check(rnp_op_encrypt_set_compression(op.get(), "ZLIB", 6), "cannot choose ZLib");
        // The file name is a view without a guaranteed terminator, so it is copied for the C call.
        const std::string name(fileName);
        Rnp::Check(rnp_op_encrypt_set_file_name(op.get(), name.c_str()), "cannot name the literal data");
        // The literal data carries the time of encryption, not the modification time of any file.
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch());
        Rnp::Check(rnp_op_encrypt_set_file_mtime(op.get(), static_cast<std::uint32_t>(now.count())),
                   "cannot stamp the literal data");
        // Unlike the detached signature made by Sign, the message is written as binary.
        Rnp::Check(rnp_op_encrypt_set_armor(op.get(), false), "cannot write a binary message");
        Rnp::Check(rnp_op_encrypt_execute(op.get()), "encryption failed");
        op.reset();
        return Rnp::OutputBytes(output.get());
    } catch (const std::exception& e) {
        PrintSignFailure(e);
        throw;
    }
}

// Returns the plaintext only after one signature has been accepted; every earlier failure is
// logged, printed and rethrown. The checks go from "is it encrypted" through "could it be
// decrypted" to "who signed it", so each failure gets its own message.
std::vector<std::uint8_t> PgpEncrypt::DecryptAndVerify(std::span<const std::uint8_t> message,
                                                       const PgpSecretKeyRingBundle& receiverKeys,
                                                       const PgpPublicKeyRingBundle& senderKeys,
                                                       const PgpPublicKeyRingBundle* parentKeys,
                                                       std::string_view passphrase) {
    try {
        const std::string pass(passphrase);
        // The store holds the receiver's keys for decryption and the sender's for checking
        // signatures. The parent keys are not loaded, as they only serve the trust check in
        // JudgeSignatures.
        auto ffi = Rnp::OperationStore(receiverKeys, {senderKeys.Data()}, pass);
        auto input = Rnp::MemoryInput(AsText(message));
        auto output = Rnp::MemoryOutput();
        rnp_op_verify_t raw = nullptr;
        Rnp::Check(rnp_op_verify_create(&raw, ffi.get(), input.get(), output.get()),
                   "cannot start decrypting");
        Rnp::Verify op(raw);
        // Signatures are judged below by the sender and parent keys, not by librnp's key store.
        Rnp::Check(rnp_op_verify_set_flags(op.get(), RNP_VERIFY_IGNORE_SIGS_ON_DECRYPT),
                   "cannot start decrypting");
        // The result is kept rather than checked at once, so that input that is not encrypted can
        // be told apart from a failed decryption.
        const rnp_result_t result = rnp_op_verify_execute(op.get());
        std::size_t recipientCount = 0, passwordCount = 0;
        rnp_op_verify_get_recipient_count(op.get(), &recipientCount);
        rnp_op_verify_get_symenc_count(op.get(), &passwordCount);
        if (recipientCount == 0 && passwordCount == 0)
            throw InvalidDataException("encrypted data not found");
        // When decryption failed and no recipient key was used, the missing key is reported;
        // otherwise librnp's own error is passed on.
        if (result != RNP_SUCCESS) {
            rnp_recipient_handle_t used = nullptr;
            rnp_op_verify_get_used_recipient(op.get(), &used);
            if (used == nullptr)
                throw PgpCredentialException("no matching secret key found for encrypted message");
            Rnp::Check(result, "decryption failed");
        }
        // The name and time are not used. The call only shows whether the decrypted content held
        // literal data, and the name still has to be released.
        char* fileName = nullptr;
        std::uint32_t mtime = 0;
        if (rnp_op_verify_get_file_info(op.get(), &fileName, &mtime) != RNP_SUCCESS)
            throw InvalidDataException("no literal data found after decryption");
        rnp_buffer_destroy(fileName);
        std::size_t count = 0;
        rnp_op_verify_get_signature_count(op.get(), &count);
        // An unsigned message is refused even though it decrypted well, because librnp was told
        // not to fail over signatures.
        if (count == 0)
            throw PgpCredentialException("no signature found to verify");
        std::vector<std::pair<std::string, rnp_result_t>> results;
        for (std::size_t i = 0; i < count; ++i) {
            rnp_op_verify_signature_t signature = nullptr;
            if (rnp_op_verify_get_signature_at(op.get(), i, &signature) != RNP_SUCCESS)
                continue;
            // Stays empty if the issuer cannot be read; JudgeSignatures then rejects the entry as
            // having no matching key.
            std::string keyId;
            rnp_signature_handle_t rawHandle = nullptr;
            if (rnp_op_verify_signature_get_handle(signature, &rawHandle) == RNP_SUCCESS) {
                Rnp::Signature handle(rawHandle);
                char* text = nullptr;
                if (rnp_signature_get_keyid(handle.get(), &text) == RNP_SUCCESS)
                    keyId = Rnp::Take(text);
            }
            results.emplace_back(std::move(keyId), rnp_op_verify_signature_get_status(signature));
        }
        // The store also contains the receiver's own keys, so a good status is not enough: the
        // issuer must be found in senderKeys, and one accepted signature suffices.
        if (!Rnp::JudgeSignatures(results, senderKeys, parentKeys))
            throw PgpCredentialException("signature verification failed");
        op.reset();
        return Rnp::OutputBytes(output.get());
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("decrypt/verify failed: ") + e.what());
        std::cout << Rnp::DescribeFailure(e) << std::endl;
        throw;
    }
}

} // namespace PGP
