// Zstandard compression through libCorvik.
#include "src/Corvik/Compressing/CorvikCompressing.h"

#include "src/Corvik/Binding/BindingC.h"

#include <stdexcept>
#include <string>

namespace Corvik::Compressing {

namespace {

// The native error text left in the output buffer, without its trailing 0 bytes.
std::string ErrorText(const std::vector<std::uint8_t>& output) {
    std::string text(output.begin(), output.end());
    // For an all-zero buffer find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of('\0') + 1);
    return text;
}

// Empty input is passed as null with size 0, since data() of an empty vector has no specified
// value.
const std::uint8_t* DataOrNull(const std::vector<std::uint8_t>& bytes) {
    return bytes.empty() ? nullptr : bytes.data();
}

} // namespace

std::vector<std::uint8_t> CorvikCompressing::Compress(const std::vector<std::uint8_t>& dataToCompress,
                                                      std::int32_t compressionLevel) {
    // 1000 bytes give 1000 + 3 + 63 = 1066, and empty input still gives 64, so a bound of 0 can
    // only mean a size at or over the maximum.
    const std::uint64_t bound = ZSTD_COMPRESSBOUND(dataToCompress.size());
    if (bound == 0) {
        throw std::runtime_error("fail to compress data, input size too large:" +
                                 std::to_string(dataToCompress.size()));
    }
    // Has two uses: the compressed frame on success, the native error text on failure. The zero
    // fill lets ErrorText find where that text ends.
    std::vector<std::uint8_t> output(bound);
    const std::int64_t status = Binding::BindingC::CompressingCompress(
        Algorithm, DataOrNull(dataToCompress), dataToCompress.size(), output.data(), bound, compressionLevel);
    if (status < 0) {
        throw std::runtime_error("fail to compress data, code:" + std::to_string(status) +
                                 ", info:" + ErrorText(output));
    }
    // On success the status is the number of bytes written, usually below the bound, so the unused
    // tail is cut off.
    output.resize(static_cast<std::size_t>(status));
    return output;
}

std::vector<std::uint8_t> CorvikCompressing::Decompress(const std::vector<std::uint8_t>& dataToDecompress) {
    // The size is asked for first because the output must be allocated before decompressing; no
    // buffer exists yet, so a failure here carries only the code.
    const std::int64_t size = Binding::BindingC::CompressingDecompressGetTargetBufferSize(
        Algorithm, DataOrNull(dataToDecompress), dataToDecompress.size());
    if (size < 0) {
        throw std::runtime_error("fail to decompress data, code:" + std::to_string(size));
    }
    if (size == 0) {
        // Valid frames of empty content: nothing to decompress.
        return {};
    }
    std::vector<std::uint8_t> output(static_cast<std::size_t>(size));
    const std::int64_t status = Binding::BindingC::CompressingDecompress(
        Algorithm, dataToDecompress.data(), dataToDecompress.size(), output.data(), output.size());
    if (status < 0) {
        throw std::runtime_error("fail to decompress data, code:" + std::to_string(status) +
                                 ", info:" + ErrorText(output));
    }
    output.resize(static_cast<std::size_t>(status));
    return output;
}

} // namespace Corvik::Compressing
