// librnp handles and steps shared by the signing, encrypting and decrypting sources (not a public
// header): key stores made for one operation, key lookup and memory outputs.
#pragma once

#include "src/PGP/PgpSecretKeyRingBundle.h"
#include "src/PGP/RnpSupport.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace PGP::Rnp {

struct OutputDelete {
    void operator()(rnp_output_t output) const { rnp_output_destroy(output); }
};
using Output = std::unique_ptr<std::remove_pointer_t<rnp_output_t>, OutputDelete>;

// The fingerprints of every key of the store, in librnp's order.
std::vector<std::string> Fingerprints(rnp_ffi_t ffi);
// The key with this fingerprint; throws PgpException when the store has none.
Key LocateKey(rnp_ffi_t ffi, std::string_view fingerprint);
// The key and its subkeys, public parts only, as binary OpenPGP data.
std::string ExportPublic(rnp_key_handle_t key);

Output MemoryOutput();
std::vector<std::uint8_t> OutputBytes(rnp_output_t output);

// A key store for one operation: the secret keys of secretKeys and the public keys of each of
// publicData, with passphrase handed to librnp whenever it must unlock a protected key. The
// passphrase text must outlive the store.
Ffi OperationStore(const PgpSecretKeyRingBundle& secretKeys,
                   std::initializer_list<std::string_view> publicData, const std::string& passphrase);

} // namespace PGP::Rnp
