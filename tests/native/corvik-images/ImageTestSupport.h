// Shared helpers of the image tests: test pictures, containers, native images destroyed at scope end.
#pragma once

#include "engine/render/PixelImage.h"
#include "native/corvik/Corvik.h"
#include "native/corvik/api/CorvikImage.h"
#include "tools/veximg/VeximgPacker.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace ImageTest {

// An illustration-like picture: smooth gradients, a hard-edged disc, thin lines, a soft alpha
// ramp on the left, a fully transparent corner and a hole with hard alpha edges.
inline Engine::PixelImage Illustration(int width, int height) {
    Engine::PixelImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            Engine::Color32 c;
            c.r = static_cast<std::uint8_t>(40 + 200 * u);
            c.g = static_cast<std::uint8_t>(60 + 150 * v);
            c.b = static_cast<std::uint8_t>(128 + 100 * std::sin(6.0 * u + 3.0 * v));
            const double dx = x - width * 0.6, dy = y - height * 0.5;
            if (dx * dx + dy * dy < width * height * 0.04) {
                c = {230, 40, 60, 255};
            }
            if (x % 17 == 3) {
                c = {20, 20, 30, 255};
            }
            c.a = static_cast<std::uint8_t>(std::min(255.0, 255.0 * u * 3.0));
            if (x > width * 3 / 4 && y > height * 3 / 4) {
                c.a = 0;
            }
            if (std::abs(x - width / 3) < width / 10 && std::abs(y - height / 3) < height / 10) {
                c.a = 0;
            }
            image.At(x, y) = c;
        }
    }
    return image;
}

// Smooth colour only (what 4:2:0 chroma keeps well), with the same transparency as Illustration.
inline Engine::PixelImage Gradient(int width, int height) {
    auto image = Illustration(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            auto& c = image.At(x, y);
            c.r = static_cast<std::uint8_t>(40 + 200 * u);
            c.g = static_cast<std::uint8_t>(60 + 150 * v);
            c.b = static_cast<std::uint8_t>(128 + 100 * std::sin(6.0 * u + 3.0 * v));
        }
    }
    return image;
}

// Every pixel opaque.
inline Engine::PixelImage Opaque(int width, int height) {
    auto image = Illustration(width, height);
    for (auto& p : image.pixels) {
        p.a = 255;
    }
    return image;
}

// A fresh folder removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veximg-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A native image destroyed at the end of the scope.
class Image {
public:
    explicit Image(const std::vector<std::uint8_t>& container) {
        status_ = CorvikImageVeximgCreate(&handle_, container.data(), container.size());
    }
    ~Image() { CorvikImageVeximgDestroy(&handle_); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    CorvikHandle Handle() const { return handle_; }
    std::int64_t Status() const { return status_; }

    // Decoded RGBA rows, or the failing status.
    std::int64_t Decode(std::vector<std::uint8_t>& out, bool upsideDown = false) const {
        std::uint32_t w = 0, h = 0;
        CorvikImageVeximgGetWidth(handle_, &w);
        CorvikImageVeximgGetHeight(handle_, &h);
        out.assign(static_cast<std::size_t>(w) * h * 4, 0);
        return CorvikImageVeximgDecodeToRGBA32(handle_, out.data(), out.size(), upsideDown ? 1 : 0);
    }
    CorvikHandle Decoder(bool alpha) const {
        CorvikHandle decoder = nullptr;
        const auto status = alpha ? CorvikImageVeximgEnsureAlphaDecodedCreated(handle_, &decoder)
                                  : CorvikImageVeximgEnsureRGBDecodedCreated(handle_, &decoder);
        EXPECT_EQ(status, 0);
        return decoder;
    }

private:
    CorvikHandle handle_ = nullptr;
    std::int64_t status_ = 0;
};

inline std::int64_t LiveObjects() {
    std::int64_t count = 0;
    EXPECT_EQ(CorvikGetLiveObjectCount(&count), 0);
    return count;
}

// Writes a little-endian field of a container.
inline void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace ImageTest
