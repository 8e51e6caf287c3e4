// Detached-signature checks: signature lists read from the input, each signature judged by the
// signing and parent keys, verification through librnp.
#include "src/PGP/PgpSigning.h"

#include "src/PGP/RnpSupport.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <utility>

namespace PGP {

namespace {

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The armour blocks of text decoded and joined, or text itself when it is not armoured.
std::string Dearmor(std::string_view text) {
    static constexpr std::string_view Begin = "-----BEGIN PGP ";
    static constexpr std::string_view End = "-----END PGP ";
    // Input without a begin marker is taken to be binary already and returned unchanged.
    if (text.find(Begin) == std::string_view::npos)
        return std::string(text);
    std::string binary;
    // Each round handles one block and continues after its end line, so text before, between and
    // after the blocks is ignored.
    for (std::size_t at = text.find(Begin); at != std::string_view::npos; at = text.find(Begin, at)) {
        const std::size_t end = text.find(End, at);
        if (end == std::string_view::npos)
            throw PgpException("damaged armour: a block has no end line");
        // The search starts behind the end marker, so it finds the dashes that close that line
        // rather than those that open it. For "-----END PGP SIGNATURE-----" it lands just after
        // SIGNATURE, and adding 5 takes the closing dashes into the block.
        std::size_t close = text.find("-----", end + End.size());
        if (close == std::string_view::npos)
            throw PgpException("damaged armour: a block has no end line");
        close += 5;
        const std::string_view block = text.substr(at, close - at);
        auto input = Rnp::MemoryInput(block);
        rnp_output_t output = nullptr;
        Rnp::Check(rnp_output_to_memory(&output, 0), "cannot decode armour");
        const rnp_result_t result = rnp_dearmor(input.get(), output);
        std::uint8_t* buffer = nullptr;
        std::size_t length = 0;
        if (result == RNP_SUCCESS)
            rnp_output_memory_get_buf(output, &buffer, &length, false);
        if (buffer != nullptr)
            binary.append(reinterpret_cast<const char*>(buffer), length);
        // The bytes are already copied, and the output is released before Check, which may throw.
        rnp_output_destroy(output);
        Rnp::Check(result, "damaged armour");
        at = close;
    }
    return binary;
}

// Gives 0 to 15 in either letter case: 'b' is 1 past 'a', so it yields 11. Anything else throws
// instead of being read as zero.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    throw PgpException("damaged packet dump");
}

// Two digits make one byte: "c2" gives 12 * 16 + 2 = 194. An odd length means half a byte is
// missing, so it is refused before anything is appended.
void AppendHex(std::string& out, const std::string& hex) {
    if (hex.size() % 2 != 0)
        throw PgpException("damaged packet dump");
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
}

// The first matching type decides the prefix, so a derived exception type has to be tested before
// its base.
std::string Description(const std::exception& e) {
    if (dynamic_cast<const PgpCredentialException*>(&e))
        return std::string("credential error: ") + e.what();
    if (dynamic_cast<const InvalidDataException*>(&e))
        return std::string("invalid data: ") + e.what();
    if (dynamic_cast<const PgpException*>(&e))
        return std::string("OpenPGP error: ") + e.what();
    return std::string("error: ") + e.what();
}

void PrintFailure(const std::exception& e) {
    std::cout << "verification failed: " << e.what() << "\n" << Description(e) << std::endl;
}

// What librnp reports of each signature of one list: its issuer key ID and its check result.
std::vector<std::pair<std::string, rnp_result_t>> CheckList(std::span<const std::uint8_t> data,
                                                            const PgpSignatureList& list,
                                                            const PgpPublicKeyRingBundle& signingKeys) {
    std::vector<std::pair<std::string, rnp_result_t>> results;
    // The bundle's store is shared between threads, so the lock is held for the whole librnp
    // operation. Being declared before the inputs and op, it is released only after they are
    // destroyed.
    auto lock = signingKeys.Lock();
    auto dataInput = Rnp::MemoryInput(AsText(data));
    auto signatureInput = Rnp::MemoryInput(list.Packets);
    rnp_op_verify_t rawOp = nullptr;
    Rnp::Check(rnp_op_verify_detached_create(&rawOp, static_cast<rnp_ffi_t>(signingKeys.Store()),
                                             dataInput.get(), signatureInput.get()),
               "cannot start a verification");
    Rnp::Verify op(rawOp);
    // Failing signatures make execute fail as well; their results are read one by one below.
    rnp_op_verify_execute(op.get());
    // If execution stopped before any signature was read, the count stays 0 and the empty result
    // makes JudgeSignatures answer false.
    std::size_t count = 0;
    rnp_op_verify_get_signature_count(op.get(), &count);
    for (std::size_t i = 0; i < count; ++i) {
        rnp_op_verify_signature_t signature = nullptr;
        if (rnp_op_verify_get_signature_at(op.get(), i, &signature) != RNP_SUCCESS)
            continue;
        const rnp_result_t status = rnp_op_verify_signature_get_status(signature);
        rnp_signature_handle_t rawHandle = nullptr;
        std::string keyId;
        if (rnp_op_verify_signature_get_handle(signature, &rawHandle) == RNP_SUCCESS) {
            Rnp::Signature handle(rawHandle);
            char* text = nullptr;
            if (rnp_signature_get_keyid(handle.get(), &text) == RNP_SUCCESS)
                keyId = Rnp::Take(text);
        }
        results.emplace_back(std::move(keyId), status);
    }
    return results;
}

} // namespace

