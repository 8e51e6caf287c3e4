// Engine::QrCode: QR code symbols (ISO/IEC 18004) as textures, for addresses a player scans with a phone.
#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Engine {

// Raised when text cannot be encoded (too long for the largest symbol, or the generator failed).
class QrCodeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How much of a symbol may be damaged and still read: about 7, 15, 25 and 30 % of its modules.
enum class QrErrorCorrection : std::uint8_t { L, M, Q, H };

// One encoded symbol: its modules, row 0 at the top, as a reader sees it.
class QrCode {
public:
    // The largest text we encode; QR's own limit at level L is 2,953 bytes.
    static constexpr std::size_t MaxTextBytes = 2953;

    // Encodes text as 8-bit data, leaving the mode and the symbol version to the generator
    // (the smallest version that holds the text). Throws QrCodeException when the text is empty,
    // too long, or holds a NUL byte (the generator reads C strings).
    static QrCode Encode(std::string_view text, QrErrorCorrection level);

    // Modules on one side (21 for version 1, 4 more per version up to 177).
    int Size() const { return size_; }
    int Version() const { return (size_ - 17) / 4; }
    bool IsDark(int x, int y) const { return modules_.at(static_cast<std::size_t>(y) * size_ + x) != 0; }

    // The symbol drawn with pixelsPerModule × pixelsPerModule pixels a module, dark modules black
    // and light ones white, no quiet zone; point sampling and clamped, so it stays sharp when the
    // image scales it. Throws std::invalid_argument when pixelsPerModule is below 1 or the picture
    // would be wider than 8,192 pixels.
    std::shared_ptr<Texture2D> ToTexture(int pixelsPerModule) const;

private:
    int size_ = 0;
    std::vector<std::uint8_t> modules_;
};

} // namespace Engine
