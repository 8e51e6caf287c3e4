// The filters' noise textures: integer hashes, tiling value noise and fractal sums.
#include "tools/content/Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tools::Content {

namespace {

// Describes seven textures whose every pixel depends only on its coordinates and fixed seeds, so
// pixels can be computed in any order and each run gives the same image. Hash2 turns lattice
// coordinates into random bits, ValueNoise blends them between lattice points, and Fractal sums
// several scales of that. Draw runs a per-pixel function over a whole image. NoisePictures stores
// each drawing function with its path; no pixel is computed until a stored function is called.
constexpr int Size = 256;

// A 32-bit integer hash (lowbias32), the same on every machine.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Hashes y with the seed before mixing in x, so the two axes are treated differently and (1, 2)
// does not simply mirror (2, 1).
std::uint32_t Hash2(int x, int y, std::uint32_t seed) {
    return Hash(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^ Hash(static_cast<std::uint32_t>(y) + seed * 0x85ebca6bU));
}

// Keeps the low 24 bits and divides by their largest value, so both 0 and 1 can occur.
double Unit(std::uint32_t h) { return static_cast<double>(h & 0xffffffU) / static_cast<double>(0xffffff); }

// Value noise on a lattice of `cells` cells across the texture, wrapping at its edges.
double ValueNoise(double x, double y, int cells, std::uint32_t seed) {
    const double fx = x * cells / Size, fy = y * cells / Size;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    // Lattice points wrap so that opposite edges meet: with 4 cells, x = 255 lies in cell 3 and
    // blends towards point 4, which becomes point 0. Adding cells before the second remainder
    // brings negative indices into range too.
    const auto at = [&](int ix, int iy) { return Unit(Hash2(((ix % cells) + cells) % cells, ((iy % cells) + cells) % cells, seed)); };
    // The curve is flat at 0 and 1, so no creases show along the cell borders.
    const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double sx = smooth(tx), sy = smooth(ty);
    const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

double Fractal(double x, double y, int cells, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cells and halves the weight: 4 cells and 5 octaves use lattices
        // of 4, 8, 16, 32 and 64.
        sum += ValueNoise(x, y, cells << o, seed + static_cast<std::uint32_t>(o)) * weight;
        total += weight;
        weight *= 0.5;
    }
    // Five octaves weigh 0.96875 together, so dividing by the total restores the full 0 to 1
    // range. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

template <typename F> Engine::PixelImage Draw(F pixel) {
    Engine::PixelImage image(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            image.At(x, y) = pixel(x, y);
    return image;
}

// Stars: one in a few lattice cells, a small bright disc of random size and brightness.
Engine::PixelImage StarMap(std::uint32_t seed, int cells, double density) {
    return Draw([=](int x, int y) {
        double v = 0;
        // Gives 8 pixels per cell for 32 cells and 4 for 64. cells has to divide Size evenly, or
        // the star grid no longer meets itself at the edges.
        const int cell = Size / cells;
        const int cx = x / cell, cy = y / cell;
        // A star near its cell's border shines into the next cell, so the neighbours are searched
        // as well.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                // The wrapped cell chooses the star while the unwrapped one places it, so a star
                // cut by one edge continues at the opposite one.
                const int wx = ((nx % cells) + cells) % cells, wy = ((ny % cells) + cells) % cells;
                const std::uint32_t h = Hash2(wx, wy, seed);
                if (Unit(h) > density)
                    continue;
                // Rehashing h with a different offset each time draws position, radius and
                // brightness from a single cell hash.
                const double sx = nx * cell + Unit(Hash(h + 1)) * cell, sy = ny * cell + Unit(Hash(h + 2)) * cell;
                const double r = 0.6 + Unit(Hash(h + 3)) * 1.8;
                const double d = std::hypot(x + 0.5 - sx, y + 0.5 - sy);
                v = std::max(v, (0.4 + 0.6 * Unit(Hash(h + 4))) * std::exp(-d * d / (r * r)));
            }
        const std::uint8_t b = Byte(v);
        return Engine::Color32{b, b, b, 255};
    });
}

} // namespace

std::vector<Picture> NoisePictures() {
    std::vector<Picture> p;
    const auto png = [&p](std::string path, std::function<Engine::PixelImage()> draw) {
        p.push_back({std::move(path), Size, Size, false, std::move(draw)});
    };
    // Soft grey clouds for the contrast filter's warp.
    png("Shaders/CANoise", [] {
        return Draw([](int x, int y) {
            const std::uint8_t v = Byte(Fractal(x, y, 4, 5, 11));
            return Engine::Color32{v, v, v, 255};
        });
    });
    // Independent white noise per channel.
    png("Shaders/RGBNoise", [] {
        return Draw([](int x, int y) {
            const std::uint32_t h = Hash2(x, y, 23);
            return Engine::Color32{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                                   static_cast<std::uint8_t>(h >> 16), 255};
        });
    });
    png("Shaders/Noise_StarMap0", [] { return StarMap(31, 32, 0.35); });
    png("Shaders/Noise_StarMap1", [] { return StarMap(37, 64, 0.25); });
    // Smooth fractal noise in every channel.
    png("Shaders/Perlin1", [] {
        return Draw([](int x, int y) {
            const std::uint8_t r = Byte(Fractal(x, y, 8, 4, 41));
            const std::uint8_t g = Byte(Fractal(x, y, 8, 4, 43));
            const std::uint8_t b = Byte(Fractal(x, y, 8, 4, 47));
            return Engine::Color32{r, g, b, 255};
        });
    });
    // Billowy clouds: a fractal sum folded round its middle.
    png("Shaders/Cloud1", [] {
        return Draw([](int x, int y) {
            const double f = Fractal(x, y, 4, 6, 53);
            // A middling f = 0.5 gives white, and 0 or 1 gives black; f = 0.25 folds to 0.5,
            // squares to 0.25 and is stored as 64.
            const std::uint8_t v = Byte(std::pow(1 - std::fabs(2 * f - 1), 2.0));
            return Engine::Color32{v, v, v, 255};
        });
    });
    // A hash per 16-pixel block, for colour blocks.
    png("Shaders/Hash", [] {
        return Draw([](int x, int y) {
            const std::uint32_t h = Hash2(x / 16, y / 16, 59);
            return Engine::Color32{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                                   static_cast<std::uint8_t>(h >> 16), 255};
        });
    });
    return p;
}

} // namespace Tools::Content