namespace Rnp {

// Accepts as soon as one signature passes all tests: its key is in signingKeys, is trusted by
// parentKeys if given, has not expired, and librnp found the signature good. With no results the
// answer is false.
bool JudgeSignatures(const std::vector<std::pair<std::string, rnp_result_t>>& results,
                     const PgpPublicKeyRingBundle& signingKeys, const PgpPublicKeyRingBundle* parentKeys) {
    for (const auto& [keyId, status] : results) {
        // The try block is inside the loop, so a signature that fails a test is printed and the
        // next one still gets its chance.
        try {
            const PgpPublicKey* key = keyId.empty() ? nullptr : signingKeys.FindKey(keyId);
            if (key == nullptr)
                throw InvalidDataException("no public key matched");
            // A null parentKeys means that no trust check is wanted, not that the check failed.
            if (parentKeys != nullptr && !PgpKey::VerifyPublicKeyTrustStatue(*key, *parentKeys))
                throw PgpCredentialException("signature not trusted");
            if (PgpKey::IsPublicKeyExpired(*key))
                throw PgpCredentialException("signing public key expired");
            // A bad status ends this round without a message; the loop simply moves on.
            if (status == RNP_SUCCESS)
                return true;
        } catch (const std::exception& e) {
            PrintFailure(e);
        }
    }
    return false;
}

void PrintVerificationFailure(const std::exception& e) {
    PrintFailure(e);
}

std::string DescribeFailure(const std::exception& e) {
    return Description(e);
}

} // namespace Rnp

// Splits the input into lists of adjacent signature packets, rebuilding each packet's bytes from
// librnp's JSON dump. Input that is valid OpenPGP data but has no signatures gives an empty
// vector, not an exception.
std::vector<PgpSignatureList> PgpSigning::GetSignatureFromStream(std::span<const std::uint8_t> signature) {
    Rnp::CheckInputBounds(AsText(signature), Rnp::MaxSignatureInputBytes, "signature");
    const std::string binary = Dearmor(AsText(signature));
    if (binary.empty())
        throw PgpException("no OpenPGP data in the signature input");
    auto input = Rnp::MemoryInput(binary);
    char* json = nullptr;
    const rnp_result_t result = rnp_dump_packets_to_json(input.get(), RNP_JSON_DUMP_RAW, &json);
    const std::string dump = Rnp::Take(json);
    Rnp::Check(result, "damaged OpenPGP data");
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an array
    // and so fails the next test.
    const auto packets = nlohmann::json::parse(dump, nullptr, false);
    if (!packets.is_array() || packets.empty())
        throw PgpException("no OpenPGP data in the signature input");
    // The limit counts packets of every kind, not only signatures.
    if (packets.size() > Rnp::MaxSignaturePackets)
        throw PgpException("OpenPGP signature input with more than " + std::to_string(Rnp::MaxSignaturePackets) +
                           " packets");

    std::vector<PgpSignatureList> lists;
    bool inList = false;
    for (const auto& packet : packets) {
        const auto& header = packet.value("header", nlohmann::json::object());
        // Tag 2 marks a signature packet in OpenPGP. A missing tag reads as -1 and so counts as
        // something else.
        const bool isSignature = header.value("tag", -1) == 2;
        // Any other packet closes the current list. Tags 2, 2, 13, 2 give two lists, the first
        // with two signatures and the second with one.
        if (!isSignature) {
            inList = false;
            continue;
        }
        if (!inList)
            lists.emplace_back();
        inList = true;
        // The dump keeps a packet's header and body apart. Both are needed, in this order, for
        // CheckList to hand librnp complete packets.
        AppendHex(lists.back().Packets, header.value("raw", std::string()));
        AppendHex(lists.back().Packets, packet.value("raw", std::string()));
        ++lists.back().Count;
    }
    return lists;
}

// CheckList has released the bundle's lock by the time JudgeSignatures runs. The mutex is not
// recursive, so judging under the lock would deadlock if a trust or expiry check took it again.
bool PgpSigning::VerifySignature(std::span<const std::uint8_t> data, const PgpSignatureList& list,
                                 const PgpPublicKeyRingBundle& signingKeys,
                                 const PgpPublicKeyRingBundle* parentKeys) {
    std::vector<std::pair<std::string, rnp_result_t>> results;
    try {
        results = CheckList(data, list, signingKeys);
    } catch (const std::exception& e) {
        PrintFailure(e);
        return false;
    }
    return Rnp::JudgeSignatures(results, signingKeys, parentKeys);
}

// Accepts if any list passes and stops there. The whole input is parsed first, so damage anywhere
// in it, even after a good signature, makes the answer false. Parse errors are printed, not
// thrown.
bool PgpSigning::VerifySignature(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature,
                                 const PgpPublicKeyRingBundle& signingKeys,
                                 const PgpPublicKeyRingBundle* parentKeys) {
    try {
        for (const auto& list : GetSignatureFromStream(signature))
            if (VerifySignature(data, list, signingKeys, parentKeys))
                return true;
    } catch (const std::exception& e) {
        PrintFailure(e);
    }
    return false;
}

} // namespace PGP
