// Owning handles over librnp's objects for this library's sources (not a public header).
#pragma once

#include "src/PGP/PgpExceptions.h"
#include "src/PGP/PgpPublicKeyRingBundle.h"

#include <rnp/rnp.h>
#include <rnp/rnp_err.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PGP::Rnp {

struct FfiDelete {
    void operator()(rnp_ffi_t ffi) const { rnp_ffi_destroy(ffi); }
};
struct InputDelete {
    void operator()(rnp_input_t input) const { rnp_input_destroy(input); }
};
struct KeyDelete {
    void operator()(rnp_key_handle_t key) const { rnp_key_handle_destroy(key); }
};
struct UidDelete {
    void operator()(rnp_uid_handle_t uid) const { rnp_uid_handle_destroy(uid); }
};
struct SignatureDelete {
    void operator()(rnp_signature_handle_t sig) const { rnp_signature_handle_destroy(sig); }
};
struct VerifyDelete {
    void operator()(rnp_op_verify_t op) const { rnp_op_verify_destroy(op); }
};

using Ffi = std::unique_ptr<std::remove_pointer_t<rnp_ffi_t>, FfiDelete>;
using Input = std::unique_ptr<std::remove_pointer_t<rnp_input_t>, InputDelete>;
using Key = std::unique_ptr<std::remove_pointer_t<rnp_key_handle_t>, KeyDelete>;
using Uid = std::unique_ptr<std::remove_pointer_t<rnp_uid_handle_t>, UidDelete>;
using Signature = std::unique_ptr<std::remove_pointer_t<rnp_signature_handle_t>, SignatureDelete>;
using Verify = std::unique_ptr<std::remove_pointer_t<rnp_op_verify_t>, VerifyDelete>;

// Throws PgpException "<what>: <librnp's text>" unless result is RNP_SUCCESS.
inline void Check(rnp_result_t result, std::string_view what) {
    if (result != RNP_SUCCESS)
        throw PgpException(std::string(what) + ": " + rnp_result_to_string(result));
}

// A string librnp allocated, copied out and freed.
inline std::string Take(char* text) {
    std::string copy = text ? text : "";
    rnp_buffer_destroy(text);
    return copy;
}

inline Ffi NewFfi() {
    rnp_ffi_t ffi = nullptr;
    Check(rnp_ffi_create(&ffi, "GPG", "GPG"), "cannot create an OpenPGP key store");
    return Ffi(ffi);
}

// Bounds on outside OpenPGP input, checked before librnp sees it: a key ring or signature needs
// far less, and librnp's time and memory grow with every block and packet it is handed.
inline constexpr std::size_t MaxKeyInputBytes = std::size_t{1} << 20;
inline constexpr std::size_t MaxSignatureInputBytes = std::size_t{64} << 10;
inline constexpr std::size_t MaxArmourBlocks = 8;
inline constexpr std::size_t MaxSignaturePackets = 16;

// Throws PgpException when bytes is longer than maxBytes or holds more than MaxArmourBlocks
// armour blocks; what names the input ("key", "signature").
inline void CheckInputBounds(std::string_view bytes, std::size_t maxBytes, const char* what) {
    if (bytes.size() > maxBytes)
        throw PgpException(std::string("OpenPGP ") + what + " input larger than " + std::to_string(maxBytes) +
                           " bytes");
    std::size_t blocks = 0;
    for (std::size_t at = bytes.find("-----BEGIN PGP "); at != std::string_view::npos;
         at = bytes.find("-----BEGIN PGP ", at + 1))
        if (++blocks > MaxArmourBlocks)
            throw PgpException(std::string("OpenPGP ") + what + " input with more than " +
                               std::to_string(MaxArmourBlocks) + " armour blocks");
}

// An input over memory that must outlive it (not copied).
inline Input MemoryInput(std::string_view bytes) {
    rnp_input_t input = nullptr;
    Check(rnp_input_from_memory(&input, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false),
          "cannot read OpenPGP data");
    return Input(input);
}

// The signature checks of one list as librnp reported them (issuer key ID, result), judged by the
// rules of PgpSigning::VerifySignature: true at the first signature that passes; each failure is
// printed as "verification failed: ...".
bool JudgeSignatures(const std::vector<std::pair<std::string, rnp_result_t>>& results,
                     const PgpPublicKeyRingBundle& signingKeys, const PgpPublicKeyRingBundle* parentKeys);
// Prints "verification failed: <message>" and the error's description on the standard output.
void PrintVerificationFailure(const std::exception& e);
// "credential error: ...", "invalid data: ...", "OpenPGP error: ..." or "error: ...".
std::string DescribeFailure(const std::exception& e);

// Imports the public keys of bytes into ffi; throws PgpException when nothing could be imported.
void ImportPublicKeys(rnp_ffi_t ffi, std::string_view bytes);

} // namespace PGP::Rnp
