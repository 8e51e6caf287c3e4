// The signing half of PGPUtils: signing, encrypting to the recipients and the sender, decrypting.
#include "src/PGP/PGPUtils.h"

#include "src/PGP/PgpEncrypt.h"
#include "src/PGP/PgpSigning.h"
#include "src/PGP/RnpOperations.h"

namespace PGP {

// Forwards signing and decryption unchanged to PgpSigning and PgpEncrypt, and does work of its own
// only when encrypting. There it merges the recipients' and the sender's public keys in temporary
// librnp stores, so the caller's recipientKeys stays as it was, and passes the merged ring on. The
// secret keys serve twice: their public half joins the recipients, and the key chosen by keyId
// signs.
std::vector<std::uint8_t> PGPUtils::Sign(std::span<const std::uint8_t> data,
                                         const PgpSecretKeyRingBundle& secretKeys, std::string_view keyId,
                                         std::string_view passphrase) {
    return PgpSigning::Sign(data, secretKeys, keyId, passphrase);
}

std::vector<std::uint8_t> PGPUtils::EncryptWithMyselfRecipientAndSign(
    std::string_view fileName, std::span<const std::uint8_t> data, const PgpSecretKeyRingBundle& secretKeys,
    std::string_view keyId, const PgpPublicKeyRingBundle& recipientKeys, std::string_view passphrase) {
    // The recipients' rings, then each ring of the sender whose key IDs the collection lacks.
    auto ffi = Rnp::NewFfi();
    Rnp::ImportPublicKeys(ffi.get(), recipientKeys.Data());
    // The sender's keys go into a separate store first, so that only the rings picked below reach
    // the recipients.
    auto sender = Rnp::NewFfi();
    Rnp::ImportPublicKeys(sender.get(), secretKeys.PublicData());
    for (const auto& key : secretKeys.Keys()) {
        // With recipients A and B and a sender holding B and C, B is skipped and C is added,
        // giving A, B and C.
        if (!key.IsMasterKey || recipientKeys.FindKey(key.KeyId) != nullptr)
            continue;
        auto handle = Rnp::LocateKey(sender.get(), key.Fingerprint);
        Rnp::ImportPublicKeys(ffi.get(), Rnp::ExportPublic(handle.get()));
    }
    std::string all;
    for (const auto& fingerprint : Rnp::Fingerprints(ffi.get())) {
        auto handle = Rnp::LocateKey(ffi.get(), fingerprint);
        bool primary = false;
        // Subkeys, and keys whose kind cannot be read, add no export of their own to the text.
        if (rnp_key_is_primary(handle.get(), &primary) == RNP_SUCCESS && primary)
            all += Rnp::ExportPublic(handle.get());
    }
    const auto extended = PgpPublicKeyRingBundle::Parse(all);
    return PgpEncrypt::EncryptAndSign(fileName, data, secretKeys, keyId, *extended, passphrase);
}

std::vector<std::uint8_t> PGPUtils::DecryptAndVerify(std::span<const std::uint8_t> message,
                                                     const PgpSecretKeyRingBundle& receiverKeys,
                                                     const PgpPublicKeyRingBundle& senderKeys,
                                                     const PgpPublicKeyRingBundle* parentKeys,
                                                     std::string_view passphrase) {
    return PgpEncrypt::DecryptAndVerify(message, receiverKeys, senderKeys, parentKeys, passphrase);
}

} // namespace PGP
