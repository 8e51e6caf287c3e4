// SHA-1 and SHA-256 over OpenSSL's libcrypto digests.
#include "src/Util/Hashing.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace Util {

namespace {

// One running digest; the OpenSSL context is freed on every path.
class Digest {
public:
    // If starting the digest fails, context_ is already constructed, so its deleter still runs
    // while the exception leaves.
    explicit Digest(const EVP_MD* kind) : context_(EVP_MD_CTX_new()) {
        if (!context_ || EVP_DigestInit_ex(context_.get(), kind, nullptr) != 1)
            throw std::runtime_error("cannot start a digest");
    }
    // Empty input is skipped, so the null pointer an empty span may carry is not handed to
    // OpenSSL; the result is then the digest of no bytes.
    void Update(const void* data, std::size_t size) {
        if (size != 0 && EVP_DigestUpdate(context_.get(), data, size) != 1)
            throw std::runtime_error("digest update failed");
    }
    // Finishes the context, so call it once and last: it cannot take more data or be finalised
    // again without a new start.
    std::string HexFinal() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1)
            throw std::runtime_error("digest final failed");
        static constexpr char Hex[] = "0123456789abcdef";
        std::string text;
        // OpenSSL sets length to 20 for SHA-1 and 32 for SHA-256, which makes 40 or 64 digits.
        text.reserve(length * 2);
        for (unsigned int i = 0; i < length; ++i) {
            // High half first, so the byte 0x0A becomes "0a" and leading zeros are kept.
            text += Hex[digest[i] >> 4];
            text += Hex[digest[i] & 0x0F];
        }
        return text;
    }

private:
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> context_;
};

std::string HexDigest(const EVP_MD* kind, const void* data, std::size_t size) {
    Digest digest(kind);
    digest.Update(data, size);
    return digest.HexFinal();
}

std::string HexDigest(const EVP_MD* kind, std::istream& stream) {
    Digest digest(kind);
    char chunk[16384];
    // The last read normally comes up short and ends the loop, yet its bytes still count, which is
    // why gcount is digested before the stream is tested again. A stream of 40000 bytes gives
    // 16384, 16384 and 7232.
    while (stream) {
        stream.read(chunk, sizeof chunk);
        digest.Update(chunk, static_cast<std::size_t>(stream.gcount()));
    }
    // Reaching the end also sets the fail bit, so only the bad bit is treated as a read error.
    if (stream.bad())
        throw std::runtime_error("reading the stream failed");
    return digest.HexFinal();
}

std::string HexDigestOfFile(const EVP_MD* kind, const std::filesystem::path& path) {
    // Binary mode keeps platforms that translate line endings from changing the digested bytes.
    std::ifstream file(path, std::ios::binary);
    // The error code is the same whatever kept the file from opening, so callers cannot tell the
    // causes apart by it.
    if (!file)
        throw std::filesystem::filesystem_error("cannot open file", path,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    return HexDigest(kind, file);
}

} // namespace

std::string Sha1Utils::ComputeSHA1(std::span<const std::uint8_t> bytes) {
    return HexDigest(EVP_sha1(), bytes.data(), bytes.size());
}
std::string Sha1Utils::ComputeSHA1(std::string_view bytes) {
    return HexDigest(EVP_sha1(), bytes.data(), bytes.size());
}
std::string Sha1Utils::ComputeSHA1(std::istream& stream) {
    return HexDigest(EVP_sha1(), stream);
}
// An expected text of the wrong length or form simply compares unequal; it raises no error.
bool Sha1Utils::VerifyBytesSha1(std::span<const std::uint8_t> bytes, std::string_view expectedSha1) {
    return ComputeSHA1(bytes) == expectedSha1;
}
bool Sha1Utils::VerifyFileSha1(const std::filesystem::path& path, std::string_view expectedSha1) {
    return HexDigestOfFile(EVP_sha1(), path) == expectedSha1;
}
// The parameters are taken by value so that the coroutine frame owns them and does not depend on
// the caller's strings.
Engine::Task<bool> Sha1Utils::VerifyFileSha1Async(std::filesystem::path path, std::string expectedSha1) {
    // Nothing is awaited here, so the reading and digesting occupy the thread that runs the body
    // until they finish.
    const bool matches = VerifyFileSha1(path, expectedSha1);
    co_return matches;
}

// The SHA-256 functions mirror the SHA-1 ones and differ in the digest kind, so a change of
// behaviour belongs in the shared helpers above.
std::string Sha256Utils::ComputeSHA256(std::span<const std::uint8_t> bytes) {
    return HexDigest(EVP_sha256(), bytes.data(), bytes.size());
}
std::string Sha256Utils::ComputeSHA256(std::string_view bytes) {
    return HexDigest(EVP_sha256(), bytes.data(), bytes.size());
}
std::string Sha256Utils::ComputeSHA256(std::istream& stream) {
    return HexDigest(EVP_sha256(), stream);
}
bool Sha256Utils::VerifyBytesSha256(std::span<const std::uint8_t> bytes, std::string_view expectedSha256) {
    return ComputeSHA256(bytes) == expectedSha256;
}
bool Sha256Utils::VerifyFileSha256(const std::filesystem::path& path, std::string_view expectedSha256) {
    return HexDigestOfFile(EVP_sha256(), path) == expectedSha256;
}
Engine::Task<bool> Sha256Utils::VerifyFileSha256Async(std::filesystem::path path,
                                                      std::string expectedSha256) {
    const bool matches = VerifyFileSha256(path, expectedSha256);
    co_return matches;
}

} // namespace Util
