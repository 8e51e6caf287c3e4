// QR code symbols through libqrencode, drawn into RGBA textures.
#include "engine/render/QrCode.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <string>

namespace Engine {

namespace {

// Turns text into a grid of dark and light modules with libqrencode, and draws that grid as a
// black and white texture. Encode checks the text, runs the generator and copies one byte per
// module into the QrCode, so the library's symbol can be freed at once. ToTexture needs only that
// copy and can be called repeatedly at different scales.
QRecLevel ToLevel(QrErrorCorrection level) {
    switch (level) {
    case QrErrorCorrection::L: return QR_ECLEVEL_L;
    case QrErrorCorrection::M: return QR_ECLEVEL_M;
    case QrErrorCorrection::Q: return QR_ECLEVEL_Q;
    case QrErrorCorrection::H: return QR_ECLEVEL_H;
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return QR_ECLEVEL_Q;
}

// The generator's symbol, released on every path.
struct SymbolDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

QrCode QrCode::Encode(std::string_view text, QrErrorCorrection level) {
    if (text.empty())
        throw QrCodeException("Nothing to encode in a QR code");
    if (text.size() > MaxTextBytes)
        throw QrCodeException(fmt::format("{} bytes are too many for a QR code (at most {})", text.size(), MaxTextBytes));
    if (text.find('\0') != std::string_view::npos)
        throw QrCodeException("A QR code's text cannot hold a NUL byte");
    const std::string data(text);
    // Cleared so that the value read after a failure cannot be left over from an earlier call.
    errno = 0;
    // The 0 leaves the version to the library. MaxTextBytes is the capacity at level L, so 2,000
    // bytes at level H pass the checks above and fail here with ERANGE.
    std::unique_ptr<QRcode, SymbolDeleter> symbol(
        QRcode_encodeData(static_cast<int>(data.size()), reinterpret_cast<const unsigned char*>(data.data()), 0,
                          ToLevel(level)));
    if (!symbol) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        throw QrCodeException(error == ERANGE ? std::string("The text is too long for a QR code at this level")
                                              : fmt::format("QR code not generated: {}", std::strerror(error)));
    }
    QrCode code;
    code.size_ = symbol->width;
    const std::size_t count = static_cast<std::size_t>(code.size_) * code.size_;
    code.modules_.resize(count);
    // Bit 0 of each generator byte is the module's colour; the other bits describe its role.
    for (std::size_t i = 0; i < count; ++i)
        code.modules_[i] = symbol->data[i] & 1u;
    return code;
}

std::shared_ptr<Texture2D> QrCode::ToTexture(int pixelsPerModule) const {
    constexpr int MaxSide = 8192;
    // Testing pixelsPerModule first rules out a division by zero, and dividing instead of
    // multiplying avoids overflow. With 177 modules, 46 pixels a module pass (8192 / 46 = 178) and
    // 47 do not (174).
    if (pixelsPerModule < 1 || size_ <= 0 || size_ > MaxSide / pixelsPerModule)
        throw std::invalid_argument(fmt::format("A QR code of {} modules cannot be drawn at {} pixels a module", size_,
                                                pixelsPerModule));
    const int side = size_ * pixelsPerModule;
    auto texture = std::make_shared<Texture2D>(side, side, TextureFormat::RGBA32);
    std::span<std::uint8_t> pixels = texture->RawPixels();
    // Texture rows run bottom up, the symbol's top down.
    for (int row = 0; row < side; ++row) {
        // With 21 modules at 4 pixels, texture row 0 takes module row 20, the symbol's lowest, and
        // row 83 takes module row 0.
        const int moduleY = size_ - 1 - row / pixelsPerModule;
        std::uint8_t* out = pixels.data() + static_cast<std::size_t>(row) * side * 4;
        for (int x = 0; x < side; ++x) {
            const std::uint8_t value = IsDark(x / pixelsPerModule, moduleY) ? 0 : 255;
            out[x * 4 + 0] = value;
            out[x * 4 + 1] = value;
            out[x * 4 + 2] = value;
            out[x * 4 + 3] = 255;
        }
    }
    texture->SetFilterMode(FilterMode::Point);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

} // namespace Engine
