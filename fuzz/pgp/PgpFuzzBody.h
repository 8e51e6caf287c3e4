// The body shared by the OpenPGP fuzzer and its replay test: any bytes as a key input (armoured or
// binary), as the signature input of a signed download and, with a key read from them, verified.
#pragma once

#include "src/PGP/PgpExceptions.h"
#include "src/PGP/PgpPublicKeyRingBundle.h"
#include "src/PGP/PgpSigning.h"
#include "src/PGP/RnpSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace PgpFuzz {

// False (a finding) when a reader accepts bytes into an inconsistent result: an empty signature
// list, more signatures than the input may hold. Readers refuse with PgpException, which every
// caller catches; verification never throws.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        std::size_t signatures = 0;
        for (const auto& list : PGP::PgpSigning::GetSignatureFromStream(bytes)) {
            if (list.Count == 0 || list.Packets.empty())
                return false;
            signatures += list.Count;
        }
        if (signatures > PGP::Rnp::MaxSignaturePackets)
            return false;
    } catch (const PGP::PgpException&) {
    }
    std::shared_ptr<const PGP::PgpPublicKeyRingBundle> keys;
    try {
        keys = PGP::PgpPublicKeyRingBundle::Parse(bytes);
    } catch (const PGP::PgpException&) {
        return true;
    }
    if (!keys)
        return false;
    (void)PGP::PgpSigning::VerifySignature(bytes, bytes, *keys, keys.get());
    return true;
}

} // namespace PgpFuzz
